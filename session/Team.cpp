/*
 * Keeps a team's lists as object IDs and looks each one up in the world when it is needed, so an
 * object that has gone is skipped and no pointer is left dangling. Outside the client mode, Update
 * watches the home object and shares out the resource pool on a timer; in every mode it refreshes
 * the cached centres. MakeStateMessage writes the ID lists in a fixed order that ApplyState reads
 * back, so the two must change together. A defeat also travels as its own message, from SendDefeat
 * to HandleMessage.
 */
#include "session/Team.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformRandom.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/SessionMessages.h"
#include "spatial/collision/CollisionObject.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"
#include "world/interfaces/DamageInfo.h"
#include "world/interfaces/ResourceContainer.h"

namespace {

// Drops duplicates too and keeps the order of the rest; an absent ID changes nothing.
void RemoveAll(std::vector<int32_t>& v, int32_t id) { v.erase(std::remove(v.begin(), v.end(), id), v.end()); }

// When the object is missing or has no collision box, out is left as it was, so the caller keeps
// the last known centre. An axis from 2 to 6 gives 2 + 4 * 0.5 = 4.
bool BoxCentre(CGameWorld& w, int32_t id, TVector3& out) {
  auto* c = dynamic_cast<CCollisionObject*>(w.FindObject(id));
  if (!c) return false;
  out.Set(c->box.min.x + (c->box.max.x - c->box.min.x) * 0.5f, c->box.min.y + (c->box.max.y - c->box.min.y) * 0.5f,
          c->box.min.z + (c->box.max.z - c->box.min.z) * 0.5f);
  return true;
}

CResourceContainer* ContainerOf(CGameWorld& w, int32_t id) {
  return dynamic_cast<CResourceContainer*>(w.FindObject(id));
}

}  // namespace

CTeam::CTeam()
    : CGameObject(-1, GameObjectFlags::Networked | GameObjectFlags::UpdatedLocal | GameObjectFlags::CreateToAll |
                          GameObjectFlags::InUpdateRounds) {}

const char* CTeam::GetName() const { return "<Team>"; }

// Null gives an empty name. strnlen stops after 31 characters, so a longer text is cut there.
void CTeam::SetTeamName(const char* name) {
  sTeamName.assign(name ? name : "", name ? strnlen(name, SessionSize::NameField - 1) : 0);
}

void CTeam::OnAdded(bool) {
  if (CSessionManager* sm = GetSessionManager(GetGameWorld())) sm->AddTeam(iObjectId);
}

void CTeam::AddPlayer(int32_t id) {
  RemoveAll(viPlayers, id);
  viPlayers.push_back(id);
  uFlags |= GameObjectFlags::Changed;
}
void CTeam::AddMember(int32_t id) {
  RemoveAll(viMembers, id);
  viMembers.push_back(id);
  uFlags |= GameObjectFlags::Changed;
}
void CTeam::RemovePlayer(int32_t id) {
  RemoveAll(viPlayers, id);
  uFlags |= GameObjectFlags::Changed;
}
void CTeam::RemoveMember(int32_t id) {
  RemoveAll(viMembers, id);
  uFlags |= GameObjectFlags::Changed;
}

// Null for an index past the end, an object that has gone or one that is not a player, so callers
// must test the result.
CPlayer* CTeam::GetPlayer(size_t n) const {
  CGameWorld* w = GetGameWorld();
  return (w && n < viPlayers.size()) ? dynamic_cast<CPlayer*>(w->FindObject(viPlayers[n])) : nullptr;
}

CGameObject* CTeam::GetMember(size_t n) const {
  CGameWorld* w = GetGameWorld();
  return (w && n < viMembers.size()) ? w->FindObject(viMembers[n]) : nullptr;
}

int CTeam::CountLivingMembers() {
  CGameWorld* w = GetGameWorld();
  if (!w) return 0;
  int n = 0;
  for (int32_t id : viMembers)
    if (auto* d = dynamic_cast<CDamageInfo*>(w->FindObject(id)); d && d->IsAlive()) ++n;
  return n;
}

// Both -1 and 0 mean that no object is set. Otherwise the pointer leads to the team's own field,
// which Update rewrites in place.
const TVector3* CTeam::GetKeyObject3Centre() const { return (iKey3Id == -1 || iKey3Id == 0) ? nullptr : &vKey3Centre; }

void CTeam::AddStartPosition(const TTransform& transform, int32_t flag) {
  vStartPositions.push_back(TeamStartPosition{transform, flag});
}

// The result points into vStartPositions or at the static default. Adding a position or calling
// Reset can invalidate it, so use or copy it at once.
const TeamStartPosition* CTeam::PickStartPosition() {
  static const TeamStartPosition kDefault = [] {
    TeamStartPosition p;
    p.transform.SetIdentity();
    p.transform.origin.Set(1200.0f, 1200.0f, 100.0f);
    return p;
  }();
  // Must come before the modulo below, which would otherwise divide by zero.
  if (vStartPositions.empty()) return &kDefault;
  plat::SRand(plat::GetTimeMs());
  const size_t n = vStartPositions.size();
  const size_t r = static_cast<size_t>(plat::Rand()) % n;
  CGameWorld* w = GetGameWorld();
  COctree* octree = w ? w->GetOctree() : nullptr;
  // With four positions and r = 3 the order is 3, 0, 1, 2, so each is tried once.
  for (size_t i = 0; i < n; ++i) {
    const TeamStartPosition& p = vStartPositions[(r + i) % n];
    // Without an octree there is nothing to test against, so the first position drawn is taken.
    if (!octree) return &p;
    const TVector3& o = p.transform.origin;
    TAabb cube{{o.x - 0.6f, o.y - 0.6f, o.z - 0.6f}, {o.x + 0.6f, o.y + 0.6f, o.z + 0.6f}};
    if (octree->QueryBox(cube, nullptr, ObjectFlags::RigidDynamic, 0).empty()) return &p;
  }
  return nullptr;
}

// The message is addressed to the team's ID but sent over each player's connection, so the
// receiving side's team object handles it.
void CTeam::SendDefeat() {
  DebugPrintf("CTeam: Sending Defeat Message!\n");
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  for (size_t i = 0; i < viPlayers.size(); ++i) {
    CPlayer* p = GetPlayer(i);
    if (!p) continue;
    // Built again for every player: a local delivery may have reused the
    // buffer.
    if (GameMessage* m = BuildBareMessage(iObjectId, SessionKind::Defeated))
      w->SendMessage(p->iConnectionId, m, true, true);
  }
}

// With a pool of 100, two objects with room and two players with room, each object is offered 50 /
// 4 = 12.5. If they take it all, share stays 50 and each player is offered 25.
void CTeam::ShareResources() {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  int notFullObjects = 0;
  for (int32_t id : viResourceObjects)
    if (CResourceContainer* c = ContainerOf(*w, id); c && !c->IsFull()) ++notFullObjects;
  float share = fResourcePool;
  if (notFullObjects > 0) {
    // Half the pool is offered to the objects, and each receives its part
    // of half of that; the players then share the same half plus what the
    // objects could not take, so a quarter of the pool is not handed out.
    share = fResourcePool * 0.5f;
    const float each = share / (2.0f * static_cast<float>(notFullObjects));
    for (int32_t id : viResourceObjects)
      if (CResourceContainer* c = ContainerOf(*w, id)) share += c->Receive(each);
  }
  int notFullPlayers = 0;
  for (int32_t id : viPlayers)
    if (CResourceContainer* c = ContainerOf(*w, id); c && !c->IsFull()) ++notFullPlayers;
  // Also guards the division below. With no player left to take a share, the rest of the pool is
  // dropped, not saved.
  if (notFullPlayers == 0) {
    fResourcePool = 0.0f;
    return;
  }
  const float each = share / static_cast<float>(notFullPlayers);
  float excess = 0.0f;
  for (int32_t id : viPlayers)
    if (CResourceContainer* c = ContainerOf(*w, id)) excess += c->Receive(each);
  // What the players hand back becomes the pool for the next round.
  fResourcePool = excess;
}

void CTeam::Update(float seconds) {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  const bool client = w->GetNetworkMode() == NetworkMode::Client;
  if (!client && iHomeId != -1) {
    // A home without a damage record counts as lost only once it is gone from the world.
    auto* home = dynamic_cast<CDamageInfo*>(w->FindObject(iHomeId));
    // A lost home is reported again on every step.
    if (!w->FindObject(iHomeId) || (home && !home->IsAlive())) {
      iTeamState = TeamState::Defeated;
      SendDefeat();
    }
  }
  if (!client) {
    // The timer starts at the full interval and keeps growing while the pool is empty, so
    // resources that arrive after a long wait are shared on the next step.
    fShareTimer += seconds;
    if (fShareTimer > kShareInterval && fResourcePool > 0.0f) {
      fShareTimer = 0.0f;
      ShareResources();
    }
  }
  if (iHomeId != -1 && iHomeId != 0) BoxCentre(*w, iHomeId, vHomeCentre);
  if (iKey2Id != -1 && iKey2Id != 0) BoxCentre(*w, iKey2Id, vKey2Centre);
  if (iKey3Id != -1 && iKey3Id != 0) BoxCentre(*w, iKey3Id, vKey3Centre);
  // Resizing first keeps each centre at the index of its ID. New slots start at zero and stay
  // there until their object is found.
  vTrackedACentres.resize(viTrackedA.size(), TVector3(0, 0, 0));
  for (size_t i = 0; i < viTrackedA.size(); ++i) BoxCentre(*w, viTrackedA[i], vTrackedACentres[i]);
  vTrackedBCentres.resize(viTrackedB.size(), TVector3(0, 0, 0));
  for (size_t i = 0; i < viTrackedB.size(); ++i) BoxCentre(*w, viTrackedB[i], vTrackedBCentres[i]);
}

// The name, team state, index, resource pool and share timer are kept as well.
void CTeam::Reset() {
  viMembers.clear();
  iHomeId = iKey2Id = iKey3Id = -1;
  viTrackedA.clear();
  vTrackedACentres.clear();
  viTrackedB.clear();
  vTrackedBCentres.clear();
  vStartPositions.clear();
  viResourceObjects.clear();
}

GameMessage* CTeam::MakeStateMessage(bool) {
  CGameWorld* w = GetGameWorld();
  const size_t ids = viPlayers.size() + viMembers.size() + viResourceObjects.size();
  // Checked before the size is narrowed to 16 bits. At 4 bytes an ID after the 80-byte header,
  // 16363 IDs still fit (65532 bytes).
  const size_t size = SessionSize::TeamStateHeader + 4 * ids;
  if (!w || size > 0xFFFF) {
    if (w) DebugPrintf("CTeam: state of %zu IDs is too large for one message.\n", ids);
    return nullptr;
  }
  GameMessage* m = w->AllocMessage(static_cast<uint32_t>(size));
  if (!m) return nullptr;
  SetMessageSize(m, static_cast<uint16_t>(size));
  SetMessageTarget(m, iObjectId);
  SetMessageKind(m, SessionKind::FullState);
  SetMessageWord(m, static_cast<uint32_t>(w->iUpdateCount));
  SetMessageObjectType(m, kObjectType);
  SetMessageOwner(m, iOwnerId);
  uint8_t* p = MessageBytes(m);
  // Clearing the whole field first leaves a terminator after at most 31 copied characters and no
  // old buffer bytes behind a short name.
  std::memset(p + 16, 0, SessionSize::NameField);
  std::memcpy(p + 16, sTeamName.data(), std::min(sTeamName.size(), SessionSize::NameField - 1));
  WriteU32(p + 48, static_cast<uint32_t>(iHomeId));
  WriteU32(p + 52, static_cast<uint32_t>(iKey2Id));
  WriteU32(p + 56, static_cast<uint32_t>(iKey3Id));
  WriteU32(p + 60, static_cast<uint32_t>(iTeamState));
  WriteU32(p + 64, static_cast<uint32_t>(viPlayers.size()));
  WriteU32(p + 68, static_cast<uint32_t>(viMembers.size()));
  WriteU32(p + 72, static_cast<uint32_t>(viResourceObjects.size()));
  WriteU32(p + 76, static_cast<uint32_t>(iTeamIndex));
  uint8_t* q = p + SessionSize::TeamStateHeader;
  // With two players and one member, the players' IDs lie at 80 and 84, the member's at 88, and
  // the resource objects start at 92.
  for (const auto* list : {&viPlayers, &viMembers, &viResourceObjects})
    for (int32_t id : *list) {
      WriteU32(q, static_cast<uint32_t>(id));
      q += 4;
    }
  return m;
}

// The whole message is checked before any field is assigned, so a refused one leaves the team
// unchanged.
bool CTeam::ApplyState(const GameMessage* message) {
  SessionMessageView v;
  if (ReadSessionMessage(message, SessionRecipient::Team, v) != SessionRead::Ok) return false;
  SetTeamName(v.szName);
  iHomeId = v.iHomeId;
  iKey2Id = v.iKey2Id;
  iKey3Id = v.iKey3Id;
  iTeamState = v.iTeamState;
  iTeamIndex = v.iTeamIndex;
  // Runs on through all three lists without a restart: after two players and three members, the
  // objects begin at index 5.
  uint32_t at = 0;
  for (auto [list, count] : {std::pair{&viPlayers, v.uPlayers}, std::pair{&viMembers, v.uMembers},
                             std::pair{&viResourceObjects, v.uObjects}}) {
    list->clear();
    for (uint32_t i = 0; i < count; ++i) list->push_back(ReadSessionId(v.pEntries, at++));
  }
  // Fills the centres for the new IDs at once; zero seconds does not advance the share timer.
  Update(0.0f);
  return true;
}

// This first read checks the message and finds its kind; ApplyState then reads the state fields
// itself. False means refused or not handled.
bool CTeam::HandleMessage(int32_t, const GameMessage* message) {
  DebugPrintf("CTeam: Receiving Object Message!\n");
  SessionMessageView v;
  if (ReadSessionMessage(message, SessionRecipient::Team, v) != SessionRead::Ok) return false;
  switch (v.uKind) {
    case SessionKind::CreateState:
    case SessionKind::FullState:
      return ApplyState(message);
    case SessionKind::Defeated:
      iTeamState = TeamState::Defeated;
      return true;
    case SessionKind::Victorious:
      iTeamState = TeamState::Victorious;
      return true;
    default:
      return false;
  }
}
