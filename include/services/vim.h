// VIM.DLL: the mail system as the agents see it. They load it at run time and bind it by ordinal:
//
//     auto open = brevon::Bind<decltype(&VIMOPENMESSAGE)>(library, kVimOrdinalOpenMessage);
//
// Every call returns a status and records no error, except that a fault in the directory is left
// recorded beside `kVimFailure`.
#pragma once

#include "platform/types.h"

inline constexpr char kVimLibrary[] = "VIM.DLL";

enum VIMORDINAL : uint16_t {
  kVimOrdinalInitialize = 1,
  kVimOrdinalQueryCapability = 2,
  kVimOrdinalGetDefaults = 3,
  kVimOrdinalOpenSession = 4,
  kVimOrdinalCloseSession = 6,
  kVimOrdinalTerminate = 7,
  kVimOrdinalStatusText = 8,
  kVimOrdinalCreateMessage = 9,
  kVimOrdinalSetHeader = 11,
  kVimOrdinalAddRecipient = 12,
  kVimOrdinalAddItem = 13,
  kVimOrdinalSubmitMessage = 14,
  kVimOrdinalEndMessage = 15,
  kVimOrdinalOpenContainer = 16,
  kVimOrdinalListMessages = 17,
  kVimOrdinalRemoveMessage = 19,
  kVimOrdinalCloseContainer = 24,
  kVimOrdinalOpenMessage = 25,
  kVimOrdinalReadHeaders = 27,
  kVimOrdinalListItems = 29,
  kVimOrdinalSaveItem = 30,
  kVimOrdinalOpenGatewaySession = 1001,  ///< A library may lack the last three.
  kVimOrdinalRemoveFromFolder = 1002,
  kVimOrdinalFileMessage = 1003,
};

/// The low 16 bits are one of these. The high 16 bits are 0, or the host's reason for a failure of
/// the store, which `VIMSTATUSTEXT` puts into words.
enum VIMSTATUS : uint32_t {
  kVimOk = 0,
  kVimFailure = 1,
  kVimBadHandle = 2,
  kVimBadParameter = 3,
  kVimBufferTooSmall = 4,
  kVimBadSelector = 5,
  kVimNotInitialized = 6,
  kVimLogonRefused = 7,
  kVimAccessDenied = 8,  ///< The user may not send under that name, or open that container.
  kVimUnknownRecipient = 9,
  kVimDiskFull = 10,
  kVimTooLarge = 11,
  kVimUnknownCapability = 12,
  kVimNoSuchMessage = 13,
  kVimIncompleteMessage = 14,
  kVimRecipientFormRefused = 15,
  kVimNotSupported = 16,
  kVimNoMoreMessages = 19,
  kVimItemNotSaved = 27,
};

constexpr VIMSTATUS VimStatusCode(VIMSTATUS status) { return VIMSTATUS{LOWORD(status)}; }

// Handles; 0 is none.
enum class VIMSESSION : uint32_t {};
enum class VIMCONTAINER : uint32_t {};
enum class VIMMESSAGE : uint32_t {};

/// Names a message until its container is closed, wherever it is filed; or an item of a message.
enum class VIMREF : uint64_t {};

/// Where an enumeration stands; 0 starts one. A copy can be used to go on from there again.
enum class VIMPOSITION : uint64_t {};

/// Beside each stand its type, and its key and default in section `brevon::vim::kSettings`.
enum VIMCAPABILITY : uint32_t {
  kVimCapAttachments = 8,          ///< uint16_t; always 1
  kVimCapMaxTextItem = 47,         ///< int32_t; MaxTextItem, -1: no limit
  kVimCapNeedsUserName = 54,       ///< uint16_t; NeedsUserName, 1
  kVimCapNeedsPassword = 68,       ///< uint16_t; always 1
  kVimCapNeedsContainerPath = 69,  ///< uint16_t; NeedsContainerPath, 0
  kVimCapSystemName = 72,          ///< char[kVimSystemNameSize]; Name, `kVimDefaultSystemName`
  kVimCapRichText = 80,            ///< int32_t; RichText, 0
  kVimCapTextForm = 105,           ///< int32_t; TextForm, `kVimTextFormPlain`
  kVimCapVersion = 106,            ///< int32_t; always `kVimVersion`
  kVimCapExtensions = 271,         ///< int32_t; Extensions, 1; 0 gives `kVimUnknownCapability`
  kVimCapExtensionVersion = 272,   ///< Likewise.
};
inline constexpr uint16_t kVimSystemNameSize = 17;
inline constexpr char kVimDefaultSystemName[] = "BREVON";
inline constexpr uint32_t kVimVersion = 100;
inline constexpr int32_t kVimNoLimit = -1;
inline constexpr int32_t kVimTextFormPlain = 61;
inline constexpr int32_t kVimRichTextSome = 95;
inline constexpr int32_t kVimRichTextAll = 96;

namespace brevon::vim {

/// The library's section in the private profile. The keys below, all off by default, make it behave
/// like a poorer mail system.
inline constexpr char kSettings[] = "VIM";
/// The ordinals to leave out when the library is loaded: "1002,1003" is a system without folders.
inline constexpr char kOmitOrdinalsKey[] = "OmitOrdinals";
/// The status with which a gateway session is refused.
inline constexpr char kGatewayStatusKey[] = "GatewayStatus";
/// The status with which `kVimHeaderReady` is refused.
inline constexpr char kReadyStatusKey[] = "ReadyStatus";
/// 1: a recipient in `VIMRECIPIENT::address` is refused with `kVimRecipientFormRefused`.
inline constexpr char kRefuseAddressesKey[] = "RefuseAddresses";

}  // namespace brevon::vim

enum VIMCHARSET : uint32_t { kVimCharset1252 = 16, kVimCharset850 = 18, kVimCharsetUnicode = 99 };

/// What can be read of a message, or set on one.
enum VIMSELECTOR : uint32_t {
  kVimHeaderDate = 19,        ///< Read: a `VIMDATETIME`.
  kVimHeaderReady = 23,       ///< Set, last: a `uint16_t` 1. Only then is the message ever sent.
  kVimHeaderOriginator = 34,  ///< Set: a `VIMRECIPIENT` with the name to send under.
  kVimHeaderSender = 35,      ///< Read: a text.
  kVimHeaderFolder = 42,      ///< Set: a text, the recipients' folder to deliver into.
  kVimHeaderReference = 76,   ///< Read in an enumeration: a `VIMREF`.
  kVimHeaderSubject = 91,     ///< Read and set: a text.
  kVimHeaderClass = 98,       ///< Read: `kVimClassMail` or `kVimClassNonDelivery`.
};

inline constexpr char kVimClassMail[] = "VIM_MAIL";
inline constexpr char kVimClassNonDelivery[] = "VIM_NDLR";

enum VIMFILTER : uint32_t {
  kVimFilterItemClass = 13,  ///< Items; the value points at a `VIMITEMCLASS`.
  kVimFilterSubmitted = 23,  ///< What the session has sent to the open container's top level.
  kVimFilterNewMail = 58,    ///< The top level.
  kVimFilterFolder = 256,    ///< The value is a folder's name. A missing folder is empty.
};

enum VIMITEMCLASS : uint32_t { kVimItemFile = 6, kVimItemText = 62 };

// The types of a text item. Each is delivered as plain text.
inline constexpr char kVimTypeText[] = "VIM_TEXT";
inline constexpr char kVimTypeUnwrappedText[] = "VIM_UNWRAPPED_TEXT";
inline constexpr char kVimTypeRichText[] = "VIM_RTF";

/// The form of names and files: as the mail system keeps them.
inline constexpr uint32_t kVimNative = 55;
/// The role of every recipient.
inline constexpr uint32_t kVimRoleTo = 97;
/// The step of every enumeration.
inline constexpr int32_t kVimForward = 1;

enum VIMRECIPIENTKIND : uint32_t { kVimKindOriginator = 26, kVimKindRecipient = 101 };

/// A person, by `address` or, when that is empty, by `secondName`.
struct VIMRECIPIENT {
  VIMRECIPIENTKIND kind = kVimKindRecipient;
  uint32_t nameForm = kVimNative;
  char name[256] = {};
  char address[1024] = {};
  uint32_t secondNameForm = kVimNative;
  char secondName[1024] = {};
};

/// Asks for one value. A text is cut to fit.
struct VIMATTRIBUTE {
  VIMSELECTOR selector;
  uint32_t size;
  void* buffer;
};

/// An item's content: the file `path` if that is given, else the `size` bytes at `buffer`.
struct VIMFILE {
  uint32_t size = 0;
  const void* buffer = nullptr;
  uint32_t reserved = 0;
  const char* path = nullptr;
};

struct VIMITEM {
  VIMITEMCLASS itemClass;
  char type[64];
  char name[512];  ///< A label that the sender chose. Never use it as a path.
  uint32_t size;
  VIMREF reference;
};

/// Local time. The bytes of a missing date, or time, are all 0xFF.
struct VIMDATETIME {
  uint32_t reserved;
  uint8_t day;
  uint8_t month;
  uint16_t year;
  uint8_t hundredths;
  uint8_t second;
  uint8_t minute;
  uint8_t hour;

  constexpr bool HasDate() const { return (day & month) != 0xFF || year != 0xFFFF; }
  constexpr bool HasTime() const { return (hundredths & second & minute & hour) != 0xFF; }
};

/// A date and a time that are both missing.
inline constexpr VIMDATETIME kVimNoDateTime{0, 0xFF, 0xFF, 0xFFFF, 0xFF, 0xFF, 0xFF, 0xFF};

/// Begin and end a use of the library; sessions need one. The last end closes all that is open.
BRV_EXPORT VIMSTATUS VIMINITIALIZE();
BRV_EXPORT VIMSTATUS VIMTERMINATE();

/// Writes the answer, of the type listed beside the capability, into the `size` bytes at `buffer`:
/// `kVimBufferTooSmall` when a number does not fit there (a name is cut to fit).
BRV_EXPORT VIMSTATUS VIMQUERYCAPABILITY(VIMCAPABILITY capability, uint16_t size, void* buffer);

/// The store's path and the default user's name.
BRV_EXPORT VIMSTATUS VIMGETDEFAULTS(uint16_t path_size, char* path, uint16_t name_size, char* name);

/// A sentence for a status, cut to fit. `session` may be none.
BRV_EXPORT VIMSTATUS VIMSTATUSTEXT(VIMSESSION session, VIMSTATUS status, uint32_t reserved,
                                   uint32_t size, char* text);

/// Open a session if `password` is that of `user` (null or empty: the default user). A site has one
/// store and one code page, so `container_path` and `charset` change nothing.
BRV_EXPORT VIMSTATUS VIMOPENSESSION(const char* container_path, const char* user,
                                    const char* password, uint32_t version, VIMCHARSET charset,
                                    VIMSESSION* session);
BRV_EXPORT VIMSTATUS VIMOPENGATEWAYSESSION(const char* container_path, const char* user,
                                           const char* password, uint32_t version,
                                           VIMCHARSET charset, VIMSESSION* session);

/// Closes the session with its containers and messages. Nothing is sent.
BRV_EXPORT VIMSTATUS VIMCLOSESESSION(VIMSESSION session);

/// Starts a message of class `kVimClassMail`. Once a call on it has failed (except with
/// `kVimRecipientFormRefused`) it can no longer be made ready.
BRV_EXPORT VIMSTATUS VIMCREATEMESSAGE(VIMSESSION session, const char* message_class,
                                      VIMMESSAGE* message);

/// A text is `size` characters, and needs no NUL.
BRV_EXPORT VIMSTATUS VIMSETHEADER(VIMMESSAGE message, VIMSELECTOR selector, uint16_t size,
                                  const void* data);
BRV_EXPORT VIMSTATUS VIMADDRECIPIENT(VIMMESSAGE message, uint32_t role,
                                     const VIMRECIPIENT* recipient);

/// Copies `content` at once. Text items are joined; a file item is labelled `name`.
BRV_EXPORT VIMSTATUS VIMADDITEM(VIMMESSAGE message, VIMITEMCLASS item_class, const char* type,
                                uint32_t form, const char* name, const VIMFILE* content);

/// Makes a built message ready and ends it.
BRV_EXPORT VIMSTATUS VIMSUBMITMESSAGE(VIMMESSAGE message);

/// Ends the use of a message, whatever the status. A built message that is ready is delivered, and
/// the status says whether it was; one that is not is dropped.
BRV_EXPORT VIMSTATUS VIMENDMESSAGE(VIMMESSAGE message);

/// Opens the user's mailbox, or the one that `mail_file` ("FILE" or "SERVER!!FILE") names: that of
/// an entry whose deputy the user is or, for an agent, of another agent.
BRV_EXPORT VIMSTATUS VIMOPENCONTAINER(VIMSESSION session, const char* mail_file,
                                      VIMCONTAINER* container);
BRV_EXPORT VIMSTATUS VIMCLOSECONTAINER(VIMCONTAINER container);

/// Fills `attributes` for the next message, in the order of delivery, and sets `*count` to 1; or
/// gives `kVimNoMoreMessages` and 0. The place is listed once, when the enumeration starts: mail
/// that comes later waits for the next one, and mail that has left is skipped.
BRV_EXPORT VIMSTATUS VIMLISTMESSAGES(VIMCONTAINER container, VIMPOSITION* position, int32_t step,
                                     uint16_t attribute_count, const VIMATTRIBUTE* attributes,
                                     uint16_t* count, VIMFILTER filter, const void* filter_value,
                                     uint32_t flags, BOOL* more);

/// Moves a message into a folder in one atomic step. The folder is made if need be.
BRV_EXPORT VIMSTATUS VIMFILEMESSAGE(VIMCONTAINER container, VIMREF reference, const char* folder);

/// Remove a message from the top level, or from that folder. One that is not there, as after
/// filing, is left where it is, and that is success.
BRV_EXPORT VIMSTATUS VIMREMOVEMESSAGE(VIMCONTAINER container, VIMREF reference);
BRV_EXPORT VIMSTATUS VIMREMOVEFROMFOLDER(VIMCONTAINER container, VIMREF reference,
                                         const char* folder);

/// Reads a message, for the caller to end. A file that is not mail is a message without items.
BRV_EXPORT VIMSTATUS VIMOPENMESSAGE(VIMCONTAINER container, VIMREF reference, uint32_t reserved,
                                    VIMMESSAGE* message);
/// Fills `attributes` from the message's headers, as `VIMLISTMESSAGES` does.
BRV_EXPORT VIMSTATUS VIMREADHEADERS(VIMMESSAGE message, uint16_t attribute_count,
                                    const VIMATTRIBUTE* attributes);

/// Describes the next attached file and sets `*count` to 1. After the last, the status is still
/// `kVimOk`, and `*count` is 0. The class asked for must be `kVimItemFile`.
BRV_EXPORT VIMSTATUS VIMLISTITEMS(VIMMESSAGE message, VIMPOSITION* position, int32_t step,
                                  uint16_t* count, VIMITEM* item, VIMFILTER filter,
                                  const void* filter_value, BOOL* more);

/// Makes the item's bytes the content of the file `target->path`; else `kVimItemNotSaved`.
BRV_EXPORT VIMSTATUS VIMSAVEITEM(VIMMESSAGE message, VIMREF item, uint32_t reserved, uint32_t form,
                                 const VIMFILE* target);
