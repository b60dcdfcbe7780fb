// The files the game names for a level, a fighter, the audience and the user
// interface are all in the generated data, and each loads through the
// game's own reader without a logged refusal.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/content/GeneratedData.h"
#include "audio/SoundFile.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/scripts/ScriptLibrary.h"
#include "game/match/audience/CrowdReactions.h"
#include "game/match/camera/ArenaCameras.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformRandom.h"
#include "tools/gendata/Arena.h"
#include "tools/gendata/IniScan.h"
#include "tools/gendata/Music.h"
#include "tools/gendata/Sounds.h"
#include "tools/spritepack/GeneratedImages.h"
#include "ui/toolkit/sprite/SpriteLayout.h"
#include "ui/toolkit/sprite/SpriteSetWriter.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

namespace {

using gendatatest::ContentData;
using gendatatest::ContentSource;
using gendatatest::GeneratedData;
using gendatatest::Lower;

// What a reader logs when it turns a file down.
bool Refused(const std::string& log) {
  // Both sides of the search are in lower case, so "Error" and "ERROR" count alike. A word added
  // to the list must be in lower case too, or it can never match.
  const std::string low = Lower(log);
  // These are parts of words: "refus" catches "refused" and "refusal", while the space in "bad "
  // keeps out longer words that merely start with those letters.
  for (const char* word : {"error", "bad ", "refus", "not found", "cannot", "could not", "fits no"})
    if (low.find(word) != std::string::npos) return true;
  return false;
}

// A name as the game gives it ("data/...", any case, either slash) in the
// generated folder, resolved as the game's file layer does.
std::string GameFile(const CTempDir& dir, const std::string& name) { return plat::ResolvePath(dir.File(name)); }

// The ASSERT lines here leave this helper only, not the test that calls it. A loop over many names
// therefore goes on after a missing file and reports each one under its own trace.
void ExpectWave(const CTempDir& dir, const std::string& name) {
  SCOPED_TRACE(name);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(GameFile(dir, name), bytes)) << "missing";
  CWaveFile wave;
  testing::internal::CaptureStderr();
  const bool ok = wave.Load(bytes.data(), bytes.size());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ok) << (wave.GetLoadError() ? wave.GetLoadError() : "");
  // A reader may log a complaint and still return true, so the captured text is checked apart from
  // the result.
  EXPECT_FALSE(Refused(log)) << log;
  // Short effects: well under a few seconds of mono 16-bit sound each.
  EXPECT_LT(bytes.size(), 4u * 2u * gendata::kSoundRate) << "too long";
}

// A sound meant to be heard at start-up: mono 16-bit, at least a second
// long, and loud somewhere (a tenth of a second of it at a twentieth of full
// scale or more), not a file of silence.
void ExpectAudible(const CTempDir& dir, const std::string& name) {
  SCOPED_TRACE(name);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(GameFile(dir, name), bytes)) << "missing";
  CWaveFile wave;
  ASSERT_TRUE(wave.Load(bytes.data(), bytes.size()));
  ASSERT_EQ(wave.GetFormat().nChannels, 1);
  ASSERT_EQ(wave.GetFormat().wBitsPerSample, 16);
  // Dividing by 2 gives samples only because one channel of 16 bits was asserted just above. The
  // window is a tenth of a second: at 22050 samples a second it would be 2205 samples.
  const size_t samples = wave.GetDataSize() / 2, window = wave.GetFormat().nSamplesPerSec / 10;
  EXPECT_GE(samples, size_t(wave.GetFormat().nSamplesPerSec)) << "shorter than a second";
  const uint8_t* data = wave.GetData();
  double loudest = 0.0;
  // Windows follow one another without overlap, and a remainder shorter than a window is left out.
  // The test for window > 0 matters for a rate below 10, where the step would be zero and the loop
  // would never end.
  for (size_t start = 0; window > 0 && start + window <= samples; start += window) {
    double sum = 0.0;
    for (size_t i = start; i < start + window; ++i) {
      // WAV samples are stored low byte first. Joining them as unsigned and then converting to
      // int16_t brings back the sign: bytes 0x00 0x80 make 0x8000, which is -32768.
      const double v = int16_t(uint16_t(data[2 * i] | data[2 * i + 1] << 8));
      sum += v * v;
    }
    // This is the root mean square of the window, so one stray click in a silent file hardly
    // raises it, while a steady tone does.
    loudest = std::max(loudest, std::sqrt(sum / double(window)));
  }
  // The limit is 1638.4. A sine wave has to peak at about 2317 to reach it, since its root mean
  // square is its peak divided by the square root of two.
  EXPECT_GE(loudest, 32768.0 / 20.0) << "too quiet to be heard";
}

// Checks the file twice: first through the game's COggFile, then packet by packet with vorbisfile,
// which shows damage beyond whatever the first load has looked at.
void ExpectMusic(const CTempDir& dir, const std::string& name) {
  SCOPED_TRACE(name);
  const std::string path = GameFile(dir, name);
  ASSERT_TRUE(plat::FileExists(path)) << "missing";
  COggFile ogg;
  testing::internal::CaptureStderr();
  const bool ok = ogg.Load(path.c_str(), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ok && ogg.IsLoaded());
  EXPECT_FALSE(Refused(log)) << log;
  // Decoded to its end: a loop of a few seconds with no damaged packet.
  OggVorbis_File vf;
  ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0);
  const vorbis_info* info = ov_info(&vf, -1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->channels, 1);
  // The rate is copied because info points into vf and must not be read once ov_clear has run, yet
  // the length checks come after that.
  const long rate = info->rate;
  long total = 0;
  char buf[8192];
  int section = 0;
  for (;;) {
    // Asks for little-endian, 2-byte, signed samples. The result is a count of bytes and may be
    // less than the buffer holds, so only 0 means the end; a negative value reports a hole or a
    // bad link in the stream.
    long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
    if (got < 0) {
      // FAIL returns from the function at once, so the decoder has to be released before it.
      ov_clear(&vf);
      FAIL() << "damaged stream";
    }
    if (got == 0) break;
    // Two bytes make one sample here because the stream is expected to be mono; with two channels
    // the total would come out twice as long as the sound.
    total += got / 2;
  }
  ov_clear(&vf);
  // Both limits are strict: at 22050 samples a second the total must lie between 44100 and 220500,
  // which is two to ten seconds.
  EXPECT_GT(total, 2 * rate);
  EXPECT_LT(total, 10 * rate);
}

std::vector<std::string> Arenas() {
  std::vector<std::string> out;
  for (const gendata::ArenaStyle& st : gendata::ArenaStyles()) out.push_back("data/terrain/" + st.sFolder + "/");
  return out;
}

TEST_F(GeneratedData, LevelsHoldTheirNavigationFilesAndRoutesToTheMiddle) {
  for (const gendata::ArenaStyle& st : gendata::ArenaStyles()) {
    const std::string level = "data/terrain/" + st.sFolder + "/";
    SCOPED_TRACE(level);
    EXPECT_TRUE(plat::FileExists(GameFile(*dir, level + "navpath.bin")));
    CScriptLibrary lib;
    testing::internal::CaptureStderr();
    const bool ok = lib.Load(GameFile(*dir, level + "scriptlib.bin"));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << log;
    EXPECT_FALSE(Refused(log)) << log;

    for (int row = 0; row < CScriptLibrary::kRowCount; ++row) {
      int kinds[3] = {0, 0, 0};
      for (const ScriptRoute& r : lib.GetRow(row)) {
        // The range is asserted before iType is used as an index into kinds, which has room for 0,
        // 1 and 2 only.
        ASSERT_GE(r.iType, 0);
        ASSERT_LE(r.iType, 2);
        ++kinds[r.iType];
        // An empty route would make the call to back() below undefined, so the test stops here
        // instead.
        ASSERT_FALSE(r.vFirstPoints.empty());
        // On the sand inside the wall, where the grid has nodes.
        for (const TVector3& p : r.vFirstPoints) {
          // The distance is measured on the ground plane from the arena's centre and kept a full
          // unit short of the wall: with a wall radius of 20, a point at 19 already fails.
          EXPECT_LT(std::hypot(p.x, p.y), st.fWallRadius - 1.0f);
          EXPECT_FLOAT_EQ(p.z, 0.0f);
        }
        // Only routes of mode 1 are held to end at the centre; the others have had their points
        // checked and need nothing more.
        if (r.iMode != 1) continue;
        // A walk ends in the middle.
        EXPECT_LT(r.vFirstPoints.back().Length(), 0.01f);
      }
      // The product is zero as soon as one kind is absent, for example 4 * 2 * 0, so a single
      // check covers all three.
      EXPECT_GT(kinds[0] * kinds[1] * kinds[2], 0) << "row " << row << " lacks a kind";
    }
    // The level pick finds a group of five of every kind.
    plat::SRand(7);
    for (int kind = 0; kind < 3; ++kind)
      for (int draw = 0; draw < 20; ++draw) EXPECT_NE(lib.PickRouteForLevel(kind), nullptr) << kind;
  }
}

TEST_F(GeneratedData, CameraBoundsKeepThePanPointInsideTheWall) {
  for (const gendata::ArenaStyle& st : gendata::ArenaStyles()) {
    SCOPED_TRACE(st.sFolder);
    auto terrain = Load("terrain/" + st.sFolder + "/terrain.mesh");
    ASSERT_TRUE(terrain);
    // The level box is made far too large on purpose. Should it come back unchanged as the bounds,
    // max.x would be 500 and the assertion against 400 would stop the test.
    const TAabb level(TVector3(-500, -500, -500), TVector3(500, 500, 500));
    const TAabb b = FindCameraBounds(level, terrain.get());
    ASSERT_LT(b.max.x, 400.0f) << "no camerabounds marker read";
    const float R = st.fWallRadius;
    for (float v : {b.min.x, b.min.y, b.max.x, b.max.y}) EXPECT_LT(std::fabs(v), R);
    EXPECT_GE(b.min.z, 0.0f);
    EXPECT_GT(b.max.z, 4.0f);  // above the wall's top
    // Every team's start and the centre can be panned to.
    for (const MeshAttribute& a : terrain->vAttributes)
      if (a.iType == 1001 && a.vData.size() >= 4 && a.vData[0] != 0) {
        // Only x and y are compared with the box; the height of the marker plays no part.
        const TVector3& p = a.transform.origin;
        EXPECT_TRUE(p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y);
      }
  }
}

TEST_F(GeneratedData, FighterSoundsAreThereAndLoad) {
  for (const char* name : {"data/sounds/in_game_sound/jump.wav", "data/sounds/in_game_sound/land_jump.wav"})
    ExpectWave(*dir, name);
  // Drawn from at random by number.
  for (const char* pattern : {"data/sounds/player/hit/player_is_hit*.wav",
                              "DATA/Sounds/Fight/Hit_Shield/hit_shield_*.wav",
                              "DATA/Sounds/Fight/Hit_Weapon/Hit_Weapon_*.wav"}) {
    SCOPED_TRACE(pattern);
    const std::vector<std::string> found = FindNumberedFiles(dir->File(pattern).c_str());
    // With a single file, a random draw would repeat the same sound every time.
    EXPECT_GE(found.size(), 2u);
    // The search returns full paths, while ExpectWave wants a name inside the folder. Cutting the
    // folder's length plus one for the slash does that: with "/tmp/x" the first 7 characters go
    // and "data/..." is left.
    for (const std::string& f : found) ExpectWave(*dir, f.substr(dir->Path().size() + 1));
  }
  // The weapons' swings, blows and guards the tables name.
  const std::vector<std::string> tables = gendata::CollectSoundFiles(ContentData());
  // A scan that found nothing would make the loop below pass without checking a file, so a minimum
  // is set first.
  EXPECT_GE(tables.size(), 40u);
  for (const std::string& name : tables) ExpectWave(*dir, name);
}

TEST_F(GeneratedData, AudienceSoundsOfEveryArenaAreThereAndLoad) {
  for (const std::string& level : Arenas()) {
    SCOPED_TRACE(level);
    const std::string ini = AudienceSoundsIni(dir->File(level));
    // The table is new for each arena, so sounds read for one cannot stand in for those another
    // lacks. Its clips are filled in before the sounds are read into it.
    ReactionTable table;
    FillReactionClips(table);
    ReadReactionSounds(table, ini);
    const std::string idle = ReadBackgroundSound(ini);
    ASSERT_FALSE(idle.empty());
    ExpectWave(*dir, idle);
    int withSound = 0;
    for (int code = 0; code < CrowdReaction::Count; ++code)
      for (const ReactionEntry& e : table.avLists[code]) {
        // These two reactions may be silent, so they are neither required to name a sound nor
        // counted.
        if (code == CrowdReaction::Idle || code == CrowdReaction::CrossedArms) continue;
        EXPECT_FALSE(e.sSound.empty()) << e.pSoundKey;
        // The expectation above records the failure but does not stop, so the entry is left here
        // before a missing name is used as a file.
        if (e.sSound.empty()) continue;
        ExpectWave(*dir, e.sSound);
        ++withSound;
      }
    // Guards against lists that are empty or nearly so, for which the loops above would have
    // nothing to fail on.
    EXPECT_GE(withSound, 11);
  }
}

TEST_F(GeneratedData, InterfaceSoundsAndMusicAreThereAndLoad) {
  for (const char* name :
       {"data/sounds/ui/downclick.wav", "data/sounds/ui/rollover.wav", "data/sounds/ui/alt_downclick.wav",
        "data/sounds/ui/alt_rollover.wav", "data/sounds/ui/special_downclick.wav", "data/sounds/ui/neg.wav",
        "data/sounds/ui/select.wav", "data/sounds/ui/equip.wav", "data/sounds/ui/stone.wav",
        "data/sounds/other/splash_zentrik.wav", "data/sounds/other/splash.wav"})
    ExpectWave(*dir, name);
  // The splash sounds pass through both helpers: ExpectWave limits their size and checks the log,
  // ExpectAudible sets a least length and loudness.
  for (const char* name : {"data/sounds/other/splash_zentrik.wav", "data/sounds/other/splash.wav"})
    ExpectAudible(*dir, name);
  for (const char* name :
       {"data/sounds/music/music_fight_a.ogg", "data/sounds/music/music_fight_b.ogg",
        "data/sounds/music/music_fight_c.ogg", "data/sounds/music/music_fight_d.ogg",
        "data/sounds/music/music_fight_alt_a.ogg", "data/sounds/music/music_fight_alt_b.ogg",
        "data/sounds/music/music_fight_alt_c.ogg", "data/sounds/music/music_fight_alt_d.ogg",
        "data/sounds/music/music_menu.ogg", "data/sounds/music/music_win.ogg", "data/sounds/music/music_lose.ogg",
        "data/sounds/music/music_wingame.ogg", "data/sounds/music/music_credits.ogg"})
    ExpectMusic(*dir, name);
}

// The layouts, built as make-data.sh has spritepack build them.
class GeneratedLayouts : public testing::Test {
 protected:
  // Runs once before the first test of the suite, so the layouts are built a single time and the
  // tests share the folder. The tests only read from it.
  static void SetUpTestSuite() {
    dir = new CTempDir();
    const std::filesystem::path root = ContentSource() + "/content/layouts";
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (e.path().extension() != ".txt") continue;
      std::vector<uint8_t> text;
      ASSERT_TRUE(plat::ReadWholeFile(e.path().string(), text));
      GeneratedLayout generated;
      // The steps depend on one another: expansion yields the text that the parser reads, and the
      // generated images can be placed only once the parser has made the sprites.
      ASSERT_TRUE(ExpandGeneratedImages(std::string(text.begin(), text.end()), generated))
          << e.path() << ": " << generated.sError;
      SpriteLayoutResult layout;
      ASSERT_TRUE(ParseSpriteLayout(generated.sText, e.path().parent_path().string(), layout))
          << e.path() << ": " << layout.sError;
      PlaceGeneratedImages(generated, layout.vSprites);
      // The path below the layouts folder is kept: layouts/ui/main/main.txt becomes
      // data/ui/main/main.bin, the name the game asks for.
      std::filesystem::path out = std::filesystem::path(dir->File("data")) / std::filesystem::relative(e.path(), root);
      out.replace_extension(".bin");
      std::filesystem::create_directories(out.parent_path());
      ASSERT_TRUE(WriteSpriteSetFile(out.string(), layout.vSprites)) << out;
    }
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }

  // The set the game loads for name, its log in log.
  static std::unique_ptr<CUISpriteSet> Open(const std::string& name, std::string& log) {
    // Returns null when the load fails. The log is filled in either way, so a caller can print the
    // reason.
    auto set = std::make_unique<CUISpriteSet>();
    testing::internal::CaptureStderr();
    const bool ok = set->Load(plat::ResolvePath(dir->File(name)).c_str());
    log = testing::internal::GetCapturedStderr();
    if (!ok) set.reset();
    return set;
  }

  static CTempDir* dir;
};

CTempDir* GeneratedLayouts::dir = nullptr;

TEST_F(GeneratedLayouts, EveryLayoutTheScreensAndTheMatchNameLoads) {
  // Some files appear twice in different case, such as CreateNewTeam/CreateTeam.bin and
  // createnewteam/createteam.bin; each spelling has to lead to a file.
  for (const char* name :
       {"data/ui/ArmoryScreen/ArmoryScreen.bin", "data/ui/BUY_SLAVES/BuySlaves.bin",
        "data/ui/ContinueSavedSeason/continuesavedseason.bin", "data/ui/CreateNewTeam/CreateTeam.bin",
        "data/ui/EQUIPMENT_ICONS/EquipmentIcons.bin", "data/ui/EquipTeam/EquipTeam.bin",
        "data/ui/LOADINGSCREEN/LoadingScreen.bin", "data/ui/MapScreen/MapScreen.bin",
        "data/ui/RESURRECTION_SCREEN/ResurrectScreen.bin", "data/ui/SelectTeam/SelectTeam.bin",
        "data/ui/Sell_Sarvoks/SellSarvoks.bin", "data/ui/YesNoDialog/YesNoDialog.bin",
        "data/ui/createnewteam/createteam.bin", "data/ui/createnewteam/easyhard.bin", "data/ui/credits/credits.bin",
        "data/ui/distskillpts/distskillpts.bin", "data/ui/global/splash.bin", "data/ui/global/textcursor.bin",
        "data/ui/headquarters/hq.bin", "data/ui/main/main.bin", "data/ui/options/options.bin",
        "data/ui/results/results.bin", "data/ui/rules/rules.bin", "data/ui/splash/nilbutton.bin",
        "data/ui/splash/open.bin", "data/ui/winscreen/winscreen.bin", "data/ui/ChallengeSpecific/art.bin",
        "data/ui/challengespecific/gatestatus.bin"}) {
    SCOPED_TRACE(name);
    std::string log;
    auto set = Open(name, log);
    ASSERT_TRUE(set) << log;
    EXPECT_FALSE(Refused(log)) << log;
  }
}

TEST_F(GeneratedLayouts, MatchLayoutsHoldTheSpritesAndBarsTheModesDrawOn) {
  std::string log;
  // One frame of the loading bar for each of the seven load steps.
  auto loading = Open("data/ui/LOADINGSCREEN/LoadingScreen.bin", log);
  ASSERT_TRUE(loading) << log;
  CSpriteAnimPlayer* progress = loading->FindSprite("Progress");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->GetFrameCount(), 7);

  auto art = Open("data/ui/challengespecific/art.bin", log);
  ASSERT_TRUE(art) << log;
  EXPECT_NE(art->FindSprite("key"), nullptr);
  // Each meter's bar rectangle (right, bottom) lies inside its sprite.
  struct Meter {
    const char* name;
    int right, bottom;
  };
  for (const Meter& m : {Meter{"Senator", 124, 49}, Meter{"Gates", 126, 50}, Meter{"TimeLeft", 124, 49}}) {
    SCOPED_TRACE(m.name);
    CSpriteAnimPlayer* p = art->FindSprite(m.name);
    ASSERT_NE(p, nullptr);
    EXPECT_GE(p->GetWidth(), m.right);
    EXPECT_GE(p->GetHeight(), m.bottom);
  }

  // Frame 0 intact, frame 1 broken.
  auto gate = Open("data/ui/challengespecific/gatestatus.bin", log);
  ASSERT_TRUE(gate) << log;
  CSpriteAnimPlayer* status = gate->FindSprite("GateStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetFrameCount(), 2);
}

// The generator's sound and music writers on their own.
// The map places each challenge's marker, medal and won tile by the tile's
// own picture, which a frame has only while it is one picture: the tiles'
// panels and skulls are painted beneath their labels.
TEST_F(GeneratedLayouts, MapTilesAreSinglePicturesInsideTheirPanel) {
  std::string log;
  auto map = Open("data/ui/MapScreen/MapScreen.bin", log);
  ASSERT_TRUE(map) << log;
  for (const char* league : {"Germania", "Morocco", "Quarn"})
    for (int i = 0; i < 7; ++i) {
      const std::string name = std::string(league) + std::to_string(i) + "Normal";
      CSpriteAnimPlayer* tile = map->FindSprite(name.c_str());
      // Not every number has to exist in each league, so a name without a sprite is passed over.
      if (!tile) continue;
      SCOPED_TRACE(name);
      EXPECT_GE(tile->GetImageX(), 290);
      // With the width of 64 expected below, the left edge can lie no further right than 556.
      EXPECT_LE(tile->GetImageX() + tile->GetWidth(), 620);
      EXPECT_GE(tile->GetImageY(), 60);
      EXPECT_EQ(tile->GetWidth(), 64);
    }
}

TEST(GendataSounds, WavesAreCanonicalAndLoopsJoinTheirStart) {
  gendata::SoundRecipe r;
  r.fSeconds = 0.5f, r.fNoise = 0.5f, r.bLoop = true, r.fDecay = 0.0f;
  const std::vector<int16_t> s = gendata::SynthesizeSound(r);
  ASSERT_EQ(s.size(), size_t(0.5f * gendata::kSoundRate));
  // The same recipe gives the same sound.
  EXPECT_EQ(s, gendata::SynthesizeSound(r));
  // The wrap from the last sample to the first is no larger than a step
  // inside the sound.
  int largest = 0;
  // The samples are widened to int before the subtraction, so even the largest step, from -32768
  // to 32767, gives 65535 without overflow.
  for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), largest);

  const std::vector<uint8_t> wav = gendata::EncodeWave(s, gendata::kSoundRate);
  // The header is the plain 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the data
  // chunk's head. Each sample adds two, so 11025 samples make 22094 bytes.
  ASSERT_EQ(wav.size(), 44 + 2 * s.size());
  CWaveFile wave;
  EXPECT_TRUE(wave.Load(wav.data(), wav.size())) << (wave.GetLoadError() ? wave.GetLoadError() : "");
}

TEST(GendataSounds, NamesOutsideTheDataFolderAreSkipped) {
  struct Case {
    const char* name;
    const char* rel;
  };
  // The first three cases show that the data prefix is matched in any case and after a leading
  // slash, that backslashes become slashes, and that the rest keeps its case.
  for (const Case& c : {Case{"data/sounds/a.wav", "sounds/a.wav"}, Case{"DATA\\Sounds\\b.wav", "Sounds/b.wav"},
                        Case{"/data/sounds/c.wav", "sounds/c.wav"}, Case{"data/../../etc/x.wav", ""},
                        Case{"sounds/d.wav", ""}, Case{"data/", ""}, Case{"c:/data/e.wav", ""}})
    EXPECT_EQ(gendata::DataRelativePath(c.name), c.rel) << c.name;
  testing::internal::CaptureStderr();
  const std::vector<gendata::SoundFile> files = gendata::SoundFiles({"data/../escape.wav", "data/sounds/new.wav"});
  const std::string log = testing::internal::GetCapturedStderr();
  bool haveNew = false;
  // The list may hold other sounds besides the two names passed in, so the new one is searched for
  // instead of comparing the whole list.
  for (const gendata::SoundFile& f : files) {
    EXPECT_EQ(f.sPath.find(".."), std::string::npos);
    haveNew = haveNew || f.sPath == "sounds/new.wav";
  }
  EXPECT_TRUE(haveNew);
  // The rejected name has to appear in the log, so that whoever wrote it into a table can find out
  // why no sound was made.
  EXPECT_NE(log.find("escape.wav"), std::string::npos);
}

}  // namespace
