// The program's staged start and its tear-down. Each stage that succeeds is undone at the end, and
// only what is still open then is closed.
#include "agent/solo/solo_agent.h"
#include "common/dialogs.h"
#include "foundation/format.h"
#include "platform/controls.h"
#include "platform/draw/icon.h"
#include "platform/draw/object.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/paint.h"
#include "services/ids/pictures.h"
#include "services/resources.h"

namespace brevon::agent {

SoloAgent::SoloAgent(HINSTANCE instance, HINSTANCE previous) : agent_(NewAgent(*this, false)) {
  agent_.instance = instance;
  agent_.previous_instance = previous;
  agent_.no_log_file = true;
  LibraryData<SoloAgent*>() = this;
}

SoloAgent::~SoloAgent() { LibraryData<SoloAgent*>() = nullptr; }

int16_t SoloAgent::WinMain(int16_t show_state) {
  DEFENCESTART();
  const ScopeExit quit(DEFENCEQUIT);
  resources_ = RESOURCEGETHANDLE();
  if (!resources_) return 0;
  if (!AGENTINIT()) {
    ShowError();
    return 0;
  }
  const ScopeExit exit(AGENTEXIT);
  if (agent_.previous_instance) {
    Put(kLevelError, kLineShown, ids::kAlreadyRunning, ProgramName(agent_));
    return 0;
  }
  if (!CreateMainWindow(show_state)) {
    ShowError();
    UnregisterClass(kWindowClass, agent_.instance);
    return 0;
  }
  const bool claimed = StartAgent();
  if (claimed) RunMessageLoop();
  TearDown();
  return claimed;
}

bool SoloAgent::CreateMainWindow(int16_t show_state) {
  const WNDCLASS window_class{.style = CS_HREDRAW | CS_VREDRAW,
                              .lpfnWndProc = AGENTWNDPROC,
                              .hInstance = agent_.instance,
                              .hIcon = LoadIcon(resources_, ids::kAgentIcon),
                              .hCursor = RESOURCELOADCURSOR(nullptr, IDC_ARROW),
                              .hbrBackground = GetStockObject(WHITE_BRUSH),
                              .lpszClassName = kWindowClass};
  if (!RegisterClass(&window_class)) return Fail(RV_UserError, "RegisterClass");
  const HMENU menu = LoadMenu(resources_, ids::kAgentMenu);
  if (!menu) return Fail(RV_UserError, "LoadMenu");
  const HWND window = CreateWindow(kWindowClass, agent_.caption.c_str(),
                                   WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, nullptr, menu, agent_.instance);
  if (!window) {
    DestroyMenu(menu);
    return Fail(RV_UserError, "CreateWindow");
  }
  ShowWindow(window, show_state);
  UpdateWindow(window);
  return true;
}

// A failure leaves the window open with its log, so that the user can read why, change the
// preferences and exit. Without a screen nobody reads the window, so the reasons are told in boxes
// too, which then go to standard error. A mailbox that the agent cannot claim ends the program: it
// is served by another, or by none until somebody clears the way. Its log and its numbers in the
// profile are then the other's, and are left as they were: the log opens only once the mailbox is
// claimed.
bool SoloAgent::StartAgent() {
  started_ = AGENTSTART();
  bool ready = started_;
  Put(kLevelProgress, kLineForced, ids::kAgentStarting);
  if (ready) ready = gray_dialogs_ = UIGRAYDIALOGINIT(agent_.window);
  if (ready) ready = session_open_ = AGENTOPENSESSION();
  if (!ready && agent_.unclaimed) {
    ShowWindow(agent_.window, SW_HIDE);
    ShowError();
    return false;
  }
  const bool unlogged = ready && !OpenHeldLog();
  if (unlogged) ready = false;
  if (ready) ready = SetTitle();
  if (!ready) {
    const ScopedValue boxed(boxed_, !HasDisplay());
    ShowError();
    // A log that cannot be opened fails the start as a start of the engine that fails does: the
    // mailbox is left for a copy that can serve it.
    if (unlogged) {
      UndoStages();
      agent_.claim.reset();
    }
    agent_.state = AGENT_FAILED;
    Put(kLevelProgress, kLineForced, ids::kStartFailed);
  }
  if (AGENTPUMPMESSAGE()) return true;
  if (ready) PostMessage(agent_.window, WM_COMMAND, ids::kStartCommand);
  return true;
}

void SoloAgent::RunMessageLoop() {
  MSG message;
  while (agent_.state != AGENT_QUIT && GetMessage(&message)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

void SoloAgent::UndoStages() {
  if (std::exchange(session_open_, false)) AGENTCLOSESESSION();
  if (std::exchange(gray_dialogs_, false)) UIGRAYDIALOGUNINIT(agent_.window);
  if (std::exchange(started_, false)) AGENTSTOP();
}

void SoloAgent::TearDown() {
  UndoStages();
  if (IsWindow(agent_.window)) DestroyWindow(agent_.window);
  UnregisterClass(kWindowClass, agent_.instance);
  MSG quit;
  PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // What the window's end posted.
}

bool SoloAgent::SetTitle() {
  std::string format;
  if (!LoadSystemString(ids::kWindowTitle, format)) return false;
  const std::string title =
      agent_.caption + FormatPositional(format, PackArgs(agent_.settings.agent_name));
  SetWindowText(agent_.window, title.substr(0, kTextSize - 1).c_str());
  return true;
}

}  // namespace brevon::agent

int16_t WINMAIN(HINSTANCE instance, HINSTANCE previous, const char*, int16_t show_state) {
  return brevon::agent::SoloAgent(instance, previous).WinMain(show_state);
}
