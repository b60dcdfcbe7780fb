#pragma once
// The switch of the switch match: a fighter that does not move, act or
// fight, beaten down by the player's fighters. It counts hits and damage
// like a fighter, shows its damage in four mesh stages, plays hit sounds
// of its own, reports its damage on channels 148 and 149, and runs the
// small state machine the switch match drives (dropped when not broken in
// time, then released).
#include "game/fighters/avatar/SarvokAvatar.h"

class CSwitch : public CSarvokAvatar {
public:
  enum State : int { Intact = 0, Broken = 1, Dropping = 2, Dropped = 3, Released = 4 };
  static constexpr int kStageCount = 4;

  CSwitch();
  ~CSwitch() override = default;

  void SetState(int state) { iState = state; }
  int GetState() const { return iState; }
  int GetDamageStage() const { return iDamageStage; }

  void ReceiveHit(const PendingHit& hit, bool playReaction) override;
  void PlayHitSound(const PendingHit& hit) override;
  void ChooseAnimation(float dt) override;
  // The switch plays no actions.
  void PlayAction(int, float) override {}
  void Update(float dt) override;
  float GetTriggerValue(int32_t channel) override;

  // Over the instance and all its children: a node whose name holds
  // "DAMAGE" followed by n is shown only for stage n - 1; every other node
  // is shown.
  static void ShowDamageStage(CMeshInstance* node, int stage);
  // The stage of a damage fraction, 0-4; a killing move's damage far past
  // the maximum is stage 4.
  static int DamageStageOf(float damage, float maxDamage);
  // The file and range of a strike on the switch; null for none.
  static const char* HitSoundName(const PendingHit& hit, float* range);

  int iState = Intact;
  float fDropTime = 0.0f;
  int iDamageStage = 0;
};
