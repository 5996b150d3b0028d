// QWXPORT: the mail transport. A call that fails returns 0 and records its error, as a rule
// `RV_NetworkTransportError`.
//
// A "list" is texts that each end in a NUL, followed by one more NUL; null is an empty list.
#pragma once

#include "foundation/error.h"
#include "platform/owner.h"
#include "services/contexts.h"

namespace brevon::kind {
struct ForwardingSession {};
}  // namespace brevon::kind

/// A store-and-forward session.
using HXPORTSESSION = brevon::Handle<brevon::kind::ForwardingSession>;

/// Each is a setting in section `brevon::transport::kSettings`; key and default stand beside it.
enum XPORTFEATURE : uint16_t {
  kXportAgentMailText = 1,  ///< AgentMailText, 1: mail to an agent has a text for people.
  kXportSends = 3,  ///< Sends, 0: agents send here, not through VIM; look-ups go by reference.
  kXportOwnsVimSession = 5,  ///< OwnsVimSession, 0: a logon brings its own VIM session.
  kXportStandAlone = 6,      ///< StandAlone, 0: one user, who owns every file; mail is forwarded.
  kXportRemote = 7,          ///< Remote, 0: mail is stored and forwarded.
};

// Flags of a logon. What a logon may do depends on its directory entry alone.
inline constexpr uint16_t kXportLogonGateway = 0x0001;
inline constexpr uint16_t kXportLogonUnattended = 0x0002;
inline constexpr uint16_t kXportLogonAddIn = 0x0010;

enum XPORTSESSIONITEM : uint16_t {
  kXportItemVimSession = 1,     ///< A `VIMSESSION`; only with `kXportOwnsVimSession`.
  kXportItemSentCount = 3,      ///< A `uint32_t`: the mails sent since the logon.
  kXportItemPassword = 4,       ///< A text, in `kXportItemTextSize` bytes.
  kXportItemContainerPath = 5,  ///< Likewise.
};
inline constexpr uint16_t kXportItemTextSize = 256;

/// The first number of an `RV_NetworkTransportError`. Its text names the person or file concerned.
enum XPORTERROR : uint16_t {
  kXportErrorNotLoggedOn = 1,
  kXportErrorLogonRefused = 2,  ///< An unknown user or a wrong password.
  kXportErrorUnknownRecipient = 3,
  kXportErrorSenderRefused = 4,
  kXportErrorAttachment = 5,
  kXportErrorDiskFull = 6,
  kXportErrorStore = 7,
  kXportErrorTooLarge = 8,
  kXportErrorBadRequest = 9,
  kXportErrorSessionBusy = 10,
  kXportErrorMailSystem = 102,  ///< The second number is the mail system's own code.
};

/// The mode of a store-and-forward session: both directions.
inline constexpr uint16_t kXportSendAndReceive = 3;

namespace brevon::transport {
/// The transport's section in the private profile.
inline constexpr char kSettings[] = "Transport";
}  // namespace brevon::transport

/// Shows an `RV_NetworkTransportError`; a `UIHANDLEERRORPROC`.
BRV_EXPORT int16_t XPORTUIHANDLEERROR(HWND owner, OSERRORINFO* error, UIMESSAGEFUNC show,
                                      const char* caption, uint16_t flags);

/// Whether an `XPORTFEATURE` is on; 0 for a number that names none.
BRV_EXPORT BOOL XPORTQUERYFEATURE(uint16_t feature);

/// Begin and end a use of the transport. The start fails when the mail store is not installed.
BRV_EXPORT BOOL XPORTSTART();
BRV_EXPORT void XPORTSTOP();

/// Logs on, if `password` is that of the directory's entry for `user` (null or empty: the default
/// user). It never prompts. A site has one store, so `container_path` is only remembered. A task
/// may hold several logons at once.
BRV_EXPORT BOOL XPORTLOGON(HWND owner, const char* container_path, const char* user,
                           const char* password, uint16_t flags);

/// The handle of the task's latest logon.
BRV_EXPORT BOOL XPORTGETHANDLE(HWND owner, HXPORT* transport);

/// End the task's latest logon, or the given one.
BRV_EXPORT void XPORTLOGOFF(HWND owner);
BRV_EXPORT void XPORTLOGOFFHANDLE(HXPORT transport);

/// Says whether `transport` is logged on, and gives its user's canonical name (else ""), which is
/// valid until the logoff. Returns 1.
BRV_EXPORT BOOL XPORTGETUSER(HXPORT transport, BOOL* logged_on, uint32_t reserved,
                             uint32_t reserved2, const char** name);

/// Copies an item into `buffer`. `*size` is the room there, and becomes the size of the item.
BRV_EXPORT BOOL XPORTGETSESSIONINFO(HXPORT transport, uint16_t item, uint16_t* size, void* buffer);

/// Sends a mail to every name in the list `recipients`. After 1 it is safely in each mailbox, and
/// the files may go; an unknown recipient or a full disk sends it to nobody.
///
/// `sender` (null or empty: the user) may be another name only for an agent or that entry's deputy.
/// `data`, unless its length is 0, is the first attached item, named `data_name`. The list `files`
/// follows, each named by its match in the list `aliases`, or else by its base name; aliases beyond
/// the files are ignored.
BRV_EXPORT BOOL XPORTSENDMESSAGE(HXPORT transport, const char* sender, const char* recipients,
                                 const char* subject, const char* text, const void* data,
                                 uint32_t data_length, const char* data_name, const char* files,
                                 const char* aliases);

/// Opens a store-and-forward session on the message boxes of `user` in `file`, a `DBFILE` that
/// stays open until the session is closed. `user` is the one logged on, or has them as a deputy.
BRV_EXPORT BOOL XPORTOPENSESSION(uint16_t value, HXPORT transport, void* file, const char* user,
                                 uint16_t mode, HXPORTSESSION* session);
BRV_EXPORT BOOL XPORTCLOSESESSION(HXPORTSESSION session);

/// Locks or unlocks a session. Locking one that is locked fails.
BRV_EXPORT BOOL XPORTLOCKSESSION(HXPORTSESSION session, BOOL lock);

/// Sends what waits in the outbound box. A message leaves the box only after it was sent.
BRV_EXPORT BOOL XPORTSENDNOW(HXPORTSESSION session, const uint16_t* option);

/// Moves the scheduling mail in the user's mailbox into the inbound box; other mail stays.
BRV_EXPORT BOOL XPORTRECEIVENOW(HXPORTSESSION session, const uint16_t* option);

namespace brevon {

using MailLogon = Unique<HXPORT, XPORTLOGOFFHANDLE>;
using ForwardingSession = Unique<HXPORTSESSION, XPORTCLOSESESSION>;

/// Logs on for the life of the result, which is empty on failure.
inline MailLogon LogOnToMail(const char* user, const char* password = nullptr) {
  HXPORT transport;
  if (XPORTLOGON(nullptr, nullptr, user, password, kXportLogonUnattended)) {
    XPORTGETHANDLE(nullptr, &transport);
  }
  return MailLogon(transport);
}

}  // namespace brevon
