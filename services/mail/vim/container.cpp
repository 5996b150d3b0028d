#include "services/mail/vim/container.h"

#include <cerrno>

#include "services/mail/vim/objects.h"

namespace brevon::vim {
namespace {

// A position is a scan's number, from 1, above the index of its next message.
constexpr int kIndexBits = 32;

}  // namespace

VIMREF Container::Remember(mail::Place place) {
  const auto [found, is_new] =
      by_name_.emplace(mail::MessageName(place.file), VIMREF{known_.size() + 1});
  if (is_new) known_.emplace_back();
  *Find(found->second) = {std::move(place)};
  return found->second;
}

Container::Known* Container::Find(VIMREF reference) {
  const uint64_t index = static_cast<uint64_t>(reference) - 1;
  return index < known_.size() ? &known_[index] : nullptr;
}

VIMPOSITION Container::Start(Scan scan) {
  scans_.push_back(std::move(scan));
  return VIMPOSITION{scans_.size() << kIndexBits};
}

VIMSTATUS Container::StartFolderScan(std::string_view folder, VIMPOSITION& position) {
  std::vector<mail::Place> places;
  if (const mail::StoreError error = mailbox_.List(folder, places)) return StatusOf(error);
  Scan scan{std::string(folder)};
  for (mail::Place& place : places) scan.references.push_back(Remember(std::move(place)));
  position = Start(std::move(scan));
  return kVimOk;
}

void Container::StartSubmittedScan(VIMPOSITION& position) {
  std::erase_if(submitted_, [&](VIMREF reference) { return !Find(reference)->IsIn({}); });
  position = Start({.references = submitted_});
}

VIMSTATUS Container::Next(VIMPOSITION& position, Found& found) {
  const uint64_t number = static_cast<uint64_t>(position) >> kIndexBits;
  if (number == 0 || number > scans_.size()) return kVimBadParameter;
  const Scan& scan = scans_[number - 1];

  for (auto index = static_cast<uint32_t>(position); index < scan.references.size();) {
    const VIMREF reference = scan.references[index++];
    position = VIMPOSITION{number << kIndexBits | index};
    if (!Find(reference)->IsIn(scan.folder)) continue;

    const VIMSTATUS status = Read(reference, found.mail);
    if (VimStatusCode(status) == kVimNoSuchMessage) continue;
    // One unreadable file must not hide those behind it. Opening it will tell what is wrong.
    if (status != kVimOk) found.mail = std::make_shared<mail::Mail>();
    found.reference = reference;
    found.more = index < scan.references.size();
    return kVimOk;
  }
  return kVimNoMoreMessages;
}

VIMSTATUS Container::Read(VIMREF reference, std::shared_ptr<const mail::Mail>& mail) {
  Known* known = Find(reference);
  if (!known || known->removed) return kVimNoSuchMessage;
  if (reference != last_read_) {
    mail::Mail read;
    if (const mail::StoreError error = mailbox_.Read(known->place, read)) return StatusOf(error);
    last_mail_ = std::make_shared<mail::Mail>(std::move(read));
    last_read_ = reference;
  }
  mail = last_mail_;
  return kVimOk;
}

VIMSTATUS Container::File(VIMREF reference, std::string_view folder) {
  Known* known = Find(reference);
  if (!known || known->removed) return kVimNoSuchMessage;
  return StatusOf(mailbox_.Move(known->place, folder));
}

VIMSTATUS Container::RemoveFrom(VIMREF reference, std::string_view folder) {
  Known* known = Find(reference);
  if (!known) return kVimNoSuchMessage;
  if (!known->IsIn(folder)) return kVimOk;
  const mail::StoreError error = mailbox_.Remove(known->place);
  if (error && error != ENOENT) return StatusOf(error);
  known->removed = true;
  return kVimOk;
}

}  // namespace brevon::vim
