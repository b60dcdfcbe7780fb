/*
 * Runs a fighter from its record: the record yields speeds, maximum damage, voice and equipment,
 * and the equipment decides the clips and the attacks. Spawn places the body and clears its
 * damage, for the first entry as well as for respawns, and Update then advances timers, effects,
 * throwing and peeking around the base creature's step. Input mostly sets request flags that the
 * next step consumes. Combat, presentation and navigation work is passed to the registered
 * handlers at fixed points. On destruction the record is offered to the roster before the
 * equipment is freed.
 */
#include "game/fighters/avatar/SarvokAvatar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "core/ByteStream.h"
#include "core/Crc32.h"
#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "core/input/InputEvent.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/avatar/FighterStateMessage.h"
#include "game/fighters/body/FighterWorldLink.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/ItemInfo.h"
#include "objects/items/Inventory.h"
#include "platform/input/KeyState.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"
#include "scene/mesh/ShadedMesh.h"
#include "session/Radar.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
// Attribute type in a body mesh whose position is subtracted from the spawn point.
constexpr int32_t kSpawnOffsetMarker = 55;
constexpr uint32_t kRadarVisibilityFlag = 1u << 14;
// Carried flags are inventory types 2, 3 and 4; paint grenades type 5.
constexpr int kFlagTypes[3] = {2, 3, 4};
constexpr int kGrenadeType = 5;
// The debug respawn: Ctrl+Shift+S cycles the terrain's team start markers.
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int32_t kTeamStartMarker = 1001;
constexpr float kDebugRespawnInterval = 1.0f;

// Indexed by the record's uBodyModel, so the order is part of the stored data: moving an entry
// changes the body of existing records.
constexpr const char* kBodyMeshes[CSarvokAvatar::kBodyModelCount] = {
    "data/creatures/SarvokRaven/Raven.mesh",     "data/creatures/Barbarian/Barb.MESH",
    "data/creatures/AnimalMan/AnimalMan.mesh",   "data/creatures/LionGuy/LionGuy.mesh",
    "data/items/switch.mesh",                    "data/creatures/Minotaur/minotaur.mesh",
    "data/creatures/Tamsk/poisonblade.mesh",     "data/creatures/Wendo/wendo.mesh",
    "data/creatures/WendoFriend/WendoFriend.mesh", "data/creatures/Senator/Senator.mesh",
    "data/creatures/lion/lion.mesh",
};

// The low three bits of the name's checksum plus one give a set from 1 to 8; low bits of 5 give
// set 6. The same name gives the same voice on every machine, with nothing to send.
int VoiceSetOf(const FighterRecord& record) {
  const int length = static_cast<int>(strnlen(record.szName, FighterRecord::kNameSize));
  return static_cast<int>(UpdateCrc32(0, record.szName, length) & 7u) + 1;
}

bool InsideBox(const TVector3& p, const TAabb& box) {
  return p.x >= box.min.x && p.y >= box.min.y && p.z >= box.min.z && p.x <= box.max.x && p.y <= box.max.y &&
         p.z <= box.max.z;
}

// The weapon's clip name when it gives one, else the fighter's own.
const char* WeaponClipName(const std::string& name, const char* fallback) {
  // The junk text is a placeholder in the weapon data and counts as no name. A returned weapon
  // name points into the string passed in, so it lasts only as long as that string.
  if (name.empty() || strcasecmp(name.c_str(), "_THIS_IS_JUNK_") == 0) return fallback;
  return name.c_str();
}
}  // namespace

const char* CSarvokAvatar::GetBodyMeshName(int model) {
  // A model number outside the table falls back to the first body.
  return kBodyMeshes[model >= 0 && model < kBodyModelCount ? model : 0];
}

CSarvokAvatar::CSarvokAvatar(int32_t radarMode) {
  fMaxDamage = 100.0f;
  fTurnGain = 5.0f;
  uObjectFlags |= ObjectFlags::CheckCollisionReaction;
  uFlags |= 0x2u;
  iRadarMode = radarMode;
  identityRecord.iKind = FighterIdentityRecord::kKind;
  // The reaction list holds a pointer to a member of this object, so the record lives exactly as
  // long as the fighter does.
  identityRecord.pObject = this;
  vReactions.push_back(&identityRecord);
  // Taken from the default record for now; ApplyFighterRecord works it out again from the real
  // name.
  iVoiceSet = VoiceSetOf(record);
  if (CGameWorld* w = GetGameWorld()) {
    if (CResourceCache* cache = w->GetResourceCache()) {
      iJumpSound = cache->GetIndex("data/sounds/in_game_sound/jump.wav");
      iLandingSound = cache->GetIndex("data/sounds/in_game_sound/land_jump.wav");
    }
  }
  // Called last, so the handler sees the fields set above.
  GetFighterPresentation().OnConstructed(*this);
}

CSarvokAvatar::~CSarvokAvatar() {
  // Skipped when the record was already stored, so a later roster change is not overwritten by
  // this older copy.
  if (!bRecordStored) StoreRecordInRoster();
  // A deleted fighter must not go on blocking the cell it last stood in.
  GetFighterNavLink().LeaveGrid(*this, iGridNode);
  iGridNode = -1;
  DeleteEquipment();
  GetFighterCombatHandler().ReleaseHitDisplay(*this);
  // Deletes whatever the handler left in the list. A handler that frees texts itself must also
  // take them out of the list, or they would be deleted twice.
  for (CFighterFloatingText* t : vFloatingTexts) delete t;
  vFloatingTexts.clear();
  lCommandQueue.clear();
  fighterEffects.Clear();
  // The body must not keep pointers to the preview lights that go first.
  if (pPreviewLights[0] && pMeshInstance) pMeshInstance->GetAttachedLights().clear();
}

// ---------------------------------------------------------------- record and equipment

CSarvokEquipment* CSarvokAvatar::GetEquipment(int type) const {
  // The fighter keeps ownership of the returned piece, and SetEquipment or DeleteEquipment may
  // free it. Null means an empty place or an unknown type.
  switch (type) {
    case kEquipWeapon: return pWeapon;
    case kEquipShield: return pShield;
    case kEquipHelm: return pHelm;
    case kEquipArm: return pArmWear;
    case kEquipLeg: return pLegWear;
    case kEquipNeck: return pNeckWear;
    case kEquipBody: return pBodyArmour;
    default: return nullptr;
  }
}

const CSarvokWeaponInfo* CSarvokAvatar::GetWeaponInfo() const { return pWeapon ? pWeapon->pWeaponInfo : nullptr; }

int CSarvokAvatar::GetWeaponSkill() const {
  const CSarvokWeaponInfo* w = GetWeaponInfo();
  // Unarmed, or with a weapon class outside the record's skill table, the skill is 0. The stored
  // byte is signed: 0xFF reads as -1.
  if (!w || w->iWeaponClass < 0 || w->iWeaponClass >= FighterRecord::kWeaponClasses) return 0;
  return static_cast<int8_t>(record.uWeaponSkills[w->iWeaponClass]);
}

// Every pointer is nulled after its delete, so this can run again from the destructor after
// ApplyFighterRecord has used it.
void CSarvokAvatar::DeleteEquipment() {
  delete pShield;
  delete pWeapon;
  delete pHelm;
  delete pArmWear;
  delete pLegWear;
  delete pNeckWear;
  delete pBodyArmour;
  pShield = nullptr;
  pWeapon = nullptr;
  pHelm = pArmWear = pLegWear = pNeckWear = pBodyArmour = nullptr;
}

namespace {
template <typename T>
T* MakeTyped(int type, const FighterRecord& record) {
  // The cast is unchecked: T has to be the class that the free MakeEquipment builds for this type.
  return static_cast<T*>(MakeEquipment(type, record.GetWornItemInfo(type)));
}
}  // namespace

// Overwrites the pointers without freeing them, so DeleteEquipment has to run first, and the
// record must already hold the new worn slots.
void CSarvokAvatar::MakeEquipment() {
  pNeckWear = MakeTyped<CSarvokArmor>(kEquipNeck, record);
  pShield = MakeTyped<CSarvokShield>(kEquipShield, record);
  pWeapon = MakeTyped<CSarvokWeapon>(kEquipWeapon, record);
  pArmWear = MakeTyped<CSarvokArmor>(kEquipArm, record);
  pLegWear = MakeTyped<CSarvokArmor>(kEquipLeg, record);
  pHelm = MakeTyped<CSarvokArmor>(kEquipHelm, record);
  pBodyArmour = MakeTyped<CSarvokArmor>(kEquipBody, record);
}

float CSarvokAvatar::GetSpeedFactor() const {
  const CGameRules& rules = CGameRules::Get();
  const int speed = static_cast<int8_t>(record.uStats[kStatSpeed]);
  // Each point away from the base speed shifts the factor. With a base of 10, 0.05 per point and a
  // speed of 14 it is 1 + 4 * 0.05 = 1.2.
  const float s = 1.0f + static_cast<float>(speed - rules.iBaseSarvokSpeed) * rules.fSpeedDifferencePerPoint;
  // The floor keeps a very low stat from stopping the fighter or turning its speeds negative.
  return std::max(s, 0.1f);
}

// Computed from the constants each time, so applying a record twice does not compound the factor.
// A factor of 1.2 turns the 4.0 entries into 4.8.
void CSarvokAvatar::WriteSpeedTable() {
  const float s = GetSpeedFactor();
  float (&t)[4][3] = movementParams.speeds;
  t[0][0] = 2.1f * s, t[0][1] = 2.1f * s, t[0][2] = 2.4f * s;
  t[1][0] = 4.0f * s, t[1][1] = 4.0f * s, t[1][2] = 3.2f * s;
  t[2][0] = s, t[2][1] = s, t[2][2] = s;
  t[3][0] = 0.0f, t[3][1] = 0.0f, t[3][2] = 6.0f * s;
}

void CSarvokAvatar::ApplyFighterRecord(const FighterRecord* source, bool rebuildMesh) {
  // A null source leaves the fighter exactly as it was.
  if (!source) return;
  record = *source;
  // Kept terminated whatever the source held.
  record.szName[FighterRecord::kNameSize] = '\0';
  // Everything from here on reads the new record, so the copy above must stay first.
  WriteSpeedTable();
  fMaxDamage = record.GetMaxHealth();
  // A maximum of zero would divide by zero; 0.01 is the inverse of 100, the maximum set in the
  // constructor.
  fInvMaxDamage = fMaxDamage != 0.0f ? 1.0f / fMaxDamage : 0.01f;
  DeleteEquipment();
  MakeEquipment();
  if (rebuildMesh) {
    const int index = GetBodyMesh();
    auto* mesh = static_cast<ShadedMesh*>(GetResource(index));
    // If the mesh cannot be had, the old body and its resource index stay in use.
    if (mesh) {
      iMeshResource = index;
      AttachMeshInstance(mesh, GetOctree(), 0);
      if (pMeshInstance) pMeshInstance->PushMarker(1, true, -1);
    }
    FindPointerAttribute();
  }
  iVoiceSet = VoiceSetOf(record);
  // Comes after MakeEquipment because it looks at whether there is a weapon.
  ResetMeters();
  // Last, since it needs both the new body and the new weapon.
  RefreshEquipment();
}

void CSarvokAvatar::SetEquipment(int type, int inventorySlot, bool refresh) {
  if (type < 0 || type >= kEquipTypeCount) return;
  record.TakeOffItem(record.GetWornSlot(type));
  const bool holds = inventorySlot >= 0 && inventorySlot < FighterRecord::kInventorySlots &&
                     record.iInventory[inventorySlot] != FighterRecord::kEmptySlot;
  if (holds) return;
  record.WearItem(inventorySlot);
  // The leading :: picks the free function; the member of the same name takes no arguments and
  // would rebuild everything.
  CSarvokEquipment* made = ::MakeEquipment(type, record.GetWornItemInfo(type));
  // The old piece is found through its own pointer, so it must be freed before the switch
  // overwrites that pointer.
  delete GetEquipment(type);
  switch (type) {
    case kEquipWeapon: pWeapon = static_cast<CSarvokWeapon*>(made); break;
    case kEquipShield: pShield = static_cast<CSarvokShield*>(made); break;
    case kEquipHelm: pHelm = static_cast<CSarvokArmor*>(made); break;
    case kEquipArm: pArmWear = static_cast<CSarvokArmor*>(made); break;
    case kEquipLeg: pLegWear = static_cast<CSarvokArmor*>(made); break;
    case kEquipNeck: pNeckWear = static_cast<CSarvokArmor*>(made); break;
    default: pBodyArmour = static_cast<CSarvokArmor*>(made); break;
  }
  // A caller that changes several pieces can pass false and refresh once at the end; until then
  // nodes and clips still follow the old piece.
  if (refresh) RefreshEquipment();
}

void CSarvokAvatar::ResetMeters() {
  fSprintMeter = 0.0f;
  // The sprint meter is cleared for everyone, the other values only when a weapon is held.
  if (!pWeapon) return;
  fSpecialMeter1 = 0.0f;
  // This meter starts half filled, and UpdateMeters drains it towards zero like the others.
  fSpecialMeter2 = 0.5f;
  fStokeMeter = 0.0f;
  fSprintMeter = 0.0f;
  fSprintTimeLeft = 0.0f;
}

int CSarvokAvatar::GetBodyMesh() {
  CGameWorld* w = GetGameWorld();
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  // The answer is -1 when there is no world or no resource cache.
  return cache ? cache->GetIndex(GetBodyMeshName(record.uBodyModel)) : -1;
}

void CSarvokAvatar::StoreRecordInRoster() {
  CGameWorld* w = GetGameWorld();
  // A client does not write the roster.
  if (!w || w->GetNetworkMode() == NetworkMode::Client) return;
  // A record that came over the wire belongs to another machine's roster.
  if (bRecordFromMessage) return;
  CFighterWorldLink& link = GetFighterWorldLink();
  if (link.IsRecordRestore(w)) return;
  if (GetOwnerTeamId() == -1) return;
  FighterRecord* member = link.FindRosterMember(w, GetOwnerTeamId(), record.iSlotIndex);
  if (!member) {
    DebugPrintf("Error: pMemberByPosition is NULL!\n");
    return;
  }
  *member = record;
  // Set only after a successful copy. Every early return above leaves it false, so the destructor
  // tries once more.
  bRecordStored = true;
}

// ---------------------------------------------------------------- speeds, clips, commands

float CSarvokAvatar::GetSpeedEffectFactor() const {
  return fighterEffects.MultiplierProduct(EffectClass::Fighter, &CSarvokEffectInfo::fSpeedMultiplyer);
}

// The speed stat is already in the table from WriteSpeedTable, while effects are multiplied in at
// each query. An effect that ends therefore needs no rewrite of the table.
float CSarvokAvatar::GetModeSpeed0() { return CSarvokCreature::GetModeSpeed0() * GetSpeedEffectFactor(); }
float CSarvokAvatar::GetModeSpeed1() { return CSarvokCreature::GetModeSpeed1() * GetSpeedEffectFactor(); }
float CSarvokAvatar::GetModeSpeed2() { return CSarvokCreature::GetModeSpeed2() * GetSpeedEffectFactor(); }

float CSarvokAvatar::GetAnimationRate() {
  const int a = iCurrentAction;
  // Only these four actions follow the movement speed. Any other action, or a fighter that is
  // stuck, plays at the normal rate.
  if (fStuckTime != 0.0f || !(a == 3 || a == 4 || a == 11 || a == 12)) return 1.0f;
  const float base = GetSpeedEffectFactor() * GetSpeedFactor();
  // With a combined factor of 1.2 the clip runs at 3.6 in walk mode and at 0.96 in run mode.
  if (iMovementMode == CreatureMode::Walk) return base * 3.0f;
  if (iMovementMode == CreatureMode::Run) return base * 0.8f;
  return base;
}

void CSarvokAvatar::BindActionAnimations() {
  const CSarvokWeaponInfo* w = GetWeaponInfo();
  if (!w) {
    CSarvokCreature::BindActionAnimations();
    return;
  }
  // Cleared first, so an action without a name keeps a null clip rather than one from the previous
  // weapon. Users of the list have to test for null.
  vActionClips.assign(FighterAction::Count, nullptr);
  for (int id = 0; id < FighterAction::Count; ++id) {
    const char* name = GetFighterActionName(id);
    if (!name || !name[0]) continue;
    // The match is on the action's default clip name, not on its id, so renaming one of these
    // actions would silently cut it off from the weapon's own clip.
    if (strcasecmp(name, "Fidle") == 0) name = WeaponClipName(w->sIdleAnimationName, name);
    else if (strcasecmp(name, "Hit") == 0) name = WeaponClipName(w->sHitReactionAnimationName, name);
    else if (strcasecmp(name, "FstepL") == 0) name = WeaponClipName(w->sFightStepLeftAnimationName, name);
    else if (strcasecmp(name, "FstepR") == 0) name = WeaponClipName(w->sFightStepRightAnimationName, name);
    else if (strcasecmp(name, "Run") == 0) name = WeaponClipName(w->sRunAnimationName, name);
    else if (strcasecmp(name, "Fwalk") == 0) name = WeaponClipName(w->sWalkAnimationName, name);
    else if (strcasecmp(name, "FwalkB") == 0) name = WeaponClipName(w->sWalkBackAnimationName, name);
    BindActionClip(id, name);
  }
}

// Nodes and clips both depend on the weapon, and the nodes also on the mesh instance, so this has
// to follow any change of either.
void CSarvokAvatar::RefreshEquipment() {
  SelectEquipmentNodes(pMeshInstance);
  BindActionAnimations();
}

// Only looks: the front of the queue stays there until PopNextCommand takes it.
int CSarvokAvatar::GetCurrentCommand() const { return lCommandQueue.empty() ? iCurrentCommand : lCommandQueue.front(); }

int CSarvokAvatar::PopNextCommand() {
  // With nothing queued the standing command is given again, which is how a repeating attack goes
  // on.
  if (lCommandQueue.empty()) return iCurrentCommand;
  int command = lCommandQueue.front();
  lCommandQueue.pop_front();
  const CSarvokWeaponInfo* w = GetWeaponInfo();
  const int attacks = w ? static_cast<int>(w->vAttacks.size()) : 0;
  // A command is an index into the present weapon's attacks, and the weapon may have changed since
  // it was queued. With three attacks 0 to 2 pass, and a queued 4 is dropped and answered with -1.
  if (command < 0 || command >= attacks) return -1;
  const AttackInfo* type = CGameRules::Get().GetAttackType(w->vAttacks[static_cast<size_t>(command)].iAttackType);
  // Only a repeating attack becomes the standing command; a single attack leaves the earlier one
  // in place.
  if (type && type->bRepeat) iCurrentCommand = command;
  return command;
}

// ---------------------------------------------------------------- spawning

void CSarvokAvatar::SpawnVisuals(int meshResource, const TTransform& start) {
  CSarvokCreature::SpawnVisuals(meshResource, start);
  if (pMeshInstance) pMeshInstance->PushMarker(1, true, -1);
  GetFighterPresentation().OnSpawnVisuals(*this);
}

bool CSarvokAvatar::OnHitStatic(CollisionInfo* partner, const IntersectionHit& hit) {
  GetFighterPresentation().OnGroundContact(*this, partner, hit);
  return CSarvokCreature::OnHitStatic(partner, hit);
}

void CSarvokAvatar::Spawn(const TTransform& start) {
  const int index = GetBodyMesh();
  SpawnWithBodyMesh(static_cast<ShadedMesh*>(GetResource(index)), start);
}

void CSarvokAvatar::SpawnWithBodyMesh(ShadedMesh* mesh, const TTransform& start) {
  fTimeSinceSpawn = 0.0f;
  bRequest51 = true;
  bLanded = true;
  fFootstepTimer = 2.0f;
  iSurfaceType = -1;
  TTransform at = start;
  // The inventory tells the cases apart: while it is missing this is the first entry, and a later
  // spawn reuses the body and skips this block.
  if (!pInventory) {
    // First spawn: mesh, spheres and inventory. The body's spawn places
    // the mesh's spawn marker itself.
    SpawnVisualsWithMesh(iMeshResource, mesh, start);
    if (pMeshInstance) pMeshInstance->PushMarker(1, true, -1);
    GetFighterPresentation().OnSpawnVisuals(*this);
    RefreshEquipment();
  }
  ShadedMesh* body = pMeshInstance ? pMeshInstance->GetMesh() : mesh;
  if (body) {
    const int marker = body->FindAttributeByType(kSpawnOffsetMarker);
    // A start height of 10 with the marker 0.9 above the mesh origin puts the origin at 9.1, so
    // the marker and not the origin lands on the start height.
    if (marker >= 0) at.origin = at.origin - body->vAttributes[static_cast<size_t>(marker)].transform.origin;
  }
  // The death step in Update removed this flag; without it a respawned fighter would not collide.
  uObjectFlags |= ObjectFlags::ColliderObject;
  if (pMeshInstance) pMeshInstance->SetOpacity(1.0f, true);
  CGameWorld* w = GetGameWorld();
  if (CSessionManager* sm = GetSessionManager(w)) {
    if (RadarContactMap* map = sm->GetRadarMap()) {
      RadarContactRecord r;
      r.iTeamId = GetOwnerTeamId();
      // The contact refers to the fighter's live position and velocity instead of copies, so it
      // follows the movement, and these fields must outlive it.
      r.pPosition = &transform.origin;
      r.pVelocity = &vVelocity;
      r.iKind = 4;
      r.iVisibility = (GetFighterWorldLink().GetMatchFlags(w) & kRadarVisibilityFlag) ? 2 : 0;
      map->Insert(r, static_cast<uint32_t>(GetObjectId()));
    }
  }
  ++iSpawnCount;
  PlaceAt(at);
  // Read back after PlaceAt, so home is where the body really stands, marker offset included.
  vHomePosition = transform.origin;
  // This is what makes a respawned fighter whole again; the maximum is then taken afresh from the
  // record.
  SetDamage(0.0f);
  if (pMeshInstance) pMeshInstance->RemoveAllLayers();
  fMaxDamage = record.GetMaxHealth();
  fInvMaxDamage = fMaxDamage != 0.0f ? 1.0f / fMaxDamage : 0.01f;
  if (CAIActionScript* script = GetBehaviour()) {
    // Bound again with the target it had.
    script->Attach(this, script->iTargetId);
    // Keeps the value within the 0 to 2 that the link expects: 5 becomes 2 and -1 becomes 0.
    const int difficulty = std::clamp(GetFighterWorldLink().GetDifficulty(w), 0, 2);
    GetFighterNavLink().OnSpawnControlAI(*this, difficulty);
  }
}

void CSarvokAvatar::OnAdded(bool created) {
  CSarvokCreature::OnAdded(created);
  // Runs after the base call so that the record picks up the object id the fighter has in the
  // world.
  RefreshIdentity();
  RefreshEquipment();
  iPointerAttribute = 0;
}

void CSarvokAvatar::RefreshIdentity() {
  identityRecord.iTeamId = GetTeamId();
  identityRecord.iObjectId = GetObjectId();
}

// ---------------------------------------------------------------- step

void CSarvokAvatar::UpdateMeters(float dt) {
  // The meters drain to zero here, and a higher skill or speed drains them faster. With a base
  // rate of 0.1, a skill of 5 and 0.02 per point the rate is 0.2 a second, so a step of 0.5 s
  // takes 0.6 down to 0.5.
  const CGameRules& rules = CGameRules::Get();
  const float skill = static_cast<float>(GetWeaponSkill());
  if (fSpecialMeter1 > 0.0f)
    fSpecialMeter1 = std::max(0.0f, fSpecialMeter1 - (rules.fBaseSp1RegenRate + skill * rules.fSp1RegenPerWeaponSkill) * dt);
  if (fSpecialMeter2 > 0.0f)
    fSpecialMeter2 = std::max(0.0f, fSpecialMeter2 - (rules.fBaseSp2RegenRate + skill * rules.fSp2RegenPerWeaponSkill) * dt);
  if (fStokeMeter > 0.0f) fStokeMeter = std::max(0.0f, fStokeMeter - rules.fStokeCroudRegenRate * dt);
  const float speed = static_cast<float>(static_cast<int8_t>(record.uStats[kStatSpeed]));
  if (fSprintMeter > 0.0f)
    fSprintMeter = std::max(0.0f, fSprintMeter - (rules.fBaseSprintRegenRate + speed * rules.fSprintRegenPerSpeed) * dt);
  if (fSprintTimeLeft > 0.0f) {
    fSprintTimeLeft -= dt;
    // Running out of sprint time ends the sprint by putting the movement mode back.
    if (fSprintTimeLeft < 0.0f) SetMovementMode0();
  }
}

void CSarvokAvatar::UpdatePeekInput() {
  // Starts a peek only. Once a peek action runs, ChooseAnimation carries it on, and starting it
  // again here would hold it at its first frame.
  if (!bPeek || fSideInput == 0.0f || IsPeekAction(iCurrentAction)) return;
  if (iMovementMode == CreatureMode::Crouch)
    PlayAction(fSideInput > 0.0f ? 39 : 36, 0.0f);
  else
    PlayAction(fSideInput > 0.0f ? 33 : 30, 0.0f);
}

void CSarvokAvatar::UpdateThrow() {
  // These requests last for one step at most; whatever needs them has to read them before this
  // point.
  bRequest51 = false;
  bRequest58 = false;
  if (bThrowRequest) {
    // Dropped even if no throw can start, so a press without grenades does not fire later when one
    // is picked up.
    bThrowRequest = false;
    if (pInventory && pInventory->GetCount(kGrenadeType) > 0 && !bThrowing) {
      bThrowing = true;
      PlayAction(FighterAction::Throw, 0.0f);
    }
  }
  // The grenade is used up only 0.12 seconds into the clip, not at the key press. bThrowing blocks
  // a second throw until then.
  if (bThrowing && GetCurrentClipTime() >= 0.12f && IsAlive()) {
    if (pInventory) pInventory->UseItem(kGrenadeType);
    bThrowing = false;
  }
}

void CSarvokAvatar::Update(float dt) {
  // The team spawn and the replication may change the owner after entry to
  // the world; the objects that touch the fighter read the team from here.
  RefreshIdentity();
  CFighterPresentation& presentation = GetFighterPresentation();
  presentation.UpdateFootsteps(*this, dt);
  for (int type = 0; type < kEquipTypeCount; ++type)
    if (CSarvokEquipment* e = GetEquipment(type)) e->Update(dt);
  GetFighterCombatHandler().UpdateHitDisplay(*this, dt);

  // Put back to their defaults before the effects run, so a cause that lasts longer than one step
  // has to set them again each time.
  fAttackRateFactor[0] = 1.0f;
  bExternalMotion = false;
  bStunned = false;
  fighterEffects.Update(dt);
  fMarkerSpin += dt * (kPi * 0.5f);
  // The marker makes a quarter turn a second, a full turn in four. One subtraction is enough as
  // long as a step is shorter than that.
  if (fMarkerSpin >= kTwoPi) fMarkerSpin -= kTwoPi;
  bHitFlag = false;

  iGridNode = GetFighterNavLink().RefreshGridNode(*this, transform.origin, iGridNode, bGridLookupByPosition);

  // A dead fighter stops colliding and gets just the base step: no meters, input, throws or bounds
  // check. Its grid node is then refreshed from the previous one instead of by position.
  if (!IsAlive()) {
    bGridLookupByPosition = false;
    uObjectFlags &= ~ObjectFlags::ColliderObject;
    CSarvokCreature::Update(dt);
    return;
  }
  if (!IsPreFight()) UpdateMeters(dt);

  // A one-shot clip that has ended would leave the body frozen in its last pose, so the idle clip
  // takes over, unless another clip is already waiting.
  if (!pendingClip.pClip && pMeshInstance && pMeshInstance->operations.IsClipFinished()) {
    const AnimationClip* clip = pMeshInstance->operations.GetCurrentClip();
    if (clip && (clip->iTimeMode == AnimationClip::kClamp || clip->iTimeMode == AnimationClip::kReverseOnce)) {
      // Action 0 is bound to the weapon's idle clip ("Fidle" without one).
      const AnimationClip* idleClip = vActionClips.empty() ? nullptr : vActionClips[FighterAction::Idle];
      if (idleClip) pMeshInstance->PlayAnimation(idleClip, 0.0f, 0.25f, true, nullptr, 1.0f);
    }
  }

  fTimeSinceSpawn += dt;
  if (fStokeTimeLeft > 0.0f) fStokeTimeLeft = std::max(0.0f, fStokeTimeLeft - dt);
  // Unlike the timer above this one may end slightly below zero, so it has to be tested with > 0
  // and not against 0.
  if (fDefenceWindowTime > 0.0f) fDefenceWindowTime -= dt;

  // IsBusy is true only with an inventory that holds a flag, which is why pInventory is used below
  // without a test.
  identityRecord.bCarryingFlag = IsBusy();
  if (identityRecord.bCarryingFlag) {
    // As the flags map their item types to teams: type 3 is team index 2's
    // flag, type 2 index 1's, type 4 index 0's.
    CSessionManager* sm = GetSessionManager(GetGameWorld());
    int index = 0;
    if (pInventory->GetCount(3) > 0) index = 2;
    else if (pInventory->GetCount(2) > 0) index = 1;
    // Keeps its last value when no flag is carried, so readers must look at bCarryingFlag first.
    identityRecord.iFlagTeamId = sm ? sm->GetTeamId(index) : 0;
  }

  // Only what was set since the reset earlier in this step counts. Input, throwing, the full base
  // step and the bounds check are all skipped.
  if (bExternalMotion) {
    UpdateEventTimers(dt);
    CSarvokCreature::UpdateMotion(dt);
    return;
  }
  UpdatePeekInput();
  UpdateThrow();

  uObjectFlags |= ObjectFlags::ColliderObject;
  // From five seconds after the spawn any leftover transparency is removed.
  if (fTimeSinceSpawn >= 5.0f && pMeshInstance && pMeshInstance->GetOpacity() != 1.0f)
    pMeshInstance->SetOpacity(1.0f, true);

  CSarvokCreature::Update(dt);
  // Trails and sounds follow the base step so that they see this step's result.
  presentation.SampleWeaponTrails(*this);
  presentation.PlayJumpAndLandingSounds(*this);
  CheckDebugRespawn(dt);

  fSecondCycle += dt;
  // Restarts from zero and drops the remainder, so it is a rough one-second cycle and not an exact
  // clock.
  if (fSecondCycle > 1.0f) fSecondCycle = 0.0f;
  CheckWorldBounds();
}

void CSarvokAvatar::CheckWorldBounds() {
  COctree* octree = GetOctree();
  COctreeNode* root = octree ? octree->GetRoot() : nullptr;
  // A position exactly on the box's faces still counts as inside. Without an octree there is
  // nothing to compare with and the fighter is left alone.
  if (!root || InsideBox(transform.origin, root->box)) return;
  const TVector3 p = transform.origin;
  const TVector3 e = root->box.max - root->box.min;
  DebugPrintf("CSarvokAvatar attempting to respawn upon exiting world bounds!\n");
  DebugPrintf("Position: %f,%f,%f. WorldVol: %f, ID=%d, name=%s\n", p.x, p.y, p.z, e.x * e.y * e.z, GetObjectId(),
              record.szName);
  // Without a team, or without a start position below, the fighter stays where it is, and the
  // check runs and logs again on the next step.
  auto* team = dynamic_cast<CTeam*>(GetOwnerTeam());
  if (!team) {
    DebugPrintf("No Team!\n");
    return;
  }
  const TeamStartPosition* start = team->PickStartPosition();
  if (!start) {
    DebugPrintf("No Start Positions!\n");
    return;
  }
  DebugPrintf("Respawning...\n");
  // This is a full spawn: the damage is cleared and the spawn count goes up.
  Spawn(start->transform);
}

void CSarvokAvatar::CheckDebugRespawn(float dt) {
  if (!g_bGameDebugging || !IsLocalPlayerAvatar()) return;
  fDebugRespawnTimer += dt;
  // The timer runs while no key is held too, so the first press works at once when the last
  // respawn is over a second ago.
  if (fDebugRespawnTimer <= kDebugRespawnInterval) return;
  const auto held = [](int key) { return (plat::GetAsyncKeyState(key) & plat::kKeyDownBit) != 0; };
  if (!held(kVkControl) || !held(kVkShift) || !held('S')) return;
  CGameWorld* w = GetGameWorld();
  // The first static mesh of the world is taken as the terrain.
  CMeshInstance* terrain = w && !w->GetStaticMeshes().empty() ? w->GetStaticMeshes().front() : nullptr;
  const ShadedMesh* mesh = terrain ? terrain->GetMesh() : nullptr;
  const int count = mesh ? static_cast<int>(mesh->vAttributes.size()) : 0;
  // The start markers in turn, from the one after the last used.
  for (int k = 1; k <= count; ++k) {
    // With ten attributes and 4 used last, the search tries 5 to 9, then 0 to 4, so a lone marker
    // is found again. Before the first use it starts at 0.
    const int i = (std::max(iDebugRespawnMarker, -1) + k) % count;
    if (mesh->vAttributes[static_cast<size_t>(i)].iType != kTeamStartMarker) continue;
    TTransform marker;
    if (!terrain->GetAttributeTransform(i, marker)) continue;
    iDebugRespawnMarker = i;
    fDebugRespawnTimer = 0.0f;
    // Starts from the present transform so that the fighter ends up facing the way it was sent.
    TTransform start = transform;
    // Turned about the vertical only: the body stays upright.
    start.LookAt(TVector3(marker.origin.x, marker.origin.y, start.origin.z), true);
    // One unit above the marker, so the body does not start in the ground.
    start.origin = marker.origin + TVector3(0.0f, 0.0f, 1.0f);
    Spawn(start);
    return;
  }
}

// ---------------------------------------------------------------- input

void CSarvokAvatar::HandleInput(const InputEvent& event) {
  // A negative action is the release of the key with the same positive number. The cases here are
  // consumed; the rest goes on to the base creature.
  switch (event.iAction) {
    case 53:
      // Swaps walk and run; in any other mode, such as crouching, the key does nothing.
      if (iMovementMode == CreatureMode::Run) SetMovementMode(CreatureMode::Walk);
      else if (iMovementMode == CreatureMode::Walk) SetMovementMode(CreatureMode::Run);
      return;
    case 62: bPeek = true; return;
    case -62: bPeek = false; return;
    case 50: SetAIFlag(); return;
    case 42:
    case -42: return;
    case 51: bRequest51 = true; return;
    case -51: bRequest51 = false; return;
    case 58: bRequest58 = true; return;
    default: break;
  }
  CSarvokCreature::HandleInput(event);
}

void CSarvokAvatar::HandleCommand(const InputEvent* event) {
  if (event) HandleInput(*event);
}

// Despite its name this asks for a grenade throw. UpdateThrow takes up the request in the next
// step, and a dead fighter's request is ignored.
void CSarvokAvatar::SetAIFlag() {
  if (IsAlive()) bThrowRequest = true;
}

// Busy means carrying at least one flag; nothing else counts.
bool CSarvokAvatar::IsBusy() {
  if (!pInventory) return false;
  for (int type : kFlagTypes)
    if (pInventory->GetCount(type) > 0) return true;
  return false;
}

void CSarvokAvatar::DropCarriedFlags() {
  if (!pInventory) return;
  for (int type : kFlagTypes) {
    if (pInventory->GetCount(type) <= 0) continue;
    // The timers are reset before each use and not once up front, so several flags can go in the
    // same call.
    pInventory->ResetTimers();
    pInventory->UseItem(type);
  }
}

// ---------------------------------------------------------------- animation choice

void CSarvokAvatar::ChooseAnimation(float dt) {
  // Nothing is chosen for the dead, so the death animation is not replaced.
  if (!IsAlive()) return;
  // Letting go of the peek key counts as zero side input, which sends a running peek back to idle
  // through its return clip.
  const float v = bPeek ? fSideInput : 0.0f;
  if (v != 0.0f || IsPeekAction(iCurrentAction)) {
    const bool crouching = iMovementMode == CreatureMode::Crouch;
    const float t = GetCurrentClipTime();
    // A change of stance in mid-peek moves to the same phase of the other set at the same clip
    // time: 37 becomes 31 when the fighter stands up, 31 becomes 37 when it crouches.
    if (!crouching && iCurrentAction >= 36 && iCurrentAction <= 41) {
      PlayAction(iCurrentAction - 6, t);
    } else if (crouching && iCurrentAction >= 30 && iCurrentAction <= 35) {
      PlayAction(iCurrentAction + 6, t);
    }
    const int g = crouching ? 6 : 0;
    const bool finished = t >= GetActionClipLength(iCurrentAction);
    // Turns back from the pose already reached by entering the opposite clip at the mirrored time:
    // 0.2 s into the move, with a target clip of 0.5 s, starts at 0.3. A negative result starts at
    // zero.
    auto reverse = [&](int target) { PlayAction(target, std::max(GetActionClipLength(target) - t, 0.0f)); };
    const int idle = crouching ? FighterAction::CrouchIdle : FighterAction::Idle;
    switch (iCurrentAction - g) {
      // Negative side: 30 leans out, 31 holds, 32 returns. Each later phase begins when its clip
      // has ended or the input changes.
      case 30:
        if (v >= 0.0f) reverse(32 + g);
        else if (finished) PlayAction(31 + g, 0.0f);
        break;
      case 31:
        if (v >= 0.0f) PlayAction(32 + g, 0.0f);
        break;
      case 32:
        // Input towards the same side in mid-return leans out again. Input to the other side lets
        // the return finish, and UpdatePeekInput can then start that peek from idle.
        if (v < 0.0f) reverse(30 + g);
        else if (finished) PlayAction(idle, 0.0f);
        break;
      // Positive side, the mirror image: 33 leans out, 34 holds, 35 returns.
      case 33:
        if (v > 0.0f) {
          if (finished) PlayAction(34 + g, 0.0f);
        } else {
          reverse(35 + g);
        }
        break;
      case 34:
        if (v <= 0.0f) PlayAction(35 + g, 0.0f);
        break;
      case 35:
        if (v > 0.0f) reverse(33 + g);
        else if (finished) PlayAction(idle, 0.0f);
        break;
      default: break;
    }
    // The base choice is skipped for the whole peek, or it would replace the peek clip with a
    // movement clip.
    return;
  }
  // Lets the throw clip play to its end before movement may choose another.
  if (iCurrentAction == FighterAction::Throw && GetCurrentClipTime() < GetActionClipLength(FighterAction::Throw))
    return;
  CSarvokCreature::ChooseAnimation(dt);
}

// ---------------------------------------------------------------- combat side

bool CSarvokAvatar::AcceptsCollision(CCollisionObject* other) {
  return GetFighterCombatHandler().AcceptsCollision(*this, other);
}

bool CSarvokAvatar::OnCollision(CollisionInfo* partner, const IntersectionHit& hit) {
  // The answer used if the handler takes the collision without setting a result. When it declines,
  // result is ignored and the base decides.
  bool result = true;
  if (GetFighterCombatHandler().OnCollision(*this, partner, hit, result)) return result;
  return CSarvokCreature::OnCollision(partner, hit);
}

void CSarvokAvatar::OnDestroyed() {
  // Recorded before the handler runs, so the handler can already read the death time.
  fDeathTime = WorldTime();
  GetFighterCombatHandler().OnDestroyed(*this);
}

void CSarvokAvatar::ReceiveHit(const PendingHit& hit, bool playReaction) {
  GetFighterCombatHandler().ReceiveHit(*this, hit, playReaction);
}

void CSarvokAvatar::PlayDeathAnimation(int32_t attackerId, int command) {
  GetFighterCombatHandler().PlayDeathAnimation(*this, attackerId, command);
}

void CSarvokAvatar::PlayHitSound(const PendingHit& hit) { GetFighterPresentation().PlayHitSound(*this, hit); }
void CSarvokAvatar::PlayMissSound(const PendingHit& hit) { GetFighterPresentation().PlayMissSound(*this, hit); }

void CSarvokAvatar::Render(CRenderManager* rm) {
  CFighterPresentation& presentation = GetFighterPresentation();
  presentation.DrawGroundMarks(*this, rm);
  // The list may hold null entries, which are skipped here.
  for (CFighterFloatingText* t : vFloatingTexts)
    if (t) t->Draw(rm);
  presentation.DrawHealthBar(*this, rm);
  CSarvokCreature::Render(rm);
  presentation.DrawWeaponTrails(*this, rm);
}
