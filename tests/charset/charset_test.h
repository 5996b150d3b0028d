// Sessions by character set, and the exports as functions of strings.
#pragma once

#include <map>

#include "charset/builder/table_writer.h"
#include "charset/compare.h"
#include "charset/convert.h"
#include "tests/support/site_test.h"

namespace brevon::charset {

inline constexpr kqtSTRCharSet kUnicode = KQSTR_CS_UNICODE;
inline constexpr kqtSTRCharSet kAnsi = KQSTR_CS_CP1252;

/// The bytes of a Unicode string.
inline std::string Wide(std::u16string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * 2};
}

class CharsetTest : public testing::SiteTest {
 protected:
  /// Opened on first use.
  kqtSTRHStr Set(kqtSTRCharSet charset) {
    UniqueStrSession& session = sessions_[charset];
    if (!session) {
      EXPECT_EQ(OpenStrSession(session, charset), KQSTR_OK);
    }
    return session.get();
  }

  /// Starts afresh on a table file in the site, which is found before ours.
  void Install(ByteView file) {
    sessions_.clear();
    site_.Write(library::kFileName, AsText(file));
    site_.Restart();
  }
  void InstallTables(const std::vector<Bytes>& tables) { Install(WriteLibrary(tables)); }

  /// The translated bytes, or "status N". The source ends where its block does.
  std::string Translate(kqtSTRCharSet to, kqtSTRCharSet from, std::string_view text,
                        uint16_t flags = 0) {
    Bytes source(text.size() + (from == kUnicode ? 2 : 1));
    std::copy(text.begin(), text.end(), source.begin());
    std::u16string target(text.size() * 4 + 8, u'\xFFFF');
    const kqtSTATUS status = KQSTRCPYXLATE(Set(to), Set(from), target.data(), source.data(), flags);
    if (status != KQSTR_OK) return Failure(status);
    return to == kUnicode ? Wide(target.c_str()) : reinterpret_cast<const char*>(target.data());
  }
  static std::string Failure(kqtSTATUS status) { return "status " + std::to_string(status); }

  /// -1, 0 or 1; or the status of a failure.
  int Order(const std::u16string& a, const std::u16string& b, uint16_t flags = 0,
            uint16_t count = 0xFFFF) {
    int16_t order = 9;
    const kqtSTATUS status = KQSTRNEQUAL(Set(kUnicode), a.c_str(), b.c_str(), flags, count, &order);
    return status == KQSTR_OK ? order : static_cast<int>(status);
  }

 private:
  std::map<kqtSTRCharSet, UniqueStrSession> sessions_;
};

}  // namespace brevon::charset
