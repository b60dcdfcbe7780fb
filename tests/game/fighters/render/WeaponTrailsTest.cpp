/*
 * Sword trails are followed from marker points on the blade mesh, through the ring of motion
 * samples, to the ribbon quads in the render queue. Swing places the blade and takes one sample;
 * Ribbons draws and counts the quads that use the trail texture. Samples depend on the ones before
 * them, so the order and number of swings in a test matter. The last test checks the brightness
 * and texture arithmetic directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/fighters/render/SarvokPresentation.h"
#include "game/fighters/render/WeaponTrails.h"
#include "scene/texture/Texture.h"
#include "support/FighterTestWorld.h"
#include "support/RecordingRasterizer.h"
#include "support/RenderManagerAccess.h"

namespace {

// The test fighter whose sword node carries trail points; extra names are
// added to it as given.
std::unique_ptr<ShadedMesh> TrailFighter(const std::vector<const char*>& extra) {
  MeshDescription d = fightermesh::Fighter();
  for (MeshDescription& child : d.vChildren) {
    if (child.sName != "JOINT_K1") continue;
    // The points are added out of order on purpose: 01 before 0. Sorting by number must put 0
    // first, and the name LSeg=1 must be ignored.
    child.AddMarker("string,LSeg=01", {0, 0, 0.5f});
    child.AddMarker("string,LSeg=0", {0, 0, 0});
    // Single-digit numbers past 0 are written with a leading zero.
    child.AddMarker("string,LSeg=1", {0, 0, 0.9f});
    for (const char* name : extra) child.AddMarker(name, {0, 0, 0.7f});
  }
  return fightermesh::Build(d);
}

class WeaponTrailsTest : public FighterWorldTest {
public:
  void SetUp() override {
    FighterWorldTest::SetUp();
    InstallSarvokPresentation();
    CameraView camera;
    camera.near = 0.1f;
    camera.view = TTransform::Identity();
    camera.view.origin.Set(-6, 0, 1.5f);
    rm.Attach(&raster, camera, nullptr, nullptr, 0);
    rm.BeginScene(nullptr, nullptr, true);
  }
  void TearDown() override {
    RemoveSarvokPresentation();
    FighterWorldTest::TearDown();
  }
  CSarvokAvatar* Swordsman(const std::vector<const char*>& extra = {}) {
    // The mesh has to be in place before AddFighter, because the trail points come from it.
    fighterMesh = TrailFighter(extra);
    CSarvokAvatar* f = AddFighter(fightertest::Record(10, true), {0, 0, 0});
    f->vTrailTextures = {&trail};
    return f;
  }
  // Moves the blade node by offset from its rest and samples a step.
  void Swing(CSarvokAvatar* f, float offset) {
    TTransform t = TTransform::Identity();
    // The offset is measured from rest, not from the last swing: 0.1 followed by 0.2 moves the
    // blade 0.1 each time.
    t.origin.Set(0, offset, 0);
    f->pTrailInstance->SetLocalTransform(t, true);
    WeaponTrails::SampleWeaponTrails(*f);
  }
  int Ribbons(CSarvokAvatar* f) {
    // The queue is emptied first, so the count covers this draw alone.
    RM::Deferred(rm).clear();
    RM::DeferredVertices(rm).clear();
    WeaponTrails::DrawWeaponTrails(*f, &rm);
    int n = 0;
    for (const DeferredPrimitive& d : RM::Deferred(rm)) n += d.uKind == DeferredKind::Quad && d.pTexture1 == &trail;
    return n;
  }

  CTexture trail;
  CRecordingRasterizer raster;
  CRenderManager rm;
};

TEST_F(WeaponTrailsTest, TheShownBladeGivesItsPointsInNumberOrder) {
  CSarvokAvatar* f = Swordsman();
  ASSERT_NE(f->pTrailInstance, nullptr);
  // Three points were added, but the one written LSeg=1 is not taken.
  ASSERT_EQ(f->vTrailSegments.size(), 2u);
  ShadedMesh* blade = f->pTrailInstance->GetMesh();
  EXPECT_EQ(f->vTrailSegments[0].iAttribute, blade->FindAttributeByName("string,LSeg=0"));
  EXPECT_EQ(f->vTrailSegments[1].iAttribute, blade->FindAttributeByName("string,LSeg=01"));
  EXPECT_EQ(f->vTrailSegments[0].pInstance, f->pTrailInstance);
}

TEST_F(WeaponTrailsTest, AFastSwingStandingStillDrawsARibbon) {
  CSarvokAvatar* f = Swordsman();
  Swing(f, 0.0f);
  Swing(f, 0.0f);
  EXPECT_EQ(Ribbons(f), 0);
  // The ring steps 0, 2, 1, 0 and the newest slot is refilled.
  Swing(f, 0.1f);
  EXPECT_EQ(f->iTrailRing, 0);
  const std::vector<TrailSample>& now = f->vTrailSamples[f->iTrailRing];
  ASSERT_EQ(now.size(), 2u);
  // fMotion is a squared distance: a move of 0.1 gives 0.01.
  EXPECT_NEAR(now[0].fMotion, 0.01f, 1e-5f);
  EXPECT_NEAR(now[1].fMotion, 0.01f, 1e-5f);
  EXPECT_EQ(Ribbons(f), 1);
  Swing(f, 0.2f);
  EXPECT_EQ(f->iTrailRing, 2);
  EXPECT_EQ(Ribbons(f), 1);
  // A blade at rest fades out after one step.
  Swing(f, 0.2f);
  Swing(f, 0.2f);
  EXPECT_EQ(Ribbons(f), 0);
}

TEST_F(WeaponTrailsTest, NoRibbonWhileWalkingDeadOrWithAnOddPoint) {
  CSarvokAvatar* f = Swordsman();
  Swing(f, 0.0f);
  TTransform moved = f->transform;
  moved.origin.x += 0.5f;
  // The body moves 0.5 between two samples. The next sample then records no motion at all,
  // although the blade itself swung 0.3.
  f->PlaceAt(moved);
  Swing(f, 0.3f);
  EXPECT_FLOAT_EQ(f->vTrailSamples[f->iTrailRing][0].fMotion, 0.0f);
  EXPECT_EQ(Ribbons(f), 0);
  // With the body standing still again, two more swings bring the ribbon back.
  Swing(f, 0.6f);
  Swing(f, 0.9f);
  EXPECT_EQ(Ribbons(f), 1);
  f->fDamage = f->fMaxDamage;
  // The samples still hold the fast swing, so it is the fighter's death that suppresses the
  // ribbon.
  EXPECT_EQ(Ribbons(f), 0);

  // LSeg=10 is a valid name and makes three points. With that odd count no sample is stored in any
  // of the three ring slots.
  CSarvokAvatar* odd = Swordsman({"string,LSeg=10"});
  EXPECT_EQ(odd->vTrailSegments.size(), 3u);
  Swing(odd, 0.0f);
  Swing(odd, 0.3f);
  Swing(odd, 0.6f);
  EXPECT_TRUE(odd->vTrailSamples[0].empty() && odd->vTrailSamples[1].empty() && odd->vTrailSamples[2].empty());
  EXPECT_EQ(Ribbons(odd), 0);
}

TEST(WeaponTrailRibbon, IntensityAndTexture) {
  using WeaponTrails::RibbonIntensity;
  using WeaponTrails::RibbonTexture;
  // Each point moved about 0.0183: full intensity.
  const float full = 0.0183f * 0.0183f;
  // The results agree with scaling each squared motion by 3000, capping it at 1 and multiplying
  // the sum by 63.9. Four capped points give 255.6, cut to 255; two give 127.8, cut to 127.
  EXPECT_EQ(RibbonIntensity(full, full, full, full), 255);
  EXPECT_EQ(RibbonIntensity(1, 1, 0, 0), 127);
  // Two points at 1/64 each: 2 / 64 * 63.9 truncates to 1, under the
  // drawing threshold of 8.
  EXPECT_EQ(RibbonIntensity(1.0f / 192000.0f, 1.0f / 192000.0f, 0, 0), 1);
  EXPECT_EQ(RibbonTexture(255, 1), 0);
  EXPECT_EQ(RibbonTexture(255, 4), 0);
  // Brighter ribbons use earlier textures and intensity 0 uses the last. With four textures, 247 /
  // 255 * 3 is about 2.9, which truncates to 2.
  EXPECT_EQ(RibbonTexture(8, 4), 2);
  EXPECT_EQ(RibbonTexture(0, 4), 3);
}

}  // namespace
