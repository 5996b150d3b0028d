// Asking the directory about a person: by name or, where the transport wants it, by reference.
#include "sched/engine/attendees/directory.h"

#include "common/parse.h"
#include "foundation/far_text.h"
#include "sched/engine/attendees/list.h"
#include "services/transport.h"

namespace brevon::sched {
namespace {

/// The directory texts: their attribute, and their place in the details and in an address.
struct DirectoryText {
  DIRATTRIBUTENUMBER attribute;
  std::optional<std::string> DirectoryDetails::*detail;
  const char* BRSADDRESS::*member;
};

constexpr DirectoryText kTexts[] = {
    {kDirAttrLocation, &DirectoryDetails::location, &BRSADDRESS::location},
    {kDirAttrFile, &DirectoryDetails::file, &BRSADDRESS::file},
    {kDirAttrServingAgent, &DirectoryDetails::agent, &BRSADDRESS::agent},
    {kDirAttrAddress, &DirectoryDetails::address, &BRSADDRESS::address},
};

bool HasDetails(const BRSADDRESS& person) {
  return std::ranges::any_of(kTexts, [&](const auto& text) { return person.*text.member; });
}

/// Makes a reference part that is still empty, from `content` or as zeros.
bool Allocate(Bytes& part, DIRREFPART which, const void* content = nullptr) {
  if (!part.empty()) return true;
  uint16_t size = 0;
  const uint16_t size_of_size = sizeof size;
  if (DIRGETREFSIZE(which, &size_of_size, &size) != kDirOk) return false;
  part.resize(size);
  if (content) std::memcpy(part.data(), content, size);
  return true;
}

/// One look-up. The caller sets what is known, and takes over what was found.
struct LookUp {
  bool Run() {
    if (!XPORTQUERYFEATURE(kXportSends)) return ReadDetails();
    by_reference = true;
    if (!reference.part_a.empty()) return ReadDetails();

    const DIRRESULT result = FindEntry();
    if (result == kDirFailed) return false;
    if (result == kDirNotFound) {
      reference = {};
      return true;
    }
    const char* name_in_book = DIRGETFULLNAME(context, reference.part_a.data());
    if (!name_in_book) return false;
    found_full_name = name_in_book;
    return ReadDetails();
  }

  /// Makes the reference: `kDirFailed`, `kDirNotFound`, or anything else when it is made.
  DIRRESULT FindEntry() {
    if (!Allocate(reference.part_a, kDirRefPartA) || !Allocate(reference.part_b, kDirRefPartB)) {
      return kDirFailed;
    }
    void* const a = reference.part_a.data();
    void* const b = reference.part_b.data();
    const DIRRESULT hint = full_name ? DIRFINDFULLNAME(context, full_name, a) : kDirNotFound;
    if (hint == kDirFailed) return kDirFailed;

    uint16_t flags = hint == kDirNotFound ? kDirLookUp | kDirLookEverywhere : kDirLookUp;
    char canonical[kDirectoryTextSize];
    uint16_t size = sizeof canonical;
    DIRRESULT result = DIRLOOKUPNAME(context, flags, name, a, b, canonical, &size);
    if (result == kDirNotFound && !(flags & kDirLookEverywhere)) {
      flags |= kDirLookEverywhere | kDirLookThoroughly;
      result = DIRLOOKUPNAME(context, flags, name, a, b, canonical, &size);
    }
    if (result != kDirAmbiguous) return result;
    if (!owner) return kDirNotFound;

    flags |= kDirLookEverywhere | kDirLookWithChoice;
    result = DIRCHOOSENAME(owner, context, flags, name, a, b, canonical, &size);
    if (result == kDirChosen) chosen_name = canonical;
    if (result != kDirCancelled) return result;
    Fail(RV_Cancel);
    return kDirFailed;
  }

  /// An attribute that the person lacks leaves `value` as it is.
  bool Read(DIRATTRIBUTENUMBER attribute, std::optional<std::string>& value) const {
    char text[kDirectoryTextSize];
    const DIRRESULT result =
        by_reference ? DIRGETATTRIBUTE(context, reference.part_a.data(), reference.part_b.data(),
                                       attribute, text, sizeof text, nullptr)
                     : DIRGETATTRIBUTEBYNAME(context, name, attribute, text, sizeof text, nullptr);
    if (result == kDirOk) value = text;
    return result != kDirFailed;
  }

  bool ReadDetails() {
    std::optional<std::string> kind;
    if (!Read(kDirAttrKind, kind)) return false;
    if (kind) ATOUI(kind->c_str(), &details.kind);
    for (const DirectoryText& text : kTexts) {
      if (!Read(text.attribute, details.*text.detail)) return false;
    }
    if (details.kind != kDirPerson) return true;
    std::optional<std::string> group;
    if (!Read(kDirAttrGroup, group)) return false;
    if (group && !group->empty()) details.kind = kDirGroup;
    return true;
  }

  HWND owner;
  HDIRCONTEXT context;
  const char* name;
  const char* full_name;
  DirectoryReference reference;

  bool by_reference = false;
  DirectoryDetails details;
  std::optional<std::string> found_full_name;
  std::optional<std::string> chosen_name;  ///< The one that the user picked among namesakes.
};

}  // namespace

void DirectoryDetails::Describe(BRSADDRESS& person) const {
  person.kind = kind;
  for (const DirectoryText& text : kTexts) {
    const auto& value = this->*text.detail;
    person.*text.member = value ? value->c_str() : nullptr;
  }
}

}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

BOOL SCHEDADDDIRECTORYDETAILS(HWND owner, HDIRCONTEXT context, SCHEDATTENDEE entry) {
  if (!CheckHandle(entry)) return false;
  if (HasDetails(entry->address) || (entry->properties & kPropertyNoLookUp)) return true;
  LookUp look_up{.owner = owner,
                 .context = context,
                 .name = (entry->mail_address.empty() ? entry->name : entry->mail_address).c_str(),
                 .full_name = entry->address.fullName,
                 .reference = entry->reference};
  if (!look_up.Run()) return false;
  entry->SetDetails(std::move(look_up.details));
  entry->reference = std::move(look_up.reference);
  if (look_up.found_full_name) entry->SetFullName(*look_up.found_full_name);
  if (look_up.chosen_name) entry->mail_address = *look_up.chosen_name;
  return true;
}

BOOL SCHEDGETDIRECTORYDETAILS(HDIRCONTEXT context, OSFARHEAP heap, BRSADDRESS* address) {
  if (HasDetails(*address)) return true;
  LookUp look_up{.context = context, .name = address->name, .full_name = address->fullName};
  if (!look_up.Run()) return false;

  FarText copies[std::size(kTexts)];
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    const auto& value = look_up.details.*kTexts[i].detail;
    if (!value) continue;
    copies[i] = CopyToHeap(heap, *value);
    if (!copies[i]) return false;
  }
  for (size_t i = 0; i < std::size(kTexts); ++i) address->*kTexts[i].member = copies[i].release();
  address->kind = look_up.details.kind;
  return true;
}

BOOL SCHEDALLOCATTENDEEREFS(SCHEDATTENDEE entry, const void* part_a, const void* part_b) {
  return CheckHandle(entry) && Allocate(entry->reference.part_a, kDirRefPartA, part_a) &&
         Allocate(entry->reference.part_b, kDirRefPartB, part_b);
}
