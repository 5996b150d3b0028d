// QWPORTDB: what a person is told when a user's calendar file cannot be used, and what mends it.
//
// The command line and the agents say the same, so that both send a person to one remedy: a
// repair where one can help, and otherwise a backup, with the copy that a repair kept named.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/error.h"
#include "services/contexts.h"

namespace brevon {

/// How far a repair of the file has come, as far as the one who explains knows.
enum class RepairStage {
  kNotTried,
  kUnreadable,  ///< The repair found that the file's objects do not run to its end.
  kGaveUp,      ///< The repair stopped at something else that it cannot rebuild.
  kRebuilt,     ///< The file was rebuilt, so repairing it again would not help.
};

/// The virtual file name of the copy that a repair of the file `name` keeps beside it.
BRV_VISIBLE std::string KeptCopyOf(const char* name);

/// Whether the copy that a repair keeps holds what the file `name` holds now, so that replacing
/// the copy loses nothing. A repair that rebuilds a file keeps the file as it was, which may be put
/// back over it: this alone does not say that a repair gave up on the file. Only a file that
/// matches is read whole: one without a copy costs a look-up, and one that differs from its copy
/// its size, or else its header.
BRV_VISIBLE bool KeptCopyMatches(const char* name);

/// Whether a repair gave up on the file `name` as it is now: the repair left its mark beside it
/// (portdb/repair.h), and the file still holds what its kept copy holds. This is the one test of
/// that for every program: `DescribeDamage` then sends nobody to a repair, and nothing writes into
/// the file. A file restored from a backup, or rebuilt, is used again even where a mark stayed.
/// For a file without a mark, which is almost every file, it costs one look-up that fails.
BRV_VISIBLE bool RepairGaveUpOn(const char* name);

/// Whether a repair gave up on the file `name` as it is now; then the error that tells it is
/// recorded, and the caller writes nothing into the file. The file is opened at the lowest level
/// only, to learn why it cannot be used: one that does not open keeps the reason that its open
/// gives, and one that opens gets `RV_IntegrityFailure` with its name, which `DescribeDamage` tells
/// as damaged beyond repair, with the copy.
BRV_VISIBLE bool FailWhereRepairGaveUp(const char* name, HXPORT transport, HDIRCONTEXT context);

/// When `error` shows that `user`'s file `name`, a virtual file name, cannot be used as it is: a
/// sentence that names it by its host path, says what mends it, and names the copy that a repair
/// kept, if there is one. Nothing for other errors.
BRV_VISIBLE std::optional<std::string> DescribeDamage(const OSERRORINFO& error, const char* name,
                                                      std::string_view user,
                                                      RepairStage stage = RepairStage::kNotTried);

/// The sentence that names the file `name`, a virtual file name, by its host path (as `user`'s,
/// when a user is given), says that the start or end that it keeps for the entries whose IDs `ids`
/// lists is no real date and time, and sends a person to a backup.
BRV_VISIBLE std::string DescribeDamagedTimes(const char* name, std::string_view user,
                                             std::string_view ids);

}  // namespace brevon
