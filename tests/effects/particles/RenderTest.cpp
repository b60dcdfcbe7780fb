/*
 * Draws hand-made particles through a recording rasterizer and inspects the deferred sprites for
 * texture, colour, corners and count. Inside a scene, drawing queues sprites; between scenes it
 * paints into a 16-bit screen copy instead, which the last test reads pixel by pixel. Other tests
 * feed stored definitions and definition files, some damaged, to the loaders and check what is
 * refused, what still loads and what is logged. Building a particle scene also replaces the global
 * manager's frame context and step time, so the order in which scenes are made matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "support/RenderManagerAccess.h"
#include "device/d3d/CachingRasterizer.h"
#include "effects/particles/MeshPsys.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/particles/PsysResource.h"
#include "effects/particles/modules/Renderers.h"
#include "support/Fixtures.h"
#include "support/ParticleFrames.h"
#include "support/JunkBytes.h"
#include "support/TempDir.h"
#include "tests/effects/particles/ParticleTestUtil.h"

namespace {
size_t Drawn(const CParticleScene& s) { return RM::Deferred(s.rm).size(); }
CTexture* TextureOf(const CParticleScene& s, size_t i) { return RM::Deferred(s.rm)[i].pTexture1; }
}  // namespace

TEST(ParticleRender, FramesByIndexOrByAge) {
  CParticleTestContext context;
  CParticleScene scene;
  std::vector<CTexture*> frames = context.resources.AddTextures("spark*.tga", 4);
  CCompiledPsys fixed("SourceArt = spark*.tga\nMaxParticlesLowDetail = 8\nStandardRenderer = {}");
  CParticleSystemInstance instance;
  instance.Build(fixed.pDef, nullptr, At(0, 0, 0), 1.0f);
  // Six particles share four frames, so the frame is the particle index modulo 4: particles 4 and
  // 5 wrap round to frames 0 and 1.
  for (int i = 0; i < 6; ++i) MakeParticle(instance, {10.0f + static_cast<float>(i), 0, 0});
  instance.Draw(&scene.rm);
  ASSERT_EQ(Drawn(scene), 6u);
  // Live-list order is newest first: particle 5 is drawn first.
  const int want[6] = {1, 0, 3, 2, 1, 0};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(TextureOf(scene, i), frames[static_cast<size_t>(want[i])]) << i;

  CCompiledPsys animated("SourceArt = spark*.tga\nAnimateTextures\nMaxParticlesLowDetail = 8\nDefaultLifespan = 1");
  CParticleSystemInstance aged;
  aged.Build(animated.pDef, nullptr, At(0, 0, 0), 1.0f);
  int k = MakeParticle(aged, {10, 0, 0});
  // Life counts down from 1, and the frame follows the part already spent: 0.3 left means 0.7
  // spent, which picks frame 2 of 0 to 3.
  aged.Ref(k).SetLife(0.3f);
  EXPECT_EQ(aged.GetFrame(aged.Record(k), k), frames[2]);
  // Life -0.5 would mean 1.5 lifetimes spent, so the choice is held at the last frame.
  aged.Ref(k).SetLife(-0.5f);
  EXPECT_EQ(aged.GetFrame(aged.Record(k), k), frames[3]) << "a life outside 0..1 stays on the list";

  // A second scene gives an empty sprite list, so the counts below need no starting value
  // subtracted.
  CParticleScene bare;
  CCompiledPsys noArt("MaxParticlesLowDetail = 8\nStandardRenderer = {}\nDirectedRenderer = {}");
  CParticleSystemInstance plain;
  plain.Build(noArt.pDef, nullptr, At(0, 0, 0), 1.0f);
  int p = MakeParticle(plain, {10, 0, 0});
  // Hand-made particles start still. This velocity runs across the view, which looks along +x, so
  // the streak has a visible direction.
  plain.Ref(p).SetVelocity({0, 1, 0});
  plain.Draw(&bare.rm);
  ASSERT_EQ(Drawn(bare), 2u) << "one sprite and one streak";
  EXPECT_EQ(TextureOf(bare, 0), nullptr);
  EXPECT_EQ(TextureOf(bare, 1), nullptr);
}

// The module placed before StandardRenderer changes what a particle record holds, and the one
// renderer must cope with each shape. A colour that arrives intact shows that it was read from the
// right place in the record.
TEST(ParticleRender, RecordSizeChoosesTheSpriteKind) {
  CParticleTestContext context;
  const char* texts[] = {"StandardRenderer = {}", "StretchAmount = { 2 }\nStandardRenderer = {}",
                         "2DRotation = {}\nStandardRenderer = {}", "3DRotation = {}\nStandardRenderer = {}"};
  for (const char* t : texts) {
    // Made anew for each text, so that exactly one sprite is expected each time.
    CParticleScene scene;
    CCompiledPsys def(std::string("MaxParticlesLowDetail = 4\nDefaultParticleSize = 1\n") + t);
    CParticleSystemInstance instance;
    instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
    MakeParticle(instance, {10, 0, 0}, 0xFF112233u);
    instance.Update(0.01f);
    instance.Draw(&scene.rm);
    ASSERT_EQ(Drawn(scene), 1u) << t;
    EXPECT_EQ(RM::DeferredVertices(scene.rm)[static_cast<size_t>(RM::Deferred(scene.rm)[0].iB)].diffuse, 0xFF112233u) << t;
  }
}

TEST(ParticleRender, CameraFixedSpritesMatchPlainSprites) {
  CParticleTestContext context;
  CParticleScene scene;
  CCompiledPsys def(
      "MaxParticlesLowDetail = 4\nDefaultParticleSize = 1\n"
      "FixedDirectionRenderer = { OrientType = Camera UpVector = 0, 0, 1 LeftVector = 0, 1, 0 }");
  CParticleSystemInstance instance;
  instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  MakeParticle(instance, {10, 2, 1});
  instance.Draw(&scene.rm);
  // The reference: a plain sprite of the same place, size and colour, queued second and therefore
  // entry 1.
  scene.rm.DrawSprite({10, 2, 1}, 1.0f, nullptr, TColor(0xFFFFFFFFu));
  ASSERT_EQ(Drawn(scene), 2u);
  // Collects the four screen corners of one queued sprite. They are sorted because the two drawing
  // paths may start at different corners or run in opposite directions; only the shape has to
  // match.
  auto corners = [&](size_t e) {
    std::vector<std::pair<float, float>> c;
    for (int i = 0; i < 4; ++i) {
      const TLVertex& v = RM::DeferredVertices(scene.rm)[static_cast<size_t>(RM::Deferred(scene.rm)[e].iB + i)];
      c.emplace_back(v.sx, v.sy);
    }
    std::sort(c.begin(), c.end());
    return c;
  };
  auto a = corners(0), b = corners(1);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(a[i].first, b[i].first, 0.01f);
    EXPECT_NEAR(a[i].second, b[i].second, 0.01f);
  }
}

TEST(ParticleRender, MotionBlur) {
  CParticleTestContext context;
  {
    CCompiledPsys def("MaxParticlesLowDetail = 4\nMotionBlurRenderer = { StreakDelay = 0.1 }");
    CParticleSystemInstance instance;
    instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
    // Modules are kept in the order of the text, so the blur is at index 0 here and at 2 in the
    // locked case below.
    auto* blur = dynamic_cast<CMotionBlurRenderer*>(instance.vModules[0]);
    ASSERT_NE(blur, nullptr);
    // 0.1 / 0.033 is about 3.03, so three steps fall short of the delay and a fourth entry is
    // needed.
    EXPECT_EQ(blur->iHistoryLength, 4) << "0.1 s at 33 ms steps";
  }
  {
    // With a step time of 0, the delay divided by the step is infinite.
    GetParticleManager().SetFrameContext(nullptr, nullptr, 0.0f);
    CCompiledPsys def("MaxParticlesLowDetail = 4\nMotionBlurRenderer = { StreakDelay = 0.1 MaxSegments = -7 }");
    CParticleSystemInstance instance;
    instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
    EXPECT_EQ(dynamic_cast<CMotionBlurRenderer*>(instance.vModules[0])->iHistoryLength, 1)
        << "no step time: one entry, not an endless history";
  }
  // Its constructor puts the 33 ms step back into the manager after the zero above; the histories
  // below are sized from it.
  CParticleScene scene;
  // One segment: the particle alone, however far it moved.
  CCompiledPsys single(
      "MaxParticlesLowDetail = 4\nDefaultParticleSize = 0.1\nInitialVelocity = { BoundaryOffset = 0, 5, 0 }\n"
      "PositionUpdater = {}\nMotionBlurRenderer = { StreakDelay = 0.2 MaxSegments = 1 }");
  CParticleSystemInstance one;
  one.Build(single.pDef, nullptr, At(0, 0, 0), 1.0f);
  MakeParticle(one, {10, 0, 0});
  // Five steps of 0.033 at speed 5 cover about 0.8 units, several times the particle size of 0.1.
  // The 0.165 s that pass are less than the 0.2 s delay, so the trail can reach back over the
  // whole path.
  for (int i = 0; i < 5; ++i) one.Update(0.033f);
  one.Draw(&scene.rm);
  EXPECT_EQ(Drawn(scene), 1u);
  // Several segments fill the distance the particle travelled.
  CCompiledPsys many(
      "MaxParticlesLowDetail = 4\nDefaultParticleSize = 0.1\nInitialVelocity = { BoundaryOffset = 0, 5, 0 }\n"
      "PositionUpdater = {}\nMotionBlurRenderer = { StreakDelay = 0.2 MaxSegments = 50 }");
  CParticleSystemInstance trail;
  trail.Build(many.pDef, nullptr, At(0, 0, 0), 1.0f);
  MakeParticle(trail, {10, 0, 0});
  for (int i = 0; i < 5; ++i) trail.Update(0.033f);
  // The same scene is reused, so only the growth of the list belongs to this instance.
  size_t before = Drawn(scene);
  trail.Draw(&scene.rm);
  EXPECT_GT(Drawn(scene) - before, 3u);
  // A locked tail stays at the birth position.
  CCompiledPsys locked(
      "MaxParticlesLowDetail = 4\nInitialVelocity = { BoundaryOffset = 0, 5, 0 }\nPositionUpdater = {}\n"
      "MotionBlurRenderer = { StreakDelay = 0.2 LockTailPosition RenderAsSingleStreak }");
  CParticleSystemInstance streak;
  streak.Build(locked.pDef, nullptr, At(0, 0, 0), 1.0f);
  MakeParticle(streak, {10, 1, 0});
  for (int i = 0; i < 5; ++i) streak.Update(0.033f);
  auto* blur = dynamic_cast<CMotionBlurRenderer*>(streak.vModules[2]);
  // A locked tail needs a single remembered point for each particle, however long the delay. After
  // five updates it must still be the birth position (10, 1, 0).
  ASSERT_EQ(blur->iHistoryLength, 1);
  EXPECT_EQ(blur->vHistory[0], TVector3(10, 1, 0));
  before = Drawn(scene);
  streak.Draw(&scene.rm);
  EXPECT_EQ(Drawn(scene) - before, 1u);
}

// The stored definition (a fuzz seed) whose motion blur once cast an
// infinite step count to int: built and run as its fuzz target runs it
// (the step count is still infinite), so the sanitizer tree stops here
// should the cast come back.
TEST(ParticleRender, AMotionBlurOfAnInfiniteStepCountRunsBounded) {
  const std::vector<uint8_t> bytes = ReadSourceFile("fuzz/corpus/mesh_psys/blur_step_infinite");
  // Pins the seed by its length, so a replaced or cut file fails here and not later with a
  // confusing result.
  ASSERT_EQ(bytes.size(), 874u);
  CParticleTestContext context;
  CParticleScene scene;
  const ParticleSystemDef* def = ReadMeshParticleSystem(bytes.data(), bytes.size());
  ASSERT_NE(def, nullptr);
  // The scene's constructor left a scene open; it is closed before the frames are run.
  scene.rm.EndScene();
  RunParticleFrames(def, scene.rm);
}

TEST(MeshParticleSystem, EntriesAreChecked) {
  CCompiledPsys def(
      "Name = Stored\nVolumeGenerator = { Timing = { function( type=SMOOTH_SPIKE ) * 2 } }\n"
      "AlphaFunction = { 255 }\nStandardRenderer = {}");
  // The renderer's block is empty, so it begins where the definition ends.
  size_t size = def->GetBlockOffset(2);
  std::vector<uint8_t> bytes(def.Bytes(), def.Bytes() + size);
  ASSERT_NE(ReadMeshParticleSystem(bytes.data(), bytes.size()), nullptr);
  // 100 bytes do not even hold the 164-byte header.
  EXPECT_EQ(ReadMeshParticleSystem(bytes.data(), 100), nullptr);
  EXPECT_EQ(ReadMeshParticleSystem(bytes.data(), bytes.size() - 4), nullptr) << "the alpha stream is cut";
  // One 32-bit word to overwrite. Each case starts from a fresh copy of the good bytes, so a
  // refusal can only come from that word. An entry is a 32-byte key followed by its offset, hence
  // header + 32 for the first offset and header + 36 + 32 for the second. Offset 164 is where the
  // entry table itself begins, and the last case reaches past the generator's 40 fixed bytes into
  // its timing stream.
  struct Damage {
    size_t at;
    uint32_t value;
  } damages[] = {
      {PsysLayout::kModuleCount, 0x10000000u},                              // entry table past the end
      {PsysLayout::kHeaderSize + 32, 100000u},                              // block past the end
      {PsysLayout::kHeaderSize + 36 + 32, 164u},                            // block inside the entry table
      {PsysLayout::kRecordSize, 8u},                                        // record smaller than the base
      {def->GetBlockOffset(0) + 40 + 4, 0x7FFFFFF0u},                       // timing operand far away
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> bad = bytes;
    StoreU32(bad.data() + d.at, d.value);
    EXPECT_EQ(ReadMeshParticleSystem(bad.data(), bad.size()), nullptr) << d.at;
  }
  std::vector<uint8_t> unterminated = bytes;
  // Fills the whole 32-byte name, leaving no terminator inside the field.
  std::memset(unterminated.data(), 'x', 32);
  EXPECT_EQ(ReadMeshParticleSystem(unterminated.data(), unterminated.size()), nullptr);
}

TEST(PsysResource, CreatesFromTheFile) {
  CTempDir dir;
  std::string path = dir.WriteText("dust.psys", "Name = Dust\nMaxParticlesLowDetail = 12\n");
  // Starts at 0 so that the 7 must have been set by the call.
  uint32_t type = 0;
  void* object = CreatePsysResource(path.c_str(), type);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(type, 7u);
  EXPECT_STREQ(static_cast<const ParticleSystemDef*>(object)->GetName(), "Dust");
  // The caller owns the object and returns it through the matching free function.
  FreePsysResource(object);
  EXPECT_EQ(CreatePsysResource(dir.File("missing.psys").c_str(), type), nullptr);
}

// A definition file that is empty, cut, not text or without a module still
// loads (the compiler takes defaults), but is named with what is wrong.
TEST(PsysResource, DamagedFilesAreNamedWithWhatIsWrong) {
  CTempDir dir;
  const std::string junk = JunkBytes(600);
  // The good case carries a closing brace inside a comment: a check that counted braces without
  // skipping comments would report it as damaged.
  const struct {
    const char* name;
    std::string text;
    const char* fault;  // null: nothing to tell
  } cases[] = {
      {"empty.psys", "", "is empty"},
      {"cut.psys", "Name = Cut\nVolumeGenerator = {\n  ParticlesPerSecond = 4\n  Timing = { 1 ", "is cut short"},
      {"junk.psys", junk, "is not text"},
      {"words.psys", "Name = Words\n// a system that was never written\n", "holds no particle module"},
      {"good.psys", "Name = Good // }\nVolumeGenerator = { ParticlesPerSecond = 4 Timing = { 1 } }\n", nullptr},
  };
  for (const auto& c : cases) {
    const std::string path = dir.WriteText(c.name, c.text);
    uint32_t type = 0;
    // Captures only the output of the load; every capture must be ended before the next one
    // starts.
    testing::internal::CaptureStderr();
    void* object = CreatePsysResource(path.c_str(), type);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(object, nullptr) << c.name;
    FreePsysResource(object);
    if (c.fault)
      EXPECT_NE(log.find("CParticleManager: '" + path + "' " + c.fault), std::string::npos) << c.name << log;
    else
      EXPECT_EQ(log.find("CParticleManager: '"), std::string::npos) << c.name << log;
  }
}

namespace {
// A rasterizer between frames that holds a 16-bit screen copy.
struct CCacheHoldingRasterizer : CRecordingRasterizer {
  CDeviceSurface cache;
  explicit CCacheHoldingRasterizer(const SurfaceDesc& format) : cache(64, 48, format) { inScene = false; }
  CDeviceSurface* GetCacheSurface() override { return &cache; }
};

// Five bits red, six green and five blue in two bytes, with no alpha mask.
SurfaceDesc Format565() {
  SurfaceDesc f;
  f.uColorDepth = 16;
  f.uBytesPerPixel = 2;
  f.uRedMask = 0xF800;
  f.uGreenMask = 0x07E0;
  f.uBlueMask = 0x001F;
  return f;
}
}  // namespace

TEST(ParticleRender, OutsideASceneParticlesAreSplattedIntoTheScreenCopy) {
  CParticleTestContext context;
  CParticleScene scene;
  CCacheHoldingRasterizer raster(Format565());
  scene.rm.Attach(&raster, scene.camera, nullptr, nullptr, 0);
  // Drawing takes the screen-copy path only while the rasterizer is not in a scene.
  raster.inScene = false;
  CCompiledPsys def("MaxParticlesLowDetail = 4\nDefaultParticleSize = 1\nStandardRenderer = {}");
  CParticleSystemInstance instance;
  instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  MakeParticle(instance, {10, 0, 0}, 0xFFFF0000u);   // straight ahead, opaque red
  // Dividing by its negative depth would also put this particle at the centre, so green there
  // would reveal a missing depth check.
  MakeParticle(instance, {-10, 0, 0}, 0xFF00FF00u);  // behind the camera
  instance.Draw(&scene.rm);

  EXPECT_TRUE(RM::Deferred(scene.rm).empty()) << "no sprites outside a scene";
  SurfaceDesc d = raster.cache.Describe();
  // Rows are stepped by the surface's pitch in bytes, which may exceed the 128 bytes of 64 pixels,
  // and columns by 2 bytes.
  auto pixel = [&](int x, int y) {
    uint16_t v;
    std::memcpy(&v, d.pPixels + y * d.iPitch + x * 2, 2);
    return v;
  };
  // A point straight ahead projects to the middle of the picture, 64 / 2 and 48 / 2.
  uint16_t centre = pixel(32, 24);
  EXPECT_NE(centre & 0xF800, 0) << "red reaches the centre pixel";
  EXPECT_EQ(centre & 0x07E0, 0) << "the particle behind the camera is not painted";
  // Counts every pixel that is not zero, so it relies on the copy starting out black.
  int painted = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) painted += pixel(x, y) != 0;
  EXPECT_GT(painted, 0);
  EXPECT_LE(painted, 9) << "one 3 x 3 footprint";
}
