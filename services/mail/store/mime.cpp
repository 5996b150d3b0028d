// Mail as standard MIME, written and read with GMime.
#include "services/mail_store.h"

#include <gmime/gmime.h>

#include <algorithm>

#include "platform/text.h"
#include "services/logon.h"
#include "services/support.h"

namespace brevon::mail {
namespace {

constexpr char kCharset[] = "utf-8";
/// The domain of those who have no address in ordinary mail.
constexpr char kOwnDomain[] = "@brevon.invalid";
/// The years that the system's date-times can hold.
constexpr int kFirstYear = 1800;
constexpr int kLastYear = 2200;

template <typename T, auto Release = g_object_unref>
using Owned = Unique<T*, Release>;

/// GMime is the process's, and is never shut down.
void StartGMime() { [[maybe_unused]] static const bool started = (g_mime_init(), true); }

/// An encoded word is "=?utf-8?q?TEXT?=", of 75 characters at the most.
constexpr std::string_view kWordStart = "=?";
constexpr std::string_view kQEncoding = "?q?";
constexpr std::string_view kWordEnd = "?=";
constexpr size_t kMaxEncodedWord = 75;
constexpr size_t kMaxEncodedText = kMaxEncodedWord - kWordStart.size() -
                                   std::string_view(kCharset).size() - kQEncoding.size() -
                                   kWordEnd.size();

/// A byte as the "Q" encoding writes it where a display name may stand.
std::string QuotedByte(char byte) {
  const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                     (byte >= '0' && byte <= '9') ||
                     std::string_view("!*+-/").find(byte) != std::string_view::npos;
  if (plain) return std::string(1, byte);
  return byte == ' ' ? "_" : Format("=%02X", static_cast<uint8_t>(byte));
}

/// `text` as encoded words that each hold whole characters. Readers join adjacent ones.
std::string EncodedWords(std::string_view text) {
  std::string words;
  std::string word;
  const auto end_word = [&] {
    if (!words.empty()) words += ' ';
    words.append(kWordStart).append(kCharset).append(kQEncoding).append(word).append(kWordEnd);
    word.clear();
  };
  while (!text.empty()) {
    size_t length = 1;
    while (length < text.size() && IsUtf8Continuation(text[length])) ++length;
    std::string character;
    for (const char byte : text.substr(0, length)) character += QuotedByte(byte);
    if (word.size() + character.size() > kMaxEncodedText) end_word();
    word += character;
    text.remove_prefix(length);
  }
  if (!word.empty()) end_word();
  return words;
}

/// A text for a header, as UTF-8. Readers decode whatever looks like an encoded word, so a text
/// with "=?" is encoded whole: else a label or an address would come back as another.
std::string ToHeader(std::string_view text) {
  const std::string utf8 = AnsiToUtf8(services::OneLine(text));
  return utf8.find(kWordStart) == utf8.npos ? utf8 : EncodedWords(utf8);
}

/// A subject or a display name, encoded whole by us unless it is plain ASCII. GMime would encode
/// the rest in "B" words, and its reader drops whatever follows a padded "B" word of the same
/// charset: a long name would come back cut short.
std::string ToPhrase(std::string_view text) {
  const std::string utf8 = AnsiToUtf8(services::OneLine(text));
  // Every character beyond ASCII has a continuation byte.
  const bool is_ascii = std::none_of(utf8.begin(), utf8.end(), IsUtf8Continuation);
  return is_ascii && utf8.find(kWordStart) == utf8.npos ? utf8 : EncodedWords(utf8);
}

/// `text` unfolded: the line end of a fold goes, and the blank or tab after it stays. GMime
/// unfolds a subject, but leaves the folds in a display name.
std::string Unfolded(std::string_view text) {
  std::string unfolded;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t after = text.find_first_not_of("\r\n", i);
    if (after != i && after != text.npos && IsBlank(text[after])) i = after;
    unfolded += text[i];
  }
  return unfolded;
}

std::string FromHeader(const char* text) {
  return services::OneLine(Utf8ToAnsi(Unfolded(TextOrEmpty(text))));
}

std::string WithLineEnds(std::string_view text, std::string_view line_end) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      result += line_end;
    } else if (!text.substr(i).starts_with("\r\n")) {
      result += text[i];
    }
  }
  return result;
}

Owned<GMimeStream> StreamOf(ByteView bytes) {
  if (bytes.empty()) return Owned<GMimeStream>(g_mime_stream_mem_new());
  return Owned<GMimeStream>(g_mime_stream_mem_new_with_buffer(AsText(bytes).data(), bytes.size()));
}

/// What `write` puts into a stream.
Bytes Collect(auto write) {
  const Owned<GMimeStream> stream(g_mime_stream_mem_new());
  write(stream.get());
  const GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
  return Bytes(array->data, array->data + array->len);
}

Owned<GMimeObject> NewPart(const char* type, const char* subtype, ByteView content,
                           GMimeContentEncoding encoding) {
  GMimePart* part = g_mime_part_new_with_type(type, subtype);
  const Owned<GMimeDataWrapper> wrapper(
      g_mime_data_wrapper_new_with_stream(StreamOf(content).get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(part, wrapper.get());
  g_mime_part_set_content_encoding(part, encoding);
  return Owned<GMimeObject>(GMIME_OBJECT(part));
}

Owned<GMimeObject> NewTextPart(std::string_view text) {
  Owned<GMimeObject> part = NewPart("text", "plain", AsBytes(AnsiToUtf8(WithLineEnds(text, "\n"))),
                                    GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  g_mime_object_set_content_type_parameter(part.get(), "charset", kCharset);
  return part;
}

/// Base 64 whatever the content, so that nothing on the way touches its line ends.
Owned<GMimeObject> NewItemPart(const Item& item) {
  Owned<GMimeObject> part =
      NewPart("application", "octet-stream", item.bytes, GMIME_CONTENT_ENCODING_BASE64);
  g_mime_object_set_disposition(part.get(), GMIME_DISPOSITION_ATTACHMENT);
  if (!item.name.empty()) {
    g_mime_object_set_content_disposition_parameter(part.get(), "filename",
                                                    ToHeader(item.name).c_str());
  }
  return part;
}

/// Multipart even without items: a text that ended the file would gain a line end.
Owned<GMimeObject> NewBody(const Mail& mail) {
  GMimeMultipart* parts = g_mime_multipart_new_with_subtype("mixed");
  g_mime_multipart_add(parts, NewTextPart(mail.text).get());
  for (const Item& item : mail.items) g_mime_multipart_add(parts, NewItemPart(item).get());
  return Owned<GMimeObject>(GMIME_OBJECT(parts));
}

bool IsPlainAddress(const std::string& address) {
  const Owned<InternetAddressList> list(
      internet_address_list_parse(nullptr, ("A <" + address + ">").c_str()));
  if (!list || internet_address_list_length(list.get()) != 1) return false;
  InternetAddress* parsed = internet_address_list_get_address(list.get(), 0);
  return INTERNET_ADDRESS_IS_MAILBOX(parsed) &&
         address == internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(parsed));
}

/// An address that does not parse would take the name beside it along, so one is made up instead.
std::string AddressOf(const directory::Entry& person) {
  std::string address = ToHeader(person.address);
  if (!address.empty() && IsPlainAddress(address)) return address;
  address = directory::FileNameFor(person.name);
  std::replace(address.begin(), address.end(), '.', '=');
  return address + kOwnDomain;
}

void AddPerson(GMimeMessage* message, GMimeAddressType role, const directory::Entry& person) {
  const Owned<InternetAddress> mailbox(
      internet_address_mailbox_new(ToPhrase(person.name).c_str(), AddressOf(person).c_str()));
  internet_address_set_charset(mailbox.get(), kCharset);
  internet_address_list_add(g_mime_message_get_addresses(message, role), mailbox.get());
}

void SetDateToNow(GMimeMessage* message) {
  const DOSDATETIME now = DosGetDateTime();
  const Owned<GDateTime, g_date_time_unref> date(
      g_date_time_new_local(now.year, now.month, now.day, now.hour, now.minute, now.second));
  if (date) g_mime_message_set_date(message, date.get());
}

/// Each person's display name or, lacking one, address.
std::vector<std::string> NamesIn(InternetAddressList* list) {
  std::vector<std::string> names;
  for (int i = 0; i < internet_address_list_length(list); ++i) {
    InternetAddress* person = internet_address_list_get_address(list, i);
    if (!INTERNET_ADDRESS_IS_MAILBOX(person)) continue;
    const char* name = internet_address_get_name(person);
    names.push_back(FromHeader(
        name && *name ? name
                      : internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(person))));
  }
  return names;
}

std::optional<DOSDATETIME> DateOf(GMimeMessage* message) {
  GDateTime* sent = g_mime_message_get_date(message);
  const Owned<GDateTime, g_date_time_unref> local(sent ? g_date_time_to_local(sent) : nullptr);
  if (!local) return std::nullopt;
  const int year = g_date_time_get_year(local.get());
  if (year < kFirstYear || year > kLastYear) return std::nullopt;
  const auto field = [&](auto get) { return static_cast<uint8_t>(get(local.get())); };
  return DOSDATETIME{static_cast<uint16_t>(year),         field(g_date_time_get_month),
                     field(g_date_time_get_day_of_month), field(g_date_time_get_hour),
                     field(g_date_time_get_minute),       field(g_date_time_get_second)};
}

bool IsType(GMimeObject* object, const char* type, const char* subtype) {
  return g_mime_content_type_is_type(g_mime_object_get_content_type(object), type, subtype);
}

bool IsDeliveryReport(GMimeObject* body) {
  const char* report = g_mime_object_get_content_type_parameter(body, "report-type");
  return IsType(body, "multipart", "report") &&
         EqualIgnoringCase(TextOrEmpty(report), "delivery-status");
}

/// Takes the first plain text as the mail's, and what is attached as its items. A forwarded message
/// is not looked into: what it carries is not from this sender.
void ReadPart(GMimeObject*, GMimeObject* object, gpointer target) {
  if (!GMIME_IS_PART(object)) return;
  Mail& mail = *static_cast<Mail*>(target);
  GMimePart* part = GMIME_PART(object);
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  const char* name = g_mime_part_get_filename(part);

  if (name || g_mime_part_is_attachment(part) || !GMIME_IS_TEXT_PART(part)) {
    mail.items.push_back({FromHeader(name), Collect([&](GMimeStream* stream) {
                            if (content) g_mime_data_wrapper_write_to_stream(content, stream);
                          })});
  } else if (content && mail.text.empty() && IsType(object, "text", "plain")) {
    const Owned<char, g_free> text(g_mime_text_part_get_text(GMIME_TEXT_PART(part)));
    mail.text = WithLineEnds(Utf8ToAnsi(TextOrEmpty(text.get())), "\r\n");
  }
}

}  // namespace

Bytes FormatMail(const Mail& mail, std::span<const directory::Entry> recipients,
                 std::string_view unique) {
  StartGMime();
  const Owned<GMimeMessage> owner(g_mime_message_new(true));
  GMimeMessage* message = owner.get();

  if (!mail.sender.empty()) {
    directory::Entry sender;
    directory::FindEntry(mail.sender, sender);
    sender.name = mail.sender;
    AddPerson(message, GMIME_ADDRESS_TYPE_FROM, sender);
  }
  for (const directory::Entry& person : recipients) {
    AddPerson(message, GMIME_ADDRESS_TYPE_TO, person);
  }
  g_mime_message_set_subject(message, ToPhrase(mail.subject).c_str(), kCharset);
  g_mime_message_set_message_id(message, (std::string(unique) + kOwnDomain).c_str());
  SetDateToNow(message);
  g_mime_message_set_mime_part(message, NewBody(mail).get());

  return Collect([&](GMimeStream* stream) {
    g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, stream);
  });
}

Mail ParseMail(ByteView bytes) {
  StartGMime();
  const Owned<GMimeParser> parser(g_mime_parser_new_with_stream(StreamOf(bytes).get()));
  const Owned<GMimeMessage> owner(g_mime_parser_construct_message(parser.get(), nullptr));
  GMimeMessage* message = owner.get();
  Mail mail;
  if (!message) return mail;

  if (const auto from = NamesIn(g_mime_message_get_from(message)); !from.empty()) {
    mail.sender = from.front();
  }
  mail.recipients = NamesIn(g_mime_message_get_to(message));
  mail.subject = FromHeader(g_mime_message_get_subject(message));
  mail.date = DateOf(message);
  if (GMimeObject* body = g_mime_message_get_mime_part(message)) {
    mail.is_delivery_report = IsDeliveryReport(body);
    g_mime_message_foreach(message, ReadPart, &mail);
  }
  return mail;
}

}  // namespace brevon::mail
