/*
 * Checks which sound a fighter makes, when it sounds and how loud and far it is heard. The surface
 * type picks the footstep file, and a timer that runs down with speed decides when the next step
 * is due. Floor contacts set that surface and a jump clears it, so the two paths share one field
 * on the fighter. Jump, landing and strike sounds are checked through a recorder that stores each
 * request instead of playing it, while the last test runs the real mixer on fake sources.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "audio/SoundMan.h"
#include "audio/TestSounds.h"
#include "game/fighters/combat/PendingHit.h"
#include "game/fighters/render/SarvokPresentation.h"
#include "game/fighters/sound/FighterSounds.h"
#include "spatial/rigid/SurfaceMaterial.h"
#include "support/FakeSoundSources.h"
#include "support/FighterTestWorld.h"
#include "support/RecordingFighterSound.h"
#include "world/camera/GenericCam.h"

namespace {

using FighterSounds::GetFootstepSoundName;

TEST(FighterFootstepNames, BySurfaceType) {
  // Also the fallback: 0, the gap at 17, and 22 and 40 beyond the listed types all end here.
  const char* kConcrete = "DATA/Sounds/Player/Movement/Concrete/step_*.wav";
  struct Case {
    int type;
    const char* file;
  } cases[] = {
      {1, "DATA/Sounds/Player/Movement/Tile/step_*.wav"},   {15, "DATA/Sounds/Player/Movement/Tile/step_*.wav"},
      {5, "DATA/Sounds/Player/Movement/Ground/step_*.wav"}, {8, "DATA/Sounds/Player/Movement/Mud/step_*.wav"},
      {9, "DATA/Sounds/Player/Movement/Snow/step_*.wav"},   {11, "DATA/Sounds/Player/Movement/Wood/step_*.wav"},
      {13, "DATA/Sounds/Player/Movement/Metal/step_*.wav"}, {16, "DATA/Sounds/Player/Movement/Water/step_*.wav"},
      {20, "DATA/Sounds/Player/Movement/Carpet/step_*.wav"}, {21, "DATA/Sounds/Player/Movement/Leaves/step_*.wav"},
      {0, kConcrete}, {17, kConcrete}, {22, kConcrete}, {40, kConcrete},
  };
  for (const Case& c : cases) EXPECT_STREQ(GetFootstepSoundName(c.type), c.file) << c.type;
}

class FighterSoundTest : public FighterWorldTest {
public:
  // The base set-up comes first because the camera is added to its world. The camera must exist
  // and be selected, since footsteps are dropped by their distance from it.
  void SetUp() override {
    FighterWorldTest::SetUp();
    InstallSarvokPresentation();
    camera = new CGenericCam;
    camera->view.view = TTransform::Identity();
    camera->view.view.origin.Set(0, 0, 10);
    world->AddCamera(camera);
    world->SelectCameraIndex(0);
  }
  void TearDown() override {
    // Undone before the base tears the world down, in the reverse order of SetUp.
    RemoveSarvokPresentation();
    FighterWorldTest::TearDown();
  }
  // A fighter standing still in the open, outside the world's object pass.
  CSarvokAvatar* Walker(int mode, float speed) {
    CSarvokAvatar* f = AddFighter(fightertest::Record(10, false), {0, 0, 0});
    // Any known surface will do here; with -1 no footstep would sound.
    f->iSurfaceType = 3;
    f->iMovementMode = mode;
    f->vVelocity.Set(speed, 0, 0);
    return f;
  }
  // Times of the footstep sounds over the given span, stepped by dt.
  std::vector<float> StepTimes(CSarvokAvatar* f, float seconds, float dt) {
    std::vector<float> times;
    // Only the footstep timer is advanced. The fighter keeps its velocity but stays in place, so
    // its distance to the camera is the same throughout.
    for (float t = dt; t <= seconds; t += dt) {
      const size_t n = sounds.played.size();
      FighterSounds::UpdateFootsteps(*f, dt);
      // A step is noticed by the recorder having grown, so the time noted is the end of the slice
      // in which it sounded.
      if (sounds.played.size() > n) times.push_back(t);
    }
    return times;
  }

  CRecordingFighterSound sounds;
  CGenericCam* camera = nullptr;  // the world's
};

TEST_F(FighterSoundTest, FootstepsAtSpeedEightComeEveryFifthOfASecond) {
  CSarvokAvatar* f = Walker(CreatureMode::Run, 8.0f);
  const std::vector<float> times = StepTimes(f, 3.0f, 0.001f);
  ASSERT_GE(times.size(), 5u);
  // The first waits out the 2.0 timer of the spawn.
  EXPECT_NEAR(times[0], 2.0f / (8.0f * 0.3f), 0.002f);
  // The timer falls by speed * 0.3 a second, here 2.4. From 2.0 the first step takes about 0.833
  // s, and each restart at 0.5 gives about 0.208 s. The tolerance is two slices of 0.001 s.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.5f / (8 * 0.3f), 0.002f);
  const ActiveSoundDesc& d = sounds.played.back().desc;
  EXPECT_FLOAT_EQ(d.fVolume, 1.0f);
  EXPECT_FLOAT_EQ(d.fRange, 40.0f);
  EXPECT_EQ(d.bLoop, 0);
  EXPECT_EQ(d.nCategory, kSoundCategoryEffects);
  // No source to follow: a footstep stays at the point where the foot came down.
  EXPECT_EQ(d.pPositionSource, nullptr);
  EXPECT_FLOAT_EQ(d.vPosition.z, f->transform.origin.z);
  EXPECT_EQ(sounds.played.back().variant, -1);
}

TEST_F(FighterSoundTest, FootstepTimerRules) {
  // Mode 0 is held at speed 11; rest and crouch leave the timer alone.
  CSarvokAvatar* f = Walker(CreatureMode::Walk, 20.0f);
  FighterSounds::UpdateFootsteps(*f, 0.1f);
  // Held at 11, the timer drops by 0.33 to 1.67; the real speed of 20 would have taken it to 1.4.
  EXPECT_NEAR(f->fFootstepTimer, 2.0f - 11.0f * 0.1f * 0.3f, 1e-5f);
  f->vVelocity.Set(0, 0, 0);
  FighterSounds::UpdateFootsteps(*f, 0.1f);
  EXPECT_NEAR(f->fFootstepTimer, 2.0f - 11.0f * 0.1f * 0.3f, 1e-5f);
  f->iMovementMode = CreatureMode::Crouch;
  // A timer at 0 makes a step due at once, so the silence that follows comes from the crouch and
  // not from waiting.
  f->fFootstepTimer = 0.0f;
  FighterSounds::UpdateFootsteps(*f, 0.1f);
  EXPECT_TRUE(sounds.played.empty());
  // Mode 2: one step once the timer has run out, then none.
  f->iMovementMode = CreatureMode::Sneak;
  f->vVelocity.Set(5, 0, 0);
  // Speed 5 uses up 0.15 a call, 3.0 over the loop. With the usual restart at 0.5 that would give
  // several steps, so a single one shows that this mode does not repeat.
  for (int i = 0; i < 20; ++i) FighterSounds::UpdateFootsteps(*f, 0.1f);
  EXPECT_EQ(sounds.played.size(), 1u);
  // No surface known: nothing.
  f->iSurfaceType = -1;
  f->fFootstepTimer = 0.0f;
  FighterSounds::UpdateFootsteps(*f, 0.1f);
  EXPECT_EQ(sounds.played.size(), 1u);
}

TEST_F(FighterSoundTest, WalkingStepsAreLoudButShortRanged) {
  CSarvokAvatar* f = Walker(CreatureMode::Walk, 4.0f);
  // Skips the wait of the spawn timer, so one short call is enough to sound the step.
  f->fFootstepTimer = 0.0f;
  FighterSounds::UpdateFootsteps(*f, 0.01f);
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_FLOAT_EQ(sounds.played[0].desc.fVolume, 2.0f);
  EXPECT_FLOAT_EQ(sounds.played[0].desc.fRange, 30.0f);
  // 28.5 from the camera is beyond 30 - 2: silent, but the timer restarts.
  camera->view.view.origin.Set(28.5f, 0, f->transform.origin.z);
  f->fFootstepTimer = 0.0f;
  FighterSounds::UpdateFootsteps(*f, 0.01f);
  EXPECT_EQ(sounds.played.size(), 1u);
  // The timer restarts even for a step nobody hears; otherwise the step would stay due and sound
  // the moment the camera came near.
  EXPECT_FLOAT_EQ(f->fFootstepTimer, 0.5f);
  // 27.5 is just inside the limit of 28, and with equal heights the distance is along x alone.
  camera->view.view.origin.Set(27.5f, 0, f->transform.origin.z);
  f->fFootstepTimer = 0.0f;
  FighterSounds::UpdateFootsteps(*f, 0.01f);
  EXPECT_EQ(sounds.played.size(), 2u);
}

TEST_F(FighterSoundTest, TheFloorUnderTheFeetSetsTheSurface) {
  CSarvokAvatar* f = Walker(CreatureMode::Run, 0.0f);
  f->iSurfaceType = -1;
  SurfaceMaterial mud;
  mud.uIndex = 8;
  CollisionInfo floor;
  floor.pMaterial = &mud;
  IntersectionHit hit;
  hit.normal.Set(0, 0, 1);
  // Contact 0.1 above the fighter's origin with an upward normal, which counts as floor. The two
  // variants below each change one thing, so each rejection has a single cause.
  hit.point = f->transform.origin + TVector3(0, 0, 0.1f);
  // A wall and a contact above the knees teach nothing.
  IntersectionHit wall = hit;
  wall.normal.Set(1, 0, 0);
  f->OnHitStatic(&floor, wall);
  IntersectionHit high = hit;
  // Now 0.6 above the origin, too high for the feet although the normal still points up.
  high.point.z += 0.5f;
  f->OnHitStatic(&floor, high);
  EXPECT_EQ(f->iSurfaceType, -1);
  f->OnHitStatic(&floor, hit);
  EXPECT_EQ(f->iSurfaceType, 8);
}

TEST_F(FighterSoundTest, JumpAndLandingSoundsFollowTheFighter) {
  CSarvokAvatar* f = Walker(CreatureMode::Run, 0.0f);
  f->iJumpSound = 7;
  f->iLandingSound = 8;
  // A jump time equal to the current game time marks the jump as happening now.
  f->fJumpTime = static_cast<float>(world->dGameTime);
  // The jump sound still sounding: nothing changes.
  sounds.playing.insert(7);
  FighterSounds::PlayJumpAndLandingSounds(*f);
  EXPECT_TRUE(sounds.played.empty());
  // The flag still says landed, so the jump is not used up and the next call can play it.
  EXPECT_TRUE(f->bLanded);
  sounds.playing.clear();
  FighterSounds::PlayJumpAndLandingSounds(*f);
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0].source, 7);
  // The source is the address of the fighter's own origin, not a copied point, so the sound moves
  // along with the jump.
  EXPECT_EQ(sounds.played[0].desc.pPositionSource, &f->transform.origin);
  EXPECT_FLOAT_EQ(sounds.played[0].desc.fRange, 50.0f);
  EXPECT_FALSE(f->bLanded);
  // The old floor is forgotten in the air. Footsteps stay silent until a new floor contact sets a
  // surface.
  EXPECT_EQ(f->iSurfaceType, -1);
  // Landing while channel 83 still reads: no landing sound yet.
  f->fLandingTime = static_cast<float>(world->dGameTime);
  FighterSounds::PlayJumpAndLandingSounds(*f);
  EXPECT_EQ(sounds.played.size(), 1u);
  // Clearing the jump time is what lets the landing through; the landing time itself was already
  // set for the call before.
  f->fJumpTime = -1.0f;
  FighterSounds::PlayJumpAndLandingSounds(*f);
  ASSERT_EQ(sounds.played.size(), 2u);
  EXPECT_EQ(sounds.played[1].source, 8);
  EXPECT_TRUE(f->bLanded);
}

TEST_F(FighterSoundTest, StrikeSoundsByKind) {
  CSarvokAvatar* target = Walker(CreatureMode::Run, 0.0f);
  CSarvokAvatar* unarmed = AddFighter(fightertest::Record(10, false), {3, 0, 0});
  CSarvokAvatar* armed = AddFighter(fightertest::Record(10, true), {-3, 0, 0});
  // Even the unarmed fighter has weapon info, so a punch cannot be told from a sword by a null
  // pointer.
  ASSERT_NE(unarmed->GetWeaponInfo(), nullptr);
  PendingHit arrow;
  arrow.bRanged = true;
  arrow.iProjectileType = 1;
  // Copied from the arrow, so it stays a ranged hit and differs by projectile type alone.
  PendingHit rock = arrow;
  rock.iProjectileType = 2;
  PendingHit punch;
  punch.iAttackerId = unarmed->GetObjectId();
  PendingHit sword;
  sword.iAttackerId = armed->GetObjectId();
  PendingHit gone;
  // An id that belongs to none of the fighters here, as when the attacker has left before the hit
  // lands. The sound must be skipped without using the attacker.
  gone.iAttackerId = 9999;
  struct Case {
    const PendingHit* hit;
    bool miss;
    const char* file;
    float range;
  } cases[] = {
      {&arrow, false, "DATA/Sounds/Fight/Hit_By_Arrow/hit_with_arrow_*.wav", 100.0f},
      {&arrow, true, "DATA/Sounds/Fight/Other/arrow_miss.wav", 100.0f},
      {&rock, false, "DATA/Sounds/Fight/Hit_By_Rock/hit_by_rock_*.wav", 50.0f},
      {&rock, true, "DATA/Sounds/Fight/Other/rock_hit_dirt_0.wav", 50.0f},
      {&punch, false, "DATA/Sounds/Fight/Punch/punch_*.wav", 50.0f},
      {&punch, true, nullptr, 0.0f},
      {&sword, false, nullptr, 0.0f},
      {&gone, false, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    // Emptied for each case so that the counts below cover this strike alone.
    sounds.played.clear();
    if (c.miss)
      target->PlayMissSound(*c.hit);
    else
      target->PlayHitSound(*c.hit);
    // A null file means that silence is expected: a missed punch, a hit by an armed attacker and a
    // hit whose attacker cannot be found.
    if (!c.file) {
      EXPECT_TRUE(sounds.played.empty()) << c.hit->iAttackerId << c.miss;
      continue;
    }
    ASSERT_EQ(sounds.played.size(), 1u) << c.file;
    EXPECT_EQ(sounds.played[0].name, c.file);
    EXPECT_FLOAT_EQ(sounds.played[0].desc.fRange, c.range);
    EXPECT_FLOAT_EQ(sounds.played[0].desc.fVolume, 1.0f);
    EXPECT_EQ(sounds.played[0].desc.pPositionSource, nullptr);
    EXPECT_EQ(sounds.played[0].variant, -1);
  }
}

// A mono 16-bit WAV image of n samples of 1000.
std::vector<uint8_t> Wav(int n) {
  return testsounds::MakeWav(std::vector<int16_t>(static_cast<size_t>(n), 1000), 1, 22050);
}

TEST(FighterFootstepMix, AWalkingStepIsHeldAtUnity) {
  CFakeSources sources;
  // 22050 samples at 22050 Hz make one second of sound.
  const int step = sources.AddWav(Wav(22050));
  CSoundMan man;
  ASSERT_TRUE(man.InitWith(&sources, plat::SoundOutputKind::Manual));
  man.SetListener(2.0f, TTransform::Identity());
  // The two sounds differ in volume only. Same wave, point and range mean that any difference in
  // level must come from the 2.0.
  ActiveSoundDesc loud = ActiveSoundDesc::ActiveSoundDescAtPoint({1, 0, 0}, false, 30.0f, 0, 2.0f, 0);
  ActiveSoundDesc unity = ActiveSoundDesc::ActiveSoundDescAtPoint({1, 0, 0}, false, 30.0f, 0, 1.0f, 0);
  const int a = man.Play(step, loud, 0);
  const int b = man.Play(step, unity, 0);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // Never above unity at the device, and soon heard exactly as a step of
  // volume 1.0; the asked volume stays as given.
  for (int i = 0; i < 200; ++i) {
    man.ModifySound(*man.GetSoundDesc(a));
    man.ModifySound(*man.GetSoundDesc(b));
    // Starts at 1, above the allowed 0, so the check fails if GetVolume leaves the value
    // unwritten.
    int volume = 1;
    man.GetSoundDesc(a)->pBuffer->GetVolume(&volume);
    ASSERT_LE(volume, 0) << i;
  }
  EXPECT_FLOAT_EQ(man.GetSoundDesc(a)->fVolume, 2.0f);
  // Compares the levels reached after the 200 updates, not the first ones, since the level
  // approaches its target step by step.
  EXPECT_NEAR(man.GetSoundDesc(a)->fLevel, man.GetSoundDesc(b)->fLevel, 1e-4f);
  man.Shutdown();
}

}  // namespace
