#pragma once
// What the settings hand to the input manager: its binding rows and mouse
// sensitivities. The input manager implements IInputBindingTarget.
#include <cstdint>

// One row of the input manager's binding table (24 bytes as stored).
struct InputBinding {
  int32_t iDevice = 0;  // device slot 0..5, the settings' binding column
  int32_t iCode = 0;    // key, button or axis code of that device
  int32_t iAction = 0;
  int32_t iReserved[3] = {0, 0, 0};
};

class IInputBindingTarget {
public:
  virtual ~IInputBindingTarget() = default;
  virtual void ClearBindings() = 0;
  virtual void SetSensitivity(float x, float y) = 0;
  virtual void AddBinding(const InputBinding& binding) = 0;
};
