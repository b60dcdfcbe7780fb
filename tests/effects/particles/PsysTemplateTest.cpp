/*
 * Checks the way back from a compiled definition to text. One test writes a definition that uses
 * many modules, compiles the written text again and compares both results; the second pins exact
 * lines of the written header. The last builds the template text from the module registry and
 * compiles it, which ties the registry, the writer and the compiler together: a module added to
 * one of them must fit the others.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleModule.h"
#include "support/FakeParticleSources.h"

namespace {
// Sets header values and module fields away from their defaults, so that a value the writer drops
// shows up as a difference after the second compile. The numbers survive being written with six
// decimals: most are binary fractions such as 0.125, and -9.8 reads back as the same float.
const char* kFull =
    "Name = RoundTrip\n"
    "SourceArt = data/textures/particles/spark*.tga\n"
    "TagRender AnimateTextures WrapParticlesWithinRange\n"
    "NumTextureAnimationLoops = 3\n"
    "MinPixels = 0.5\nMaxPixels = 4\n"
    "MaxParticlesLowDetail = 120\nMaxParticlesHighDetail = 300\n"
    "DefaultParticleSize = 0.25\nDefaultLifespan = 2\nRange = 40\n"
    "EmitScalarReference = 2\nMinEmitScalar = 0.125\nMaxEmitScalar = 8\n"
    "VolumeGenerator = { ParticlesPerSecond = 30 EmitCount = 3 EmitOffset = -1, -1, 0 EmitDimensions = 2, 2, 1\n"
    "  BoundaryVariance = 0.25 GeometryType = CYLINDER_SHELL Timing = { 1 } }\n"
    "InitialMass = { DefaultMass = 2 LinkMassToSize MinMass = 0.5 MaxMass = 3 }\n"
    "InitialVariance = { SizeVariance = 0.5 LifeVariance = 4 Color1 = 255, 128, 0, 255 Color2 = 10, 20, 30, 40 }\n"
    "InitialVelocity = { BoundaryOffset = 0, 0, 1 BoundaryDimensions = 1, 2, 3 BoundaryVariance = 0.5\n"
    "  GeometryType = SPHERE RelativeEmitDirection CalculateAsImpulse }\n"
    "PositionUpdater = { GlobalVelocity = 0, 0, -1 RelativeEmitVelocity }\n"
    "PlanarAcceleration = { Direction = 0, 0, -9.8 Location = 1, 2, 3 CalculateAsForce TimingFunction = { 1 } }\n"
    "LinearDrag = { DragConstant = -0.5 }\n"
    "2DRotation = { MinInitialRotationalVelocity = 1 MaxInitialRotationalVelocity = 2 RotationalVelocityPerSpeed = 0.5 }\n"
    "ColorBlendFunction = { DestColor1 = 1, 2, 3, 4 DestColor2 = 5, 6, 7, 8 BlendOverParticleLife Timing = { 1 } }\n"
    "ParticleSpawner = { SpawnRate = 2 MaxSpawnCount = 3 NumSpawnedAtOnce = 4 SpawnSystemName = RoundTrip\n"
    "  TimingFunctionRelativeToLife SpawnRelativeToParticleVelocity SpawnRateModifier = { 1 } }\n"
    "ParticleCollision = { LifeCostPerCollision = 0.25 BounceFactor = 0.5 FrictionFactor = 0.125 SpawnCount = 2\n"
    "  CollisionRadiusOverSize = 1 SpawnSystemName = sparks Material = METAL_SOLID CollideWithAllTerrain\n"
    "  CollideOnlyNearbyVisible }\n"
    "FixedDirectionRenderer = { LeftVector = 0, 1, 0 UpVector = 0, 0, 1 OrientType = OBJECT LeftVectorFacingCamera }\n"
    "MotionBlurRenderer = { HeadColor = 255, 0, 0, 255 TailColor = 0, 0, 255, 0 StreakDelay = 0.25\n"
    "  SegmentSpacing = 0.5 MaxSegments = 6 UseHeadColor EnableCameraBlur UniformFadeOnSegments }\n"
    "StandardRenderer = { }\n"
    "DirectedRenderer = { }\n";
}  // namespace

TEST(PsysTemplate, WrittenTextCompilesBackToTheSameDefinition) {
  CCompiledPsys first(kFull);
  std::string text;
  WritePsysFile(first.pDef, text);
  CCompiledPsys second(text);
  ASSERT_EQ(second->GetModuleCount(), first->GetModuleCount()) << text;
  // The header can be compared whole because block offsets are not in it. They sit in the entry
  // table behind it and may differ once a timing stream changes its length.
  EXPECT_EQ(0, std::memcmp(first.Bytes(), second.Bytes(), PsysLayout::kHeaderSize)) << text;
  CParticleManager& manager = GetParticleManager();
  for (uint32_t i = 0; i < first->GetModuleCount(); ++i) {
    EXPECT_STREQ(first->GetModuleKey(i), second->GetModuleKey(i));
    const CParticleModule* m = manager.FindModule(first->GetModuleKey(i));
    ASSERT_NE(m, nullptr);
    // Timing functions come back as the usage line, so only the fixed part
    // of their blocks is compared.
    size_t n = m->GetFixedBlockSize();
    EXPECT_EQ(0, std::memcmp(first->GetBlock(i), second->GetBlock(i), n)) << first->GetModuleKey(i);
  }
}

TEST(PsysTemplate, HeaderLines) {
  CCompiledPsys def("Name = Lines\nTagRender\nDefaultLifespan = 0.5\n");
  std::string text;
  WritePsysHeader(def.pDef, text);
  // Finding the text at position 0 with rfind is a starts-with test. The doubled carriage return
  // is part of the expected output.
  EXPECT_EQ(text.rfind("/**** Particle System Properties ****/\r\r\n\r\nName = Lines\r\n", 0), 0u);
  EXPECT_NE(text.find("\r\nTagRender // specify"), std::string::npos);
  // An option that is off is still written, behind a comment mark, so the compiler reads it as off
  // again.
  EXPECT_NE(text.find("\r\n//VisCheckOnCreation // specify"), std::string::npos);
  // Stored as the rate 1 / 0.5 = 2 and turned back into a lifespan when written.
  EXPECT_NE(text.find("\r\nDefaultLifespan = 0.500000\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nMinPixels = 0.000000\r\nMaxPixels = 1.000000\r\n"), std::string::npos);
  const std::string tail = "/**** Individual Module Properties Below Here ****/\r\n\r\n\r\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  int lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 39) << "37 lines and two empty ones";
}

TEST(PsysTemplate, TemplateFileNamesEveryModule) {
  std::string text;
  GetParticleManager().BuildTemplateText(text);
  CParticleManager& manager = GetParticleManager();
  ASSERT_EQ(manager.GetModuleCount(), 22);
  // Each search starts behind the previous match, so the modules must appear in registry order as
  // well as be present. The key includes the opening brace and line end, so a bare mention of a
  // name does not count.
  size_t from = 0;
  for (int i = 0; i < manager.GetModuleCount(); ++i) {
    std::string key = std::string(manager.GetModule(i)->GetName()) + " = {\r\n";
    size_t at = text.find(key, from);
    ASSERT_NE(at, std::string::npos) << key;
    from = at + key.size();
  }
  // The template compiles to one entry per module, in registry order.
  CCompiledPsys def(text);
  ASSERT_EQ(def->GetModuleCount(), 22u);
  for (uint32_t i = 0; i < 22; ++i) EXPECT_STREQ(def->GetModuleKey(i), manager.GetModule(static_cast<int>(i))->GetName());
}
