/*
 * Tests the life of a system instance and its dealings with the particle manager: budget, range
 * handling, textures, emitter motion, tagged drawing, lookups and reload. Building an instance
 * also makes it known to the manager, which is how DrawTagged, FindGlobalSystem and ReloadAll
 * reach it without being handed one. Each test sets up a CParticleTestContext first, and
 * definitions are declared before the instances that point into them.
 */
#include <gtest/gtest.h>

#include "support/RenderManagerAccess.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/particles/modules/Emitters.h"
#include "scene/texture/TextureFlags.h"
#include "scene/xform/XFormNode.h"
#include "tests/effects/particles/ParticleTestUtil.h"

TEST(ParticleInstance, WithoutLifespanTheBudgetFillsAndStays) {
  CParticleTestContext context;
  // One second at 1000 per second offers far more than the five slots, and without a
  // DefaultLifespan no slot is freed again.
  CCompiledPsys def("MaxParticlesLowDetail = 5\nVolumeGenerator = { ParticlesPerSecond = 1000 EmitCount = 1 Timing = { 1 } }");
  CParticleSystemInstance instance;
  instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  for (int i = 0; i < 10; ++i) instance.Update(0.1f);
  EXPECT_EQ(instance.uLiveCount, 5u) << "particles that never age fill the budget";
  EXPECT_EQ(MakeParticle(instance, {0, 0, 0}), -1);
}

TEST(ParticleInstance, BudgetIsNeverNegative) {
  CParticleTestContext context;
  // A negative maximum is raised to 0. Both ways of making particles, the generator and a direct
  // call, then find no free slot.
  CCompiledPsys def(
      "MaxParticlesLowDetail = -5\nDefaultLifespan = 1\n"
      "VolumeGenerator = { ParticlesPerSecond = 100 EmitCount = 1 Timing = { 1 } }");
  CParticleSystemInstance instance;
  instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  EXPECT_EQ(instance.iBudget, 0);
  instance.Update(0.5f);
  EXPECT_EQ(instance.uLiveCount, 0u);
  EXPECT_EQ(MakeParticle(instance, {0, 0, 0}), -1);
}

TEST(ParticleInstance, ClipAndWrapWithinRange) {
  CParticleTestContext context;
  {
    CCompiledPsys def("MaxParticlesLowDetail = 4\nRange = 10\nClipParticlesWithinRange");
    CParticleSystemInstance instance;
    instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
    // A coordinate exactly at the range counts as within it, so this particle survives while the
    // one at 10.001 does not.
    MakeParticle(instance, {10, 0, 0});
    MakeParticle(instance, {0, 10.001f, 0});
    instance.Update(0.01f);
    EXPECT_EQ(instance.uLiveCount, 2u) << "killed, still live until the next ageing pass";
    // Within an update the ageing pass comes before the range test, so it takes a second update to
    // remove a particle that the first one killed.
    instance.Update(0.01f);
    ASSERT_EQ(instance.uLiveCount, 1u);
    EXPECT_EQ(instance.Ref(instance.iLiveHead).Position().x, 10.0f);
  }
  CCompiledPsys def("MaxParticlesLowDetail = 4\nRange = 10\nWrapParticlesWithinRange");
  CParticleSystemInstance instance;
  instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  // A particle that leaves is put exactly on the opposite bound and its overshoot is dropped: 10.5
  // becomes -10, not -9.5, and -11 becomes 10. The z of 3 is inside and stays.
  int i = MakeParticle(instance, {10.5f, -11, 3});
  instance.Update(0.01f);
  TVector3 p = instance.Ref(i).Position();
  EXPECT_EQ(p.x, -10.0f);
  EXPECT_EQ(p.y, 10.0f);
  EXPECT_EQ(p.z, 3.0f);
}

TEST(ParticleInstance, FrameSequenceWithPingPongAndLoops) {
  CParticleTestContext context;
  std::vector<CTexture*> frames = context.resources.AddTextures("data/textures/particles/spark*.tga", 4);
  CCompiledPsys def(
      "SourceArt = data/textures/particles/spark*.tga\nAnimateTextures AnimateTexturesPingPong AdditiveTextures\n"
      "NumTextureAnimationLoops = 2");
  CParticleSystemInstance instance;
  instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  std::vector<CTexture*> want;
  // Ping-pong over four frames gives 0 1 2 3 2 1. Neither end is repeated, so the next loop can
  // start at 0 without showing a frame twice in a row; two loops make twelve entries.
  for (int loop = 0; loop < 2; ++loop)
    for (int f : {0, 1, 2, 3, 2, 1}) want.push_back(frames[static_cast<size_t>(f)]);
  EXPECT_EQ(instance.vTextures, want);
  for (CTexture* t : frames) {
    // The mask leaves only the blend bits, so other flags on the texture do not affect the
    // comparison.
    EXPECT_EQ(t->uFlags & texflag::kBlendFactors, 0x100000u);
    EXPECT_NE(t->uFlags & texflag::kNoCollide, 0u);
  }
  CCompiledPsys bare("Name = bare");
  CParticleSystemInstance none;
  none.Build(bare.pDef, nullptr, At(0, 0, 0), 1.0f);
  // Without art the list holds one null entry and is not empty.
  EXPECT_EQ(none.vTextures, std::vector<CTexture*>{nullptr});
}

TEST(ParticleInstance, SetEmitterClampsAndAZeroScalarStopsEmission) {
  CParticleTestContext context;
  CCompiledPsys def(
      "MaxParticlesLowDetail = 50\nDefaultLifespan = 1\nMaxEmitScalar = 2\n"
      "VolumeGenerator = { ParticlesPerSecond = 100 EmitCount = 1 Timing = { 1 } }");
  CParticleSystemInstance instance;
  instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  // The requested 5 is cut to the definition's MaxEmitScalar of 2.
  instance.SetEmitter(nullptr, nullptr, At(0, 0, 0), {0, 0, 0}, 0xFFFFFFFFu, 5.0f, 1.0f);
  EXPECT_EQ(instance.fEmitScalar, 2.0f);
  // The emitter jumps by one unit here, so a velocity derived from its movement would differ from
  // the (1, 2, 3) handed in. Half a second at 100 per second would also have emitted about 50
  // particles.
  instance.SetEmitter(nullptr, nullptr, At(1, 0, 0), {1, 2, 3}, 0xFFFFFFFFu, 0.0f, 1.0f);
  instance.Update(0.5f);
  EXPECT_EQ(instance.uLiveCount, 0u);
  EXPECT_EQ(instance.vEmitterVelocity, TVector3(1, 2, 3)) << "not recomputed while the emitter is off";
}

TEST(ParticleInstance, EmitterVelocityFollowsTheNode) {
  CParticleTestContext context;
  CCompiledPsys def("MaxParticlesLowDetail = 5");
  CXFormNode node;
  node.SetLocalTransform(At(0, 0, 0), true);
  CParticleSystemInstance instance;
  // The transform given to Build is an offset from the node, so the emitter starts at (1, 0, 0)
  // while the node is at the origin.
  instance.Build(def.pDef, &node, At(1, 0, 0), 1.0f);
  EXPECT_EQ(instance.vEmitterWorldPos, TVector3(1, 0, 0));
  // The node moves 0.33 in a step of 0.033, which is 10 units per second.
  node.SetLocalTransform(At(0, 0.33f, 0), true);
  instance.Update(0.033f);
  EXPECT_NEAR(instance.vEmitterVelocity.y, 10.0f, 1e-3f);
  // Without a step time there is no velocity to derive (rather than an
  // infinite one).
  GetParticleManager().SetFrameContext(nullptr, nullptr, 0.0f);
  node.SetLocalTransform(At(0, 1, 0), true);
  // The velocity is derived with the step time of the frame context, not with the argument of
  // Update: 0.033 is passed here and the velocity is still zero.
  instance.Update(0.033f);
  EXPECT_EQ(instance.vEmitterVelocity, TVector3(0, 0, 0));
}

TEST(ParticleInstance, TaggedSystemsDrawOnlyParticlesWhoseOwnerWasDrawn) {
  CParticleTestContext context;
  CParticleScene scene;
  CCompiledPsys def("Name = tagged\nTagRender\nMaxParticlesLowDetail = 8\nStandardRenderer = {}");
  CParticleSystemInstance instance;
  instance.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  ParticleTagList owner;
  // A particle without an owner is left out of the tagged pass in both draws below.
  MakeParticle(instance, {10, 0, 0});
  MakeParticle(instance, {12, 0, 0}, 0xFFFFFFFFu, &owner);
  GetParticleManager().DrawTagged(&scene.rm);
  EXPECT_EQ(RM::Deferred(scene.rm).size(), 0u) << "the owner was not drawn this frame";
  // The owner counts as drawn when its stamp equals the scene's current one.
  owner.Stamp(scene.Stamp());
  GetParticleManager().DrawTagged(&scene.rm);
  EXPECT_EQ(RM::Deferred(scene.rm).size(), 1u) << "only the particle with an owner";
}

TEST(ParticleInstance, TaggedPassDrawsNewestFirst) {
  CParticleTestContext context;
  CParticleScene scene;
  CCompiledPsys def("TagRender\nMaxParticlesLowDetail = 8\nStandardRenderer = {}");
  ParticleTagList owner;
  owner.Stamp(scene.Stamp());
  CParticleSystemInstance older, newer;
  older.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  newer.Build(def.pDef, nullptr, At(0, 0, 0), 1.0f);
  // Both particles share a position and an owner, so distance cannot decide the order, and the
  // colours tell them apart in the output. The instance built last is expected first.
  MakeParticle(older, {10, 0, 0}, 0xFF0000FFu, &owner);
  MakeParticle(newer, {10, 0, 0}, 0xFFFF0000u, &owner);
  owner.Stamp(scene.Stamp());
  GetParticleManager().DrawTagged(&scene.rm);
  ASSERT_EQ(RM::Deferred(scene.rm).size(), 2u);
  EXPECT_EQ(RM::DeferredVertices(scene.rm)[static_cast<size_t>(RM::Deferred(scene.rm)[0].iB)].diffuse, 0xFFFF0000u);
  EXPECT_EQ(RM::DeferredVertices(scene.rm)[static_cast<size_t>(RM::Deferred(scene.rm)[1].iB)].diffuse, 0xFF0000FFu);
}

TEST(ParticleManager, ModuleAndGlobalLookups) {
  CParticleTestContext context;
  CParticleManager& m = GetParticleManager();
  // Module lookup ignores case, while GetName returns the module's own spelling.
  ASSERT_NE(m.FindModule("volumegenerator"), nullptr);
  EXPECT_STREQ(m.FindModule("volumegenerator")->GetName(), "VolumeGenerator");
  EXPECT_EQ(m.FindModule("NoSuchModule"), nullptr);
  // Bit 0x10 is not set by any text; a definition made elsewhere may hold it.
  CCompiledPsys text("Name = Rain");
  // The header alone is enough here, since this definition has no module blocks. The instance
  // points into these bytes, so the vector is declared first and destroyed last.
  std::vector<uint8_t> bytes(text.Bytes(), text.Bytes() + PsysLayout::kHeaderSize);
  // This replaces the whole option word, not just one bit.
  StoreU32(bytes.data() + PsysLayout::kOptions, PsysOption::GlobalSystem);
  CParticleSystemInstance plain, global;
  plain.Build(text.pDef, nullptr, At(0, 0, 0), 1.0f);
  // The name matches, but a system without the global bit is not found.
  EXPECT_EQ(m.FindGlobalSystem("rain"), nullptr);
  global.Build(reinterpret_cast<const ParticleSystemDef*>(bytes.data()), nullptr, At(0, 0, 0), 1.0f);
  EXPECT_EQ(m.FindGlobalSystem("RAIN"), &global);
}

TEST(ParticleInstance, CreateByNameFromResourcesOrTheMesh) {
  CParticleTestContext context;
  int dust = context.resources.AddPsys("data/particles/dust.psys", "Name = Dust\nMaxParticlesLowDetail = 3");
  CParticleSystemInstance a;
  // Paths are compared without regard to case, and the instance remembers the resource id that
  // AddPsys returned.
  EXPECT_TRUE(a.CreateByName("DATA/particles/DUST.psys", nullptr, At(0, 0, 0), 1.0f));
  EXPECT_EQ(a.iResourceId, dust);
  EXPECT_STREQ(a.pDefinition->GetName(), "Dust");

  CXFormNode mesh;
  CCompiledPsys stored("Name = Torch\nMaxParticlesLowDetail = 2");
  // The mesh's definition is used in place, not copied, so it has to outlive the instance. A
  // resource id of -1 marks a system that did not come from a file.
  context.meshes.systems[&mesh].push_back(stored.pDef);
  CParticleSystemInstance b;
  EXPECT_TRUE(b.CreateByName("torch", &mesh, At(0, 0, 0), 1.0f));
  EXPECT_EQ(b.iResourceId, -1);
  EXPECT_EQ(b.pDefinition, stored.pDef);
  EXPECT_EQ(b.pEmitterMeshInstance, &mesh);

  CParticleSystemInstance c;
  EXPECT_FALSE(c.CreateByName("missing.psys", &mesh, At(0, 0, 0), 1.0f));
  EXPECT_FALSE(c.IsBuilt());
  // A failed creation leaves an instance that can still be updated and that refuses new particles
  // with -1.
  c.Update(0.1f);
  EXPECT_EQ(MakeParticle(c, {0, 0, 0}), -1);
}

TEST(ParticleManager, ReloadAllReadsTheFilesAgain) {
  CParticleTestContext context;
  int index = context.resources.AddPsys("fire.psys", "Name = Before\nMaxParticlesLowDetail = 3");
  CParticleSystemInstance instance;
  ASSERT_TRUE(instance.Create(index, nullptr, At(0, 0, 0), 1.0f));
  MakeParticle(instance, {0, 0, 0});
  context.resources.SetText(index, "Name = After\nMaxParticlesLowDetail = 3");
  GetParticleManager().ReloadAll();
  EXPECT_STREQ(instance.pDefinition->GetName(), "After");
  EXPECT_EQ(instance.uLiveCount, 0u) << "particles alive at the reload are dropped";
  // One load came from Create and one from the reload.
  EXPECT_EQ(context.resources.vEntries[static_cast<size_t>(index)].iLoads, 2);
}
