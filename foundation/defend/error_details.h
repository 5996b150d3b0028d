// Which details each RV code carries, and where in the record they go.
#pragma once

#include "foundation/error.h"

namespace brevon::foundation {

/// Stores the raiser's `details` for the code in `error.rv`.
void StoreDetails(OSERRORINFO& error, ArgList details);

}  // namespace brevon::foundation
