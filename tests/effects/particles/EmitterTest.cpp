/*
 * Tests how particles come into being: how many a generator emits, where in a volume they start,
 * and which life, colour, mass and velocity they get. Most tests compile a definition from text,
 * build an instance from it, then either step the instance or create particles directly, which
 * leaves the generator's timing out of it. The compiled definition is declared before its instance
 * and so outlives it. Where values are random, the checks use ranges and means.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/particles/ParticleRandom.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/particles/modules/Emitters.h"
#include "tests/effects/particles/ParticleTestUtil.h"

namespace {
// Works only when the generator is the first module block of the definition text. The cast gives
// null for a module of another type.
CParticleGenerator* GeneratorOf(CParticleSystemInstance& instance) {
  return dynamic_cast<CParticleGenerator*>(instance.vModules[0]);
}
}  // namespace

TEST(ParticleGenerator, WithoutTimingNothingIsEmitted) {
  CParticleTestContext context;
  // At 100 per second, the one second simulated below would fill the budget of 50 if a missing
  // Timing counted as full rate.
  CCompiledPsys def("MaxParticlesLowDetail = 50\nDefaultLifespan = 5\nVolumeGenerator = { ParticlesPerSecond = 100 EmitCount = 1 }");
  CParticleSystemInstance instance;
  instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  for (int i = 0; i < 10; ++i) instance.Update(0.1f);
  EXPECT_EQ(instance.uLiveCount, 0u);
}

TEST(ParticleGenerator, BurstsAndTheAccumulator) {
  CParticleTestContext context;
  // A rate of 0 leaves the accumulator to the test, the long lifespan keeps particles from dying,
  // and a budget of 8 has room for one burst of five but not two.
  CCompiledPsys def(
      "MaxParticlesLowDetail = 8\nDefaultLifespan = 100\n"
      "VolumeGenerator = { ParticlesPerSecond = 0 EmitCount = 5 Timing = { 1 } }");
  CParticleSystemInstance instance;
  instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  CParticleGenerator* g = GeneratorOf(instance);
  ASSERT_NE(g, nullptr);
  EXPECT_NE(g, GetParticleManager().FindModule("VolumeGenerator")) << "each instance has its own generator";
  // A positive accumulator triggers one whole burst, which is then charged in full: 1.5 - 5 =
  // -3.5.
  g->fAccumulator = 1.5f;
  instance.TickGenerators(0.01f);
  EXPECT_EQ(instance.uLiveCount, 5u);
  EXPECT_FLOAT_EQ(g->fAccumulator, -3.5f);
  // Three free slots cannot take a burst of five.
  g->fAccumulator = 1.5f;
  // The refused burst is all or nothing: no particle is made, and the accumulator is not charged.
  instance.TickGenerators(0.01f);
  EXPECT_EQ(instance.uLiveCount, 5u);
  EXPECT_FLOAT_EQ(g->fAccumulator, 1.5f);
}

TEST(ParticleGenerator, RateFollowsTheProjectedSize) {
  CParticleTestContext context;
  CParticleScene scene;
  // A particle of this size 100 units ahead projects to half a pixel.
  float half = 0.5f * 100.0f / scene.rm.fFocalLength;
  // Returns the number of particles emitted in one second. The live count equals it because the
  // lifespan of 2 outlasts the run and the budget of 1000 is out of reach.
  auto run = [&](float size) {
    std::string text = "MaxParticlesLowDetail = 1000\nDefaultLifespan = 2\nDefaultParticleSize = " +
                       std::to_string(size) +
                       "\nVolumeGenerator = { ParticlesPerSecond = 100 EmitCount = 1 Timing = { 1 } }";
    CCompiledPsys def(text);
    CParticleSystemInstance instance;
    instance.Build(def.pDef, nullptr, At(100, 0, 0), 1.0f);
    for (int i = 0; i < 10; ++i) instance.Update(0.1f);
    return static_cast<int>(instance.uLiveCount);
  };
  // Four times half projects to two pixels and gets the full rate, about 100 in the second; half a
  // pixel gets half of that.
  int full = run(4.0f * half), halfRate = run(half);
  EXPECT_NEAR(full, 99, 1);
  EXPECT_NEAR(halfRate, 49, 1);
}

TEST(ParticleGenerator, EmitVolumeShapes) {
  // The fixed seed makes the sampled means below repeatable.
  SeedParticleRandom(7);
  const TVector3 c(0.5f, 0.5f, 0.5f);
  for (int type = 0; type < GeometryType::Count; ++type) {
    TVector3 sum(0, 0, 0);
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      TVector3 p = EmitVolumeSample(type);
      for (int a = 0; a < 3; ++a) {
        ASSERT_GE(p[a], -1e-5f) << type;
        ASSERT_LE(p[a], 1.0f + 1e-5f) << type;
      }
      float r = (p - c).Length();
      // Distance from the line through the centre along x, which is the axis of the cylinders and
      // the cone.
      float ryz = std::sqrt((p.y - 0.5f) * (p.y - 0.5f) + (p.z - 0.5f) * (p.z - 0.5f));
      switch (type) {
        case GeometryType::Point: ASSERT_EQ(p, c); break;
        case GeometryType::Sphere: ASSERT_LE(r, 0.5f + 1e-5f); break;
        case GeometryType::SphericalShell: ASSERT_NEAR(r, 0.5f, 1e-4f); break;
        case GeometryType::SphereCw: ASSERT_LE(r, 0.5f + 1e-5f); break;
        case GeometryType::CylinderShell: ASSERT_NEAR(ryz, 0.5f, 1e-4f); break;
        case GeometryType::Cylinder: ASSERT_LE(ryz, 0.5f + 1e-5f); break;
        // The radius shrinks from 0.5 at x = 0 to nothing at x = 1; at x = 0.5 the limit is 0.25.
        case GeometryType::Cone: ASSERT_LE(ryz, 0.5f * (1.0f - p.x) + 1e-5f); break;
        case GeometryType::Pyramid:
          ASSERT_LE(std::fabs(p.y - 0.5f), 0.5f * (1.0f - p.x) + 1e-5f);
          break;
        default: break;
      }
      sum += p;
    }
    // Values within 0 to 1 have a standard deviation of at most 0.5, so a mean of 20000 is off by
    // about 0.0035 at worst, well under the 0.01 allowed.
    TVector3 mean = sum * (1.0f / n);
    EXPECT_NEAR(mean.y, 0.5f, 0.01f) << type;
    EXPECT_NEAR(mean.z, 0.5f, 0.01f) << type;
    // x: the product of two uniforms for the tapered shapes.
    float wantX = (type == GeometryType::Pyramid || type == GeometryType::Cone) ? 0.25f : 0.5f;
    EXPECT_NEAR(mean.x, wantX, 0.01f) << type;
  }
  // An unknown type gives the corner of the unit cube, not its centre.
  EXPECT_EQ(EmitVolumeSample(42), TVector3(0, 0, 0));
}

TEST(ParticleInitialValues, LifeVarianceAndColours) {
  CParticleTestContext context;
  // Bounds for the life rate, the share of its life a particle loses per second. With a lifespan
  // of 1 and no variance it is exactly 1; a rate of 0.5 means a life of two seconds.
  struct Case {
    const char* variance;
    float lo, hi;
  } cases[] = {{"0", 1.0f, 1.0f}, {"2", 0.5f, 1.0f}, {"0.5", 0.0099f, 1.0f}};
  for (const Case& c : cases) {
    std::string text = std::string("MaxParticlesLowDetail = 2000\nDefaultLifespan = 1\nInitialVariance = { LifeVariance = ") +
                       c.variance + " Color1 = 255, 255, 255, 255 Color2 = 255, 255, 255, 255 }";
    CCompiledPsys def(text);
    CParticleSystemInstance instance;
    instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
    float lo = 2, hi = -1;
    // The count matches the budget, so creation does not run out of slots and return -1.
    for (int i = 0; i < 2000; ++i) {
      int k = MakeParticle(instance, {0, 0, 0});
      float rate = instance.Ref(k).LifeRate();
      lo = std::min(lo, rate);
      hi = std::max(hi, rate);
      // 65025 / 256 is 254 after truncation, 0xFE in each channel, so white times white comes out
      // one step darker.
      ASSERT_EQ(instance.Ref(k).Color(), 0xFEFEFEFEu) << "255 x 255 / 256";
    }
    EXPECT_GE(lo, c.lo) << c.variance;
    EXPECT_LE(hi, c.hi) << c.variance;
    EXPECT_GT(lo, 0.0f) << "never a negative or zero life rate";
  }
}

TEST(ParticleInitialValues, MassAndImpulse) {
  CParticleTestContext context;
  // Modules act on a new particle in the order of the text. With the velocity first, the impulse
  // of 2 is scaled by an inverse mass of 1; with the mass first, by 1/4, which gives 0.5.
  CCompiledPsys impulseFirst(
      "MaxParticlesLowDetail = 8\nInitialVelocity = { BoundaryOffset = 0, 0, 2 CalculateAsImpulse }\n"
      "InitialMass = { MinMass = 4 MaxMass = 4 }");
  CCompiledPsys massFirst(
      "MaxParticlesLowDetail = 8\nInitialMass = { MinMass = 4 MaxMass = 4 }\n"
      "InitialVelocity = { BoundaryOffset = 0, 0, 2 CalculateAsImpulse }");
  CParticleSystemInstance a, b;
  a.Build(impulseFirst.pDef, nullptr, At(0, 0, 0), 1.0f);
  b.Build(massFirst.pDef, nullptr, At(0, 0, 0), 1.0f);
  int i = MakeParticle(a, {0, 0, 0}), j = MakeParticle(b, {0, 0, 0});
  EXPECT_EQ(a.Ref(i).Velocity().z, 2.0f) << "the inverse mass was still 1";
  EXPECT_EQ(a.Ref(i).InverseMass(), 0.25f);
  EXPECT_EQ(b.Ref(j).Velocity().z, 0.5f);

  // With the limits given the wrong way round, the mass still lies between 2 and 4, so its inverse
  // stays within 0.25 to 0.5.
  CCompiledPsys swapped("MaxParticlesLowDetail = 500\nInitialMass = { MinMass = 4 MaxMass = 2 }");
  CParticleSystemInstance c;
  c.Build(swapped.pDef, nullptr, At(0, 0, 0), 1.0f);
  for (int k = 0; k < 500; ++k) {
    float m = c.Ref(MakeParticle(c, {0, 0, 0})).InverseMass();
    ASSERT_GE(m, 0.25f);
    ASSERT_LE(m, 0.5f);
  }
}

TEST(ParticleInitialValues, VelocityTurnsWithTheEmitter) {
  CParticleTestContext context;
  CCompiledPsys def(
      "MaxParticlesLowDetail = 8\nInitialVelocity = { BoundaryOffset = 1, 0, 0 RelativeEmitDirection RelativeEmitVelocity }");
  CParticleSystemInstance instance;
  instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  instance.fEmitScalar = 2.0f;
  TTransform turned = At(0, 0, 0);
  // The offset (1, 0, 0) turns into +y and is scaled by 2, giving y = 2. The emitter's own
  // velocity of 3 along z is scaled by the same 2, giving z = 6.
  turned.rot.Set(0, 1, 0, -1, 0, 0, 0, 0, 1);  // row 0 along +y
  TVector3 moving(0, 0, 3);
  ParticleCreateInfo info;
  info.pEmitter = &turned;
  info.pEmitterVelocity = &moving;
  info.fEmitScalar = 2.0f;
  int i = instance.CreateParticle(info);
  TVector3 v = instance.Ref(i).Velocity();
  EXPECT_NEAR(v.x, 0.0f, 1e-6f);
  EXPECT_NEAR(v.y, 2.0f, 1e-6f);
  EXPECT_NEAR(v.z, 6.0f, 1e-6f);
}
