// QWMAIL: the store behind the transport and VIM, a Maildir of MIME messages per directory entry.
// It checks no rights; those two do. docs/post-office.md describes the files.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/clock.h"
#include "services/address_book.h"

namespace brevon::mail {

inline constexpr char kLibrary[] = "QWMAIL.DLL";
inline constexpr char kStorePath[] = "C:\\mail";

/// The most that the text and the items of one mail may hold together.
inline constexpr uint32_t kMaxContentSize = 64 << 20;

struct Item {
  std::string name;  ///< A label, never a path.
  Bytes bytes;
};

/// Its texts are in the system's code page, and the lines of `text` end in CR LF.
struct Mail {
  std::string sender;
  std::string subject;
  std::string text;
  std::vector<Item> items;

  // Only in a mail that was read.
  std::vector<std::string> recipients;
  std::optional<DOSDATETIME> date;
  bool is_delivery_report = false;
};

/// 0, or the host's `errno` for a failure.
using StoreError = int;

/// Where a message lies in its mailbox.
struct Place {
  std::string folder;  ///< Empty for the top level.
  std::string file;    ///< Within the folder: "new/NAME" or "cur/NAME:2,FLAGS".
};

/// The part of a `Place::file` that names the message wherever it lies and however it is marked.
constexpr std::string_view MessageName(std::string_view file) {
  file.remove_prefix(file.find('/') + 1);
  return file.substr(0, file.find(':'));
}

/// Several processes may use a mailbox at once, mail readers among them: a call that takes a place
/// follows the message when a reader has marked it, and gives `ENOENT` when it has left the folder.
class BRV_VISIBLE Mailbox {
 public:
  /// The mailbox of a `directory::Entry::mail_file`. It is made by the first delivery.
  explicit Mailbox(std::string_view mail_file);

  /// The host path of a folder's Maildir.
  std::string Path(std::string_view folder = {}) const;

  /// The messages of a folder in the order of delivery. A missing folder is empty.
  StoreError List(std::string_view folder, std::vector<Place>& places) const;

  /// A file that is not mail reads as an empty mail.
  StoreError Read(Place& place, Mail& mail) const;

  /// Moves a message into `folder` in one atomic step, and updates `place`.
  StoreError Move(Place& place, std::string_view folder) const;

  StoreError Remove(Place& place) const;

 private:
  std::string path_;
};

/// Delivers `mail` into `folder` of each recipient's mailbox, once, and durably. Every copy is on
/// the disk before the first one shows, so a full disk delivers none. `place` gets where it lies.
BRV_VISIBLE StoreError Deliver(const Mail& mail, std::span<const directory::Entry> recipients,
                               std::string_view folder, Place& place);

/// The bytes of a message file that holds `mail` for `recipients`, dated now. `unique` goes into
/// its Message-Id.
BRV_VISIBLE Bytes FormatMail(const Mail& mail, std::span<const directory::Entry> recipients,
                             std::string_view unique);

/// The mail that the bytes of a message file hold. `ParseMail(FormatMail(mail, ...))` has the
/// sender, subject and text of `mail`, but for blanks at their ends, and its items byte for byte.
BRV_VISIBLE Mail ParseMail(ByteView bytes);

}  // namespace brevon::mail

/// `Deliver` to the top level, for callers that bind the store late.
BRV_EXPORT brevon::mail::StoreError MAILDELIVER(
    const brevon::mail::Mail& mail, std::span<const brevon::directory::Entry> recipients);
