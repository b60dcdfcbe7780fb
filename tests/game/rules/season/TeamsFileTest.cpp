/*
 * Exercises the file of saved teams: fixed-size records found by name, overwritten or marked
 * deleted in place, and loaded by record number. Further tests feed it damaged and short files,
 * hold its lock from elsewhere and take away the right to read it. The last ones fork processes to
 * see what an interrupted save leaves behind and what the start-up cleanup removes. The fixture
 * gives each test small level sets, which matter because loading limits the next challenge to the
 * size of its league's set.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>

#include "game/rules/season/TeamRoster.h"
#include "game/rules/season/TeamsFile.h"
#include "game/rules/tables/RulesFixture.h"
#include "platform/PlatformFile.h"
#include "platform/instance/SingleInstance.h"

namespace {

TeamRecord Team(const char* name, int cash) {
  TeamRecord t;
  t.SetName(name);
  t.iCash = cash;
  return t;
}

class TeamsFile : public ::testing::Test {
protected:
  void SetUp() override {
    // Three, two and two levels: enough for valid challenge numbers, and small enough that a
    // damaged one falls outside.
    folder.Write("Levels_Pit.ini", "[General]\nNumPitLevels=3\n");
    folder.Write("Levels_Mor.ini", "[General]\nNumMoroccanLevels=2\n");
    folder.Write("Levels_Col.ini", "[General]\nNumQuarnanLevels=2\n");
    folder.Load();
  }
  // A file that cannot be read comes back as an empty vector, so the size checks fail instead of
  // the helper.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b;
    plat::ReadWholeFile(kTeamsFileName, b);
    return b;
  }
  void Put(const std::vector<uint8_t>& b) const { plat::WriteWholeFileAtomic(kTeamsFileName, b.data(), b.size()); }
  CRulesFolder folder;
};

TEST_F(TeamsFile, SaveFindLoadDeleteRoundTrip) {
  // A missing file is an ordinary state: searching gives -1, and loading or deleting returns
  // false.
  EXPECT_EQ(FindSavedTeam("Alpha"), -1);  // no file yet
  TeamRecord loaded;
  EXPECT_FALSE(LoadSavedTeam(0, loaded));
  EXPECT_FALSE(DeleteSavedTeam(0));

  ASSERT_TRUE(SaveTeam(Team("Alpha", 100)));
  ASSERT_TRUE(SaveTeam(Team("Beta", 200)));
  ASSERT_TRUE(SaveTeam(Team("Gamma", 300)));
  // Teams are appended in the order they are saved, so record numbers run 0, 1, 2 and the size is
  // an exact multiple of the record size.
  EXPECT_EQ(Bytes().size(), 3 * TeamRecord::kStoredSize);
  EXPECT_EQ(FindSavedTeam("Beta"), 1);
  EXPECT_EQ(FindSavedTeam("beta"), -1);  // case counts
  ASSERT_TRUE(LoadSavedTeam(2, loaded));
  EXPECT_EQ(loaded.GetName(), "Gamma");
  EXPECT_EQ(loaded.iCash, 300);

  ASSERT_TRUE(SaveTeam(Team("Beta", 250)));  // over the existing copy
  EXPECT_EQ(Bytes().size(), 3 * TeamRecord::kStoredSize);
  ASSERT_TRUE(LoadSavedTeam(1, loaded));
  EXPECT_EQ(loaded.iCash, 250);

  // Deleting marks the record and leaves it in the file, so Beta and Gamma keep their numbers.
  // Deleting it again is refused.
  ASSERT_TRUE(DeleteSavedTeam(0));
  EXPECT_FALSE(DeleteSavedTeam(0));
  EXPECT_FALSE(LoadSavedTeam(0, loaded));
  EXPECT_EQ(FindSavedTeam("Alpha"), -1);
  // No saved team is called Delta, so it goes into the marked record 0 rather than to the end, and
  // the file does not grow.
  ASSERT_TRUE(SaveTeam(Team("Delta", 400)));  // reuses the deleted place
  EXPECT_EQ(FindSavedTeam("Delta"), 0);
  EXPECT_EQ(Bytes().size(), 3 * TeamRecord::kStoredSize);

  std::vector<SavedTeamEntry> list = ListSavedTeams();
  ASSERT_EQ(list.size(), 3u);
  for (const SavedTeamEntry& e : list) EXPECT_TRUE(e.bChecksumOk) << e.iRecord;
  EXPECT_EQ(list[2].record.GetName(), "Gamma");
  EXPECT_FALSE(LoadSavedTeam(3, loaded));
  EXPECT_FALSE(LoadSavedTeam(-1, loaded));
}

TEST_F(TeamsFile, SavedTeamAlwaysLoadsAgain) {
  TeamRecord t = Team("Stale", 10);
  // Both fields would make the record unloadable if they were written as they stand. SaveTeam has
  // to clear the mark and compute a fresh checksum.
  t.uDeleted = 1;  // a roster record that came from a deleted place
  t.uChecksum = 0xDEADBEEF;
  ASSERT_TRUE(SaveTeam(t));
  TeamRecord loaded;
  EXPECT_TRUE(LoadSavedTeam(0, loaded));
  EXPECT_EQ(loaded.uDeleted, 0);
}

TEST_F(TeamsFile, LongNamesCompareInTheirFirst25Characters) {
  // The name field holds 25 characters without a terminator, so both names are stored as A to Y.
  // The second save therefore finds the first team and overwrites it, leaving one record with cash
  // 2.
  ASSERT_TRUE(SaveTeam(Team("ABCDEFGHIJKLMNOPQRSTUVWXYZ-one", 1)));
  ASSERT_TRUE(SaveTeam(Team("ABCDEFGHIJKLMNOPQRSTUVWXYZ-two", 2)));
  EXPECT_EQ(Bytes().size(), TeamRecord::kStoredSize);
  TeamRecord loaded;
  ASSERT_TRUE(LoadSavedTeam(0, loaded));
  EXPECT_EQ(loaded.GetName(), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(loaded.iCash, 2);
  EXPECT_EQ(FindSavedTeam("ABCDEFGHIJKLMNOPQRSTUVWXY"), 0);
}

TEST_F(TeamsFile, TrailingPartialRecordIsOverwritten) {
  ASSERT_TRUE(SaveTeam(Team("One", 1)));
  std::vector<uint8_t> b = Bytes();
  // 300 bytes are less than a record, so the count of whole records stays 1. The next team is
  // written at record 1, over the tail, and the file ends at exactly two records.
  b.resize(b.size() + 300, 0xAB);
  Put(b);
  EXPECT_EQ(ListSavedTeams().size(), 1u);
  ASSERT_TRUE(SaveTeam(Team("Two", 2)));
  EXPECT_EQ(Bytes().size(), 2 * TeamRecord::kStoredSize);
  TeamRecord loaded;
  EXPECT_TRUE(LoadSavedTeam(1, loaded));
}

TEST_F(TeamsFile, DamagedFilesLoadSafely) {
  TeamRecord good = Team("Good", 5);
  good.fighters[0].SetName("Keeper");
  good.uLiveFighters = 1;
  good.uSlotsUsed = 1;
  ASSERT_TRUE(SaveTeam(good));
  // Each case starts again from this image, so the damage of one does not add to that of another.
  const std::vector<uint8_t> clean = Bytes();

  // Puts a matching checksum over damaged bytes, low byte first as the record stores it. Without
  // it a bad field would be refused by the checksum and its range would never be tested.
  auto fixCrc = [](std::vector<uint8_t>& b) {
    uint32_t crc = TeamRecord::ComputeChecksum(b.data());
    for (int i = 0; i < 4; ++i) b[TeamRecord::kChecksumOffset + i] = static_cast<uint8_t>(crc >> (8 * i));
  };
  // The offset counts from the start of the record. Cases that keep the old checksum must fail to
  // load, even for a padding byte that no field uses. Those with a corrected one must load with
  // the bad value brought into range.
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
    bool fixChecksum;
    bool loads;
  } cases[] = {
      {"padding byte", 133, 0x55, false, false},
      {"cash byte", 1708, 0x01, false, false},
      {"checksum byte", 1744, 0x01, false, false},
      {"live count 200", 1680, 200, true, true},
      {"slots used 99", 1681, 99, true, true},
      {"worn weapon 77", 1, 77, true, true},
      {"body model 9", 7, 9, true, true},
      {"league 7", 1736, 7, true, true},
      {"next challenge 250", 1737, 250, true, true},
      {"leagues completed 9", 1731, 9, true, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = clean;
    b[c.at] = c.value;
    if (c.fixChecksum) fixCrc(b);
    Put(b);
    TeamRecord t;
    EXPECT_EQ(LoadSavedTeam(0, t), c.loads) << c.what;
    if (!c.loads) continue;
    EXPECT_LE(t.uSlotsUsed, 10) << c.what;
    // Both counts are limited, and in relation to each other: with one slot used, a live count of
    // 200 must come down to 1 or less.
    EXPECT_LE(t.uLiveFighters, t.uSlotsUsed) << c.what;
    EXPECT_LE(t.uLeague, 2) << c.what;
    EXPECT_LE(t.uLeaguesCompleted, 3) << c.what;
    // The limit depends on the league after its own correction. In the Pit set of three levels,
    // 250 has to become 2 or less; for league 7 the set of whichever league replaces it counts.
    EXPECT_LT(t.uNextChallenge, CGameRules::Get().GetLevelSet(t.uLeague).size()) << c.what;
    for (const FighterRecord& f : t.fighters) {
      EXPECT_LT(f.uBodyModel, 4) << c.what;
      // A worn item is an index below 12, or 255.
      for (uint8_t w : f.uWorn) EXPECT_TRUE(w < 12 || w == 255) << c.what;
    }
  }

  // Unterminated names are cut at their fields.
  std::vector<uint8_t> b = clean;
  // Fills the first fighter's name and the team's name to the last byte, leaving no terminator.
  // Reading them as C strings would run on into the next fields; the lengths 50 and 25 show that
  // reading stops at the field's end.
  std::memset(&b[80], 'N', 50);
  std::memset(&b[TeamRecord::kNameOffset], 'T', 25);
  fixCrc(b);
  Put(b);
  TeamRecord t;
  ASSERT_TRUE(LoadSavedTeam(0, t));
  EXPECT_EQ(t.GetName(), std::string(25, 'T'));
  EXPECT_EQ(t.fighters[0].GetName(), std::string(50, 'N'));

  // Short files.
  for (size_t size : {size_t{0}, size_t{1}, TeamRecord::kStoredSize - 1}) {
    std::vector<uint8_t> s(clean.begin(), clean.begin() + static_cast<long>(size));
    Put(s);
    EXPECT_FALSE(LoadSavedTeam(0, t)) << size;
    EXPECT_EQ(FindSavedTeam("Good"), -1) << size;
    EXPECT_TRUE(ListSavedTeams().empty()) << size;
    EXPECT_FALSE(DeleteSavedTeam(0)) << size;
  }
}

TEST_F(TeamsFile, FileWrittenByAnotherGameIsRefusedAndKept) {
  ASSERT_TRUE(SaveTeam(Team("Kept", 1)));
  const std::vector<uint8_t> before = Bytes();
  {
    // Holds the lock that SaveTeam and DeleteSavedTeam need, standing in for another running game.
    // The inner braces end its life, which releases the lock for the save after them.
    plat::CSingleInstance other(TeamsFileLockName(kTeamsFileName));
    ASSERT_TRUE(other.Acquire());
    EXPECT_FALSE(SaveTeam(Team("Intruder", 2)));
    EXPECT_FALSE(DeleteSavedTeam(0));
    EXPECT_EQ(Bytes(), before);
  }
  EXPECT_TRUE(SaveTeam(Team("After", 3)));  // the lock went with its holder

  // A file that exists but cannot be read is never replaced by a new one.
  std::filesystem::permissions(folder.Path("data/teams.dat"), std::filesystem::perms::none);
  std::vector<uint8_t> probe;
  if (!plat::ReadWholeFile(kTeamsFileName, probe)) {  // root reads anything
    // Treating an unreadable file as a missing one would start a new file and lose the teams in
    // it, so the save has to fail.
    EXPECT_FALSE(SaveTeam(Team("Lost", 4)));
    // The search needs to read the file, so the permissions come back first; the same call after
    // the block covers the case where the probe succeeded.
    std::filesystem::permissions(folder.Path("data/teams.dat"), std::filesystem::perms::owner_all);
    EXPECT_EQ(FindSavedTeam("Kept"), 0);
  }
  std::filesystem::permissions(folder.Path("data/teams.dat"), std::filesystem::perms::owner_all);
}

TEST_F(TeamsFile, RosterSlotOneIsSavedAndReplaced) {
  TeamRoster roster;
  roster.GetTeam(1)->record.SetName("Mine");
  roster.GetTeam(1)->record.iCash = 42;
  ASSERT_TRUE(SaveRosterTeam(roster));
  roster.GetTeam(1)->record.iCash = 0;
  CSarvokTeamSettings* before = roster.GetTeam(1);
  // The file has one record, so number 5 does not exist. The load must fail before it touches slot
  // 1.
  EXPECT_FALSE(LoadSavedTeamIntoRoster(5, roster));
  EXPECT_EQ(roster.GetTeam(1), before);  // a failed load keeps the old team
  ASSERT_TRUE(LoadSavedTeamIntoRoster(FindSavedTeam("Mine"), roster));
  EXPECT_EQ(roster.GetTeam(1)->record.iCash, 42);
  EXPECT_EQ(roster.GetTeam(1)->iRosterIndex, 1);
}

}  // namespace

namespace {

std::vector<std::string> Temporaries() {
  std::vector<std::string> out;
  for (const std::string& name : plat::ListDirectory("data/*"))
    if (name.find(".tmp") != std::string::npos) out.push_back(name);
  return out;
}

// Returns the number of a process that has ended. The child leaves through _exit, so it neither
// flushes the output buffers copied from the parent nor runs its exit handlers. Without waitpid it
// would stay a zombie, whose number still counts as existing.
pid_t DeadProcess() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace

// The start-up cleanup takes the temporaries whose writer has died and
// leaves a running game's, and nothing that is no temporary of the file.
TEST_F(TeamsFile, OnlyTheTemporariesOfDeadProcessesAreRemoved) {
  ASSERT_TRUE(SaveTeam(Team("Alpha", 1)));
  const std::string dead = std::string(kTeamsFileName) + ".tmp" + std::to_string(DeadProcess());
  const std::string alive = std::string(kTeamsFileName) + ".tmp" + std::to_string(getpid());
  // The last two must survive for other reasons than a live writer: "x" is no process number, and
  // the other name belongs to a different file.
  for (const std::string& f : {dead, alive, std::string(kTeamsFileName) + ".tmpx", std::string("data/other.dat.tmp1")})
    ASSERT_TRUE(plat::WriteWholeFileAtomic(f, "x", 1));
  EXPECT_EQ(RemoveInterruptedSaves(), 1);
  EXPECT_FALSE(plat::FileExists(dead));
  EXPECT_TRUE(plat::FileExists(alive));
  EXPECT_TRUE(plat::FileExists(std::string(kTeamsFileName) + ".tmpx"));
  EXPECT_TRUE(plat::FileExists("data/other.dat.tmp1"));
  EXPECT_EQ(FindSavedTeam("Alpha"), 0);
}

// A game killed at any moment of its saves leaves the file loadable, and
// the next start's cleanup leaves no temporary behind.
TEST_F(TeamsFile, ASaveKilledAtAnyMomentLeavesALoadableFileAndNoTemporary) {
  ASSERT_TRUE(SaveTeam(Team("Alpha", 0)));
  ASSERT_TRUE(SaveTeam(Team("Beta", 0)));
  // The fixed seed repeats the same delays in each run, though the point a save has reached when
  // the kill lands still varies.
  std::mt19937 random(53);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no end, so the child never returns into the test framework. It alternates two
      // names that are already saved, which keeps the file at two records whichever save is cut
      // off.
      for (int cash = 1;; ++cash) SaveTeam(Team(cash % 2 ? "Alpha" : "Beta", cash));
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
    kill(child, SIGKILL);
    // The child must be reaped before the cleanup, which spares the temporaries of processes that
    // still exist.
    waitpid(child, nullptr, 0);
    RemoveInterruptedSaves();
    // gtest evaluates the streamed text only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Temporaries().empty()) << Temporaries().front();
    TeamRecord a, b;
    EXPECT_EQ(FindSavedTeam("Alpha"), 0);
    // The cash is not checked, since nobody knows which save was the last to finish; only the
    // records must be whole.
    EXPECT_TRUE(LoadSavedTeam(0, a));
    EXPECT_TRUE(LoadSavedTeam(1, b));
    EXPECT_EQ(Bytes().size(), 2 * TeamRecord::kStoredSize);
  }
}
