// The start-up of the wait cursor.
#pragma once

namespace brevon::isolat {

/// False with the error recorded when a frame is missing.
bool LoadWaitCursors();

}  // namespace brevon::isolat
