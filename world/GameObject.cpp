/*
 * Gives world objects their inert default behaviour and the lookups that climb from an object to
 * the player or team owning it. Each climb follows iOwnerId through the current world's ID table,
 * so its result depends on which objects the table holds at that moment. The lookups first test
 * for a world, and where needed a session manager, and answer null, -1, false or 0 without one.
 */
#include "world/GameObject.h"

#include <cstdlib>

#include "core/resource/ResourceCache.h"
#include "world/GameWorld.h"
#include "world/SessionService.h"

namespace {

// Chains are short (object, player, team); the bound only stops a chain
// whose owner links loop back on themselves.
constexpr int kMaxChain = 1024;

// The first owner up the chain from o that is, say, a team or a player;
// null when the chain ends first.
template <class Is>
CGameObject* FindOwner(const CGameWorld& w, const CGameObject* o, Is is) {
  for (int i = 0; i < kMaxChain; ++i) {
    // The test starts at the owner, never at o itself: with 12 owned by player 7 and 7 by team 3,
    // a team search from 12 tests 7, then 3.
    CGameObject* owner = w.FindObject(o->iOwnerId);
    if (!owner || is(*owner)) return owner;
    o = owner;
  }
  return nullptr;
}

}  // namespace

CGameObject::~CGameObject() { std::free(pOwnedBlock); }

void CGameObject::OnAdded(bool) {}
bool CGameObject::HandleMessage(int32_t, const GameMessage*) { return false; }
GameMessage* CGameObject::MakeStateMessage(bool) { return nullptr; }
float CGameObject::GetUpdatePriority(int32_t) { return 1.0f; }
void CGameObject::Update(float) {}
void CGameObject::HandleInput(const InputEvent&) {}
const char* CGameObject::GetName() const { return "<Game Object>"; }

// A networked object gets UpdatedLocal whatever updatedWhenLocal says. Bits without a parameter,
// such as Changed or Dead, are kept: from 0x80, with only networked and createToAll true, the
// result is 0x283.
void CGameObject::SetNetworkFlags(bool networked, bool createToAll, bool inUpdateRounds, bool createToOwner,
                                  bool destroyToAll, bool updatedWhenLocal, bool notCritical) {
  using namespace GameObjectFlags;
  auto setBit = [this](uint32_t bit, bool on) { uFlags = on ? (uFlags | bit) : (uFlags & ~bit); };
  if (networked) {
    uFlags |= Networked | UpdatedLocal;
  } else {
    uFlags &= ~Networked;
    setBit(UpdatedLocal, updatedWhenLocal);
  }
  setBit(CreateToAll, createToAll);
  setBit(InUpdateRounds, inUpdateRounds);
  setBit(CreateToOwner, createToOwner);
  setBit(DestroyToAll, destroyToAll);
  setBit(NotCritical, notCritical);
}

void CGameObject::SetOwnedBlock(void* block) {
  // Freeing the block already held would leave pOwnedBlock dangling. A null block just releases
  // the old one.
  if (block == pOwnedBlock) return;
  std::free(pOwnedBlock);
  pOwnedBlock = block;
}

CGameObject* CGameObject::GetOwnerTeam() const {
  CGameWorld* w = GetGameWorld();
  CSessionService* sm = w ? w->GetSessionManager() : nullptr;
  if (!sm) return nullptr;
  return FindOwner(*w, this, [sm](CGameObject& o) { return sm->IsTeamObject(o); });
}

int32_t CGameObject::GetOwnerPlayerId() const {
  CGameWorld* w = GetGameWorld();
  CSessionService* sm = w ? w->GetSessionManager() : nullptr;
  if (!sm) return -1;
  CGameObject* player = FindOwner(*w, this, [sm](CGameObject& o) { return sm->IsPlayerObject(o); });
  return player ? player->iObjectId : -1;
}

int32_t CGameObject::GetOwnerTeamId() const {
  CGameWorld* w = GetGameWorld();
  if (!w) return -1;
  CSessionService* sm = w->GetSessionManager();
  const CGameObject* o = this;
  for (int i = 0; i < kMaxChain; ++i) {
    // The ID is tested before the lookup, so this walk does not fetch the team's own object.
    if (sm && sm->IsTeamId(o->iOwnerId)) return o->iOwnerId;
    CGameObject* owner = w->FindObject(o->iOwnerId);
    if (!owner) return -1;
    o = owner;
  }
  return -1;
}

// Climbs to the object directly under the team and moves that one, so everything below it follows.
// With 12 owned by 7 and 7 by team 3, a call on 12 with 4 sets 7's owner to 4 and marks 7, not 12,
// as Changed.
void CGameObject::SetOwnerBelowTeam(int32_t newOwnerId) {
  CGameWorld* w = GetGameWorld();
  CSessionService* sm = w ? w->GetSessionManager() : nullptr;
  CGameObject* o = this;
  for (int i = 0; i < kMaxChain; ++i) {
    if (sm && sm->IsTeamId(o->iOwnerId)) break;
    CGameObject* owner = w ? w->FindObject(o->iOwnerId) : nullptr;
    if (!owner) break;
    o = owner;
  }
  o->iOwnerId = newOwnerId;
  o->uFlags |= GameObjectFlags::Changed;
}

bool CGameObject::IsLocalPlayerAvatar() const {
  CGameWorld* w = GetGameWorld();
  CSessionService* sm = w ? w->GetSessionManager() : nullptr;
  CGameObject* avatar = sm ? sm->GetLocalPlayerAvatar() : nullptr;
  return avatar && avatar->iObjectId == iObjectId;
}

COctree* CGameObject::GetOctree() const {
  CGameWorld* w = GetGameWorld();
  return w ? w->GetOctree() : nullptr;
}

int32_t CGameObject::GetNetworkMode() const {
  CGameWorld* w = GetGameWorld();
  return w ? w->GetNetworkMode() : 0;
}

void* CGameObject::GetResource(int resourceIndex) const {
  CGameWorld* w = GetGameWorld();
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  if (!cache || cache->GetResourceCount(resourceIndex) <= 0) return nullptr;
  void** objects = cache->GetResourceArray(resourceIndex);
  return objects ? objects[0] : nullptr;
}
