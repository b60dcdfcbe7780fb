/*
 * Gathers keyboard, mouse and joystick input into one event list per step and tells how strongly
 * an action is held. The hooks add their events at once, while joystick changes wait in a pending
 * queue that Poll appends after the mouse motion events. Bindings turn a device and code into
 * actions, negated on release. GetEvents copies the list without emptying it, so EndFrame has to
 * follow or the same events would be delivered again. A free cursor holds back bound events, but
 * typed characters and raw left-button events still arrive.
 */
#include "core/input/InputMan.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/input/CharFromKey.h"
#include "core/settings/Settings.h"
#include "platform/PlatformClock.h"
#include "platform/input/InputHooks.h"
#include "platform/input/KeyState.h"
#include "platform/input/WindowInput.h"
#include "platform/window/PlatformWindow.h"

namespace {

CInputMan* gInputMan = nullptr;

constexpr int kMouseDevice = 3;
// Mouse codes 6 to 9 stand for motion towards negative x, positive x, negative y and positive y; 1
// to 3 are the buttons.
constexpr int kFirstMotionCode = 6;
constexpr int kLastMotionCode = 9;

bool AxisReported(const plat::JoystickCaps& caps, int axis) {
  // X and Y always count; the others only when the device has them.
  return axis < 2 || (caps.uAxisPresent & (1u << axis)) != 0;
}

}  // namespace

CInputMan* GetInputManager() { return gInputMan; }

CInputMan::CInputMan() {
  gInputMan = this;
  plat::GetCursorClientPos(iCursorX, iCursorY);
  vPending.reserve(kPendingLimit);
  vEvents.reserve(256);
  vEventModifiers.reserve(256);
}

CInputMan::~CInputMan() {
  Shutdown();
  // Another manager may have taken over the global since; it must then stay set.
  if (gInputMan == this) gInputMan = nullptr;
}

void CInputMan::Init(void* instance, void* window) {
  pInstance = instance;
  pWindow = window;
  // The hooks keep a raw pointer to this object, so it has to stay in place until Shutdown. The
  // handle tests keep a second Init from installing a hook twice.
  if (!iKeyboardHook) iKeyboardHook = plat::InstallKeyboardHook(&CInputMan::KeyboardHookProc, this);
  if (!iMouseHook) iMouseHook = plat::InstallMouseHook(&CInputMan::MouseHookProc, this);
  for (int j = 0; j < 2; ++j) {
    joyState[j] = plat::JoystickPosition{};
    joyCaps[j] = plat::JoystickCaps{};
    // This first reading is the baseline for later comparisons, so a button already down now sends
    // no press.
    bJoystickPresent[j] = plat::ReadJoystick(j, joyState[j]) ? 1 : 0;
    if (!plat::GetJoystickCaps(j, joyCaps[j])) joyCaps[j] = plat::JoystickCaps{};
  }
  bJoystickTimer = (bJoystickPresent[0] || bJoystickPresent[1]) ? 1 : 0;
  uLastJoystickPoll = plat::GetTimeMs();
}

void CInputMan::Shutdown() {
  if (iKeyboardHook) plat::RemoveInputHook(iKeyboardHook);
  if (iMouseHook) plat::RemoveInputHook(iMouseHook);
  // Zeroed handles let the destructor call this again after an explicit Shutdown without removing
  // a hook twice.
  iKeyboardHook = iMouseHook = 0;
  bJoystickTimer = 0;
}

void CInputMan::SetSensitivity(float x, float y) {
  fSensitivityX = x;
  fSensitivityY = y;
}

void CInputMan::Poll() {
  PumpJoysticks();
  // Uses the motion gathered up to now, so it must run before the reset below. What UpdateMouse
  // then measures reaches the axes at the next Poll.
  UpdateMouseAxes();
  iMotionX = iMotionY = 0;
  UpdateMouse();
  // Holding lasts for one Poll and has to be requested again for the next.
  bHoldMouse = 0;
  for (const InputEvent& e : vPending) AddEvent(e);
  vPending.clear();
}

void CInputMan::GetEvents(std::vector<InputEvent>& out) { out.insert(out.end(), vEvents.begin(), vEvents.end()); }

int CInputMan::GetEventModifiers(size_t index) const {
  return index < vEventModifiers.size() ? vEventModifiers[index] : -1;
}

void CInputMan::EndFrame() {
  vEvents.clear();
  vEventModifiers.clear();
}

// Both lists grow and empty together, so one index serves both.
void CInputMan::AddEvent(const InputEvent& e) {
  vEvents.push_back(e);
  vEventModifiers.push_back(plat::GetInputModifiers());
}

float CInputMan::GetActionValue(int action) {
  CSettings* s = GetCurrentSettings();
  if (!s) return 0.0f;
  float result = 0.0f;
  // The slot numbers are the device numbers KeyValue takes, and code 0 means unbound. The
  // strongest binding wins: a held key at 1.0 beats a stick at 0.4.
  for (int slot = 1; slot <= 5; ++slot) {
    int code = s->GetBinding(slot, action);
    if (code != 0) result = std::max(result, KeyValue(slot, code));
  }
  return result;
}

void CInputMan::PostBound(int device, int code, bool released, float x, float y, float value, bool pending) {
  for (const InputBinding& b : vBindings) {
    if (b.iDevice != device || b.iCode != code) continue;
    const InputEvent e{released ? -b.iAction : b.iAction, x, y, value};
    if (!pending) {
      AddEvent(e);
    } else {
      // Once the queue is full, this event and those for the remaining bindings are dropped.
      if (static_cast<int>(vPending.size()) >= kPendingLimit) return;
      vPending.push_back(e);
    }
  }
}

void CInputMan::PostInput(int device, int code, bool released, float value) {
  if (bFreeCursor) return;
  PostBound(device, code, released, 0.0f, 0.0f, value, true);
}

void CInputMan::PostDeviceInput(int device, int code, bool released, float x, float y, float scale) {
  // A typed character has action 0, the virtual key in fX and the character in fY: the A key
  // without modifiers gives 65 and 97. Keys that type nothing still send one, with fY 0.
  if (device == 1 && !released)
    AddEvent(InputEvent{0, static_cast<float>(code), static_cast<float>(CharFromKey(code)), scale});
  if (!bFreeCursor) PostBound(device, code, released, x, y, scale, false);
}

void CInputMan::KeyboardHookProc(void* self, int virtualKey, bool released, bool wasDown) {
  // Auto-repeat reaches the window procedure only.
  if (!released && wasDown) return;
  auto* im = static_cast<CInputMan*>(self);
  // The keyboard serves two binding slots, so each key is posted for both; only device 1 adds the
  // typed character, which keeps it to one per press.
  im->PostDeviceInput(1, virtualKey, released, -1.0f, -1.0f, 1.0f);
  im->PostDeviceInput(2, virtualKey, released, -1.0f, -1.0f, 1.0f);
}

void CInputMan::MouseHookProc(void* self, int button, bool released, int clientX, int clientY) {
  if (button < 1 || button > 3) return;
  auto* im = static_cast<CInputMan*>(self);
  // Recorded even while the cursor is free, so KeyValue keeps reporting the true button state.
  im->bButtonHeld[button - 1] = released ? 0 : 1;
  float x = static_cast<float>(clientX), y = static_cast<float>(clientY);
  im->PostDeviceInput(kMouseDevice, button, released, x, y, 1.0f);
  if (button == 1)
    im->AddEvent(InputEvent{released ? RawMouseCode::LeftRelease : RawMouseCode::LeftPress, x, y, 1.0f});
}

void CInputMan::UpdateMouse() {
  int x = iCursorX, y = iCursorY;
  if (!plat::GetCursorClientPos(x, y)) {
    // Without a window there is no cursor to follow.
    if (plat::HasMainWindow()) {
      DebugPrintf("CInputMan: Invalid Mouse Position!!!!\n");
      iMotionX = iMotionY = 0;
    }
    return;
  }
  // Added up rather than assigned, because GetMousePosition also comes through here between polls
  // and its share of the motion would be lost.
  iMotionX += x - iCursorX;
  iMotionY += y - iCursorY;
  if (bHoldMouse && !bFreeCursor && plat::IsMainWindowForeground()) {
    // The cursor goes back where it was, so motion keeps being measured
    // while it stays put.
    plat::SetCursorClientPos(iCursorX, iCursorY);
    return;
  }
  iCursorX = x;
  iCursorY = y;
}

float CInputMan::HalfAxis(float ax, float ay, int code) {
  switch (code) {
    case 6: return ax < 0.0f ? -ax : 0.0f;
    case 7: return ax > 0.0f ? ax : 0.0f;
    case 8: return ay < 0.0f ? -ay : 0.0f;
    case 9: return ay > 0.0f ? ay : 0.0f;
    default: return 0.0f;
  }
}

void CInputMan::UpdateMouseAxes() {
  // A sensitivity above the settings' limit would make the range zero or
  // negative; one pixel is the least it may be.
  float rangeX = std::max(1.0f, 60.0f - 45.0f * fSensitivityX);
  float rangeY = std::max(1.0f, 60.0f - 45.0f * fSensitivityY);
  // The range is the motion in pixels that counts as full strength: sensitivity 0.5 gives 60 -
  // 22.5 = 37.5, so 15 pixels make 0.4.
  float ax = std::clamp(static_cast<float>(iMotionX), -rangeX, rangeX) / rangeX;
  float ay = std::clamp(static_cast<float>(iMotionY), -rangeY, rangeY) / rangeY;
  for (int code = kFirstMotionCode; code <= kLastMotionCode; ++code) {
    float before = HalfAxis(fMouseAxisX, fMouseAxisY, code);
    float now = HalfAxis(ax, ay, code);
    if (before == now) continue;
    // A changed strength ends the old press before starting the new one: going from 0.4 to 0.8
    // sends a release with 0.4, then a press with 0.8. Steady motion sends nothing.
    if (before > 0.0f) PostDeviceInput(kMouseDevice, code, true, -1.0f, -1.0f, before);
    if (now > 0.0f) PostDeviceInput(kMouseDevice, code, false, -1.0f, -1.0f, now);
  }
  fMouseAxisX = ax;
  fMouseAxisY = ay;
}

bool CInputMan::GetMousePosition(int& x, int& y) {
  UpdateMouse();
  x = iCursorX;
  y = iCursorY;
  return true;
}

void CInputMan::GetNormalizedMousePosition(float& x, float& y) {
  int cx = 0, cy = 0, w = 0, h = 0;
  GetMousePosition(cx, cy);
  plat::GetClientSize(w, h);
  // Dividing both axes by the longer side keeps their scale equal: in an 800 by 600 window the
  // bottom right corner is (1, 0.75).
  int l = std::max(w, h);
  if (l == 0) {
    x = y = 0.0f;
    return;
  }
  x = static_cast<float>(2 * cx - w) / static_cast<float>(l);
  y = static_cast<float>(2 * cy - h) / static_cast<float>(l);
}

void CInputMan::SetMousePosition(int x, int y) {
  if (bFreeCursor || !plat::IsMainWindowForeground()) return;
  plat::SetCursorClientPos(x, y);
  // Reading the position back makes the jump the new reference, so the next UpdateMouse does not
  // count it as motion.
  plat::GetCursorClientPos(iCursorX, iCursorY);
}

void CInputMan::CenterMouse() {
  int w = 0, h = 0;
  plat::GetClientSize(w, h);
  SetMousePosition(w / 2, h / 2);
}

float CInputMan::AxisDirectionValue(const plat::JoystickCaps& caps, const plat::JoystickPosition& pos, int code) {
  if (code < kFirstAxisCode || code > kLastAxisCode) return 0.0f;
  // Codes come in pairs per axis, first towards the minimum, then towards the maximum: offset 3 is
  // axis 1 towards its maximum.
  int axis = (code - kFirstAxisCode) / 2;
  bool towardsMax = ((code - kFirstAxisCode) & 1) != 0;
  float m = static_cast<float>(caps.iAxisMin[axis]);
  float M = static_cast<float>(caps.iAxisMax[axis]);
  // Capabilities without a range (none read) give no direction at all.
  if (!(M > m)) return 0.0f;
  float p = static_cast<float>(pos.iAxis[axis]);
  float v;
  if (!towardsMax) {
    // The middle 0.8 percent of the range is dead. For 0 to 1000 the threshold is 496, so position
    // 248 gives (248 - 496) / (0 - 496) = 0.5.
    float t = m + (M - m) * 0.496f;
    v = p > t ? 0.0f : (p - t) / (m - t);
  } else {
    float t = m + (M - m) * 0.504f;
    v = p < t ? 0.0f : (p - t) / (M - t);
  }
  // A stick at full deflection thus stays just below the 1.0 of a key or button.
  return std::min(v, 0.99f);
}

float CInputMan::KeyValue(int device, int code) {
  switch (device) {
    case 1:
    case 2: return (plat::GetAsyncKeyState(code) & plat::kKeyDownBit) ? 1.0f : 0.0f;
    case 3:
      if (code >= 1 && code <= 3) return bButtonHeld[code - 1] ? 1.0f : 0.0f;
      return HalfAxis(fMouseAxisX, fMouseAxisY, code);
    case 4:
    case 5: {
      int j = device - 4;
      if (!bJoystickPresent[j]) return 0.0f;
      // Codes 1 to 32 are button bits and higher ones axis directions; the test below keeps the
      // shift from going negative.
      if (code > 32) return AxisDirectionValue(joyCaps[j], joyState[j], code);
      if (code < 1) return 0.0f;
      return (joyState[j].uButtons & (1u << (code - 1))) ? 1.0f : 0.0f;
    }
    default: return 0.0f;
  }
}

void CInputMan::PumpJoysticks() {
  if (!bJoystickTimer) return;
  uint32_t now = plat::GetTimeMs();
  // Unsigned subtraction stays right when the millisecond clock wraps round to 0.
  uint32_t elapsed = now - uLastJoystickPoll;
  if (elapsed < kJoystickPeriodMs) return;
  // Missed periods are not caught up: a read only tells the state now.
  uLastJoystickPoll = now - elapsed % kJoystickPeriodMs;
  JoystickTimerProc();
}

void CInputMan::JoystickTimerProc() {
  if (plat::GetJoystickDeviceCount() <= 0) return;
  for (int j = 0; j < 2; ++j) {
    plat::JoystickPosition now;
    // A failed read leaves the stored state alone, so no false releases are sent.
    if (!plat::ReadJoystick(j, now)) continue;
    const int slot = 4 + j;
    const plat::JoystickPosition& old = joyState[j];
    int buttons = std::clamp(joyCaps[j].iButtonCount, 0, plat::kMaxJoystickButtons);
    for (int b = 0; b < buttons; ++b) {
      bool was = (old.uButtons >> b) & 1u, is = (now.uButtons >> b) & 1u;
      if (was != is) PostInput(slot, b + 1, !is, 1.0f);
    }
    for (int code = kFirstAxisCode; code <= kLastAxisCode; ++code) {
      if (!AxisReported(joyCaps[j], (code - kFirstAxisCode) / 2)) continue;
      // Events treat a direction as a switch that is on from 0.5 upwards; the graded strength is
      // available through GetActionValue.
      bool was = AxisDirectionValue(joyCaps[j], old, code) >= 0.5f;
      bool is = AxisDirectionValue(joyCaps[j], now, code) >= 0.5f;
      if (was != is) PostInput(slot, code, !is, 1.0f);
    }
    // Stored only after both loops, because old refers to this same element and would otherwise
    // equal now.
    joyState[j] = now;
  }
}
