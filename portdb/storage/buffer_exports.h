// The buffers that callers hold by `OSBUFFER`.
#pragma once

namespace brevon::portdb {

void CloseExportedBuffers();

}  // namespace brevon::portdb
