// An open mailbox: its references and its enumerations.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/mail_store.h"
#include "services/vim.h"

namespace brevon::vim {

/// A reference is an index into the messages seen so far, and a position an index into a listing
/// made once. Neither shifts when messages are filed or removed.
class Container {
 public:
  struct Found {
    VIMREF reference{};
    std::shared_ptr<const mail::Mail> mail;
    bool more = false;
  };

  Container(VIMSESSION session, std::string_view mail_file)
      : session_(session), mailbox_(mail_file) {}

  VIMSESSION session() const { return session_; }
  bool Is(const mail::Mailbox& mailbox) const { return mailbox.Path() == mailbox_.Path(); }

  /// Tells of a message that the session has delivered here.
  void NoteSubmitted(mail::Place place) { submitted_.push_back(Remember(std::move(place))); }

  VIMSTATUS StartFolderScan(std::string_view folder, VIMPOSITION& position);
  void StartSubmittedScan(VIMPOSITION& position);

  /// The scan's next message that is still in its place.
  VIMSTATUS Next(VIMPOSITION& position, Found& found);

  VIMSTATUS Read(VIMREF reference, std::shared_ptr<const mail::Mail>& mail);
  VIMSTATUS File(VIMREF reference, std::string_view folder);
  VIMSTATUS RemoveFrom(VIMREF reference, std::string_view folder);

 private:
  struct Known {
    mail::Place place;
    bool removed = false;

    bool IsIn(std::string_view folder) const { return !removed && place.folder == folder; }
  };
  struct Scan {
    std::string folder;
    std::vector<VIMREF> references;
  };

  VIMREF Remember(mail::Place place);
  Known* Find(VIMREF reference);
  VIMPOSITION Start(Scan scan);

  VIMSESSION session_;
  mail::Mailbox mailbox_;
  std::vector<Known> known_;
  std::unordered_map<std::string, VIMREF> by_name_;
  std::vector<Scan> scans_;
  std::vector<VIMREF> submitted_;
  // A caller opens the message it has just been told of, so that one is parsed only once.
  VIMREF last_read_{};
  std::shared_ptr<const mail::Mail> last_mail_;
};

}  // namespace brevon::vim
