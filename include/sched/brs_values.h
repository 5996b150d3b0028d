// QWSHDENG: the keywords of scheduling messages, and the values that their fields hold.
#pragma once

#include "foundation/datetime.h"

/// Beside each keyword that can be a field stands its value. Those from `BRS_EVENTUNIQUEID` to
/// `BRS_MSGSTAGE` belong in items.
enum BRSKEYWORD : uint16_t {
  BRS_BODYBEGIN = 0,
  BRS_BODYEND = 1,
  BRS_TYPE = 2,
  BRS_SENDER = 3,             ///< `BRSADDRESS`
  BRS_RECIPIENT = 4,          ///< text
  BRS_RECIPIENTCALENDAR = 5,  ///< text
  BRS_CONTINUATION = 7,
  BRS_AUTOMATIC = 8,        ///< nothing
  BRS_AGENTNAME = 9,        ///< text
  BRS_AGENTRECIPIENT = 10,  ///< `BRSADDRESS`, served by the agent named before it
  BRS_ATTACHMENT = 11,      ///< text
  BRS_RESPONSE = 15,        ///< text
  BRS_RESPONSE2 = 16,       ///< text
  BRS_ITEMBEGIN = 20,
  BRS_ITEMEND = 21,
  BRS_ITEMTYPE = 22,
  BRS_EVENTUNIQUEID = 23,  ///< `BRSUNIQUEID`
  BRS_SUBJECT = 24,        ///< text
  BRS_BODY = 25,           ///< text
  BRS_EVENTFLAGS = 26,     ///< nothing
  BRS_EVENTDATETIME = 27,  ///< `OSDATETIME`
  BRS_EVENTDURATION = 29,  ///< `uint16_t`: minutes
  BRS_EVENTREPEATDATES = 30,
  BRS_EVENTATTENDEE = 31,            ///< `BRSADDRESS`
  BRS_REPEATALGORITHM = 32,          ///< `BRSREPEATALGORITHM`
  BRS_REPEATCUSTOM = 33,             ///< `BRSCUSTOMDATES`
  BRS_REPEATACTION = 34,             ///< `BRSREPEATACTION`
  BRS_REPEATENTITY = 35,             ///< `uint32_t`: the instance's number
  BRS_MSGSTAGE = 40,                 ///< `uint16_t`
  BRS_MSGORIGINALSENDER = 41,        ///< `BRSADDRESS`
  BRS_MSGCREATORAPP = 42,            ///< `BRSCREATORAPP`
  BRS_MSGNONDELIVERYCODE = 43,       ///< `uint32_t`
  BRS_MSGORIGINALTYPE = 44,          ///< `uint32_t`
  BRS_MSGNONDELIVERYSTRING = 45,     ///< text
  BRS_MSGNONDELIVERYRECIPIENT = 46,  ///< text
  BRS_CODEPAGE = 50,
};

/// Identifies one meeting, or one instance of it, in all users' files.
struct BRSUNIQUEID {
  const char* name;  ///< The originator.
  OSDATETIME created;
  OSDATETIME original;  ///< When it was first to start. Its seconds do not travel.
};

/// A person. Every text but the name may be null.
struct BRSADDRESS {
  const char* name;
  uint16_t status;
  uint16_t state;
  uint16_t kind;         ///< A `DIRUSERKIND`.
  const char* location;  ///< `kDirAttrLocation`
  const char* file;      ///< `kDirAttrFile`
  const char* agent;     ///< `kDirAttrServingAgent`
  const char* address;   ///< `kDirAttrAddress`
  const char* fullName;  ///< In the address book.
};

/// The rule of a series; sched/repeat.h names its values.
struct BRSREPEATALGORITHM {
  OSDATETIME start;
  OSDATETIME end;
  uint16_t kind;
  uint16_t interval;  ///< The periods skipped between two that have occurrences.
  uint16_t dayCount;
  const uint16_t* days;
  uint16_t forOrUntil;  ///< This and the next two say how the end was chosen; only carried.
  uint16_t quantity;
  uint16_t unit;
  uint16_t atWeekends;
};

/// The occurrences of a series.
struct BRSCUSTOMDATES {
  uint32_t count;
  const OSDATETIME* starts;
  const OSDATETIME* ends;
};

struct BRSREPEATACTION {
  uint16_t action;  ///< A `REPEATACTION`.
  OSDATETIME date;  ///< Unchecked: it means something only for `kRepeatUntil`.
};

/// The program that made a message.
struct BRSCREATORAPP {
  const char* name;
  uint16_t number;
};
