// QWPORTDB: what a person is told when a user's calendar file cannot be used, and what mends it.
//
// The command line and the agents say the same, so that both send a person to one remedy: a
// repair where one can help, and otherwise a backup, with the copy that a repair kept named.
// Every program asks `DescribeDamage`, whose one table holds each error that reading a damaged
// file can give.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/error.h"
#include "portdb/repair.h"
#include "services/contexts.h"

namespace brevon {

/// How far a repair of the file has come, as far as the one who explains knows.
enum class RepairStage {
  kNotTried,
  kUnreadable,  ///< The repair found that the file's objects do not run to its end.
  kGaveUp,      ///< The repair stopped at something else that it cannot rebuild.
  kRebuilt,     ///< The file was rebuilt, so repairing it again would not help.
};

/// The virtual file name of the copy that a repair of the file `name` keeps beside it; empty when
/// the name takes no other extension. The repair and everything that names the copy ask this.
BRV_VISIBLE std::string KeptCopyOf(const char* name);

/// Whether the copy that a repair keeps holds what the file `name` holds now, so that replacing
/// the copy loses nothing. A repair that rebuilds a file keeps the file as it was, which may be put
/// back over it: this alone does not say that a repair gave up on the file. Only a file that
/// matches is read whole: one without a copy costs a look-up, and one that differs from its copy
/// its size, or else its header.
BRV_VISIBLE bool KeptCopyMatches(const char* name);

/// Whether `error` is one that reading a damaged file can give, which `DescribeDamage` explains.
BRV_VISIBLE bool IsDamageError(const OSERRORINFO& error);

/// Records that the table of `user`'s file that the calendar needs is missing. The error names the
/// user and not the file, which `DescribeDamage` and the agents know by this alone.
BRV_VISIBLE BOOL FailMissingTable(const char* user);

/// Whether `error` names a file: by a virtual file name, a drive or a host path.
BRV_VISIBLE bool NamesFile(const OSERRORINFO& error);

/// Whether `error` names a user's file by the user, `user` or, when that is empty, any user: as
/// `FailMissingTable` does, and as the scheduling services tell a file without the user's section.
BRV_VISIBLE bool NamesUser(const OSERRORINFO& error, std::string_view user);

/// What the mark that a repair which gave up on a file left beside it says of the file as it is.
struct GivenUp {
  /// The file still opened and listed as a calendar when the repair gave up, and was left in use.
  bool still_lists = false;
  std::string mark;  ///< The mark's host path, which every sentence that it decides names.
};

/// Whether a repair gave up on the file `name` as it is now, so that repairing it again would not
/// help: the repair left its mark beside it (portdb/repair.h), and the file is still the one that
/// the repair left, or as the commits of a file left in use have carried it on since, as the length
/// and digest in the mark tell. Once the file is restored, rebuilt or replaced by other means, the
/// mark says nothing, and so does an empty or foreign one. For a file
/// without a mark, which is almost every file, it costs one look-up that fails; only a file of the
/// length in its mark is read whole.
BRV_VISIBLE std::optional<GivenUp> RepairGaveUpOn(const char* name);

/// Whether a repair gave up on the file `name` as it is now and found that it no longer lists as a
/// calendar; then the error that tells it is recorded, and the caller writes nothing into the file.
/// The file is opened at the lowest level only, to learn why it cannot be used: one that does not
/// open keeps the reason that its open gives, and one that opens gets `RV_IntegrityFailure` with
/// its name, which `DescribeDamage` tells as damaged beyond repair, with the copy and the mark.
BRV_VISIBLE bool FailWhereRepairGaveUp(const char* name, HXPORT transport, HDIRCONTEXT context);

/// When `error` shows that `user`'s file `name`, a virtual file name, cannot be used as it is: a
/// sentence that names it by its host path, says what mends it, and names the copy that a repair
/// kept, if there is one. `user` may be empty where it is not known. Nothing for other errors.
BRV_VISIBLE std::optional<std::string> DescribeDamage(const OSERRORINFO& error, const char* name,
                                                      std::string_view user,
                                                      RepairStage stage = RepairStage::kNotTried);

/// What a repair that gave up says of the file `name`, where its walk through the objects broke:
/// the sentence, with the copy that it kept; nothing where that break is at the file's start,
/// which opening the file tells as well as the walk. `still_opens` says that the file opens and
/// lists as it is, so that it is kept in use, unless `damaged_times` tells of entries whose times
/// cannot be: that sentence, as `DescribeDamagedTimes` gives it with the copy, is then the remedy.
BRV_VISIBLE std::optional<std::string> DescribeWalkBreak(const portdb::ObjectWalkBreak& broken,
                                                         const char* name, bool still_opens,
                                                         std::string_view damaged_times = {});

/// What a repair that gave up for another reason says of the file `name`, which opens and lists
/// as it is: that it is left as it was and still opens, with the copy that the repair kept; or,
/// where `damaged_times` tells of entries whose times cannot be, that sentence in its place.
BRV_VISIBLE std::string DescribeStillOpens(const char* name, std::string_view damaged_times = {});

/// What is said of the copy that a repair kept of the file `name`, led by a blank; empty where
/// there is none. `rebuilt` says that the repair that kept it has just rebuilt the file.
BRV_VISIBLE std::string DescribeKeptCopy(const char* name, bool rebuilt = false);

/// The sentence that names the file `name`, a virtual file name, by its host path (as `user`'s,
/// when a user is given), says that the start or end that it keeps for the entries whose IDs `ids`
/// lists is no real date and time, sends a person to a backup and names the copy that a repair
/// kept; `rebuilt` as for `DescribeKeptCopy`.
BRV_VISIBLE std::string DescribeDamagedTimes(const char* name, std::string_view user,
                                             std::string_view ids, bool rebuilt = false);

}  // namespace brevon
