/*
 * Sorts recipients into one group per message type and then mails the groups in the order in which
 * their types first came up. Every recipient must be added before the sending starts, which only
 * reads the groups. Within a group a person is filed under an agent that the directory knows, or
 * else with the importers or the readers.
 */
#include "sched/engine/send/mailing.h"

#include <algorithm>
#include <optional>

#include "platform/text.h"
#include "sched/engine/attendees/directory.h"
#include "sched/engine/send/group_mail.h"
#include "sched/engine/session/session.h"

namespace brevon::sched {

Mailing::Mailing(Session& session)
    : session_(session), directory_(DIROPENCONTEXT(session.transport)) {}

bool Mailing::Add(const Attendee& person, const Cover& cover) {
  // Success, so that a caller's loop goes on; no group is made for such a person.
  if (person.address.state & kStateNoMail) return true;
  MessageGroup& group = GroupFor(person.pending, cover);

  if (const std::string spelling(TextOrEmpty(person.address.agent)); !spelling.empty()) {
    const auto known = std::ranges::find_if(group.agents, [&](const AgentAddress& agent) {
      return EqualIgnoringCase(agent.spelling, spelling);
    });
    // People who share an agent are gathered under one entry, and the directory is asked only for
    // the first of them.
    if (known != group.agents.end()) {
      known->users.push_back(&person);
      return true;
    }
    std::string name;
    const DIRRESULT found = FindAgent(spelling.c_str(), name);
    if (found == kDirFailed) return false;
    // A result that is neither success nor failure falls through, and the person is filed like one
    // without an agent.
    if (found == kDirOk) {
      group.agents.push_back({spelling, name.empty() ? spelling : name, {&person}});
      return true;
    }
  }
  (DIRQUERYFEATURE(kDirDataMail) ? group.importers : group.readers).push_back(&person);
  return true;
}

bool Mailing::Send(BRSDECOMPOSEDITEM item, Attendee& sender, AttachmentSource attachments) const {
  std::optional<BoxWriter> outbox;
  // Only a forwarding session has an outbox. A group that fails returns before the commit at the
  // end.
  if (session_.forwarding &&
      !outbox.emplace(session_.file, session_.user_name.c_str(), kOutboundBox)) {
    return false;
  }
  for (const MessageGroup& group : groups_) {
    // Raised before each group: from a serial of 4, two groups go out as stages 5 and 6.
    const auto stage = static_cast<uint16_t>(++sender.serial_sent);
    if (!BRSDECOMPOSEDITEMCHANGEFIELD(item, BRS_MSGSTAGE, &stage) ||
        !SendGroup(session_, group, item, sender.address,
                   group.cover.with_attachments ? attachments : AttachmentSource{},
                   outbox ? &*outbox : nullptr)) {
      return false;
    }
  }
  return !outbox || outbox->Commit();
}

MessageGroup& Mailing::GroupFor(SCHEDMESSAGETYPE type, const Cover& cover) {
  const auto group = std::ranges::find(groups_, type, &MessageGroup::type);
  if (group != groups_.end()) return *group;
  // Growing the vector can move the groups, so a reference from an earlier call must not be used
  // after this one.
  return groups_.emplace_back(MessageGroup{.type = type, .cover = cover});
}

DIRRESULT Mailing::FindAgent(const char* spelling, std::string& name) const {
  const uint16_t flags = kDirLookUp | kDirLookEverywhere | kDirLookThoroughly |
                         (session_.caller_owns_tables ? kDirLookQuietly : 0);
  DIRREF part_a{};
  DIRREF part_b{};
  char canonical[kDirectoryTextSize] = "";
  uint16_t size = sizeof canonical;
  const DIRRESULT found =
      DIRLOOKUPNAME(directory(), flags, spelling, &part_a, &part_b, canonical, &size);
  // The buffer starts out empty, so a lookup that writes no name leaves `name` empty, and `Add`
  // falls back on the spelling.
  name = canonical;
  return found;
}

}  // namespace brevon::sched
