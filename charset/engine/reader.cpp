/*
 * Splits text into characters, each with its bytes and a numeric key for table lookups.
 * ReadCharacter picks the reading by the session's character set: Unicode units with their marks,
 * the multi-byte form with group bytes, double-byte sets, or single bytes. Some of these readers
 * consult the session's own tables to find where a character ends.
 */
#include "charset/engine/reader.h"

namespace brevon::charset {
namespace {

constexpr size_t kUnit = sizeof(char16_t);
constexpr size_t kMaxSequence = 6 * kUnit;

Character Unreadable(const uint8_t* text, size_t size, Outcome outcome = Outcome::kNoTarget) {
  return {.bytes = {text, size}, .state = outcome};
}

Character ReadDoubleByte(const Session& session, uint8_t group, const uint8_t* text) {
  if (SizeInGroup(session, group, text[0]) == 1) return {.bytes = {text, 1}, .key = text[0]};
  // A lead byte right before the terminator is passed as one byte, so the reader does not step
  // over the end of the string.
  if (text[1] == 0) return Unreadable(text, 1);
  return {.bytes = {text, 2}, .key = uint32_t{text[0]} << 8 | text[1]};
}

/// A base unit and the non-spacing marks on it, where the session knows which those are.
Character ReadUnicode(const Session& session, const uint8_t* text) {
  Character character{.bytes = {text, kUnit}, .key = WideUnitAt(text)};
  if (!session.table(TableClass::kNonSpacing)) return character;
  // Gathers marks until the terminator or a unit that is not a mark. A base with five marks is the
  // longest accepted; a sixth mark makes the base unit alone come back as unreadable.
  for (;;) {
    const uint8_t* next = text + character.bytes.size();
    const Character unit{.bytes = {next, kUnit}, .key = WideUnitAt(next)};
    if (unit.key == 0) return character;
    const Target mark = session.Find(TableClass::kNonSpacing, unit, Target::kCapacity);
    if (mark.outcome() == Outcome::kBadTable) return Unreadable(text, kUnit, mark.outcome());
    if (mark.value() == 0) return character;
    if (character.bytes.size() == kMaxSequence) return Unreadable(text, kUnit);
    character = WithNextUnit(character);
  }
}

/// The key is the same whether or not the group byte was left out.
Character ReadOneVmbcs(const Session& session, const uint8_t* text) {
  if (IsPlain(text[0])) return {.bytes = {text, 1}, .key = text[0]};
  size_t size = 0;
  // A group byte in the text is consumed here; otherwise the session's group is implied and `size`
  // stays 0.
  const uint8_t group = IsGroupByte(text[0]) ? text[size++] : session.optimisation_group();
  const uint8_t first = text[size];
  if (first == 0) return Unreadable(text, size);
  ++size;

  uint32_t key = uint32_t{group} << 8 | first;
  if (IsDoubleByteGroup(group)) {
    if (IsGroupByte(first) || SizeInGroup(session, group, first) == 2) {
      if (text[size] == 0) return Unreadable(text, size);
      key = key << 8 | text[size++];
    } else if (!IsAscii(first)) {
      // Repeats the group in the top byte, so a single byte gets a key as wide as a double-byte
      // one. For group g, the bytes 0x82 0xA0 give g << 16 | 0x82A0, and 0xB1 alone gives g << 16
      // | g << 8 | 0xB1.
      key |= uint32_t{group} << 16;
    }
  }
  return {.bytes = {text, size}, .key = key};
}

// Joins a katakana character and a following voiced or semi-voiced mark into one, provided the
// caller allows two characters.
Character ReadVmbcs(const Session& session, const uint8_t* text, size_t remaining) {
  constexpr uint32_t kSingleByteOf932 = kFirstKatakanaKey & ~0xFFU;
  const Character base = ReadOneVmbcs(session, text);
  const uint8_t* next = text + base.bytes.size();
  if (base.key < kFirstKatakanaKey || base.key > kLastKatakanaKey || remaining < 2 || *next == 0) {
    return base;
  }
  const Character mark = ReadOneVmbcs(session, next);
  // The XOR leaves just the low byte when the mark's upper bits match those of the katakana keys.
  // For other keys, higher bits remain and neither comparison holds.
  const uint32_t byte = mark.key ^ kSingleByteOf932;
  if (byte != kVoicedMark && byte != kSemiVoicedMark) return base;
  return {.bytes = {text, base.bytes.size() + mark.bytes.size()}, .key = base.key << 8 | byte};
}

}  // namespace

Character ReadCharacter(const Session& session, const uint8_t* text, size_t remaining) {
  const kqtSTRCharSet charset = session.charset();
  if (IsUnicodeForm(charset)) return ReadUnicode(session, text);
  if (charset == KQSTR_CS_VMBCS) return ReadVmbcs(session, text, remaining);
  if (const uint8_t group = DoubleByteGroupOf(charset)) return ReadDoubleByte(session, group, text);
  return {.bytes = {text, 1}, .key = text[0]};
}

// True when a character's extent can be told without looking at what follows it or at a lead byte.
bool ReadsUnitByUnit(const Session& session) {
  const kqtSTRCharSet charset = session.charset();
  if (IsUnicodeForm(charset)) return !session.table(TableClass::kNonSpacing);
  return charset != KQSTR_CS_VMBCS && DoubleByteGroupOf(charset) == kNoGroup;
}

// Appends the unit at the low end of the key: 0x0065 followed by 0x0301 becomes 0x00650301. Once
// the bytes outgrow the key, is_sequence is set, as the key no longer holds all units.
Character WithNextUnit(const Character& character) {
  const size_t size = character.bytes.size();
  return {.bytes = {character.bytes.data(), size + kUnit},
          .key = character.key << 16 | WideUnitAt(character.bytes.data() + size),
          .is_sequence = size + kUnit > sizeof character.key};
}

// The session's lead-byte table takes precedence over the built-in ranges. Only the low byte of
// its target matters, and nonzero means two bytes.
size_t SizeInGroup(const Session& session, uint8_t group, uint8_t byte) {
  if (!session.table(TableClass::kLeadByte)) return IsBuiltInLeadByte(group, byte) ? 2 : 1;
  const Character probe{.bytes = {&byte, 1}, .key = uint32_t{group} << 8 | byte};
  return (session.Find(TableClass::kLeadByte, probe, Target::kCapacity).value() & 0xFF) ? 2 : 1;
}

}  // namespace brevon::charset
