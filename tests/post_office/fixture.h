// A site with three people and their agent.
#pragma once

#include "platform/text.h"
#include "tests/support/post_office.h"
#include "tests/support/site_test.h"

namespace brevon::testing {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class PostOfficeTest : public SiteTest {
 protected:
  PostOfficeTest() {
    // Written in the constructor, so the file is there before a derived class opens a context in
    // its member initialisers.
    site_.Write("directory.ini",
                "[Agent]\nAgent=1\n"
                "[Ann]\nServedBy=Agent\nDeputies=bob\nAddress=ann@example.org\n"
                "[Bob]\nServedBy=Agent\n"
                "[Cy]\n");
  }

  /// The first number of the pending error, which must be `code`; it is cleared.
  static uint32_t TakeError(RV code) {
    EXPECT_EQ(OSERRORGETERRORVALUE(), code);
    OSERRORCLEARERROR();
    // The number is read after the clear, so this relies on the error's details outlasting it.
    return OSERRORGETERRORINFO()->number;
  }

  /// What `handler` shows for the pending error, which is cleared.
  static std::string Shown(UIHANDLEERRORPROC handler) {
    // Static, because the callback must convert to a plain function pointer and so can capture
    // nothing.
    static std::string shown;
    const UIMESSAGEFUNC show = [](HWND, HINSTANCE module, const char*, uint16_t id, uint16_t,
                                  ArgList args) -> int16_t {
      shown = Format(ResourceString(module, id), args);
      return 1;
    };
    // The handler needs the pending error, so the clear has to come after it.
    handler(nullptr, OSERRORGETERRORINFO(), show, "", 0);
    OSERRORCLEARERROR();
    return shown;
  }

  static bool Send(const MailLogon& logon, const char* sender, const char* recipients,
                   const std::string& subject = "") {
    // The 4 is the length of "data" without its terminator.
    return XPORTSENDMESSAGE(logon.get(), sender, recipients, subject.c_str(), "", "data", 4,
                            "ATTACH", nullptr, nullptr);
  }

  static std::vector<std::string> Subjects(const std::string& name, std::string_view folder = {}) {
    std::vector<std::string> subjects;
    for (const mail::Mail& mail : ReadMail(name, folder)) subjects.push_back(mail.subject);
    return subjects;
  }

  static std::string EveryByte() {
    // Mixes three kinds of line end with a line that starts with "From ", which some mail formats
    // take for a separator.
    std::string bytes = "line\r\nline\nFrom here\r";
    // The counter is an int, as an eight-bit one could never reach 256. The zero byte is kept too:
    // 21 + 256 = 277 bytes.
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    return bytes;
  }
};

}  // namespace brevon::testing
