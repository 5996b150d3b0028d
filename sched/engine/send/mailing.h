// One round of messages about a meeting, in as few mails as the recipients allow.
#pragma once

#include <string>
#include <vector>

#include "sched/engine/attendees/list.h"
#include "services/directory.h"

namespace brevon::sched {

/// What goes with one type of message. The texts stay the caller's, and may be null.
struct Cover {
  const char* response = nullptr;
  const char* second_response = nullptr;
  const BRSADDRESS* original_sender = nullptr;
  bool with_attachments = true;
};

using People = std::vector<const Attendee*>;

struct AgentAddress {
  std::string spelling;  ///< As its first user's directory entry has it.
  std::string name;      ///< The canonical one.
  People users;
};

/// Everybody who gets the same type of message, by the way it reaches them.
struct MessageGroup {
  SCHEDMESSAGETYPE type;
  Cover cover;
  People readers;    ///< Get a text only.
  People importers;  ///< Get a text, and the message as a file to import.
  std::vector<AgentAddress> agents;
};

/// Where the attachments come from: a list's files, under the names in a received message.
struct AttachmentSource {
  const AttendeeList* list = nullptr;
  BRSDECOMPOSED message = nullptr;
};

/// Test it before use. The entries that it is given must outlive it.
class [[nodiscard]] Mailing {
 public:
  explicit Mailing(Session& session);

  explicit operator bool() const { return static_cast<bool>(directory_); }
  HDIRCONTEXT directory() const { return directory_.get(); }

  /// Addresses the person's pending message to them. The first `cover` of each type counts.
  bool Add(const Attendee& person, const Cover& cover = {});

  /// Sends each group under a new stage of `sender`'s, which is written into `item`.
  bool Send(BRSDECOMPOSEDITEM item, Attendee& sender, AttachmentSource attachments = {}) const;

 private:
  MessageGroup& GroupFor(SCHEDMESSAGETYPE type, const Cover& cover);
  DIRRESULT FindAgent(const char* spelling, std::string& name) const;

  Session& session_;
  DirectoryContext directory_;
  std::vector<MessageGroup> groups_;
};

}  // namespace brevon::sched
