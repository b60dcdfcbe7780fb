// The end-of-match results message (kind 13): the team records of the
// player's team and its opponent, and the session's result.
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "game/match/SarvokWorld.h"
#include "world/GameMessage.h"

void CSarvokWorld::ReceiveMessage(int32_t sender, const GameMessage* message) {
  if (!message || GetMessageSize(message) < GameMessageLayout::kMinSize ||
      GetMessageKind(message) != kMatchResultsKind) {
    CGameWorld::ReceiveMessage(sender, message);
    return;
  }
  // Only the deciding side sends results: peer 0 (the server, or this
  // world in the local mode) or this world to itself. A client's copy
  // would overwrite the season's records.
  if (sender != 0 && sender != -1) {
    DebugPrintf("SarvokWorld: dropped a results message from peer %d.\n", sender);
    return;
  }
  // A results message may come from a peer: one shorter than its records
  // is dropped rather than read past its end.
  const uint16_t size = GetMessageSize(message);
  if (size < kMatchResultsSize) {
    DebugPrintf("SarvokWorld: dropped a results message of %u bytes (%zu expected).\n", size, kMatchResultsSize);
    return;
  }
  const uint8_t* bytes = MessageBytes(message);
  TeamRecord records[2];
  for (int i = 0; i < 2; ++i) {
    CByteReader r(bytes + 7 + i * TeamRecord::kStoredSize, TeamRecord::kStoredSize);
    if (!records[i].Read(r)) {
      DebugPrintf("SarvokWorld: dropped a results message whose team record %d does not read.\n", i + 1);
      return;
    }
  }
  uLastMatchResult = ReadU16(bytes + 3501);
  for (int i = 0; i < 2; ++i) {
    roster.EnsureSlot(i + 1);
    if (CSarvokTeamSettings* team = roster.GetTeam(i + 1)) team->record = records[i];
  }
  bResultsReceived = 1;
}
