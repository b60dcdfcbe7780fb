#pragma once
// The receiving side of combat on a fighter: strikes resolved by combat or
// brought by projectiles, damage from harming objects, the hit reactions
// and death clips chosen by the body's "hp" markers, the knock-out with its
// announcement and counters, and the floating texts over a struck fighter.
// Registered as the fighters' combat handler at start-up.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/math/Vector.h"
#include "game/fighters/avatar/FighterLinks.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FloatingText.h"

// A harming object's touch (a paint grenade's splash).
struct HarmingObjectRecord : CollisionInfo {
  static constexpr int32_t kKind = 14;
  int32_t iTeamId = -1;
  int32_t iAttackerId = -1;
};

// A weapon power-up handing its weapon over.
struct WeaponPowerupRecord : CollisionInfo {
  static constexpr int32_t kKind = 16;
  int32_t iItemId = 0;
};

class CHitFloatingText : public CFighterFloatingText {
public:
  bool Update(float dt) override { return text.Update(dt); }
  // With the glyph texture found when the text was made.
  void Draw(CRenderManager* renderManager) override;
  FloatingText text;
  // From the world's resource cache, looked up once: a missing sheet would
  // otherwise be searched for on disk every frame. Null draws untextured.
  CTexture* pTexture = nullptr;
};

struct HitPoint {
  int iValue = 0;
  TVector3 vPosition{0, 0, 0};
};

class CSarvokHitHandler : public CFighterCombatHandler {
public:
  static constexpr float kHitVoiceInterval = 1.0f;
  static constexpr const char* kHitVoice = "data/sounds/player/hit/player_is_hit*.wav";

  void ReceiveHit(CSarvokAvatar& fighter, const PendingHit& hit, bool playReaction) override;
  bool AcceptsCollision(CSarvokAvatar& fighter, CCollisionObject* other) override;
  bool OnCollision(CSarvokAvatar& fighter, CollisionInfo* partner, const IntersectionHit& hit, bool& result) override;
  void OnDestroyed(CSarvokAvatar& fighter) override;
  void PlayDeathAnimation(CSarvokAvatar& fighter, int32_t attackerId, int command) override;
  void UpdateHitDisplay(CSarvokAvatar& fighter, float dt) override;
  void ReleaseHitDisplay(CSarvokAvatar& fighter) override;
  bool IsPerformingKillingBlow(CSarvokAvatar& fighter) override;

  // Damage from a colliding object; point is where it touched.
  void TakeDamage(CSarvokAvatar& fighter, const TVector3& point, float amount, int32_t attackerId);
  static void CountKill(CSarvokAvatar& fighter);
  // The body's "hp" markers sorted by value (stable for equal values).
  static void CollectHitPoints(CSarvokAvatar& fighter, std::vector<HitPoint>& out);
  static int FindNearestHitPoint(CSarvokAvatar& fighter, const TVector3& point);
  // A text over the fighter, owned by its list.
  static void AddFloatingText(CSarvokAvatar& fighter, FloatingTextKind kind, int value, uint32_t colour);
};

// The value of a body mesh's "hp" marker text (the number after the key);
// false when the text holds no such key or no value after it.
bool ReadHitPointValue(std::string_view text, int& value);

// Registers the handler with the fighters (start-up).
void InstallFighterHitHandler();
