/*
 * Supplies the texts on how a message reaches one recipient's calendar, inbox or mail.
 */
#include "services/ids/agent_client.h"

#include "platform/resource.h"

namespace brevon::ids {
namespace {

// The order of the places counts: kUserFileUnusable takes the calendar's owner first and the
// sender second, and swapping them would still read as a sensible but false sentence.
constexpr StringResource kStrings[] = {
    {kUserFileUnusable, "The calendar of %s could not take the message from %s."},
    {kApplyingMessage, "Applying the message to the calendar of %s."},
    {kFilingMessage, "Filing the message in the inbox of %s."},
    {kSendingMailNotice, "Sending a mail notice to %s."},
    {kMailNoticeFailed, "The mail notice to %s could not be sent."},
    {kUserFileMissing, "%s has no calendar file, and gets a mail notice instead."},
    {kUserFileFound, "The calendar file is %s."},
    {kUserFileReadOnly,
     "The agent may not write to the calendar file of %s, who gets a mail notice instead. The "
     "agent needs access level 3."},
};

const ResourceProvider kProvider([](ResourceSet& set) { set.AddStrings(kStrings); });

}  // namespace
}  // namespace brevon::ids
