#include "game/match/team/SarvokPlayer.h"

#include "core/DebugLog.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/SarvokWorld.h"
#include "game/match/team/SarvokTeam.h"
#include "game/match/team/TeamSpawn.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {
// The world's own sends: 0 in the local mode, -1 a server to itself.
constexpr int32_t kServerPeer = 0;
constexpr int32_t kSelf = -1;
}  // namespace

void CSarvokPlayer::OnAdded(bool created) {
  CPlayer::OnAdded(created);
  uKeyLatch = 0;
}

CSarvokTeam* CSarvokPlayer::GetSarvokTeam() const { return dynamic_cast<CSarvokTeam*>(GetTeam()); }

bool CSarvokPlayer::AcceptsFrom(int32_t sender, uint8_t kind) const {
  CGameWorld* w = GetGameWorld();
  const int32_t mode = w ? w->GetNetworkMode() : NetworkMode::Local;
  if (mode == NetworkMode::Local) return true;
  if (mode == NetworkMode::Client) {
    if (kind == SarvokPlayerKind::RequestAvatar) return false;
    return sender == kServerPeer;
  }
  // A server: its own sends, or the player's own peer for what a player
  // asks; states are the server's to make, never a peer's.
  if (sender == kSelf) return true;
  if (kind == SarvokPlayerKind::State) return false;
  return sender == iConnectionId;
}

bool CSarvokPlayer::HandleMessage(int32_t sender, const GameMessage* message) {
  if (!message || GetMessageSize(message) < GameMessageLayout::kMinSize) return false;
  const uint8_t kind = GetMessageKind(message);
  const uint16_t size = GetMessageSize(message);
  if (kind == SarvokPlayerKind::State || kind == SarvokPlayerKind::RequestAvatar || kind == SarvokPlayerKind::GameEvent) {
    if (!AcceptsFrom(sender, kind)) {
      DebugPrintf("CSarvokPlayer: message kind %u from peer %d refused for player %d.\n", kind, sender, iObjectId);
      return true;
    }
  }
  if (kind == SarvokPlayerKind::GameEvent) {
    if (size < SarvokPlayerKind::GameEventSize) return true;
    const uint8_t* p = MessageBytes(message);
    if (p[7] == 7) uPlayerByte = p[12];
    return true;
  }
  const bool handled = CPlayer::HandleMessage(sender, message);
  if (kind == SarvokPlayerKind::State && size >= SarvokPlayerKind::StateSize) uPlayerByte = MessageBytes(message)[52];
  return handled || kind == SarvokPlayerKind::State;
}

void CSarvokPlayer::HandleInput(const InputEvent& event) {
  const int32_t action = event.iAction;
  if (action >= 45 && action <= 49) {
    iSelectedFighter = action - 45;
    return;
  }
  if (action == 57 || action == 69) return;
  if (action == 59) {
    if (iSelectedFighter >= 0) SelectFighter(iSelectedFighter);
    return;
  }
  CPlayer::HandleInput(event);
}

void CSarvokPlayer::SelectFighter(int slot) {
  CGameWorld* w = GetGameWorld();
  if (!w || w->GetNetworkMode() != NetworkMode::Local) return;
  auto* current = dynamic_cast<CSarvokAvatar*>(GetCurrentAvatar());
  if (current && GetControlAI(*current)) return;
  CSarvokTeam* team = GetSarvokTeam();
  CSarvokAvatar* target = team ? team->GetMemberByFighterSlot(slot) : nullptr;
  if (!target) {
    if (slot != -1 || !current) return;
  } else if (target == current || !GetControlAI(*target) || !target->IsAlive()) {
    return;
  }
  if (current) RemoveControlledObject(current->GetObjectId());
  if (target) {
    target->SetBehaviour(nullptr);
    target->ClearMovement();
    target->iMovementMode = 0;  // walking
    AddControlledObject(target->GetObjectId());
    if (auto* sw = dynamic_cast<CSarvokWorld*>(w)) sw->bDirectControl = 1;
  }
  if (current) GiveControlAI(*current);
}
