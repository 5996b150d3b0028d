// What the handles of VIM stand for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/handle_table.h"
#include "platform/module.h"
#include "services/mail/vim/container.h"
#include "services/mail_store.h"
#include "services/vim.h"

namespace brevon::vim {

struct Session {
  directory::Entry user;
};

/// A message that is being built.
struct Draft {
  enum State { kBuilding, kReady, kSpoilt };

  VIMSESSION session;
  mail::Mail mail;
  std::vector<directory::Entry> recipients;
  std::string folder;
  State state = kBuilding;
};

/// A message that was opened for reading.
struct OpenMessage {
  VIMSESSION session;
  std::shared_ptr<const mail::Mail> mail;
};

struct Objects {
  static constexpr uint16_t kFirstDraft = 0x4000;

  int uses = 0;
  HandleTable<VIMSESSION, Session> sessions;
  HandleTable<VIMCONTAINER, Container> containers;
  // Both kinds of message have one type of handle, so they divide its numbers.
  HandleTable<VIMMESSAGE, OpenMessage> messages{1, kFirstDraft - 1};
  HandleTable<VIMMESSAGE, Draft> drafts{kFirstDraft};
};

inline Objects& TheObjects() { return LibraryData<Objects>(); }

/// Adds `object` to `table` and hands its handle to the caller.
template <typename H, typename T>
VIMSTATUS Issue(HandleTable<H, T>& table, T object, H* handle) {
  *handle = table.Add(std::make_unique<T>(std::move(object)));
  return *handle == H{} ? kVimFailure : kVimOk;
}

/// The status for an answer of the directory; `refusal` stands for "no".
inline VIMSTATUS StatusOf(DIRRESULT result, VIMSTATUS refusal) {
  if (result == kDirOk) return kVimOk;
  return result == kDirFailed ? kVimFailure : refusal;
}

VIMSTATUS StatusOf(mail::StoreError error);

/// A capability's value, which is also the library's own rule.
int32_t MaxTextItem();

}  // namespace brevon::vim
