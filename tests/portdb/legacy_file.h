// Writes data files of the 1.x format, for the tests of their reader.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/bytes.h"

namespace brevon::testing {

/// A sorted index of a section. Its key kind 0 compares bytes; any other, texts.
struct LegacyIndexModel {
  uint16_t key_kind = 0;
  uint8_t key_size = 4;
};

struct LegacyRecordModel {
  uint32_t id = 0;
  Bytes body;
  std::vector<Bytes> keys;  ///< One for each index, padded with zeros or cut to its key size.
  bool turned = false;      ///< The body is stored turned by one bit.
};

struct LegacySectionModel {
  std::string name;
  uint32_t id = 0;
  bool integer_keys = false;  ///< Index 0 sorts its keys as unsigned 32-bit numbers.
  std::vector<LegacyIndexModel> indexes{{}};
  std::vector<LegacyRecordModel> records;
};

struct LegacyFileModel {
  uint32_t signature = 0x25789AFF;
  std::array<std::string, 3> passwords;  ///< Of the full, middle and low level; empty for none.
  std::vector<LegacySectionModel> sections;
};

/// A file, and where its parts lie so that a test can damage them.
struct LegacyLayout {
  struct Section {
    uint32_t record = 0;            ///< Its record in the root.
    std::vector<uint32_t> indexes;  ///< By directory entry.
    std::vector<uint32_t> records;  ///< In the order of the model.
  };

  Bytes bytes;
  std::array<uint32_t, 2> root_indexes{};  ///< By section id, and by name.
  std::vector<Section> sections;
};

/// The root sorts sections by id in entry 0 and by name, in 32-byte text keys, in entry 1. Every
/// index sorts its slots as the reader compares their keys.
LegacyLayout WriteLegacyFile(const LegacyFileModel& model);

/// Text as bytes, for bodies and keys; with `end`, followed by a NUL.
Bytes LegacyBytes(std::string_view text, bool end = false);
Bytes LegacyNumber(uint32_t value);

/// Two sections. Contacts (id 3) has one index of 2-byte keys, two of them equal. Diary (id 7) has
/// six records, every other one turned, by id and by title; one title fills its 12-byte key.
LegacyFileModel LegacyCalendar();

/// That file, with passwords ("owner", "editor" and "reader") and without, and an empty one, each
/// with its name: the seeds for fuzzing.
std::vector<std::pair<std::string, Bytes>> LegacySamples();

}  // namespace brevon::testing
