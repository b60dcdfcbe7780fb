#include "app/FrameTick.h"

#include <cstdio>

#include "core/debug/DebugFlags.h"
#include "world/GameWorld.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "platform/PlatformClock.h"

int FrameTick(IFrameShell& shell, uint32_t& lastTickTime) {
  CGameWorld* world = shell.GetWorld();
  if (!world) return 0;
  // The message layer outlives every other layer by design (emptying the
  // stack spares it), so a stack holding only it counts as empty: nothing
  // is left that could end the program.
  const auto& layers = world->GetLayers();
  const bool onlyMessageLayer = layers.size() == 1 && layers[0] == world->GetMessageLayer();
  if (!world->HasLayers() || onlyMessageLayer) {
    shell.Shutdown();
    return 0;
  }
  uint32_t now = plat::GetTimeMs();
  uint32_t due = (now - lastTickTime) / kStepMs;
  uint32_t n = due < kMaxStepsPerTick ? due : kMaxStepsPerTick;
  const float dt = static_cast<float>(kStepMs) * 0.001f;
  if (due == 0) return 1;

  uint32_t rendered = 0;
  int timedTicks = 0;
  float tickSeconds = 0.0f;
  if (shell.IsWindowActive()) {
    world->Render(shell.GetRenderManager(), n >= 2 ? 2 * dt : dt);
    // The step asked for inside the frame counts by the world's flag: a
    // fast step may well measure 0 s.
    if (world->bSteppedInFrame) {
      rendered = n >= 2 ? 2 : 1;
      timedTicks = 1;
      tickSeconds = world->fTickTime;
    }
  }
  shell.PumpMessages();
  if (!(world = shell.GetWorld())) return 0;

  uint32_t remaining = n - rendered;
  while (remaining > 0) {
    if (remaining >= 2) {
      world->Tick(2 * dt);
      remaining -= 2;
    } else {
      world->Tick(dt);
      remaining -= 1;
    }
    ++timedTicks;
    tickSeconds += world->fTickTime;
    shell.PumpMessages();
    if (!(world = shell.GetWorld())) return 0;
  }

  if (due > n)
    lastTickTime = now - kStepMs;
  else
    lastTickTime += n * kStepMs;

  float renderMs = world->fRenderTime * 1000.0f;
  float sumTickMs = tickSeconds * 1000.0f;
  float perTickMs = timedTicks > 0 ? sumTickMs / static_cast<float>(timedTicks) : sumTickMs;
  if (renderMs + sumTickMs > 0.0f && shell.IsDeviceReady()) {
    char title[160];
    std::snprintf(title, sizeof(title), "Time To Render=%.2fms, Frame Rate = %.2f, Time Per Tick = %.2f", renderMs,
                  1000.0f / (renderMs + sumTickMs), perTickMs);
    shell.SetTitle(title);
  }

  if (g_bGameDebugging && (plat::GetAsyncKeyState(plat::VKey::Pause) & plat::kKeyPressedBit)) {
    // Held until Pause comes again; the paused time is not caught up.
    uint32_t start = plat::GetTimeMs();
    while ((plat::GetAsyncKeyState(plat::VKey::Pause) & (plat::kKeyDownBit | plat::kKeyPressedBit)) == 0)
      plat::SleepMs(1);
    lastTickTime += plat::GetTimeMs() - start;
  }
  return 1;
}

uint32_t MsUntilNextStep(uint32_t lastTickTime) {
  uint32_t elapsed = plat::GetTimeMs() - lastTickTime;
  return elapsed >= kStepMs ? 0 : kStepMs - elapsed;
}
