// QWDIR: the site's address book. A call that fails records its error.
//
// A name matches the entry of that name or, failing that, every entry with that full name or mail
// address; case never counts. A text is returned whole or not at all, and its `length` includes the
// NUL, so asking with no buffer gives `kDirBufferTooSmall` and the size to ask again with.
// services/address_book.h adds and lists entries; docs/post-office.md describes the file.
#pragma once

#include "foundation/error.h"
#include "platform/geometry.h"
#include "platform/owner.h"
#include "services/contexts.h"

namespace brevon::kind {
struct DirectorySession {};
struct NamePicker {};
}  // namespace brevon::kind

using HDIRSESSION = brevon::Handle<brevon::kind::DirectorySession>;
using HDIRPICKER = brevon::Handle<brevon::kind::NamePicker>;

enum DIRRESULT : uint16_t {
  kDirFailed = 0,
  kDirOk = 1,
  kDirUnverifiedUser = 3,  ///< The name is not vouched for, so a file's password is checked too.
  kDirBufferTooSmall = 4,  ///< The length says how much is needed.
  kDirAmbiguous = 6,       ///< Several entries match.
  kDirNotFound = 8,
  kDirTrustedUser = 11,  ///< May create tables in any shared file.
  kDirOwnerUser = 12,    ///< Owns any shared file.
  kDirNoValue = 13,      ///< The entry lacks the attribute.
  kDirCancelled = 14,
  kDirChosen = 15,
};

/// The first number of an `RV_NetworkDirectoryError`.
enum DIRERROR : uint16_t {
  kDirErrorBadContext = 1,
  kDirErrorUnreadable = 2,
  kDirErrorBadLine = 3,  ///< The second number is the line's. No look-up works until it is mended.
  kDirErrorUnwritable = 4,
  kDirErrorBadEntry = 5,
  kDirErrorEntryExists = 6,
  kDirErrorBadReference = 7,
};

/// Each is a setting; its key and default stand beside it.
enum DIRFEATURE : uint16_t {
  kDirPickerMode = 2,  ///< PickerMode, 0: the picker hands over one name at a time.
  kDirDataMail = 4,    ///< DataMail, 1: people without an agent get the scheduling data too.
  kDirNamePicker = 5,  ///< NamePicker, 1; and only where the library of dialogs is installed.
};

enum DIRATTRIBUTENUMBER : uint32_t {
  kDirAttrFile = 2,          ///< The name of the user's database file. An agent has none.
  kDirAttrLocation = 3,      ///< The directory of that file.
  kDirAttrServingAgent = 4,  ///< The agent that serves the user; empty, never absent, without one.
  kDirAttrAddress = 5,       ///< The address in ordinary mail.
  kDirAttrGroup = 7,         ///< Describes the group that the entry stands for.
  kDirAttrKind = 10,         ///< A `DIRUSERKIND` in decimal.
  kDirAttrFreeTime = 12,     ///< The numbers of the user's free/busy plug-ins.
};

inline constexpr char kDirAttrMailServer[] = "MailServer";
inline constexpr char kDirAttrMailFile[] = "MailFile";
/// "1" on an agent's entry and on the entry it logs on with; otherwise `kDirNoValue`.
inline constexpr char kDirAttrAgent[] = "Agent";

/// An attribute, by number or by name.
struct DIRATTRIBUTE {
  constexpr DIRATTRIBUTE(DIRATTRIBUTENUMBER attribute) : number(attribute) {}
  constexpr DIRATTRIBUTE(const char* attribute) : name(attribute) {}

  uint32_t number = 0;
  const char* name = nullptr;
};

enum DIRUSERKIND : uint16_t { kDirPerson = 0, kDirResource = 3, kDirRoom = 4, kDirGroup = 5 };

/// A reference has two opaque parts, which the caller stores. It holds in every context of the
/// process, also after the directory has changed. An owner of fixed size will do for either part.
enum DIRREFPART : uint16_t { kDirRefPartA = 2, kDirRefPartB = 3 };
struct DIRREF {
  uint8_t bytes[4];
};

// Flags of a look-up. With one address book and whole names, only the first changes its result.
inline constexpr uint16_t kDirLookEverywhere = 0x0001;  ///< Else only at the entry of part A.
inline constexpr uint16_t kDirLookQuietly = 0x0002;
inline constexpr uint16_t kDirLookForPeople = 0x0004;
inline constexpr uint16_t kDirLookWithChoice = 0x0040;
inline constexpr uint16_t kDirLookThoroughly = 0x0080;
inline constexpr uint16_t kDirLookCanonical = 0x0100;
/// What every look-up asks for: 0x0104.
inline constexpr uint16_t kDirLookUp = kDirLookForPeople | kDirLookCanonical;

namespace brevon::directory {

// The directory's settings in the private profile, beside those of `DIRFEATURE`.
inline constexpr char kSettings[] = "Directory";
/// The current user while nobody is logged on, and the user of a logon that names none.
inline constexpr char kDefaultUserKey[] = "DefaultUser";
/// What `DIRGETCURRENTUSER` answers with the name: 1 (the default), 3, 11 or 12.
inline constexpr char kCurrentUserAnswerKey[] = "CurrentUserAnswer";

}  // namespace brevon::directory

/// Shows an `RV_NetworkDirectoryError`; a `UIHANDLEERRORPROC`.
BRV_EXPORT int16_t DIRUIHANDLEERROR(HWND owner, OSERRORINFO* error, UIMESSAGEFUNC show,
                                    const char* caption, uint16_t flags);

/// Reads the directory, so that a fault in it shows at once. Returns null on failure.
BRV_EXPORT HDIRSESSION DIROPENSESSION(HXPORT transport, BOOL personal);
BRV_EXPORT void DIRCLOSESESSION(HDIRSESSION session);

/// Opens a context for a transport session, or for none. The caller closes it.
BRV_EXPORT HDIRCONTEXT DIROPENCONTEXT(HXPORT transport);
BRV_EXPORT void DIRCLOSECONTEXT(HDIRCONTEXT context);

/// The name of the user who is logged on: to the context's transport session or, for a null session
/// or context, last in this task. Without a logon it is the default user. `length` may be null.
BRV_EXPORT DIRRESULT DIRGETCURRENTUSER(HWND owner, HDIRCONTEXT context, char* name, uint16_t size,
                                       uint16_t* length);

/// Whether a `DIRFEATURE` is on; 0 for a number that names none.
BRV_EXPORT BOOL DIRQUERYFEATURE(uint16_t feature);

/// The directory's own spelling of `name`; `resolved` may be the same buffer, and is written only
/// for `kDirOk`. Else `kDirNotFound` or `kDirAmbiguous`. `length` and `matches` may be null.
BRV_EXPORT DIRRESULT DIRRESOLVENAME(HDIRCONTEXT context, const char* name, uint16_t form,
                                    char* resolved, uint16_t size, uint16_t* length,
                                    uint16_t* matches);

/// Puts the size of a reference part, `sizeof(DIRREF)`, into `size`. `*size_of_size` is 2.
BRV_EXPORT DIRRESULT DIRGETREFSIZE(uint16_t part, const uint16_t* size_of_size, uint16_t* size);

/// Finds the one entry that `name` matches, and writes its reference and its canonical name, which
/// may overwrite `name`. Else `kDirNotFound` or `kDirAmbiguous`. `*size` is the room in
/// `canonical`; it changes only with `kDirBufferTooSmall`.
BRV_EXPORT DIRRESULT DIRLOOKUPNAME(HDIRCONTEXT context, uint16_t flags, const char* name,
                                   void* part_a, void* part_b, char* canonical, uint16_t* size,
                                   uint32_t reserved = 0);

/// Writes part A of the one entry with this full name. `kDirNotFound` for none or several.
BRV_EXPORT DIRRESULT DIRFINDFULLNAME(HDIRCONTEXT context, const char* full_name, void* part_a);

/// The entry's full name, valid until the context's next such call or its end; null on failure.
BRV_EXPORT const char* DIRGETFULLNAME(HDIRCONTEXT context, const void* part_a);

/// Reads an attribute: `kDirOk`, `kDirNoValue`, `kDirBufferTooSmall`, or `kDirNotFound` for an
/// entry that has gone. `length` may be null.
BRV_EXPORT DIRRESULT DIRGETATTRIBUTE(HDIRCONTEXT context, const void* part_a, const void* part_b,
                                     DIRATTRIBUTE attribute, char* value, uint16_t size,
                                     uint16_t* length);

/// The same for the one entry that `name` matches; else `kDirNotFound` or `kDirAmbiguous`.
BRV_EXPORT DIRRESULT DIRGETATTRIBUTEBYNAME(HDIRCONTEXT context, const char* name,
                                           DIRATTRIBUTE attribute, char* value, uint16_t size,
                                           uint16_t* length);

// The calls below need windows. QWDIR hands each to the export of the same name in the library of
// dialogs, QWDIRUI, which it loads on first use; without it they fail with `RV_ExecuteError`.

/// Hears from a name picker, in three ways:
/// - `closing`: the user is done, and the callback destroys the picker;
/// - else `redraw`: a batch of names has ended, and `name` is null;
/// - else `name` was picked, and `value` is the directory's word for it (its `DIRUSERKIND`).
/// Returns 0 when it could not take the name, which ends the batch.
using DIRNAMESPROC = BOOL (*)(BOOL redraw, BOOL closing, uint16_t reserved, HWND dialog,
                              const char* name, uint16_t value);

/// Opens a modeless picker over `dialog`, at `place` in screen coordinates. `several` lets the user
/// pick more than one name at a time. The caller runs the message loop until its callback is told
/// `closing`. Returns null on failure.
BRV_EXPORT HDIRPICKER DIRCREATENAMEPICKER(HDIRCONTEXT context, HWND dialog, DIRNAMESPROC callback,
                                          BOOL several, const RECT* place);

/// Destroys a picker, also from inside its callback. Returns null, to be stored as the handle.
BRV_EXPORT HDIRPICKER DIRDESTROYNAMEPICKER(HDIRPICKER picker);

/// Makes an edit control complete names as they are typed, for as long as it lives. `form` is 1.
BRV_EXPORT BOOL DIRATTACHNAMECOMPLETION(HWND edit, HDIRCONTEXT context, uint16_t form);

/// Lets the user choose, in a modal dialog, among the entries that `name` matches. `kDirChosen`
/// writes what `DIRLOOKUPNAME` would for the chosen one; else `kDirCancelled`, `kDirNotFound` when
/// nothing matches, or `kDirFailed`.
BRV_EXPORT DIRRESULT DIRCHOOSENAME(HWND owner, HDIRCONTEXT context, uint16_t flags,
                                   const char* name, void* part_a, void* part_b, char* canonical,
                                   uint16_t* size, uint32_t reserved = 0);

namespace brevon {
using DirectoryContext = Unique<HDIRCONTEXT, DIRCLOSECONTEXT>;
using DirectorySession = Unique<HDIRSESSION, DIRCLOSESESSION>;
}  // namespace brevon
