// Compiling attach effect texts: every kind's record read back by the game's
// loader, the defaults of absent keys, and the texts that are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "effects/world/attach/AttachCompiler.h"
#include "effects/world/attach/AttachKinds.h"
#include "scene/mesh/ShadedMesh.h"

namespace {

// Owns the effects through raw pointers. The destructor body runs before the members go, so the
// effects are deleted while the block they point into still exists. A copy would delete the same
// effects twice, which is why the helper below hands the struct out in a unique_ptr.
struct Loaded {
  std::vector<uint8_t> block;  // the effects point into it
  std::vector<CAttachObject*> effects;
  ~Loaded() {
    for (CAttachObject* e : effects) delete e;
  }
};

// Compiles the texts and loads the bytes with no carrier or instance. The checks are EXPECT
// because ASSERT cannot return from a function with a result. After a failure the test goes on,
// and As then gives null for an effect that is not there.
std::unique_ptr<Loaded> CompileAndLoad(const std::vector<AttachEffectText>& texts,
                                       const AttachCompileSource& source = {}) {
  auto loaded = std::make_unique<Loaded>();
  EXPECT_TRUE(CompileAttachBlock(texts, source, loaded->block));
  LoadAttachBlock(nullptr, nullptr, 0, loaded->block.data(), loaded->block.size(), "compiled", loaded->effects);
  EXPECT_EQ(loaded->effects.size(), texts.size());
  return loaded;
}

// Null stands both for an index past the end and for an effect of another kind, so one ASSERT_NE
// in the test covers a short list and a wrong record.
template <typename T>
T* As(Loaded& l, size_t i) {
  return i < l.effects.size() ? dynamic_cast<T*>(l.effects[i]) : nullptr;
}

}  // namespace

// A trigger of 0 reads as none (-1), and triggerID wins over trigger when both are given. With two
// numbers in emitInterval the phase comes out equal to the off time: "1, 3" gives on 1, off 3,
// phase 3.
TEST(AttachCompiler, HeaderKeysAndDefaults) {
  struct Case {
    const char* text;
    int trigger, channel, interval;
    float on, off, phase;
  } cases[] = {
      {"", -1, 0, 1, 0, 0, 0},
      {"trigger = 0", -1, 0, 1, 0, 0, 0},
      {"trigger = 5", 5, 0, 1, 0, 0, 0},
      {"triggerID = 9 trigger = 5", 9, 0, 1, 0, 0, 0},
      {"eventType = 3 intervalType = 2 emitInterval = 1, 3", -1, 3, 2, 1, 3, 3},
      {"emitInterval = 2, 1, 0.5", -1, 0, 1, 2, 1, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AttachEffectHeader h;
    // A stale value put in beforehand: the empty text must still give -1, so Compile has to reset
    // the field and not just skip an absent key.
    h.iTrigger = 77;
    ASSERT_TRUE(h.Compile(c.text));
    EXPECT_EQ(h.iTrigger, c.trigger);
    EXPECT_EQ(h.iEventChannel, c.channel);
    EXPECT_EQ(h.iIntervalType, c.interval);
    EXPECT_FLOAT_EQ(h.fOnTime, c.on);
    EXPECT_FLOAT_EQ(h.fOffTime, c.off);
    EXPECT_FLOAT_EQ(h.fPhase, c.phase);
  }
}

TEST(AttachCompiler, EveryKindReadsBackAsCompiled) {
  AttachCompileSource source;
  source.fRadius = 4.5f;
  source.iTexture = 2;
  // The three extents differ so that a mixed-up axis shows. Half the y extent (1) becomes the
  // sprite's half width, half the z extent (3) its half height, and the largest x (0.75) its depth
  // offset. Half the x extent would be 0.5.
  source.vertexBox = TAabb{{-0.25f, -1.0f, -3.0f}, {0.75f, 1.0f, 3.0f}};
  // The order of the texts is the order of the loaded effects, which the indices passed to As rely
  // on. "SOUND" in capitals shows that the case of a kind's name does not matter.
  auto l = CompileAndLoad(
      {
          {"text", "trigger = 7 region = 2 waitTime = 4 maxCount = 3 text = \"Gate open\""},
          {"SOUND", "class = 2 volume = 0.5 positional looping moving playTime = 3 maxCount = 4 random "
                    "filename = \"a.wav\" probability = 2 delay = 1 "
                    "filename0 = b.wav filename1 = c.wav probability1 = 0.5 delay1 = 0.25 filename3 = d.wav"},
          {"sprite", "colorOff = 10, 20, 30, 0 colorOn = 200, 100, 50 orientType = 2 eventType = 1"},
          {"smoke", "smoketype = 2 frequency = 10 smokesize = 1.5 velocity = 3 duration = 2 explosiveness = 7.9"},
          {"particlesystem", "source = \"fire\\torch.psys\" intervalType = 3 emitInterval = 2, 2"},
      },
      source);

  CTriggeredText* text = As<CTriggeredText>(*l, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->header.iTrigger, 7);
  EXPECT_EQ(text->iLine, 2);
  EXPECT_FLOAT_EQ(text->fWaitTime, 4.0f);
  EXPECT_EQ(text->iMaxCount, 3);
  EXPECT_STREQ(text->pText, "Gate open");

  CTriggeredSound* sound = As<CTriggeredSound>(*l, 1);
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->bEnabled);
  EXPECT_EQ(sound->iCategory, 2);
  EXPECT_FLOAT_EQ(sound->fVolume, 0.5f);
  // The text gives no range: a positional sound takes the radius of the source.
  EXPECT_FLOAT_EQ(sound->fRange, 4.5f);
  EXPECT_TRUE(sound->bLooping);
  EXPECT_TRUE(sound->bMoving);
  EXPECT_FLOAT_EQ(sound->fPlayTime, 3.0f);
  EXPECT_EQ(sound->iMaxCount, 4);
  EXPECT_TRUE(sound->bRandom);
  // "filename3" is not read: the numbered files end at the missing 2.
  ASSERT_EQ(sound->vFiles.size(), 3u);
  // The plain "filename" fills entry 0, so filename0 is entry 1 and filename1 is entry 2.
  EXPECT_STREQ(sound->vFiles[0].pName, "a.wav");
  EXPECT_FLOAT_EQ(sound->vFiles[0].fProbability, 2.0f);
  EXPECT_FLOAT_EQ(sound->vFiles[0].fDelay, 1.0f);
  EXPECT_STREQ(sound->vFiles[1].pName, "b.wav");
  // The text has no probability0 or delay0, so this file gets 1 and 0. The values of probability1
  // and delay1 belong to the next entry.
  EXPECT_FLOAT_EQ(sound->vFiles[1].fProbability, 1.0f);
  EXPECT_FLOAT_EQ(sound->vFiles[1].fDelay, 0.0f);
  EXPECT_STREQ(sound->vFiles[2].pName, "c.wav");
  EXPECT_FLOAT_EQ(sound->vFiles[2].fDelay, 0.25f);
  // 2 + 1 + 0.5, with the default of the file that names no probability counted in.
  EXPECT_FLOAT_EQ(sound->fProbabilitySum, 3.5f);

  CAttachSprite* sprite = As<CAttachSprite>(*l, 2);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->header.iEventChannel, 1);
  EXPECT_EQ(sprite->iTexture, 2);
  EXPECT_FLOAT_EQ(sprite->fHalfWidth, 1.0f);
  EXPECT_FLOAT_EQ(sprite->fHalfHeight, 3.0f);
  EXPECT_FLOAT_EQ(sprite->fDepthOffset, 0.75f);
  // The text lists red, green, blue, alpha: 10, 20, 30, 0 are 0A, 14, 1E, 00, and the alpha lands
  // in the top byte.
  EXPECT_EQ(sprite->uColorOff, 0x000A141Eu);  // bytes blue, green, red, alpha from the lowest
  EXPECT_EQ(sprite->uColorOn, 0xFFC86432u);   // a missing alpha is opaque
  EXPECT_EQ(sprite->iOrientation, 2);

  CAttachSmoke* smoke = As<CAttachSmoke>(*l, 3);
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->iSmokeType, 2);
  EXPECT_FLOAT_EQ(smoke->fFrequency, 10.0f);
  EXPECT_FLOAT_EQ(smoke->fRadius, 4.5f);
  EXPECT_FLOAT_EQ(smoke->fSize, 1.5f);
  EXPECT_FLOAT_EQ(smoke->fVelocity, 3.0f);
  EXPECT_FLOAT_EQ(smoke->fDuration, 2.0f);
  // The 7.9 of the text loses its fraction and is not rounded up.
  EXPECT_EQ(smoke->iExplosiveness, 7);

  CAttachParticleSystem* psys = As<CAttachParticleSystem>(*l, 4);
  ASSERT_NE(psys, nullptr);
  EXPECT_FLOAT_EQ(psys->fRadius, 4.5f);
  // The backslash before the t is kept as a plain character and does not turn into a tab.
  EXPECT_STREQ(psys->szSource, "fire\\torch.psys");
  EXPECT_EQ(psys->header.iIntervalType, 3);
}

TEST(AttachCompiler, AbsentKeysGiveTheRecordDefaults) {
  auto l = CompileAndLoad({{"text", ""}, {"sound", "volume = 3 positional"}, {"sound", "volume = -1"}});
  CTriggeredText* text = As<CTriggeredText>(*l, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->iLine, 0);
  EXPECT_FLOAT_EQ(text->fWaitTime, 10.0f);
  EXPECT_EQ(text->iMaxCount, 1);
  EXPECT_STREQ(text->pText, "");
  // Volumes of 3 and -1 both end at 1. The negative one shows that a value out of range falls back
  // to the default, since clamping would have made it 0.
  for (size_t i : {size_t(1), size_t(2)}) {
    CTriggeredSound* sound = As<CTriggeredSound>(*l, i);
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->fVolume, 1.0f);
    EXPECT_FLOAT_EQ(sound->fPlayTime, -1.0f);
    EXPECT_EQ(sound->iMaxCount, -1);
    EXPECT_FALSE(sound->bLooping);
    // A sound without files still compiles (with a warning).
    EXPECT_TRUE(sound->vFiles.empty());
  }
  // Positional without a radius from the mesh keeps the range the source gives.
  EXPECT_FLOAT_EQ(As<CTriggeredSound>(*l, 1)->fRange, 0.0f);
}

TEST(AttachCompiler, RefusesWhatTheRecordsCannotHold) {
  // Starts with bytes in it, so the test can tell a refusal that leaves the output alone from one
  // that clears it, and can see that a success appends.
  std::vector<uint8_t> out = {1, 2, 3};
  const std::vector<uint8_t> before = out;
  AttachCompileSource source;
  EXPECT_FALSE(CompileAttachEffect("lightning", "", source, out));
  EXPECT_FALSE(CompileAttachEffect(nullptr, "", source, out));
  EXPECT_FALSE(CompileAttachEffect("text", nullptr, source, out));
  // 64 characters leave no room for the terminator in the 64 bytes of the name field; 63 just fit.
  std::string longName = "source = " + std::string(64, 'x');
  EXPECT_FALSE(CompileAttachEffect("particlesystem", longName.c_str(), source, out));
  EXPECT_EQ(out, before);
  std::string justFits = "source = " + std::string(63, 'x');
  EXPECT_TRUE(CompileAttachEffect("particlesystem", justFits.c_str(), source, out));
  // 92 bytes are the 24 of the header, 4 for the radius and 64 for the name, added behind the
  // three that were there.
  EXPECT_EQ(out.size(), before.size() + 92);

  // One bad effect refuses the whole block and leaves the output alone.
  std::vector<uint8_t> block = {9};
  EXPECT_FALSE(CompileAttachBlock({{"text", "text = \"ok\""}, {"fog", ""}}, source, block));
  // The length is passed so that the zero stays inside the string. Names are stored
  // zero-terminated, so this one would be read back as "te".
  EXPECT_FALSE(CompileAttachBlock({{std::string("te\0xt", 5), ""}}, source, block));
  EXPECT_EQ(block, std::vector<uint8_t>{9});
}

TEST(AttachCompiler, SourceFromMeshBringsTheBoxIntoTheAttributeFrame) {
  ShadedMesh mesh;
  mesh.box = TAabb{{-1, -2, -3}, {1, 2, 3}};
  mesh.fRadius = 3.5f;
  TTransform t = TTransform::Identity();
  // With the attribute at x = 1, the box from -1 to 1 becomes -2 to 0 as seen from it; y and z
  // stay as they were.
  t.origin = TVector3(1, 0, 0);
  AttachCompileSource s = MakeAttachCompileSource(&mesh, t);
  EXPECT_FLOAT_EQ(s.fRadius, 3.5f);
  EXPECT_FLOAT_EQ(s.vertexBox.min.x, -2.0f);
  EXPECT_FLOAT_EQ(s.vertexBox.max.x, 0.0f);
  EXPECT_FLOAT_EQ(s.vertexBox.max.z, 3.0f);
  // Without a mesh the call still returns a source, with radius 0.
  AttachCompileSource none = MakeAttachCompileSource(nullptr, t);
  EXPECT_FLOAT_EQ(none.fRadius, 0.0f);
}
