/*
 * Answers joystick queries through a replaceable source, with SDL as the default. The free
 * functions use gSource when one is set and otherwise a single CSdlJoysticks, which starts the SDL
 * subsystem on first need and opens devices on demand. The outcome of that start is remembered
 * until CloseJoysticks resets it.
 */
#include "platform/input/Joystick.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

// The SDL joystick subsystem, opened on first use; when it cannot start the
// machine simply has no joysticks.
class CSdlJoysticks : public IJoystickSource {
public:
  int DeviceCount() override {
    if (!Start()) return 0;
    SDL_JoystickUpdate();
    int n = SDL_NumJoysticks();
    // SDL reports an error as a negative count, which becomes 0 here.
    return n > 0 ? n : 0;
  }
  bool Read(int index, JoystickPosition& out) override {
    SDL_Joystick* j = Open(index);
    if (!j) return false;
    // The update comes before the attachment test so that a device just unplugged is noticed. On
    // failure out is left untouched.
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(j)) return false;
    out = JoystickPosition{};
    int axes = SDL_JoystickNumAxes(j);
    // Bounded by the array and by the device; axes the device lacks keep the value of a fresh
    // JoystickPosition.
    for (int a = 0; a < kJoystickAxes && a < axes; ++a) out.iAxis[a] = SDL_JoystickGetAxis(j, a);
    int buttons = SDL_JoystickNumButtons(j);
    for (int b = 0; b < kMaxJoystickButtons && b < buttons; ++b)
      if (SDL_JoystickGetButton(j, b)) out.uButtons |= 1u << b;
    return true;
  }
  bool GetCaps(int index, JoystickCaps& out) override {
    SDL_Joystick* j = Open(index);
    if (!j) return false;
    out = JoystickCaps{};
    int axes = SDL_JoystickNumAxes(j);
    for (int a = 0; a < kJoystickAxes; ++a) {
      // The range of SDL's signed 16-bit axis values, set even for missing axes; uAxisPresent
      // tells which exist. Two axes give 3.
      out.iAxisMin[a] = -32768;
      out.iAxisMax[a] = 32767;
      if (a < axes) out.uAxisPresent |= 1u << a;
    }
    int buttons = SDL_JoystickNumButtons(j);
    out.iButtonCount = buttons < kMaxJoystickButtons ? (buttons > 0 ? buttons : 0) : kMaxJoystickButtons;
    return true;
  }
  void Close() {
    // Devices are closed before the subsystem that owns them is shut down.
    for (SDL_Joystick*& j : pOpen)
      if (j) {
        SDL_JoystickClose(j);
        j = nullptr;
      }
    if (bStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    bStarted = false;
    // Lets a later query start the subsystem again.
    bTried = false;
  }

private:
  bool Start() {
    if (bTried) return bStarted;
    // Set before the checks below, so a refused or failed start is not retried on each query.
    bTried = true;
    // A headless run asks for no devices at all.
    const char* v = std::getenv("SDL_VIDEODRIVER");
    if (v && std::strcmp(v, "dummy") == 0) return false;
    bStarted = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    return bStarted;
  }
  SDL_Joystick* Open(int index) {
    if (index < 0 || index > 1 || !Start()) return nullptr;
    // A handle to an unplugged device never recovers. Dropping it lets the line below open
    // whatever device now has this index.
    if (pOpen[index] && !SDL_JoystickGetAttached(pOpen[index])) {
      SDL_JoystickClose(pOpen[index]);
      pOpen[index] = nullptr;
    }
    if (!pOpen[index] && index < SDL_NumJoysticks()) pOpen[index] = SDL_JoystickOpen(index);
    return pOpen[index];
  }
  bool bTried = false, bStarted = false;
  SDL_Joystick* pOpen[2] = {nullptr, nullptr};
};

CSdlJoysticks& Backend() {
  static CSdlJoysticks s;
  return s;
}

// Not owned: a source must stay alive while it is set. Null brings back the SDL backend.
IJoystickSource* gSource = nullptr;
IJoystickSource& Source() { return gSource ? *gSource : static_cast<IJoystickSource&>(Backend()); }

}  // namespace

int GetJoystickDeviceCount() { return Source().DeviceCount(); }
bool ReadJoystick(int index, JoystickPosition& out) { return Source().Read(index, out); }
bool GetJoystickCaps(int index, JoystickCaps& out) { return Source().GetCaps(index, out); }
void SetJoystickSource(IJoystickSource* source) { gSource = source; }
// Closes the SDL backend even while another source is set, and leaves that source in place.
void CloseJoysticks() { Backend().Close(); }

}  // namespace plat
