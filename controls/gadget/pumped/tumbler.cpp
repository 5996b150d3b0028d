#include "controls/tumbler.h"

#include <optional>

#include "controls/gadget/pumped/arrow_strip.h"
#include "controls/gadget/pumped/pumped_gadget.h"
#include "foundation/tumbler_time.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {
namespace {

constexpr uint16_t kUp = ids::kSpinUpBitmap;
constexpr uint16_t kDown = ids::kSpinDownBitmap;
constexpr uint16_t kFieldId = 1;
constexpr int kFirstMaximum = 99;
/// What the class has always registered; the control keeps nothing in them.
constexpr int kWindowBytes = 6;

using Converter = BOOL (*)(const char* source, char* destination);

/// The button that a key stands for, or 0.
uint16_t ButtonOfKey(WPARAM key) {
  if (key == VK_UP || key == VK_ADD) return kUp;
  return key == VK_DOWN || key == VK_SUBTRACT ? kDown : 0;
}

uint8_t ScanCode(LPARAM key_data) { return LOBYTE(HIWORD(key_data)); }

class Tumbler : public PumpedGadget<Tumbler> {
 public:
  using PumpedGadget::PumpedGadget;

  /// The messages that the pump passes on.
  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        return Create() ? 0 : -1;
      case WM_DESTROY:
        SubclassWindow(field_, field_procedure_);
        PUMPDESTROY(window_);
        return 0;
      case WM_ENABLE:
        Enable(wparam);
        return 0;
      case WM_COMMAND:
        if (field_) Forward(HIWORD(lparam));
        return 0;
      case TU_SETRANGE:
        if (lparam) SetRange(*FromParam<const TUMBLERRANGE>(lparam));
        return 0;
      case TU_LIMITTEXT:
        SendMessage(field_, EM_LIMITTEXT, wparam);
        return 0;
      default:
        return Default(message, wparam, lparam);
    }
  }

  LRESULT Serve(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_GETTEXT:
        return CopyText(TextBuffer(FromParam<char>(lparam), wparam), ValueText());
      case WM_GETTEXTLENGTH:
        return ValueText().size();
      case WM_SETTEXT:
        Show(std::string(TextOrEmpty(FromParam<const char>(lparam))));
        break;
      case WM_GETFONT:
        return SendMessage(field_, WM_GETFONT);
      case WM_SETFONT:
        SendMessage(field_, WM_SETFONT, wparam, true);
        break;
      case WM_SETFOCUS:
        SetFocus(field_);
        SendMessage(field_, EM_SETSEL, 0, kSelectAll);
        ShowCaret(field_);
        break;
      case WM_KILLFOCUS:
        Step(0);
        break;
      case WM_LBUTTONDOWN:
        SetFocus(field_);
        break;
      case WM_SIZE:
        LayOut();
        break;
      case TU_ADDBUTTON:
        AddButton(wparam, lparam);
        break;
      default:
        Key(message, wparam, lparam);
    }
    return 0;
  }

  void Clicked(uint16_t id, WPARAM click) {
    if (click != PUMPCLICK_ENDREPEAT) Step(id == kUp ? 1 : -1);
    if (click != PUMPCLICK_REPEAT) Notify(EN_CHANGE);
  }

 private:
  /// A + or - whose key is still down.
  struct HeldSign {
    uint16_t button;
    uint8_t scan_code;
  };

  /// The 12-hour clock shows 13:30 as "01h 3". So the value stands for as long as that text does.
  struct GivenTime {
    std::string value;
    std::string shown;
  };

  bool Create() {
    constexpr uint16_t kMessages[] = {TU_ADDBUTTON, WM_KEYDOWN,   WM_KEYUP,         WM_CHAR,
                                      WM_SETFOCUS,  WM_KILLFOCUS, WM_LBUTTONDOWN,   WM_SETFONT,
                                      WM_GETFONT,   WM_GETTEXT,   WM_GETTEXTLENGTH, WM_SETTEXT};
    if (!StartPump(kMessages, HasStyle(TUS_LAYOUT))) return false;
    if (HasStyle(TUS_UP)) SendMessage(window_, TU_ADDBUTTON, kUp, PUMPCLASS_BUTTON);
    if (HasStyle(TUS_DOWN)) SendMessage(window_, TU_ADDBUTTON, kDown, PUMPCLASS_BUTTON);

    field_ = CreateWindow("Edit", "0", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0, window_,
                          HMENU(kFieldId), HINSTANCE(GetWindowWord(window_, GWW_HINSTANCE)));
    if (!field_) {
      PUMPDISENGAGE(window_);
      PUMPDESTROY(window_);
      return Fail(RV_UserError);
    }
    field_procedure_ = SubclassWindow(field_, FieldProcedure);
    if (!IsWindowEnabled(window_)) Enable(false);
    return true;
  }

  void AddButton(uint16_t id, LPARAM class_and_module) {
    constexpr int kPadding = 3;
    if (id != kUp && id != kDown) return void(Fail(RV_Failure));
    const WindowDC dc(window_);
    TEXTMETRIC text{};
    GetTextMetrics(dc.get(), &text);
    const int both = 2 * GetSystemMetrics(SM_CYBORDER) + text.tmHeight + kPadding;
    const SIZE size{GetSystemMetrics(SM_CXVSCROLL), id == kUp ? (both + 1) / 2 : both / 2};

    UniqueBitmap strip =
        DrawArrowStrip(dc.get(), size, LoadButtonBitmap(id, class_and_module).get());
    const PUMPATTRIBUTES button{.classId = PUMPCLASS_BUTTON,
                                .id = id,
                                .state = PUMPSTATE_REPEAT,
                                .rect = RECT::At({0, next_top_}, size),
                                .bitmapOffset = {0, 1}};
    // The outer lines of the buttons are left to the window's border.
    if (strip && AppendButton(button, std::move(strip))) {
      next_top_ = button.rect.bottom - (id == kUp ? 1 : 2);
    }
  }

  void LayOut() const {
    constexpr int kMargin = 2;
    const int width = Client().Width();
    ResizeClient({width, next_top_});
    int button_width = 0;
    for (const uint16_t id : {kUp, kDown}) {
      if (PUMPATTRIBUTES* button = AttributesOf(id)) {
        button->rect = button->rect.Moved({width + 1 - button->rect.right, 0});
        button_width = button->rect.Width();
      }
    }
    MoveWindow(field_, RECT::At({kMargin, kMargin}, {width - button_width - kMargin,
                                                     WindowRect(window_).Height() - 2 * kMargin}));
  }

  void Enable(bool enabled) const {
    for (const uint16_t id : {kUp, kDown}) SetButtonState(id, PUMPSTATE_DISABLED, !enabled);
    Invalidate(true);
    SendMessage(field_, WM_ENABLE, enabled);
    InvalidateRect(field_, nullptr, true);
  }

  void RepaintNow() const {
    Invalidate(true);
    UpdateWindow(window_);
  }

  // ---- The value ----

  bool ShowsTime() const { return HasStyle(TUS_DURATION | TUS_TIMEOFDAY); }

  /// For the plain style, the text itself.
  std::string Convert(const std::string& text, Converter duration, Converter time_of_day) const {
    if (!ShowsTime()) return text;
    char converted[kTumblerTextSize] = "";
    (HasStyle(TUS_DURATION) ? duration : time_of_day)(text.c_str(), converted);
    return converted;
  }

  std::string ValueText() const {
    const std::string shown = WindowText(field_);
    if (given_ && given_->shown == shown) return given_->value;
    const std::string value = Convert(shown, OSCONVERTHOURMINUTESTRINGTOTUMBLERTIMESTRING,
                                      OSCONVERTREALSTRINGTOTUMBLERTIMESTRING);
    return value.empty() ? shown : value;
  }

  void Show(const std::string& value) {
    const std::string shown = Convert(value, OSCONVERTTUMBLERTIMESTRINGTOHOURMINUTESTRING,
                                      OSCONVERTTUMBLERTIMESTRINGTOREALSTRING);
    if (ShowsTime()) {
      if (shown.empty()) return;
      char minutes[kTumblerTextSize];
      OSCONVERTHOURMINUTESTRINGTOTUMBLERTIMESTRING(value.c_str(), minutes);
      given_ = GivenTime{minutes, shown};
    }
    SetWindowText(field_, shown.c_str());
  }

  uint16_t Id() const { return GetWindowWord(window_, GWW_ID); }

  std::optional<int16_t> Read() const {
    BOOL valid = false;
    const auto value = static_cast<int16_t>(GetDlgItemInt(GetParent(window_), Id(), &valid, true));
    return valid ? std::optional(value) : std::nullopt;
  }

  void Write(int value) const { SetDlgItemInt(GetParent(window_), Id(), WordOf(value), true); }

  int Limited(int value) const { return std::min(std::max(value, minimum_), maximum_); }

  void SetRange(const TUMBLERRANGE& range) {
    minimum_ = std::clamp<int>(range.minimum, INT16_MIN, INT16_MAX);
    maximum_ = std::clamp<int>(range.maximum, INT16_MIN, INT16_MAX);
    step_ = std::max<int>(range.step, 1);
    Write(range.value);
  }

  /// With no steps it only rounds.
  void Step(int steps) const {
    const int value = Read().value_or(0);
    const int moved = value + steps * step_;
    const int next = Limited(moved + (step_ - WordOf(moved) % step_) % step_);
    if (next != value) Write(next);
  }

  /// Brings what was typed into range and into the display form.
  void Commit() {
    const std::optional<int16_t> typed = Read();
    // Where no value is negative, one that is counts as too large.
    const int value = !typed ? minimum_ : Limited(minimum_ < 0 ? *typed : WordOf(*typed));
    if (value != typed) Write(value);
    Show(ValueText());
  }

  // ---- The field ----

  static LRESULT FieldProcedure(HWND field, uint16_t message, WPARAM wparam, LPARAM lparam) {
    const auto self = StateOf<Tumbler>(GetParent(field));
    if (!self) return 0;
    if (self->Takes(message, wparam, lparam)) {
      PUMPRAISEOBJECTEVENT(self->window_, message, wparam, lparam);
      return 0;
    }
    if (message == WM_KILLFOCUS) self->Commit();
    const LRESULT result = CallWindowProc(self->field_procedure_, field, message, wparam, lparam);
    if (message == WM_KILLFOCUS) self->RepaintNow();
    return result;
  }

  bool EndsSign(LPARAM key_data) const { return sign_ && sign_->scan_code == ScanCode(key_data); }

  bool Takes(uint16_t message, WPARAM key, LPARAM key_data) const {
    if (message == WM_CHAR) return key == '+' || key == '-';
    if (message == WM_KEYUP) return ButtonOfKey(key) || EndsSign(key_data);
    return message == WM_KEYDOWN && ButtonOfKey(key);
  }

  void Key(uint16_t message, WPARAM key, LPARAM key_data) {
    if (!Takes(message, key, key_data)) return;
    if (message == WM_CHAR) {
      sign_ = HeldSign{key == '+' ? kUp : kDown, ScanCode(key_data)};
      PressByKey(sign_->button);
    } else if (message == WM_KEYUP) {
      if (EndsSign(key_data)) ShowPressed(std::exchange(sign_, std::nullopt)->button, false);
      ShowPressed(ButtonOfKey(key), false);
      Notify(EN_CHANGE);
    } else if (key == VK_UP || key == VK_DOWN) {  // The keypad steps through its characters.
      PressByKey(ButtonOfKey(key));
    }
  }

  void PressByKey(uint16_t id) const {
    ShowPressed(id, true);
    Step(id == kUp ? 1 : -1);
  }

  void ShowPressed(uint16_t id, bool pressed) const {
    if (!SetButtonState(id, PUMPSTATE_PRESSED, pressed)) return;
    PUMPINVALIDATEOBJECT(window_, Button(id));
    UpdateWindow(window_);
  }

  void Forward(uint16_t code) const {
    if (code == EN_CHANGE) return;
    if (code == EN_KILLFOCUS) {
      HideCaret(field_);
      RepaintNow();
      NotifyForField(EN_CHANGE);
    }
    NotifyForField(code);
  }

  void NotifyForField(uint16_t code) const {
    SendMessage(GetParent(window_), WM_COMMAND, Id(), MAKELONG(field_, code));
  }

  HWND field_;
  WNDPROC field_procedure_ = nullptr;
  int next_top_ = 0;
  int minimum_ = 0;
  int maximum_ = kFirstMaximum;
  int step_ = 1;
  std::optional<HeldSign> sign_;
  std::optional<GivenTime> given_;
};

const GadgetClass kClass({.name = kTumblerClass,
                          .style = kRedrawnOnSize,
                          .procedure = ObjectWindowProc<Tumbler>,
                          .window_bytes = kWindowBytes,
                          .background = kWindowColor});

}  // namespace
}  // namespace brevon::gadget
