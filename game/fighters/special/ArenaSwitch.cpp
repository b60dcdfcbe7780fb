#include "game/fighters/special/ArenaSwitch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

#include "audio/SoundDesc.h"
#include "audio/SoundMan.h"
#include "core/debug/DebugFlags.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/combat/PendingHit.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/rules/tables/ItemInfo.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "world/GameWorld.h"

namespace {

// The number after the first "DAMAGE" in a node name (letters compared with
// bit 0x20 set); false when the name holds no "DAMAGE".
bool FindDamageNumber(const char* name, int& number) {
  if (!name) return false;
  static const char kKey[] = "damage";
  for (const char* p = name; *p; ++p) {
    int i = 0;
    while (kKey[i] && p[i] && (p[i] | 0x20) == kKey[i]) ++i;
    if (!kKey[i]) {
      number = std::atoi(p + i);
      return true;
    }
  }
  return false;
}

}  // namespace

CSwitch::CSwitch() : CSarvokAvatar(0) {}

void CSwitch::ShowDamageStage(CMeshInstance* node, int stage) {
  if (!node) return;
  int number = 0;
  if (FindDamageNumber(node->GetName(), number))
    node->bHidden = number != stage + 1 ? 1 : 0;
  else
    node->bHidden = 0;
  for (const MeshChildEntry& child : node->GetChildren()) ShowDamageStage(child.pInstance, stage);
}

void CSwitch::ReceiveHit(const PendingHit& hit, bool) {
  if (fDamage >= fMaxDamage || iState != SwitchState::Intact) return;
  CGameWorld* world = GetGameWorld();
  if (hit.bLanded) {
    bHitFlag = true;
    if (hit.fDamage > 0.0f) PlayHitSound(hit);
    if (auto* attacker = world ? dynamic_cast<CSarvokAvatar*>(world->FindObject(hit.iAttackerId)) : nullptr)
      ++attacker->iHitsLanded;
    ++iHitsTaken;
  } else {
    PlayMissSound(hit);
    // A miss carries whatever the roll left in its damage (a killing move
    // the largest float), so only a landed hit wears the switch down, as
    // with any fighter.
    return;
  }
  const bool wasAlive = fDamage < fMaxDamage;
  fDamage += hit.fDamage;
  if (wasAlive && !(fDamage < fMaxDamage)) CSarvokAvatar::OnDestroyed();
  // A killing move's damage makes the ratio huge or infinite: clamp it as a
  // float, since converting an out-of-range float to int is undefined.
  const float ratio = fMaxDamage > 0.0f ? fDamage / fMaxDamage * 4.0f : 4.0f;
  const int stage = static_cast<int>(std::clamp(std::isnan(ratio) ? 0.0f : ratio, 0.0f, 4.0f));
  if (stage > iDamageStage) {
    iDamageStage = stage;
    ShowDamageStage(pMeshInstance, std::clamp(stage, 0, 3));
  }
  if (fDamage >= fMaxDamage) iState = SwitchState::Broken;
}

const char* CSwitch::HitSoundName(const PendingHit& hit, const CSarvokAvatar* attacker, float& range) {
  range = 50.0f;
  if (hit.bRanged) {
    if (hit.iProjectileType == 1) {
      range = 100.0f;
      return "DATA/Sounds/Fight/Hit_By_Arrow/hit_with_arrow_*.wav";
    }
    return "DATA/Sounds/Fight/Hit_By_Rock/hit_by_rock_*.wav";
  }
  const CSarvokWeaponInfo* weapon = attacker ? attacker->GetWeaponInfo() : nullptr;
  if (weapon && strcasecmp(weapon->sName.c_str(), "No Weapon") == 0) return "DATA/Sounds/Fight/Punch/punch_*.wav";
  return "DATA/Sounds/Fight/Hit_Switch/hit_switch_*.wav";
}

void CSwitch::PlayHitSound(const PendingHit& hit) {
  CGameWorld* world = GetGameWorld();
  if (!world || !world->GetSoundManager() || !world->GetResourceCache()) return;
  const auto* attacker = dynamic_cast<const CSarvokAvatar*>(world->FindObject(hit.iAttackerId));
  float range = 50.0f;
  const int source = world->GetResourceCache()->GetIndex(HitSoundName(hit, attacker, range));
  if (source == -1) return;
  ActiveSoundDesc desc = ActiveSoundDesc::ActiveSoundDescAtPoint(transform.origin, false, range, 0, 1.0f, 0);
  world->GetSoundManager()->Play(source, desc, -1);
}

int CSwitch::GetBodyMesh() {
  CGameWorld* w = GetGameWorld();
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  return cache ? cache->GetIndex(GetBodyMeshName(kSwitchBodyModel)) : -1;
}

void CSwitch::ChooseAnimation(float) {
  if (!pMeshInstance || !pMeshInstance->pClipTable) return;
  const AnimationClip* clip = pMeshInstance->pClipTable->FindClip(kDropClip);
  if (!clip) return;
  XFormOperationStack& ops = pMeshInstance->operations;
  if (ops.GetCurrentClip() != clip) pMeshInstance->PlayAnimation(clip, 0.0f, 0.0f, true, nullptr, 1.0f);
  ops.SetClipTime(fDropTime);
  if (iState == SwitchState::Dropping && !(ops.GetClipTime() < ops.GetClipLength())) iState = SwitchState::Dropped;
}

void CSwitch::Update(float dt) {
  if (iState == SwitchState::Dropping) fDropTime += dt;
  if (pMarkerParticles) pMarkerParticles->AdvanceOperations(dt);
  if (g_bGameDebugging && plat::IsKeyDownNoQuery(plat::VKey::Control)) {
    for (int i = 1; i <= 10; ++i)
      if (plat::IsKeyDownNoQuery('0' + i % 10)) SetEventTimer(140 + i, 2.0f);
  }
  UpdateControls(dt);
  UpdateEventTimers(dt);
  ChooseAnimation(dt);
  // The facing is the mesh's offset, so it holds while the "drop" clip
  // poses the root and after drawing places the mesh at the upright body.
  if (pMeshInstance) {
    TTransform yaw;
    const float c = std::cos(fHeading), s = std::sin(fHeading);
    yaw.rot.Set(c, s, 0, -s, c, 0, 0, 0, 1);
    yaw.origin.Set(0, 0, 0);
    pMeshInstance->SetLocalTransform(transform, true);
    pMeshInstance->SetOffsetTransform(yaw, false);
  }
}

float CSwitch::GetTriggerValue(int32_t channel) {
  if (channel == kHalfHealthChannel) {
    const float health = fMaxDamage > 0.0f ? 1.0f - fDamage / fMaxDamage : 0.0f;
    return std::clamp((1.0f - health - 0.5f) * 2.0f, 0.0f, 1.0f);
  }
  if (channel == kBrokenChannel) return fDamage >= fMaxDamage ? 1.0f : 0.0f;
  return CSarvokCreature::GetTriggerValue(channel);
}
