// Attach effects: firing strength, the block loader's checks, texts, smoke
// and particle systems switched by strength, sounds and sprites.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/TestSounds.h"
#include "AttachTestUtil.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/world/attach/AttachCarrier.h"
#include "scene/instance/MeshInstance.h"
#include "effects/world/attach/AttachKinds.h"
#include "support/FakeParticleSources.h"
#include "support/Fixtures.h"
#include "support/NullSceneRasterizer.h"
#include "support/FakeSoundSources.h"
#include "support/RecordingRasterizer.h"
#include "support/TempDir.h"
#include "support/WorldTestObjects.h"
#include "audio/SoundMan.h"
#include "core/resource/ResourceCache.h"
#include "scene/render/RenderManager.h"
#include "world/GameWorld.h"

namespace {
// A trigger whose value the test sets directly, so that a firing strength can be changed between
// two updates.
class CFixedTrigger : public IAttachTrigger {
public:
  float GetValue() override { return fValue; }
  float fValue = 1.0f;
};
// Shared by the tests in this file and not reset by the fixture. A test that changes the value has
// to put 1 back before it ends, or a later test in the same run starts with its effects off.
CFixedTrigger gTrigger;
// Line number and text of each message shown, in order. The text is copied into a string, so an
// entry stays readable after its effect is deleted.
std::vector<std::pair<int, std::string>> gLines;

// Installs hooks that stand in for the game: trigger 7 is found as gTrigger, other ids give null,
// and message lines go to gLines. TearDown puts default hooks back so that nothing reaches these
// lambdas after the test.
struct AttachFixture : ::testing::Test {
  void SetUp() override {
    gLines.clear();
    AttachEffectHooks hooks;
    hooks.pfnFindTrigger = [](int id) -> IAttachTrigger* { return id == 7 ? &gTrigger : nullptr; };
    hooks.pfnSetMessageLine = [](int line, const char* text) { gLines.emplace_back(line, text); };
    SetAttachEffectHooks(hooks);
  }
  void TearDown() override { SetAttachEffectHooks(AttachEffectHooks{}); }
};

// Layout behind the 24 header bytes: line at 24, wait time at 28, maximum count at 32, then the
// text from 36. The insert relies on the last Put having grown the record to exactly 36 bytes, and
// the + 1 takes the terminator along.
std::vector<uint8_t> TextRecord(const char* text, int line, float wait, int maxCount) {
  std::vector<uint8_t> r = CAttachBlockWriter::Header();
  CAttachBlockWriter::PutI32(r, 24, line);
  CAttachBlockWriter::PutF32(r, 28, wait);
  CAttachBlockWriter::PutI32(r, 32, maxCount);
  r.insert(r.end(), text, text + std::strlen(text) + 1);
  return r;
}

// The type at 24 and six floats from 28 to 48, which makes 52 bytes. All floats are 1, so the
// radius is 1 too; the float at 48 is the explosiveness, which other tests overwrite.
std::vector<uint8_t> SmokeRecord(int type) {
  std::vector<uint8_t> r = CAttachBlockWriter::Header();
  CAttachBlockWriter::PutI32(r, 24, type);
  for (size_t at = 28; at < 52; at += 4) CAttachBlockWriter::PutF32(r, at, 1.0f);
  return r;
}
}  // namespace

TEST(AttachHeader, StrengthByIntervalTypeTriggerAndChannel) {
  // With 1 on and 3 off the cycle lasts 4: t = 1 still counts as on, t = 2 is off, and t = 4.5 is
  // 0.5 into the second round, so on again. Types 3 and 4 vary within the on time: 0.5 after a
  // quarter of it for type 3, 1 at its middle for type 4. A cycle of no length and an unknown type
  // 9 both give 0.
  const struct {
    int type;
    float on, off, phase;
    double t;
    float want;
  } cases[] = {
      {1, 0, 0, 0, 123.0, 1.0f},  {2, 1, 3, 0, 0.5, 1.0f},    {2, 1, 3, 0, 1.0, 1.0f}, {2, 1, 3, 0, 2.0, 0.0f},
      {2, 1, 3, 0, 4.5, 1.0f},    {3, 2, 2, 0, 0.5, 0.5f},    {4, 2, 2, 0, 1.0, 1.0f}, {3, 2, 2, 0, 3.0, 0.0f},
      {2, 0, 0, 0, 1.0, 0.0f},    {9, 1, 1, 0, 0.0, 0.0f},    {2, 1, 3, 3.5, 0.0, 0.0f},
  };
  for (const auto& c : cases) {
    AttachEffectHeader h{-1, 0, c.type, c.on, c.off, c.phase};
    // With neither trigger nor carrier the strength is the interval's alone.
    EXPECT_NEAR(h.Evaluate(c.t, nullptr, nullptr), c.want, 1e-5f) << c.type << " at " << c.t;
  }
  CAttachObjectCarrier carrier;
  AttachEffectHeader h;
  // A plain carrier gives 1 for channel 0 and 0 for channel 3, so an effect on a channel that
  // nobody drives stays quiet.
  EXPECT_FLOAT_EQ(h.Evaluate(0.0, nullptr, &carrier), 1.0f);
  h.iEventChannel = 3;
  EXPECT_FLOAT_EQ(h.Evaluate(0.0, nullptr, &carrier), 0.0f);
  CFixedTrigger negative;
  negative.fValue = -0.5f;
  h.iEventChannel = 0;
  // A negative trigger value comes through as it is and is not raised to 0, so whoever uses the
  // strength has to expect values below 0.
  EXPECT_FLOAT_EQ(h.Evaluate(0.0, &negative, &carrier), -0.5f);
}

TEST(AttachHeader, TimesAreReadFiniteAndWithinADay) {
  // The header's fields as stored: trigger at 0, channel at 4, interval type at 8, then on time,
  // off time and phase at 12, 16 and 20.
  uint8_t record[24] = {};
  StoreI32(record + 8, 3);
  StoreF32(record + 12, INFINITY);
  StoreF32(record + 16, std::nanf(""));
  StoreF32(record + 20, -1e30f);
  const AttachEffectHeader h = AttachEffectHeader::Read(record);
  // Infinity is held at the seconds of one day, NaN becomes 0, and the huge negative phase stops
  // at minus one day.
  EXPECT_EQ(h.fOnTime, 86400.0f);
  EXPECT_EQ(h.fOffTime, 0.0f);
  EXPECT_EQ(h.fPhase, -86400.0f);
  // Before the negative phase the ramp is off, and a float.
  const float s = h.Evaluate(5.0, nullptr, nullptr);
  // A NaN fails both comparisons, so this pair of bounds also proves that the strength is a
  // number.
  EXPECT_LE(s, 0.0f);
  EXPECT_GE(s, -1.0f);
}

// The stored block (a fuzz seed) of infinite times whose strength once made
// a sprite's colour mix cast NaN to int: loaded, updated and drawn as its
// fuzz target does it, so the sanitizer tree stops here should the cast
// come back; its bounds stay finite.
TEST_F(AttachFixture, TheBlockOfInfiniteTimesDrawsAsAnyOther) {
  const std::vector<uint8_t> block = ReadSourceFile("fuzz/corpus/attach_block/infinite_strength");
  // Stops the test if the file is missing or was changed, as the checks below would then say
  // nothing about the stored case.
  ASSERT_EQ(block.size(), 95u);
  CNullSceneRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  camera.near = 1.0f;
  rm.Attach(&raster, camera, nullptr, nullptr, 0);
  CMeshInstance instance;
  TTransform at = TTransform::Identity();
  at.origin.Set(10, 0, 0);
  instance.SetLocalTransform(at, true);
  CAttachObjectCarrier carrier;
  std::vector<CAttachObject*> effects;
  // The effects point into the block, so it has to stay alive and unchanged while they are updated
  // and drawn.
  LoadAttachBlock(&carrier, &instance, 0, block.data(), block.size(), "seed", effects);
  ASSERT_FALSE(effects.empty());
  for (CAttachObject* e : effects) carrier.AddEffect(e);
  // Drawing happens between BeginScene and EndScene; the steps of 0.033 s move the effects' time
  // on between the draws.
  rm.BeginScene(nullptr, nullptr, true);
  for (int i = 0; i < 3; ++i) {
    carrier.UpdateEffects(0.033f);
    carrier.DrawEffects(&rm);
  }
  rm.EndScene();
  TAabb box{{0, 0, 0}, {1, 1, 1}};
  carrier.GrowBounds(box);
  EXPECT_TRUE(std::isfinite(box.min.x) && std::isfinite(box.max.x));
}

TEST_F(AttachFixture, BlockLoaderChecksVersionCountsOffsetsAndNames) {
  // Two good effects serve as the base. Each check below damages a copy in one place, so the count
  // that comes back shows how far the loader got.
  CAttachBlockWriter w;
  w.Add("TEXT", TextRecord("hello", 2, 10, 1));
  w.Add("smoke", SmokeRecord(1));
  std::vector<uint8_t> good = w.Build();
  std::vector<CAttachObject*> out;
  LoadAttachBlock(nullptr, nullptr, 0, good.data(), good.size(), "m", out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(dynamic_cast<CTriggeredText*>(out[0]), nullptr);
  EXPECT_NE(dynamic_cast<CAttachSmoke*>(out[1]), nullptr);
  for (CAttachObject* e : out) delete e;

  // Takes the block by value, so the copy lives until the effects that point into it are deleted,
  // and the caller's block stays as it was.
  auto loads = [](std::vector<uint8_t> block) {
    std::vector<CAttachObject*> got;
    LoadAttachBlock(nullptr, nullptr, 0, block.data(), block.size(), "m", got);
    size_t n = got.size();
    for (CAttachObject* e : got) delete e;
    return n;
  };
  EXPECT_EQ(loads(w.Build(999)), 0u);                      // old version
  // Six bytes end in the middle of the count, which sits at 4 to 7.
  EXPECT_EQ(loads(std::vector<uint8_t>(good.begin(), good.begin() + 6)), 0u);
  std::vector<uint8_t> bad = good;
  StoreI32(bad.data() + 4, 1 << 30);  // a count the block cannot hold
  EXPECT_EQ(loads(bad), 0u);
  // A negative count has to be refused as well, and not be taken for a huge unsigned one.
  StoreI32(bad.data() + 4, -2);
  EXPECT_EQ(loads(bad), 0u);
  bad = good;
  // The offsets start at 8 with 4 bytes each, so 12 holds the second one. The value lies so near
  // the top of 32 bits that adding a small length to it could wrap around, which a bounds check
  // has to withstand.
  StoreU32(bad.data() + 12, 0xFFFFFF00u);  // second offset outside: the first stays
  EXPECT_EQ(loads(bad), 1u);
  bad = good;
  bad.resize(bad.size() - 10);  // the smoke record cut short: skipped
  EXPECT_EQ(loads(bad), 1u);
  // A name running off the end of the block.
  bad = std::vector<uint8_t>(good.begin(), good.begin() + 16);
  StoreI32(bad.data() + 4, 1);
  StoreU32(bad.data() + 8, 12);
  bad[12] = 't', bad[13] = 'e', bad[14] = 'x', bad[15] = 't';
  EXPECT_EQ(loads(bad), 0u);
  // A text without its terminator inside the block.
  CAttachBlockWriter t;
  std::vector<uint8_t> rec = TextRecord("abc", 0, 1, 1);
  // The record is the last thing in the block, so without its final zero the text runs up to the
  // block's end.
  rec.pop_back();
  t.Add("text", rec);
  EXPECT_EQ(loads(t.Build()), 0u);
  // An unknown kind ends the block there.
  CAttachBlockWriter u;
  // The third effect is a good one, yet the result is 1: the loader does not step over the unknown
  // kind to reach it.
  u.Add("smoke", SmokeRecord(0));
  u.Add("laser", SmokeRecord(0));
  u.Add("smoke", SmokeRecord(0));
  EXPECT_EQ(loads(u.Build()), 1u);
}

TEST_F(AttachFixture, CarrierCollectsBlocksOfItsMeshAndChildren) {
  CAttachBlockWriter w;
  w.Add("smoke", SmokeRecord(0));
  CAttachInstance parent;
  parent.AddBlock(w.Build());
  int hook = parent.AddBlock(w.Build(), 5);  // not an attach block: the child hangs from it
  MeshDescription child = testmesh::Square("child", 0);
  testmesh::AddAttribute(child, kAttachBlockType, w.Build());
  parent.desc.vChildren.push_back(std::move(child));
  // Runs parallel to vChildren: the entry at the same index names the parent's attribute that the
  // child hangs from. Both have to be filled before Bind builds the mesh.
  parent.desc.vChildAttachment.push_back(static_cast<uint32_t>(hook));
  CMeshInstance& instance = parent.Bind();
  ASSERT_EQ(instance.GetChildren().size(), 1u);
  CAttachObjectCarrier carrier;
  AddMeshEffects(carrier, &instance);
  ASSERT_EQ(carrier.GetEffects().size(), 2u);
  // The child's effect keeps the child's instance and not the root's, so it moves with the child.
  EXPECT_EQ(static_cast<CAttachObject*>(carrier.GetEffects()[1])->pInstance, instance.GetChildren()[0].pInstance);
  // Adding an attribute a second time adds its effects again; there is no check for duplicates.
  AddEffectsFromAttribute(carrier, &instance, 0);
  EXPECT_EQ(carrier.GetEffects().size(), 3u);
  // An attribute index out of range and a null instance both add nothing.
  AddEffectsFromAttribute(carrier, &instance, 99);
  AddMeshEffects(carrier, nullptr);
  EXPECT_EQ(carrier.GetEffects().size(), 3u);
  DeleteAllEffects(carrier);
  EXPECT_TRUE(carrier.GetEffects().empty());
}

TEST_F(AttachFixture, TextShowsAtMostMaxCountTimesWaitApart) {
  CAttachInstance instance;
  CAttachBlockWriter w;
  w.Add("text", TextRecord("the gate opens", 3, 10.0f, 3));
  instance.AddBlock(w.Build());
  CAttachObjectCarrier carrier;
  AddMeshEffects(carrier, &instance.Bind());
  // A hundred seconds in steps of one. With a wait of 10 there is time for more than three
  // showings, so the count of 3 comes from the maximum.
  for (int i = 0; i < 100; ++i) carrier.UpdateEffects(1.0f);
  ASSERT_EQ(gLines.size(), 3u);
  EXPECT_EQ(gLines[0].first, 3);
  EXPECT_EQ(gLines[0].second, "the gate opens");
  // With the defaults it shows once.
  gLines.clear();
  CAttachInstance once;
  CAttachBlockWriter d;
  d.Add("text", TextRecord("once", 0, 10.0f, 1));
  once.AddBlock(d.Build());
  CAttachObjectCarrier c2;
  AddMeshEffects(c2, &once.Bind());
  for (int i = 0; i < 100; ++i) c2.UpdateEffects(1.0f);
  EXPECT_EQ(gLines.size(), 1u);
  // A trigger at 0 keeps it quiet.
  gLines.clear();
  gTrigger.fValue = 0.0f;
  std::vector<uint8_t> rec = TextRecord("quiet", 0, 1.0f, 5);
  // The trigger id is the first field of the header. Id 7 is the one the fixture's hook finds.
  StoreI32(rec.data(), 7);
  CAttachBlockWriter q;
  q.Add("text", rec);
  CAttachInstance quiet;
  quiet.AddBlock(q.Build());
  CAttachObjectCarrier c3;
  AddMeshEffects(c3, &quiet.Bind());
  for (int i = 0; i < 10; ++i) c3.UpdateEffects(1.0f);
  EXPECT_TRUE(gLines.empty());
  // Puts back the value other tests start from.
  gTrigger.fValue = 1.0f;
}

TEST_F(AttachFixture, SmokeTypesAndExplosivenessFromRecordsAreHeld) {
  CAttachBlockWriter w;
  w.Add("smoke", SmokeRecord(-3));
  std::vector<uint8_t> huge = SmokeRecord(1);
  // 48 is the explosiveness, stored as a float but kept as an int. Converting 1e30 or NaN to int
  // is undefined in C++, so the value has to be brought into range first: the large one ends at
  // 1000, NaN at 0.
  StoreF32(huge.data() + 48, 1e30f);
  w.Add("smoke", huge);
  std::vector<uint8_t> nan = SmokeRecord(1);
  StoreF32(nan.data() + 48, std::nanf(""));
  w.Add("smoke", nan);
  std::vector<uint8_t> block = w.Build();
  std::vector<CAttachObject*> out;
  CAttachInstance instance;
  LoadAttachBlock(nullptr, &instance.Bind(), 0, block.data(), block.size(), "m", out);
  // The type of -3 does not cost the first record its place: all three load.
  ASSERT_EQ(out.size(), 3u);
  // Drawn without a world: no manager, nothing emitted, no fault.
  for (CAttachObject* e : out) e->Draw(nullptr);
  EXPECT_EQ(static_cast<CAttachSmoke*>(out[1])->iExplosiveness, 1000);
  EXPECT_EQ(static_cast<CAttachSmoke*>(out[2])->iExplosiveness, 0);
  TAabb b;
  out[0]->GetBounds(b);
  // Twice the radius of 1 from the record.
  EXPECT_FLOAT_EQ(b.max.x - b.min.x, 2.0f);
  for (CAttachObject* e : out) delete e;
}

TEST_F(AttachFixture, ParticleSystemStartsAtFirstFiringAndFollowsStrength) {
  // Stands in for the game's resources, and has to hold the particle file before the effect first
  // fires and asks for it.
  CParticleTestContext context;
  context.resources.AddPsys("data/particles/fire.psys",
                            "Name = Fire\nMaxParticlesLowDetail = 20\nDefaultLifespan = 1\n"
                            "VolumeGenerator = { ParticlesPerSecond = 100 EmitCount = 1 GeometryType = BOX Timing = { 1 } }\n");
  std::vector<uint8_t> r = CAttachBlockWriter::Header(7);
  CAttachBlockWriter::PutF32(r, 24, 2.0f);
  // Fills the 64-byte name field from 28 to 92 with zeros. The path is 24 characters and is copied
  // without a terminator, so the zeros behind it end the string.
  r.resize(92, 0);
  std::memcpy(r.data() + 28, "data/particles/fire.psys", 24);
  CAttachBlockWriter w;
  w.Add("ParticleSystem", r);
  CAttachInstance instance;
  instance.AddBlock(w.Build());
  CAttachObjectCarrier carrier;
  // Set before the effects are added, so that no update can see the trigger on and start the
  // system early.
  gTrigger.fValue = 0.0f;
  AddMeshEffects(carrier, &instance.Bind());
  ASSERT_EQ(carrier.GetEffects().size(), 1u);
  auto* ps = static_cast<CAttachParticleSystem*>(carrier.GetEffects()[0]);
  carrier.UpdateEffects(0.033f);
  EXPECT_EQ(ps->pSystem, nullptr);
  gTrigger.fValue = 0.5f;
  carrier.UpdateEffects(0.033f);
  ASSERT_NE(ps->pSystem, nullptr);
  EXPECT_TRUE(ps->pSystem->IsBuilt());
  // Ten more steps make a third of a second, time enough for particles to be emitted before they
  // are counted.
  for (int i = 0; i < 10; ++i) carrier.UpdateEffects(0.033f);
  EXPECT_FLOAT_EQ(ps->pSystem->fRateScale, 0.5f);
  EXPECT_GT(ps->pSystem->uLiveCount, 0u);
  gTrigger.fValue = 0.0f;
  carrier.UpdateEffects(0.033f);
  // When the strength falls to 0 the system is kept and its rate goes to 0; it is not deleted, so
  // the pointer is still good here.
  EXPECT_FLOAT_EQ(ps->pSystem->fRateScale, 0.0f);
  gTrigger.fValue = 1.0f;
  DeleteAllEffects(carrier);
}

namespace {
// A carrier whose channel 3 is set by the test.
struct CChannelCarrier : CAttachObjectCarrier {
  // Channels other than 3 keep the base class's answer, so this carrier differs from a plain one
  // in a single value.
  float GetTriggerValue(int32_t channel) override {
    return channel == 3 ? fChannel3 : CAttachObjectCarrier::GetTriggerValue(channel);
  }
  float fChannel3 = 0.0f;
};
}  // namespace

// The effects sit at their attribute of the instance as it is placed now,
// and read their channel from the carrier that owns them.
TEST_F(AttachFixture, EffectsRideTheirInstancesAttributeAndReadTheCarriersChannel) {
  CParticleTestContext context;
  context.resources.AddPsys("data/particles/glow.psys",
                            "Name = Glow\nMaxParticlesLowDetail = 20\nDefaultLifespan = 1\n"
                            "VolumeGenerator = { ParticlesPerSecond = 100 EmitCount = 1 GeometryType = BOX Timing = { 1 } }\n");
  // No trigger, channel 3: the strength then depends on the carrier alone, which is what this test
  // varies.
  std::vector<uint8_t> r = CAttachBlockWriter::Header(-1, 3);
  CAttachBlockWriter::PutF32(r, 24, 0.5f);
  r.resize(92, 0);
  std::memcpy(r.data() + 28, "data/particles/glow.psys", 24);
  CAttachBlockWriter w;
  w.Add("particlesystem", r);
  CAttachInstance holder;
  holder.AddBlock(w.Build(), kAttachBlockType, {1, 0, 0});
  CMeshInstance& instance = holder.Bind();
  // A quarter turn about z (x to y), moved to x = 10.
  TTransform place = TTransform::Identity();
  // Row 0 is where the x axis goes. The marker at (1, 0, 0) turns to (0, 1, 0) and, moved by 10
  // along x, lands at (10, 1, 0).
  place.rot.rows[0].Set(0, 1, 0);
  place.rot.rows[1].Set(-1, 0, 0);
  place.origin.Set(10, 0, 0);
  instance.SetLocalTransform(place, true);

  CChannelCarrier carrier;
  AddMeshEffects(carrier, &instance);
  ASSERT_EQ(carrier.GetEffects().size(), 1u);
  auto* ps = static_cast<CAttachParticleSystem*>(carrier.GetEffects()[0]);
  // Starts as a single point at the expected place, so growing by the radius of 0.5 gives 9.5, 1.5
  // and -0.5. An effect placed anywhere else would stretch the box further.
  TAabb box{{10, 1, 0}, {10, 1, 0}};
  carrier.GrowBounds(box);
  EXPECT_NEAR(box.min.x, 9.5f, 1e-5f);
  EXPECT_NEAR(box.max.y, 1.5f, 1e-5f);
  EXPECT_NEAR(box.min.z, -0.5f, 1e-5f);

  carrier.UpdateEffects(0.033f);
  EXPECT_EQ(ps->pSystem, nullptr) << "channel 3 is off";
  carrier.fChannel3 = 0.75f;
  carrier.UpdateEffects(0.033f);
  ASSERT_NE(ps->pSystem, nullptr);
  EXPECT_EQ(ps->pSystem->pEmitterNode, &instance);
  EXPECT_FLOAT_EQ(ps->pSystem->fRateScale, 0.75f);
  TVector3 at = ps->pSystem->GetEmitterTransform().origin;
  EXPECT_NEAR(at.x, 10.0f, 1e-5f);
  EXPECT_NEAR(at.y, 1.0f, 1e-5f);
  // The instance moves: the emitter goes with it.
  place.origin.Set(0, 0, 4);
  // No update follows before the emitter is read again, so its transform comes from the instance
  // at the time of the call and not from a stored copy. The turn is kept: (0, 1, 0) plus the new
  // origin gives (0, 1, 4).
  instance.SetLocalTransform(place, true);
  at = ps->pSystem->GetEmitterTransform().origin;
  EXPECT_NEAR(at.x, 0.0f, 1e-5f);
  EXPECT_NEAR(at.y, 1.0f, 1e-5f);
  EXPECT_NEAR(at.z, 4.0f, 1e-5f);
}

namespace {
// A mono 16-bit WAV image of n samples, silent.
std::vector<uint8_t> Wav(int n) {
  // At 22050 samples a second, 44100 samples last two seconds, far longer than the test's few
  // steps, so the sound does not run out by itself.
  return testsounds::MakeWav(std::vector<int16_t>(static_cast<size_t>(n), 0), 1, 22050);
}

// A sound record of one file on trigger 7: version, header, category,
// volume, range, loop, moving, play time, maximum count, files, random.
std::vector<uint8_t> SoundRecord(const std::string& file, int maxCount) {
  // A sound record has a version of its own in front of the header, so its fields start at 28 and
  // not at 24 as in the other kinds.
  std::vector<uint8_t> r(4);
  StoreI32(r.data(), kAttachBlockVersion);
  const std::vector<uint8_t> h = CAttachBlockWriter::Header(7);
  r.insert(r.end(), h.begin(), h.end());
  CAttachBlockWriter::PutI32(r, 28, 2);
  CAttachBlockWriter::PutF32(r, 32, 0.5f);
  CAttachBlockWriter::PutF32(r, 36, 40.0f);
  // Zeroes the bytes at 40 and 41, the loop and moving flags. They take one byte each, so the
  // fields after them are not aligned to 4 and have to be stored bytewise by offset.
  r.resize(42, 0);
  CAttachBlockWriter::PutF32(r, 42, -1.0f);
  CAttachBlockWriter::PutI32(r, 46, maxCount);
  CAttachBlockWriter::PutI32(r, 50, 1);
  // Byte 54 is the random flag, left off.
  r.resize(55, 0);
  CAttachBlockWriter::PutF32(r, 55, 1.0f);
  // Counted from the start of the record. The delay at 67 is the last field, so the record is
  // exactly 71 bytes long when the name is appended.
  CAttachBlockWriter::PutI32(r, 59, 71);  // the name follows the entry
  CAttachBlockWriter::PutF32(r, 63, 1.0f);
  CAttachBlockWriter::PutF32(r, 67, 0.0f);
  r.insert(r.end(), file.begin(), file.end());
  r.push_back(0);
  return r;
}
}  // namespace

// A sound effect plays its file where its marker is, at its category and
// volume scaled by the firing strength, only while it fires, and stops
// when the firing does.
TEST_F(AttachFixture, SoundPlaysWhileItFiresAndStopsWithIt) {
  CTempDir dir;
  const std::string file = dir.Write("hum.wav", Wav(44100));
  CFakeSources sources;
  ASSERT_EQ(sources.AddWav(Wav(44100)), 0);
  CSoundMan man;
  ASSERT_TRUE(man.InitWith(&sources, plat::SoundOutputKind::Manual));
  CResourceCache cache;
  // Sounds are asked for by resource index, so the file has to get the same number in the cache as
  // its data has in the fake sources.
  ASSERT_EQ(cache.GetIndex(file.c_str()), 0);  // the fake's source 0
  CWorldLog log;
  CProbeWorld world(log);
  world.SetResourceCache(&cache);
  world.SetSoundManager(&man);
  // The effect gets its cache and sound manager through the current world, so this comes before
  // the effects are added; the file's resource index is already checked right after loading.
  CGameWorld::SetCurrentWorld(&world);

  CAttachBlockWriter w;
  w.Add("sound", SoundRecord(file, 5));
  CAttachInstance instance;
  instance.AddBlock(w.Build(), kAttachBlockType, {3, 0, 0});
  CAttachObjectCarrier carrier;
  AddMeshEffects(carrier, &instance.Bind());
  ASSERT_EQ(carrier.GetEffects().size(), 1u);
  auto* sound = static_cast<CTriggeredSound*>(carrier.GetEffects()[0]);
  ASSERT_TRUE(sound->bEnabled);
  ASSERT_EQ(sound->vFiles.size(), 1u);
  EXPECT_EQ(sound->vFiles[0].iResource, 0);

  gTrigger.fValue = 0.0f;
  carrier.UpdateEffects(0.033f);
  // -1 means that no sound is playing.
  EXPECT_EQ(sound->iActive, -1);
  gTrigger.fValue = 0.8f;
  carrier.UpdateEffects(0.033f);
  ASSERT_GE(sound->iActive, 0);
  const ActiveSoundDesc* desc = man.GetSoundDesc(sound->iActive);
  ASSERT_NE(desc, nullptr);
  // The record's volume of 0.5 times the strength of 0.8.
  EXPECT_FLOAT_EQ(desc->fVolume, 0.4f);
  EXPECT_EQ(desc->nCategory, 2);
  EXPECT_FLOAT_EQ(desc->fRange, 40.0f);
  EXPECT_NEAR(desc->vPosition.x, 3.0f, 1e-5f);
  // Kept aside because the effect forgets its number on stopping, and the manager still has to be
  // asked whether that sound has ended.
  const int playing = sound->iActive;
  gTrigger.fValue = 0.0f;
  carrier.UpdateEffects(0.033f);
  EXPECT_EQ(sound->iActive, -1);
  EXPECT_FALSE(man.IsSoundActive(playing));

  gTrigger.fValue = 1.0f;
  // The effects go first, while the world and the sound manager are still there. Then the world, a
  // local object, is taken out as the current one and lets go of the manager and cache before the
  // manager shuts down.
  DeleteAllEffects(carrier);
  CGameWorld::SetCurrentWorld(nullptr);
  world.SetSoundManager(nullptr);
  world.SetResourceCache(nullptr);
  man.Shutdown();
}

// A sprite effect draws one quad in the colour between its off and on
// colours by the firing strength, nothing while it does not fire, and its
// bounds follow its orientation.
TEST_F(AttachFixture, SpriteDrawsItsMixedColourWhileItFiresAndBoundsByOrientation) {
  std::vector<uint8_t> r = CAttachBlockWriter::Header(7);
  CAttachBlockWriter::PutI32(r, 24, -1);  // no texture
  // Half width 0.5 and half height 1 differ, so the bounds below show which of them is used in
  // which direction.
  CAttachBlockWriter::PutF32(r, 28, 0.5f);
  CAttachBlockWriter::PutF32(r, 32, 1.0f);
  CAttachBlockWriter::PutF32(r, 36, 0.0f);
  CAttachBlockWriter::PutI32(r, 40, static_cast<int32_t>(0x00000000u));
  CAttachBlockWriter::PutI32(r, 44, static_cast<int32_t>(0xFF80C040u));
  CAttachBlockWriter::PutI32(r, 48, 0);
  CAttachBlockWriter w;
  w.Add("sprite", r);
  CAttachInstance instance;
  instance.AddBlock(w.Build(), kAttachBlockType, {10, 0, 0});
  CAttachObjectCarrier carrier;
  AddMeshEffects(carrier, &instance.Bind());
  ASSERT_EQ(carrier.GetEffects().size(), 1u);
  auto* sprite = static_cast<CAttachSprite*>(carrier.GetEffects()[0]);

  CRecordingRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  camera.near = 1.0f;
  camera.far = 1000.0f;
  rm.Attach(&raster, camera, nullptr, nullptr, 0);
  rm.BeginScene(nullptr, nullptr, true);
  // Drops whatever was recorded up to here, so the counts below are those of the sprite.
  raster.draws.clear();
  gTrigger.fValue = 0.0f;
  sprite->Draw(&rm);
  // Sorted primitives reach the rasterizer at the flush, so the recorded draws are looked at after
  // it.
  rm.FlushSortedPrimitives();
  EXPECT_TRUE(raster.draws.empty());
  gTrigger.fValue = 0.5f;
  sprite->Draw(&rm);
  rm.FlushSortedPrimitives();
  ASSERT_EQ(raster.draws.size(), 1u);
  // Half way from nothing to the on colour, channel by channel.
  EXPECT_EQ(raster.draws[0].vertices[0].diffuse, 0x7F406020u);
  rm.EndScene();

  TAabb b;
  sprite->GetBounds(b);
  // The marker's x of 10 less the half height of 1. With this orientation the same size counts
  // along every axis.
  EXPECT_NEAR(b.min.x, 9.0f, 1e-5f);  // the larger half-size every way
  EXPECT_NEAR(b.max.z, 1.0f, 1e-5f);
  sprite->iOrientation = 1;  // a beam along the marker's up axis
  sprite->GetBounds(b);
  // Along the up axis both half-sizes add up, 1 + 0.5; sideways the half width alone counts, 10 +
  // 0.5.
  EXPECT_NEAR(b.max.z, 1.5f, 1e-5f);
  EXPECT_NEAR(b.max.x, 10.5f, 1e-5f);
  gTrigger.fValue = 1.0f;
  DeleteAllEffects(carrier);
}
