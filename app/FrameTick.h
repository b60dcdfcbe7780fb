#pragma once
// The fixed-step frame tick: 33 ms steps, at most 4 per tick, run as double
// steps while two or more remain; a backlog beyond four steps is dropped.
#include <cstdint>

class CGameWorld;
class CRenderManager;

constexpr uint32_t kStepMs = 33;
constexpr uint32_t kMaxStepsPerTick = 4;

// What the tick needs of the shell around it.
class IFrameShell {
public:
  virtual ~IFrameShell() = default;
  // The world, or null once shut down.
  virtual CGameWorld* GetWorld() = 0;
  virtual bool IsWindowActive() = 0;
  virtual CRenderManager* GetRenderManager() = 0;
  // Takes and handles every waiting window event (a quit shuts down).
  virtual void PumpMessages() = 0;
  virtual void Shutdown() = 0;
  // Whether frame statistics can be shown (a device is ready).
  virtual bool IsDeviceReady() = 0;
  virtual void SetTitle(const char* title) = 0;
};

// 1 to go on, 0 to end the program. lastTickTime is the shell's clock mark,
// moved on by the steps run.
int FrameTick(IFrameShell& shell, uint32_t& lastTickTime);

// Milliseconds until the next step is due (0 when one is due now).
uint32_t MsUntilNextStep(uint32_t lastTickTime);
