// What attach effects read of the world: script triggers by id, the body
// velocity smoke drifts with and the structure tag list it links into.
#include <gtest/gtest.h>

#include "effects/world/attach/AttachKinds.h"
#include "effects/world/attach/AttachWorldHooks.h"
#include "objects/body/Body.h"
#include "objects/structure/StructureBody.h"
#include "objects/trigger/Trigger.h"
#include "objects/trigger/TriggerSenses.h"

namespace {
struct CarrierQueries : ::testing::Test {
  void SetUp() override { SetAttachEffectHooks(AttachEffectHooks{}); }
  void TearDown() override { ClearTriggers(); }
};
}  // namespace

TEST_F(CarrierQueries, EffectsReadTheTriggerListByIdAndSurviveItsTeardown) {
  EXPECT_EQ(FindAttachTrigger(4), nullptr);
  TriggerMarkerRecord marker;
  // An inverse trigger of a missing target reads 1.0 once evaluated.
  ASSERT_NE(CreateTrigger(nullptr, 0, marker, "id = 4 type = inverse targetID = 99"), nullptr);
  UpdateTriggers();

  std::vector<uint8_t> record(kAttachHeaderSize + 28, 0);
  AttachEffectHeader{4, 0, 1, 0, 0, 0}.Write(record.data());
  CAttachSmoke effect;
  ASSERT_TRUE(effect.Init(nullptr, nullptr, 0, record.data(), record.size()));
  ASSERT_NE(effect.pTrigger, nullptr);
  EXPECT_FLOAT_EQ(effect.Strength(), 1.0f);

  // The level's teardown deletes the trigger; the effect reads it as gone.
  ClearTriggers();
  EXPECT_FLOAT_EQ(effect.Strength(), 0.0f);
  EXPECT_EQ(FindAttachTrigger(4), nullptr);
}

TEST_F(CarrierQueries, BodiesGiveTheirVelocityAndStructuresTheirTagList) {
  CBody body;
  body.body.vVelocity = TVector3(1, 2, 3);
  TVector3 v;
  ASSERT_TRUE(GetAttachCarrierVelocity(&body, v));
  EXPECT_EQ(v, TVector3(1, 2, 3));
  EXPECT_EQ(GetAttachCarrierTagList(&body), nullptr);

  CStructureBody structure;
  EXPECT_FALSE(GetAttachCarrierVelocity(&structure, v));
  EXPECT_EQ(GetAttachCarrierTagList(&structure), &structure.tagList);

  CAttachObjectCarrier plain;
  EXPECT_FALSE(GetAttachCarrierVelocity(&plain, v));
  EXPECT_EQ(GetAttachCarrierTagList(&plain), nullptr);
  EXPECT_FALSE(GetAttachCarrierVelocity(nullptr, v));

  // A hook that is set answers in place of the world.
  AttachEffectHooks hooks;
  hooks.pfnGetCarrierVelocity = [](CAttachObjectCarrier*, TVector3& out) {
    out = TVector3(9, 9, 9);
    return true;
  };
  SetAttachEffectHooks(hooks);
  ASSERT_TRUE(GetAttachCarrierVelocity(&plain, v));
  EXPECT_EQ(v, TVector3(9, 9, 9));
}

namespace {
float gCameraTime = 0.0f;
}

TEST_F(CarrierQueries, AScriptTriggerSwitchesItsEffectsWhileItsCameraIsInTheWindow) {
  const TriggerSenses saved = GetTriggerSenses();
  TriggerSenses senses = saved;
  senses.pfnGetScriptCameraTime = [](int id, float& time) {
    time = gCameraTime;
    return id == 3;
  };
  SetTriggerSenses(senses);
  TriggerMarkerRecord marker;
  ASSERT_NE(CreateTrigger(nullptr, 0, marker, "id = 5 type = script camID = 3 start = 1 end = 2"), nullptr);
  ASSERT_NE(CreateTrigger(nullptr, 0, marker, "id = 6 type = script camID = 4 start = 0 end = 9"), nullptr);

  std::vector<uint8_t> record(kAttachHeaderSize + 28, 0);
  AttachEffectHeader{5, 0, 1, 0, 0, 0}.Write(record.data());
  CAttachSmoke onCamera;
  ASSERT_TRUE(onCamera.Init(nullptr, nullptr, 0, record.data(), record.size()));
  AttachEffectHeader{6, 0, 1, 0, 0, 0}.Write(record.data());
  CAttachSmoke noCamera;
  ASSERT_TRUE(noCamera.Init(nullptr, nullptr, 0, record.data(), record.size()));

  // The first update only finds the camera; then the window decides.
  UpdateTriggers();
  struct Step {
    float time, strength;
  } steps[] = {{0.5f, 0.0f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {2.0f, 1.0f}, {2.5f, 0.0f}};
  for (const Step& s : steps) {
    gCameraTime = s.time;
    UpdateTriggers();
    EXPECT_FLOAT_EQ(onCamera.Strength(), s.strength) << s.time;
    // A camera id that names no scripted camera keeps its effects off.
    EXPECT_FLOAT_EQ(noCamera.Strength(), 0.0f) << s.time;
  }
  SetTriggerSenses(saved);
}
