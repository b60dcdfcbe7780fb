#pragma once
// The session layer's messages: kinds, exact sizes, builders and the one
// bounds-checked reader. A kind means something only with its target: kind
// 1 to the session manager is a join refusal, to a player an avatar
// refusal. Builders fill the world's one message buffer (valid until the
// next message is built); every byte up to the size is written.
#include <cstddef>
#include <cstdint>

#include "core/math/Vector.h"

struct GameMessage;
struct RadarContact;

namespace SessionKind {
constexpr uint8_t Refused = 1;
constexpr uint8_t CreateState = 2;
constexpr uint8_t FullState = 3;
constexpr uint8_t ViewPosition = 5;
constexpr uint8_t Defeated = 9;
constexpr uint8_t Victorious = 10;
constexpr uint8_t Text = 12;
constexpr uint8_t Join = 14;          // to the session manager
constexpr uint8_t RequestAvatar = 14;  // to a player
constexpr uint8_t PlayerId = 15;       // to the session manager
constexpr uint8_t NewAvatar = 15;      // to a player
constexpr uint8_t SwitchAvatar = 16;
constexpr uint8_t DestroyAvatar = 17;
constexpr uint8_t RadarList = 18;    // to the session manager
constexpr uint8_t ClientReady = 18;  // to a player
constexpr uint8_t Start = 19;
constexpr uint8_t Pause = 20;
constexpr uint8_t Waiting = 21;
constexpr uint8_t Recap = 22;
constexpr uint8_t GameInfo = 23;
constexpr uint8_t TeamSwitch = 24;
constexpr uint8_t EndSession = 25;
}  // namespace SessionKind

namespace SessionSize {
constexpr uint16_t Bare = 7;
constexpr uint16_t Refused = 9;
constexpr uint16_t TextHeader = 13;  // plus the text length
constexpr uint16_t Join = 79;
constexpr uint16_t ObjectId = 11;  // player ID, new avatar, switch and destroy avatar
constexpr uint16_t RadarHeader = 11;
constexpr uint16_t RadarEntry = 6;
constexpr uint16_t Recap = 23;
constexpr uint16_t GameInfoHeader = 11;
constexpr uint16_t TeamSwitch = 16;
constexpr uint16_t PlayerState = 52;
constexpr uint16_t TeamStateHeader = 80;
constexpr uint16_t ViewPosition = 23;
constexpr uint16_t RequestAvatar = 15;
constexpr size_t NameField = 32;
}  // namespace SessionSize

namespace TextScope {
constexpr uint8_t Player = 0;
constexpr uint8_t Team = 1;
constexpr uint8_t Everyone = 2;
}  // namespace TextScope

namespace JoinRefusal {
constexpr uint16_t Full = 0;
constexpr uint16_t WrongPassword = 1;
constexpr uint16_t NotAccepting = 2;
constexpr uint16_t NoStartPosition = 3;  // avatar refusal
}  // namespace JoinRefusal

// Header initialisers: target 1, the kind and its size, into a buffer of at
// least that size.
void InitStartSessionMessage(GameMessage* m);
void InitPauseSessionMessage(GameMessage* m);
void InitWaitingSessionMessage(GameMessage* m);
void InitEndSessionMessage(GameMessage* m);
void InitRecapMessage(GameMessage* m, uint16_t size);
void InitRecapMessage23(GameMessage* m);
void InitSwitchTeamMessage(GameMessage* m, int32_t playerId, int32_t teamId, bool announce);

// Builders in the current world's buffer; null without a world or when the
// message would not fit its size field.
GameMessage* BuildBareMessage(int32_t target, uint8_t kind);
GameMessage* BuildRefusal(int32_t target, uint16_t reason);
GameMessage* BuildTextMessage(int32_t addressee, uint8_t scope, const char* text);
// The name is cut to 31 characters; the password field is 32 zero bytes.
GameMessage* BuildJoinRequest(uint32_t teamIndex, uint32_t rate, const char* name);
GameMessage* BuildObjectIdMessage(int32_t target, uint8_t kind, int32_t objectId);
GameMessage* BuildRadarList(const RadarContact* entries, uint32_t count);
GameMessage* BuildGameInfo(const uint8_t* data, int32_t length);
GameMessage* BuildRecap(uint32_t matchResult, const uint32_t teamStates[3]);
GameMessage* BuildTeamSwitch(int32_t playerId, int32_t teamId, bool announce);
GameMessage* BuildViewPosition(int32_t playerId, uint32_t updateCount, const TVector3& position);
GameMessage* BuildRequestAvatar(int32_t playerId, uint32_t type, uint32_t parameter);

// Who a message is addressed to, which decides what its kind means.
enum class SessionRecipient { SessionManager, Player, Team };

enum class SessionRead {
  Ok,
  NotHandled,  // a kind the recipient does not handle
  Malformed,   // refused and logged
};

// A received message read field by field. Texts and names are terminated
// copies or point at a terminator inside the message; lists point into the
// message and are read with ReadSessionId / ReadRadarEntry.
struct SessionMessageView {
  uint8_t uKind = 0;
  int32_t iTarget = 0;
  uint16_t uSize = 0;

  uint16_t uReason = 0;                 // 1
  int32_t iAddressee = 0;               // 12
  uint8_t uScope = 0;                   // 12
  const char* pText = nullptr;          // 12
  uint32_t uTeamIndex = 0;              // 14 join
  uint32_t uRate = 0;                   // 14 join
  char szName[SessionSize::NameField] = {};      // 14 join, player and team state
  char szPassword[SessionSize::NameField] = {};  // 14 join
  uint32_t uAvatarType = 0;             // 14 request avatar
  uint32_t uAvatarParameter = 0;        // 14 request avatar
  int32_t iObjectId = 0;                // 15, 16, 17
  uint32_t uCount = 0;                  // 18 radar list
  const uint8_t* pEntries = nullptr;    // 18 radar list, team state IDs
  uint32_t uMatchResult = 0;            // 22
  uint32_t auTeamStates[3] = {};        // 22
  int32_t iInfoLength = 0;              // 23
  const uint8_t* pInfo = nullptr;       // 23
  int32_t iPlayerId = 0;                // 24
  int32_t iTeamId = 0;                  // 24
  uint8_t bAnnounce = 0;                // 24
  uint32_t uUpdateCount = 0;            // 2, 3, 5
  uint8_t uObjectType = 0;              // 2, 3
  int32_t iOwnerId = 0;                 // 2, 3
  float fRate = 0.0f;                   // player state
  int32_t iHomeId = -1, iKey2Id = -1, iKey3Id = -1;  // team state
  int32_t iTeamState = 0;               // team state
  uint32_t uPlayers = 0, uMembers = 0, uObjects = 0;  // team state
  int32_t iTeamIndex = 0;               // team state
  TVector3 vViewPosition{0, 0, 0};      // 5
};

// The one reader of every session message. received is the number of bytes
// actually at hand; the size field must lie within it and reach the kind's
// minimum, counts must fit the size, texts must end inside it, and a join
// must carry a rate.
SessionRead ReadSessionMessage(const uint8_t* bytes, size_t received, SessionRecipient recipient,
                               SessionMessageView& out);
SessionRead ReadSessionMessage(const GameMessage* m, SessionRecipient recipient, SessionMessageView& out);
// The i-th u32 ID of a team state's lists (players, then members, then
// objects), or of any ID list the view points at.
int32_t ReadSessionId(const uint8_t* ids, uint32_t index);
