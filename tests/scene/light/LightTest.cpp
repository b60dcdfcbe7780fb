/*
 * Checks the light types alone and then the manager that selects and sums them. A light answers
 * two questions for a point: GetInfluence gives a weight from range, cone and shadow, and
 * GetColourAt gives the colour for a surface normal; where both are used, influence is asked
 * first. The manager holds raw pointers to lights owned by the tests, gathers a selection by box,
 * flags and priority, and adds up the selected lights at a point. LightSelection records carry
 * weights from one call to the next so that lights fade over time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/Octree.h"
#include "support/RecordingRasterizer.h"

namespace {
constexpr uint32_t kOn = lightflag::kOn;

TTransform At(float x, float y, float z) {
  TTransform t = TTransform::Identity();
  t.origin.Set(x, y, z);
  return t;
}

// The colour is 0.2 in each channel and the box is centred on the origin. The caller keeps
// ownership, since the manager is handed just the raw pointer.
std::unique_ptr<CAmbientLight> Ambient(float priority, uint32_t flags, float half = 10.0f) {
  return std::make_unique<CAmbientLight>(TVector3(0.2f, 0.2f, 0.2f),
                                         TAabb(TVector3(-half, -half, -half), TVector3(half, half, half)), flags,
                                         priority);
}
}  // namespace

TEST(Light, PointRangesFollowTheColourWithoutExplicitRanges) {
  // The zero ranges passed here are ignored because kExplicitRanges is not set. The 0.5 of the
  // strongest channel gives a range of 5.
  CPointLight light(TVector3(0.5f, 0.2f, 0.1f), TVector3(0, 0, 0), kOn, 0.0f, 0.0f, 2);
  EXPECT_FLOAT_EQ(light.fOuterRange, 5.0f);
  EXPECT_FLOAT_EQ(light.fInnerRange, 5.0f);
  const TTransform& t = light.GetWorldTransform();
  // Inner and outer range are equal, so there is no band to fade in: the weight drops from 1 to 0
  // at distance 5.
  EXPECT_FLOAT_EQ(light.GetInfluence(TVector3(4.9f, 0, 0), nullptr, t, false, 0), 1.0f);
  EXPECT_FLOAT_EQ(light.GetInfluence(TVector3(5.1f, 0, 0), nullptr, t, false, 0), 0.0f);
  EXPECT_FLOAT_EQ(light.box.max.x, 5.0f);

  // Explicit ranges: linear in the squared distance between them.
  CPointLight ranged(TVector3(1, 1, 1), TVector3(0, 0, 0), kOn | lightflag::kExplicitRanges, 4.0f, 2.0f, 2);
  // At distance 3 the weight is 1 - 5 / 12, about 0.583. Fading over plain distance would give 0.5
  // here.
  EXPECT_NEAR(ranged.GetInfluence(TVector3(3, 0, 0), nullptr, ranged.GetWorldTransform(), false, 0),
              1.0f - (9.0f - 4.0f) / (16.0f - 4.0f), 1e-6f);
}

TEST(Light, PointColourByAttenuationAndFacing) {
  CPointLight light(TVector3(1, 0.5f, 0), TVector3(0, 0, 0), kOn | lightflag::kExplicitRanges, 100.0f, 100.0f, 2);
  const TTransform& t = light.GetWorldTransform();
  light.GetInfluence(TVector3(2, 0, 0), nullptr, t, false, 0);
  TVector3 c;
  // Facing the light: −s / |v|² = 2 / 4.
  light.GetColourAt(c, TVector3(-1, 0, 0), TVector3(2, 0, 0), t);
  EXPECT_FLOAT_EQ(c.x, 0.5f);
  EXPECT_FLOAT_EQ(c.y, 0.25f);
  // Facing away: nothing.
  light.GetColourAt(c, TVector3(1, 0, 0), TVector3(2, 0, 0), t);
  EXPECT_EQ(c, TVector3(0, 0, 0));
  // With no flags left the light is off, and it gives black even to a surface facing it.
  light.uLightFlags = 0;
  light.GetColourAt(c, TVector3(-1, 0, 0), TVector3(2, 0, 0), t);
  EXPECT_EQ(c, TVector3(0, 0, 0));
}

TEST(Light, APointAtTheLightGivesNoNaN) {
  // At zero distance the direction to the light has no length, so dividing by it would give NaN.
  // The attenuation modes 0 to 3 are tried in turn, with the shadow flag and a tree so that a
  // shadow ray of no length is covered as well.
  for (int mode : {0, 1, 2, 3}) {
    CPointLight point(TVector3(1, 1, 1), TVector3(1, 2, 3), kOn | lightflag::kShadows, 0.0f, 0.0f, mode);
    const TTransform& t = point.GetWorldTransform();
    COctree tree;
    tree.CreateRoot(TAabb(TVector3(-10, -10, -10), TVector3(10, 10, 10)));
    float w = point.GetInfluence(TVector3(1, 2, 3), &tree, t, true, 0);
    EXPECT_EQ(w, 1.0f);
    TVector3 c;
    point.GetColourAt(c, TVector3(0, 0, 1), TVector3(1, 2, 3), t);
    EXPECT_FALSE(std::isnan(c.x) || std::isnan(c.y) || std::isnan(c.z)) << "mode " << mode;
  }
  CSpotLight spot(TVector3(1, 1, 1), At(0, 0, 0), 10.0f, 5.0f, 40.0f, 20.0f, 2, kOn);
  float w = spot.GetInfluence(TVector3(0, 0, 0), nullptr, spot.GetWorldTransform(), false, 0);
  EXPECT_FALSE(std::isnan(w));
}

TEST(Light, SpotConeAnglesAreClampedAndShapeTheInfluence) {
  CSpotLight wide(TVector3(1, 1, 1), At(0, 0, 0), 10.0f, 10.0f, 200.0f, 300.0f, 2, kOn);
  // Cone angles are passed as full angles in degrees and kept as half angles in radians. 200 is
  // first limited to 179, and the inner angle of 300 may not exceed the outer one, so both end at
  // 89.5 degrees.
  EXPECT_FLOAT_EQ(wide.fOuterHalfAngle, 179.0f * 3.14159265f / 360.0f);
  EXPECT_FLOAT_EQ(wide.fInnerHalfAngle, wide.fOuterHalfAngle);
  CSpotLight narrow(TVector3(1, 1, 1), At(0, 0, 0), 10.0f, 10.0f, 0.5f, -1.0f, 2, kOn);
  // At the low end the outer angle is raised to 1 degree, while the inner one stops at 0.
  EXPECT_FLOAT_EQ(narrow.fOuterHalfAngle, 1.0f * 3.14159265f / 360.0f);
  EXPECT_FLOAT_EQ(narrow.fInnerHalfAngle, 0.0f);

  // A full angle of 90 gives a rim at 45 degrees, and an inner angle of 0 starts the fade on the
  // axis itself. The test points lie 5 away, well inside the range of 10, so the angle alone
  // decides the weight.
  CSpotLight spot(TVector3(1, 1, 1), At(0, 0, 0), 10.0f, 10.0f, 90.0f, 0.0f, 2, kOn);
  const TTransform& t = spot.GetWorldTransform();
  EXPECT_FLOAT_EQ(spot.GetInfluence(TVector3(5, 0, 0), nullptr, t, false, 0), 1.0f);
  // 22.5 degrees off the axis: halfway between the axis and the 45-degree rim.
  float a = 22.5f * 3.14159265f / 180.0f;
  EXPECT_NEAR(spot.GetInfluence(TVector3(5 * std::cos(a), 5 * std::sin(a), 0), nullptr, t, false, 0), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(spot.GetInfluence(TVector3(0, 5, 0), nullptr, t, false, 0), 0.0f);
  EXPECT_FLOAT_EQ(spot.GetInfluence(TVector3(-5, 0, 0), nullptr, t, false, 0), 0.0f);
  // The box holds the cone's rim.
  EXPECT_GE(spot.box.max.x, 9.8f);
  // The rim lies 10 * sin(45 degrees) = 7.07 to the side. The bound checked is a little lower,
  // about 6.44.
  EXPECT_GE(spot.box.max.y, 10.0f * std::sin(0.7f));
}

TEST(Light, DirectionalCylinderAndShadowRay) {
  TTransform t = At(0, 0, 10);
  // The light shines along its local x axis, and the first row of the rotation is that axis in the
  // world: (0, 0, -1).
  t.rot.Set(0, 0, -1, 0, 1, 0, 1, 0, 0);  // shines down
  CDirectionalLight light(TVector3(1, 1, 1), t, kOn | lightflag::kShadows | lightflag::kExplicitRanges, 20.0f, 20.0f,
                          5.0f, 5.0f);
  const TTransform& w = light.GetWorldTransform();
  // The cylinder is 20 long with a radius of 5, starting at z = 10. The first point is 10 along
  // and 1.4 off the axis, the second is 6 off the axis, and the third lies behind the light's
  // plane.
  EXPECT_FLOAT_EQ(light.GetInfluence(TVector3(1, 1, 0), nullptr, w, false, 0), 1.0f);
  EXPECT_FLOAT_EQ(light.GetInfluence(TVector3(6, 0, 0), nullptr, w, false, 0), 0.0f);
  EXPECT_FLOAT_EQ(light.GetInfluence(TVector3(0, 0, 11), nullptr, w, false, 0), 0.0f);
  TVector3 c;
  light.GetInfluence(TVector3(0, 0, 0), nullptr, w, false, 0);
  light.GetColourAt(c, TVector3(0, 0, 1), TVector3(0, 0, 0), w);
  // The point is 10 away from the light and still gets the full colour: no distance attenuation
  // applies.
  EXPECT_FLOAT_EQ(c.x, 1.0f);

  // An object between the point and the light's plane casts a shadow.
  COctree tree;
  tree.CreateRoot(TAabb(TVector3(-32, -32, -32), TVector3(32, 32, 32)));
  CBoundedObject roof;
  roof.box = TAabb(TVector3(-1, -1, 4), TVector3(1, 1, 5));
  tree.Insert(&roof);
  // The roof covers 1 to each side of the axis, so the ray from the origin meets it and the one
  // starting at x = 3 passes beside it. The earlier calls passed no tree and so had nothing to
  // cast a shadow.
  EXPECT_FLOAT_EQ(light.GetInfluence(TVector3(0, 0, 0), &tree, w, false, 0), 0.0f);
  EXPECT_FLOAT_EQ(light.GetInfluence(TVector3(3, 0, 0), &tree, w, false, 0), 1.0f);
  tree.Remove(&roof);
}

TEST(Light, DescriptionsMakeLightsOfTheirType) {
  LightDesc d;
  d.iType = kLightSpot;
  d.uFlags = kOn;
  d.afColour[0] = 0.5f;
  d.transform.origin.Set(1, 2, 3);
  d.fOuter = 8.0f;
  d.fInner = 4.0f;
  d.fLengthOrAngle = 60.0f;
  d.fInnerLengthOrAngle = 30.0f;
  d.iAttenuation = 3;
  uint8_t bytes[LightDesc::kSize];
  d.Write(bytes);
  LightDesc back;
  ASSERT_TRUE(back.Read(bytes, sizeof bytes));
  // A buffer one byte short is refused. The description read before it must stay intact, because
  // the light below is made from it.
  EXPECT_FALSE(back.Read(bytes, sizeof bytes - 1));
  std::unique_ptr<CLight> light = CreateLight(back);
  ASSERT_TRUE(light);
  EXPECT_STREQ(light->GetName(), "Light_SPOT");
  // The cast relies on the type set above; nothing checks it at run time.
  auto* spot = static_cast<CSpotLight*>(light.get());
  EXPECT_FLOAT_EQ(spot->fOuterRange, 8.0f);
  EXPECT_EQ(spot->iAttenuation, 3);
  EXPECT_EQ(spot->GetWorldTransform().origin, TVector3(1, 2, 3));
  EXPECT_NE(light->uObjectFlags & ObjectFlags::Light, 0u);
  back.iType = 7;
  // An unknown type yields no light rather than a default one.
  EXPECT_FALSE(CreateLight(back));
}

TEST(LightManager, ExclusiveLightsOfTheHighestPriorityAloneTakePart) {
  // With priorities 5 and 3 just the stronger exclusive light is gathered, whichever was added
  // first. Equal priorities let both in. The light that is not exclusive joins in each case, which
  // accounts for the + 1 below.
  struct Case {
    float first, second;
    size_t gathered;
  } cases[] = {{5, 3, 1}, {3, 5, 1}, {5, 5, 2}};
  for (const Case& c : cases) {
    CLightManager lm(nullptr);
    auto a = Ambient(c.first, kOn | lightflag::kExclusive);
    auto b = Ambient(c.second, kOn | lightflag::kExclusive);
    auto plain = Ambient(0, kOn);
    lm.AddLight(plain.get());
    lm.AddLight(a.get());
    lm.AddLight(b.get());
    // Exclusive lights sit in front, highest priority first.
    EXPECT_EQ(lm.GetEntries().back().pLight, plain.get());
    lm.GatherLights(TAabb(TVector3(0, 0, 0), TVector3(0, 0, 0)), 1);
    EXPECT_EQ(lm.GetSelection().size(), c.gathered + 1) << c.first << " " << c.second;
    for (const LightEntry* e : lm.GetSelection()) {
      if (e->pLight != plain.get()) {
        EXPECT_EQ(e->pLight->fPriority, std::max(c.first, c.second));
      }
    }
  }
}

TEST(LightManager, GatherMasksAndBoxesAndThePointSum) {
  CLightManager lm(nullptr);
  auto statics = Ambient(0, kOn | lightflag::kStatic);
  auto dynamic = Ambient(0, kOn);
  auto off = Ambient(0, 0);
  auto far = std::make_unique<CAmbientLight>(TVector3(1, 1, 1), TAabb(TVector3(50, 50, 50), TVector3(60, 60, 60)),
                                             kOn, 0.0f);
  for (CLight* l : {static_cast<CLight*>(statics.get()), static_cast<CLight*>(dynamic.get()),
                    static_cast<CLight*>(off.get()), static_cast<CLight*>(far.get())})
    lm.AddLight(l);
  TAabb at(TVector3(1, 1, 1), TVector3(1, 1, 1));
  lm.GatherLights(at, 1);
  EXPECT_EQ(lm.GetSelection().size(), 2u);
  // A wider mask narrows the result: a light needs all of its bits, so 3 leaves the static one.
  // With 1 the unlit light fails on its flags and the far one on its box.
  lm.GatherLights(at, 3);
  EXPECT_EQ(lm.GetSelection().size(), 1u);
  lm.baseColour.Set(0.05f, 0, 0);
  // Gathered again because the call before left a single light selected. The sum is then 0.05 +
  // 0.2 + 0.2 = 0.45 in red.
  lm.GatherLights(at, 1);
  TVector3 sum;
  lm.LightPoint(sum, TVector3(0, 0, 1), TVector3(1, 1, 1));
  EXPECT_FLOAT_EQ(sum.x, 0.45f);
  lm.SelectAll();
  // SelectAll looks at neither flags nor boxes, so the unlit and the far light are included.
  EXPECT_EQ(lm.GetSelection().size(), 4u);
  lm.RemoveLight(dynamic.get());
  EXPECT_EQ(lm.GetEntries().size(), 3u);
  // Removing a light empties the selection, which points into the entries and would otherwise go
  // stale.
  EXPECT_TRUE(lm.GetSelection().empty());
  lm.ResetToDefault();
  ASSERT_EQ(lm.GetEntries().size(), 1u);
  EXPECT_EQ(lm.GetEntries()[0].pLight, &GetDefaultAmbientLight());
}

TEST(LightManager, SelectionFadesAndIgnoresARepeatedTime) {
  CLightManager lm(nullptr);
  CPointLight point(TVector3(1, 1, 1), TVector3(0, 0, 0), kOn | lightflag::kExplicitRanges, 10.0f, 10.0f, 2);
  lm.AddLight(&point);
  LightSelection rec;
  rec.fFadeRate = 0.5f;
  TVector3 p(1, 0, 0);
  EXPECT_TRUE(lm.SelectLights(rec, p, 0.0f, 0, 1));
  ASSERT_EQ(rec.vRecords.size(), 1u);
  // The first selection into an empty record starts at full weight, without fading in from 0.
  EXPECT_FLOAT_EQ(rec.vRecords[0].fWeight, 1.0f);
  EXPECT_FALSE(lm.SelectLights(rec, p, 0.0f, 0, 1));

  // An ambient light that appears fades in at 0.5 per second.
  auto ambient = Ambient(0, kOn);
  lm.AddLight(ambient.get());
  p.Set(1.2f, 0, 0);
  EXPECT_TRUE(lm.SelectLights(rec, p, 0.5f, 0, 1));
  ASSERT_EQ(rec.vRecords.size(), 2u);
  // The step is rate times elapsed time: 0.5 * 0.5 = 0.25. The next call, half a second later,
  // adds the same again.
  EXPECT_FLOAT_EQ(rec.vRecords[1].fWeight, 0.25f);
  EXPECT_TRUE(lm.SelectLights(rec, p, 1.0f, 0, 1));
  EXPECT_FLOAT_EQ(rec.vRecords[1].fWeight, 0.5f);

  // Leaving the point light's range fades it out by the same steps.
  p.Set(30, 0, 0);
  // At x = 30 both lights are out of reach. The point light falls from 1 to 0.75 and the ambient
  // one from 0.5 to 0.25, so both stay selected while they fade.
  lm.SelectLights(rec, p, 1.5f, 0, 1);
  EXPECT_FLOAT_EQ(rec.vRecords[0].fWeight, 0.75f);
  lm.SelectFromCache(rec);
  EXPECT_EQ(lm.GetSelection().size(), 2u);
  std::vector<CLight*> lights;
  rec.AppendLights(lights);
  EXPECT_EQ(lights.size(), 2u);

  // A light that left the manager is dropped from the record.
  lm.RemoveLight(&point);
  // A removed light does not fade out like one that is out of range: its owner may destroy it, so
  // the record must drop the pointer at once.
  lm.SelectLights(rec, TVector3(31, 0, 0), 2.0f, 0, 1);
  for (const LightSelectionRecord& r : rec.vRecords) EXPECT_NE(r.pLight, &point);
}

TEST(LightManager, SelectedLightsAreCarriedIntoTheObjectFrame) {
  CLightManager lm(nullptr);
  CPointLight point(TVector3(1, 1, 1), TVector3(5, 0, 0), kOn | lightflag::kExplicitRanges, 100.0f, 100.0f, 2);
  lm.AddLight(&point);
  lm.SelectAll();
  TTransform object = At(2, 0, 0);
  object.rot.Set(0, 1, 0, -1, 0, 0, 0, 0, 1);  // turned a quarter about z
  lm.TransformSelectedLights(object);
  const TVector3& o = lm.GetSelection()[0]->transform.origin;
  // The light is at (3, 0, 0) relative to the object. Its dot product with the object's x axis (0,
  // 1, 0) is 0 and with its y axis (-1, 0, 0) it is -3.
  EXPECT_NEAR(o.x, 0.0f, 1e-6f);
  EXPECT_NEAR(o.y, -3.0f, 1e-6f);
  // Lighting in the object's frame equals lighting in the world.
  TVector3 local, world, n(1, 0, 0), wn;
  // The object's origin is the world point (2, 0, 0), so influence is asked at the same place that
  // both sums below light.
  point.GetInfluence(TVector3(2, 0, 0), nullptr, point.GetWorldTransform(), false, 0);
  lm.LightPoint(local, n, TVector3(0, 0, 0));
  object.TransformVector(wn, n);
  lm.LightPointWorld(world, wn, TVector3(2, 0, 0));
  EXPECT_NEAR(local.x, world.x, 1e-6f);
}

TEST(LightManager, DebugShapesAreLines) {
  CRecordingRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  camera.view.origin.Set(-50, 0, 0);
  // The manager needs a rasterizer, a camera and an open scene before shapes can be drawn. The
  // camera stands back at x = -50, looking at the shapes around the origin.
  rm.Attach(&raster, camera, nullptr, nullptr, 0);
  rm.BeginScene(nullptr, nullptr, true);
  CLightManager lm(nullptr);
  auto ambient = Ambient(0, kOn);
  lm.AddLight(ambient.get());
  lm.DrawDebug(&rm);
  // One line for each of the 12 edges of the ambient light's box.
  EXPECT_EQ(raster.lines.size(), 12u);
  CPointLight point(TVector3(1, 0.5f, 0), TVector3(0, 0, 0), kOn | lightflag::kExplicitRanges, 4.0f, 2.0f, 2);
  // Cleared so that the next count belongs to the point light alone.
  raster.lines.clear();
  point.DrawDebug(&rm);
  EXPECT_EQ(raster.lines.size(), 3u + 12u + 48u + 48u);
  // The lines take the light's colour at full alpha, truncated to bytes: 1 becomes FF, 0.5 becomes
  // 7F and 0 stays 00.
  EXPECT_EQ(raster.lines[0].a.diffuse, 0xFFFF7F00u);
}
