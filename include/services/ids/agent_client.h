// The ids of the lines in QWRES that an agent puts out while it serves one recipient.
#pragma once

#include <cstdint>

namespace brevon::ids {

// Each takes the recipient's name, unless it says otherwise.
inline constexpr uint16_t kUserFileUnusable = 17042;  ///< The recipient, the sender.
inline constexpr uint16_t kApplyingMessage = 17055;
inline constexpr uint16_t kFilingMessage = 17056;
inline constexpr uint16_t kSendingMailNotice = 17057;
inline constexpr uint16_t kMailNoticeFailed = 17087;
inline constexpr uint16_t kUserFileMissing = 17101;
inline constexpr uint16_t kUserFileFound = 17103;  ///< The file's path.
inline constexpr uint16_t kUserFileReadOnly = 17124;

}  // namespace brevon::ids
