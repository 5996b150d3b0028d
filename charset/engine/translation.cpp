#include "charset/engine/translation.h"

#include "charset/engine/reader.h"

namespace brevon::charset {
namespace {

constexpr char16_t kReplacement = u'?';

template <typename Unit>
Unit UnitAt(const uint8_t* text) {
  return Load<Unit>({text, sizeof(Unit)}, 0);
}

/// Fills a buffer with whole characters, and notes when one did not fit.
template <typename Unit>
class Output {
 public:
  explicit Output(ByteSpan buffer) : next_(buffer.data()), room_(buffer.size()) {}

  uint8_t* position() const { return next_; }
  bool overflowed() const { return overflowed_; }

  void Put(Unit unit) {
    if (!Reserve(sizeof unit)) return;
    std::memcpy(next_, &unit, sizeof unit);
    next_ += sizeof unit;
  }
  void Put(ByteView bytes) {
    if (!Reserve(bytes.size())) return;
    for (const uint8_t byte : bytes) *next_++ = byte;
  }

  /// Translates at most `count` leading units that `units` knows, as far as they fit, and returns
  /// their number. Nearly all text passes through this loop.
  template <typename From>
  size_t PutKnown(const uint8_t* source, size_t count, const UnitMap& units) {
    uint8_t* const start = next_;
    const size_t limit = std::min(count, room_ / sizeof(Unit));
    size_t done = 0;
    for (; done < limit; ++done) {
      const size_t unit = UnitAt<From>(source + done * sizeof(From));
      if (unit >= units.size() || units[unit] == 0) break;
      std::memcpy(start + done * sizeof(Unit), &units[unit], sizeof(Unit));
    }
    next_ += done * sizeof(Unit);
    room_ -= done * sizeof(Unit);
    return done;
  }

 private:
  bool Reserve(size_t size) {
    overflowed_ = size > room_;
    if (!overflowed_) room_ -= size;
    return !overflowed_;
  }

  uint8_t* next_;
  size_t room_;
  bool overflowed_ = false;
};

/// Finds the targets of characters.
class Translator {
 public:
  Translator(const Session& to, const Session& from, bool use_fallback)
      : from_(from),
        direction_(to.table(TableClass::kTranslation)->DirectionFrom(from.charset())),
        group_(to.optimisation_group() ? to.optimisation_group() : from.optimisation_group()) {
    const Table* fallback = to.table(TableClass::kFallback);
    if (use_fallback && fallback && fallback->header().charset() == from.charset()) {
      fallback_ = &fallback->chain();
    }
    if (from.charset() == KQSTR_CS_VMBCS && to.charset() == KQSTR_CS_CP850) native_ = kCp850Group;
    if (from.charset() == KQSTR_CS_VMBCS && to.charset() == KQSTR_CS_CP932) native_ = kCp932Group;
  }

  /// The units that need no `Find`.
  const UnitMap& units() const { return ReadsUnitByUnit(from_) ? direction_.units : kPlainUnits; }

  Target Find(const Character& character) const {
    if (const ByteView bytes = NativeBytes(character); !bytes.empty()) {
      return Target(kOneByte, bytes, kNoGroup);
    }
    const Target target = direction_.chain.Find(character, kMaxTranslationSize, group_);
    if (target.outcome() != Outcome::kNoTarget || !fallback_) return target;
    return fallback_->Find(character, kMaxTranslationSize, from_.optimisation_group());
  }

 private:
  /// A VMBCS character of the target code page's own group already holds its bytes there.
  ByteView NativeBytes(const Character& character) const {
    if (native_ == kNoGroup || character.state != Outcome::kOk) return {};
    const ByteView bytes = character.bytes;
    if (native_ == from_.optimisation_group()) return IsGroupByte(bytes[0]) ? ByteView() : bytes;
    const bool is_pair = bytes[0] == native_ && character.key >> 16 == native_ &&
                         !IsAscii(HIBYTE(LOWORD(character.key)));
    return is_pair ? bytes.subspan(1) : ByteView();
  }

  const Session& from_;
  const Direction& direction_;
  const Chain* fallback_ = nullptr;
  uint8_t group_;
  uint8_t native_ = kNoGroup;
};

template <typename To, typename From>
bool Convert(const Session& to, const Session& from, ByteSpan target, const uint8_t* source,
             const TranslationOptions& options) {
  const Translator translator(to, from, options.use_fallback);
  const UnitMap& units = translator.units();
  Output<To> output(target.first(target.size() - (options.terminate ? sizeof(To) : 0)));
  bool sound = true;
  size_t count = options.count;
  for (; count > 0 && sound && !output.overflowed(); --count) {
    const size_t known = output.template PutKnown<From>(source, count, units);
    source += known * sizeof(From);
    count -= known;
    if (count == 0 || UnitAt<From>(source) == 0) break;
    if (IsPlain(UnitAt<From>(source))) {  // Only for lack of room is it left over.
      sound = false;
      break;
    }

    const Character character = ReadCharacter(from, source, count);
    source += character.bytes.size();
    if (const Target found = translator.Find(character)) {
      output.Put(found.bytes());
    } else if (found.outcome() != Outcome::kNoTarget) {
      sound = false;
    } else if (options.replace) {
      output.Put(static_cast<To>(kReplacement));
    }
  }

  if (options.terminate) {
    std::memset(output.position(), 0, sizeof(To));
  } else if (options.count == kUnlimited) {
    output.Put(To{0});  // With no count to pad up to, the string just ends.
  } else {
    for (; count > 0 && !output.overflowed(); --count) output.Put(To{0});
  }
  return sound && !output.overflowed();
}

template <typename To>
auto ConverterFrom(const Session& from) {
  return IsUnicodeForm(from.charset()) ? Convert<To, char16_t> : Convert<To, uint8_t>;
}

}  // namespace

kqtSTATUS Translate(Session& to, const Session& from, ByteSpan target, const void* source,
                    const TranslationOptions& options) {
  if (to.charset() == from.charset()) return KQSTR_ERR_FAIL;
  if (const kqtSTATUS status = to.PrepareTranslation(from.charset())) return status;
  const auto convert =
      IsUnicodeForm(to.charset()) ? ConverterFrom<char16_t>(from) : ConverterFrom<uint8_t>(from);
  return convert(to, from, target, static_cast<const uint8_t*>(source), options) ? KQSTR_OK
                                                                                 : KQSTR_ERR_FAIL;
}

}  // namespace brevon::charset
