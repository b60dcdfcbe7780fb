// The sound manager over a manual (offline) device: play rules and refusals,
// positional volume and pan, the listener pass, the table of sounds, music.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "support/FakeSoundSources.h"
#include "TestSounds.h"
#include "audio/SoundMan.h"
#include "core/resource/ResourceCache.h"
#include "core/settings/Settings.h"
#include "platform/sound/SoundBuffer.h"

namespace {

// Plays generated mono sounds through the manager on a manual device, where playback advances only
// when a test renders frames, so positions and endings are exact. A test fills a description and
// hands it to Play, which writes back into it and returns an index into the manager's table, or -1
// when it refuses. The live copy behind that index is then read for volume, pan and buffer.
// Smoothed levels and the removal of finished sounds depend on the listener pass, which tests
// trigger through SetListener. The sources are declared before the manager so that they outlive
// it.
struct ManFixture {
  CFakeSources sources;
  CSoundMan man;
  int shortWav = -1;  // 100 frames
  int longWav = -1;   // 44100 frames
  int constWav = -1;  // a constant level, for checking the mix
  int group = -1;     // two variants
  int empty = -1;     // a wildcard that matched nothing

  ManFixture() {
    EXPECT_TRUE(man.InitWith(&sources, plat::SoundOutputKind::Manual));
    shortWav = sources.AddWav(testsounds::MakeWav(std::vector<int16_t>(100, 1000), 1, 44100));
    longWav = sources.AddWav(testsounds::MakeWav(std::vector<int16_t>(44100, 1000), 1, 44100));
    constWav = sources.AddWav(testsounds::MakeWav(std::vector<int16_t>(44100, 16000), 1, 44100));
    auto* a = new CWaveFile();
    auto* b = new CWaveFile();
    auto img = testsounds::MakeWav(std::vector<int16_t>(100, 1), 1, 44100);
    a->Load(img.data(), img.size());
    b->Load(img.data(), img.size());
    group = sources.Add({a, b});
    empty = sources.Add({});
  }
  // Output is interleaved stereo, two samples for a frame, so sample 2n is the left side of frame
  // n. The call also moves playing sounds forward by the given number of frames.
  std::vector<int16_t> Render(uint32_t frames) {
    std::vector<int16_t> out(frames * 2);
    man.GetDevice()->Render(out.data(), frames);
    return out;
  }
  // Two seconds is well past the 400 milliseconds the manager waits between passes, so one call is
  // enough to take the new origin, step the levels and collect finished sounds.
  void ForceListenerPass(const TVector3& origin = TVector3(0, 0, 0)) {
    TTransform t = TTransform::Identity();
    t.origin = origin;
    man.SetListener(2.0f, t);
  }
};

// Volumes run from -10000 (silent) to 0 (full). Starting at 1, outside that range, makes a read
// that wrote nothing fail the equality checks.
int VolumeOf(const ActiveSoundDesc* d) {
  int v = 1;
  d->pBuffer->GetVolume(&v);
  return v;
}

// After Reset a description is an effect without a position at full volume, which the buffer shows
// as 0.
ActiveSoundDesc Effect() {
  ActiveSoundDesc d;
  d.Reset();
  return d;
}

// The coordinates are in the world, with the listener at the origin until a pass moves it. A range
// of 0 switches the distance rules off.
ActiveSoundDesc At(float x, float y, float z, bool loop = false, float range = 50.0f, float volume = 1.0f,
                   int category = kSoundCategoryEffects) {
  return ActiveSoundDesc::ActiveSoundDescAtPoint(x, y, z, loop, range, 0, volume, category);
}

}  // namespace

TEST(SoundMan, PlayRefusals) {
  ManFixture fx;
  CSoundMan silent;  // never initialised: no device
  ActiveSoundDesc d = Effect();
  EXPECT_EQ(silent.Play(fx.longWav, d), -1);
  EXPECT_EQ(fx.man.Play(-1, d), -1);
  EXPECT_EQ(fx.man.Play(fx.empty, d), -1);
  EXPECT_EQ(fx.man.Play(999, d), -1);
  EXPECT_EQ(fx.man.Play(fx.group, d, 2), -1);  // variant equal to the count
  EXPECT_EQ(fx.man.Play(fx.group, d, -2), -1);
  // A successful Play records the source and the variant in the caller's description, which the
  // next two checks read.
  EXPECT_GE(fx.man.Play(fx.group, d, 1), 0);
  EXPECT_EQ(d.nSourceId, fx.group);
  EXPECT_EQ(d.nVariant, 1);

  // The range is 50, so a one-shot at 51 is refused and one at 49 is accepted. Along one axis
  // ListenerDistance equals the plain distance.
  ActiveSoundDesc far = At(51, 0, 0);
  EXPECT_EQ(fx.man.Play(fx.longWav, far), -1);
  ActiveSoundDesc near = At(49, 0, 0);
  EXPECT_GE(fx.man.Play(fx.longWav, near), 0);
  // At 500 this would be far out of reach, but range 0 makes it non-positional and no distance is
  // tested.
  ActiveSoundDesc nonPositional = At(500, 0, 0, false, 0.0f);
  EXPECT_GE(fx.man.Play(fx.longWav, nonPositional), 0);
}

TEST(SoundMan, LoopingSoundOutOfRangeStartsSilentUntilTheListenerComes) {
  ManFixture fx;
  // Unlike the one-shot at the same distance, a loop is given a slot although it can't be heard,
  // because the listener may come closer later.
  ActiveSoundDesc d = At(51, 0, 0, true);
  int i = fx.man.Play(fx.longWav, d);
  ASSERT_GE(i, 0);
  EXPECT_TRUE(fx.man.IsSoundPlaying(i));
  EXPECT_EQ(VolumeOf(fx.man.GetSoundDesc(i)), -10000);
  // The source is now 21 away in a range of 50, so its target level becomes 1 - 21 / 50 = 0.58 and
  // one smoothing step already lifts it above silence.
  fx.ForceListenerPass(TVector3(30, 0, 0));
  EXPECT_GT(VolumeOf(fx.man.GetSoundDesc(i)), -10000);
}

TEST(SoundMan, CategoryAtZeroRefusesItsSoundsOnly) {
  ManFixture fx;
  // The order is effects, music, crowd. Play2D belongs to the effects and is refused with them,
  // while music still starts.
  fx.man.SetCategoryVolumes(0.0f, 1.0f, 1.0f);
  ActiveSoundDesc fx1 = Effect();
  EXPECT_EQ(fx.man.Play(fx.longWav, fx1), -1);
  EXPECT_EQ(fx.man.Play2D(fx.longWav, false, false, 1.0f), -1);
  int music = fx.man.PlayMusic(fx.longWav, true, 1.0f);
  EXPECT_GE(music, 0);
  EXPECT_TRUE(fx.man.IsMusicPlaying());
  fx.man.SetCategoryVolumes(-1.0f, 5.0f, 0.5f);  // clamped to 0..1
  EXPECT_EQ(fx.man.GetCategoryVolume(0), 0.0f);
  EXPECT_EQ(fx.man.GetCategoryVolume(1), 1.0f);
  // A category index outside the three reads as 0 instead of touching memory past the table.
  EXPECT_EQ(fx.man.GetCategoryVolume(7), 0.0f);
}

TEST(SoundMan, LoudnessAndDistanceFormulas) {
  // The points between the ends fit -5000 * (1 - level)^2: 0.5 gives -1250 and 0.1 gives -4050.
  // Level 0 does not follow the curve, which would end at -5000, but goes to full silence. Levels
  // outside 0..1 count as the nearer end.
  struct Case {
    float level;
    int volume;
  } cases[] = {{0.0f, -10000}, {1.0f, 0}, {0.5f, -1250}, {0.1f, -4050}, {-0.5f, -10000}, {2.0f, 0}};
  for (const Case& c : cases) EXPECT_EQ(LoudnessToVolume(c.level), c.volume) << c.level;
  // The distance is an estimate without a square root: the largest offset plus a quarter of the
  // other two. Here that is 11.75, where the true length is about 11.18.
  EXPECT_FLOAT_EQ(ListenerDistance(3, 4, 10), 10 + 0.25f * 7);
  EXPECT_FLOAT_EQ(ListenerDistance(0, 0, 0), 0.0f);
}

TEST(SoundMan, PositionalPanFromTheListenerFrame) {
  // The size of the pan is 2^int(13 * t), where t is the sideways offset divided by
  // ListenerDistance. Fully sideways t is 1 and gives 8192; at (10, -10) the distance is 12.5, t
  // is 0.8 and int(10.4) gives 1024. With no offset the power is 2^0, so the centre is 1 and not
  // 0.
  struct Case {
    TVector3 pos;
    int pan;
  } cases[] = {
      {{0, -10, 0}, 8192},   // fully to the right
      {{0, 10, 0}, -8192},   // fully to the left (Y is left)
      {{5, 0, 0}, 1},        // straight ahead
      {{0, 0, 0}, 1},        // at the listener: d becomes 0.1
      {{0, -0.5f, 0.5f}, 1}, // within one unit on both axes
      {{10, -10, 0}, 1024},  // t = 10 / 12.5, 2^int(10.4)
      {{10, 10, 0}, -1024},
  };
  ManFixture fx;
  for (const Case& c : cases) {
    ActiveSoundDesc d = At(c.pos.x, c.pos.y, c.pos.z, true);
    int i = fx.man.Play(fx.longWav, d);
    ASSERT_GE(i, 0);
    ActiveSoundDesc* live = fx.man.GetSoundDesc(i);
    EXPECT_EQ(live->nPan, c.pan) << c.pos.x << "," << c.pos.y;
    int pan = 0;
    live->pBuffer->GetPan(&pan);
    EXPECT_EQ(pan, c.pan);
    fx.man.StopSound(i);
  }
  // The listener's axes count, not the world's: turned to face +Y, a source
  // at +Y is ahead.
  TTransform turned;
  // The arguments are the forward, left and up axes and then the origin. In this frame the source
  // at (0, 10, 0) lies 10 ahead and 0 to the side, so the pan is 1; with the world's axes it would
  // be -8192.
  turned.Set(TVector3(0, 1, 0), TVector3(-1, 0, 0), TVector3(0, 0, 1), TVector3(0, 0, 0));
  fx.man.SetListener(2.0f, turned);
  ActiveSoundDesc ahead = At(0, 10, 0, true);
  int i = fx.man.Play(fx.longWav, ahead);
  EXPECT_EQ(fx.man.GetSoundDesc(i)->nPan, 1);
}

TEST(SoundMan, MusicKeepsItsPanAndOrthographicListenerIgnoresDepth) {
  ManFixture fx;
  // An effect at this place would be panned to 8192, fully right; for music the position leaves
  // the pan at 0.
  ActiveSoundDesc m = At(0, -10, 0, true, 50.0f, 1.0f, kSoundCategoryMusic);
  int i = fx.man.Play(fx.longWav, m);
  EXPECT_EQ(fx.man.GetSoundDesc(i)->nPan, 0);

  fx.man.SetListener(2.0f, TTransform::Identity(), true);
  // Depth is the forward axis X, so 300 against a range of 20 must not count. The sound loops and
  // would get an index even out of range, so only its volume proves the point.
  ActiveSoundDesc deep = At(300, 0, 0, true, 20.0f);
  int k = fx.man.Play(fx.longWav, deep);
  EXPECT_GT(VolumeOf(fx.man.GetSoundDesc(k)), -10000);
}

TEST(SoundMan, LevelClosesAThirdOfTheGapPerApplication) {
  ManFixture fx;
  // At the listener with a huge range the target level is 1, so the expected values below are
  // simply 1 - (2/3)^n.
  ActiveSoundDesc d = At(0, 0, 0, true, 1.0e6f);
  int i = fx.man.Play(fx.longWav, d);
  ActiveSoundDesc probe = *fx.man.GetSoundDesc(i);  // shares the buffer
  probe.fLevel = 0.0f;
  const float expect[] = {0.333f, 0.556f, 0.704f};
  for (float e : expect) {
    // ModifySound steps the level of the description it is given, here the probe, and writes the
    // resulting volume to the buffer that description points to.
    fx.man.ModifySound(probe);
    EXPECT_NEAR(probe.fLevel, e, 1e-3f);
  }
  EXPECT_EQ(VolumeOf(&probe), LoudnessToVolume(probe.fLevel));
}

TEST(SoundMan, PlayTakesOneSmoothingStepOnTheSoundAndTwoOnTheCaller) {
  // At 10 of a range of 50 the target level is 0.8. Making the sound applies
  // the caller's parameters once (the sound copies them); Play applies the
  // caller's once more, so the sound starts one step along and the caller's
  // description, whose level the buffer now has, two.
  ManFixture fx;
  ActiveSoundDesc d = At(10, 0, 0, true);
  // Starting from 0 lets the steps be counted: 0.8 / 3 is about 0.267 after one, and a third of
  // the remaining 0.533 brings it to about 0.444 after two.
  d.fLevel = 0.0f;
  int i = fx.man.Play(fx.longWav, d);
  ASSERT_GE(i, 0);
  const float oneStep = 0.8f * 0.333333f;
  const float twoSteps = oneStep + (0.8f - oneStep) * 0.333333f;
  EXPECT_NEAR(fx.man.GetSoundDesc(i)->fLevel, oneStep, 1e-4f);
  EXPECT_NEAR(d.fLevel, twoSteps, 1e-4f);
  // The level in the table and the volume in the buffer differ here: the table still has 0.267,
  // while the caller's second step has set the shared buffer for 0.444.
  EXPECT_EQ(VolumeOf(fx.man.GetSoundDesc(i)), LoudnessToVolume(d.fLevel));
  // The first listener pass then steps the sound's own level once.
  fx.ForceListenerPass();
  EXPECT_NEAR(fx.man.GetSoundDesc(i)->fLevel, twoSteps, 1e-4f);
}

TEST(SoundMan, QuieterSoundStaysQuieterAtRange) {
  // The sound's volume scales its level: half volume at half range is a
  // quarter of the full level, never louder than a full-volume sound there.
  ManFixture fx;
  ActiveSoundDesc full = At(25, 0, 0, true, 50.0f, 1.0f);
  ActiveSoundDesc half = At(25, 0, 0, true, 50.0f, 0.5f);
  ASSERT_GE(fx.man.Play(fx.longWav, full), 0);
  ASSERT_GE(fx.man.Play(fx.longWav, half), 0);
  // After 40 steps (2/3)^40 of the gap is left, less than a millionth, so the levels can be
  // compared with their targets of 0.5 and 0.25.
  for (int k = 0; k < 40; ++k) {
    fx.man.ModifySound(full);
    fx.man.ModifySound(half);
  }
  EXPECT_NEAR(full.fLevel, 0.5f, 1e-3f);
  EXPECT_NEAR(half.fLevel, 0.25f, 1e-3f);
  ActiveSoundDesc silentOne = At(25, 0, 0, true, 50.0f, 0.0f);
  fx.man.Play(fx.longWav, silentOne);
  fx.man.ModifySound(silentOne);
  EXPECT_EQ(VolumeOf(&silentOne), -10000);
}

TEST(SoundMan, NonPositionalVolumeIsHeardInTheMix) {
  ManFixture fx;
  fx.man.SetCategoryVolumes(1.0f, 1.0f, 0.5f);
  ActiveSoundDesc d = Effect();
  d.nCategory = kSoundCategoryCrowd;  // 0.5 of the category: -1250
  int i = fx.man.Play(fx.constWav, d);
  ASSERT_GE(i, 0);
  EXPECT_EQ(VolumeOf(fx.man.GetSoundDesc(i)), -1250);
  auto out = fx.Render(8);
  // Volumes are hundredths of a decibel, so the amplitude factor is 10^(volume / 2000). For -1250
  // it is about 0.237, which turns 16000 into about 3794.
  double gain = std::pow(10.0, -1250.0 / 2000.0);
  // Samples 4 and 5 are the left and right sides of frame 2; being equal, they also show that the
  // sound is centred.
  EXPECT_NEAR(out[4], 16000 * gain, 1.0);
  EXPECT_NEAR(out[5], 16000 * gain, 1.0);
}

TEST(SoundMan, OverlappingRequestsShareTheFileBuffer) {
  ManFixture fx;
  auto* wav = static_cast<CWaveFile*>(fx.sources.GetSourceFile(fx.longWav, 0));
  int idx[3];
  for (int& i : idx) {
    ActiveSoundDesc d = Effect();
    i = fx.man.Play(fx.longWav, d);
    ASSERT_GE(i, 0);
  }
  // The first request plays on the buffer that belongs to the file. The later ones find it busy
  // and get buffers of their own, marked by bFileBuffer 0.
  plat::CSoundBuffer* own = wav->GetOwnBuffer();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(wav->GetData(), nullptr);  // the buffer holds the samples now
  EXPECT_EQ(fx.man.GetSoundDesc(idx[0])->pBuffer, own);
  EXPECT_EQ(fx.man.GetSoundDesc(idx[0])->bFileBuffer, 1);
  for (int k = 1; k < 3; ++k) {
    EXPECT_NE(fx.man.GetSoundDesc(idx[k])->pBuffer, own);
    EXPECT_EQ(fx.man.GetSoundDesc(idx[k])->bFileBuffer, 0);
  }
  // All three are heard at once.
  fx.Render(10);
  auto out = fx.Render(1);
  // Three sounds of level 1000 at full volume add up to 3000; a request that cut off an earlier
  // one would give less.
  EXPECT_EQ(out[0], 3000);
  for (int i : idx) fx.man.StopSound(i);
  EXPECT_EQ(wav->GetOwnBuffer(), own);
  // Stopping must leave the file its buffer, only idle. The status starts at 1 so that the 0 has
  // to come from GetStatus.
  uint32_t status = 1;
  EXPECT_EQ(own->GetStatus(&status), plat::kSoundOk);
  EXPECT_EQ(status, 0u);
}

TEST(SoundMan, FinishedSoundLeavesAtTheNextListenerPassAndItsSlotIsReused) {
  ManFixture fx;
  ActiveSoundDesc a = Effect();
  int first = fx.man.Play(fx.shortWav, a);
  ActiveSoundDesc b = Effect();
  int second = fx.man.Play(fx.longWav, b);
  // 200 frames run past the end of the 100-frame sound but leave the 44100-frame one playing.
  fx.Render(200);
  EXPECT_FALSE(fx.man.IsSoundPlaying(first));
  EXPECT_NE(fx.man.GetSound(first), nullptr);  // still answers until collected

  // A new request of the same file takes its idle buffer; collecting the
  // finished sound must not cut the new one.
  ActiveSoundDesc c = Effect();
  int third = fx.man.Play(fx.shortWav, c);
  // The finished sound still holds slot 0 and the long one slot 1, so the new request goes to slot
  // 2 until a pass frees the first.
  EXPECT_EQ(third, 2);
  fx.ForceListenerPass();
  EXPECT_EQ(fx.man.GetSound(first), nullptr);
  EXPECT_TRUE(fx.man.IsSoundPlaying(third));
  EXPECT_TRUE(fx.man.IsSoundPlaying(second));
  ActiveSoundDesc d = Effect();
  EXPECT_EQ(fx.man.Play(fx.longWav, d), first);  // the freed slot
  EXPECT_FALSE(fx.man.IsSoundActive(-1));
  EXPECT_FALSE(fx.man.IsSoundActive(99));
  fx.man.StopSound(99);  // ignored
}

TEST(SoundMan, ListenerIsTakenOnlyPast400Milliseconds) {
  ManFixture fx;
  TTransform moved = TTransform::Identity();
  moved.origin.Set(7, 0, 0);
  // Times add up across calls: 0.25 s is below the limit and the listener stays put, and the
  // second call reaches 0.5 s and takes the transform.
  fx.man.SetListener(0.25f, moved);
  EXPECT_EQ(fx.man.GetListener().origin.x, 0.0f);
  fx.man.SetListener(0.25f, moved);
  EXPECT_EQ(fx.man.GetListener().origin.x, 7.0f);
}

TEST(SoundMan, MuteAllSilencesUntilTheNextPass) {
  ManFixture fx;
  ActiveSoundDesc d = Effect();
  int i = fx.man.Play(fx.longWav, d);
  fx.man.MuteAll();
  EXPECT_EQ(VolumeOf(fx.man.GetSoundDesc(i)), -10000);
  fx.ForceListenerPass();
  EXPECT_EQ(VolumeOf(fx.man.GetSoundDesc(i)), 0);
}

TEST(SoundMan, MusicByIndex) {
  ManFixture fx;
  int m = fx.man.PlayMusic(fx.longWav, true, 1.0f);
  ASSERT_GE(m, 0);
  // Moving the music on from its start first makes a restart visible, since the position would
  // fall back.
  fx.Render(500);
  uint32_t before = 0;
  fx.man.GetSoundDesc(m)->pBuffer->GetCurrentPosition(&before, nullptr);
  EXPECT_EQ(fx.man.PlayMusic(fx.longWav, true, 1.0f), m);  // not restarted
  uint32_t after = 0;
  fx.man.GetSoundDesc(m)->pBuffer->GetCurrentPosition(&after, nullptr);
  EXPECT_EQ(after, before);

  ActiveSoundDesc e = Effect();
  int effect = fx.man.Play(fx.constWav, e);
  fx.man.StopAllEffects();
  EXPECT_EQ(fx.man.GetSound(effect), nullptr);
  EXPECT_EQ(fx.man.GetMusicIndex(), m);

  int other = fx.man.PlayMusic(fx.shortWav, false, 1.0f);
  EXPECT_GE(other, 0);
  // The new music may have been given the slot of the old one. The index then answers for the new
  // sound, so -1 is asked instead, which finds nothing.
  EXPECT_EQ(fx.man.GetSound(m == other ? -1 : m), nullptr);  // the old music stopped
  EXPECT_EQ(fx.man.GetMusicIndex(), other);
  fx.man.StopAllSounds();
  EXPECT_EQ(fx.man.GetMusicIndex(), -1);
  EXPECT_EQ(fx.man.GetSoundTableSize(), 0);
}

TEST(SoundMan, UpdateSoundDescKeepsTheSoundsOwnBuffer) {
  ManFixture fx;
  ActiveSoundDesc a = Effect();
  ActiveSoundDesc b = Effect();
  int ia = fx.man.Play(fx.longWav, a);
  int ib = fx.man.Play(fx.constWav, b);
  ActiveSoundDesc changed = *fx.man.GetSoundDesc(ib);  // another sound's buffer
  changed.fVolume = 0.5f;
  // The description carries the buffer of the other sound. If the update took it over, stopping
  // the first sound would silence the second, and its volume would change with this one.
  fx.man.UpdateSoundDesc(ia, changed);
  EXPECT_EQ(fx.man.GetSoundDesc(ia)->pBuffer, a.pBuffer);
  EXPECT_EQ(VolumeOf(fx.man.GetSoundDesc(ia)), -1250);
  EXPECT_EQ(VolumeOf(fx.man.GetSoundDesc(ib)), 0);
  fx.man.StopSound(ia);
  EXPECT_TRUE(fx.man.IsSoundPlaying(ib));
}

TEST(SoundMan, UnloadAllSoundsStopsAndUnloadsWaveSources) {
  ManFixture fx;
  ActiveSoundDesc d = Effect();
  fx.man.Play(fx.longWav, d);
  fx.man.UnloadAllSounds();
  EXPECT_EQ(fx.man.GetSoundTableSize(), 0);
  EXPECT_EQ(fx.sources.unloads, 1);
  auto* wav = static_cast<CWaveFile*>(fx.sources.GetSourceFile(fx.longWav, 0));
  EXPECT_EQ(wav->GetOwnBuffer(), nullptr);
  ActiveSoundDesc again = Effect();
  EXPECT_EQ(fx.man.Play(fx.longWav, again), -1);  // until the cache loads it again
}

TEST(SoundMan, GlobalOperationsNeedAnInitialisedManager) {
  // The checks before and after the block expect no global manager, so they make sense only if
  // none exists at the start.
  if (CSoundMan::GetGlobal()) GTEST_SKIP() << "another manager is global";
  CSoundMan::PlayUISound(0);  // nothing to play on: ignored
  EXPECT_FALSE(CSoundMan::IsSourcePlaying(0));
  {
    // Initialising the fixture's manager makes it the global one, and its destruction at the end
    // of the block clears that again.
    ManFixture fx;
    ASSERT_EQ(CSoundMan::GetGlobal(), &fx.man);
    CSoundMan::PlayUISound(fx.longWav, true);
    EXPECT_TRUE(CSoundMan::IsSourcePlaying(fx.longWav));
    EXPECT_TRUE(CSoundMan::IsSourceLooping(fx.longWav));
    EXPECT_GE(fx.man.FindSoundOfSource(fx.longWav), 0);
    CSoundMan::StopSource(fx.longWav);
    EXPECT_FALSE(CSoundMan::IsSourcePlaying(fx.longWav));
    fx.ForceListenerPass();
    EXPECT_EQ(fx.man.FindSoundOfSource(fx.longWav), -1);
  }
  EXPECT_EQ(CSoundMan::GetGlobal(), nullptr);
}

TEST(SoundMan, InitTakesTheSettingsAndRunsSilentWithoutADevice) {
  CSettings settings;
  settings.control.fVolume[0] = 0.3f;
  settings.control.fVolume[1] = 2.0f;
  settings.control.fVolume[2] = -1.0f;
  CResourceCache cache;
  CSoundMan man;
  ASSERT_TRUE(man.Init(&cache, nullptr, &settings));
  EXPECT_FLOAT_EQ(man.GetCategoryVolume(0), 0.3f);
  EXPECT_FLOAT_EQ(man.GetCategoryVolume(1), 1.0f);
  EXPECT_FLOAT_EQ(man.GetCategoryVolume(2), 0.0f);
  // The kind of output depends on the machine, so it is checked only where SDL is told to use its
  // dummy driver; the manager must then fall back to the null output.
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver && std::string(driver) == "dummy") {
    EXPECT_EQ(man.GetDevice()->GetOutputKind(), plat::SoundOutputKind::Null);
  }
  ActiveSoundDesc d;
  EXPECT_EQ(man.Play(0, d), -1);  // nothing registered in the cache
  // Nothing is asserted about these two calls: they only have to return when there are no sounds
  // to unload.
  man.PollCapture();
  man.UnloadAllSounds();
}
