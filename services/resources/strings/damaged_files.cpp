// Why a user's file cannot be used. No tilde: an agent's log keeps the remedy too.
#include "services/ids/damaged_files.h"

#include "platform/resource.h"

namespace brevon::ids {
namespace {

// Numbered places let one value serve twice: kUserFileDamaged takes the file and the user, and
// repeats the user in the command to run. The remedy is part of the meaning, so choose the id by
// it: some texts advise a repair, others a backup, and kLeftInUse advises against a backup.
// kWalkBrokeNotRebuilt and kNotRebuiltFromWhatItHolds name no remedy, which leaves room for a
// sentence that does. The texts on copies say "it" or "the file", so they make sense only after
// one that names the file. Byte positions are %lu and need an unsigned long.
constexpr StringResource kStrings[] = {
    {kUserFileDamaged,
     "The file @1%s of @2%s is damaged. Run \"brevon repair @2%s\" once nobody has it open."},
    {kFileCutShort, "The file %s ends in the middle of its data; restore it from a backup."},
    {kNotCalendarFile, "The file %s is not a calendar file; restore it from a backup."},
    {kFileBlankAtStart,
     "The file %s is cut short, or blank at its start; restore it from a backup."},
    {kFileBeyondRepair, "The file %s is damaged beyond repair; restore it from a backup."},
    {kFileUnreadable,
     "The file %s could not be read and may be damaged; restore it from a backup."},
    {kCopyAsItWas, "The file as it was is kept as %s."},
    {kCopyOfIt, "A copy of it is kept as %s."},
    {kEarlierCopy, "An earlier repair kept a copy of the file as it was then: %s."},
    {kObjectHeaderDamaged,
     "The file @1%s is damaged beyond repair. The header of the object at byte @2%lu makes no "
     "sense, so the walk through its objects could not go on from there; restore it from a "
     "backup."},
    {kWalkBrokeNotRebuilt,
     "The file @1%s is damaged beyond repair. It could not be rebuilt: the header of the object "
     "at byte @2%lu makes no sense, so the walk through its objects could not go on from there."},
    {kNotRebuiltFromWhatItHolds,
     "The file %s is damaged beyond repair. It could not be rebuilt from what it holds."},
    {kLeftInUse,
     "The file is left as it was, and still opens: keep using it, since a backup would restore it "
     "only without what has changed since."},
    {kFileDamagedForSomebody,
     "The file %s is damaged. Run \"brevon repair\" with the name of its user once nobody has it "
     "open."},
    {kOwnerAccessLost,
     "The file %s is damaged: the list of who may use it no longer gives its own user the owner's "
     "access; restore it from a backup."},
    {kUserSectionMissing,
     "The file %s is not set up for group scheduling: the record that names its user is missing "
     "or damaged; restore it from a backup."},
    {kEntryTimesDamaged,
     "The file @1%s of @2%s is damaged: the start or end that it keeps for ID @3%s is no real date "
     "and time. Restore the file from a backup."},
    {kEntryTimesCannotBe,
     "The calendar file @1%s is damaged: the start or end that it keeps for ID @2%s is no real "
     "date and time. Restore the file from a backup."},
    {kMarkSaysGaveUp, "The mark %s says that a repair gave up on the file as it is."},
};

// The texts need no computed ids, so the table is added in one call. A new message needs its id in
// the header and a row above, and nothing here.
const ResourceProvider kProvider([](ResourceSet& set) { set.AddStrings(kStrings); });

}  // namespace
}  // namespace brevon::ids
