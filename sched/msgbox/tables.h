// The tables that hold message boxes.
#pragma once

#include "portdb/owners.h"
#include "sched/message_box.h"

namespace brevon::msgbox {

enum Field : uint16_t {
  kClass = kFirstOwnField,
  kDateTime,
  kRecipientList,
  kSender,
  kSubject,
  kText,
  kDataName,
  kData,
  kStatus,
  kAttachments,
  kAttachmentsAlias,
};

/// Adds the mailbox's boxes when this one is missing. Empty, with the error recorded, on failure.
Table OpenOrAddBox(DBFILE file, const char* mailbox, uint16_t selector);

/// Puts a text, or a list of texts; a null one is not stored.
inline bool PutText(RecordView record, Field field, const char* text) {
  return !text || DBFIELDPUT(record.get(), field, text, kMeasureText);
}

}  // namespace brevon::msgbox
