/*
 * Builds the session's messages and reads them back, with both directions sharing one byte layout:
 * size at byte 0, target ID at 2, kind at 6 and payload from byte 7. The Init functions fill
 * memory the caller provides, while the Build functions take a message from the current world and
 * return null when they can't get one. Reading turns raw bytes into a SessionMessageView according
 * to who receives them, since the same kind can have a different layout for a player and for a
 * team. A change to an offset in a builder has to be made in the matching case of
 * ReadSessionMessage as well.
 */
#include "session/SessionMessages.h"

#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "session/Radar.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {

// Has to equal CSessionManager::kObjectId, because messages for the session manager are targeted
// by this ID.
constexpr int32_t kSessionManagerId = 1;

// Writes the header alone. The payload keeps whatever the memory held, so each caller has to fill
// all of its own fields afterwards.
void InitHeader(GameMessage* m, uint16_t size, int32_t target, uint8_t kind) {
  SetMessageSize(m, size);
  SetMessageTarget(m, target);
  SetMessageKind(m, kind);
}

// Common path of most builders: returns null without a world, for an oversized message or when the
// world hands out none, so callers test the result before writing their payload.
GameMessage* Alloc(uint32_t size, int32_t target, uint8_t kind) {
  CGameWorld* w = GetGameWorld();
  // The size field is 16 bits wide. Without this limit a size of 0x10007 would be cut to 7 by the
  // cast below, and the header would disagree with the payload.
  if (!w || size > 0xFFFF) return nullptr;
  GameMessage* m = w->AllocMessage(size);
  if (m) InitHeader(m, static_cast<uint16_t>(size), target, kind);
  return m;
}

// A fixed name field copied with its last byte forced to zero, so a field
// that a peer filled to the end still ends inside the copy.
void CopyName(char (&to)[SessionSize::NameField], const uint8_t* from) {
  // Reads the whole field whatever the name's length, so the message size must have been checked
  // before the call.
  std::memcpy(to, from, SessionSize::NameField);
  to[SessionSize::NameField - 1] = '\0';
}

// Logs the size that would have been enough and returns Malformed in every case, so a caller can
// return its result directly.
SessionRead Refuse(const char* what, uint8_t kind, uint16_t size, size_t need) {
  DebugPrintf("Session: refused a %s message (kind %d) of %d bytes; it needs %zu.\n", what, kind, size, need);
  return SessionRead::Malformed;
}

}  // namespace

// Like the other Init functions, works on the caller's memory, which must hold at least the size
// written into the header.
void InitStartSessionMessage(GameMessage* m) {
  DebugPrintf("Initializing a start session Message.\n");
  InitHeader(m, SessionSize::Bare, kSessionManagerId, SessionKind::Start);
}
void InitPauseSessionMessage(GameMessage* m) {
  DebugPrintf("Initializing a pause session Message.\n");
  InitHeader(m, SessionSize::Bare, kSessionManagerId, SessionKind::Pause);
}
void InitWaitingSessionMessage(GameMessage* m) {
  DebugPrintf("Initializing a Waiting session Message.\n");
  InitHeader(m, SessionSize::Bare, kSessionManagerId, SessionKind::Waiting);
}
void InitEndSessionMessage(GameMessage* m) {
  DebugPrintf("Initializing an End session Message.\n");
  InitHeader(m, SessionSize::Bare, kSessionManagerId, SessionKind::EndSession);
}
// Takes the size from the caller so that a recap can sit in a larger buffer. The match result and
// team states are not written here.
void InitRecapMessage(GameMessage* m, uint16_t size) {
  DebugPrintf("Initializing a recap Message.\n");
  InitHeader(m, size, kSessionManagerId, SessionKind::Recap);
}
void InitRecapMessage23(GameMessage* m) { InitRecapMessage(m, SessionSize::Recap); }

// The announce flag goes out as exactly 1 or 0 in byte 15, behind the two IDs at 7 and 11.
void InitSwitchTeamMessage(GameMessage* m, int32_t playerId, int32_t teamId, bool announce) {
  InitHeader(m, SessionSize::TeamSwitch, kSessionManagerId, SessionKind::TeamSwitch);
  uint8_t* p = MessageBytes(m);
  WriteU32(p + 7, static_cast<uint32_t>(playerId));
  WriteU32(p + 11, static_cast<uint32_t>(teamId));
  p[15] = announce ? 1 : 0;
}

// For kinds that carry no payload. The target is free, so players and teams can be addressed as
// well as the session manager.
GameMessage* BuildBareMessage(int32_t target, uint8_t kind) { return Alloc(SessionSize::Bare, target, kind); }

// One layout serves two refusals: a player reads it as an avatar refusal, while one addressed to
// the session manager is decoded but reported as NotHandled.
GameMessage* BuildRefusal(int32_t target, uint16_t reason) {
  GameMessage* m = Alloc(SessionSize::Refused, target, SessionKind::Refused);
  if (m) WriteU16(MessageBytes(m) + 7, reason);
  return m;
}

// The message itself always goes to the session manager; the addressee travels in the payload for
// it to route. A null text is sent as an empty one.
GameMessage* BuildTextMessage(int32_t addressee, uint8_t scope, const char* text) {
  if (!text) text = "";
  size_t len = std::strlen(text);
  // Compared by subtraction on the constant side, so a huge length can't wrap around as it could
  // in len + TextHeader.
  if (len > 0xFFFFu - SessionSize::TextHeader) {
    DebugPrintf("Session: a text of %zu characters is too long to send.\n", len);
    return nullptr;
  }
  GameMessage* m = Alloc(static_cast<uint32_t>(len + SessionSize::TextHeader), kSessionManagerId, SessionKind::Text);
  if (!m) return nullptr;
  uint8_t* p = MessageBytes(m);
  WriteU32(p + 7, static_cast<uint32_t>(addressee));
  p[11] = scope;
  // The extra byte copies the terminator, which the reader insists on finding inside the message.
  std::memcpy(p + 12, text, len + 1);
  return m;
}

GameMessage* BuildJoinRequest(uint32_t teamIndex, uint32_t rate, const char* name) {
  GameMessage* m = Alloc(SessionSize::Join, kSessionManagerId, SessionKind::Join);
  if (!m) return nullptr;
  uint8_t* p = MessageBytes(m);
  WriteU32(p + 7, teamIndex);
  WriteU32(p + 11, rate);
  // Clears both the name field at 15 and the password field at 47. The password therefore goes out
  // empty, and the bytes behind a short name are zero rather than leftover memory.
  std::memset(p + 15, 0, 2 * SessionSize::NameField);
  // Copies at most one byte less than the field, so the last one stays zero: of a 40-character
  // name, the first 31 are sent.
  if (name) std::memcpy(p + 15, name, strnlen(name, SessionSize::NameField - 1));
  return m;
}

// Shared by the kinds whose payload is a single ID: the player ID for the session manager and the
// new, switch and destroy avatar messages for players.
GameMessage* BuildObjectIdMessage(int32_t target, uint8_t kind, int32_t objectId) {
  GameMessage* m = Alloc(SessionSize::ObjectId, target, kind);
  if (m) WriteU32(MessageBytes(m) + 7, static_cast<uint32_t>(objectId));
  return m;
}

GameMessage* BuildRadarList(const RadarContact* entries, uint32_t count) {
  // Computed in 64 bits because count is a full 32-bit value; a wrapped product could pass the
  // limit below, and the loop would then write far past the message.
  uint64_t size = SessionSize::RadarHeader + uint64_t{SessionSize::RadarEntry} * count;
  if (size > 0xFFFF) {
    DebugPrintf("Session: a radar list of %u entries is too long to send.\n", count);
    return nullptr;
  }
  GameMessage* m = Alloc(static_cast<uint32_t>(size), kSessionManagerId, SessionKind::RadarList);
  if (!m) return nullptr;
  uint8_t* p = MessageBytes(m);
  WriteU32(p + 7, count);
  for (uint32_t i = 0; i < count; ++i) WriteRadarEntry(p + SessionSize::RadarHeader + SessionSize::RadarEntry * i, entries[i]);
  return m;
}

GameMessage* BuildGameInfo(const uint8_t* data, int32_t length) {
  // A negative length has to be stopped here, since it would turn into a huge unsigned size in the
  // allocation and the copy.
  if (length < 0 || length > 0xFFFF - SessionSize::GameInfoHeader) return nullptr;
  GameMessage* m = Alloc(SessionSize::GameInfoHeader + static_cast<uint32_t>(length), kSessionManagerId,
                         SessionKind::GameInfo);
  if (!m) return nullptr;
  uint8_t* p = MessageBytes(m);
  WriteU32(p + 7, static_cast<uint32_t>(length));
  // With length 0 data is not touched, so it may be null then.
  if (length > 0) std::memcpy(p + 11, data, static_cast<size_t>(length));
  return m;
}

// teamStates must point to three values; the 3 in the parameter is not enforced by the language.
// The payload is 4 bytes of result and 3 times 4 of states, which with the 7 header bytes makes
// 23.
GameMessage* BuildRecap(uint32_t matchResult, const uint32_t teamStates[3]) {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(SessionSize::Recap) : nullptr;
  if (!m) return nullptr;
  InitRecapMessage23(m);
  uint8_t* p = MessageBytes(m);
  WriteU32(p + 7, matchResult);
  for (int i = 0; i < 3; ++i) WriteU32(p + 11 + 4 * i, teamStates[i]);
  return m;
}

GameMessage* BuildTeamSwitch(int32_t playerId, int32_t teamId, bool announce) {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(SessionSize::TeamSwitch) : nullptr;
  if (m) InitSwitchTeamMessage(m, playerId, teamId, announce);
  return m;
}

// Addressed to the player object itself, not to the session manager, so it is read back with the
// Player recipient.
GameMessage* BuildViewPosition(int32_t playerId, uint32_t updateCount, const TVector3& position) {
  GameMessage* m = Alloc(SessionSize::ViewPosition, playerId, SessionKind::ViewPosition);
  if (!m) return nullptr;
  uint8_t* p = MessageBytes(m);
  WriteU32(p + 7, updateCount);
  WriteF32(p + 11, position.x);
  WriteF32(p + 15, position.y);
  WriteF32(p + 19, position.z);
  return m;
}

GameMessage* BuildRequestAvatar(int32_t playerId, uint32_t type, uint32_t parameter) {
  GameMessage* m = Alloc(SessionSize::RequestAvatar, playerId, SessionKind::RequestAvatar);
  if (!m) return nullptr;
  uint8_t* p = MessageBytes(m);
  WriteU32(p + 7, type);
  WriteU32(p + 11, parameter);
  return m;
}

// Does no bounds check. For a team state the reader has already made sure that uPlayers + uMembers
// + uObjects IDs fit behind pEntries, so index must stay below that sum. It is widened before the
// multiplication so that 4 * index can't wrap in 32 bits.
int32_t ReadSessionId(const uint8_t* ids, uint32_t index) {
  return static_cast<int32_t>(ReadU32(ids + 4 * static_cast<size_t>(index)));
}

// Passes the message's own size as the received length, so the memory must really hold that many
// bytes. A null message leaves out as it was.
SessionRead ReadSessionMessage(const GameMessage* m, SessionRecipient recipient, SessionMessageView& out) {
  if (!m) return SessionRead::Malformed;
  return ReadSessionMessage(MessageBytes(m), GetMessageSize(m), recipient, out);
}

// Go by the result before using out: a Malformed message may have filled some fields already.
// Names are copied, but pText, pEntries and pInfo point into p, so the view must not outlive those
// bytes. Apart from the join rate only the layout is checked; IDs and indices are handed on as
// sent.
SessionRead ReadSessionMessage(const uint8_t* p, size_t received, SessionRecipient recipient,
                               SessionMessageView& out) {
  out = SessionMessageView{};
  // Must come first, as the size, target and kind are read from these bytes before anything else
  // is known about the message.
  if (!p || received < SessionSize::Bare) {
    DebugPrintf("Session: refused a message of %zu bytes, shorter than its header.\n", received);
    return SessionRead::Malformed;
  }
  const uint16_t size = ReadU16(p);
  out.uSize = size;
  out.iTarget = static_cast<int32_t>(ReadU32(p + 2));
  out.uKind = p[6];
  const uint8_t kind = out.uKind;
  // From here on checks against size also hold for the memory behind p. Received bytes beyond the
  // claimed size are allowed and ignored.
  if (size > received) {
    DebugPrintf("Session: refused a message (kind %d) claiming %d bytes of the %zu received.\n", kind, size,
                received);
    return SessionRead::Malformed;
  }
  // Each case calls this before its first payload read; the minimum covers the fixed part, and
  // variable parts are checked separately.
  auto need = [&](const char* what, size_t minimum) {
    return size < minimum ? Refuse(what, kind, size, minimum) : SessionRead::Ok;
  };

  if (recipient == SessionRecipient::SessionManager) {
    switch (kind) {
      case SessionKind::Refused:
        if (need("join refusal", SessionSize::Refused) != SessionRead::Ok) return SessionRead::Malformed;
        out.uReason = ReadU16(p + 7);
        return SessionRead::NotHandled;  // nobody answers a refusal addressed here
      case SessionKind::Text: {
        if (need("text", SessionSize::TextHeader) != SessionRead::Ok) return SessionRead::Malformed;
        out.iAddressee = static_cast<int32_t>(ReadU32(p + 7));
        out.uScope = p[11];
        // The search stops at the claimed size: a message of 15 bytes has only bytes 12 to 14 to
        // hold the text and its zero. This is what lets pText be used as a C string.
        if (!std::memchr(p + 12, 0, size - 12u)) {
          DebugPrintf("Session: refused a text message of %d bytes without its terminator.\n", size);
          return SessionRead::Malformed;
        }
        out.pText = reinterpret_cast<const char*>(p + 12);
        return SessionRead::Ok;
      }
      case SessionKind::Join:
        if (need("join request", SessionSize::Join) != SessionRead::Ok) return SessionRead::Malformed;
        out.uTeamIndex = ReadU32(p + 7);
        out.uRate = ReadU32(p + 11);
        CopyName(out.szName, p + 15);
        CopyName(out.szPassword, p + 47);
        if (out.uRate == 0) {
          // A rate of 0 would leave the player's update interval to a
          // division by zero.
          DebugPrintf("Session: refused a join request with a connection rate of 0.\n");
          return SessionRead::Malformed;
        }
        return SessionRead::Ok;
      case SessionKind::PlayerId:
        if (need("player ID", SessionSize::ObjectId) != SessionRead::Ok) return SessionRead::Malformed;
        out.iObjectId = static_cast<int32_t>(ReadU32(p + 7));
        return SessionRead::Ok;
      case SessionKind::RadarList: {
        if (need("radar list", SessionSize::RadarHeader) != SessionRead::Ok) return SessionRead::Malformed;
        out.uCount = ReadU32(p + 7);
        // Dividing the room, instead of multiplying the peer's count, keeps a huge count from
        // overflowing the check. A partial entry at the end doesn't count as room.
        size_t room = (size - SessionSize::RadarHeader) / SessionSize::RadarEntry;
        if (out.uCount > room)
          return Refuse("radar list", kind, size, SessionSize::RadarHeader + SessionSize::RadarEntry * size_t{out.uCount});
        out.pEntries = p + SessionSize::RadarHeader;
        return SessionRead::Ok;
      }
      case SessionKind::Start:
      case SessionKind::Pause:
      case SessionKind::Waiting:
      case SessionKind::EndSession:
        return SessionRead::Ok;
      case SessionKind::Recap:
        if (need("recap", SessionSize::Recap) != SessionRead::Ok) return SessionRead::Malformed;
        out.uMatchResult = ReadU32(p + 7);
        for (int i = 0; i < 3; ++i) out.auTeamStates[i] = ReadU32(p + 11 + 4 * i);
        return SessionRead::Ok;
      case SessionKind::GameInfo: {
        if (need("game info", SessionSize::GameInfoHeader) != SessionRead::Ok) return SessionRead::Malformed;
        out.iInfoLength = static_cast<int32_t>(ReadU32(p + 7));
        // The sign is tested before the cast, which would make a negative length enormous. With
        // the 11 header bytes, a message of 20 bytes can carry a length of up to 9.
        if (out.iInfoLength < 0 || static_cast<size_t>(out.iInfoLength) > size_t{size} - SessionSize::GameInfoHeader) {
          DebugPrintf("Session: refused game info of length %d in a message of %d bytes.\n", out.iInfoLength, size);
          return SessionRead::Malformed;
        }
        out.pInfo = p + SessionSize::GameInfoHeader;
        return SessionRead::Ok;
      }
      case SessionKind::TeamSwitch:
        if (need("team switch", SessionSize::TeamSwitch) != SessionRead::Ok) return SessionRead::Malformed;
        out.iPlayerId = static_cast<int32_t>(ReadU32(p + 7));
        out.iTeamId = static_cast<int32_t>(ReadU32(p + 11));
        out.bAnnounce = p[15];
        return SessionRead::Ok;
      default:
        return SessionRead::NotHandled;
    }
  }

  if (recipient == SessionRecipient::Player) {
    switch (kind) {
      case SessionKind::Refused:
        if (need("avatar refusal", SessionSize::Refused) != SessionRead::Ok) return SessionRead::Malformed;
        out.uReason = ReadU16(p + 7);
        return SessionRead::Ok;
      // Both state kinds share this layout for a player. It differs from a team's: here a rate
      // sits at 16 and the name starts at 20, while a team's name starts at 16, so a wrong
      // recipient would misread the fields.
      case SessionKind::CreateState:
      case SessionKind::FullState:
        if (need("player state", SessionSize::PlayerState) != SessionRead::Ok) return SessionRead::Malformed;
        out.uUpdateCount = ReadU32(p + 7);
        out.uObjectType = p[11];
        out.iOwnerId = static_cast<int32_t>(ReadU32(p + 12));
        out.fRate = ReadF32(p + 16);
        CopyName(out.szName, p + 20);
        return SessionRead::Ok;
      case SessionKind::ViewPosition:
        if (need("view position", SessionSize::ViewPosition) != SessionRead::Ok) return SessionRead::Malformed;
        out.uUpdateCount = ReadU32(p + 7);
        out.vViewPosition.Set(ReadF32(p + 11), ReadF32(p + 15), ReadF32(p + 19));
        return SessionRead::Ok;
      case SessionKind::RequestAvatar:
        if (need("avatar request", SessionSize::RequestAvatar) != SessionRead::Ok) return SessionRead::Malformed;
        out.uAvatarType = ReadU32(p + 7);
        out.uAvatarParameter = ReadU32(p + 11);
        return SessionRead::Ok;
      case SessionKind::NewAvatar:
      case SessionKind::SwitchAvatar:
      case SessionKind::DestroyAvatar:
        if (need("avatar", SessionSize::ObjectId) != SessionRead::Ok) return SessionRead::Malformed;
        out.iObjectId = static_cast<int32_t>(ReadU32(p + 7));
        return SessionRead::Ok;
      case SessionKind::ClientReady:
        return SessionRead::Ok;
      default:
        return SessionRead::NotHandled;
    }
  }

  // Any recipient other than the two above is read as a team.
  switch (kind) {
    case SessionKind::CreateState:
    case SessionKind::FullState: {
      if (need("team state", SessionSize::TeamStateHeader) != SessionRead::Ok) return SessionRead::Malformed;
      out.uUpdateCount = ReadU32(p + 7);
      out.uObjectType = p[11];
      out.iOwnerId = static_cast<int32_t>(ReadU32(p + 12));
      CopyName(out.szName, p + 16);
      out.iHomeId = static_cast<int32_t>(ReadU32(p + 48));
      out.iKey2Id = static_cast<int32_t>(ReadU32(p + 52));
      out.iKey3Id = static_cast<int32_t>(ReadU32(p + 56));
      out.iTeamState = static_cast<int32_t>(ReadU32(p + 60));
      out.uPlayers = ReadU32(p + 64);
      out.uMembers = ReadU32(p + 68);
      out.uObjects = ReadU32(p + 72);
      out.iTeamIndex = static_cast<int32_t>(ReadU32(p + 76));
      // Summed in 64 bits because each count comes from the message: 0xFFFFFFFF players and 1
      // member would add up to 0 in 32 bits and pass, whereas here four times the sum is far above
      // any 16-bit size.
      uint64_t ids = uint64_t{out.uPlayers} + out.uMembers + out.uObjects;
      if (SessionSize::TeamStateHeader + 4 * ids > size)
        return Refuse("team state", kind, size, static_cast<size_t>(SessionSize::TeamStateHeader + 4 * ids));
      out.pEntries = p + SessionSize::TeamStateHeader;
      return SessionRead::Ok;
    }
    case SessionKind::Defeated:
    case SessionKind::Victorious:
      return SessionRead::Ok;
    default:
      return SessionRead::NotHandled;
  }
}
