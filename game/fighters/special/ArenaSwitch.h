#pragma once
// A fighter that does not move, act or fight: a target the player's
// fighters beat down. It counts hits, shows its damage in four mesh stages
// (nodes named DAMAGE1..DAMAGE4), reports its damage on trigger channels
// 148 and 149, and steps through its states with the switch match:
// intact -> broken by hits, or intact -> dropping -> dropped -> released.
#include "game/fighters/avatar/SarvokAvatar.h"

class CMeshInstance;

namespace SwitchState {
constexpr int Intact = 0;
constexpr int Broken = 1;
constexpr int Dropping = 2;
constexpr int Dropped = 3;
constexpr int Released = 4;
}  // namespace SwitchState

class CSwitch : public CSarvokAvatar {
public:
  static constexpr int kHalfHealthChannel = 148;
  static constexpr int kBrokenChannel = 149;
  static constexpr const char* kDropClip = "drop";
  static constexpr int kSwitchBodyModel = 4;

  CSwitch();
  ~CSwitch() override = default;

  void Update(float dt) override;
  void ChooseAnimation(float dt) override;
  // A switch is always the switch mesh: the record's body model is held to
  // the fighters' four, and a fighter body has no "drop" clip to finish.
  int GetBodyMesh() override;
  void PlayAction(int, float) override {}
  void ReceiveHit(const PendingHit& hit, bool playReaction) override;
  bool TakesHits() const override { return iState == SwitchState::Intact; }
  void PlayHitSound(const PendingHit& hit) override;
  float GetTriggerValue(int32_t channel) override;

  void SetState(int state) { iState = state; }
  int GetState() const { return iState; }
  // The sound set a hit is heard with, and over how far.
  static const char* HitSoundName(const PendingHit& hit, const CSarvokAvatar* attacker, float& range);
  // Shows the nodes numbered stage + 1 after "DAMAGE" and hides the other
  // damage nodes, through the instance and all its child instances.
  static void ShowDamageStage(CMeshInstance* node, int stage);

  int iState = SwitchState::Intact;
  float fDropTime = 0.0f;
  int iDamageStage = 0;
};
