/*
 * Plays both ends of a small exchange, told apart by message kind. On the server a join (14)
 * creates a player that remembers its connection key, and is answered with the player ID (15) and
 * the shared object's state; a view position (5) reaching that player brings the state again,
 * unreliably. The client notes in the single Progress what has arrived, which is what its waiting
 * loops test.
 */
#include "tools/nettool/ToolSession.h"

#include <cstdio>
#include <cstring>

#include "platform/net/Socket.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"
#include "world/ObjectTypes.h"

namespace nettool {
namespace {

int32_t gSharedObjectId = -1;

GameMessage* Build(uint16_t size, int32_t target, uint8_t kind, uint32_t word) {
  GameMessage* m = GetGameWorld()->AllocMessage(size);
  SetMessageSize(m, size);
  SetMessageTarget(m, target);
  SetMessageKind(m, kind);
  // A shorter message has no room for the word; the player ID answer is exactly 11 bytes.
  if (size >= 11) SetMessageWord(m, word);
  return m;
}

// The format must take four unsigned address numbers and then one int, in that order. The flush
// lets a process reading through a pipe see the line at once.
void Say(const char* format, int32_t key, int value) {
  uint8_t a[4];
  plat::AddressBytes(static_cast<uint32_t>(key), a);
  std::printf(format, a[0], a[1], a[2], a[3], value);
  std::fflush(stdout);
}

}  // namespace

Progress& GetProgress() {
  static Progress p;
  return p;
}

void SetSharedObjectId(int32_t id) { gSharedObjectId = id; }

bool CToolSession::HandleMessage(int32_t sender, const GameMessage* message) {
  CGameWorld* w = GetGameWorld();
  switch (GetMessageKind(message)) {
    case 14: {  // join request
      auto* p = new CToolPlayer;
      // The key is what later ties the player to its connection, both for replies and in
      // IsPlayerOf.
      p->iConnectionKey = sender;
      int32_t id = w->CreateObjectLocal(p, -1);
      Say("nettool: %u.%u.%u.%u joined as player %d\n", sender, id);
      w->SendMessage(sender, Build(11, 1, 15, static_cast<uint32_t>(id)), true, true);
      if (CGameObject* shared = w->FindObject(gSharedObjectId))
        if (GameMessage* s = shared->MakeStateMessage(true)) w->SendMessage(sender, s, true, true);
      return true;
    }
    case 15:  // our player ID
      GetProgress().iPlayerId = static_cast<int32_t>(GetMessageWord(message));
      std::printf("nettool: player id %d\n", GetProgress().iPlayerId);
      std::fflush(stdout);
      return true;
    case 12: {  // text line: a server echoes it to its sender
      if (w->GetNetworkMode() == NetworkMode::Server) {
        uint16_t size = GetMessageSize(message);
        // The copy includes the header, so the echo comes back as kind 12 and lands in the
        // counting branch of the client.
        GameMessage* echo = w->AllocMessage(size);
        std::memcpy(MessageBytes(echo), MessageBytes(message), size);
        w->SendMessage(sender, echo, true, true);
      } else {
        ++GetProgress().iEchoes;
      }
      return true;
    }
    default:
      return false;
  }
}

void CToolSession::OnPlayerDisconnected(int32_t key) {
  uint8_t a[4];
  plat::AddressBytes(static_cast<uint32_t>(key), a);
  std::printf("nettool: %u.%u.%u.%u left\n", a[0], a[1], a[2], a[3]);
  std::fflush(stdout);
}

bool CToolPlayer::HandleMessage(int32_t, const GameMessage* message) {
  // Other kinds and view positions shorter than 23 bytes are left unhandled.
  if (GetMessageKind(message) != 5 || GetMessageSize(message) < 23) return false;
  CGameWorld* w = GetGameWorld();
  Say("nettool: view position from %u.%u.%u.%u, player %d\n", iConnectionKey, iObjectId);
  // The reply goes to the connection that joined as this player; the sender argument is not looked
  // at.
  if (CGameObject* shared = w->FindObject(gSharedObjectId))
    if (GameMessage* s = shared->MakeStateMessage(false)) w->SendMessage(iConnectionKey, s, false, true);
  return true;
}

GameMessage* CSharedObject::MakeStateMessage(bool) {
  // 16 bytes of header, the text and its closing zero: the default text of 21 characters gives 38
  // bytes. The full flag is ignored, so the whole text is sent either way.
  uint16_t size = static_cast<uint16_t>(16 + sText.size() + 1);
  GameMessage* m = Build(size, iObjectId, 3, static_cast<uint32_t>(GetGameWorld()->iUpdateCount));
  SetMessageObjectType(m, kSharedObjectType);
  SetMessageOwner(m, -1);
  std::memcpy(MessageBytes(m) + 16, sText.c_str(), sText.size() + 1);
  return m;
}

bool CSharedObject::HandleMessage(int32_t, const GameMessage* message) {
  uint8_t kind = GetMessageKind(message);
  uint16_t size = GetMessageSize(message);
  // 17 is the header plus one byte of text, which keeps size - 16 below from reaching zero.
  if ((kind != 2 && kind != 3) || size < 17) return false;
  const char* text = reinterpret_cast<const char*>(MessageBytes(message) + 16);
  // strnlen stops at the end of the message when the text has no closing zero.
  sText.assign(text, strnlen(text, size - 16));
  Progress& p = GetProgress();
  // The first state comes with the join (reliable), the next answers our
  // view position (unreliable).
  if (!p.bReliableState)
    p.bReliableState = true;
  else
    p.bUnreliableState = true;
  std::printf("nettool: state of object %d: %s\n", iObjectId, sText.c_str());
  std::fflush(stdout);
  return true;
}

bool CToolAuthority::IsPlayerOf(int32_t key, int32_t playerId) const {
  CGameWorld* w = GetGameWorld();
  // An ID that names no object, or one that is not a tool player, gives null here and so the
  // answer false.
  auto* p = w ? dynamic_cast<CToolPlayer*>(w->FindObject(playerId)) : nullptr;
  return p && p->iConnectionKey == key;
}

bool CToolAuthority::IsPlayerObject(int32_t objectId) const {
  CGameWorld* w = GetGameWorld();
  return w && dynamic_cast<CToolPlayer*>(w->FindObject(objectId)) != nullptr;
}

void RegisterToolTypes() {
  RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CToolSession; });
  RegisterObjectType(kPlayerType, []() -> CGameObject* { return new CToolPlayer; });
  RegisterObjectType(kSharedObjectType, []() -> CGameObject* { return new CSharedObject; });
}

}  // namespace nettool
