// QWSHDENG: the steps of sched/request.h and sched/items.h in the order in which a received message
// needs them, for the agent and for calendar programs alike.
#pragma once

#include "portdb/owners.h"
#include "sched/items.h"
#include "sched/request.h"

namespace brevon {

/// Preprocess it, then accept or refuse it once. Hold the write lock of `items` from before it is
/// made until after it is gone, so that the calendar and the meeting's records change together. The
/// message and its item stay as they are.
class ReceivedMessage {
 public:
  BRV_VISIBLE ReceivedMessage(SCHEDSESSION session, DBTABLE items, BRSDECOMPOSED message,
                              BRSDECOMPOSEDITEM item);
  ReceivedMessage(const ReceivedMessage&) = delete;
  ReceivedMessage& operator=(const ReceivedMessage&) = delete;
  BRV_VISIBLE ~ReceivedMessage();

  BRV_VISIBLE bool Preprocess();
  const SCHEDPREPROCESSINFO& info() const { return info_; }

  /// Whether it is stale or beside the point, so that accepting it does nothing.
  BRV_VISIBLE bool IsObsolete() const;
  /// Whether the sender has the say in the meeting that it claims. Anybody may begin a new one.
  BRV_VISIBLE bool SenderIsEntitled() const;

  /// Changes the calendar as the message asks, and answers it. What conflicts is declined.
  BRV_VISIBLE bool Accept();

  /// Whether it is the message last entered from its sender, delivered again: stale, but its
  /// answer may never have gone out, as when an agent was stopped between its commit and its mail.
  BRV_VISIBLE bool IsRepeat() const;
  /// Sends again what accepting it sent, and the calendar stays as it is. A request is answered as
  /// the user's entry stands: a delegation goes again only to the `delegate` whom it was handed
  /// on to. A reply's follow-up goes again while the entry is as the reply left it.
  BRV_VISIBLE bool ServeAgain(const char* delegate = nullptr);
  enum class Left { kNot, kDeclined, kHandedOn };
  /// How the user's entry says that the user has left the meeting.
  BRV_VISIBLE Left UserLeft() const;
  /// Whether `delegate` is listed as one whom the meeting was handed on to.
  BRV_VISIBLE bool IsDelegate(const char* delegate) const;
  /// Whether accepting had to decline the meeting, or one of its instances.
  bool conflicted() const { return conflicted_; }
  /// The meeting's calendar record, of a new series the first; null when it has none any more.
  BRV_VISIBLE DBRECORD Entry() const;

  /// Refuse a request, whose meeting leaves the calendar. A proposal can be declined too.
  BRV_VISIBLE bool Decline();
  BRV_VISIBLE bool Delegate(const char* delegate);

 private:
  bool AnswerAgain(const char* delegate);
  /// Takes a request served again whose meeting the calendar no longer holds as a first delivery.
  bool TakeAfresh();
  /// Takes an entry that lost its link to the meeting as the meeting's own.
  bool TakeBackLeftEntry();
  /// Sets the sub-code by whether the entry, or a new one, would conflict.
  bool CheckConflict();
  bool IsReplyToSeries() const;
  bool AcceptReplyToSeries();
  bool AcceptReplyToInstance(const OSDATETIME& start);
  bool MakeEntry();
  bool PlaceEntry(bool resend);
  bool RemoveEntry();
  bool Process(SCHEDREPLY reply, const char* response = nullptr, bool resend = false);

  BRSDECOMPOSEDITEM original_item_;
  UniqueItem item_;  ///< A copy, because answering writes into it.
  SCHEDPREPROCESSINFO info_;
  Record made_;
  Record left_;  ///< Lent to the info as its entry.
  BOOL conflicted_ = false;
  CALENGCONTEXT context_{.request = &info_, .conflict = &conflicted_};
};

}  // namespace brevon
