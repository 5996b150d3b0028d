/*
 * Shows an animated cursor during long work and lets the user break the work off with Escape.
 * Waits nest: `OSWAIT` and `OSUNWAIT` count levels, and only the outermost pair swaps the cursor
 * and puts the old one back. No timer drives the animation, so a frame turns only when one of
 * these calls comes in, and long work has to keep calling `OSREWAIT`. The state is one
 * `Hourglass`, whose frames `LoadWaitCursors` must load first.
 */
#include "foundation/isolat/display/wait_cursor.h"

#include <array>

#include "foundation/error_display.h"
#include "foundation/isolat/library.h"
#include "foundation/wait.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/input.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "services/ids/errors.h"
#include "services/ids/pictures.h"
#include "services/resources.h"

namespace brevon::isolat {
namespace {

constexpr uint32_t kFrameTime = 500;  // ms

/// Whether Escape was pressed since this was last asked.
bool TakeEscape() { return GetAsyncKeyState(VK_ESCAPE) & 1; }

class Hourglass {
 public:
  bool Load() {
    uint16_t id = ids::kFirstWaitCursor;
    for (HCURSOR& frame : frames_) {
      frame = RESOURCELOADCURSOR(RESOURCEGETHANDLE(), id++);
      if (!frame) return Fail(RV_UserError);
    }
    return true;
  }

  void Open() {
    // Uses up an Escape from before this call, which the next check would otherwise take for a
    // wish to stop.
    TakeEscape();
    if (levels_++ > 0) return Turn();
    frame_ = 0;
    previous_ = SetCursor(frames_[frame_]);
    ShowCursor(true);
    turned_at_ = GetTickCount();
  }

  /// True when the user chose to stop.
  bool Continue(bool check_escape) {
    if (levels_ == 0) return false;
    // `check_escape` is tested first, so a call that does not ask about Escape leaves the key
    // press for a later one.
    if (check_escape && TakeEscape() && AskToStop()) {
      // Ends all levels at once. The `OSUNWAIT` calls that still follow find 0 and do not restore
      // the cursor a second time.
      levels_ = 0;
      Restore();
      return true;
    }
    Turn();
    return false;
  }

  void Close() {
    if (levels_ == 0) return;
    if (--levels_ > 0) return Turn();
    Restore();
  }

 private:
  void Turn() {
    const uint32_t now = GetTickCount();
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000100 it
    // gives 512, which is enough for a turn.
    if (now - turned_at_ < kFrameTime) return;
    frame_ = (frame_ + 1) % frames_.size();
    SetCursor(frames_[frame_]);
    turned_at_ = now;
  }

  void Restore() const {
    SetCursor(previous_);
    ShowCursor(false);
  }

  bool AskToStop() const {
    SetCursor(previous_);
    // Keys typed during the work would otherwise answer the question.
    OSKEYFLUSHBUFFER();
    const int16_t answer = _OSMESSAGE(nullptr, RESOURCEGETHANDLE(), TheLibrary().caption.c_str(),
                                      ids::kGoOnQuestion, MB_YESNO | MB_ICONQUESTION);
    // 0 means that the question's text could not be loaded. That error is dropped and the work
    // goes on.
    if (answer == 0) OSERRORCLEARERROR();
    if (answer != IDNO) SetCursor(frames_[frame_]);
    return answer == IDNO;
  }

  std::array<HCURSOR, ids::kWaitCursorFrames> frames_;
  size_t frame_ = 0;
  uint32_t turned_at_ = 0;
  int levels_ = 0;
  HCURSOR previous_;
};

}  // namespace

bool LoadWaitCursors() { return LibraryData<Hourglass>().Load(); }

}  // namespace brevon::isolat

using brevon::LibraryData;
using brevon::isolat::Hourglass;

void OSWAIT() { LibraryData<Hourglass>().Open(); }
BOOL OSREWAIT(BOOL check_escape) { return LibraryData<Hourglass>().Continue(check_escape); }
void OSUNWAIT() { LibraryData<Hourglass>().Close(); }

BOOL OSKEYFLUSHBUFFER() {
  MSG message;
  while (PeekMessage(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    if (message.message == WM_QUIT) {  // No filter holds it back, and it is not ours to drop.
      // The loop must end here, or it would fetch the reposted message again and again.
      PostQuitMessage(static_cast<int16_t>(message.wParam));
      break;
    }
  }
  return false;
}
