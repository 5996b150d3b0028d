// Finding the database file of one recipient of a message.
#include "foundation/file.h"
#include "platform/text.h"
#include "sched/brs_fields.h"
#include "services/directory.h"

namespace brevon::sched {
namespace {

bool CanOpen(HDIRCONTEXT context, const char* name) {
  const ExpectedError expected[] = {ExpectedError(RV_NoFile), ExpectedError(RV_BadPath),
                                    ExpectedError(RV_AccessDenied), ExpectedError(RV_OSError),
                                    ExpectedError(RV_NetworkAccessDenied)};
  if (OpenVirtualFile({nullptr, context, name}, OF_READ)) return true;
  for (const ExpectedError& error : expected) error.Take();
  return false;
}

/// The network layer keeps what the sender wrote inside the users directory.
bool NameFromMessage(HDIRCONTEXT context, BRSDECOMPOSEDITEM item, std::string_view user,
                     char* name) {
  for (const BRSADDRESS* attendee : FindFields<BRS_EVENTATTENDEE>(item)) {
    if (attendee->name != user) continue;
    return attendee->file &&
           NETMAKEUSERFILENAME(context, name, attendee->location, attendee->file) &&
           CanOpen(context, name);
  }
  return false;
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;

// The directory is asked by the user's name alone: the attendee's full name is the sender's word
// too, and could make a known user pass for an unknown one.
BOOL BRSCREATEVIRTUALFILE(HDIRCONTEXT context, BRSDECOMPOSED message, char* name,
                          const char* user) {
  const BRSDECOMPOSEDITEM item = BRSGETFIRSTITEM(message, kCalendarItem);
  if (!item || !user) return false;

  char file[kVirtualNameSize] = "";
  char location[kVirtualNameSize] = "";
  const auto ask = [&](DIRATTRIBUTENUMBER attribute, char* value) {
    return DIRGETATTRIBUTEBYNAME(context, user, attribute, value, kVirtualNameSize, nullptr);
  };
  const DIRRESULT has_file = ask(kDirAttrFile, file);
  if (has_file == kDirNotFound) return sched::NameFromMessage(context, item, user, name);
  if (has_file != kDirOk) return false;
  const DIRRESULT has_location = ask(kDirAttrLocation, location);
  return (has_location == kDirOk || has_location == kDirNoValue) &&
         NETMAKEUSERFILENAME(context, name, location, file);
}
