#include "tests/post_office/fixture.h"

namespace brevon::testing {
namespace {

using MailStore = PostOfficeTest;

/// The characters of code page 1252 from 0x80 to 0x9F, but for its five empty places: each takes
/// three bytes in UTF-8, so a few of them make a header line fold.
const std::string kHigh =
    "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99"
    "\x9A\x9B\x9C\x9E\x9F";

TEST_F(MailStore, NamesAndSubjectsComeBackFromTheHeadersAsTheyWere) {
  const size_t longest = directory::kMaxNameLength;
  const std::vector<std::string> names = {
      "O",
      "O \x80\x82\x83\x85",
      "O " + kHigh,
      "O \x80 \x82 \x83 \x84 \x85 \x86 \x87 \x88 \x89 \x8A \x8B",
      kHigh.substr(0, 12) + " " + kHigh.substr(12),
      kHigh + " A",
      "Zo\xEB O'Neil " + kHigh,
      "Ann " + std::string(60, 'x'),
      std::string(40, 'x') + " " + std::string(38, 'y'),
      "Lee " + std::string(30, 'a') + " " + std::string(20, 'b') + " " + std::string(23, 'c'),
      std::string(38, '\x80') + " " + std::string(longest - 39, '\x80'),
      std::string(longest, '\x80'),
      std::string(longest, 'x'),
  };
  const directory::Entry bob = EntryOf("Bob");
  for (const std::string& name : names) {
    ASSERT_LE(name.size(), longest) << name;
    const directory::Entry person = {.name = name};
    const directory::Entry recipients[] = {bob, person};
    const mail::Mail mail = mail::ParseMail(mail::FormatMail(
        {.sender = name, .subject = name, .items = {MailItem(name, "")}}, recipients, "unique"));
    EXPECT_EQ(mail.sender, name);
    EXPECT_EQ(mail.subject, name);
    EXPECT_THAT(mail.recipients, ElementsAre("Bob", name));
    ASSERT_EQ(mail.items.size(), 1);
    EXPECT_EQ(mail.items[0].name, name);
  }

  // Subjects keep what names may not hold.
  for (const std::string& subject :
       {"two  blanks " + kHigh, kHigh + "  " + kHigh, "x" + std::string(40, ' ') + kHigh,
        kHigh + std::string(70, ' ') + kHigh + " x", "=?utf-8?q?Bob?=  " + kHigh}) {
    EXPECT_EQ(mail::ParseMail(mail::FormatMail({.subject = subject}, {}, "unique")).subject,
              subject);
  }

  // Mail stored before names were encoded whole: a fold stood in for the blank before a word.
  const std::string stored =
      "From: Lee\n\t=?UTF-8?b?4oKs4oCa?=\n\t<lee@brevon.invalid>\n"
      "Subject: Lee\n =?UTF-8?B?4oKs?=\n\ntext\n";
  std::string with_crlf;
  for (const char c : stored) with_crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& bytes : {stored, with_crlf}) {
    const mail::Mail mail = mail::ParseMail(AsBytes(bytes));
    EXPECT_EQ(mail.sender, "Lee \x80\x82");
    EXPECT_EQ(mail.subject, "Lee \x80");
  }
}

}  // namespace
}  // namespace brevon::testing
