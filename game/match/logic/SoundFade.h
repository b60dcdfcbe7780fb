#pragma once
// The match's fades of the three sound categories (effects, music, crowd):
// down while the escape menu is open, back when it closes, to silence over
// the exit fly-over, and frozen while the session winds down. A plain
// value: the match logic feeds it the state each step and writes the
// volumes out when they moved.
struct SoundFade {
  enum State { kNormal = 0, kEscapeMenu = 1, kMatchOver = 2 };
  static constexpr int kCategories = 3;
  static constexpr float kMenuSeconds = 0.5f;

  // The volumes the match started with; nothing moves.
  void Begin(const float base[kCategories]);
  // One step; true when a volume changed. exitSeconds is the exit
  // fly-over's length (0 without one).
  bool Step(float dt, bool menuOpen, bool matchOver, bool sessionEnding, float exitSeconds);

  float fVolume[kCategories] = {1, 1, 1};
  float fTarget[kCategories] = {1, 1, 1};
  float fBase[kCategories] = {1, 1, 1};
  float fRate[kCategories] = {0, 0, 0};
  int iState = kNormal;

private:
  void Enter(int state, const float target[kCategories], float seconds);
};
