// Message building and routing of the world.
#include <cstring>

#include "core/DebugLog.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"
#include "world/SessionService.h"

// All calls share one buffer, so a message is valid only until the next call, and the caller must
// not free it. A size of zero gives null.
GameMessage* CGameWorld::AllocMessage(uint32_t size) {
  if (size == 0) return nullptr;
  // The buffer only grows, so once it has reached the largest message no
  // send allocates.
  if (size > vMessageBuffer.size()) {
    // Emptying first lets the old block go before the larger one is allocated, with no old bytes
    // copied.
    vMessageBuffer.clear();
    vMessageBuffer.shrink_to_fit();
    vMessageBuffer.resize(size);
  }
  // The fill keeps bytes of the previous message out of this one; fields the sender leaves unset
  // hold the fill.
  std::memset(vMessageBuffer.data(), 0xCD, size);
  return AsMessage(vMessageBuffer.data());
}

void CGameWorld::SendMessage(int32_t destination, const GameMessage* message, bool reliable, bool critical) {
  if (!message) return;
  if (destination == MessageDestination::Unset) {
    DebugPrintf("CGameWorld: Warning - ignoring send to unitialized network ID, objID=%d, type=%d, size=%d\n",
                GetMessageTarget(message), GetMessageKind(message), GetMessageSize(message));
  }
  switch (GetNetworkMode()) {
    case NetworkMode::Local:
      // Handled at once, before SendMessage returns, with 0 as the sender; a server's send to
      // itself below uses -1.
      ReceiveMessage(0, message);
      break;
    case NetworkMode::Server:
      if (destination == MessageDestination::Self) {
        ReceiveMessage(-1, message);
        break;
      }
      if (!pTransport) break;
      if (destination == MessageDestination::AllPeers) {
        // The session knows which players a broadcast is for; without it
        // every connection gets it.
        CSessionService* sm = GetSessionManager();
        vBroadcastKeys.clear();
        if (sm && sm->CollectBroadcastKeys(vBroadcastKeys)) {
          // Key 0 must be dropped because the transport would take it as every connection, giving
          // the listed ones the message twice.
          for (int32_t key : vBroadcastKeys)
            if (key != 0 && key != MessageDestination::Self && key != MessageDestination::Unset)
              pTransport->Send(key, message, reliable, critical);
          break;
        }
      }
      pTransport->Send(destination, message, reliable, critical);
      break;
    case NetworkMode::Client:
      if (pTransport) pTransport->Send(destination, message, reliable, critical);
      break;
    default:
      break;
  }
}

void CGameWorld::ReceiveMessage(int32_t sender, const GameMessage* message) {
  if (!message) return;
  // Messages may come from peers: one too short for its own header fields
  // is dropped before any field past its end is read.
  uint16_t size = GetMessageSize(message);
  if (size < GameMessageLayout::kMinSize) {
    DebugPrintf("GameWorld: warning: dropped a message of %d bytes, shorter than its header.\n", size);
    return;
  }
  int32_t target = GetMessageTarget(message);
  uint8_t kind = GetMessageKind(message);
  CGameObject* o = FindObject(target);
  if (o) {
    if (kind == GameMessageKind::Destroy) {
      DebugPrintf("GameWorld: Handling Destroy Message for Object ID=%d, %s\n", target, o->GetName());
      o->MarkForDeletion();
    } else {
      o->HandleMessage(sender, message);
    }
    return;
  }
  // A state message makes the object too, so a peer that never got the create message still ends
  // up with it.
  if (kind == GameMessageKind::Create || kind == GameMessageKind::State) {
    if (size < GameMessageLayout::kMinObjectSize) {
      DebugPrintf("GameWorld: warning: dropped a %s message of %d bytes for Object ID %d.\n",
                  kind == GameMessageKind::Create ? "create" : "state", size, target);
      return;
    }
    CGameObject* made = CreateObjectByType(GetMessageObjectType(message));
    if (!made) return;
    // The ID is set before HandleMessage so that the object already has it while it handles its
    // first message.
    made->iObjectId = target;
    if (!made->HandleMessage(sender, message)) {
      delete made;
      return;
    }
    // Until AddObject succeeds the new object belongs to this function, so both failure paths
    // delete it. OnAdded follows only a successful add and gets true for a create, false for a
    // state message.
    if (AddObject(made, -1) == 0) {
      delete made;
      return;
    }
    made->OnAdded(kind == GameMessageKind::Create);
    return;
  }
  DebugPrintf("GameWorld: warning: Object ID %d Does not Exist to Receive Message!!!\n", target);
}
