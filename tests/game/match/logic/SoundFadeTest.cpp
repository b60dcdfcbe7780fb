#include <gtest/gtest.h>

#include "game/match/logic/SoundFade.h"

namespace {
constexpr float kDt = 0.05f;
void Hold(SoundFade& f, float seconds, bool menu, bool over, bool ending, float exitSeconds = 0.0f) {
  for (float t = 0.0f; t < seconds - 1e-4f; t += kDt) f.Step(kDt, menu, over, ending, exitSeconds);
}
}  // namespace

TEST(SoundFade, TheEscapeMenuHalvesEffectsAndCrowdAndSilencesMusicThenAllReturn) {
  SoundFade f;
  const float base[3] = {0.8f, 0.6f, 0.4f};
  f.Begin(base);
  EXPECT_FALSE(f.Step(kDt, false, false, false, 0.0f));  // nothing to do
  Hold(f, 0.25f, true, false, false);
  EXPECT_NEAR(f.fVolume[1], 0.3f, 0.02f);  // half-way after half the time
  Hold(f, 0.25f, true, false, false);
  EXPECT_FLOAT_EQ(f.fVolume[0], 0.4f);
  EXPECT_FLOAT_EQ(f.fVolume[1], 0.0f);
  EXPECT_FLOAT_EQ(f.fVolume[2], 0.2f);
  Hold(f, 0.5f, false, false, false);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(f.fVolume[i], base[i]);
  EXPECT_EQ(f.iState, SoundFade::kNormal);
}

TEST(SoundFade, TheMatchEndFadesToSilenceOverTheExitFlyOverAndAWindingDownSessionFreezes) {
  SoundFade f;
  const float base[3] = {1.0f, 1.0f, 1.0f};
  f.Begin(base);
  // The menu fade is under way when the session winds down: it stops there.
  Hold(f, 0.25f, true, false, false);
  const float held = f.fVolume[1];
  Hold(f, 1.0f, false, false, true);
  EXPECT_FLOAT_EQ(f.fVolume[1], held);
  // Over: silence in exit length - 3 s (5 s here), none before.
  Hold(f, 4.0f, false, true, true, 8.0f);
  EXPECT_GT(f.fVolume[0], 0.0f);
  Hold(f, 1.05f, false, true, true, 8.0f);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(f.fVolume[i], 0.0f);
  // Without a fly-over the silence is at once.
  SoundFade g;
  g.Begin(base);
  g.Step(kDt, false, true, true, 0.0f);
  EXPECT_FLOAT_EQ(g.fVolume[2], 0.0f);
}
