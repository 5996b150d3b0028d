// The ids of the directory's dialogs in QWRES.
#pragma once

#include <cstdint>

namespace brevon::ids {

/// The name picker: a list of the directory's names to hand over.
inline constexpr char kNamePickerDialog[] = "NAMEPICKER";
inline constexpr uint16_t kPickerNames = 100;  ///< The list; item data is the entry's kind.

/// The chooser: the entries that an ambiguous name matches, of which the user takes one.
inline constexpr char kNameChooserDialog[] = "CHOOSENAME";
inline constexpr uint16_t kChooserNames = 100;  ///< The list, in the order of the directory.

}  // namespace brevon::ids
