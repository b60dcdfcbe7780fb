// Sounds found through the resource cache, played on the null output: the
// data-folder scan registers them, a rule's spelling of the name finds them,
// they load on the first play and unload with the manager's sounds.
#include <gtest/gtest.h>

#include <string>

#include "TestSounds.h"
#include "audio/SoundMan.h"
#include "audio/SoundResource.h"
#include "audio/SoundSourcesCache.h"
#include "core/resource/ResourceCache.h"
#include "platform/PlatformFile.h"
#include "support/TempDir.h"
#include "support/RequireAll.h"

namespace {

class SoundCacheTest : public testing::Test {
protected:
  void SetUp() override {
    sOldDir = plat::GetWorkingDirectory();
    ASSERT_TRUE(plat::SetWorkingDirectory(dir.Path()));
    ClearResourceTypes();
    RegisterSoundResourceTypes();
  }
  void TearDown() override {
    man.Shutdown();
    plat::SetWorkingDirectory(sOldDir);
  }
  // The manager goes before the cache it reads from.
  void Start() { ASSERT_TRUE(man.InitWith(&sources, plat::SoundOutputKind::Null)); }
  void WriteWav(const std::string& name, size_t frames = 4410) {
    dir.Write(name, testsounds::MakeWav(std::vector<int16_t>(frames, 1000), 1, 22050));
  }

  CTempDir dir;
  std::string sOldDir;
  CResourceCache cache;
  CCacheSoundSources sources{&cache};
  CSoundMan man;
};

TEST_F(SoundCacheTest, ASoundNamedByARulePlaysOnceItsFileIsInTheDataFolder) {
  WriteWav("data/sounds/Boom.wav");
  ScanDataFiles(cache);
  Start();
  int boom = cache.GetIndex("data\\sounds\\boom.WAV");  // as a rule table spells it
  ASSERT_EQ(boom, 0) << "the scan registered it";
  EXPECT_FALSE(cache.IsLoaded(boom));
  int i = man.Play2D(boom, false, false, 1.0f);
  ASSERT_GE(i, 0);
  EXPECT_TRUE(man.IsSoundPlaying(i));
  EXPECT_TRUE(cache.IsLoaded(boom));
  EXPECT_STREQ(man.GetSourceName(boom), "data/sounds/Boom.wav");

  // Not there yet: no entry, nothing plays. Once the file arrives it does.
  EXPECT_EQ(cache.GetIndex("data\\sounds\\late.wav"), -1);
  EXPECT_EQ(man.Play2D(-1, false, false, 1.0f), -1);
  WriteWav("data/sounds/late.wav");
  int late = cache.GetIndex("data\\sounds\\late.wav");
  ASSERT_GE(late, 0);
  EXPECT_GE(man.Play2D(late, false, true, 1.0f), 0);

  // Unloading the sounds frees the WAV data; the entries and indices stay.
  man.UnloadAllSounds();
  EXPECT_FALSE(cache.IsLoaded(boom));
  EXPECT_EQ(cache.GetIndex("data/sounds/Boom.wav"), boom);
  EXPECT_GE(man.Play2D(boom, false, false, 1.0f), 0) << "loads again on the next play";
}

TEST_F(SoundCacheTest, ANumberedFamilyPlaysAnyOfItsFiles) {
  WriteWav("data/sounds/hit1.wav", 100);
  WriteWav("data/sounds/hit2.wav", 200);
  dir.WriteText("data/sounds/hit3.wav", "not a wave file");
  Start();
  int hits = cache.GetIndex("data\\sounds\\hit*.wav");
  ASSERT_GE(hits, 0);
  ActiveSoundDesc d;
  d.Reset();
  EXPECT_GE(man.Play(hits, d, 0), 0);
  EXPECT_GE(man.Play(hits, d, 1), 0);
  EXPECT_EQ(man.Play(hits, d, 2), -1) << "the damaged file loaded as nothing";
  EXPECT_EQ(man.Play(hits, d, 3), -1);
  EXPECT_EQ(cache.GetResourceCount(hits), 3);
}

TEST_F(SoundCacheTest, OggMusicStreamsFromTheCache) {
  std::vector<uint8_t> ogg = testsounds::EncodeOgg(testsounds::Sine(22050, 2, 100.0, 0.5), 2, 22050);
  if (ogg.empty()) SARVOK_SKIP_OR_FAIL() << "no Vorbis encoder installed";
  dir.Write("data/music/theme.ogg", ogg);
  Start();
  int theme = cache.GetIndex("data\\music\\Theme.ogg");
  ASSERT_GE(theme, 0);
  EXPECT_EQ(cache.GetResourceType(theme), kResourceTypeOgg);
  int i = man.PlayMusic(theme, true, 1.0f);
  ASSERT_GE(i, 0);
  EXPECT_TRUE(man.IsMusicPlaying());
  man.StopAllSounds();
}

}  // namespace
