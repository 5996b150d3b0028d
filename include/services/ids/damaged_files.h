// The ids of the strings in QWRES that say why a user's file cannot be used, and what mends it.
// The command line and the agents show the same ones, so that both send a person to one remedy.
#pragma once

#include <cstdint>

namespace brevon::ids {

inline constexpr uint16_t kUserFileDamaged = 16500;   ///< The file's path, the user.
inline constexpr uint16_t kFileCutShort = 16501;      ///< The file's path.
inline constexpr uint16_t kNotCalendarFile = 16502;   ///< The file's path.
inline constexpr uint16_t kFileBlankAtStart = 16503;  ///< The file's path.
inline constexpr uint16_t kFileBeyondRepair = 16504;  ///< The file's path.
inline constexpr uint16_t kFileUnreadable = 16505;    ///< The file's path.
inline constexpr uint16_t kCopyAsItWas = 16506;       ///< The copy's path.
inline constexpr uint16_t kCopyOfIt = 16507;          ///< The copy's path.
inline constexpr uint16_t kEarlierCopy = 16508;       ///< The copy's path.
/// The file's path, and where the object whose header makes no sense starts.
inline constexpr uint16_t kObjectHeaderDamaged = 16512;
/// The same, of a file that still opens and lists as it is, which a remedy follows.
inline constexpr uint16_t kWalkBrokeNotRebuilt = 16513;
inline constexpr uint16_t kUserSectionMissing = 16514;  ///< The file's path.
/// The file's path, of a file that still opens and lists as it is, which a remedy follows.
inline constexpr uint16_t kNotRebuiltFromWhatItHolds = 16515;
/// The remedy for a file that a repair could not rebuild, and that still opens and lists.
inline constexpr uint16_t kLeftInUse = 16518;
/// The file's path, where the user is not to hand.
inline constexpr uint16_t kFileDamagedForSomebody = 16516;
/// The file's path: its access list no longer gives its own user the owner's access.
inline constexpr uint16_t kOwnerAccessLost = 16517;
/// The file's path, the user, the IDs of the entries.
inline constexpr uint16_t kEntryTimesDamaged = 16510;
/// The file's path and the IDs of the entries, where the user is not to hand.
inline constexpr uint16_t kEntryTimesCannotBe = 16511;
/// The mark's path: it says that a repair gave up on the file as it is.
inline constexpr uint16_t kMarkSaysGaveUp = 16530;

}  // namespace brevon::ids
