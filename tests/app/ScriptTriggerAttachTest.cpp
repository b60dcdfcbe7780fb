// Script triggers as the program wires them: an attach effect made after
// the level's triggers finds its trigger by id, and the session's running
// step switches it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/Composition.h"
#include "core/ByteStream.h"
#include "effects/world/attach/AttachObject.h"
#include "effects/world/attach/AttachWorldHooks.h"
#include "effects/particles/WorldParticleHooks.h"
#include "objects/body/Body.h"
#include "objects/trigger/Trigger.h"
#include "objects/trigger/TriggerSenses.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/mesh/ShadedMesh.h"

namespace {

// The camera position that the trigger senses hand out. The first test starts it at 100 on each
// axis, far from the marker's 0 to 10 span, then moves it to 5 to switch the trigger. It sits at
// namespace scope, so the captureless lambda can read it as a plain function pointer.
TVector3 g_camera{100, 100, 100};

std::vector<uint8_t> Marker(const char* text) {
  CByteWriter w;
  for (float f : {0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 10.0f, 2.0f}) w.F32(f);
  w.U32(1);
  std::vector<uint8_t> out = w.Buffer();
  // The + 1 keeps the terminating zero, so the text ends inside the attribute's bytes.
  out.insert(out.end(), text, text + std::strlen(text) + 1);
  return out;
}

// One text effect (header: trigger 3, channel 0, always on) in an attach
// block.
std::vector<uint8_t> TextBlock(int trigger) {
  CByteWriter w;
  w.I32(kAttachBlockVersion);
  w.I32(1);
  w.U32(12);
  std::vector<uint8_t> out = w.Buffer();
  const char type[] = "text";
  // sizeof counts the terminating zero, so "text" goes in as five bytes; the string at the end of
  // the block is written the same way.
  out.insert(out.end(), type, type + sizeof type);
  std::vector<uint8_t> header(kAttachHeaderSize);
  AttachEffectHeader{trigger, 0, 1, 0, 0, 0}.Write(header.data());
  out.insert(out.end(), header.begin(), header.end());
  CByteWriter r;
  r.I32(0), r.F32(1.0f), r.I32(1);
  out.insert(out.end(), r.Buffer().begin(), r.Buffer().end());
  const char text[] = "gate open";
  out.insert(out.end(), text, text + sizeof text);
  return out;
}

TEST(ScriptTriggerAttach, TriggerSwitchesAnAttachEffect) {
  // Installs the hooks that the effects use to look up triggers, so it has to come before the
  // attach block is loaded.
  InstallScriptTriggers();
  TriggerSenses senses;
  senses.pfnGetCameraPosition = [](TVector3& out) {
    out = g_camera;
    return true;
  };
  SetTriggerSenses(senses);

  MeshDescription d;
  d.sName = "level";
  d.AddVertex(0, 0, 0), d.AddVertex(1, 0, 0), d.AddVertex(0, 1, 0);
  d.AddUv(0, 0), d.AddUv(1, 0), d.AddUv(0, 1);
  d.AddFace(0, 1, 2, -1, 0, 1, 2);
  MeshDescription::Attribute a;
  a.iType = 61;
  // The id here is the one TextBlock(3) names below; the two must agree for the effect to find its
  // trigger.
  a.vData = Marker("id = 3 type = prox_cam");
  d.vAttributes.push_back(a);
  ShadedMesh mesh;
  ASSERT_TRUE(BuildMesh(d, mesh));
  CMeshInstance level;
  ASSERT_TRUE(level.InitFromMesh(&mesh, false, false, false, 0, 0, nullptr, true, nullptr));
  // Triggers are made before the block is loaded, because the loaded effect is expected to hold
  // its trigger already.
  CreateTriggersFromMarker(&level, 0, nullptr);
  ASSERT_NE(FindTriggerById(3), nullptr);

  std::vector<uint8_t> block = TextBlock(3);
  std::vector<CAttachObject*> effects;
  LoadAttachBlock(nullptr, nullptr, 0, block.data(), block.size(), "level", effects);
  ASSERT_EQ(effects.size(), 1u);
  ASSERT_NE(effects[0]->pTrigger, nullptr);
  // A trigger id no trigger has finds nothing.
  EXPECT_EQ(GetAttachEffectHooks().pfnFindTrigger(4), nullptr);

  // The effect follows the trigger's state as of the last update, so each camera position needs
  // its own UpdateTriggers call before Strength is read.
  UpdateTriggers();
  EXPECT_EQ(effects[0]->Strength(), 0.0f);
  g_camera = {5, 5, 5};
  UpdateTriggers();
  EXPECT_EQ(effects[0]->Strength(), 1.0f);

  // Teardown: effects, triggers, instances. An effect that outlives its
  // trigger reads it as off rather than through a deleted object.
  ClearTriggers();
  EXPECT_EQ(effects[0]->Strength(), 0.0f);
  // The loaded effects belong to the test, which deletes them itself.
  for (CAttachObject* e : effects) delete e;
  // Senses and hooks are global, so they are emptied to keep them from reaching later tests.
  SetTriggerSenses({});
  SetAttachEffectHooks({});
}

TEST(ScriptTriggerAttach, BodiesGiveTheirMotionToSmokeAndParticles) {
  InstallScriptTriggers();
  CBody body;
  body.body.vPosition = {1, 2, 3};
  body.body.vVelocity = {4, 5, 6};
  TVector3 v{0, 0, 0}, p{0, 0, 0};
  ASSERT_TRUE(GetAttachEffectHooks().pfnGetCarrierVelocity(&body, v));
  EXPECT_EQ(v.y, 5.0f);
  // A carrier that is not a body has no motion to give, so the hook reports false.
  CAttachObjectCarrier plain;
  EXPECT_FALSE(GetAttachEffectHooks().pfnGetCarrierVelocity(&plain, v));
  CWorldParticleHooks hooks;
  ASSERT_TRUE(hooks.GetBodyMotion(&body, p, v));
  EXPECT_EQ(p.z, 3.0f);
  EXPECT_EQ(v.x, 4.0f);
  CBoundedObject other;
  EXPECT_FALSE(hooks.GetBodyMotion(&other, p, v));
  SetAttachEffectHooks({});
}

}  // namespace
