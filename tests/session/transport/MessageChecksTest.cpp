// The checks every byte from a peer passes: datagram shape, announcements,
// which kinds a client may send to what, and the password comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "session/transport/Announce.h"
#include "session/transport/InboundFilter.h"
#include "session/transport/PasswordCheck.h"
#include "session/transport/UdpChannel.h"
#include "support/NetTestSupport.h"
#include "support/PeerSession.h"

using nettest::Message;
using nettest::Msg;

// Hands hand-built byte buffers to the checks on inbound data and compares each verdict with the
// expected one, mostly through tables of cases. Datagram sizes come first, then the announcement,
// which is built, inspected byte by byte and spoiled one property at a time. Client messages are
// judged against a session holding two players with an avatar each, always with the first player's
// key as the sender. Passwords are compared last. AllowObjectKind takes neither session nor
// authority, so what it admits outlives the fixture, and the test using it needs kind 40 not to
// have been admitted earlier in the process.
TEST(UdpIntake, OnlyWholeMessagesOfBoundedSize) {
  // The size the message states about itself, the bytes that arrived, and the datagram's size as
  // sent. Only rows where all three agree and lie within 7 to 2048 pass.
  struct Case {
    uint16_t declared;
    size_t received, full;
    bool ok;
  } cases[] = {
      {7, 7, 7, true},           {2048, 2048, 2048, true},  {6, 6, 6, false},
      {20, 19, 19, false},       {19, 20, 20, false},       {2049, 2049, 2049, false},
      {2048, 2048, 3000, false},  // truncated on the way in
  };
  // Larger than the biggest received count, 2049, so a check may read as far as it is told. Only
  // the first two bytes change between cases.
  std::vector<uint8_t> buf(4096, 0);
  for (const Case& c : cases) {
    buf[0] = static_cast<uint8_t>(c.declared);
    // The size field is little-endian: 2049 is 0x0801 and is stored as 01 08.
    buf[1] = static_cast<uint8_t>(c.declared >> 8);
    EXPECT_EQ(CUdpChannel::IsWholeMessage(buf.data(), c.received, c.full), c.ok) << c.declared << " " << c.received;
  }
}

// The 72 bytes are a 2-byte length, 4 bytes of magic, a 2-byte tag and a name field of 64. The
// name field has a fixed width, so a five-character name gives the same size as any other name.
TEST(Announce, FiveCharacterNameWithoutPayloadIs72Bytes) {
  std::vector<uint8_t> a;
  BuildAnnounce(a, "arena", nullptr, 0);
  ASSERT_EQ(a.size(), 72u);
  EXPECT_EQ(a[0], 72);
  EXPECT_EQ(a[1], 0);
  const uint8_t magic[4] = {0xC3, 0x91, 0x5E, 0x7A};
  EXPECT_EQ(0, std::memcmp(a.data() + 2, magic, 4));
  EXPECT_EQ(a[6], 100);
  EXPECT_EQ(a[7], 0);
  EXPECT_EQ(0, std::memcmp(a.data() + 8, "arena", 5));
  // The name ends at byte 12. The rest of its field has to be zero, which also gives the reader
  // its terminator.
  for (size_t i = 13; i < 72; ++i) ASSERT_EQ(a[i], 0) << i;

  // An 80-character name is cut to 63: bytes 8 to 70 hold it and byte 71 stays the terminator, so
  // the payload still starts at 72. The reused vector must be replaced, not appended to, or the
  // size would not be 75.
  std::string longName(80, 'x');
  BuildAnnounce(a, longName.c_str(), "pay", 3);
  ASSERT_EQ(a.size(), 75u);
  EXPECT_EQ(a[70], 'x');
  EXPECT_EQ(a[71], 0);
  EXPECT_EQ(0, std::memcmp(a.data() + 72, "pay", 3));
}

// Two kinds of failure are kept apart. A datagram whose sizes and name are sound but whose magic
// or tag differs gives Forget; one with broken sizes or an unterminated name gives Ignore.
TEST(Announce, ValidatorByShape) {
  std::vector<uint8_t> good;
  BuildAnnounce(good, "srv", "xy", 2);
  // Works on a copy, so a change made for one case does not leak into the next.
  auto with = [&](auto change) {
    std::vector<uint8_t> v = good;
    change(v);
    return v;
  };
  // The good announcement is 74 bytes, 72 plus a payload of two, so length fields of 73 and 200
  // miss it on either side. Cases that resize the bytes also rewrite the length field, which
  // leaves the size itself as the only thing under test.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t full;  // 0: the bytes' own length
    AnnounceVerdict verdict;
  } cases[] = {
      {"valid", good, 0, AnnounceVerdict::Store},
      {"empty payload", with([](auto& v) { v.resize(72); v[0] = 72; }), 0, AnnounceVerdict::Store},
      {"71 bytes", with([](auto& v) { v.resize(71); v[0] = 71; }), 0, AnnounceVerdict::Ignore},
      {"wrong magic", with([](auto& v) { v[3] ^= 1; }), 0, AnnounceVerdict::Forget},
      {"wrong tag", with([](auto& v) { v[6] = 101; }), 0, AnnounceVerdict::Forget},
      {"length field short", with([](auto& v) { v[0] = 73; }), 0, AnnounceVerdict::Ignore},
      {"length field long", with([](auto& v) { v[0] = 200; }), 0, AnnounceVerdict::Ignore},
      {"name unterminated", with([](auto& v) { std::memset(v.data() + 8, 'n', 64); }), 0, AnnounceVerdict::Ignore},
      {"truncated datagram", good, 1200, AnnounceVerdict::Ignore},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckAnnounce(c.bytes.data(), c.bytes.size(), c.full ? c.full : c.bytes.size()), c.verdict) << c.what;
}

namespace {
// A key is the IPv4 address with its first octet in the lowest byte: 0x7F is 127 and the top byte
// 0x02 is the last octet.
constexpr int32_t kKeyA = 0x0200007F;  // 127.0.0.2
constexpr int32_t kKeyB = 0x0300007F;

// Two peers' players, each steering one avatar, in a real session.
struct InboundFilter : public ::testing::Test {
  // Must stay the first member: the initialisers below run in declaration order and call into it.
  CPeerSession peers;
  const int32_t kPlayerA = peers.AddPlayer(kKeyA, "Ann");
  const int32_t kPlayerB = peers.AddPlayer(kKeyB, "Bob");
  const int32_t kAvatarA = peers.AddAvatar(kPlayerA);
  const int32_t kAvatarB = peers.AddAvatar(kPlayerB);
  const int32_t kTeam = peers.Session()->GetTeamId(2);
  // Not owned; it points into peers and is valid as long as the fixture.
  const CSenderAuthority* authority = peers.Session();
};
}  // namespace

// The same kind number means different things by target. Kind 14 is a join when sent to 1 but an
// avatar request when sent to a player, and kind 5 is a view position for a player but a motion
// for an avatar. A new row therefore needs the right target as well as the right kind.
TEST_F(InboundFilter, KindsFromClientsByTarget) {
  std::vector<uint8_t> teamSwitchOwn = Message(16, 1, 24);
  // Both switches are addressed to 1, so the target cannot tell whose they are; the player id in
  // this word decides.
  SetMessageWord(AsMessage(teamSwitchOwn.data()), kPlayerA);
  std::vector<uint8_t> teamSwitchOther = Message(16, 1, 24);
  SetMessageWord(AsMessage(teamSwitchOther.data()), kPlayerB);
  struct Case {
    const char* what;
    std::vector<uint8_t> m;
    InboundVerdict v;
  } cases[] = {
      {"join", Message(79, 1, 14), InboundVerdict::Accept},
      {"text", Message(15, 1, 12), InboundVerdict::Accept},
      {"start session", Message(7, 1, 19), InboundVerdict::ServerOnlyKind},
      {"pause", Message(7, 1, 20), InboundVerdict::ServerOnlyKind},
      {"waiting", Message(7, 1, 21), InboundVerdict::ServerOnlyKind},
      {"recap", Message(23, 1, 22), InboundVerdict::ServerOnlyKind},
      {"end session", Message(7, 1, 25), InboundVerdict::ServerOnlyKind},
      {"player id", Message(11, 1, 15), InboundVerdict::ServerOnlyKind},
      {"game info", Message(11, 1, 23), InboundVerdict::KindNotAccepted},
      {"radar list", Message(11, 1, 18), InboundVerdict::KindNotAccepted},
      {"own team switch", teamSwitchOwn, InboundVerdict::Accept},
      {"other's team switch", teamSwitchOther, InboundVerdict::NotSendersPlayer},
      {"short team switch", Message(12, 1, 24), InboundVerdict::Malformed},
      {"defeat", Message(7, kTeam, 9), InboundVerdict::ServerOnlyKind},
      {"victory", Message(7, kTeam, 10), InboundVerdict::ServerOnlyKind},
      {"other team kind", Message(7, kTeam, 12), InboundVerdict::KindNotAccepted},
      {"destroy", Message(7, kAvatarA, 8), InboundVerdict::ServerOnlyKind},
      {"create unknown", Message(52, 999, 2), InboundVerdict::ServerOnlyKind},
      {"state unknown", Message(52, 999, 3), InboundVerdict::ServerOnlyKind},
      {"own view position", Message(23, kPlayerA, 5), InboundVerdict::Accept},
      {"own avatar request", Message(15, kPlayerA, 14), InboundVerdict::Accept},
      {"own switch avatar", Message(11, kPlayerA, 16), InboundVerdict::Accept},
      {"own client ready", Message(7, kPlayerA, 18), InboundVerdict::Accept},
      {"other's view position", Message(23, kPlayerB, 5), InboundVerdict::NotSendersPlayer},
      {"other's avatar request", Message(15, kPlayerB, 14), InboundVerdict::NotSendersPlayer},
      {"avatar refusal to a player", Message(9, kPlayerA, 1), InboundVerdict::KindNotAccepted},
      {"new avatar", Message(11, kPlayerA, 15), InboundVerdict::ServerOnlyKind},
      {"own motion", Message(45, kAvatarA, 5), InboundVerdict::Accept},
      {"own item use", Message(25, kAvatarA, 6), InboundVerdict::Accept},
      {"other's motion", Message(45, kAvatarB, 5), InboundVerdict::NotControlled},
      {"other's item use", Message(25, kAvatarB, 6), InboundVerdict::NotControlled},
      {"short update from a client", Message(15, kAvatarA, 4), InboundVerdict::KindNotAccepted},
      {"inventory state from a client", Message(22, kAvatarA, 7), InboundVerdict::KindNotAccepted},
      {"too short", Message(6, 1, 14), InboundVerdict::Malformed},
  };
  // Each row is sent under the first player's key, which is what makes the second player's objects
  // foreign.
  for (const Case& c : cases) EXPECT_EQ(CheckClientMessage(kKeyA, Msg(c.m), authority), c.v) << c.what;

  // A peer that has left speaks for neither its player nor its avatar.
  peers.Player(kPlayerA)->Disconnect();
  // Accepted in the table above with the same bytes; only the disconnect changes the verdict. The
  // temporary vector lives until the end of the full expression, so the message stays valid during
  // the call.
  EXPECT_EQ(CheckClientMessage(kKeyA, Msg(Message(23, kPlayerA, 5)), authority), InboundVerdict::NotSendersPlayer);
  EXPECT_EQ(CheckClientMessage(kKeyA, Msg(Message(45, kAvatarA, 5)), authority), InboundVerdict::NotControlled);
}

// Without the session's authority nothing that needs a player passes.
TEST_F(InboundFilter, WithoutAuthorityOnlyJoinAndText) {
  EXPECT_EQ(CheckClientMessage(kKeyA, Msg(Message(79, 1, 14)), nullptr), InboundVerdict::Accept);
  EXPECT_EQ(CheckClientMessage(kKeyA, Msg(Message(15, 1, 12)), nullptr), InboundVerdict::Accept);
  // These three leave open which refusal is given, as long as the message is not accepted.
  EXPECT_NE(CheckClientMessage(kKeyA, Msg(Message(23, kPlayerA, 5)), nullptr), InboundVerdict::Accept);
  EXPECT_NE(CheckClientMessage(kKeyA, Msg(Message(45, kAvatarA, 5)), nullptr), InboundVerdict::Accept);
  EXPECT_NE(CheckClientMessage(kKeyA, Msg(Message(16, 1, 24)), nullptr), InboundVerdict::Accept);
}

TEST_F(InboundFilter, TheGameAddsObjectKindsButNeverServerOnes) {
  EXPECT_EQ(CheckClientMessage(kKeyA, Msg(Message(20, kAvatarA, 40)), authority), InboundVerdict::KindNotAccepted);
  EXPECT_TRUE(AllowObjectKind(40));
  EXPECT_EQ(CheckClientMessage(kKeyA, Msg(Message(20, kAvatarA, 40)), authority), InboundVerdict::Accept);
  // Kind 3 is a server-only state message, so the request is turned down and the verdict below
  // stays as it was.
  EXPECT_FALSE(AllowObjectKind(3));
  EXPECT_EQ(CheckClientMessage(kKeyA, Msg(Message(20, kAvatarA, 3)), authority), InboundVerdict::ServerOnlyKind);
}

TEST(PasswordCheck, ComparesUpToTheTerminatorWithinTheField) {
  char field[32] = {};
  // Copies no terminator; the zeroed field supplies it at index 6.
  std::memcpy(field, "secret", 6);
  EXPECT_TRUE(PasswordsMatch(field, "secret"));
  EXPECT_FALSE(PasswordsMatch(field, "secreT"));
  // The texts agree for six characters and differ at index 6, where the field has its terminator,
  // so a matching prefix is not enough.
  EXPECT_FALSE(PasswordsMatch(field, "secret2"));
  EXPECT_FALSE(PasswordsMatch(field, ""));
  char zero[32] = {};
  EXPECT_TRUE(PasswordsMatch(zero, ""));
  EXPECT_TRUE(PasswordsMatch(zero, nullptr));
  // A full field without a terminator against a longer session text: only
  // 32 characters count on either side.
  char full[32];
  std::memset(full, 'p', 32);
  std::string longer(40, 'p');
  EXPECT_TRUE(PasswordsMatch(full, longer.c_str()));
  // Differs only at index 31, where the field still has a 'p' and the text has ended.
  EXPECT_FALSE(PasswordsMatch(full, std::string(31, 'p').c_str()));
}
