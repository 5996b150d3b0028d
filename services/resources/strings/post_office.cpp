/*
 * Supplies the messages for errors of the directory and of the mail transport. An id is the base
 * of its family plus the error code, so a code leads to its text by a plain addition. The codes
 * come from the headers of the two services, and the table is handed over whole by kProvider.
 */
#include "services/ids/post_office.h"

#include "platform/resource.h"
#include "services/directory.h"
#include "services/transport.h"

namespace brevon::ids {
namespace {

// Placeholders differ from code to code, so the arguments depend on which error is shown:
// kDirErrorBadLine takes a text and then a line number as unsigned long, while kXportErrorDiskFull
// takes none. The bare kTransportError is the general text with two numbers; its counterpart for
// the bare kDirectoryError stands in general.cpp.
constexpr StringResource kStrings[] = {
    {kDirectoryError + kDirErrorBadContext, "The directory was asked through a closed context."},
    {kDirectoryError + kDirErrorUnreadable, "The directory file %s cannot be read."},
    {kDirectoryError + kDirErrorBadLine,
     "The directory file directory.ini has %s in line %lu. Nobody can be looked up until that is "
     "mended."},
    {kDirectoryError + kDirErrorUnwritable, "The directory file %s cannot be written."},
    {kDirectoryError + kDirErrorBadEntry,
     "\"%s\" cannot be added to the directory. A name has 1 to 79 characters, none of []|; and no "
     "stray blanks or \"=?\", and no value may hold a control character."},
    {kDirectoryError + kDirErrorEntryExists, "The directory already has an entry for %s."},
    {kDirectoryError + kDirErrorBadReference, "The entry is no longer in the directory."},

    {kTransportError, "The mail transport reported error %lu (%lu)."},
    {kTransportError + kXportErrorNotLoggedOn, "Nobody is logged on to the mail transport."},
    {kTransportError + kXportErrorLogonRefused,
     "%s cannot log on: the name is not in the directory, or the password is wrong."},
    {kTransportError + kXportErrorUnknownRecipient,
     "The mail was not sent, because \"%s\" does not name exactly one entry of the directory."},
    {kTransportError + kXportErrorSenderRefused,
     "Only an agent, or a deputy listed in the directory, may act under the name of %s."},
    {kTransportError + kXportErrorAttachment,
     "The mail was not sent, because its attachment %s cannot be read or is too large."},
    {kTransportError + kXportErrorDiskFull, "The mail was not sent, because the disk is full."},
    {kTransportError + kXportErrorStore, "The mail store cannot be used: %s (error %lu)."},
    {kTransportError + kXportErrorTooLarge, "The mail was not sent, because it exceeds 64 MB."},
    {kTransportError + kXportErrorBadRequest, "The mail transport was asked for %s in vain."},
    {kTransportError + kXportErrorSessionBusy, "Mail is already being sent or received."},
};

// A new error code needs a line in the table but no change here.
const ResourceProvider kProvider([](ResourceSet& set) { set.AddStrings(kStrings); });

}  // namespace
}  // namespace brevon::ids
