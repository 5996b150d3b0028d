// The class "Edit": one line of text.

#include "platform/cursor.h"
#include "platform/text.h"
#include "platform/window/controls/stock_control.h"

namespace brevon::window {
namespace {

constexpr int kDefaultLimit = 30'000;
constexpr int kBorderedMargin = 2;
constexpr char kMask = '*';

class Edit : public StockControl {
 public:
  using StockControl::StockControl;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        text_ = TextOrEmpty(FromParam<CREATESTRUCT>(lparam)->lpszName);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
      case WM_SETTEXT:
        text_ = TextOrEmpty(FromParam<const char>(lparam));
        modified_ = false;
        Changed(0);
        return true;
      case WM_GETTEXT:
        return CopyText(TextBuffer(FromParam<char>(lparam), wparam), text_);
      case WM_GETTEXTLENGTH:
        return Length();
      case EM_GETSEL:
        return MAKELONG(SelectionBegin(), SelectionEnd());
      case EM_GETMODIFY:
        return modified_;
      case WM_SIZE:
      case WM_SETFONT:
        Default(message, wparam, lparam);
        Select(anchor_, caret_);
        return 0;
      default:
        return HandleCommand(message, wparam, lparam) || HandleInput(message, wparam, lparam)
                   ? 0
                   : Default(message, wparam, lparam);
    }
  }

 private:
  bool HandleCommand(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_PAINT:
        Paint(Painting(window_).dc());
        return true;
      case EM_SETSEL:
        Select(LOWORD(lparam), HIWORD(lparam));
        return true;
      case EM_SETMODIFY:
        modified_ = wparam;
        return true;
      case EM_REPLACESEL:
        Replace(TextOrEmpty(FromParam<const char>(lparam)));
        return true;
      case EM_LIMITTEXT:
        limit_ = wparam ? wparam : kDefaultLimit;
        return true;
      case EM_SETREADONLY:
        SetStyleBits(window_, ES_READONLY, wparam);
        return true;
      default:
        return false;
    }
  }

  bool HandleInput(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_SETFOCUS:
        CreateCaret(window_, 1, BaseUnits(font_).cy);
        ShowCaret(window_);
        Select(anchor_, caret_);
        NotifyParent(window_, EN_SETFOCUS);
        return true;
      case WM_KILLFOCUS:
        DestroyCaret();
        Invalidate();
        NotifyParent(window_, EN_KILLFOCUS);
        return true;
      case WM_LBUTTONDOWN:
        SetFocus(window_);
        SetCapture(window_);
        MoveCaret(IndexAt(MAKEPOINT(lparam).x), wparam & MK_SHIFT);
        return true;
      case WM_MOUSEMOVE:
        if (HasCapture()) MoveCaret(IndexAt(MAKEPOINT(lparam).x), true);
        return true;
      case WM_LBUTTONUP:
        if (HasCapture()) ReleaseCapture();
        return true;
      case WM_LBUTTONDBLCLK:
        Select(WordBefore(std::min(caret_ + 1, Length())), WordAfter(caret_));
        return true;
      case WM_KEYDOWN:
        OnKey(wparam);
        return true;
      case WM_CHAR:
        OnCharacter(wparam);
        return true;
      default:
        return false;
    }
  }

  int Length() const { return text_.size(); }
  int SelectionBegin() const { return std::min(anchor_, caret_); }
  int SelectionEnd() const { return std::max(anchor_, caret_); }
  std::string Shown() const { return Has(ES_PASSWORD) ? std::string(text_.size(), kMask) : text_; }
  RECT Field() const { return Client().Inflated(Has(WS_BORDER) ? -kBorderedMargin : 0, 0); }

  // By the text as shown, so that moving by words gives nothing of a password away.
  int WordBefore(int index) const {
    const std::string shown = Shown();
    while (index > 0 && shown[index - 1] == ' ') --index;
    while (index > 0 && shown[index - 1] != ' ') --index;
    return index;
  }
  int WordAfter(int index) const {
    const std::string shown = Shown();
    return std::min(shown.find_first_not_of(' ', shown.find(' ', index)), shown.size());
  }

  /// The left edge of each character and the end of the last, from the start of the text.
  std::vector<int> Edges() const {
    const UniqueDC dc(CreateCompatibleDC(nullptr));
    const Selection font(dc.get(), font_);
    std::vector<int> edges{0};
    for (const char c : Shown()) edges.push_back(edges.back() + GetTextExtent(dc.get(), &c, 1).cx);
    return edges;
  }

  POINT TextOrigin(int text_width) const {
    const int slack = std::max(Field().Width() - 1 - text_width, 0);
    const int indent = Has(ES_RIGHT) ? slack : Has(ES_CENTER) ? slack / 2 : 0;
    return {Field().left + indent - scrolled_,
            Has(WS_BORDER) ? std::max((Client().Height() - BaseUnits(font_).cy) / 2, 0) : 0};
  }

  int IndexAt(int x) const {
    const std::vector<int> edges = Edges();
    x -= TextOrigin(edges.back()).x;
    int index = 0;
    while (index < Length() && 2 * x >= edges[index] + edges[index + 1]) ++index;
    return index;
  }

  /// Sets the selection and scrolls its moving end into view.
  void Select(int anchor, int caret) {
    anchor_ = std::clamp(anchor, 0, Length());
    caret_ = std::clamp(caret, 0, Length());
    const std::vector<int> edges = Edges();
    const int room = std::max(Field().Width() - 1, 0);
    scrolled_ = std::clamp(scrolled_, edges[caret_] - room, edges[caret_]);
    scrolled_ = std::clamp(scrolled_, 0, std::max(edges.back() - room, 0));
    const POINT origin = TextOrigin(edges.back());
    if (HasFocus()) SetCaretPos(origin.x + edges[caret_], origin.y);
    Invalidate();
  }

  void MoveCaret(int index, bool extend) { Select(extend ? anchor_ : index, index); }

  void Changed(int caret) {
    MoveCaret(caret, false);
    NotifyParent(window_, EN_UPDATE);
    NotifyParent(window_, EN_CHANGE);
  }

  void Replace(std::string_view text) {
    const int begin = SelectionBegin();
    const int removed = SelectionEnd() - begin;
    const size_t room = std::max(limit_ - (Length() - removed), 0);
    if (removed > 0 || std::min(text.size(), room) > 0) {
      const std::string added =
          Has(ES_UPPERCASE) ? ToUpper(text.substr(0, room)) : std::string(text.substr(0, room));
      text_.replace(begin, removed, added);
      modified_ = true;
      Changed(begin + added.size());
    }
    if (text.size() > room) NotifyParent(window_, EN_MAXTEXT);
  }

  /// Deletes the selection, or else the character on that side of the caret.
  void Erase(int direction) {
    if (Has(ES_READONLY)) return;
    if (anchor_ == caret_) anchor_ = std::clamp(caret_ + direction, 0, Length());
    Replace("");
  }

  void OnKey(uint16_t key) {
    const bool extend = IsKeyDown(VK_SHIFT);
    const bool by_word = IsKeyDown(VK_CONTROL);
    const bool collapses = !extend && anchor_ != caret_;
    switch (key) {
      case VK_LEFT:
        return MoveCaret(by_word     ? WordBefore(caret_)
                         : collapses ? SelectionBegin()
                                     : caret_ - 1,
                         extend);
      case VK_RIGHT:
        return MoveCaret(by_word     ? WordAfter(caret_)
                         : collapses ? SelectionEnd()
                                     : caret_ + 1,
                         extend);
      case VK_HOME:
        return MoveCaret(0, extend);
      case VK_END:
        return MoveCaret(Length(), extend);
      case VK_DELETE:
        return Erase(1);
    }
  }

  void OnCharacter(uint16_t character) {
    if (character == VK_BACK) return Erase(-1);
    if (character >= ' ' && !Has(ES_READONLY))
      Replace(std::string(1, static_cast<char>(character)));
  }

  void Paint(HDC dc) const {
    const RECT client = Client();
    FillRect(dc, &client, Prepare(dc, CTLCOLOR_EDIT));
    const std::string shown = Shown();
    const std::vector<int> edges = Edges();
    const POINT origin = TextOrigin(edges.back());
    const auto draw = [&](const RECT& clip, uint16_t options) {
      ExtTextOut(dc, origin.x, origin.y, ETO_CLIPPED | options, &clip, shown.data(), shown.size(),
                 nullptr);
    };
    SetBkMode(dc, TRANSPARENT);
    draw(Field(), 0);
    if (anchor_ == caret_ || !(HasFocus() || Has(ES_NOHIDESEL))) return;

    const ScopedColors colors(dc, GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT));
    const RECT selection{edges[SelectionBegin()], 0, edges[SelectionEnd()], BaseUnits(font_).cy};
    draw(selection.Moved(origin).Intersection(Field()), ETO_OPAQUE);
  }

  std::string text_;
  int anchor_ = 0;
  int caret_ = 0;
  int scrolled_ = 0;  ///< Pixels of text left of the field.
  int limit_ = kDefaultLimit;
  bool modified_ = false;
};

}  // namespace

LRESULT EditProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ObjectWindowProc<Edit>(window, message, wparam, lparam);
}

}  // namespace brevon::window
