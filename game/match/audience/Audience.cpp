/*
 * Fills the arena with a crowd that reacts to the fight. When the object is added, GatherSetup
 * collects models, sounds and seat markers, and Build sorts the seats into groups placed in the
 * octree, giving each seat a crowd type. Seats of one type share one model and one reaction state,
 * so Update animates types, not single spectators. Excite moves a happiness value shared by the
 * whole crowd, Update lets it sink, and StartReaction picks from it what a type does next. Render
 * prepares the frame and counts visible seats, while the groups draw themselves through DrawGroup.
 */
#include "game/match/audience/Audience.h"

#include <cmath>

#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "platform/input/KeyState.h"
#include "core/resource/ResourceCache.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RenderManager.h"
#include "spatial/convex/ConvexVolume.h"
#include "scene/texture/TextureServices.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"

namespace {

constexpr const char* kCrowdMeshes[4] = {"AudienceA.MESH", "AudienceB.MESH", "AudienceC.MESH", "AudienceD.MESH"};
constexpr int kSeatMarkerType = 1001;
constexpr float kCycleWindow = 0.1f;
constexpr double kSoundGap = 4.0;

// Answers 0 when the world, the session or the team is missing, which Excite can divide by because
// it adds one.
int SessionLivingCounter(int team) {
  CGameWorld* world = GetGameWorld();
  auto* session = world ? dynamic_cast<CSessionManager*>(world->GetSessionManager()) : nullptr;
  CTeam* t = session ? session->GetTeam(team) : nullptr;
  return t ? t->CountLivingMembers() : 0;
}

double WorldClock() {
  CGameWorld* world = GetGameWorld();
  return world ? world->dGameTime : 0.0;
}

}  // namespace

CAudience::CAudience()
    : CGameObject(-1, GameObjectFlags::UpdatedLocal), pSound(MakeWorldCrowdSound()), pfnLivingCounter(&SessionLivingCounter),
      pfnClock(&WorldClock) {}

CAudience::~CAudience() {
  // The background sound is a loop and would not end by itself; a negative index means none was
  // started.
  if (pSound && iBackgroundSound >= 0) pSound->Stop(iBackgroundSound);
}

int CAudience::CrowdTypesForDetail(float detail) {
  // An exact comparison: 1.0 gives twelve types, 0.99 and 0.3 give six, 0.29 gives one.
  if (detail == 1.0f) return 12;
  if (detail >= 0.3f) return 6;
  return 1;
}

void CAudience::GatherSetup(AudienceSetup& setup, float textureDetail) {
  CGameWorld* world = GetGameWorld();
  if (!world) return;
  std::string level = world->sLevelFolder;
  if (!level.empty() && level.back() != '/' && level.back() != '\\') level += '/';
  setup.sSoundsIni = AudienceSoundsIni(level);
  setup.pOctree = world->GetOctree();
  if (CRenderManager* rm = world->GetRenderManager()) setup.pRasterizer = rm->GetDefaultRasterizer();
  if (setup.pOctree && setup.pOctree->GetRoot()) setup.levelBox = setup.pOctree->GetRoot()->box;

  if (CResourceCache* cache = world->GetResourceCache()) {
    int wanted = CrowdTypesForDetail(textureDetail);
    for (int n = 0; n < wanted; ++n) {
      // Four meshes serve up to twelve types: n % 4 picks the mesh and n / 4 the variant passed to
      // the model. For n = 6 that is AudienceC.MESH with variant 1.
      std::string name = level + "audience/" + kCrowdMeshes[n % 4];
      int index = cache->GetIndex(name.c_str());
      auto* mesh = index >= 0 ? static_cast<ShadedMesh*>(cache->GetResource(index)) : nullptr;
      if (!mesh) continue;
      std::unique_ptr<ICrowdModel> model = MakeMeshCrowdModel(mesh, n / 4);
      if (!model) continue;
      CrowdSpriteSet set;
      // The folder number is the count of models accepted so far, not n. If the mesh for n = 1 is
      // missing, n = 2 takes folder 1, and models and sprite sets stay matched by index, as Build
      // expects.
      LoadCrowdSpriteSet(CrowdSpriteFolder(level, static_cast<int>(setup.vModels.size())), set);
      setup.vModels.push_back(std::move(model));
      setup.vSpriteSets.push_back(std::move(set));
    }
  }

  const std::vector<CMeshInstance*>& statics = world->GetStaticMeshes();
  // Seats are read from the first static mesh only, so the terrain must be loaded, and first in
  // the list, before the crowd is added.
  if (!statics.empty() && statics.front()) CollectSeatMarkers(*statics.front(), setup.vSeatMarkers);
}

void CAudience::CollectSeatMarkers(CMeshInstance& terrain, std::vector<TTransform>& out) {
  ShadedMesh* mesh = terrain.GetMesh();
  if (!mesh) return;
  for (uint32_t i = 0; i < mesh->GetAttributeCount(); ++i) {
    const MeshAttribute& a = mesh->vAttributes[i];
    // A seat is an attribute of the marker type whose first data word is zero; other attributes
    // are passed over.
    if (a.iType != kSeatMarkerType || a.GetDataWord(0) != 0) continue;
    TTransform seat;
    if (terrain.GetAttributeTransform(static_cast<int>(i), seat)) out.push_back(seat);
  }
}

void CAudience::OnAdded(bool created) {
  if (!created) return;
  AudienceSetup setup;
  GatherSetup(setup, TextureDetailLevel());
  Build(setup);
}

// Uses up its setup: models and sprite sets are moved out, so the caller cannot build from the
// same setup twice.
void CAudience::Build(AudienceSetup& setup) {
  CheckAudienceSounds(setup.sSoundsIni);
  pReactions = &GetReactionTable(setup.sSoundsIni);
  pOctree = setup.pOctree;

  vTypes.clear();
  for (size_t i = 0; i < setup.vModels.size() && vTypes.size() < size_t(kMaxCrowdTypes); ++i) {
    if (!setup.vModels[i]) continue;
    CrowdType type;
    type.pModel = std::move(setup.vModels[i]);
    type.bounds = type.pModel->GetBounds();
    // Indexed by i and not by the size of vTypes, so a skipped null model does not shift the
    // sprite sets of those after it.
    if (i < setup.vSpriteSets.size()) type.spriteSet = std::move(setup.vSpriteSets[i]);
    // A random delay for each type keeps the types from starting their clips in step.
    type.fStartDelay = random.Unit() * 2.0f;
    vTypes.push_back(std::move(type));
  }
  const int typeCount = static_cast<int>(vTypes.size());
  spriteCache.Init(typeCount, setup.pRasterizer);

  std::vector<TTransform> cells[kSeatCells];
  SortSeatsIntoCells(setup.vSeatMarkers, setup.levelBox, random, cells);
  vGroups.clear();
  for (int cell = 0; cell < kSeatCells; ++cell) {
    if (cells[cell].empty()) continue;
    auto group = std::make_unique<CAudienceGroup>(this, SeatGroupNumber(cell));
    for (const TTransform& seat : cells[cell]) {
      // The picked number indexes avSeats and later stands for an entry of vTypes, so the picker
      // must stay below typeCount.
      int type = GetCrowdTypePicker().Pick(typeCount, group->GetGroupNumber(), seat.origin);
      group->avSeats[type].push_back(seat);
    }
    // Box and flags are set before the insertion because the octree places an object by its box.
    // The octree gets a plain pointer; vGroups owns the group.
    group->box = SeatGroupBox(cells[cell]);
    group->uObjectFlags = ObjectFlags::Renderable;
    if (pOctree) pOctree->Insert(group.get(), COctree::kStandardStraddle);
    vGroups.push_back(std::move(group));
  }

  iBackgroundSound = -1;
  // Must be zero before StartBackground, which plays at this volume; Update then fades the loop in
  // over one second.
  fBackgroundVolume = 0.0f;
  sSoundsIni = setup.sSoundsIni;
  if (StartBackground())
    DebugPrintf("%i bg sound index. pDesc=%x \n", iBackgroundSound,
                pSound && iBackgroundSound >= 0 ? pSound->DescriptionTag(iBackgroundSound) : 0u);
  DebugPrintf("Okay, we're done placing the audience.\n");
}

// True means that the arena names a background sound, not that it plays: without a sound player
// the result is still true and the index is -1.
bool CAudience::StartBackground() {
  // Read each time: a loop the sound manager dropped is started from what
  // the arena's file names now.
  std::string file = ReadBackgroundSound(sSoundsIni);
  if (file.empty()) {
    iBackgroundSound = -1;
    return false;
  }
  iBackgroundSound = pSound ? pSound->Play(file, true, fBackgroundVolume) : -1;
  return true;
}

void CAudience::Update(float dt) {
  if (pSound && iBackgroundSound >= 0 && !pSound->IsPlaying(iBackgroundSound)) {
    StartBackground();
    DebugPrintf("Audience sound has vanished! Re-starting...\n");
  }
  if (fBackgroundVolume < 1.0f) {
    fBackgroundVolume = std::fmin(fBackgroundVolume + dt, 1.0f);
    if (pSound && iBackgroundSound >= 0) pSound->SetVolume(iBackgroundSound, fBackgroundVolume);
  }
  if (!bMatchNotStarted) {
    // Each call closes 0.5 percent of the distance to -2.1, so an unexcited crowd ends up below
    // zero. From 1.0 the next value is 1.0 - 3.1 * 0.005 = 0.9845. The favour total adds up only
    // the positive values.
    fHappiness -= (fHappiness + 2.1f) * 0.005f;
    if (fHappiness > 0.0f) fFavourTotal += fHappiness;
  }
  for (CrowdType& type : vTypes) {
    // The state step comes before Advance, so it judges the clip time left by the previous update,
    // and a clip it starts moves on in this same update.
    UpdateCrowdType(type, dt);
    if (type.pModel) type.pModel->Advance(dt);
  }
  if (g_bGameDebugging) HandleDebugKeys(dt);
}

void CAudience::HandleDebugKeys(float dt) {
  constexpr int kControl = 0x11;
  // After a chord takes effect the keys are ignored for a second, so holding them does not flip a
  // toggle on each update. Ctrl alone, or with an unlisted key, starts no delay.
  if (fDebugKeyDelay > 0.0f) {
    fDebugKeyDelay -= dt;
    return;
  }
  if (!plat::IsKeyDownNoQuery(kControl)) return;
  struct Sustain {
    char key;
    int reaction;
  };
  static const Sustain kSustain[] = {{'C', 2}, {'R', 3}, {'B', 4}, {'U', 5}, {'D', 6}, {'H', 7}};
  bool taken = true;
  if (plat::IsKeyDownNoQuery('A')) {
    bVisible = !bVisible;
  } else if (plat::IsKeyDownNoQuery('X')) {
    bRandomMode = !bRandomMode;
  } else if (plat::IsKeyDownNoQuery('O') || plat::IsKeyDownNoQuery('P')) {
    DebugPrintf("Happiness = %.2f\n", fHappiness);
    Excite(plat::IsKeyDownNoQuery('O') ? -3.0f : kCrowdRoar);
    DebugPrintf("Happy Hit, happiness = %.2f\n", fHappiness);
  } else {
    taken = false;
    for (const Sustain& s : kSustain)
      if (plat::IsKeyDownNoQuery(s.key)) {
        // Does not start the reaction; it only lets a type that reaches it by itself stay in its
        // loop (see phase 1 in UpdateCrowdType).
        iSustainedReaction = s.reaction;
        taken = true;
        break;
      }
  }
  if (taken) fDebugKeyDelay = 1.0f;
}

void CAudience::Excite(float amount) {
  // kCrowdRoar is a signal and not an amount: only this exact value forces the chants and fills
  // the happiness.
  if (amount == kCrowdRoar) {
    iForcedChants = 8;
    fHappiness = kMaxHappiness;
    return;
  }
  int living = 0;
  if (pfnLivingCounter) {
    living += pfnLivingCounter(1);
    living += pfnLivingCounter(2);
  }
  // The fewer fighters live, the stronger each event counts: an amount of 4 adds 1.0 with three
  // alive and 2.0 with one.
  fHappiness += amount / (static_cast<float>(living) + 1.0f);
  // Written as a negated comparison so that NaN gets in too. It becomes 0, since otherwise every
  // later sum would stay NaN.
  if (!(fHappiness <= kMaxHappiness)) fHappiness = std::isnan(fHappiness) ? 0.0f : kMaxHappiness;
  if (fHappiness < -kMaxHappiness) fHappiness = -kMaxHappiness;
}

int CAudience::ChooseReaction() {
  if (iForcedChants > 0) {
    // The count is shared: the eight chants go to the next eight reactions started by any of the
    // types, not eight to each.
    --iForcedChants;
    return CrowdReaction::Chant;
  }
  // Two separate statements fix the order of the draws; as call arguments their order would be up
  // to the compiler.
  float r1 = random.Unit();
  float r2 = random.Unit();
  return ReactionFromHappiness(fHappiness, r1, r2);
}

bool CAudience::CycleEnded(const ICrowdModel& model) const {
  float t = model.GetClipTime();
  float length = model.GetClipLength();
  if (model.GetClipTimeMode() == 2) length *= 2.0f;
  if (!(t > kCycleWindow)) return false;
  // A clip without length has no cycles to wait for.
  if (!(length > 0.0f)) return true;
  return std::fmod(t, length) < kCycleWindow;
}

void CAudience::StartReaction(CrowdType& type) {
  if (bRandomMode) {
    type.iReaction = random.Next() % CrowdReaction::Count;
  } else {
    type.iReaction = ChooseReaction();
  }
  const std::vector<ReactionEntry>& list = pReactions->avLists[type.iReaction];
  type.iEntry = list.empty() ? 0 : random.Next() % static_cast<int>(list.size());
  type.iPhase = 0;
  type.fTimeInPhase = 0.0f;
  if (list.empty()) return;
  const ReactionEntry& e = list[static_cast<size_t>(type.iEntry)];
  const double now = GetClock();
  // One clock limits the reaction sounds of all types. A sound at 100 with r = 0.5 stores 99, so
  // the next may come after 103; the random part varies the gap and keeps the types from sounding
  // together.
  if (now > dNextSoundTime + kSoundGap && !e.sSound.empty()) {
    if (pSound) pSound->Play(e.sSound, false, 1.0f);
    float r = random.Unit();
    dNextSoundTime = now - static_cast<double>(r) * 2.0;
  }
  if (e.pInClip) {
    type.pModel->PlayClip(e.pInClip);
  } else {
    if (e.pLoopClip) type.pModel->PlayClip(e.pLoopClip);
    // Without an entry clip the type goes straight to the loop phase; without a loop clip either,
    // the model keeps the clip it has.
    type.iPhase = 1;
  }
}

// Runs one type through its phases: 0 plays the entry clip, 1 the loop and 2 the exit clip, after
// which StartReaction chooses anew. Each change waits for a clip or cycle to end, so movements are
// not cut off midway.
void CAudience::UpdateCrowdType(CrowdType& type, float dt) {
  if (!type.pModel || !pReactions) return;
  if (type.fStartDelay > 0.0f) {
    type.fStartDelay -= dt;
    return;
  }
  ICrowdModel& model = *type.pModel;
  const std::vector<ReactionEntry>& list = pReactions->avLists[type.iReaction];
  // Null when the reaction has no entries; the phases test e before using it.
  const ReactionEntry* e =
      type.iEntry >= 0 && static_cast<size_t>(type.iEntry) < list.size() ? &list[size_t(type.iEntry)] : nullptr;
  switch (type.iPhase) {
    case 0:
      if (model.IsClipFinished()) {
        if (e && e->pLoopClip) model.PlayClip(e->pLoopClip);
        type.iPhase = 1;
      }
      break;
    case 1: {
      bool ended = CycleEnded(model);
      // Only the loop phase adds to this time, so fMinHold and fDuration do not include the entry
      // clip.
      type.fTimeInPhase += dt;
      if (!ended || !e) break;
      if (e->bHold && type.fTimeInPhase < e->fMinHold) break;
      // Normally a reaction ends at its first cycle end past the minimum hold. The sustained one
      // stays, and random mode leaves on a draw below 8191. Both still end when the clip's time
      // mode is not 1, 2 or 3, or when a positive fDuration has run out.
      bool leave = type.iReaction != iSustainedReaction && !bRandomMode;
      if (!leave && bRandomMode) leave = random.Next() < 8191;
      int mode = model.GetClipTimeMode();
      if (!leave) leave = mode != 1 && mode != 2 && mode != 3;
      if (!leave) leave = e->fDuration > 0.0f && type.fTimeInPhase >= e->fDuration;
      if (!leave) break;
      if (e->pOutClip) {
        model.PlayClip(e->pOutClip);
        type.iPhase = 2;
      } else {
        StartReaction(type);
      }
      break;
    }
    case 2:
      if (model.IsClipFinished()) StartReaction(type);
      break;
    // Any other phase value leads directly into a new reaction.
    default:
      StartReaction(type);
      break;
  }
}

void CAudience::Render(CRenderManager* renderManager) {
  if (bVisible) spriteCache.TouchPageTextures();
  // The frame's count starts here, before the scene draws the groups.
  iSeatsInView = iSpectatorsDrawn = 0;
  // Without a camera frustum both counts stay at zero. A hidden crowd is still counted, since
  // bVisible is not asked here.
  const CConvexVolume* view = renderManager ? renderManager->GetCamera().GetFrustum() : nullptr;
  if (!view) return;
  for (const auto& group : vGroups)
    for (const std::vector<TTransform>& seats : group->avSeats)
      for (const TTransform& seat : seats) iSeatsInView += view->ClassifySphere(seat.origin, 0.0f) >= 0;
}

// Called by the scene for a group, not by CAudience::Render. The group holds only seats and a
// plain pointer back, so the audience must outlive it.
void CAudienceGroup::Render(CRenderManager* renderManager) {
  if (pAudience && renderManager) pAudience->DrawGroup(*this, renderManager);
}
