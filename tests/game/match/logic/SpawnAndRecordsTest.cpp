#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ByteStream.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/logic/TeamEliminationGameLogic.h"
#include "game/match/team/SarvokPlayer.h"
#include "game/match/team/SarvokTeam.h"
#include "game/match/team/TeamSpawn.h"
#include "session/Team.h"
#include "support/MatchTestWorld.h"
#include "world/GameMessage.h"

namespace {

using matchtest::MatchTest;
using matchtest::OneJackal;
using matchtest::Opponent;

class SpawnAndRecords : public MatchTest {
public:
  void StartWith(std::vector<std::unique_ptr<CSarvokOpponentInfo>> opponents, std::initializer_list<int> ours) {
    PrepareChallenge(std::move(opponents), ours);
    ASSERT_TRUE(Start());
    StartLocalFighters(World());
  }
  void PlayToResults(int maxSteps = 30 * 600) {
    CRootGameLogic* logic = World().GetCurrentGameLogic();
    ASSERT_NE(logic, nullptr);
    for (int i = 0; i < maxSteps && logic->GetResultsPushCount() == 0; ++i) World().Tick(kDt);
    ASSERT_EQ(logic->GetResultsPushCount(), 1);
  }
};

}  // namespace

// The results screen rolls the match into the season; the fighters that
// are destroyed afterwards must not write their match records over it.
TEST_F(SpawnAndRecords, FightersDestroyedAfterTheRollUpDoNotWriteTheirRecordsAgain) {
  StartWith(OneJackal(), {0, 0});
  PlayToResults();
  World().roster.RollUpMatchStats();
  std::vector<FighterRecord> rolled(PlayerTeam().record.fighters, PlayerTeam().record.fighters + 2);
  int matchKills = 0;
  for (int32_t id : World().GetFighterIds()) {
    auto* f = dynamic_cast<CSarvokAvatar*>(World().FindObject(id));
    ASSERT_NE(f, nullptr);
    matchKills += f->record.uMatchKills;
    f->MarkForDeletion();
  }
  ASSERT_GT(matchKills, 0);  // the fighters still hold counts the roll-up has taken
  World().UpdateObjects(kDt);
  EXPECT_EQ(World().FindObject(World().GetFighterIds()[0]), nullptr);
  for (size_t slot = 0; slot < 2; ++slot) {
    const FighterRecord& now = PlayerTeam().record.fighters[slot];
    EXPECT_EQ(now.uMatchKills, rolled[slot].uMatchKills);
    EXPECT_EQ(now.uMatchDeaths, rolled[slot].uMatchDeaths);
    EXPECT_EQ(now.iTotalKills, rolled[slot].iTotalKills);
    EXPECT_EQ(now.uMatchesPlayed, rolled[slot].uMatchesPlayed);
  }
}

// The chosen list counts live fighters; the fighter's slot is where its
// record is, and that is where it is stored back. A choice past the live
// fighters is skipped, not read.
TEST_F(SpawnAndRecords, ChosenFightersSpawnFromAndStoreIntoTheirOwnSlots) {
  PrepareChallenge(OneJackal(), {0, 0, 0});
  PlayerTeam().SelectedFighters = {2, 7, 0};
  ASSERT_TRUE(Start());
  CTeam* ours = Session()->GetTeam(1);
  ASSERT_EQ(ours->GetMemberCount(), 2u);
  auto* a = dynamic_cast<CSarvokAvatar*>(ours->GetMember(0));
  auto* b = dynamic_cast<CSarvokAvatar*>(ours->GetMember(1));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->record.iSlotIndex, 2);
  EXPECT_STREQ(a->record.szName, "Raven 2");
  EXPECT_EQ(b->record.iSlotIndex, 0);
  // The results screen finds member n's fighter at the n-th entry.
  EXPECT_EQ(PlayerTeam().SelectedFighters, (std::vector<int32_t>{2, 0}));
  auto* team = dynamic_cast<CSarvokTeam*>(ours);
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(team->GetMemberByFighterSlot(2), a);
  a->record.uMatchKills = 9;
  a->StoreRecordInRoster();
  EXPECT_EQ(PlayerTeam().record.fighters[2].uMatchKills, 9);
  EXPECT_EQ(PlayerTeam().record.fighters[0].uMatchKills, 0);
}

// A lion of the challenge keeps its fighter record and spawns on its team.
TEST_F(SpawnAndRecords, ALionOpponentSpawnsAsAFighterOfItsTeam) {
  std::vector<std::unique_ptr<CSarvokOpponentInfo>> o;
  o.push_back(Opponent("Jackal", kOpponentSarvok, 0));
  o.push_back(Opponent("Lion", kOpponentLion, 0));
  StartWith(std::move(o), {0});
  CTeam* theirs = Session()->GetTeam(2);
  ASSERT_EQ(theirs->GetMemberCount(), 2u);
  auto* lion = dynamic_cast<CSarvokAvatar*>(theirs->GetMember(1));
  ASSERT_NE(lion, nullptr);
  EXPECT_EQ(lion->iOpponentType, kOpponentLion);
  EXPECT_STREQ(lion->record.szName, "Lion");
}

TEST(RootGameLogicLife, ALogicThatIsGoneIsNoLongerTheWorldsCurrentOne) {
  CSarvokWorld world(nullptr, nullptr);
  auto* logic = new CTeamEliminationGameLogic;
  world.SetCurrentGameLogic(logic);
  delete logic;
  EXPECT_EQ(world.GetCurrentGameLogic(), nullptr);
  // Another world's logic is left alone.
  auto* kept = new CTeamEliminationGameLogic;
  world.SetCurrentGameLogic(kept);
  delete new CTeamEliminationGameLogic;
  EXPECT_EQ(world.GetCurrentGameLogic(), kept);
  delete kept;
}

namespace {
std::vector<uint8_t> ResultsFor(const char* playerTeam) {
  TeamRecord ours, theirs;
  ours.SetName(playerTeam);
  CByteWriter w;
  w.U16(static_cast<uint16_t>(CSarvokWorld::kMatchResultsSize));
  w.U32(0);
  w.U8(CSarvokWorld::kMatchResultsKind);
  ours.Write(w);
  theirs.Write(w);
  w.U16(3);
  return w.Buffer();
}
}  // namespace

// Results are the deciding side's: the server's (peer 0) or the world's own.
TEST(MatchResultsSender, OnlyPeerZeroOrTheWorldItselfMaySendResults) {
  CSarvokWorld world(nullptr, nullptr);
  const std::vector<uint8_t> m = ResultsFor("Forged");
  world.ReceiveMessage(3, AsMessage(m.data()));
  EXPECT_EQ(world.bResultsReceived, 0);
  EXPECT_EQ(world.roster.FindTeam(1), nullptr);
  world.ReceiveMessage(-1, AsMessage(m.data()));
  EXPECT_EQ(world.bResultsReceived, 1);
  EXPECT_EQ(world.roster.GetTeam(1)->record.GetName(), "Forged");
}

// A direct start plays team 1 against nobody but itself: only teams 0 and
// 1 spawn, one fighter without a chosen list.
TEST_F(SpawnAndRecords, ADirectStartSpawnsOnlyThePlayersTeamWithOneFighter) {
  PrepareChallenge(OneJackal(), {0, 0});
  PlayerTeam().SelectedFighters.clear();
  World().matchSettings.uFlags |= MatchFlags::DirectLevel;
  ASSERT_TRUE(Start());
  EXPECT_EQ(World().matchSettings.uTimeA, 60);
  EXPECT_EQ(Session()->GetTeam(1)->GetMemberCount(), 1u);
  EXPECT_EQ(Session()->GetTeam(2)->GetMemberCount(), 0u);
}

// The opponent's type picks the kind of fighter: the fast kind charges its
// special twice as fast, a type past the table is an ordinary fighter, and
// the opponent record's distances go with it.
TEST_F(SpawnAndRecords, OpponentTypesAndDistancesComeFromTheChallenge) {
  std::vector<std::unique_ptr<CSarvokOpponentInfo>> o;
  o.push_back(Opponent("Fast", kOpponentFastSarvok, 0));
  o.push_back(Opponent("Odd", 20, 0));
  o[0]->fTeatherDistance = 7.0f;
  o[0]->fReactionDistance = 3.0f;
  o[1]->bNoAI = true;
  StartWith(std::move(o), {0});
  CTeam* theirs = Session()->GetTeam(2);
  ASSERT_EQ(theirs->GetMemberCount(), 2u);
  auto* fast = dynamic_cast<CSarvokAvatar*>(theirs->GetMember(0));
  auto* odd = dynamic_cast<CSarvokAvatar*>(theirs->GetMember(1));
  ASSERT_TRUE(fast && odd);
  EXPECT_FLOAT_EQ(fast->fAttackRateFactor[1], 2.0f);
  EXPECT_FLOAT_EQ(fast->fTetherDistance, 7.0f);
  EXPECT_FLOAT_EQ(fast->fReactionDistance, 3.0f);
  EXPECT_NE(GetControlAI(*fast), nullptr);
  EXPECT_EQ(odd->iOpponentType, 20);
  EXPECT_FLOAT_EQ(odd->fAttackRateFactor[1], 1.0f);
  EXPECT_EQ(GetControlAI(*odd), nullptr);  // NoAI
  // The player's fighters have no opponent record.
  auto* ours = dynamic_cast<CSarvokAvatar*>(Session()->GetTeam(1)->GetMember(0));
  ASSERT_NE(ours, nullptr);
  EXPECT_FLOAT_EQ(ours->fTetherDistance, -1.0f);
}
