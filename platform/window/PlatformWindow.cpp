#include "platform/window/PlatformWindow.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/PlatformClock.h"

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
  bool bKeyHeld[256] = {};
};

WindowState& State() {
  static WindowState s;
  return s;
}

int TranslateKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return VKey::F1 + (k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + (k - SDLK_KP_1);
  switch (k) {
    case SDLK_KP_0: return 0x60;
    case SDLK_BACKSPACE: return VKey::Back;
    case SDLK_TAB: return VKey::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VKey::Return;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VKey::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VKey::Control;
    case SDLK_LALT:
    case SDLK_RALT: return VKey::Menu;
    case SDLK_PAUSE: return VKey::Pause;
    case SDLK_ESCAPE: return VKey::Escape;
    case SDLK_SPACE: return VKey::Space;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return VKey::Left;
    case SDLK_UP: return VKey::Up;
    case SDLK_RIGHT: return VKey::Right;
    case SDLK_DOWN: return VKey::Down;
    case SDLK_PRINTSCREEN: return VKey::Snapshot;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return VKey::Delete;
    case SDLK_MINUS: return 0xBD;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    default: return 0;
  }
}

void Push(const WindowEvent& e) { State().queue.push_back(e); }

// An interrupt or termination signal asks the window to close, so the
// program shuts down through its normal path (settings, caches written).
volatile std::sig_atomic_t gCloseSignal = 0;
void OnCloseSignal(int) { gCloseSignal = 1; }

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
        int vk = TranslateKey(ev.key.keysym.sym);
        if (vk > 0 && vk < 256) s.bKeyHeld[vk] = ev.type == SDL_KEYDOWN;
        if (ev.type == SDL_KEYUP || vk == 0) break;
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
        Push(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        // Double clicks reach the window as plain presses only once.
        if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.clicks > 1 && (ev.button.clicks % 2) == 0) break;
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::ButtonDown : WindowEventType::ButtonUp;
        e.iButton = b;
        e.iX = ev.button.x;
        e.iY = ev.button.y;
        Push(e);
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
      s.pWindow = SDL_CreateWindow(s.sTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                                   clientHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
      if (s.pWindow) {
        s.backend = WindowBackend::Sdl;
        SDL_StartTextInput();
      } else {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      }
    }
  }
  s.bOpen = true;
  struct sigaction sa {};
  sa.sa_handler = OnCloseSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // The window starts active, as a freshly shown window is.
  WindowEvent a;
  a.type = WindowEventType::Activate;
  a.bActive = true;
  Push(a);
  return true;
}

void DestroyMainWindow() {
  WindowState& s = State();
  if (!s.bOpen) return;
  if (s.pWindow) {
    SDL_DestroyWindow(s.pWindow);
    s.pWindow = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  s.queue.clear();
  s.bOpen = false;
  s.backend = WindowBackend::Null;
  std::memset(s.bKeyHeld, 0, sizeof(s.bKeyHeld));
}

bool HasMainWindow() { return State().bOpen; }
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
  if (s.pWindow) SDL_GetWindowSize(s.pWindow, &s.iWidth, &s.iHeight);
  width = s.iWidth;
  height = s.iHeight;
}

bool IsKeyHeld(int virtualKey) {
  if (virtualKey <= 0 || virtualKey >= 256) return false;
  DrainSdl();
  if (State().backend == WindowBackend::Sdl) {
    // The live keyboard state also knows keys held since before the window
    // saw any event (F12 held at start-up).
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    auto held = [keys](SDL_Scancode a, SDL_Scancode b) { return keys[a] != 0 || keys[b] != 0; };
    if (virtualKey >= 'A' && virtualKey <= 'Z' && keys[SDL_SCANCODE_A + (virtualKey - 'A')]) return true;
    if (virtualKey >= VKey::F1 && virtualKey <= VKey::F12 && keys[SDL_SCANCODE_F1 + (virtualKey - VKey::F1)])
      return true;
    if (virtualKey == VKey::Control && held(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL)) return true;
    if (virtualKey == VKey::Shift && held(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT)) return true;
    if (virtualKey == VKey::Menu && held(SDL_SCANCODE_LALT, SDL_SCANCODE_RALT)) return true;
  }
  return State().bKeyHeld[virtualKey];
}

}  // namespace plat
