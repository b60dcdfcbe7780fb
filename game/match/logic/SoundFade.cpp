/*
 * Moves three volumes in straight lines towards targets chosen from the state of the match. Step
 * picks the state, Enter fixes the rates once on each change of state, and the end of Step
 * advances the volumes. An open menu takes precedence over a finished match.
 */
#include "game/match/logic/SoundFade.h"

#include <algorithm>

void SoundFade::Begin(const float base[kCategories]) {
  for (int i = 0; i < kCategories; ++i) {
    fVolume[i] = fTarget[i] = fBase[i] = base[i];
    fRate[i] = 0.0f;
  }
  iState = kNormal;
}

void SoundFade::Enter(int state, const float target[kCategories], float seconds) {
  iState = state;
  for (int i = 0; i < kCategories; ++i) {
    fTarget[i] = target[i];
    // The rate starts from the present volume, so a fade cut short doesn't jump: 1.0 to 0.5 in 0.5
    // seconds gives -1 per second. The time must not be zero.
    fRate[i] = (fTarget[i] - fVolume[i]) / seconds;
  }
}

bool SoundFade::Step(float dt, bool menuOpen, bool matchOver, bool sessionEnding, float exitSeconds) {
  if (menuOpen) {
    if (iState != kEscapeMenu) {
      // Targets come from fBase, not the current volume, so reopening the menu doesn't halve
      // twice.
      const float t[kCategories] = {fBase[0] * 0.5f, 0.0f, fBase[2] * 0.5f};
      Enter(kEscapeMenu, t, kMenuSeconds);
    }
  } else if (!matchOver) {
    if (sessionEnding) {
      for (float& r : fRate) r = 0.0f;
    } else if (iState != kNormal) {
      Enter(kNormal, fBase, kMenuSeconds);
    }
  } else if (iState != kMatchOver) {
    const float silence[kCategories] = {0, 0, 0};
    // A fly-over of 8 seconds fades in 5; one of 3 or less gets 0.01, which keeps the divisor
    // positive.
    Enter(kMatchOver, silence, std::max(0.01f, exitSeconds - 3.0f));
  }
  bool changed = false;
  for (int i = 0; i < kCategories; ++i) {
    if (fRate[i] == 0.0f) continue;
    fVolume[i] += fRate[i] * dt;
    if ((fRate[i] > 0.0f && fVolume[i] >= fTarget[i]) || (fRate[i] < 0.0f && fVolume[i] <= fTarget[i])) {
      fVolume[i] = fTarget[i];
      fRate[i] = 0.0f;
    }
    changed = true;
  }
  return changed;
}
