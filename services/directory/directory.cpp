// Contexts, look-ups and attributes.
#include "services/directory.h"

#include "platform/handle_table.h"
#include "services/directory/book.h"
#include "services/logon.h"
#include "services/support.h"

namespace brevon::directory {
namespace {

const ModuleDeclaration kModule({.name = "QWDIR"});

struct Context {
  // When null, DIRGETCURRENTUSER turns to the latest logon instead.
  HXPORT transport;
  std::string full_name;  ///< What `DIRGETFULLNAME` last returned.
};
// Holds no state: an open session is just a handle in the table.
struct Session {};

auto& Contexts() { return LibraryData<HandleTable<HDIRCONTEXT, Context>>(); }
auto& Sessions() { return LibraryData<HandleTable<HDIRSESSION, Session>>(); }

/// Null is a context too: the one for whoever is logged on.
bool IsUsable(HDIRCONTEXT context) {
  return !context || Contexts().Find(context) || DirectoryFailure(kDirErrorBadContext);
}

// The context is checked first, so a bad one is reported without reading the directory. Either
// failure gives null with its error recorded.
Book* BookOf(HDIRCONTEXT context) { return IsUsable(context) ? Book::Current() : nullptr; }

// The length includes the terminator and is set even when the buffer is too small, so the caller
// can learn what to allocate: "Ann Lee" gives 8. It stops at 65535, the most its type holds.
DIRRESULT Answer(std::string_view text, char* buffer, uint16_t size, uint16_t* length) {
  if (length) *length = static_cast<uint16_t>(std::min<size_t>(text.size() + 1, UINT16_MAX));
  return CopyWholeText(TextBuffer(buffer, size), text) ? kDirOk : kDirBufferTooSmall;
}

// Both parts of a reference hold the entry's number.
uint32_t ReadReference(const void* part) {
  // A null part reads as 0, a number that no entry is given.
  return part ? Load<uint32_t>({static_cast<const uint8_t*>(part), sizeof(DIRREF)}, 0) : 0;
}
void WriteReference(void* part, uint32_t reference) {
  if (part) Store<uint32_t>({static_cast<uint8_t*>(part), sizeof(DIRREF)}, 0, reference);
}

// A known number decides alone; the name is looked at only when no case matches. Empty text mostly
// means that there is no value, but location, serving agent, mail server and mail file are
// answered even when empty, so a caller gets kDirOk with an empty string for those.
std::optional<std::string> ValueOf(const Entry& entry, DIRATTRIBUTE attribute) {
  const auto if_set = [](const std::string& text) {
    return text.empty() ? std::nullopt : std::optional(text);
  };
  switch (attribute.number) {
    case kDirAttrFile:
      return if_set(entry.file);
    case kDirAttrLocation:
      return entry.location;
    case kDirAttrServingAgent:
      return entry.served_by;
    case kDirAttrAddress:
      return if_set(entry.address);
    case kDirAttrGroup:
      return if_set(entry.group);
    case kDirAttrKind:
      return std::to_string(entry.kind);
    case kDirAttrFreeTime:
      return if_set(entry.free_time);
  }
  const std::string_view name = TextOrEmpty(attribute.name);
  if (EqualIgnoringCase(name, kDirAttrMailServer)) return entry.mail_server;
  if (EqualIgnoringCase(name, kDirAttrMailFile)) return entry.mail_file;
  if (EqualIgnoringCase(name, kDirAttrAgent) && entry.is_agent) return "1";
  return std::nullopt;
}

DIRRESULT AnswerAttribute(const Entry& entry, DIRATTRIBUTE attribute, char* value, uint16_t size,
                          uint16_t* length) {
  const std::optional<std::string> text = ValueOf(entry, attribute);
  return text ? Answer(*text, value, size, length) : kDirNoValue;
}

DIRRESULT CurrentUserAnswer() {
  const DIRRESULT answer{services::NumberSetting(kSettings, kCurrentUserAnswerKey, kDirOk)};
  // Other numbers in the setting become kDirOk, so it cannot turn a name that was found into a
  // failure. Callers have to take these three as success besides kDirOk.
  const bool known =
      answer == kDirUnverifiedUser || answer == kDirTrustedUser || answer == kDirOwnerUser;
  return known ? answer : kDirOk;
}

}  // namespace
}  // namespace brevon::directory

using namespace brevon;
using namespace brevon::directory;

int16_t DIRUIHANDLEERROR(HWND owner, OSERRORINFO* error, UIMESSAGEFUNC show, const char* caption,
                         uint16_t flags) {
  return services::ShowErrorAbout(ids::kDirectoryError, owner, *error, show, caption, flags);
}

HDIRSESSION DIROPENSESSION(HXPORT, BOOL) {
  // A session opens only if the directory can be read now; Current has already recorded the error
  // if not. A context, by contrast, opens without this test.
  if (!Book::Current()) return nullptr;
  const HDIRSESSION session = Sessions().Add(std::make_unique<Session>());
  if (!session) Fail(RV_OutOfLocalMemory, sizeof(Session));
  return session;
}

void DIRCLOSESESSION(HDIRSESSION session) { Sessions().Remove(session); }

HDIRCONTEXT DIROPENCONTEXT(HXPORT transport) {
  const HDIRCONTEXT context = Contexts().Add(std::make_unique<Context>(Context{transport}));
  if (!context) Fail(RV_OutOfLocalMemory, sizeof(Context));
  return context;
}

// Text returned by DIRGETFULLNAME belongs to its context and must not be used after this.
void DIRCLOSECONTEXT(HDIRCONTEXT context) { Contexts().Remove(context); }

// The book is not consulted, so this works even while the directory file is faulty. The name is
// that of the context's transport, else of the latest logon, else the default user's.
DIRRESULT DIRGETCURRENTUSER(HWND, HDIRCONTEXT context, char* name, uint16_t size,
                            uint16_t* length) {
  if (!IsUsable(context)) return kDirFailed;
  const HXPORT transport = context ? Contexts().Find(context)->transport : nullptr;
  const char* user = UserOf(transport ? transport : LatestLogon());
  const DIRRESULT result = Answer(user ? user : DefaultUser(), name, size, length);
  // The configured answer replaces only kDirOk, so a buffer that is too small is still told as
  // such.
  return result == kDirOk ? CurrentUserAnswer() : result;
}

DIRRESULT DIRRESOLVENAME(HDIRCONTEXT context, const char* name, uint16_t, char* resolved,
                         uint16_t size, uint16_t* length, uint16_t* matches) {
  const Book* book = BookOf(context);
  if (!book) return kDirFailed;
  const Book::Matches found = book->Match(TextOrEmpty(name));
  // Set before the outcome is decided, so the caller gets the count for an ambiguous or unknown
  // name too.
  if (matches) *matches = static_cast<uint16_t>(found.size());
  return found.size() == 1 ? Answer(found.front()->name, resolved, size, length) : ResultOf(found);
}

DIRRESULT DIRGETREFSIZE(uint16_t part, const uint16_t*, uint16_t* size) {
  if (part != kDirRefPartA && part != kDirRefPartB) return DirectoryFailure(kDirErrorBadReference);
  *size = sizeof(DIRREF);
  return kDirOk;
}

DIRRESULT DIRLOOKUPNAME(HDIRCONTEXT context, uint16_t flags, const char* name, void* part_a,
                        void* part_b, char* canonical, uint16_t* size, uint32_t) {
  Book* book = BookOf(context);
  if (!book) return kDirFailed;
  Book::Matches found = book->Match(TextOrEmpty(name));
  // Without the flag, only the entry that part_a already refers to may match. If a name fits three
  // entries and part_a holds the second, that one is found; if part_a is null or holds an unknown
  // number, the result is kDirNotFound. So part_a has to be read before it is overwritten below.
  if (!(flags & kDirLookEverywhere)) {
    const auto only =
        std::find(found.begin(), found.end(), book->Referenced(ReadReference(part_a)));
    found = {only, only == found.end() ? 0u : 1u};
  }
  if (found.size() != 1) return ResultOf(found);

  // The references are written before the text is copied, so they hold even when the buffer is too
  // small, and the caller can try again with the size returned.
  const uint32_t reference = book->ReferenceTo(*found.front());
  WriteReference(part_a, reference);
  WriteReference(part_b, reference);
  uint16_t needed = 0;
  const DIRRESULT result = Answer(found.front()->name, canonical, *size, &needed);
  if (result == kDirBufferTooSmall) *size = needed;
  return result;
}

DIRRESULT DIRFINDFULLNAME(HDIRCONTEXT context, const char* full_name, void* part_a) {
  Book* book = BookOf(context);
  if (!book) return kDirFailed;
  const Book::Matches found = book->Match(TextOrEmpty(full_name));
  // Match also finds entries by name or address, so a hit counts only if its full name is the one
  // asked for. Several entries sharing that full name are told as kDirNotFound, not as ambiguous.
  if (found.size() != 1 || !EqualIgnoringCase(found.front()->full_name, TextOrEmpty(full_name))) {
    return kDirNotFound;
  }
  WriteReference(part_a, book->ReferenceTo(*found.front()));
  return kDirOk;
}

const char* DIRGETFULLNAME(HDIRCONTEXT context, const void* part_a) {
  const Book* book = BookOf(context);
  if (!book) return nullptr;
  Context* holder = Contexts().Find(context);
  const Entry* entry = book->Referenced(ReadReference(part_a));
  // Null passes BookOf but has no context to keep the text in, so here it is an error.
  if (!holder || !entry) {
    DirectoryFailure(holder ? kDirErrorBadReference : kDirErrorBadContext);
    return nullptr;
  }
  // Copied into the context, so the pointer outlasts a reload of the book, though only until the
  // next successful call with the same context.
  holder->full_name = entry->full_name;
  return holder->full_name.c_str();
}

DIRRESULT DIRGETATTRIBUTE(HDIRCONTEXT context, const void*, const void* part_b,
                          DIRATTRIBUTE attribute, char* value, uint16_t size, uint16_t* length) {
  const Book* book = BookOf(context);
  if (!book) return kDirFailed;
  // Only part B is read. An entry that has left the directory since the look-up gives
  // kDirNotFound.
  const Entry* entry = book->Referenced(ReadReference(part_b));
  return entry ? AnswerAttribute(*entry, attribute, value, size, length) : kDirNotFound;
}

DIRRESULT DIRGETATTRIBUTEBYNAME(HDIRCONTEXT context, const char* name, DIRATTRIBUTE attribute,
                                char* value, uint16_t size, uint16_t* length) {
  const Book* book = BookOf(context);
  if (!book) return kDirFailed;
  const Book::Matches found = book->Match(TextOrEmpty(name));
  if (found.size() != 1) return ResultOf(found);
  return AnswerAttribute(*found.front(), attribute, value, size, length);
}
