/*
 * Runs a whole audience against a scripted sound, scripted models and a hand-driven clock. The
 * fixture builds the crowd, and Step then alternates an update with a clock tick, while Excite
 * raises or lowers the happiness that decides reactions, favour and sounds. Tests read the results
 * from the recorded clips, sounds and draws. The clock is shared by the tests, so the fixture
 * resets it before building.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <unistd.h>

#include "game/match/audience/Audience.h"
#include "scene/render/RenderManager.h"
#include "support/RecordingRasterizer.h"
#include "support/RenderManagerAccess.h"
#include "support/TempDir.h"
#include "CrowdTestSupport.h"

namespace {

// Five fighters up in all, which makes the divisor in Excite 6: the living plus one.
int ThreeAndTwoLiving(int team) { return team == 1 ? 3 : (team == 2 ? 2 : 0); }
int NobodyLiving(int) { return 0; }

// The world clock as the object pass sees it: the match starts it at 1 s
// and it moves on after every pass.
double gWorldClock = 1.0;
double WorldClock() { return gWorldClock; }

// The arena of most tests.
const std::string& SoundsIni() {
  // Static, so the folder object and its file stay for all tests of the run and the path never
  // changes.
  static CTempDir dir;
  static std::string path = dir.WriteText("Audience/sounds.ini",
                                          "[AudienceSounds]\n"
                                          "Idle=crowd/loop.wav\n"
                                          "ClapA=crowd/clap.wav\n"
                                          "CheerA=crowd/cheer.wav\n"
                                          "CheerB=crowd/cheer2.wav\n"
                                          "CheerC=crowd/cheer3.wav\n"
                                          "Boo=crowd/boo.wav\n"
                                          "OffWithHead=crowd/chant.wav\n");
  return path;
}

struct CrowdFixture {
  CAudience audience;
  // These raw pointers look into objects the audience owns after Build, so they are valid only as
  // long as the fixture.
  CRecordingCrowdSound* sound = nullptr;
  std::vector<CScriptedCrowdModel*> models;

  explicit CrowdFixture(int types, int rows = 10, int cols = 20, uint32_t seed = 11) {
    auto s = std::make_unique<CRecordingCrowdSound>();
    // Taken before the move, which leaves s empty.
    sound = s.get();
    // The sound has to be in place before Build, since the background loop has already been played
    // when the constructor returns.
    audience.SetSound(std::move(s));
    audience.SetLivingCounter(&ThreeAndTwoLiving);
    audience.SetClock(&WorldClock);
    gWorldClock = 1.0;
    audience.SeedRandom(seed);
    AudienceSetup setup;
    for (int t = 0; t < types; ++t) {
      auto m = std::make_unique<CScriptedCrowdModel>();
      models.push_back(m.get());
      setup.vModels.push_back(std::move(m));
      setup.vSpriteSets.push_back(crowdtest::BuildSet(4));
    }
    // Two stands facing each other across the arena.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        TTransform seat = TTransform::Identity();
        // The default 10 by 20 block gives 200 markers, climbing half a unit per row from z = 1001
        // to 1005.5.
        seat.origin.Set(1002.0f + 1.5f * float(c), 1002.0f + float(r), 1001.0f + 0.5f * float(r));
        if (c % 2) seat.rot.rows[2].z = -1.0f;  // authored upside down
        setup.vSeatMarkers.push_back(seat);
      }
    setup.levelBox = {{1000, 1000, 1000}, {1040, 1040, 1020}};
    setup.sSoundsIni = SoundsIni();
    audience.Build(setup);
  }
  void Step(int n, float dt = 1.0f / 30.0f) {
    for (int i = 0; i < n; ++i) {
      // The recorder is given the time the update is about to see, so a sound's dAt matches the
      // clock value that started it. The clock moves only afterwards.
      sound->dNow = gWorldClock;
      audience.Update(dt);
      gWorldClock += dt;
    }
  }
};

TEST(Audience, HappinessDriftsDownAndFavourGrowsOnlyAboveZero) {
  CrowdFixture f(1);
  f.Step(600);
  // Happiness starts at 0 and loses about 2.1 in these 600 steps, which are 20 s of match. It
  // never rises above 0, so no favour is gathered.
  EXPECT_NEAR(f.audience.GetHappiness(), -2.1f, 0.15f);
  EXPECT_EQ(f.audience.GetFavourTotal(), 0.0f);

  f.audience.Excite(kCrowdRoar);
  f.Step(1);
  float favour = f.audience.GetFavourTotal();
  // One update of 1/30 s at a happiness near 3 already adds about that much.
  EXPECT_GT(favour, 2.9f);
  // Not while the match has not started.
  f.audience.SetMatchNotStarted(true);
  // Taken after the flag is set: from here neither the drift nor the favour may move, hence the
  // exact comparisons.
  float h = f.audience.GetHappiness();
  f.Step(50);
  EXPECT_EQ(f.audience.GetHappiness(), h);
  EXPECT_EQ(f.audience.GetFavourTotal(), favour);
}

TEST(Audience, ExcitementIsSharedAmongTheFightersStillUp) {
  CrowdFixture f(1);
  f.audience.Excite(6.0f);  // 3 + 2 fighters up: 6 / 6
  EXPECT_FLOAT_EQ(f.audience.GetHappiness(), 1.0f);
  f.audience.Excite(9.001f);
  // Shares add up: 1 + 9.001 / 6 is about 2.5. Even this large a push queues no chant.
  EXPECT_FLOAT_EQ(f.audience.GetHappiness(), 1.0f + 9.001f / 6.0f);
  EXPECT_EQ(f.audience.GetForcedChants(), 0);
  f.audience.Excite(100.0f);
  // 100 / 6 would add more than 16, so happiness is clamped to the range from -3 to 3.
  EXPECT_EQ(f.audience.GetHappiness(), 3.0f);
  f.audience.Excite(-1000.0f);
  EXPECT_EQ(f.audience.GetHappiness(), -3.0f);

  f.audience.Excite(kCrowdRoar);
  // A roar lifts the crowd from the very bottom to the top at once, whatever the number of
  // fighters.
  EXPECT_EQ(f.audience.GetHappiness(), 3.0f);
  EXPECT_EQ(f.audience.GetForcedChants(), 8);
  // Each choice uses up one forced chant, so the eight have to be drained before happiness decides
  // again.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f.audience.ChooseReaction(), CrowdReaction::Chant);
  EXPECT_NE(f.audience.ChooseReaction(), CrowdReaction::Chant);

  f.audience.SetLivingCounter(&NobodyLiving);
  // With nobody up the divisor is 1, so the full -2 counts: 3 - 2 = 1. The added one also keeps
  // the division away from zero.
  f.audience.Excite(-2.0f);
  EXPECT_FLOAT_EQ(f.audience.GetHappiness(), 1.0f);
}

TEST(Audience, HappinessPicksTheReaction) {
  // The two random rolls are passed in, so every case is exact. They matter as much as the mood:
  // at happiness 0, rolls of 0.5 and 0.4 give Idle while 1 and 1 give Clap.
  struct Case {
    float happiness, r1, r2;
    int reaction;
  } cases[] = {
      {-3.0f, 0.0f, 0.0f, CrowdReaction::Boo},         {-1.5f, 0.5f, 0.5f, CrowdReaction::CrossedArms},
      {-2.1f, 0.0f, 0.0f, CrowdReaction::Boo},         {0.0f, 0.5f, 0.4f, CrowdReaction::Idle},
      {0.0f, 1.0f, 1.0f, CrowdReaction::Clap},         {3.0f, 0.0f, 0.0f, CrowdReaction::Cheer},
      {-0.5f, 0.2f, 0.2f, CrowdReaction::CrossedArms},
  };
  for (const Case& c : cases) EXPECT_EQ(ReactionFromHappiness(c.happiness, c.r1, c.r2), c.reaction) << c.happiness;
}

int CountPlayed(const CScriptedCrowdModel& m, const char* prefix) {
  // rfind with position 0 can match only at the start of the name, so this counts clips beginning
  // with the prefix, such as every variant of Cheer.
  return int(std::count_if(m.played.begin(), m.played.end(),
                           [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
}

TEST(Audience, TheCrowdReactsToScriptedMatchEvents) {
  CrowdFixture f(2);
  // A dull match: the crowd sinks and crosses its arms, sometimes boos.
  f.Step(30 * 60);
  for (CScriptedCrowdModel* m : f.models) {
    EXPECT_GT(CountPlayed(*m, "CrossArm_In") + CountPlayed(*m, "Boo_In"), 5);
    EXPECT_EQ(CountPlayed(*m, "Cheer"), 0);
    EXPECT_EQ(CountPlayed(*m, "OffWithHead"), 0);
  }
  // A killing blow: the next reactions are the chant.
  f.audience.Excite(kCrowdRoar);
  // Remembering the length separates the clips of the next four seconds from those of the dull
  // minute.
  size_t before = f.models[0]->played.size();
  f.Step(30 * 4);
  std::vector<std::string> after(f.models[0]->played.begin() + long(before), f.models[0]->played.end());
  EXPECT_NE(std::find(after.begin(), after.end(), "OffWithHead"), after.end());
  // Good fighting keeps the crowd happy: clapping and cheering.
  for (int s = 0; s < 60; ++s) {
    // Each second adds 6 / 6 = 1, far more than the drift of about 0.1 takes away, so happiness
    // stays high.
    f.audience.Excite(6.0f);
    f.Step(30);
  }
  EXPECT_GT(f.audience.GetFavourTotal(), 1000.0f);
  for (CScriptedCrowdModel* m : f.models) EXPECT_GT(CountPlayed(*m, "Clap") + CountPlayed(*m, "Cheer"), 4);
}

TEST(Audience, ReactionSoundsAreSpacedAndTheBackgroundFadesIn) {
  CrowdFixture f(4);
  ASSERT_FALSE(f.sound->played.empty());
  EXPECT_EQ(f.sound->played[0].sFile, "crowd/loop.wav");
  EXPECT_TRUE(f.sound->played[0].bLoop);
  // The loop starts silent. Volume then rises by 1 per second: 0.5 after 15 steps, and held at 1
  // after 45.
  EXPECT_EQ(f.sound->played[0].fVolume, 0.0f);
  f.Step(15);
  EXPECT_NEAR(f.sound->volumes[0], 0.5f, 0.01f);
  f.Step(30);
  EXPECT_EQ(f.sound->volumes[0], 1.0f);

  for (int s = 0; s < 120; ++s) {
    // Ups and downs of +1/3 and -1/2 vary the mood, so different reactions get a chance to sound.
    f.audience.Excite(s % 3 ? 2.0f : -3.0f);
    f.Step(30);
  }
  std::vector<double> at;
  // Entry 0 is the background loop; the later ones are reaction sounds, played once at full
  // volume.
  for (size_t i = 1; i < f.sound->played.size(); ++i) {
    EXPECT_FALSE(f.sound->played[i].bLoop);
    EXPECT_EQ(f.sound->played[i].fVolume, 1.0f);
    at.push_back(f.sound->played[i].dAt);
  }
  ASSERT_GT(at.size(), 10u);
  // The gate opens 4 s of world clock after the match start's 0.
  EXPECT_GT(at[0], 4.0);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GT(at[i] - at[i - 1], 2.0) << i;
  // After the last sound the gate reopens 2 to 4 s later.
  EXPECT_LE(f.audience.GetNextSoundTime(), at.back());
  EXPECT_GE(f.audience.GetNextSoundTime(), at.back() - 2.0);

  // A background loop the sound manager dropped is started again.
  size_t count = f.sound->played.size();
  f.sound->Stop(f.audience.GetBackgroundSound());
  f.Step(1);
  ASSERT_GT(f.sound->played.size(), count);
  // The first new entry is the loop, and the handle is read again below because the restart may
  // have changed it.
  EXPECT_EQ(f.sound->played[count].sFile, "crowd/loop.wav");
  EXPECT_TRUE(f.sound->IsPlaying(f.audience.GetBackgroundSound()));
}

TEST(Audience, SeatsAreGroupedAndEverySeatHasAType) {
  CrowdFixture f(3);
  size_t seats = 0;
  for (const auto& g : f.audience.GetGroups()) {
    EXPECT_EQ(g->uObjectFlags, ObjectFlags::Renderable);
    for (int t = 0; t < kMaxCrowdTypes; ++t) {
      // Only three models were given, so the slots from 3 up to kMaxCrowdTypes have to stay empty.
      if (t >= 3) {
        EXPECT_TRUE(g->GetSeats(t).empty());
      }
      for (const TTransform& s : g->GetSeats(t)) {
        EXPECT_EQ(s.rot.rows[2].z, 1.0f);  // turned upright
        EXPECT_GE(s.origin.z, g->box.min.z);
        // The slack covers float rounding, as neighbouring floats near 1000 are about 0.00006
        // apart.
        EXPECT_LE(s.origin.z + 1.5f, g->box.max.z + 1e-4f);
      }
      seats += g->GetSeats(t).size();
    }
  }
  // About 150 of the 200 markers should be taken; the tolerance allows 20 either way.
  EXPECT_NEAR(double(seats) / 200.0, 0.75, 0.1);
  EXPECT_GT(f.audience.GetGroups().size(), 3u);
}

TEST(Audience, AGroupDrawsOneQuadPerSeatFromItsPages) {
  CrowdFixture f(2);
  // Declared before the render manager, which keeps its address, so it is destroyed after it.
  CRecordingRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  camera.view.origin.Set(1020, 1030, 1010);
  camera.view.LookAtWithUp({1020, 1000, 1003}, {0, 0, 1});
  rm.Attach(&raster, camera, nullptr, nullptr, 0);
  rm.BeginScene(nullptr, nullptr, true);
  rm.SetCamera(camera, nullptr);
  size_t seats = 0;
  for (const auto& g : f.audience.GetGroups()) {
    for (int t = 0; t < 2; ++t) seats += g->GetSeats(t).size();
    g->Render(&rm);
  }
  f.audience.Render(&rm);
  // Rendering only queues the quads, so they are counted here, before the flush hands them to the
  // rasterizer.
  EXPECT_EQ(RM::Deferred(rm).size(), seats);
  rm.FlushSortedPrimitives();
  rm.EndScene();
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(raster.draws.empty());
  for (const auto& d : raster.draws) {
    bool page = false;
    for (int i = 0; i < f.audience.GetSpriteCache().GetPageTextureCount(); ++i)
      page = page || d.first == f.audience.GetSpriteCache().GetTexture(i);
    EXPECT_TRUE(page);
  }
  // Hidden: nothing.
  f.audience.SetVisible(false);
  rm.BeginScene(nullptr, nullptr, true);
  for (const auto& g : f.audience.GetGroups()) g->Render(&rm);
  // The same groups are rendered in a fresh scene, so anything queued would come from a hidden
  // crowd.
  EXPECT_TRUE(RM::Deferred(rm).empty());
  rm.EndScene();
}

TEST(Audience, ACrowdTypeWithoutSpritesDrawsNobody) {
  CAudience audience;
  audience.SetSound(std::make_unique<CRecordingCrowdSound>());
  AudienceSetup setup;
  setup.vModels.push_back(std::make_unique<CScriptedCrowdModel>());
  setup.vSpriteSets.emplace_back();  // refused on load
  TTransform seat = TTransform::Identity();
  seat.origin.Set(1001, 1001, 1001);
  setup.vSeatMarkers.assign(20, seat);
  setup.levelBox = {{1000, 1000, 1000}, {1000, 1000, 1000}};  // no size at all
  setup.sSoundsIni = SoundsIni();
  audience.Build(setup);
  // A box without size puts all twenty markers into cell 0, hence a single group.
  ASSERT_EQ(audience.GetGroups().size(), 1u);
  CRecordingRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  rm.Attach(&raster, camera, nullptr, nullptr, 0);
  rm.BeginScene(nullptr, nullptr, true);
  audience.GetGroups()[0]->Render(&rm);
  EXPECT_TRUE(RM::Deferred(rm).empty());
  // Five seconds of updates also have to run with an empty sprite set.
  for (int i = 0; i < 100; ++i) audience.Update(0.05f);
}

TEST(Audience, AClipWithoutLengthStillEndsItsReaction) {
  CrowdFixture f(1);
  // The binding is by reference, so this changes the model's own clips after Build.
  for (auto& [name, clip] : f.models[0]->clips) clip.fLength = 0.0f;
  // Every reaction leaves at its first cycle end.
  f.audience.SetSustainedReaction(-1);
  f.Step(300);
  // More than 20 clips in 10 s shows that reactions keep ending although no clip time can pass.
  EXPECT_GT(f.models[0]->played.size(), 20u);
}

}  // namespace

namespace {

TEST(Audience, EachArenaPlaysItsOwnReactionSounds) {
  CTempDir other;
  std::string ini = other.WriteText("Audience/sounds.ini", "[AudienceSounds]\nClapA=other/clap.wav\n");
  const ReactionTable& mine = GetReactionTable(SoundsIni());
  // The first table is checked before the second path is asked for, so nothing here relies on the
  // reference outliving that call.
  EXPECT_EQ(mine.avLists[CrowdReaction::Clap][0].sSound, "crowd/clap.wav");
  EXPECT_EQ(mine.avLists[CrowdReaction::Boo][0].sSound, "crowd/boo.wav");
  const ReactionTable& theirs = GetReactionTable(ini);
  EXPECT_EQ(theirs.avLists[CrowdReaction::Clap][0].sSound, "other/clap.wav");
  // A key the arena does not give is no sound, not the entry before it.
  EXPECT_EQ(theirs.avLists[CrowdReaction::Clap][1].sSound, "");
  EXPECT_EQ(theirs.avLists[CrowdReaction::Boo][0].sSound, "");
  EXPECT_EQ(theirs.avLists[CrowdReaction::Idle][0].sSound, "");  // the loop, not a reaction
  // Asking for the first path again has to give its own sounds, not those loaded last.
  EXPECT_EQ(GetReactionTable(SoundsIni()).avLists[CrowdReaction::Clap][0].sSound, "crowd/clap.wav");
}

// A sounds file that is there but names no sound is told, with its name;
// an arena without one is not.
TEST(Audience, ASoundsFileThatNamesNoSoundIsNamed) {
  CTempDir dir;
  const struct {
    const char* text;  // null: no file
    const char* fault;  // null: nothing to tell
  } cases[] = {
      {"", "is empty"},
      {"\x7f\x45\x4c\x46 binary junk", "has no [AudienceSounds] keys"},
      {"[AudienceSounds]\n", "has no [AudienceSounds] keys"},
      {"[AudienceSounds]\nIdle=crowd/idle.wav\n", nullptr},
      {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const std::string ini = dir.File("sounds.ini");
    // Every case shares one file name, so the previous case's file has to go or the last case
    // would still find it.
    std::remove(ini.c_str());
    if (c.text) dir.WriteText("sounds.ini", c.text);
    // The capture wraps just the call under test and is closed in the same round, as only one
    // stderr capture can be open at a time.
    testing::internal::CaptureStderr();
    EXPECT_EQ(CheckAudienceSounds(ini), c.fault == nullptr) << (c.text ? c.text : "no file");
    const std::string log = testing::internal::GetCapturedStderr();
    if (c.fault)
      EXPECT_NE(log.find("CAudience: '" + ini + "' " + c.fault + "; the crowd makes no sound"), std::string::npos)
          << log;
    else
      EXPECT_TRUE(log.empty()) << log;
  }
}

}  // namespace
