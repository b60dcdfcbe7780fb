// The real challenges on the generated sample data, headless: each level
// set's challenges start through the match start, the fighters take their
// orders and the challenge's mode decides the match inside the bound.
// Without the crowd bake and the visibility lists (neither changes a
// fighter's step).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/ChallengeRun.h"
#include "app/NullProgram.h"
#include "app/Shell.h"
#include "game/match/SarvokWorld.h"
#include "game/rules/season/FighterRecord.h"
#include "screens/match/SelectTeamScreen.h"
#include "screens/season/MapScreen.h"
#include "support/RequireAll.h"
#include "support/ShellLayers.h"
#include "ui/toolkit/text/UITextField.h"
#include "world/GameWorld.h"
#include "world/level/LevelFiles.h"
#include "app/content/GeneratedData.h"
#include "support/Fixtures.h"
#include "support/JunkBytes.h"
#include "support/TempDir.h"
#include "support/UITestSupport.h"
#include "tools/gendata/Generate.h"

namespace {

namespace fs = std::filesystem;

class ChallengeRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new CTempDir();
    const std::string data = folder->File("data");
    std::error_code ec;
    fs::copy(gendatatest::ContentData(), data, fs::copy_options::recursive, ec);
    gendata::GenerateOptions opt;
    opt.sContentData = gendatatest::ContentData();
    opt.sOutData = data;
    opt.bForce = true;
    testing::internal::CaptureStderr();
    const gendata::GenerateResult r = gendata::GenerateData(opt);
    testing::internal::GetCapturedStderr();
    bGenerated = !ec && r.vFailed.empty();
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }

  static ChallengeRunResult Run(int levelSet, int challenge, bool playerOrders = false) {
    ChallengeRunSettings s;
    s.iLevelSet = levelSet;
    s.iChallenge = challenge;
    s.bPlayerOrders = playerOrders;
    testing::internal::CaptureStderr();
    ChallengeRunResult r = RunChallenge(folder->Path(), s);
    testing::internal::GetCapturedStderr();
    return r;
  }

  static CTempDir* folder;
  static bool bGenerated;
};

CTempDir* ChallengeRun::folder = nullptr;
bool ChallengeRun::bGenerated = false;

constexpr int kLevelSets = 3;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ChallengeRun, EveryLevelSetHasChallengesAndEachStarts) {
  ASSERT_TRUE(bGenerated);
  for (int set = 0; set < kLevelSets; ++set) {
    testing::internal::CaptureStderr();
    const int count = CountChallenges(folder->Path(), set);
    testing::internal::GetCapturedStderr();
    EXPECT_GE(count, 1) << "level set " << set;
    for (int c = 0; c < count; ++c) {
      SCOPED_TRACE("level set " + std::to_string(set) + " challenge " + std::to_string(c));
      ChallengeRunSettings s;
      s.iLevelSet = set;
      s.iChallenge = c;
      s.fTimeLimit = 5.0f;
      testing::internal::CaptureStderr();
      const ChallengeRunResult r = RunChallenge(folder->Path(), s);
      testing::internal::GetCapturedStderr();
      EXPECT_TRUE(r.bStarted);
      EXPECT_GE(r.vLiving.size(), 2u) << "the player's team and at least one other";
      EXPECT_GT(r.vLiving.empty() ? 0 : r.vLiving[0], 0) << "the player's fighters spawned";
    }
  }
}

// Sent at an enemy, the player's fighters walk off their starts: a body
// placed sunk into the pad under its start, or one without a collision
// sphere, never takes a step.
TEST_F(ChallengeRun, ThePlayersFightersOrderedAtAnEnemyLeaveTheirStarts) {
  ASSERT_TRUE(bGenerated);
  // One challenge of each level set whose mode has its match logic.
  for (const auto& [set, challenge] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 2}}) {
    SCOPED_TRACE("level set " + std::to_string(set) + " challenge " + std::to_string(challenge));
    ChallengeRunSettings s;
    s.iLevelSet = set;
    s.iChallenge = challenge;
    s.fTimeLimit = 15.0f;
    s.bPlayerOrders = true;
    testing::internal::CaptureStderr();
    const ChallengeRunResult r = RunChallenge(folder->Path(), s);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(r.bStarted);
    EXPECT_GT(r.fPlayerTravel, 1.0f);
  }
}

TEST_F(ChallengeRun, NoSuchChallengeDoesNotStart) {
  ASSERT_TRUE(bGenerated);
  EXPECT_FALSE(Run(0, 200).bStarted);
}

// One challenge of each game type whose match decides between the two team
// AIs alone, kept short for the sanitizer tree; the match simulator's --all
// plays every one with the player's orders, and the disabled test below
// holds the whole set to the bound that way.
TEST_F(ChallengeRun, OneChallengeOfEachDecidingModeDecidesInsideTheBound) {
  ASSERT_TRUE(bGenerated);
  struct Case {
    int iLevelSet, iChallenge, iGameType;
    bool bOrders = false;
  };
  // The final's champions hold their ground, as the player's own team AI
  // does once its last fighter stands alone: two waiting sides can stand off
  // for the whole bound, so there the player gives the orders a player would.
  for (const Case& c : {Case{0, 0, 0}, Case{2, 3, 1}, Case{1, 4, 2}, Case{1, 5, 5}, Case{2, 5, 6},
                        Case{2, 7, 7, true}, Case{2, 4, 8}}) {
    SCOPED_TRACE("level set " + std::to_string(c.iLevelSet) + " challenge " + std::to_string(c.iChallenge));
    const ChallengeRunResult r = Run(c.iLevelSet, c.iChallenge, c.bOrders);
    ASSERT_TRUE(r.bStarted);
    EXPECT_EQ(r.iGameType, c.iGameType);
    EXPECT_TRUE(r.bDecided) << "undecided after " << r.fSeconds << " s";
  }
}

// The keepers of the keys only react near their own starts and the
// player's team AI waits for orders, so the keys challenges are decided by
// the player's orders: given them as the tactics screen would, the player's
// fighters go out and the match ends inside the bound.
TEST_F(ChallengeRun, TheKeysChallengesDecideOnThePlayersOrders) {
  ASSERT_TRUE(bGenerated);
  for (const auto& [set, challenge] : {std::pair{0, 5}, std::pair{1, 0}}) {
    SCOPED_TRACE("level set " + std::to_string(set) + " challenge " + std::to_string(challenge));
    const ChallengeRunResult r = Run(set, challenge, true);
    ASSERT_TRUE(r.bStarted);
    EXPECT_EQ(r.iGameType, 4);
    EXPECT_TRUE(r.bDecided) << "undecided after " << r.fSeconds << " s";
  }
}

// The falling-floor challenges: every fighter starts on the platform and
// whoever is left below it dies, so one side is left standing inside the
// bound, with the player's team at its largest and at two, with and
// without the player's orders (given them, the player's first fighter
// falls early, and the opponents must turn to the next one).
TEST_F(ChallengeRun, TheFallingFloorChallengesDecideWithOneSideStanding) {
  ASSERT_TRUE(bGenerated);
  for (const auto& [set, challenge] : {std::pair{2, 1}, std::pair{1, 6}})
    for (const auto& [fighters, orders] : {std::pair{0, false}, std::pair{2, false}, std::pair{0, true}}) {
      SCOPED_TRACE("level set " + std::to_string(set) + " challenge " + std::to_string(challenge) + ", " +
                   std::to_string(fighters) + " fighters" + (orders ? ", orders" : ""));
      ChallengeRunSettings s;
      s.iLevelSet = set;
      s.iChallenge = challenge;
      s.iPlayerFighters = fighters;
      s.bPlayerOrders = orders;
      testing::internal::CaptureStderr();
      const ChallengeRunResult r = RunChallenge(folder->Path(), s);
      testing::internal::GetCapturedStderr();
      ASSERT_TRUE(r.bStarted);
      EXPECT_EQ(r.iGameType, 9);
      ASSERT_TRUE(r.bDecided) << "undecided after " << r.fSeconds << " s";
      // Decided: the player's side is out, or it alone stands.
      ASSERT_FALSE(r.vLiving.empty());
      int standing = 0;
      for (int n : r.vLiving) standing += n > 0 ? 1 : 0;
      EXPECT_TRUE(r.vLiving[0] == 0 || standing == 1);
    }
}

// What is heard never steers a match: with the sound on, with every volume
// at 0 and with the crowd's sounds emptied, one seed plays one match (which
// variant a voice takes, whether the fight music is picked, are drawn apart
// from the game's stream).
TEST_F(ChallengeRun, OneSeedPlaysOneMatchWithSoundOnMutedOrDamaged) {
  ASSERT_TRUE(bGenerated);
  ChallengeRunSettings s;
  s.fTimeLimit = 40.0f;
  s.bPlayerOrders = true;
  auto run = [&](bool silent) {
    s.bSilent = silent;
    testing::internal::CaptureStderr();
    const ChallengeRunResult r = RunChallenge(folder->Path(), s);
    testing::internal::GetCapturedStderr();
    return r;
  };
  const ChallengeRunResult heard = run(false);
  ASSERT_TRUE(heard.bStarted);
  const ChallengeRunResult muted = run(true);
  // The crowd's sounds cut to nothing, kept aside and put back after.
  const fs::path crowd = fs::path(folder->Path()) / "data" / "sounds" / "crowd";
  std::vector<std::pair<fs::path, std::string>> kept;
  for (const fs::directory_entry& e : fs::directory_iterator(crowd)) {
    std::ifstream in(e.path(), std::ios::binary);
    kept.emplace_back(e.path(), std::string(std::istreambuf_iterator<char>(in), {}));
    std::ofstream(e.path(), std::ios::binary | std::ios::trunc);
  }
  ASSERT_FALSE(kept.empty());
  const ChallengeRunResult damaged = run(false);
  for (const auto& [path, bytes] : kept) std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  for (const ChallengeRunResult* r : {&muted, &damaged}) {
    EXPECT_EQ(r->uTraceDigest, heard.uTraceDigest) << (r == &muted ? "muted" : "damaged");
    EXPECT_EQ(r->iSteps, heard.iSteps);
    EXPECT_EQ(r->bDecided, heard.bDecided);
    EXPECT_EQ(r->vLiving, heard.vLiving);
  }
}

// "-l N" on an arena whose terrain its reader refuses ends the program with
// a failure that says the terrain is damaged, not missing.
TEST_F(ChallengeRun, ADirectLevelWithADamagedTerrainEndsWithAFailure) {
  ASSERT_TRUE(bGenerated);
  const fs::path terrain = fs::path(folder->Path()) / "data" / "terrain" / "ColosseumC" / "terrain.mesh";
  std::string kept;
  {
    std::ifstream in(terrain, std::ios::binary);
    kept.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(kept.empty());
  std::ofstream(terrain, std::ios::binary | std::ios::trunc) << std::string(64, '\xEE');
  testing::internal::CaptureStderr();
  int code = -1;
  {
    CNullProgram program;
    if (program.Enter(folder->Path(), false)) program.Start("-l0");
    code = CGameWorld::GetRequestedExitCode();
  }
  const std::string log = testing::internal::GetCapturedStderr();
  std::ofstream(terrain, std::ios::binary | std::ios::trunc) << kept;
  EXPECT_EQ(code, kExitLevelNotLoaded);
  EXPECT_NE(log.find("is damaged and was refused"), std::string::npos) << log;
  EXPECT_EQ(log.find("Environment not found"), std::string::npos) << log;
}

namespace {

// What stands in a replaced file's place.
enum class Stand { Bytes, Folder, Fifo };

// A file of the game folder replaced for the length of a scope (by other
// bytes, a folder or a FIFO), the ini cache file dropped before and after (a
// run that read the damaged tables writes them into it at its exit). The
// folder is shared by the suite, so an assertion that ends a case early must
// not leave the damage for the next.
class CReplacedFile {
public:
  CReplacedFile(const fs::path& game, const std::string& name, const std::string& bytes, Stand stand = Stand::Bytes)
      : cache(game / "data" / "inicache.bin"),
        path(game / name),
        existed(fs::is_regular_file(path)),
        kept(existed ? ReadText(path) : std::string()) {
    std::error_code ec;
    fs::remove(cache, ec);
    switch (stand) {
      case Stand::Bytes:
        placed = static_cast<bool>(std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes);
        break;
      case Stand::Folder:
        fs::remove(path, ec);
        placed = fs::create_directory(path, ec);
        break;
      case Stand::Fifo:
        fs::remove(path, ec);
        placed = ::mkfifo(path.c_str(), 0644) == 0;
        break;
    }
  }
  ~CReplacedFile() {
    std::error_code ec;
    if (!existed || !fs::is_regular_file(path)) fs::remove_all(path, ec);
    if (existed) std::ofstream(path, std::ios::binary | std::ios::trunc) << kept;
    fs::remove(cache, ec);
  }
  CReplacedFile(const CReplacedFile&) = delete;
  CReplacedFile& operator=(const CReplacedFile&) = delete;

  bool Placed() const { return placed; }

private:
  fs::path cache, path;
  bool existed;
  std::string kept;
  bool placed = false;
};

// A program run in the game folder, headless, with a settings and user
// folder of its own: its exit status, and its output in out.
int RunInFolder(const fs::path& game, const std::string& command, std::string& out) {
  CTempDir home;
  const std::string log = home.File("out.txt");
  const std::string cmd = "cd '" + game.string() + "' && XDG_CONFIG_HOME='" + home.Path() + "' XDG_DATA_HOME='" +
                          home.Path() + "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 " + command +
                          " > '" + log + "' 2>&1";
  const int status = std::system(cmd.c_str());
  out = ReadText(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr const char* kFirstStartPoints = "data/terrain/ColosseumC/startpoints_pit0.mesh";

// The reproducers are kept as seeds of the mesh reader's fuzz target.
fs::path MeshSeed(const char* name) { return SourcePath(std::string("fuzz/corpus/mesh_body/") + name); }

}  // namespace

// The damaged files of a damaged-data run, each fed as it was found (over
// the game folder's file): the first challenge is refused rather than
// played with its fighters outside the arena or without a match logic. The
// log names the file, "sarvok -l0" ends with status 4 and matchsim
// reports the challenge refused, with status 1.
TEST_F(ChallengeRun, DamagedStartPointsOrAnUnknownGameTypeRefuseTheFirstChallenge) {
  ASSERT_TRUE(bGenerated);
  const fs::path sarvok = fs::absolute("sarvok"), matchsim = fs::absolute("matchsim");
  if (!fs::exists(sarvok) || !fs::exists(matchsim)) SARVOK_SKIP_OR_FAIL() << "needs sarvok and matchsim beside the tests";
  const fs::path game = folder->Path();
  // The program takes its folder from where its file lies.
  const fs::path inside = game / "sarvok";
  std::error_code ec;
  fs::create_hard_link(sarvok, inside, ec);
  if (ec) fs::copy_file(sarvok, inside, fs::copy_options::overwrite_existing, ec);
  ASSERT_FALSE(ec) << ec.message();
  struct Removed {
    fs::path p;
    ~Removed() {
      std::error_code e;
      fs::remove(p, e);
    }
  } removed{inside};
  // The first challenge's game type made 99, as in the damaged table.
  std::string table = ReadText(game / "data" / "Levels_Pit.ini");
  const size_t type = table.find("GameType=", table.find("[Pit0]"));
  ASSERT_NE(type, std::string::npos);
  table.replace(type, table.find('\n', type) - type, "GameType=99");
  const std::string refusedPoints =
      std::string("Error: the start points '") + kFirstStartPoints + "' of challenge '";
  struct Case {
    const char* pszWhat;
    const char* pszFile;
    std::string sBytes;
    std::vector<std::string> vLogged;
    const char* pszRefusal;
  };
  const fs::path empty = MeshSeed("startpoints_pit0-empty.mesh"), nan = MeshSeed("startpoints-nan.mesh");
  ASSERT_TRUE(fs::exists(empty) && fs::exists(nan)) << empty;
  const Case cases[] = {
      {"empty start points", kFirstStartPoints, ReadText(empty),
       {std::string("Refusing damaged mesh '") + kFirstStartPoints + "'", refusedPoints}, "its level did not load"},
      {"start points at no number", kFirstStartPoints, ReadText(nan),
       {"is not a finite point", std::string("Refusing damaged mesh '") + kFirstStartPoints + "'", refusedPoints},
       "its level did not load"},
      {"game type 99", "data/Levels_Pit.ini", table,
       {"([Pit0] of data/Levels_Pit.ini) has GameType 99, which no match logic plays; the challenge is refused"},
       "no match logic plays its game type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CReplacedFile damaged(game, c.pszFile, c.sBytes);
    std::string log;
    EXPECT_EQ(RunInFolder(game, "./sarvok -l0", log), kExitLevelNotLoaded) << log;
    for (const std::string& line : c.vLogged) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    std::string out;
    EXPECT_EQ(RunInFolder(game, "'" + matchsim.string() + "' --data . --level-set 0 --challenge 0 --limit 60", out), 1)
        << out;
    EXPECT_NE(out.find(std::string(": refused, ") + c.pszRefusal), std::string::npos) << out;
  }
}

// A challenge whose arena its readers refuse, started from the team
// selection, leads back to the map, which says why; the program plays on
// with its message line and no failure kept for its end.
TEST_F(ChallengeRun, ARefusedArenaFromTheTeamSelectionLeadsBackToTheMap) {
  ASSERT_TRUE(bGenerated);
  struct Case {
    const char* pszFile;
    const char* pszNamed;
  };
  const Case cases[] = {
      {kFirstStartPoints, "Error: the start points '"},
      {"data/terrain/ColosseumC/terrain.mesh", "Error: the terrain '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszFile);
    CReplacedFile damaged(folder->Path(), c.pszFile, "");
    testing::internal::CaptureStderr();
    CNullProgram program;
    bool open = program.Enter(folder->Path(), false) && program.Start();
    CSarvokWorld* w = open ? GetShellWorld() : nullptr;
    CMapScreen* map = nullptr;
    if (w) {
      CSarvokTeamSettings* team = w->GetPlayerTeam();
      team->AddFighter(FighterRecord::Make("Brutus", 10, 10, 10, 10));
      team->record.uLeague = 0;
      team->record.uNextChallenge = 0;
      for (CGameActionLayer* l : w->GetLayers())
        if (l != w->GetMessageLayer()) l->MarkForDeletion();
      auto* select = new CSelectTeamScreen;
      w->InsertLayerAtBottom(select);
      program.Step(2);
      // What Start does with one fighter chosen.
      team->SelectedFighters = {0};
      select->MarkForDeletion();
      select->StartMatch();
      program.Step(2);
      map = dynamic_cast<CMapScreen*>(shelltest::TopLayer());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(open) << log;
    ASSERT_NE(map, nullptr) << shelltest::TopLayerName() << "\n" << log;
    EXPECT_TRUE(w->lastRefusal.Refuses(0, 0));
    EXPECT_TRUE(w->GetStaticMeshes().empty());
    EXPECT_NE(w->GetMessageLayer(), nullptr);
    EXPECT_EQ(CGameWorld::GetRequestedExitCode(), 0);
    EXPECT_EQ(uitest::Words(map->pStatus), uitest::Words(CMapScreen::kDamagedArenaText));
    EXPECT_NE(log.find(std::string(c.pszNamed) + c.pszFile), std::string::npos) << log;
  }
}

// Each damaged game or level file that a challenge start meets is named
// in the log with what was wrong, once, and the challenge still plays.
TEST_F(ChallengeRun, DamagedGameFilesAreNamedOnceAndTheChallengeStillPlays) {
  ASSERT_TRUE(bGenerated);
  const fs::path root = folder->Path();
  const std::string junk = JunkBytes(3000);
  const std::string arena = "data/terrain/ColosseumC/";
  const std::string psys = ReadText(root / "data/particles/sparks.psys");
  const std::string fog = ReadText(root / (arena + "terrain.ini"));
  ASSERT_NE(psys.find('}'), std::string::npos);
  ASSERT_NE(fog.find("fogEndElevation"), std::string::npos);
  struct Case {
    std::string file;
    Stand kind;
    std::string bytes;
    std::string line;
  };
  const std::vector<Case> cases = {
      {arena + "visnodes.bin", Stand::Bytes, "ab",
       "visibility data too short (2 bytes)\nCGameWorld: the visibility nodes of '" + arena +
           "visnodes.bin' were refused"},
      {arena + "scriptlib.bin", Stand::Bytes, std::string("\1\0\0\0", 4),
       "Bad Script Library Version!\nCScriptLibrary: '" + arena + "scriptlib.bin' was refused"},
      {arena + "terrain.vxl", Stand::Bytes, "short",
       "Grid data refused: truncated header\nShadedMesh: '" + arena + "terrain.vxl' was refused"},
      {"data/particles/contacteffects/contacteffects.ini", Stand::Bytes, "", "contacteffects.ini' is empty"},
      {"data/particles/contacteffects/contacteffects.ini", Stand::Bytes, junk,
       "contacteffects.ini' holds no contact effect that loads"},
      {arena + "audience/sounds.ini", Stand::Bytes, "", "sounds.ini' is empty; the crowd makes no sound"},
      {arena + "audience/sounds.ini", Stand::Bytes, junk, "sounds.ini' has no [AudienceSounds] keys"},
      {"data/particles/sparks.psys", Stand::Bytes, "", "'data/particles/sparks.psys' is empty"},
      {"data/particles/sparks.psys", Stand::Bytes, psys.substr(0, psys.find('}') - 1),
       "'data/particles/sparks.psys' is cut short"},
      {"data/particles/sparks.psys", Stand::Bytes, junk, "'data/particles/sparks.psys' is not text"},
      {arena + "terrain.ini", Stand::Bytes, junk, "terrain.ini' has no 'fog', 'medfog' or 'lowfog' block"},
      {arena + "terrain.ini", Stand::Bytes, fog.substr(0, fog.find("fogEndElevation")),
       "terrain.ini' is cut short (its fog block has no closing '}'); the match has no fog"},
      {arena + "navpath.bin", Stand::Bytes, junk, "navpath.bin' holds 3000 bytes that are not read"},
      {arena + "vlights.bin", Stand::Bytes, junk,
       "vlights.bin' did not fit this level; the static lighting was computed anew and the file rewritten"},
      {arena + "sky.mesh", Stand::Folder, "", "'" + arena + "sky.mesh' is a folder, not a mesh"},
      {"data/Attacks.ini", Stand::Fifo, "", "File refused: 'data/Attacks.ini' is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.line);
    // The rule tables are read through their cache unless it is gone.
    const CReplacedFile damaged(root, c.file, c.bytes, c.kind);
    ASSERT_TRUE(damaged.Placed());
    ChallengeRunSettings s;
    s.fTimeLimit = 1.0f;
    testing::internal::CaptureStderr();
    const ChallengeRunResult r = RunChallenge(folder->Path(), s);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.bStarted);
    const size_t at = log.find(c.line);
    EXPECT_NE(at, std::string::npos) << log;
    if (c.kind != Stand::Fifo && at != std::string::npos) {
      EXPECT_EQ(log.find(c.line, at + 1), std::string::npos) << "told more than once";
    }
  }
}

// An interrupt or termination signal stops the match simulator after the
// step it is in (or between two challenges): the run is cut short, its
// temporary player folder goes, and the status is the one a shell gives a
// process the signal ended.
TEST_F(ChallengeRun, TheMatchSimulatorStopsCleanlyOnATerminationSignal) {
  ASSERT_TRUE(bGenerated);
  const std::string exe = fs::absolute("matchsim").string();
  ASSERT_TRUE(fs::exists(exe)) << "matchsim is built beside the tests";
  CTempDir scratch;
  const std::string out = scratch.File("out.txt"), err = scratch.File("err.txt");
  const std::string tmp = scratch.File("tmp");
  fs::create_directory(tmp);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("TMPDIR", tmp.c_str(), 1);
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(120);
    execl(exe.c_str(), exe.c_str(), "--data", folder->Path().c_str(), "--all", "--limit", "36000",
          static_cast<char*>(nullptr));
    _exit(121);
  }
  // Sent once the first challenge has played: the second is then running.
  for (int i = 0; i < 600 && ReadText(out).empty(); ++i) usleep(100000);
  usleep(200000);
  kill(child, SIGTERM);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 300 && (done = waitpid(child, &status, WNOHANG)) == 0; ++i) usleep(100000);
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "still running 30 s after the signal";
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal, not by itself";
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_NE(ReadText(err).find("matchsim: interrupted by signal 15"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(tmp)) << "a temporary player folder was left";
}

TEST_F(ChallengeRun, DISABLED_EveryChallengeDecidesInsideTheBound) {
  ASSERT_TRUE(bGenerated);
  for (int set = 0; set < kLevelSets; ++set) {
    testing::internal::CaptureStderr();
    const int count = CountChallenges(folder->Path(), set);
    testing::internal::GetCapturedStderr();
    for (int c = 0; c < count; ++c) {
      SCOPED_TRACE("level set " + std::to_string(set) + " challenge " + std::to_string(c));
      const ChallengeRunResult r = Run(set, c, true);
      ASSERT_TRUE(r.bStarted);
      EXPECT_TRUE(r.bDecided) << "undecided after " << r.fSeconds << " s";
    }
  }
}

}  // namespace
