// The ids of the directory's dialogs in QWRES.
#pragma once

#include <cstdint>

namespace brevon::ids {

/// The name picker: a list of the directory's names to hand over.
inline constexpr char kNamePickerDialog[] = "NAMEPICKER";
inline constexpr uint16_t kPickerNames = 100;  ///< The list; item data is the entry's kind.

/// The chooser: the entries that a name matches, to choose one of.
inline constexpr char kNameChooserDialog[] = "NAMECHOOSER";
inline constexpr uint16_t kChooserNames = 100;  ///< The list of their full names and names.

}  // namespace brevon::ids
