#pragma once
// The crowd of an arena. Seats come from the terrain's team-0 start
// markers; the seated spectators are drawn, block by block, as camera-facing
// sprites of their crowd type's sprite set. The audience keeps the crowd's
// happiness, which the fighters' deeds raise (Excite) and which sinks by
// itself, lets every crowd type play reactions chosen from it, plays
// reaction sounds now and then and a looping background in the stands.
//
// The match logic owns it: it creates the audience when the match starts
// (CreateObjectLocal, whose OnAdded(true) builds the crowd from the world's
// level), steps it with the other objects, calls Render once per drawn
// frame, tells it when the match has started, and reads the favour total
// for the results. Fighters and combat report through Excite.
#include <memory>
#include <string>
#include <vector>

#include "core/math/Matrix.h"
#include "game/match/audience/AudienceSeats.h"
#include "game/match/audience/CrowdModel.h"
#include "game/match/audience/CrowdRandom.h"
#include "game/match/audience/CrowdReactions.h"
#include "game/match/audience/CrowdSound.h"
#include "game/match/audience/CrowdSpriteCache.h"
#include "game/match/audience/CrowdSpriteSet.h"
#include "spatial/octree/BoundedObject.h"
#include "world/GameObject.h"

class CAudience;
class CMeshInstance;
class COctree;
class CRasterizerInterface;
class CRenderManager;

constexpr int kMaxCrowdTypes = 12;
// An Excite of exactly this much (a killing blow, pumping the crowd) sets
// the crowd at its happiest and makes it chant.
constexpr float kCrowdRoar = 9.0f;
constexpr float kMaxHappiness = 3.0f;

struct CrowdType {
  std::unique_ptr<ICrowdModel> pModel;
  TAabb bounds{{0, 0, 0}, {0, 0, 0}};
  int iReaction = 0;
  int iEntry = 0;
  float fTimeInPhase = 0.0f;
  int iPhase = -1;  // -1 none, 0 in, 1 loop, 2 out
  CrowdSpriteSet spriteSet;
  float fStartDelay = 0.0f;
};

class CAudienceGroup : public CBoundedObject {
public:
  CAudienceGroup(CAudience* audience, int groupNumber) : pAudience(audience), iGroupNumber(groupNumber) {}
  // The group's seats as camera-facing sprites, sorted by crowd type and
  // atlas page.
  void Render(CRenderManager* renderManager) override;

  int GetGroupNumber() const { return iGroupNumber; }
  const std::vector<TTransform>& GetSeats(int type) const { return avSeats[type]; }
  std::vector<TTransform> avSeats[kMaxCrowdTypes];

private:
  CAudience* pAudience;
  int iGroupNumber;
};

// What a crowd is built from; OnAdded gathers it from the world's level,
// tests make it up.
struct AudienceSetup {
  // Spectator models with their sprite sets, in crowd-type order.
  std::vector<std::unique_ptr<ICrowdModel>> vModels;
  std::vector<CrowdSpriteSet> vSpriteSets;
  // The seat markers of team 0, in marker order.
  std::vector<TTransform> vSeatMarkers;
  TAabb levelBox{{0, 0, 0}, {0, 0, 0}};
  std::string sSoundsIni;
  COctree* pOctree = nullptr;  // the groups go in here when set
  // The device whose texture cache gives the page textures their own
  // surfaces; none leaves them in the shared levels.
  CRasterizerInterface* pRasterizer = nullptr;
};

class CAudience : public CGameObject {
public:
  CAudience();
  ~CAudience() override;

  // With true, builds the crowd from the current world's level.
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "Audience"; }
  // Once per drawn frame: keeps the page textures at full size.
  void Render(CRenderManager* renderManager);
  // Fighters' deeds; a hit passes what the striker decides. kCrowdRoar
  // makes the next eight reactions the chant and the happiness 3; anything
  // else is shared among the fighters still up.
  void Excite(float amount);
  void OnKillingBlow() { Excite(kCrowdRoar); }
  void OnCrowdPumped() { Excite(kCrowdRoar); }

  void Build(AudienceSetup& setup);
  // The level's crowd: meshes "AudienceA.MESH" .. "AudienceD.MESH" of its
  // audience folder (as many as the texture detail allows), their sprite
  // sets, the terrain's team-0 seat markers and the octree's root box.
  static void GatherSetup(AudienceSetup& setup, float textureDetail);
  // The start markers (type 1001) of team 0 on the terrain, placed as the
  // instance places them.
  static void CollectSeatMarkers(CMeshInstance& terrain, std::vector<TTransform>& out);
  // Crowd types in use for a texture detail: 12 at exactly 1, 6 from 0.3,
  // else 1.
  static int CrowdTypesForDetail(float textureDetail);

  // The owner's switches.
  void SetMatchNotStarted(bool notStarted) { bMatchNotStarted = notStarted; }
  void SetSound(std::unique_ptr<ICrowdSound> sound) { pSound = std::move(sound); }
  // Living fighters of session team n (1 and 2 are asked); by default the
  // session's teams answer.
  void SetLivingCounter(int (*counter)(int team)) { pfnLivingCounter = counter; }
  // The clock that spaces the reaction sounds; by default the world clock
  // (seconds since the match start, advanced by every object pass).
  void SetClock(double (*clock)()) { pfnClock = clock; }
  void SeedRandom(uint32_t seed) { random.Seed(seed); }
  void SetVisible(bool on) { bVisible = on; }
  void SetRandomMode(bool on) { bRandomMode = on; }
  void SetSustainedReaction(int reaction) { iSustainedReaction = reaction; }

  float GetHappiness() const { return fHappiness; }
  float GetFavourTotal() const { return fFavourTotal; }
  int GetForcedChants() const { return iForcedChants; }
  bool IsVisible() const { return bVisible; }
  int GetCrowdTypeCount() const { return static_cast<int>(vTypes.size()); }
  const CrowdType& GetCrowdType(int i) const { return vTypes[static_cast<size_t>(i)]; }
  const std::vector<std::unique_ptr<CAudienceGroup>>& GetGroups() const { return vGroups; }
  CCrowdSpriteCache& GetSpriteCache() { return spriteCache; }
  int GetBackgroundSound() const { return iBackgroundSound; }
  float GetBackgroundVolume() const { return fBackgroundVolume; }
  double GetClock() const { return pfnClock ? pfnClock() : 0.0; }
  double GetNextSoundTime() const { return dNextSoundTime; }

  // The last drawn frame: seats inside the camera's view, and how many of
  // them got a spectator drawn.
  int GetSeatsInView() const { return iSeatsInView; }
  int GetSpectatorsDrawn() const { return iSpectatorsDrawn; }

  // The next reaction of a crowd type, from the happiness (or the forced
  // chants).
  int ChooseReaction();

private:
  friend class CAudienceGroup;
  void UpdateCrowdType(CrowdType& type, float seconds);
  void StartReaction(CrowdType& type);
  bool CycleEnded(const ICrowdModel& model) const;
  // Plays the "Idle" loop of the arena's sounds at the background volume;
  // false without one.
  bool StartBackground();
  void DrawGroup(CAudienceGroup& group, CRenderManager* renderManager);
  // Ctrl chords while the game-debug flag is set, one a second.
  void HandleDebugKeys(float seconds);

  std::vector<std::unique_ptr<CAudienceGroup>> vGroups;
  std::vector<CrowdType> vTypes;
  bool bVisible = true;
  bool bRandomMode = false;
  int iSustainedReaction = 0;
  CCrowdSpriteCache spriteCache;
  float fHappiness = 0.0f;
  float fFavourTotal = 0.0f;
  int iForcedChants = 0;
  double dNextSoundTime = 0.0;
  int iBackgroundSound = -1;
  float fBackgroundVolume = 0.0f;

  bool bMatchNotStarted = false;
  float fDebugKeyDelay = 0.0f;
  std::string sSoundsIni;
  const ReactionTable* pReactions = nullptr;
  std::unique_ptr<ICrowdSound> pSound;
  int (*pfnLivingCounter)(int team) = nullptr;
  double (*pfnClock)() = nullptr;
  CCrowdRandom random;
  COctree* pOctree = nullptr;
  // Per type and page the seats of the group being drawn, kept between
  // frames so that drawing allocates nothing once warm.
  struct QueuedSeat {
    const TTransform* pSeat;
    const SpriteFrameRecord* pRecord;
  };
  std::vector<QueuedSeat> avQueues[kMaxCrowdTypes][kCrowdMaxPages];
  int iSeatsInView = 0;
  int iSpectatorsDrawn = 0;
};
