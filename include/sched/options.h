// QWSHDENG: a user's scheduling preferences, kept in one record of the originator table.
//
// To change them: `SCHEDLOCKOPTIONS`, the setters, `SCHEDUNLOCKANDCOMMITOPTIONS`.
#pragma once

#include "portdb/lock.h"
#include "sched/session.h"

/// The attendee options: which messages an agent applies to the calendar without asking.
enum SCHEDATTENDEEOPTION : uint16_t {
  kOptionMailNotice = 0x0002,  ///< The user is told by plain mail as well.
  kAutoInvitations = 0x0010,   ///< And delegations.
  kAutoAcceptances = 0x0020,   ///< Firm or pencilled in.
  kAutoDeclines = 0x0040,      ///< And non-delivery notices.
  kAutoDelegatedReplies = 0x0080,
  kAutoProposals = 0x0100,
  kAutoUpdates = 0x0200,
  kAutoReschedules = 0x0400,  ///< And refused proposals.
  kAutoCancellations = 0x0800,
  kAutoConfirmations = 0x1000,
  kAutoEverything = 0x2000,  ///< Even what brings a comment, an attachment or a series.
  /// As the whole value: the agent does nothing for this user. Beside other bits: all other types.
  kOptionsUnavailable = 0x4000,
};

namespace brevon {
// What a new options record holds, and what a file without one answers.
inline constexpr uint16_t kDefaultAttendeeOptions = kAutoAcceptances | kAutoUpdates;
inline constexpr uint16_t kDefaultFreeTimeView = 1;
inline constexpr int16_t kDefaultBestFit = 7;
}  // namespace brevon

/// Stores a new options record and leaves it closed.
BRV_EXPORT BOOL SCHEDCREATEOPTIONS(SCHEDSESSION session);

/// Opens the file's options record, if it has one; 0 only on an error. A session starts with this.
BRV_EXPORT BOOL SCHEDOPENOPTIONS(SCHEDSESSION session);
/// Returns 1.
BRV_EXPORT BOOL SCHEDCLOSEOPTIONS(SCHEDSESSION session);

/// Locks the options record, which is created if need be.
BRV_EXPORT DBLOCKRESULT SCHEDLOCKOPTIONS(SCHEDSESSION session);
/// Unlocks it, and with `commit` stores it.
BRV_EXPORT BOOL SCHEDUNLOCKANDCOMMITOPTIONS(SCHEDSESSION session, BOOL commit);

/// A record that lacks the value gives `kOptionsUnavailable`; for the best fit, -1.
BRV_EXPORT uint16_t SCHEDGETFREETIMEVIEWOPTIONS(SCHEDSESSION session);
BRV_EXPORT int16_t SCHEDGETFREETIMEBESTFITFOR(SCHEDSESSION session);
BRV_EXPORT uint16_t SCHEDGETATTENDEEOPTIONS(SCHEDSESSION session);

/// Change the open record in memory. The best fit's setter returns `value`, whatever happened.
BRV_EXPORT BOOL SCHEDSETFREETIMEVIEWOPTIONS(SCHEDSESSION session, uint16_t value);
BRV_EXPORT int16_t SCHEDSETFREETIMEBESTFITFOR(SCHEDSESSION session, int16_t value);
BRV_EXPORT BOOL SCHEDSETATTENDEEOPTIONS(SCHEDSESSION session, uint16_t value);
