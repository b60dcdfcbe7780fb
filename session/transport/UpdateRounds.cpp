/*
 * Decides which object states a server sends to one player in each round and how long to wait
 * between rounds. SendUpdates runs a round when its timer is due, adds up the bytes, and at the
 * end of a cycle lets EndCycle turn that sum into the next interval. The client side is separate
 * and shares only the class: its own timer, and the messages that report the view and avatar.
 */
#include "session/transport/UpdateRounds.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "world/GameMessage.h"
#include "world/GameObject.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"

namespace {
// Rounds count in an int; more levels than this would overflow the cycle.
constexpr int kMaxLevels = 24;

// Goes through the bit pattern so that the bytes are little-endian on whatever machine runs this.
void WriteFloat(uint8_t* p, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

void CUpdateRounds::SetUpdateRate(uint32_t bytesPerSecond, float baseInterval, int levels) {
  fAllowedRate = static_cast<float>(bytesPerSecond);
  fBaseInterval = baseInterval;
  iLevels = levels < 0 ? 0 : levels > kMaxLevels ? kMaxLevels : levels;
  fBytesThisCycle = 0.0f;
  fInterval = baseInterval;
  fIntervalTimer = 0.0f;
  iRound = 0;
}

// With base 0.1 and 5 levels, round 12 (binary 1100) has bit 2 as its lowest, giving 0.4. Of 32
// rounds, 16 use 0.1, 8 use 0.2, and so on; an object of priority 0.15 therefore goes out in 16 of
// them.
float CUpdateRounds::ThresholdForRound(int round) const {
  for (int b = 0; b < iLevels; ++b)
    if (round & (1 << b)) return fBaseInterval * static_cast<float>(1 << b);
  return FLT_MAX;
}

int CUpdateRounds::SendUpdates(float seconds, const UpdateRoundPlayer& player, CGameWorld& world,
                               CUpdateRoundHost& host) {
  if (player.bDisconnected || player.iConnectionKey == 0) return 0;
  fIntervalTimer += seconds;
  if (fIntervalTimer < fInterval) return 0;
  // The remainder carries over, so late steps do not slow the rhythm; at most one round runs per
  // call.
  fIntervalTimer -= fInterval;

  const float threshold = ThresholdForRound(iRound);
  ++iRound;
  int sent = 0;
  vIds.clear();
  world.GetIdTable().CollectIds(vIds);
  for (int32_t id : vIds) {
    CGameObject* o = world.FindObject(id);
    if (!o || o->IsDead() || (o->uFlags & GameObjectFlags::InUpdateRounds) == 0) continue;
    // A lower priority value means more urgent.
    if (o->GetUpdatePriority(player.iPlayerId) > threshold) continue;
    GameMessage* m = nullptr;
    if ((o->uFlags & GameObjectFlags::PlayerControlled) && player.iCurrentAvatarId > 0 &&
        o->iObjectId == player.iCurrentAvatarId)
      m = host.MakeShortUpdate(*o);
    else
      m = o->MakeStateMessage(false);
    if (!m) continue;
    // Read before the send; the message is not touched after it is handed over.
    uint16_t size = GetMessageSize(m);
    world.SendMessage(player.iConnectionKey, m, false, true);
    fBytesThisCycle += static_cast<float>(size);
    ++sent;
  }
  if (iRound >= (1 << iLevels)) EndCycle(host);
  return sent;
}

void CUpdateRounds::EndCycle(CUpdateRoundHost& host) {
  // At least the player itself shares the rate; a share of 0 would make an
  // endless budget.
  int share = host.ComputeUpdateShare();
  if (share < 1) share = 1;
  float budget = host.GetNetworkRate() * 0.0625f / static_cast<float>(share);
  float rate = fAllowedRate < budget ? fAllowedRate : budget;
  float cycle = static_cast<float>(1 << iLevels);
  // Example: 32000 bytes in a cycle of 32 rounds at a rate of 5000 give 32000 / 5000 / 32 = 0.2 s
  // between rounds.
  float interval = rate > 0.0f ? fBytesThisCycle / rate / cycle : fBaseInterval;
  // No rate at all, or a result that is not a number, falls back to the
  // shortest interval rather than stopping the stream or running it wild.
  if (!std::isfinite(interval) || interval < fBaseInterval) interval = fBaseInterval;
  fInterval = interval;
  fBytesThisCycle = 0.0f;
  fIntervalTimer = 0.0f;
  iRound = 0;
  if (fInterval > kIntervalWarning)
    DebugPrintf("CPlayer: Warning - UDP Update Interval is getting large. %f sec\n", fInterval);
}

bool CUpdateRounds::ClientUpdateDue(float seconds) {
  if (fClientTimer >= kClientUpdateInterval) {
    // Keeps the excess, so after one step of 0.35 s the next three calls answer true.
    fClientTimer -= kClientUpdateInterval;
    return true;
  }
  fClientTimer += seconds;
  return false;
}

GameMessage* CUpdateRounds::MakeViewPositionMessage(CGameWorld& world, int32_t playerId) {
  // An 11-byte header, which includes the update count, and three 4-byte floats make 23.
  GameMessage* m = world.AllocMessage(23);
  if (!m) return nullptr;
  SetMessageSize(m, 23);
  SetMessageTarget(m, playerId);
  SetMessageKind(m, 5);
  SetMessageWord(m, static_cast<uint32_t>(world.iUpdateCount));
  const TVector3& p = world.GetCurrentCamera()->view.view.origin;
  uint8_t* b = MessageBytes(m);
  WriteFloat(b + 11, p.x);
  WriteFloat(b + 15, p.y);
  WriteFloat(b + 19, p.z);
  return m;
}

void CUpdateRounds::SendClientUpdate(CGameWorld& world, int32_t playerId, CGameObject* avatar,
                                     CUpdateRoundHost& host) {
  if (GameMessage* m = MakeViewPositionMessage(world, playerId)) world.SendMessage(-1, m, false, true);
  // Without an avatar the server still learns the view position.
  if (!avatar) return;
  if (GameMessage* m = host.MakeControlMessage(*avatar)) world.SendMessage(-1, m, false, true);
}
