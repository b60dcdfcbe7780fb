/*
 * Builds session messages, copies each into a byte vector, damages single bytes or counts and
 * checks how ReadSessionMessage judges the result. The messages open with a two-byte size, a
 * four-byte target and a one-byte kind, so bodies start at offset 7. Wrong lengths, counts or
 * terminators must come back as Malformed, while a sound message its recipient has no use for
 * comes back as NotHandled. The last test carries a team's state through the bytes into another
 * CTeam.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "session/Radar.h"
#include "session/SessionMessages.h"
#include "support/SessionTestWorld.h"
#include "world/GameMessage.h"

namespace {

using SessionMessages = SessionWorldTest;

std::vector<uint8_t> Bytes(const GameMessage* m) {
  return std::vector<uint8_t>(MessageBytes(m), MessageBytes(m) + GetMessageSize(m));
}

struct Built {
  const char* szName;
  std::function<GameMessage*()> build;
  SessionRecipient recipient;
  uint16_t uSize;
  bool bFixed;  // one byte less in the size field is below the minimum
};

TEST_F(SessionMessages, EveryKindAtItsExactSizeAndRefusedShortOrOversized) {
  StartGameSession();
  Session()->SendJoinRequest("Ann", 8000, 0);
  CPlayer* p = Session()->GetLocalPlayer();
  ASSERT_NE(p, nullptr);
  // Together with Ann's player this puts two IDs into the team state: 80 fixed bytes plus 2 x 4
  // makes the 88 expected below.
  Team(1)->AddMember(77);
  // A contact takes six bytes in the message, so two of them after the header and the 4-byte count
  // give 11 + 12 = 23.
  const RadarContact contacts[2] = {{1, 2, 4, 1}, {9998, 0, 3, 0}};
  const uint8_t info[5] = {1, 2, 3, 4, 5};
  const uint32_t states[3] = {2, 3, 4};
  const Built cases[] = {
      {"refusal", [] { return BuildRefusal(1, 2); }, SessionRecipient::SessionManager, 9, true},
      {"text", [] { return BuildTextMessage(0, 2, "hi"); }, SessionRecipient::SessionManager, 15, false},
      {"join", [] { return BuildJoinRequest(1, 8000, "Ann"); }, SessionRecipient::SessionManager, 79, true},
      {"player ID", [] { return BuildObjectIdMessage(1, SessionKind::PlayerId, 5); },
       SessionRecipient::SessionManager, 11, true},
      {"radar", [&] { return BuildRadarList(contacts, 2); }, SessionRecipient::SessionManager, 23, false},
      {"empty radar", [] { return BuildRadarList(nullptr, 0); }, SessionRecipient::SessionManager, 11, true},
      {"start", [] { return BuildBareMessage(1, SessionKind::Start); }, SessionRecipient::SessionManager, 7, true},
      {"recap", [&] { return BuildRecap(6, states); }, SessionRecipient::SessionManager, 23, true},
      {"game info", [&] { return BuildGameInfo(info, 5); }, SessionRecipient::SessionManager, 16, false},
      {"team switch", [] { return BuildTeamSwitch(4, 5, true); }, SessionRecipient::SessionManager, 16, true},
      {"player state", [p] { return p->MakeStateMessage(true); }, SessionRecipient::Player, 52, true},
      {"view", [] { return BuildViewPosition(4, 9, TVector3(1, 2, 3)); }, SessionRecipient::Player, 23, true},
      {"avatar request", [] { return BuildRequestAvatar(4, 5, 6); }, SessionRecipient::Player, 15, true},
      {"new avatar", [] { return BuildObjectIdMessage(4, SessionKind::NewAvatar, 8); }, SessionRecipient::Player,
       11, true},
      // One player and one member.
      {"team state", [this] { return Team(1)->MakeStateMessage(true); }, SessionRecipient::Team, 88, false},
  };
  for (const Built& c : cases) {
    SCOPED_TRACE(c.szName);
    GameMessage* m = c.build();
    ASSERT_NE(m, nullptr);
    std::vector<uint8_t> b = Bytes(m);
    ASSERT_EQ(b.size(), c.uSize);
    // The arguments of a new case must not encode to a 0xCD byte, or a field that was written
    // properly would fail here.
    for (uint8_t byte : b) EXPECT_NE(byte, 0xCD) << "a byte left unwritten";
    SessionMessageView v;
    // Not compared with Ok, because a sound message may also be NotHandled, as the refusal is for
    // the session manager.
    EXPECT_NE(ReadSessionMessage(b.data(), b.size(), c.recipient, v), SessionRead::Malformed);
    // The size field claims more than arrived.
    EXPECT_EQ(ReadSessionMessage(b.data(), b.size() - 1, c.recipient, v), SessionRead::Malformed);
    // Now the buffer is whole and the size field is one too low. Kinds with a variable tail are
    // left out: the two-contact radar list at 22 is still above its minimum of 11, whereas the
    // empty one at 10 is not.
    if (c.bFixed && c.uSize > SessionSize::Bare) {
      WriteU16(b.data(), static_cast<uint16_t>(c.uSize - 1));
      EXPECT_EQ(ReadSessionMessage(b.data(), b.size(), c.recipient, v), SessionRead::Malformed);
    }
  }
}

TEST_F(SessionMessages, FieldsAtTheirOffsets) {
  StartGameSession();
  std::vector<uint8_t> text = Bytes(BuildTextMessage(5, 1, "hi"));
  const uint8_t expect[] = {15, 0, 1, 0, 0, 0, 12, 5, 0, 0, 0, 1, 'h', 'i', 0};
  ASSERT_EQ(text.size(), sizeof expect);
  EXPECT_EQ(0, memcmp(text.data(), expect, sizeof expect));

  // The name field spans offsets 15 to 46. Forty characters are cut to 31, which leaves offset 46
  // for the terminator; the 32 bytes from 47 on are a separate field that must go out zeroed.
  const std::string longName(40, 'x');
  std::vector<uint8_t> join = Bytes(BuildJoinRequest(0, 8000, longName.c_str()));
  EXPECT_EQ(join[45], 'x');
  EXPECT_EQ(join[46], 0);
  for (size_t i = 47; i < 79; ++i) EXPECT_EQ(join[i], 0);
  SessionMessageView v;
  ASSERT_EQ(ReadSessionMessage(join.data(), join.size(), SessionRecipient::SessionManager, v), SessionRead::Ok);
  EXPECT_EQ(std::string(v.szName), std::string(31, 'x'));

  // A peer's name field filled to its end is still read terminated.
  std::memset(join.data() + 15, 'y', 32);
  // Offset 46 now holds a 'y' and offset 47 a zero, so a reader relying on the sender's terminator
  // would return 32 characters.
  ASSERT_EQ(ReadSessionMessage(join.data(), join.size(), SessionRecipient::SessionManager, v), SessionRead::Ok);
  EXPECT_EQ(std::strlen(v.szName), 31u);

  // A join with no rate is refused.
  WriteU32(join.data() + 11, 0);
  EXPECT_EQ(ReadSessionMessage(join.data(), join.size(), SessionRecipient::SessionManager, v),
            SessionRead::Malformed);
}

TEST_F(SessionMessages, CountsAndTerminatorsAreChecked) {
  StartGameSession();
  SessionMessageView v;
  std::vector<uint8_t> text = Bytes(BuildTextMessage(0, 2, "hi"));
  text.back() = '!';
  EXPECT_EQ(ReadSessionMessage(text.data(), text.size(), SessionRecipient::SessionManager, v),
            SessionRead::Malformed);

  std::vector<uint8_t> radar = Bytes(BuildRadarList(nullptr, 0));
  WriteU32(radar.data() + 7, 1);
  EXPECT_EQ(ReadSessionMessage(radar.data(), radar.size(), SessionRecipient::SessionManager, v),
            SessionRead::Malformed);
  // Six bytes times this count is 3 x 2^32, which is 0 in 32 bits. A length worked out that way
  // would match the 11 bytes present, so the check must not rest on a 32-bit product.
  WriteU32(radar.data() + 7, 0x80000000u);
  EXPECT_EQ(ReadSessionMessage(radar.data(), radar.size(), SessionRecipient::SessionManager, v),
            SessionRead::Malformed);

  const uint8_t info[2] = {1, 2};
  std::vector<uint8_t> gi = Bytes(BuildGameInfo(info, 2));
  // 3 is one more than the bytes present. With 0xFFFFFFFF, 11 + length wraps to 10 in 32 bits and
  // would seem to fit into the 13-byte message.
  for (uint32_t length : {3u, 0xFFFFFFFFu}) {
    WriteU32(gi.data() + 7, length);
    EXPECT_EQ(ReadSessionMessage(gi.data(), gi.size(), SessionRecipient::SessionManager, v),
              SessionRead::Malformed);
  }

  std::vector<uint8_t> team = Bytes(Team(1)->MakeStateMessage(true));
  ASSERT_EQ(team.size(), 80u);
  WriteU32(team.data() + 68, 0x40000000u);  // 4 x count wraps in 32 bits
  EXPECT_EQ(ReadSessionMessage(team.data(), team.size(), SessionRecipient::Team, v), SessionRead::Malformed);

  // A refusal addressed to the session manager is answered by nobody.
  std::vector<uint8_t> refusal = Bytes(BuildRefusal(1, 0));
  EXPECT_EQ(ReadSessionMessage(refusal.data(), refusal.size(), SessionRecipient::SessionManager, v),
            SessionRead::NotHandled);
  EXPECT_FALSE(Session()->HandleMessage(0, AsMessage(refusal.data())));
}

TEST_F(SessionMessages, TeamStateRoundTrip) {
  StartGameSession(3, 4);
  CTeam* t = Team(1);
  t->SetTeamName("Blue");
  t->AddPlayer(40);
  t->AddPlayer(41);
  t->AddMember(50);
  t->AddMember(51);
  t->AddMember(52);
  t->iHomeId = 60;
  std::vector<uint8_t> b = Bytes(t->MakeStateMessage(false));
  // 80 fixed bytes plus five 4-byte IDs. The players come first, at 80 and 84, and the members
  // follow directly, so their start at 88 depends on the number of players.
  ASSERT_EQ(b.size(), 100u);
  EXPECT_EQ(ReadU32(b.data() + 80), 40u);
  EXPECT_EQ(ReadU32(b.data() + 88), 50u);

  CTeam copy;
  // A player already on the list shows that ApplyState replaces the lists: appending would leave
  // 1, 40, 41.
  copy.AddPlayer(1);
  ASSERT_TRUE(copy.ApplyState(AsMessage(b.data())));
  EXPECT_EQ(copy.sTeamName, "Blue");
  EXPECT_EQ(copy.viPlayers, (std::vector<int32_t>{40, 41}));
  EXPECT_EQ(copy.viMembers, (std::vector<int32_t>{50, 51, 52}));
  EXPECT_TRUE(copy.viResourceObjects.empty());
  EXPECT_EQ(copy.iHomeId, 60);
  EXPECT_EQ(copy.iTeamIndex, 1);

  CTeam empty;
  // Zero counts must clear as well: copy still holds two players and three members from the state
  // applied before.
  std::vector<uint8_t> e = Bytes(empty.MakeStateMessage(true));
  ASSERT_EQ(e.size(), 80u);
  ASSERT_TRUE(copy.ApplyState(AsMessage(e.data())));
  EXPECT_TRUE(copy.viPlayers.empty());
  EXPECT_TRUE(copy.viMembers.empty());
}

}  // namespace
