// Mailboxes, their folders, and delivery into them.
#include <cerrno>
#include <set>

#include "platform/module.h"
#include "platform/path.h"
#include "platform/text.h"
#include "services/mail/store/maildir.h"
#include "services/mail_store.h"

namespace brevon::mail {
namespace {

const ModuleDeclaration kModule({.name = "QWMAIL"});

/// Keeps the case and the blanks, since mail readers show it. A dot would nest the folder.
std::string FolderFileName(std::string_view folder) {
  std::string file = ".";
  for (const char c : folder) {
    const bool plain = (c > 0 && IsCharAlphaNumeric(c)) || c == ' ' || c == '-' || c == '_';
    file += plain ? std::string(1, c) : '%' + Format("%02X", static_cast<uint8_t>(c));
  }
  return file;
}

StoreError MakeFolder(const Mailbox& mailbox, std::string_view folder) {
  const StoreError error = MakeMaildir(mailbox.Path());
  return error || folder.empty() ? error : MakeMaildir(mailbox.Path(folder), true);
}

/// Runs `action` on the message's path, and again wherever a reader has renamed it to.
StoreError Following(const Mailbox& mailbox, Place& place, auto action) {
  constexpr int kMaxRenames = 8;
  const std::string maildir = mailbox.Path(place.folder);
  for (int renames = 0;; ++renames) {
    const StoreError error = action(maildir + '/' + place.file);
    if (error != ENOENT || renames == kMaxRenames || !FindRenamed(maildir, place.file)) {
      return error;
    }
  }
}

size_t ContentSize(const Mail& mail) {
  size_t size = mail.text.size();
  for (const Item& item : mail.items) size += item.bytes.size();
  return size;
}

/// One message on its way into several Maildirs. Unless it completes, it takes its copies back.
class Delivery {
 public:
  explicit Delivery(const std::string& name) : aside_("/tmp/" + name), shown_("/new/" + name) {}
  ~Delivery() {
    for (const std::string& maildir : maildirs_) {
      if (RemoveFile(maildir + aside_) == ENOENT) RemoveFile(maildir + shown_);
    }
  }

  StoreError WriteAside(const std::string& maildir, ByteView message) {
    return maildirs_.insert(maildir).second ? WriteNewFile(maildir + aside_, message) : 0;
  }

  StoreError Complete() {
    for (const std::string& maildir : maildirs_) {
      if (const StoreError error = RenameFile(maildir + aside_, maildir + shown_)) return error;
    }
    for (const std::string& maildir : maildirs_) {
      if (const StoreError error = SyncDirectory(maildir + "/new")) return error;
    }
    maildirs_.clear();
    return 0;
  }

 private:
  std::string aside_;
  std::string shown_;
  std::set<std::string> maildirs_;
};

}  // namespace

Mailbox::Mailbox(std::string_view mail_file)
    : path_(SiteDirectory() + "/mail/" + directory::FileNameFor(mail_file)) {}

std::string Mailbox::Path(std::string_view folder) const {
  return folder.empty() ? path_ : path_ + '/' + FolderFileName(folder);
}

StoreError Mailbox::List(std::string_view folder, std::vector<Place>& places) const {
  std::vector<std::string> files;
  const StoreError error = ListMessages(Path(folder), files);
  for (std::string& file : files) places.push_back({std::string(folder), std::move(file)});
  return error;
}

StoreError Mailbox::Read(Place& place, Mail& mail) const {
  Bytes bytes;
  const StoreError error =
      Following(*this, place, [&](const std::string& path) { return ReadFile(path, bytes); });
  if (error && error != EFBIG) return error;
  mail = ParseMail(bytes);
  return 0;
}

// Moving and removing are not synced: a power failure can only bring the message back to its place.
StoreError Mailbox::Move(Place& place, std::string_view folder) const {
  if (const StoreError error = MakeFolder(*this, folder)) return error;
  const StoreError error = Following(*this, place, [&](const std::string& path) {
    return RenameFile(path, Path(folder) + '/' + place.file);
  });
  if (!error) place.folder = folder;
  return error;
}

StoreError Mailbox::Remove(Place& place) const { return Following(*this, place, RemoveFile); }

StoreError Deliver(const Mail& mail, std::span<const directory::Entry> recipients,
                   std::string_view folder, Place& place) {
  if (ContentSize(mail) > kMaxContentSize) return EFBIG;
  const std::string name = NewMessageName();
  const Bytes message = FormatMail(mail, recipients, name);

  Delivery delivery(name);
  for (const directory::Entry& recipient : recipients) {
    const Mailbox mailbox(recipient.mail_file);
    if (const StoreError error = MakeFolder(mailbox, folder)) return error;
    if (const StoreError error = delivery.WriteAside(mailbox.Path(folder), message)) return error;
  }
  place = {std::string(folder), "new/" + name};
  return delivery.Complete();
}

}  // namespace brevon::mail

brevon::mail::StoreError MAILDELIVER(const brevon::mail::Mail& mail,
                                     std::span<const brevon::directory::Entry> recipients) {
  brevon::mail::Place place;
  return brevon::mail::Deliver(mail, recipients, {}, place);
}
