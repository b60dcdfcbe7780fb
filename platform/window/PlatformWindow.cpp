#include "platform/window/PlatformWindow.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/PlatformClock.h"
#include "platform/PlatformDebug.h"
#include "platform/input/InputHooks.h"
#include "platform/input/KeyState.h"
#include "platform/input/KeyTable.h"
#include "platform/input/WindowInput.h"
#include "platform/window/PictureFit.h"

namespace plat {
namespace {

struct WindowState {
  bool bOpen = false;
  WindowBackend backend = WindowBackend::Null;
  SDL_Window* pWindow = nullptr;
  std::deque<WindowEvent> queue;  // posted events and translated ones not yet taken
  std::string sTitle;
  int iWidth = 0, iHeight = 0;
  bool bPopup = false;
  bool bWatching = false;
  // The picture the window shows scaled (0 x 0: none).
  int iPictureWidth = 0, iPictureHeight = 0;
  // The null backend's cursor (window pixels) and focus.
  int iCursorX = 0, iCursorY = 0;
  bool bForeground = true;
};

WindowState& State() {
  static WindowState s;
  return s;
}

void Push(const WindowEvent& e) { State().queue.push_back(e); }

void WindowSize(int& width, int& height) {
  WindowState& s = State();
  if (s.pWindow) SDL_GetWindowSize(s.pWindow, &s.iWidth, &s.iHeight);
  width = s.iWidth;
  height = s.iHeight;
}

// Window points (SDL's window units, which are the drawable's pixels for a
// window without high-DPI backing) against the picture's place in them.
bool CurrentFit(PictureRect& fit) {
  WindowState& s = State();
  if (s.iPictureWidth <= 0 || s.iPictureHeight <= 0) return false;
  int w = 0, h = 0;
  WindowSize(w, h);
  fit = FitPicture(w, h, s.iPictureWidth, s.iPictureHeight);
  return fit.iWidth > 0;
}

int ButtonVirtualKey(int button) {
  return button == 1 ? VKey::LButton : button == 2 ? VKey::RButton : button == 3 ? VKey::MButton : 0;
}

int SdlButton(uint8_t b) { return b == SDL_BUTTON_LEFT ? 1 : b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 3 : 0; }

// Runs as SDL takes each event in, before anything reads the queue: the key
// state is current even for a loop that only polls.
int KeyStateWatch(void*, SDL_Event* ev) {
  switch (ev->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!ev->key.repeat)
        NoteKeyTransition(VirtualKeyFromScancode(ev->key.keysym.scancode), ev->type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      NoteKeyTransition(ButtonVirtualKey(SdlButton(ev->button.button)), ev->type == SDL_MOUSEBUTTONDOWN);
      break;
    default:
      break;
  }
  return 1;
}

void SyncToggles() {
  SDL_Keymod m = SDL_GetModState();
  SetKeyToggled(VKey::Capital, (m & KMOD_CAPS) != 0);
  SetKeyToggled(VKey::NumLock, (m & KMOD_NUM) != 0);
}

// The window procedure's share of one key transition, after the hooks.
void DeliverKey(int vk, bool down, bool repeat) {
  RunKeyboardHooks(vk, !down, down ? repeat : true);
  if (!down) return;
  WindowEvent e;
  e.type = WindowEventType::KeyDown;
  e.iKey = vk;
  Push(e);
  // Control characters come with their key, as the typed-text stream
  // carries printable text only.
  if (vk == VKey::Back || vk == VKey::Tab || vk == VKey::Return || vk == VKey::Escape) {
    WindowEvent c;
    c.type = WindowEventType::Char;
    c.iChar = vk;
    Push(c);
  }
}

void DeliverButton(int button, bool down, int x, int y) {
  if (button == 0) return;
  RunMouseHooks(button, !down, x, y);
  WindowEvent e;
  e.type = down ? WindowEventType::ButtonDown : WindowEventType::ButtonUp;
  e.iButton = button - 1;
  e.iX = x;
  e.iY = y;
  Push(e);
}

// An interrupt or termination signal asks the window to close, so the
// program shuts down through its normal path (settings, caches written).
// The first one is also kept for loops that run without the window's
// events. A repeat changes nothing: supervisors such as timeout send the
// signal to the process and again to its group, and the two must not
// become a kill without the shutdown.
volatile std::sig_atomic_t gCloseSignal = 0;
volatile std::sig_atomic_t gCloseSignalNumber = 0;
void OnCloseSignal(int number) {
  if (gCloseSignalNumber == 0) gCloseSignalNumber = number;
  gCloseSignal = 1;
}

void TakeCloseSignal() {
  if (!gCloseSignal) return;
  gCloseSignal = 0;
  WindowEvent e;
  e.type = WindowEventType::Close;
  Push(e);
}

// Moves whatever SDL has into our queue as our own records.
void DrainSdl() {
  TakeCloseSignal();
  WindowState& s = State();
  if (s.backend != WindowBackend::Sdl) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    WindowEvent e;
    switch (ev.type) {
      case SDL_QUIT:
        e.type = WindowEventType::Close;
        Push(e);
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            e.type = WindowEventType::Size;
            e.iWidth = ev.window.data1;
            e.iHeight = ev.window.data2;
            Push(e);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            e.type = WindowEventType::Activate;
            e.bActive = true;
            Push(e);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            e.type = WindowEventType::Activate;
            e.bActive = false;
            Push(e);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            e.type = WindowEventType::Activate;
            e.bActive = false;
            e.bMinimized = true;
            Push(e);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            e.type = WindowEventType::Paint;
            Push(e);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            e.type = WindowEventType::Close;
            Push(e);
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        int vk = VirtualKeyFromScancode(ev.key.keysym.scancode);
        if (vk == 0) break;
        if (!ev.key.repeat) NoteTakenKeyTransition(vk, ev.type == SDL_KEYDOWN);
        CHandledInput handled(GetTakenModifiers());
        DeliverKey(vk, ev.type == SDL_KEYDOWN, ev.key.repeat != 0);
        break;
      }
      case SDL_TEXTINPUT: {
        unsigned char ch = static_cast<unsigned char>(ev.text.text[0]);
        if (ch != 0 && ch < 0x80) {
          e.type = WindowEventType::Char;
          e.iChar = ch;
          Push(e);
        }
        break;
      }
      case SDL_MOUSEMOTION:
        e.type = WindowEventType::MouseMove;
        e.iX = ev.motion.x;
        e.iY = ev.motion.y;
        WindowToClient(e.iX, e.iY);
        Push(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // The window class asks for no double clicks: every press is a
        // plain press.
        int x = ev.button.x, y = ev.button.y;
        WindowToClient(x, y);
        const int button = SdlButton(ev.button.button);
        NoteTakenKeyTransition(ButtonVirtualKey(button), ev.type == SDL_MOUSEBUTTONDOWN);
        CHandledInput handled(GetTakenModifiers());
        DeliverButton(button, ev.type == SDL_MOUSEBUTTONDOWN, x, y);
        break;
      }
      case SDL_MOUSEWHEEL:
        e.type = WindowEventType::Wheel;
        e.iWheel = ev.wheel.y * 120;
        if (e.iWheel != 0) Push(e);
        break;
      default:
        break;
    }
  }
}

bool DummyVideoRequested() {
  const char* v = std::getenv("SDL_VIDEODRIVER");
  return v && std::strcmp(v, "dummy") == 0;
}

// SDL's video on the display the user named. Left to itself SDL falls back
// to its invisible off-screen driver when the X server does not answer at
// once (a busy one may not): the program would run with no window to see.
// So an X display is asked for by name, a few times; when it still does
// not answer, the program runs on the null window and says so.
bool InitVideo() {
  const bool x11 = std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER");
  if (!x11) return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  bool up = false;
  for (int attempt = 0; attempt < 10 && !up; ++attempt) {
    if (attempt > 0) SDL_Delay(200);
    up = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!up) {
      const std::string line = std::string("Window: the X display ") + std::getenv("DISPLAY") + " did not answer (" +
                               SDL_GetError() + ").\n";
      DebugOutput(line.c_str());
    }
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
  return up;
}

}  // namespace

bool CreateMainWindow(const char* title, int clientWidth, int clientHeight, bool forceNull) {
  WindowState& s = State();
  if (s.bOpen) return true;
  s.sTitle = title ? title : "";
  s.iWidth = clientWidth;
  s.iHeight = clientHeight;
  s.backend = WindowBackend::Null;
  bool wantSdl = !forceNull && !DummyVideoRequested();
  if (wantSdl && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))) {
    if (InitVideo()) {
      s.pWindow = SDL_CreateWindow(s.sTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                                   clientHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
      if (s.pWindow) {
        s.backend = WindowBackend::Sdl;
        SDL_StartTextInput();
        SDL_AddEventWatch(KeyStateWatch, nullptr);
        s.bWatching = true;
        SyncToggles();
      } else {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      }
    }
  }
  s.bOpen = true;
  CatchCloseSignals();
  // The window starts active, as a freshly shown window is.
  WindowEvent a;
  a.type = WindowEventType::Activate;
  a.bActive = true;
  Push(a);
  return true;
}

void CatchCloseSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnCloseSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

int GetCloseSignal() { return gCloseSignalNumber; }

void DestroyMainWindow() {
  WindowState& s = State();
  if (!s.bOpen) return;
  if (s.bWatching) {
    SDL_DelEventWatch(KeyStateWatch, nullptr);
    s.bWatching = false;
  }
  if (s.pWindow) {
    SDL_DestroyWindow(s.pWindow);
    s.pWindow = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  s.queue.clear();
  s.bOpen = false;
  s.iPictureWidth = s.iPictureHeight = 0;
  s.backend = WindowBackend::Null;
  s.bForeground = true;
  ResetKeyStates();
}

bool HasMainWindow() { return State().bOpen; }

void* GetMainWindowHandle() { return HasMainWindow() ? &State() : nullptr; }

void* GetInstanceHandle() {
  static int instance;
  return &instance;
}
WindowBackend GetWindowBackend() { return State().backend; }

bool PeekWindowEvent() {
  DrainSdl();
  return !State().queue.empty();
}

bool PollWindowEvent(WindowEvent& out) {
  DrainSdl();
  WindowState& s = State();
  if (s.queue.empty()) return false;
  out = s.queue.front();
  s.queue.pop_front();
  if (out.type == WindowEventType::Size) {
    s.iWidth = out.iWidth;
    s.iHeight = out.iHeight;
    // The program lays itself out in its client area, the picture while
    // one is shown, not in the window's pixels around it.
    GetClientSize(out.iWidth, out.iHeight);
  }
  return true;
}

bool WaitWindowEvent(uint32_t timeoutMs) {
  if (PeekWindowEvent()) return true;
  WindowState& s = State();
  if (s.backend == WindowBackend::Sdl) {
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs))) DrainSdl();
  } else if (timeoutMs > 0) {
    // Slept in short slices so a close signal is answered promptly.
    for (uint32_t left = timeoutMs; left > 0 && !gCloseSignal;) {
      uint32_t slice = left < 10 ? left : 10;
      SleepMs(slice);
      left -= slice;
    }
    TakeCloseSignal();
  }
  return !s.queue.empty();
}

void PostWindowEvent(const WindowEvent& event) { Push(event); }

void SetWindowTitle(std::string_view title) {
  WindowState& s = State();
  s.sTitle.assign(title);
  if (s.pWindow) SDL_SetWindowTitle(s.pWindow, s.sTitle.c_str());
}

std::string_view GetWindowTitle() { return State().sTitle; }

void ShowSystemCursor(bool show) {
  if (State().backend == WindowBackend::Sdl) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void RaiseMainWindow() {
  WindowState& s = State();
  if (s.pWindow) {
    SDL_RestoreWindow(s.pWindow);
    SDL_RaiseWindow(s.pWindow);
  }
}

void SetWindowPopup(bool popup) {
  WindowState& s = State();
  s.bPopup = popup;
  if (s.pWindow) SDL_SetWindowBordered(s.pWindow, popup ? SDL_FALSE : SDL_TRUE);
}

void GetClientSize(int& width, int& height) {
  WindowState& s = State();
  if (s.iPictureWidth > 0 && s.iPictureHeight > 0) {
    width = s.iPictureWidth;
    height = s.iPictureHeight;
    return;
  }
  WindowSize(width, height);
}

void GetWindowPixelSize(int& width, int& height) { WindowSize(width, height); }

void SetWindowPicture(int width, int height) {
  WindowState& s = State();
  int oldWidth = 0, oldHeight = 0;
  GetClientSize(oldWidth, oldHeight);
  const bool shown = width > 0 && height > 0;
  s.iPictureWidth = shown ? width : 0;
  s.iPictureHeight = shown ? height : 0;
  // A new picture size is a new client size, told as a window's resize is
  // (the event carries the window's pixels, as every size event does).
  int newWidth = 0, newHeight = 0;
  GetClientSize(newWidth, newHeight);
  if (s.bOpen && (newWidth != oldWidth || newHeight != oldHeight)) {
    WindowEvent e;
    e.type = WindowEventType::Size;
    WindowSize(e.iWidth, e.iHeight);
    Push(e);
  }
}

bool GetWindowPicture(int& width, int& height) {
  WindowState& s = State();
  width = s.iPictureWidth;
  height = s.iPictureHeight;
  return width > 0 && height > 0;
}

void WindowToClient(int& x, int& y) {
  PictureRect fit;
  if (CurrentFit(fit)) WindowPointToPicture(fit, State().iPictureWidth, State().iPictureHeight, x, y);
}

void ClientToWindow(int& x, int& y) {
  PictureRect fit;
  if (CurrentFit(fit)) PicturePointToWindow(fit, State().iPictureWidth, State().iPictureHeight, x, y);
}

bool IsKeyHeld(int virtualKey) {
  if (virtualKey <= 0 || virtualKey >= 256) return false;
  if (IsAnsweredByHandledInput(virtualKey)) return IsKeyDownNoQuery(virtualKey);
  PumpInputBackend();
  if (IsKeyDownNoQuery(virtualKey)) return true;
  if (State().backend == WindowBackend::Sdl) {
    // The live keyboard state also knows keys held since before the window
    // saw any event (F12 held at start-up).
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
      if (keys[sc] && VirtualKeyFromScancode(sc) == virtualKey) return true;
  }
  return false;
}

void PumpInputBackend() {
  if (State().backend == WindowBackend::Sdl) SDL_PumpEvents();
}

bool GetCursorClientPos(int& x, int& y) {
  WindowState& s = State();
  if (!s.bOpen) return false;
  if (s.backend == WindowBackend::Sdl) {
    // Over the window, the position its own events report: a window's
    // place on the desktop is not always known (no window manager placed
    // it), and the events are relative to the window whatever its place.
    if (SDL_GetMouseFocus() == s.pWindow) {
      SDL_GetMouseState(&x, &y);
      WindowToClient(x, y);
      return true;
    }
    // Elsewhere the global position less the window's own, so a cursor
    // outside the window still reads (negative or beyond the client size).
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(s.pWindow, &wx, &wy);
    x = gx - wx;
    y = gy - wy;
    WindowToClient(x, y);
    return true;
  }
  x = s.iCursorX;
  y = s.iCursorY;
  WindowToClient(x, y);
  return true;
}

void SetCursorClientPos(int x, int y) {
  WindowState& s = State();
  if (!s.bOpen) return;
  ClientToWindow(x, y);
  if (s.backend == WindowBackend::Sdl) {
    SDL_WarpMouseInWindow(s.pWindow, x, y);
    return;
  }
  s.iCursorX = x;
  s.iCursorY = y;
}

bool IsMainWindowForeground() {
  WindowState& s = State();
  if (!s.bOpen) return false;
  if (s.backend == WindowBackend::Sdl) return SDL_GetKeyboardFocus() == s.pWindow;
  return s.bForeground;
}

void SetNullWindowForeground(bool foreground) { State().bForeground = foreground; }

void InjectKey(int virtualKey, bool down, bool repeat) {
  if (virtualKey <= 0 || virtualKey >= 256) return;
  if (!repeat || !down) {
    NoteKeyTransition(virtualKey, down);
    NoteTakenKeyTransition(virtualKey, down);
  }
  CHandledInput handled(GetTakenModifiers());
  DeliverKey(virtualKey, down, repeat);
}

void InjectMouseButton(int button, bool down, int windowX, int windowY) {
  NoteKeyTransition(ButtonVirtualKey(button), down);
  NoteTakenKeyTransition(ButtonVirtualKey(button), down);
  WindowState& s = State();
  s.iCursorX = windowX;
  s.iCursorY = windowY;
  WindowToClient(windowX, windowY);
  CHandledInput handled(GetTakenModifiers());
  DeliverButton(button, down, windowX, windowY);
}

void InjectMouseMove(int windowX, int windowY) {
  WindowState& s = State();
  s.iCursorX = windowX;
  s.iCursorY = windowY;
  WindowEvent e;
  e.type = WindowEventType::MouseMove;
  e.iX = windowX;
  e.iY = windowY;
  WindowToClient(e.iX, e.iY);
  Push(e);
}

}  // namespace plat
