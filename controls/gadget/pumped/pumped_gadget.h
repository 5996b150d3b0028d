// The base of the controls whose buttons are objects of an event pump.
#pragma once

#include <span>

#include "common/pump_stock.h"
#include "controls/gadget/core/gadget.h"
#include "services/resources.h"

namespace brevon::gadget {

/// `Control` is the window's state. Its `Serve(message, wparam, lparam)` answers the messages that
/// it takes from the pump, and its `Clicked(id, click)` hears of its buttons.
template <typename Control>
class PumpedGadget : public Gadget {
 public:
  using Gadget::Gadget;

 protected:
  /// Takes `messages`, and with `resizes` WM_SIZE too, after the pump's own handlers.
  bool StartPump(std::span<const uint16_t> messages, bool resizes) const {
    if (!PUMPCREATE(window_, PUMPF_BUTTONS)) return false;
    if (resizes) Take(WM_SIZE);
    for (const uint16_t message : messages) Take(message);
    // Every button class derives from this one.
    PUMPADDOBJECTCLASSEVENT(window_, PUMPCLASS_BUTTON, PUMP_TAIL, PUMPEV_CLICKED, OnClick);
    return PUMPENGAGE(window_);
  }

  /// The bitmap that a message which adds a button names.
  static UniqueBitmap LoadButtonBitmap(WPARAM id, LPARAM class_and_module) {
    const HINSTANCE module(HIWORD(class_and_module));
    return UniqueBitmap(RESOURCELOADBITMAP(module ? module : RESOURCEGETHANDLE(), id));
  }

  /// Only a button class takes the strip over and has something to paint.
  bool AppendButton(PUMPATTRIBUTES attributes, UniqueBitmap strip) const {
    const bool is_button =
        attributes.classId >= PUMPCLASS_BUTTON && attributes.classId <= PUMPCLASS_RADIOBUTTON;
    if (is_button) attributes.picture = strip.release().value;
    return PUMPAPPENDCHILDOBJECT(window_, Root(), &attributes, nullptr,
                                 is_button ? PUMPFMBUTTONFASTPAINT : nullptr);
  }

  PUMPOBJECT Button(uint16_t id) const { return PUMPGETCHILDOBJECTFROMID(window_, Root(), id); }
  /// Null when there is no such button.
  PUMPATTRIBUTES* AttributesOf(uint16_t id) const {
    return PUMPOBJECTATTRIBUTES(window_, Button(id));
  }

  /// Returns whether that was a change.
  bool SetButtonState(uint16_t id, uint16_t bit, bool on) const {
    PUMPATTRIBUTES* button = AttributesOf(id);
    if (!button || static_cast<bool>(button->state & bit) == on) return false;
    button->state ^= bit;
    return true;
  }

  void ResizeClient(SIZE size) const {
    const RECT outer = WindowRect(window_);
    SetWindowPos(window_, nullptr, 0, 0, size.cx + outer.Width() - Client().Width(),
                 size.cy + outer.Height() - Client().Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

 private:
  PUMPOBJECT Root() const { return PUMPGETOBJECTFROMID(window_, 0); }

  void Take(uint16_t message) const {
    PUMPADDEVENTEVENT(window_, message, PUMP_TAIL, nullptr, OnMessage, nullptr);
  }

  static PUMPRESULT Outcome(const PUMPEVENT* event) {
    return event->error->pending ? PUMP_ERROR : PUMP_CONTINUE;
  }

  static PUMPRESULT OnMessage(PUMPEVENT* event, PUMPBOLT*) {
    if (const auto control = StateOf<Control>(event->window)) {
      event->result = control->Serve(event->message, event->wParam, event->lParam);
    }
    return Outcome(event);
  }

  static PUMPRESULT OnClick(PUMPEVENT* event, PUMPOBJECT, PUMPATTRIBUTES* button) {
    if (const auto control = StateOf<Control>(event->window)) {
      control->Clicked(LOWORD(button->id), event->wParam);
    }
    return Outcome(event);
  }
};

}  // namespace brevon::gadget
