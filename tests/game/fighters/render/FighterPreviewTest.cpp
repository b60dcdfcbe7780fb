/*
 * The figure shown in previews is driven through its three parts: choosing and advancing clips,
 * lighting, and drawing into a screen rectangle. Animation tests call PlayPreviewAnimation, then
 * UpdatePreview with seconds, and read the current and pending clips. The drawing test uses a
 * rasterizer that records meshes, clears and back buffer unlocks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/ItemInfo.h"
#include "platform/PlatformRandom.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"
#include "scene/render/RenderManager.h"
#include "support/FighterTestWorld.h"
#include "support/RecordingRasterizer.h"

namespace {

class CFigureRasterizer : public CRecordingRasterizer {
public:
  bool PrepareMeshBuffers(CMeshInstance*) override { return false; }
  bool DrawMeshInstance(CMeshInstance* instance, uint32_t) override {
    meshes.push_back(instance);
    return true;
  }
  void UnlockBackBuffer() override { ++unlocks; }
  void Clear(bool depth, bool target, uint32_t argb) override {
    // A clear is logged as ClearDepth when it touches depth but not the picture and passes opaque
    // black; other clears get a different name, so the test can tell them apart.
    calls.push_back(depth && !target && argb == 0xFF000000u ? "ClearDepth" : "Clear");
  }
  std::vector<CMeshInstance*> meshes;
  int unlocks = 0;
};

class FighterPreviewTest : public FighterWorldTest {
public:
  CSarvokAvatar* Figure(bool sword) { return AddFighter(fightertest::Record(10, sword), {0, 0, 0}); }
  const char* CurrentClip(CSarvokAvatar* f) {
    const AnimationClip* c = f->pMeshInstance->operations.GetCurrentClip();
    // An empty name stands for no clip, so string comparisons fail cleanly instead of receiving
    // null.
    return c ? c->szName : "";
  }
  void SetAttacks(int count) {
    // This edits the weapon in the global rules, not a copy. Count must be at least 1, as entry 0
    // is written regardless.
    CSarvokWeaponInfo* sword = CGameRules::Get().vWeapons[1].get();
    sword->vAttacks.resize(static_cast<size_t>(count));
    // SwordDefend is a filler: if it turns up in a test, the preview picked an entry it should
    // not.
    for (int i = 0; i < count; ++i) sword->vAttacks[static_cast<size_t>(i)].sAnimation = "SwordDefend";
    sword->vAttacks[0].sAnimation = "SwordKillBlow";
    if (count >= 5) {
      sword->vAttacks[3].sAnimation = "SwordAttack1";
      sword->vAttacks[4].sAnimation = "SwordAttack2";
    }
  }
};

TEST_F(FighterPreviewTest, TheIdleClipIsNotRestarted) {
  CSarvokAvatar* f = Figure(false);
  f->PlayPreviewAnimation(false, false);
  EXPECT_STREQ(CurrentClip(f), "Fidle");
  EXPECT_FLOAT_EQ(f->fPreviewHeading, CSarvokAvatar::kPreviewRestHeading);
  f->UpdatePreview(0.5f);
  const float t = f->pMeshInstance->operations.GetClipTime();
  EXPECT_GT(t, 0.0f);
  f->PlayPreviewAnimation(false, false);
  // An equal clip time shows that asking for the same idle again did not start it over.
  EXPECT_FLOAT_EQ(f->pMeshInstance->operations.GetClipTime(), t);
  // Turning leaves the heading where it is, then turns it at 0.5 per second.
  f->PlayPreviewAnimation(true, false);
  f->UpdatePreview(2.0f);
  EXPECT_NEAR(f->fPreviewHeading, CSarvokAvatar::kPreviewRestHeading + 1.0f, 1e-5f);
  // Twenty more seconds at 0.5 would add 10 radians, so the heading must be held within one full
  // turn.
  for (int i = 0; i < 20; ++i) f->UpdatePreview(1.0f);
  EXPECT_LE(f->fPreviewHeading, 6.2831855f);
}

TEST_F(FighterPreviewTest, AttacksPreviewedByTheWeaponsList) {
  CSarvokAvatar* f = Figure(true);
  // With four attacks the preview plays entry 0. With six it draws between entries 3 and 4, and
  // the filler at entry 5 must not appear.
  SetAttacks(4);
  f->PlayPreviewAnimation(true, true);
  EXPECT_STREQ(CurrentClip(f), "SwordKillBlow");
  ASSERT_NE(f->pendingClip.pClip, nullptr);
  EXPECT_STREQ(f->pendingClip.pClip->szName, "SwordIdle");
  SetAttacks(6);
  plat::SeedCosmeticRand(7);
  // The pick is a cosmetic draw: the game's own sequence does not move.
  plat::SRand(11);
  // Reads the first logic number after seed 11, then seeds again. If the twenty picks drew from
  // that generator, the comparison after the loop would differ.
  const int logicNext = plat::Rand();
  plat::SRand(11);
  bool seen[2] = {false, false};
  for (int i = 0; i < 20; ++i) {
    f->PlayPreviewAnimation(true, true);
    const std::string clip = CurrentClip(f);
    ASSERT_TRUE(clip == "SwordAttack1" || clip == "SwordAttack2") << clip;
    seen[clip == "SwordAttack2"] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  EXPECT_EQ(plat::Rand(), logicNext);
  // The follow-up replays each time the attack ends and stays queued.
  for (int i = 0; i < 40; ++i) f->UpdatePreview(0.1f);
  EXPECT_STREQ(CurrentClip(f), "SwordIdle");
  EXPECT_NE(f->pendingClip.pClip, nullptr);
}

TEST_F(FighterPreviewTest, ThreeOwnLightsAndTheBodyAloneInTheRectangle) {
  CSarvokAvatar* f = Figure(true);
  f->AddPreviewLights();
  const std::vector<LightEntry>& lights = f->pMeshInstance->GetAttachedLights();
  ASSERT_EQ(lights.size(), 3u);
  EXPECT_NE(dynamic_cast<CDirectionalLight*>(lights[0].pLight), nullptr);
  EXPECT_NE(dynamic_cast<CDirectionalLight*>(lights[1].pLight), nullptr);
  EXPECT_NE(dynamic_cast<CAmbientLight*>(lights[2].pLight), nullptr);
  EXPECT_FLOAT_EQ(lights[0].pLight->colour.x, 0.75f);
  EXPECT_FLOAT_EQ(lights[1].pLight->colour.x, 0.25f);
  EXPECT_FLOAT_EQ(lights[2].pLight->colour.x, 0.5f);

  CFigureRasterizer raster;
  CRenderManager rm;
  rm.Attach(&raster, CameraView(), nullptr, nullptr, 0);
  // The caller's flag says the back buffer is locked. RenderPreview must unlock it once and clear
  // the flag.
  bool locked = true;
  const int rect[4] = {29, 81, 156, 272};
  f->RenderPreview(&rm, &locked, rect);
  EXPECT_FALSE(locked);
  EXPECT_EQ(raster.unlocks, 1);
  EXPECT_TRUE(rm.GetCamera().orthographic);
  EXPECT_FLOAT_EQ(rm.GetCamera().far, 20.0f);
  EXPECT_NE(std::find(raster.calls.begin(), raster.calls.end(), "ClearDepth"), raster.calls.end());
  EXPECT_NE(std::find(raster.meshes.begin(), raster.meshes.end(), f->pMeshInstance), raster.meshes.end());
  // The camera looks at the figure from the heading's side, above it.
  const TVector3& eye = rm.GetCamera().view.origin;
  EXPECT_GT(eye.z, 1.0f);
  // An empty rectangle draws nothing.
  raster.meshes.clear();
  // The third number, 9, is below the first, 10, so the rectangle has negative width. This call
  // also passes null for the lock flag.
  const int empty[4] = {10, 10, 9, 40};
  f->RenderPreview(&rm, nullptr, empty);
  EXPECT_TRUE(raster.meshes.empty());
}

}  // namespace
