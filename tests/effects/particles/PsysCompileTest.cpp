/*
 * Compiles short particle definitions written inline and checks the resulting bytes, either as one
 * exact image or field by field at fixed offsets. The byte helpers build the expected image by
 * appending header, entry table, fixed blocks and timing streams in file order. Timing streams
 * come from the timing parser itself, so these tests pin where a stream lands and not how it is
 * encoded. The other tests each take one part of the format: defaults, corrected header values,
 * option words, module order, module blocks and geometry names.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/timing/TimingFunction.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleModule.h"
#include "effects/particles/ParticleSystemDef.h"
#include "support/FakeParticleSources.h"

namespace {
// Appends a value as it lies in memory, so the expected image carries the host's byte order and
// has no padding between fields.
void Put(std::vector<uint8_t>& v, const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  v.insert(v.end(), b, b + n);
}
void PutF(std::vector<uint8_t>& v, float f) { Put(v, &f, 4); }
void PutI(std::vector<uint8_t>& v, int32_t i) { Put(v, &i, 4); }
// Writes a fixed-width field, zero-filled after the text. The text must not be longer than the
// field, because the copy takes its whole length: "Sparks" in 32 bytes leaves 26 zeros.
void PutText(std::vector<uint8_t>& v, const char* s, size_t field) {
  std::vector<uint8_t> f(field, 0);
  std::memcpy(f.data(), s, std::strlen(s));
  v.insert(v.end(), f.begin(), f.end());
}
std::vector<uint8_t> Timing(const char* text) {
  std::vector<uint8_t> t;
  TimingFunction::Parse(text, t);
  return t;
}
}  // namespace

TEST(PsysCompile, TextCompilesToTheExactLayout) {
  const char* text =
      "Name = Sparks\n"
      "StandardRenderer = { }\n"
      "VolumeGenerator = {\n"
      "  ParticlesPerSecond = 10\n"
      "  EmitCount = 2\n"
      "  EmitOffset = 1, 2, 3\n"
      "  EmitDimensions = 4, 5\n"
      "  BoundaryVariance = 0.5\n"
      "  GeometryType = sphere\n"
      "  Timing = { 2 }\n"
      "}\n"
      "AlphaFunction = { 100 }\n"
      "AlphaFunction = { 200 }\n"
      "TagRender\n"
      "MaxParticlesLowDetail = 50.9\n"
      "DefaultLifespan = 4\n";
  // Built before the image because the stream sizes decide the later block offsets.
  std::vector<uint8_t> two = Timing("2"), hundred = Timing("100"), twoHundred = Timing("200");
  std::vector<uint8_t> want;
  PutText(want, "Sparks", 32);
  PutI(want, 1);   // TagRender
  PutI(want, -1);  // material reference
  PutText(want, "", 64);
  PutI(want, 0);
  // 50.9 is cut to a whole number, not rounded to 51.
  PutI(want, 50);
  PutI(want, 0);
  PutF(want, 0.0f);
  PutF(want, 1.0f);
  PutF(want, 1.0f);
  PutF(want, 0.0f);
  // The lifespan is stored as a rate, 1 / 4 = 0.25.
  PutF(want, 0.25f);
  PutF(want, 1.0f);
  PutF(want, 1.0f);
  PutF(want, 0.0f);
  PutF(want, 0.0f);
  // Bytes per particle record: none of these modules adds to the base of 32.
  PutI(want, 32);
  PutF(want, 0.0f);
  // The two AlphaFunction blocks count separately; a repeated key is not merged.
  PutI(want, 4);
  // Blocks start after the 164-byte header and four 36-byte entries (32-byte key, 4-byte offset):
  // 164 + 144 = 308.
  uint32_t at = 164 + 4 * 36;
  PutText(want, "StandardRenderer", 32);
  PutI(want, static_cast<int32_t>(at));
  PutText(want, "VolumeGenerator", 32);
  // StandardRenderer's block is empty and takes no bytes, so the generator also starts at 308.
  PutI(want, static_cast<int32_t>(at));
  // The generator's fixed part is 40 bytes: rate and count 8, offset and dimensions 24, variance
  // and type 8. Its timing stream follows directly.
  at += 40 + static_cast<uint32_t>(two.size());
  PutText(want, "AlphaFunction", 32);
  PutI(want, static_cast<int32_t>(at));
  at += static_cast<uint32_t>(hundred.size());
  PutText(want, "AlphaFunction", 32);
  PutI(want, static_cast<int32_t>(at));
  PutF(want, 10.0f);
  PutI(want, 2);
  // Only 4 and 5 are given for EmitDimensions; the missing third value repeats the last one.
  for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 5.0f}) PutF(want, f);
  PutF(want, 0.5f);
  PutI(want, 2);  // SPHERE
  want.insert(want.end(), two.begin(), two.end());
  want.insert(want.end(), hundred.begin(), hundred.end());
  want.insert(want.end(), twoHundred.begin(), twoHundred.end());

  CCompiledPsys def(text);
  std::vector<uint8_t> got(def.Bytes(), def.Bytes() + want.size());
  EXPECT_EQ(got, want);
}

TEST(PsysCompile, NameOnlyGivesTheDefaults) {
  CCompiledPsys def("Name = Empty");
  EXPECT_STREQ(def->GetName(), "Empty");
  EXPECT_EQ(def->GetModuleCount(), 0u);
  EXPECT_EQ(def->GetRecordSize(), 32u);
  EXPECT_EQ(def->GetMinPixels(), 0.0f);
  EXPECT_EQ(def->GetMaxPixels(), 1.0f);
  EXPECT_EQ(def->GetEmitScalarReference(), 1.0f);
  EXPECT_EQ(def->GetEmitScalarScale(), 1.0f);
  EXPECT_EQ(def->GetLifeRate(), 0.0f);
  EXPECT_EQ(def->GetMaterialReference(), -1);
  EXPECT_EQ(def->GetOptions(), 0u);
}

// Values the compiler derives or corrects. A positive lifespan becomes its reciprocal, a negative
// one is kept as it is. A maximum of 3 below a minimum of 5 is raised to 5 + 1 = 6, so the range
// scale is 1 / (6 - 5) = 1, while 2 to 6 gives 1 / 4. The lower-case "range" shows that keys match
// in either case.
TEST(PsysCompile, HeaderValues) {
  struct Case {
    const char* text;
    size_t field;
    float value;
  } cases[] = {
      {"DefaultLifespan = 4", PsysLayout::kLifeRate, 0.25f},
      {"DefaultLifespan = -2", PsysLayout::kLifeRate, -2.0f},
      {"MinPixels = 5\nMaxPixels = 3", PsysLayout::kMaxPixels, 6.0f},
      {"MinPixels = 5\nMaxPixels = 3", PsysLayout::kPixelRangeScale, 1.0f},
      {"MinPixels = 2\nMaxPixels = 6", PsysLayout::kPixelRangeScale, 0.25f},
      {"range = 12.5", PsysLayout::kRange, 12.5f},
      {"EmitScalarReference = -3", PsysLayout::kEmitScalarReference, 1.0f},
      {"EmitScalarReference = 4", PsysLayout::kEmitScalarScale, 0.25f},
      {"DefaultParticleSize = 0.75", PsysLayout::kDefaultSize, 0.75f},
  };
  for (const Case& c : cases) {
    CCompiledPsys def(c.text);
    EXPECT_EQ(def->F32(c.field), c.value) << c.text;
  }
  // 40 letters are cut to 31, which leaves room for the terminator in the 32-byte name field.
  CCompiledPsys longName("Name = ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
  EXPECT_STREQ(longName->GetName(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
  CCompiledPsys huge("MaxParticlesLowDetail = 1e30\nNumTextureAnimationLoops = -1e30");
  EXPECT_EQ(huge->GetMaxParticlesLow(), INT32_MAX) << "saturates instead of overflowing";
  EXPECT_EQ(huge->GetAnimationLoops(), INT32_MIN);
}

TEST(PsysCompile, OptionWords) {
  // A word is off when the comment mark stands before it; a comment after the word, as in the next
  // case, leaves it on.
  CCompiledPsys off("//VisCheckOnCreation\nName = a");
  EXPECT_EQ(off->GetOptions() & PsysOption::VisCheckOnCreation, 0u);
  CCompiledPsys on("VisCheckOnCreation // not the first thing on the line\n");
  EXPECT_NE(on->GetOptions() & PsysOption::VisCheckOnCreation, 0u);
  CCompiledPsys all(
      "TagRender VisCheckOnCreation LightOnCreation AnimateTextures AdditiveTextures AnimateTexturesPingPong "
      "ClipParticlesWithinRange WrapParticlesWithinRange ShadeWithEmitterColor TickGeneratorsSeparate "
      "scaleinitialsizebyemitter");
  EXPECT_EQ(all->GetOptions(), 0xFEFu) << "every bit but 0x10";
}

TEST(PsysCompile, ModulesInTextOrderWithTheirRecordSize) {
  CCompiledPsys def(
      "StandardRenderer = {}\nVolumeGenerator = { Timing = { 1 } }\n3DRotation = {}\nInitialVelocity = {}\n"
      "LinearDrag\n");
  ASSERT_EQ(def->GetModuleCount(), 5u);
  const char* keys[] = {"StandardRenderer", "VolumeGenerator", "3DRotation", "InitialVelocity", "LinearDrag"};
  for (uint32_t i = 0; i < 5; ++i) EXPECT_STREQ(def->GetModuleKey(i), keys[i]);
  // The base record of 32 bytes grows by what the modules need, here 76 bytes in total.
  EXPECT_EQ(def->GetRecordSize(), 108u);
  // LinearDrag has no brace block: it compiles from an empty text.
  EXPECT_EQ(LoadF32(def->GetBlock(4)), 0.0f);
  // Equal offsets are allowed, since an empty block shares its offset with the next one.
  for (uint32_t i = 0; i + 1 < 5; ++i) EXPECT_LE(def->GetBlockOffset(i), def->GetBlockOffset(i + 1));
}

TEST(PsysCompile, ModuleBlocks) {
  CCompiledPsys def(
      "InitialVariance = { SizeVariance = 0.5 LifeVariance = 2 Color1 = 10, 20, 30, 40 }\n"
      "InitialMass = { DefaultMass = 0 LinkMassToSize MinMass = 4 MaxMass = 2 }\n"
      "PositionUpdater = { GlobalVelocity = 0, 0, 0 RelativeEmitVelocity }\n"
      "ParticleSpawner = { SpawnRate = 3 MaxSpawnCount = 2.9 SpawnSystemName = smoke.psys InheritSpawnCounter }\n"
      "ParticleCollision = { Material = wood SpawnCount = 2 CollideWithDynamics }\n"
      "FixedDirectionRenderer = { OrientType = camera LeftVectorFacingCamera UpVector = 0, 0, 1 }\n"
      "MotionBlurRenderer = { StreakDelay = -1 SegmentSpacing = 0 MaxSegments = 0 UseTailColor }\n");
  ASSERT_EQ(def->GetModuleCount(), 7u);
  const uint8_t* variance = def->GetBlock(0);
  EXPECT_EQ(LoadF32(variance), 0.5f);
  // A LifeVariance of 2 is stored as -1 / 2.
  EXPECT_EQ(LoadF32(variance + 4), -0.5f);
  EXPECT_EQ(LoadU32(variance + 8), 0x280A141Eu) << "stored as bytes blue, green, red, alpha";
  EXPECT_EQ(LoadU32(variance + 12), 0xFFFFFFFFu);
  const uint8_t* mass = def->GetBlock(1);
  // A default mass of 0 becomes 1, and the reversed limits 4 and 2 are swapped to 2 and 4.
  EXPECT_EQ(LoadF32(mass), 1.0f);
  EXPECT_EQ(mass[4], 1);
  EXPECT_EQ(LoadF32(mass + 8), 2.0f);
  EXPECT_EQ(LoadF32(mass + 12), 4.0f);
  EXPECT_EQ(LoadF32(mass + 16), 0.5f);
  EXPECT_EQ(LoadF32(mass + 20), 0.25f);
  EXPECT_EQ(LoadU32(def->GetBlock(2) + 12), 2u | 8u) << "a zero global velocity is marked";
  const uint8_t* spawner = def->GetBlock(3);
  // 2.9 is cut to 2. The name at byte 12 and the flags at 76 leave a 64-byte text field.
  EXPECT_EQ(LoadI32(spawner + 4), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(spawner + 12), "smoke.psys");
  EXPECT_EQ(LoadU32(spawner + 76), 1u);
  const uint8_t* collision = def->GetBlock(4);
  EXPECT_EQ(LoadI32(collision + 20), 11) << "WOOD";
  EXPECT_EQ(LoadI32(collision + 24), 2);
  EXPECT_EQ(LoadU32(collision + 16), 0x40u);
  const uint8_t* fixed = def->GetBlock(5);
  EXPECT_EQ(LoadI32(fixed), 1);
  EXPECT_EQ(LoadU32(fixed + 4), 1u);
  EXPECT_EQ(LoadF32(fixed + 16), 1.0f);
  // Out-of-range input is corrected: delay -1 becomes 0, and spacing 0 and segment count 0 both
  // become 1.
  const uint8_t* blur = def->GetBlock(6);
  EXPECT_EQ(LoadU32(blur), 2u);
  EXPECT_EQ(LoadF32(blur + 12), 0.0f);
  EXPECT_EQ(LoadF32(blur + 16), 1.0f);
  EXPECT_EQ(LoadI32(blur + 20), 1);
}

// Names match in any letter case, and an unknown word such as "blob" falls back to 0, the same as
// POINT.
TEST(PsysCompile, GeometryTypeNames) {
  struct Case {
    const char* word;
    int32_t type;
  } cases[] = {{"POINT", 0}, {"box", 1}, {"Sphere", 2}, {"pyramid", 3}, {"CONE", 4}, {"cylinder", 5},
               {"CYLINDER_SHELL", 6}, {"spherical_shell", 7}, {"SPHERE_CW", 8}, {"blob", 0}};
  for (const Case& c : cases) {
    std::string text = std::string("VolumeGenerator = { GeometryType = ") + c.word + " }";
    CCompiledPsys def(text);
    EXPECT_EQ(LoadI32(def->GetBlock(0) + 36), c.type) << c.word;
  }
}
