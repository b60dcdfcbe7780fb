#pragma once
// Up to two joysticks, read on demand on the main thread. Axes report in
// -32768..32767 as the device's capabilities say; a machine without
// joysticks (or a headless run) reports none.
#include <cstdint>

namespace plat {

constexpr int kJoystickAxes = 6;  // X, Y, Z, R, U, V
constexpr int kMaxJoystickButtons = 32;

struct JoystickCaps {
  int32_t iAxisMin[kJoystickAxes] = {};
  int32_t iAxisMax[kJoystickAxes] = {};
  int32_t iButtonCount = 0;
  uint32_t uAxisPresent = 0;  // bit i: axis i exists
};

struct JoystickPosition {
  int32_t iAxis[kJoystickAxes] = {};
  uint32_t uButtons = 0;  // bit i: button i down
};

// Where joystick reads come from; tests put in their own.
class IJoystickSource {
public:
  virtual ~IJoystickSource() = default;
  virtual int DeviceCount() = 0;
  virtual bool Read(int index, JoystickPosition& out) = 0;
  virtual bool GetCaps(int index, JoystickCaps& out) = 0;
};

// Number of joystick devices attached now.
int GetJoystickDeviceCount();
// False when joystick index cannot be read (absent or unplugged).
bool ReadJoystick(int index, JoystickPosition& out);
bool GetJoystickCaps(int index, JoystickCaps& out);
// Null puts the backend's own source back.
void SetJoystickSource(IJoystickSource* source);
// Lets go of the backend's devices (at shutdown).
void CloseJoysticks();

}  // namespace plat
