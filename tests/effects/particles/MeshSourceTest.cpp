// Particle systems meet mesh instances: definitions stored in the mesh an
// instance shows, texture-animation art, and particles lit by the world's
// lights at creation.
#include <gtest/gtest.h>

#include "effects/particles/ParticleSystemInstance.h"
#include "ParticleTestUtil.h"
#include "effects/particles/MeshParticleSource.h"
#include "effects/particles/WorldParticleHooks.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "support/TestMeshes.h"

namespace {
// A compiled definition as a mesh stores it (its last block is empty, so
// it ends at that block's offset).
std::vector<uint8_t> StoredSystem(const char* name, int32_t material = -1) {
  CCompiledPsys def(std::string("Name = ") + name +
                    "\nMaxParticlesLowDetail = 4\nAlphaFunction = { 255 }\nStandardRenderer = {}");
  std::vector<uint8_t> bytes(def.Bytes(), def.Bytes() + def->GetBlockOffset(1));
  StoreI32(bytes.data() + PsysLayout::kMaterial, material);
  return bytes;
}

// Installs the real mesh side in place of the test double.
struct CRealMeshSource {
  CMeshInstanceParticleSource source;
  CRealMeshSource() { GetParticleManager().SetMeshSource(&source); }
  ~CRealMeshSource() { GetParticleManager().SetMeshSource(nullptr); }
};
}  // namespace

TEST(MeshParticleSource, ASystemStoredInTheMeshIsFoundThroughItsInstance) {
  CParticleTestContext context;
  CRealMeshSource real;
  MeshDescription d = testmesh::Square("torchpost", 3);
  std::vector<uint8_t> damaged = StoredSystem("Torch");
  StoreU32(damaged.data() + PsysLayout::kModuleCount, 0x10000000u);
  testmesh::AddAttribute(d, kMeshParticleSystemAttribute, damaged);  // passed over
  testmesh::AddAttribute(d, kMeshParticleSystemAttribute, StoredSystem("Smoke"));
  testmesh::AddAttribute(d, kMeshParticleSystemAttribute, StoredSystem("Torch", 0));
  testmesh::AddAttribute(d, meshattr::kTextureAnimation, testmesh::TextureAnimation("flame", 0, {2, 1}));
  auto mesh = testmesh::Build(d);
  CMeshInstance instance;
  ASSERT_TRUE(testmesh::Bind(instance, mesh.get()));

  EXPECT_TRUE(real.source.IsMeshInstance(&instance));
  CXFormNode plain;
  EXPECT_FALSE(real.source.IsMeshInstance(&plain));
  EXPECT_EQ(real.source.FindMeshSystem(&plain, "torch"), nullptr);
  EXPECT_EQ(real.source.FindMeshSystem(&instance, "lantern"), nullptr);
  const ParticleSystemDef* torch = real.source.FindMeshSystem(&instance, "TORCH");
  ASSERT_NE(torch, nullptr);
  EXPECT_EQ(torch->Bytes(), mesh->vAttributes[2].vData.data()) << "read in place, the damaged one skipped";

  // Built by name through the instance; its art is the animation's frames
  // and then the face texture it drives.
  CParticleSystemInstance system;
  ASSERT_TRUE(system.CreateByName("torch", &instance, TTransform::Identity(), 1.0f));
  EXPECT_EQ(system.pDefinition, torch);
  EXPECT_EQ(system.pEmitterMeshInstance, &instance);
  ASSERT_EQ(real.source.GetTextureAnimationCount(&instance), 1);
  std::vector<CTexture*> want = {mesh->GetSlotTexture(2), mesh->GetSlotTexture(1), mesh->GetSlotTexture(0)};
  EXPECT_EQ(system.vTextures, want);
  ASSERT_NE(want[0], nullptr);

  std::vector<CTexture*> none;
  real.source.AppendTextureAnimation(&instance, 1, none);
  real.source.AppendTextureAnimation(&instance, -1, none);
  real.source.AppendTextureAnimation(&plain, 0, none);
  EXPECT_TRUE(none.empty());
}

TEST(WorldParticleHooks, LightsAtThePointScaleANewParticle) {
  CLightManager lights(nullptr);
  TVector3 rgb(9, 9, 9);
  EXPECT_FALSE(SumLightColour(nullptr, {0, 0, 0}, {0, 0, 1}, rgb));
  EXPECT_FALSE(SumLightColour(&lights, {0, 0, 0}, {0, 0, 1}, rgb)) << "no lights at all";
  EXPECT_EQ(rgb, TVector3(9, 9, 9));

  // A directional light shining down and an ambient light only around the
  // origin.
  TTransform down = TTransform::Identity();
  down.rot.rows[0].Set(0, 0, -1);
  down.rot.rows[1].Set(0, 1, 0);
  down.rot.rows[2].Set(1, 0, 0);
  down.origin.Set(0, 0, 100);
  CDirectionalLight sun({0.5f, 0.25f, 1.0f}, down, lightflag::kOn, 0, 0, 0, 0);
  CAmbientLight glow({0.25f, 0.25f, 0.25f}, TAabb({-1, -1, -1}, {1, 1, 1}), lightflag::kOn, 0.0f);
  lights.AddLight(&sun);
  lights.AddLight(&glow);
  ASSERT_TRUE(SumLightColour(&lights, {0, 0, 0}, {0, 0, 1}, rgb));
  EXPECT_EQ(rgb, TVector3(0.75f, 0.5f, 1.25f));
  ASSERT_TRUE(SumLightColour(&lights, {50, 0, 0}, {0, 0, 1}, rgb));
  EXPECT_EQ(rgb, TVector3(0.5f, 0.25f, 1.0f)) << "the ambient box is left behind";
  ASSERT_TRUE(SumLightColour(&lights, {50, 0, 0}, {0, 0, -1}, rgb));
  EXPECT_EQ(rgb, TVector3(0, 0, 0)) << "a surface turned away is dark";
}
