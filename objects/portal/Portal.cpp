/*
 * Spawns units for a team while its payments cover them. Setup copies the record and makes one
 * unit's cost the capacity, OnAdded lists the portal with its team, and Update runs the timers,
 * rolls the dice and calls SpawnUnit. Only a spawn that yields an ID is counted, delayed and paid
 * for.
 */
#include "objects/portal/Portal.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "objects/ai/AIScriptFactory.h"
#include "objects/portal/PortalUnits.h"
#include "platform/PlatformRandom.h"
#include "session/Team.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"
#include "world/interfaces/AIControlInterface.h"

namespace {
// Built on first use, so the list exists whenever the first portal is constructed.
std::vector<CPortal*>& Portals() {
  static std::vector<CPortal*> list;
  return list;
}
}  // namespace

CPortal::CPortal() {
  fAmount = 0.0f;
  Portals().push_back(this);
}

CPortal::~CPortal() {
  auto& list = Portals();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

CPortal* FindPortalById(uint32_t portalId) {
  for (CPortal* p : Portals())
    if (p->GetRecord().uPortalId == portalId) return p;
  return nullptr;
}

// Must run before the portal enters the world: OnAdded reads the owner and the capacity set here.
bool CPortal::Setup(const TVector3& position, const uint8_t* data, size_t size, int32_t ownerId) {
  if (!ReadPortalRecord(data, size, record)) return false;
  vPosition = position;
  SetOwnerId(ownerId);
  fCapacity = record.fUnitCost;
  SetNetworkFlags(true, false, false, false, false, true, false);
  box.SetAroundPoint(position, kHalfSize);
  uObjectFlags |= ObjectFlags::Renderable;
  return true;
}

void CPortal::OnAdded(bool created) {
  CGameObject::OnAdded(created);
  auto* team = dynamic_cast<CTeam*>(GetOwnerTeam());
  if (team && fCapacity > 0.0f) team->viResourceObjects.push_back(GetObjectId());
}

// Units are kept as IDs, not pointers, so one that has left the world shows up as a failed lookup.
void CPortal::PruneUnits() {
  CGameWorld* world = GetGameWorld();
  if (!world) return;
  viSpawnedUnits.erase(std::remove_if(viSpawnedUnits.begin(), viSpawnedUnits.end(),
                                      [world](int32_t id) { return world->FindObject(id) == nullptr; }),
                       viSpawnedUnits.end());
}

// The limits are unsigned in the record: compared as such, a huge limit
// stays huge instead of turning negative.
bool CPortal::WithinLimits() const {
  return static_cast<uint32_t>(iTotalSpawned) < record.uTotalLimit && viSpawnedUnits.size() < record.uLivingLimit;
}

void CPortal::Update(float seconds) {
  fSpawnTimer -= seconds;
  fPruneTimer += seconds;
  if (fPruneTimer >= kPruneInterval) {
    PruneUnits();
    fPruneTimer = 0.0f;
  }
  if (fSpawnTimer > 0.0f || fAmount < record.fUnitCost) return;
  // The chance per update grows with its length: 0.02 s at a rate of 0.5 gives 0.01, about one
  // spawn in two seconds. The negated test also refuses a NaN rate.
  const float r = static_cast<float>(plat::Rand()) * (1.0f / static_cast<float>(plat::RandMax));
  if (!(r < seconds * record.fSpawnRate)) return;
  // A dead unit fills its place until the next prune, up to about two seconds.
  if (!WithinLimits()) return;
  const int32_t id = SpawnUnit();
  // A failed attempt costs nothing and starts no delay, so a later update can try again.
  if (id == -1) return;
  ++iTotalSpawned;
  viSpawnedUnits.push_back(id);
  fSpawnTimer = record.fSpawnDelay;
  fAmount -= record.fUnitCost;
}

CAIActionScript* CPortal::CreateAIScriptFromText(const char* text, CAIControlInterface* control) {
  if (!text || !control) return nullptr;
  return CreateAIScript("AI", text);
}

int32_t CPortal::SpawnUnit() {
  CGameWorld* world = GetGameWorld();
  CResourceCache* cache = world ? world->GetResourceCache() : nullptr;
  if (!cache) return -1;
  const int resource = cache->GetIndex(record.sUnitModel.c_str());
  if (resource == -1) return -1;
  PortalUnit unit = GetPortalUnitMaker().MakeUnit(resource, vPosition, GetOwnerId());
  if (!unit.pObject) return -1;
  if (COctree* octree = world->GetOctree(); octree && unit.pBounded) {
    // Asked before the unit joins the world, so a blocked one can simply be deleted.
    std::vector<CBoundedObject*>& hits = octree->QueryBox(unit.pBounded->box, nullptr, ObjectFlags::RigidDynamic, 0);
    if (!hits.empty()) {
      delete unit.pObject;
      return -1;
    }
  }
  if (record.bHasBehaviour && unit.pControl) {
    if (CAIActionScript* script = CreateAIScriptFromText(record.sBehaviour.c_str(), unit.pControl))
      unit.pControl->SetBehaviour(script);
  }
  // A unit the world refuses (or keeps without an ID) cannot be watched or
  // counted against the limits.
  const int32_t id = world->CreateObjectLocal(unit.pObject, -1);
  return id > 0 ? id : -1;
}
