#pragma once
// The input manager: keyboard and mouse through the main thread's hooks,
// the cursor, and up to two joysticks polled every 20 ms of the clock on the
// main thread. It hands the world step a list of events (typed characters,
// raw left-button presses and releases, and while the cursor is not free the
// bound actions of keys, buttons, mouse motion and joysticks) and answers
// how strongly an action is held now through the settings' bindings.
//
// Device slots: 1 and 2 keyboard (virtual-key codes), 3 mouse (1 left,
// 2 right, 3 middle; 6 left, 7 right, 8 up, 9 down motion), 4 and 5
// joysticks 0 and 1 (buttons from 1, axis directions 33..44: X min/max,
// Y, Z, R, U, V).
#include <cstdint>
#include <vector>

#include "core/input/InputEvent.h"
#include "core/settings/InputBinding.h"
#include "core/input/ControlInterface.h"
#include "platform/input/Joystick.h"

namespace RawMouseCode {
// A left press reads as -0x10000001 (0xEFFFFFFF), a release as 0x10000001.
constexpr int32_t LeftPress = -0x10000001;
constexpr int32_t LeftRelease = 0x10000001;
}  // namespace RawMouseCode

class CInputMan : public CControlInterface, public IInputBindingTarget {
public:
  static constexpr int kPendingLimit = 100;
  static constexpr uint32_t kJoystickPeriodMs = 20;
  static constexpr int kFirstAxisCode = 33;
  static constexpr int kLastAxisCode = 44;

  // Becomes the one input manager (GetInputManager).
  CInputMan();
  ~CInputMan() override;
  CInputMan(const CInputMan&) = delete;
  CInputMan& operator=(const CInputMan&) = delete;

  // Installs the hooks and starts joystick polling when one is present.
  void Init(void* instance, void* window);
  // Removes the hooks and stops the joystick polling (the destructor does
  // it too).
  void Shutdown();

  // CControlInterface: the start of a step, its events, its end.
  void Poll() override;
  void GetEvents(std::vector<InputEvent>& out) override;
  int GetEventModifiers(size_t index) const override;
  void EndFrame() override;
  float GetActionValue(int action) override;

  // IInputBindingTarget, filled by CSettings::ApplyToInput.
  void ClearBindings() override { vBindings.clear(); }
  void SetSensitivity(float x, float y) override;
  void AddBinding(const InputBinding& binding) override { vBindings.push_back(binding); }

  // One joystick-style input mapped through the bindings into the pending
  // queue (dropped when the queue is full or the cursor is free).
  void PostInput(int device, int code, bool released, float value);
  // Keyboard and mouse input: a typed-character event for a keyboard press
  // (slot 1), then the bound actions unless the cursor is free.
  void PostDeviceInput(int device, int code, bool released, float x, float y, float scale);

  // Runs the joystick read when 20 ms of the clock have passed since the
  // last; the main loop calls it between steps, Poll at each step.
  void PumpJoysticks();
  // The joystick read itself (public for tests).
  void JoystickTimerProc();

  // Updates the cursor and returns its client position.
  bool GetMousePosition(int& x, int& y) override;
  // ((2x - w) / L, (2y - h) / L), L the larger of the client sizes.
  void GetNormalizedMousePosition(float& x, float& y);
  void GetMouseAxes(float& x, float& y) const {
    x = fMouseAxisX;
    y = fMouseAxisY;
  }
  void HoldMouseThisFrame() { bHoldMouse = 1; }
  void SetMousePosition(int x, int y);
  void CenterMouse();
  void SetFreeCursor(bool free) { bFreeCursor = free ? 1 : 0; }
  bool IsCursorFree() const { return bFreeCursor != 0; }
  // Suspends or resumes command input (the avatar's look input).
  void SetPaused(bool paused) { bPaused = paused ? 1 : 0; }
  bool IsButtonHeld(int button) const { return button >= 1 && button <= 3 && bButtonHeld[button - 1] != 0; }
  bool IsJoystickPresent(int index) const { return index >= 0 && index < 2 && bJoystickPresent[index] != 0; }
  bool IsJoystickPolling() const { return bJoystickTimer != 0; }
  const std::vector<InputBinding>& GetBindings() const { return vBindings; }
  float GetSensitivityX() const { return fSensitivityX; }
  float GetSensitivityY() const { return fSensitivityY; }

  // Current value of one device input: keys down, buttons held, mouse
  // half-axes, joystick buttons and axis directions.
  float KeyValue(int device, int code);
  // The strength of an axis direction code (33..44) in a joystick position.
  static float AxisDirectionValue(const plat::JoystickCaps& caps, const plat::JoystickPosition& pos, int code);

  // Hook entries (public so the platform hooks can reach them).
  static void KeyboardHookProc(void* self, int virtualKey, bool released, bool wasDown);
  static void MouseHookProc(void* self, int button, bool released, int clientX, int clientY);

private:
  void UpdateMouse();
  void UpdateMouseAxes();
  static float HalfAxis(float ax, float ay, int code);
  // Into the pending queue (up to its limit) or the step's events.
  void PostBound(int device, int code, bool released, float x, float y, float value, bool pending);
  // One event of the step, with the modifier keys of the input it came from.
  void AddEvent(const InputEvent& e);

  void* pInstance = nullptr;
  void* pWindow = nullptr;
  int iKeyboardHook = 0;
  int iMouseHook = 0;
  uint8_t bJoystickTimer = 0;
  uint32_t uLastJoystickPoll = 0;
  int iCursorX = 0, iCursorY = 0;
  int iMotionX = 0, iMotionY = 0;
  float fMouseAxisX = 0.0f, fMouseAxisY = 0.0f;
  std::vector<InputBinding> vBindings;
  std::vector<InputEvent> vEvents;
  std::vector<uint8_t> vEventModifiers;  // beside each event (plat::KeyModifier bits)
  uint8_t bButtonHeld[3] = {0, 0, 0};
  uint8_t bFreeCursor = 0;
  uint8_t bHoldMouse = 0;
  // Set while the look input is held back (the avatar's turn and pitch).
  uint8_t bPaused = 0;
  bool IsPaused() const override { return bPaused != 0; }
  float fSensitivityY = 1.0f, fSensitivityX = 1.0f;
  plat::JoystickPosition joyState[2];
  plat::JoystickCaps joyCaps[2];
  uint8_t bJoystickPresent[2] = {0, 0};
  std::vector<InputEvent> vPending;
};

// The one input manager, or null before it is made.
CInputMan* GetInputManager();
