// The messages of the error display. What follows a tilde is advice for a person at the screen,
// which a log leaves out.
#include "services/ids/errors.h"

#include "platform/resource.h"

namespace brevon::ids {
namespace {

// Placeholders must match the arguments in number, order and type: kOutOfLocalMemory takes an
// unsigned int, kOutOfGlobalMemory an unsigned long. The level names start in lower case because
// they are put inside kAccessTooLow, the level held first: "You have read access to this file, but
// the operation needs write access." They run without gaps from 0 to 5, so a level can be added to
// the base. The launch texts do have gaps: their offsets are the error codes, and a code without
// an entry, such as 4, has only the general text at kLaunchErrors.
constexpr StringResource kStrings[] = {
    {kGoOnQuestion, "You pressed Escape. Do you want to go on with this operation?"},
    {kOutOfMemory, "There is not enough memory to go on."},
    {kBadInstallation, "Brevon is not installed correctly.~Install it again."},
    {kFieldOverflow, "The text is too long for its field.~Shorten it and try again."},
    {kFileInUse,
     "The file %s is in use by another user or program.~Try again when it has been closed."},
    {kUnexpectedError, "An unexpected error occurred (%s)."},
    {kInternalError, "The operation failed because of an internal error (%s)."},
    {kOutOfDisk,
     "There is not enough disk space to write the file %s.~Free some space and try again."},
    {kOutOfLocalMemory,
     "There is not enough memory for a block of %u bytes.~Close other programs and try again."},
    {kOutOfGlobalMemory,
     "There is not enough memory for %lu bytes.~Close other programs and try again."},
    {kOutOfResources,
     "The window system could not carry out a request.~Close other windows and try again."},
    {kCannotCreateFile,
     "The file %s could not be created.~Check its name, and that you may write to its directory."},
    {kFileNotFound, "The file %s was not found."},
    {kFileExists, "The file %s already exists."},
    {kTooManyFiles,
     "The file %s could not be opened because too many files are open.~Close some and try again."},
    {kSystemError, "The operating system reported an error: %s. %s"},
    {kCannotRead, "A file could not be read and may be damaged. %s"},
    {kCannotWrite,
     "The file %s could not be written.~Check that its disk is available and not full."},
    {kFormattedError, "%s"},
    {kWriteProtected, "The file %s is on a disk that is write-protected."},
    {kNetworkAccessDenied,
     "The network denied access to the file %s.~Ask your administrator for the right to use it."},
    {kLinkToItself, "An entry cannot be linked to itself."},
    {kAlreadyLinked, "These entries are already linked."},
    {kDeletedByAnother, "Another user has deleted this entry."},
    {kNotOurFile, "The file %s is not in a format that this version of Brevon can open."},
    {kNoPrinter, "No printer is connected."},
    {kClipboardBusy, "Another program is using the clipboard.~Try again in a moment."},
    {kCommonDialogError, "The dialog box could not be shown (%s)."},
    {kCommunicationError, "An unexpected communication error occurred: %s."},
    {kPrinterError, "The printer reported an error.~Check it and print again."},
    {kBadBitmap, "The bitmap is damaged or in a format that Brevon cannot read."},
    {kBadMetafile, "The metafile is damaged or in a format that Brevon cannot read."},
    {kFileDamaged, "The file %s is damaged.~Repair it, or restore it from a backup."},
    {kAccessDenied,
     "Access to the file %s was denied.~Check its permissions and those of its directory."},
    {kAccessTooLow, "You have %s to this file, but the operation needs %s."},
    {kTableExists, "The file already has a table named %s."},
    {kBadPath, "The path %s is not valid, or its directory does not exist."},
    {kTableDeleted, "Another user has deleted this section of the file."},
    {kDataExchangeError, "The exchange of data with another program failed (%s)."},
    {kNotSchedulingFile, "The file %s is not set up for group scheduling."},
    {kBadPassword, "The password is not correct."},
    {kErrorCaption, "Brevon Error"},
    {kRecordLocked, "Another user is changing this entry.~Try again in a moment."},
    {kOldFileDamaged, "The Brevon 1 file %s is damaged and cannot be read."},

    {kLaunchErrors, "%s could not be started."},
    {kLaunchErrors + 2, "%s could not be started because it was not found."},
    {kLaunchErrors + 3, "%s could not be started because its directory was not found."},
    {kLaunchErrors + 5, "%s could not be started because access to it was denied."},
    {kLaunchErrors + 8, "%s could not be started because there is not enough memory."},
    {kLaunchErrors + 11, "%s could not be started because it is not a valid program."},
    {kLaunchErrors + 31, "%s could not be opened because no program is associated with it."},
    {kAccessLevelNames, "no access"},
    {kAccessLevelNames + 1, "limited access"},
    {kAccessLevelNames + 2, "read access"},
    {kAccessLevelNames + 3, "write access"},
    {kAccessLevelNames + 4, "access to create tables"},
    {kAccessLevelNames + 5, "the owner's access"},
};

// The whole table goes in with one call, so a new message needs an id and a line in the table but
// no change here. Ids that are sums, such as kLaunchErrors + 31, are stored like plain ones, so
// their ranges must stay clear of the other ids.
const ResourceProvider kProvider([](ResourceSet& set) { set.AddStrings(kStrings); });

}  // namespace
}  // namespace brevon::ids
