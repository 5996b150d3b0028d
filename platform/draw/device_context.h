// What the handle of a device context stands for.
#pragma once

#include <optional>

#include "platform/draw/mapping.h"
#include "platform/draw/objects.h"

namespace brevon::draw {

/// The object of one kind that a context uses; it lives on when its handle is deleted.
template <typename T>
class Selected {
 public:
  explicit Selected(HGDIOBJ handle) { Select(handle); }

  /// Returns the handle that is replaced; null when `handle` names no `T`.
  HGDIOBJ Select(HGDIOBJ handle) {
    std::shared_ptr<T> object = Find<T>(handle);
    if (!object) return nullptr;
    object_ = std::move(object);
    return std::exchange(handle_, handle);
  }

  T& operator*() const { return *object_; }
  T* operator->() const { return object_.get(); }

 private:
  HGDIOBJ handle_;
  std::shared_ptr<T> object_;
};

/// All that `SaveDC` saves.
struct ContextState {
  Selected<Bitmap> bitmap{kDefaultBitmap};
  Selected<Brush> brush{GetStockObject(WHITE_BRUSH)};
  Selected<Pen> pen{GetStockObject(BLACK_PEN)};
  Selected<Font> font{GetStockObject(SYSTEM_FONT)};
  Selected<Palette> palette{GetStockObject(DEFAULT_PALETTE)};
  COLORREF text_color = kBlack;
  COLORREF background_color = kWhite;
  int background_mode = OPAQUE;
  int mix_mode = R2_COPYPEN;
  uint16_t text_alignment = TA_LEFT | TA_TOP;
  POINT brush_origin{};
  POINT position{};
  Mapping mapping;
  std::optional<Region> clip;  ///< In the context's pixels.
};

/// Black or white, whichever is nearer.
constexpr Pixel ToMonochrome(Pixel pixel) {
  const int sum = GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel);
  return 2 * sum > 3 * UINT8_MAX ? kWhitePixel : kBlackPixel;
}

struct DeviceContext {
  bool monochrome() const { return !target && state.bitmap->monochrome; }
  /// The pixel that a colour gives here.
  Pixel Resolve(COLORREF color) const;

  ContextState state;
  std::vector<ContextState> saved;
  std::unique_ptr<DrawTarget> target;  ///< Null for a memory context.
};

DeviceContext* FindContext(HDC dc);

/// Changes one setting. Returns the value it had, or `failure` for a stale handle.
template <typename T>
T Exchange(HDC dc, T ContextState::*setting, std::type_identity_t<T> value,
           std::type_identity_t<T> failure = {}) {
  DeviceContext* context = FindContext(dc);
  return context ? std::exchange(context->state.*setting, value) : failure;
}

template <typename T>
T Setting(HDC dc, T ContextState::*setting) {
  const DeviceContext* context = FindContext(dc);
  return context ? context->state.*setting : T{};
}

}  // namespace brevon::draw
