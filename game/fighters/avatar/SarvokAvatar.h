#pragma once
// The fighter of the arena: a fighter body that carries one fighter's
// season record, wears the seven pieces of equipment named by it, takes
// its body mesh from the record's body model, scales its speeds by its
// Speed stat and by the combat effects on it, keeps the meters of its
// special attacks, sprint and crowd stoking, queues the commands given to
// it and counts hits and attacks. Taking hits, sounds, trails and the
// navigation grid come through the links of FighterLinks.h.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/fighters/avatar/FighterLinks.h"
#include "game/fighters/body/SarvokCreature.h"
#include "game/fighters/effects/CombatEffect.h"
#include "game/rules/season/FighterRecord.h"
#include "spatial/collision/CollisionObject.h"

class CSarvokEquipment;
class CSarvokWeapon;
class CSarvokShield;
class CSarvokArmor;
class CSarvokWeaponInfo;
class CLight;
class CRenderManager;
class CTexture;
class CUIManager;

// The collision record by which touching objects learn who the fighter is.
struct FighterIdentityRecord : CollisionInfo {
  static constexpr int32_t kKind = 15;
  bool bCarryingFlag = false;
  int32_t iTeamId = -1;
  int32_t iFlagTeamId = -1;
  int32_t iObjectId = -1;
};

// One display over a struck fighter (damage number, hit icon), owned by
// the fighter's list; the hit display module makes them.
class CFighterFloatingText {
public:
  virtual ~CFighterFloatingText() = default;
  // False once finished (the fighter then deletes it).
  virtual bool Update(float dt) = 0;
  virtual void Draw(CRenderManager* rm) = 0;
};

// A point of the shown weapon node that bounds the trail ribbons.
struct TrailSegmentPoint {
  int iAttribute = -1;
  CMeshInstance* pInstance = nullptr;  // not owned
};

// One trail point at one step: where it was and the squared distance it
// moved since the step before (0 when the fighter itself moved).
struct TrailSample {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float fMotion = 0.0f;
};

class CSarvokAvatar : public CSarvokCreature {
public:
  static constexpr int kObjectType = 5;
  static constexpr float kSpawnProtection = 5.0f;
  // Bodies by body model 0-10 (any other value: the first).
  static constexpr int kBodyModelCount = 11;
  static const char* GetBodyMeshName(int model);

  explicit CSarvokAvatar(int32_t radarMode = 0);
  ~CSarvokAvatar() override;

  // ---- world object
  void OnAdded(bool created) override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  // The same from bytes of a known received length.
  bool HandleMessageBytes(int32_t senderConnection, const uint8_t* bytes, size_t received);
  GameMessage* MakeStateMessage(bool full) override;
  GameMessage* MakeShortUpdate() override;
  void Update(float dt) override;
  void HandleInput(const InputEvent& event) override;
  void Render(CRenderManager* rm) override;

  // ---- collisions and damage (the combat handler's)
  bool AcceptsCollision(CCollisionObject* other) override;
  bool OnCollision(CollisionInfo* partner, const IntersectionHit& hit) override;
  void OnDestroyed() override;
  virtual void ReceiveHit(const PendingHit& hit, bool playReaction);
  // Whether a living fighter can still be hurt: a switch whose gate has gone
  // down takes no more hits, so an order against it has nothing to do.
  virtual bool TakesHits() const { return true; }
  void PlayDeathAnimation(int32_t attackerId, int command);

  // ---- body overrides
  void ChooseAnimation(float dt) override;
  void BindActionAnimations() override;
  float GetModeSpeed0() override;
  float GetModeSpeed1() override;
  float GetModeSpeed2() override;
  void SpawnVisuals(int meshResource, const TTransform& start) override;
  bool OnHitStatic(CollisionInfo* partner, const IntersectionHit& hit) override;
  float GetAnimationRate() override;
  virtual void DropCarriedFlags();

  // ---- fighter operations
  virtual void SelectEquipmentNodes(CMeshInstance* instance);
  virtual void PlayHitSound(const PendingHit& hit);
  virtual void PlayMissSound(const PendingHit& hit);
  virtual int GetBodyMesh();
  // Records the shown weapon node whose points bound the weapon trails.
  void RebuildTrailSegments(CMeshInstance* instance);
  // SelectEquipmentNodes on the body mesh, then BindActionAnimations.
  void RefreshEquipment();

  // Copies the record, writes the speed table, remakes the equipment;
  // with rebuildMesh the body mesh instance is replaced. Null: nothing.
  void ApplyFighterRecord(const FighterRecord* record, bool rebuildMesh);
  void SetEquipment(int type, int inventorySlot, bool refresh);
  void Spawn(const TTransform& start);
  // Spawn with the body mesh at hand (null: none), for set-ups without a
  // resource cache.
  void SpawnWithBodyMesh(ShadedMesh* mesh, const TTransform& start);
  int GetCurrentCommand() const;
  // The first queued command leaves the queue; one whose attack repeats
  // stays as the current command, which answers while the queue is empty.
  int PopNextCommand();
  void QueueCommand(int command) { lCommandQueue.push_back(command); }
  // The queued commands only: a repeating attack stays current.
  void ClearCommands() { lCommandQueue.clear(); }
  // The queued commands and the current one: the fighter's order ends.
  void DropCommands() {
    lCommandQueue.clear();
    iCurrentCommand = -1;
  }
  float GetSpeedEffectFactor() const;
  float GetSpeedFactor() const;
  void ResetMeters();
  // Writes the record into its roster slot and marks it stored.
  void StoreRecordInRoster();
  // Writes the speed triples of the movement block from the Speed factor.
  void WriteSpeedTable();

  // Equipment of a type 0-6, null outside.
  CSarvokEquipment* GetEquipment(int type) const;
  const CSarvokWeaponInfo* GetWeaponInfo() const;
  // The current weapon skill of the weapon's class (0 without a weapon).
  int GetWeaponSkill() const;

  // ---- AI control interface
  bool IsBusy() override;
  void HandleCommand(const InputEvent* event) override;
  void SetAIFlag() override;

  // The hot-key digit drawn under the fighter: 0-9 with the texture
  // rectangle of the digit {ua, ub, va, vb}; anything else stores -1.
  void SetSelectionNumber(int n);

  // ---- the front-end figure: the body alone, lit by its own three lights
  // and drawn orthographically into a screen rectangle, turning slowly,
  // idling or showing one of its weapon's attacks (no markers, trails,
  // texts or bars)
  static constexpr float kPreviewTurnRate = 0.5f;
  static constexpr float kPreviewRestHeading = 2.0420353f;
  // The body's own light list becomes the figure's key, fill and ambient.
  void AddPreviewLights();
  void PlayPreviewAnimation(bool turning, bool showAttack);
  // The body's clips (a finished clip's follow-up replays) and the turn;
  // the world's objects are not stepped, so a screen's figure never moves
  // the match's state.
  void UpdatePreview(float dt);
  // Into the inclusive pixel rectangle {left, top, right, bottom}; the
  // caller's back-buffer-locked flag is unlocked first when set.
  void RenderPreview(CRenderManager* rm, bool* backBufferLocked, const int rect[4]);

  // ---- statistics text, crowd stoking, weighted target choice
  float GetHitChance(const CSarvokWeapon* weapon) const;
  float GetDodgeChance() const;
  // The three statistics list boxes (IDs 100-102) side by side or stacked.
  void CreateStatsBoxesRow(CUIManager* ui, int x, int y);
  void CreateStatsBoxesColumn(CUIManager* ui, int x, int y);
  // 0, the boxes untouched, without a weapon.
  int FillStatsText(CUIManager* ui);
  void StokeCrowd();
  // The best-scoring living, in-play enemy under the eight weights (the
  // candidate team indexes, or null for every enemy team), written to
  // chosen (null for none); the best score, -FLT_MAX without a candidate.
  float ChooseTargetByWeights(CSarvokAvatar*& chosen, const std::vector<int>* teams, const float weights[8],
                              const TVector3& point);

  // Kill and knock-out counts of the current match (8-bit in the record).
  int GetKillCount() const { return record.uMatchKills; }
  int GetKnockOutCount() const { return record.uMatchDeaths; }

  float fMarkerSpin = 0.0f;
  int iSelectionNumber = -1;
  float fDigitRect[4] = {0, 0, 0, 0};
  bool bHitFlag = false;
  // Set by stun effects each tick they act.
  bool bStunned = false;
  float fAttackRateFactor[2] = {1.0f, 1.0f};
  bool bSlainByKillingBlow = false;
  int iGridNode = -1;
  FighterIdentityRecord identityRecord;
  int iSpawnCount = 0;
  // One-step requests of kinds 51 and 58, the throw under way, the throw
  // request.
  bool bRequest51 = false;
  bool bRequest58 = false;
  bool bThrowing = false;
  bool bThrowRequest = false;
  bool bPeek = false;
  float fLastHitVoiceTime = -1.0f;
  float fTimeSinceSpawn = 0.0f;
  float fDefenceWindowTime = 0.0f;
  float fDefenceFactor = 1.0f;
  float fFootstepTimer = 2.0f;
  int iSurfaceType = -1;
  bool bLanded = true;
  float fSecondCycle = 0.0f;
  FighterRecord record;
  int iVoiceSet = 1;
  int iJumpSound = -1;
  int iLandingSound = -1;
  bool bSelected = false;
  bool bGridLookupByPosition = true;
  CSarvokShield* pShield = nullptr;
  CSarvokWeapon* pWeapon = nullptr;
  CSarvokArmor* pHelm = nullptr;
  CSarvokArmor* pArmWear = nullptr;
  CSarvokArmor* pLegWear = nullptr;
  CSarvokArmor* pNeckWear = nullptr;
  CSarvokArmor* pBodyArmour = nullptr;
  float fStokeTimeLeft = 0.0f;
  float fStokeTimeTotal = 1.0f;
  float fSpecialMeter1 = 0.0f;
  float fSpecialMeter2 = 0.0f;
  float fStokeMeter = 0.0f;
  float fSprintMeter = 0.0f;
  float fSprintTimeLeft = 0.0f;
  CombatEffectList fighterEffects;
  // Damage not yet shown, time since it began, time since the last hit.
  float fDisplayDamage = 0.0f;
  float fDisplayTime = 0.0f;
  float fTimeSinceDamage = 0.0f;
  int iCurrentCommand = -1;
  std::deque<int> lCommandQueue;
  bool bAttackAttempt = false;
  std::vector<CFighterFloatingText*> vFloatingTexts;  // owned
  bool bPreviewTurning = true;
  float fPreviewHeading = 1.5707963f;
  // Set by the screens once the figure has shown its attack.
  bool bPreviewAttackShown = false;
  std::unique_ptr<CLight> pPreviewLights[3];
  int iHitsLanded = 0;
  int iHitsTaken = 0;
  int iAttacksMade = 0;
  int iAttacksReceived = 0;
  int iSpecialsUsed = 0;
  bool bInPlay = true;
  // Weapon trails: the shown weapon node and its segment points.
  CMeshInstance* pTrailInstance = nullptr;  // not owned
  std::vector<TrailSegmentPoint> vTrailSegments;
  int iTrailRing = 0;
  std::vector<TrailSample> vTrailSamples[3];
  std::vector<CTexture*> vTrailTextures;
  TVector3 vLastTrailPosition{0, 0, 0};
  // The camera forward axis seen at the last digit draw, and the digit's
  // right and far axes made from it.
  TVector3 vMarkerCameraForward{0, 0, 0};
  TVector3 vDigitRight{0, 0, 0};
  TVector3 vDigitFar{0, 0, 0};
  // The record arrived in a state message: it is another machine's and is
  // never written into this machine's roster.
  bool bRecordFromMessage = false;
  // The roster position a state message named, kept for display only.
  int iReceivedRosterPosition = -1;
  // Set once the record has gone back into the roster (the end of the
  // match stores it): the destructor, which runs after the results have
  // been rolled into the season, must not write it again.
  bool bRecordStored = false;

private:
  void DeleteEquipment();
  void MakeEquipment();
  void UpdateMeters(float dt);
  void UpdatePeekInput();
  void UpdateThrow();
  void CheckWorldBounds();
  void CheckDebugRespawn(float dt);
  // The identity record's team and object IDs from the current owner.
  void RefreshIdentity();
  float fDebugRespawnTimer = 0.0f;
  int iDebugRespawnMarker = -1;
};
