#include "services/ids/database.h"

#include "platform/resource.h"

namespace brevon::ids {
namespace {

constexpr StringResource kStrings[] = {
    {kFilterRemoved, "The filtered records have changed, so the filter was removed."},
    {kPasswordsDiffer, "The two passwords differ. Please type both again."},
    {kLegacyPassword,
     "This file of the earlier version is protected. Type its password to convert it."},
    {kNoLockFile,
     "The lock file %s cannot be created, so %s is opened for you alone. To share it, allow its "
     "users to write to its directory."},
    {kPasswordSet, "The password is set. Remember it: the file will ask for it."},
    {kReadLockGate, "%s cannot be read now: another user is locking it."},
    {kReadLockWriter, "%s cannot be read now: another user is changing it."},
    {kReadLockSlots, "%s cannot be read now: too many users are reading it."},
    {kWriteLockGate, "%s cannot be changed now: another user is locking it."},
    {kWriteLockReaders, "%s cannot be changed now: other users are reading it."},
    {kWriteLockPending, "%s cannot be changed now: another user is waiting to change it."},
    {kWriteLockWriter, "%s cannot be changed now: another user is changing it."},
};

const ResourceProvider kProvider([](ResourceSet& set) { set.AddStrings(kStrings); });

}  // namespace
}  // namespace brevon::ids
