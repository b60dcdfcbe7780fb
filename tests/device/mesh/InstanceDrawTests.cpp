// Mesh instances drawn through the render manager onto the null device:
// registration, the buffer build, the shader choice and what the instance
// hands the shaders (lights, bones, sections).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "scene/lightmap/Lightmaps.h"
#include "scene/texture/Texture.h"
#include "core/math/CameraView.h"
#include "device/d3d/NullRasterizer.h"
#include "device/mesh/MeshInstanceDraw.h"
#include "device/shaders/DynamicShader.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshSection.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/render/RenderManager.h"
#include "support/DeviceMeshFixture.h"
#include "support/SkinnedSheet.h"

using namespace gfx;

namespace {
class InstanceDrawTest : public NullRasterizerTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BuildMesh(BentSheet(true), mesh));
    lights.AddLight(&ambient);
    lights.AddLight(&sun);
    camera.near = 1.0f;
    camera.far = 100.0f;
    camera.SetFov(1.2f);
    SetMeshInstanceDeviceRegistration(true);
    SetMeshInstanceRegistrationTarget(rasterizer.get());
  }
  void TearDown() override {
    SetMeshInstanceDeviceRegistration(false);
    SetMeshInstanceRegistrationTarget(nullptr);
    GetMeshDrawServices() = MeshDrawServices();
    NullRasterizerTest::TearDown();
  }
  size_t Count(Call call) const {
    size_t n = 0;
    for (const CallRecord& c : rasterizer->Device()->calls) n += c.call == call;
    return n;
  }
  // One pass of the render manager drawing the instance.
  void DrawFrame(CRenderManager& rm, CMeshInstance& inst) {
    ASSERT_TRUE(rm.BeginScene(nullptr, nullptr, true));
    rm.DrawMesh(&inst);
    rm.FlushSortedPrimitives();
    rm.EndScene();
    rasterizer->EndFrame();
  }

  ShadedMesh mesh;
  CLightManager lights{nullptr};
  CAmbientLight ambient{TVector3(0.3f, 0.3f, 0.3f), TAabb(TVector3(-100, -100, -100), TVector3(100, 100, 100)),
                        lightflag::kOn, 0.0f};
  CDirectionalLight sun{TVector3(0.5f, 0.5f, 0.45f), TTransform::Identity(), lightflag::kOn, 0, 0, 0, 0};
  CameraView camera;
};

TEST_F(InstanceDrawTest, LitSkinnedTexturedInstanceDrawsFromItsBuffers) {
  ASSERT_NE(mesh.pSections, nullptr);
  const uint32_t sections = mesh.pSections->GetSectionCount();
  ASSERT_GE(sections, 2u);  // one per texture
  CMeshInstance inst;
  ASSERT_TRUE(inst.InitFromMesh(&mesh, false, false, false, 0, 0, nullptr, false, nullptr));
  // The root registered itself: it waits for its mesh's buffers.
  ASSERT_EQ(rasterizer->PendingInstances().size(), 1u);
  EXPECT_NE(inst.pDeviceData, nullptr);
  TTransform bend = TTransform::Identity();
  bend.rot.RotateAboutZ(0.6f);
  bend.origin.Set(-0.8f, 0.4f, 0.0f);
  inst.GetSkeletonNodes()[1].SetAnimatedTransform(bend, false);

  CRenderManager rm;
  Dev().ClearCalls();
  rm.Attach(rasterizer.get(), camera, nullptr, &lights, 0);
  // The first frame built the buffers and freed the placeholder.
  EXPECT_TRUE(rasterizer->PendingInstances().empty());
  EXPECT_EQ(inst.pDeviceData, nullptr);
  ASSERT_NE(mesh.pDeviceData, nullptr);
  const size_t built = Count(Call::CreateBuffer);
  EXPECT_GE(built, 2u);  // a vertex and an index buffer

  for (int frame = 0; frame < 2; ++frame) {
    Dev().ClearCalls();
    DrawFrame(rm, inst);
    EXPECT_EQ(Count(Call::CreateBuffer), 0u) << frame;  // built once
    EXPECT_EQ(Count(Call::DrawIndexedPrimitive), size_t(sections)) << frame;
    EXPECT_EQ(Count(Call::DrawIndexedPrimitiveUP), 0u) << frame;  // nothing went the software way
  }

  auto* shader = dynamic_cast<CDynamicShader*>(rasterizer->CurrentShader());
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->GetKey(), (DynamicShaderKey{4, 2, 2, 1, 0, 1, 1}));
  EXPECT_NE(Dev().GetTexture(0), nullptr);

  // The lights the render manager chose reach the program: the ambient
  // light's level in place of the full-bright default.
  const float* a = Dev().GetVertexShaderConstant(uint32_t(shader->GetLocation("c_ambient_light")));
  EXPECT_NEAR(a[0], 0.3f, 0.01f);
  EXPECT_NEAR(a[3], 1.0f, 0.001f);
  const float* d = Dev().GetVertexShaderConstant(uint32_t(shader->GetDirectionalSlot(0, 1)));
  EXPECT_NEAR(d[0], 0.5f, 0.01f);

  // The tip bone's skin transform sits in its palette registers.
  const SkinData& skin = *mesh.pSkin;
  const std::vector<int32_t>* bones = skin.GetPaletteBones(uint32_t(skin.GetSectionPalette(sections - 1)));
  ASSERT_NE(bones, nullptr);
  int at = -1;
  for (size_t i = 0; i < bones->size(); ++i)
    if ((*bones)[i] == 1) at = int(i);
  ASSERT_GE(at, 0);
  TMatrix4 m;
  inst.GetSkeletonNodes()[1].GetSkin().ToMatrix4(m);
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(Dev().GetVertexShaderConstant(uint32_t(3 * at + row))[k], m.m[k * 4 + row], 1e-5f) << row << k;
}

TEST_F(InstanceDrawTest, DescriptionFollowsTheInstance) {
  CMeshInstance inst;
  ASSERT_TRUE(inst.InitFromMesh(&mesh, false, false, false, 0, 0, nullptr, false, nullptr));
  inst.afColourScale[1] = 0.5f;
  inst.SetOpacity(0.25f, false);
  TTransform place = TTransform::Identity();
  place.origin.Set(3, 4, 5);
  inst.SetLocalTransform(place, true);
  inst.vTextureTransforms[1].origin.Set(0.5f, 0.25f, 0);

  MeshDrawScratch scratch;
  DeviceMeshDraw d;
  ASSERT_TRUE(DescribeMeshInstanceDraw(&inst, nullptr, d, &scratch));
  EXPECT_EQ(d.pInstance, &inst);
  EXPECT_EQ(d.pMesh, &mesh);
  EXPECT_EQ(d.pDeviceData, &inst.pDeviceData);
  EXPECT_EQ(d.world.origin.z, 5.0f);
  EXPECT_EQ(d.afColor[1], 0.5f);
  EXPECT_EQ(d.afColor[3], 1.0f);  // the opacity is not counted twice
  EXPECT_EQ(d.fOpacity, 0.25f);
  EXPECT_TRUE(d.facts.bSkinned);
  EXPECT_EQ(d.uSkinMatrixCount, 2u);
  EXPECT_EQ(d.pCornerColors, inst.GetCornerColours());
  ASSERT_EQ(d.uTextureTransformCount, 2u);
  EXPECT_EQ(d.pTextureTransforms[1].At(3, 0), 0.5f);
  // No light selection and no attached lights: no list of its own.
  EXPECT_FALSE(d.bOwnLights);
  // Without a light-map set the instance draws without one.
  EXPECT_EQ(d.pLightmapFaces, nullptr);
  EXPECT_FALSE(d.facts.bHasLightmaps);
  EXPECT_EQ(d.pSectionVisible, nullptr);
  {
    // A whole set (a face entry for every face, the root's pages) is carried
    // all together; a short table is not.
    std::vector<LightmapFaceEntry> faces(mesh.uFaceCount);
    faces[0].iPage = 0;
    CTexture page;
    inst.pLightmapTable = faces.data();
    inst.uLightmapFaceCount = mesh.uFaceCount;
    inst.vLightmapTextures.push_back(&page);
    ASSERT_TRUE(DescribeMeshInstanceDraw(&inst, nullptr, d, &scratch));
    EXPECT_EQ(d.pLightmapFaces, faces.data());
    EXPECT_EQ(d.uLightmapTextureCount, 1u);
    EXPECT_EQ(d.ppLightmapTextures[0], &page);
    EXPECT_TRUE(d.facts.bHasLightmaps);
    inst.uLightmapFaceCount = mesh.uFaceCount - 1;
    ASSERT_TRUE(DescribeMeshInstanceDraw(&inst, nullptr, d, &scratch));
    EXPECT_FALSE(d.facts.bHasLightmaps);
    // The table and page belong to this test, not to the instance.
    inst.pLightmapTable = nullptr;
    inst.uLightmapFaceCount = 0;
    inst.vLightmapTextures.clear();
  }
  // Without a mesh there is nothing to draw.
  CMeshInstance empty;
  EXPECT_FALSE(DescribeMeshInstanceDraw(&empty, nullptr, d, &scratch));
  EXPECT_FALSE(DescribeMeshInstanceDraw(nullptr, nullptr, d, nullptr));
}

TEST_F(InstanceDrawTest, SectionObjectsDrawOnlyWhatThePassStamped) {
  CMeshInstance inst;
  ASSERT_TRUE(inst.InitFromMesh(&mesh, false, false, false, 0, 0, nullptr, false, nullptr));
  inst.CreateSectionObjects(nullptr);
  const auto& objects = inst.GetSectionObjects();
  ASSERT_GE(objects.size(), 2u);
  static uint32_t stamp = 7;
  GetMeshDrawServices().pfnGetPassStamp = [] { return stamp; };
  objects[1]->iFrameNumber = 7;
  objects[0]->iFrameNumber = 6;

  MeshDrawScratch scratch;
  DeviceMeshDraw d;
  ASSERT_TRUE(DescribeMeshInstanceDraw(&inst, nullptr, d, &scratch));
  ASSERT_NE(d.pSectionVisible, nullptr);
  EXPECT_EQ(d.pSectionVisible[0], 0);
  EXPECT_EQ(d.pSectionVisible[1], 1);

  CMeshInstance* owner = nullptr;
  int index = -1;
  EXPECT_TRUE(DescribeMeshSection(objects[1].get(), owner, index));
  EXPECT_EQ(owner, &inst);
  EXPECT_EQ(index, 1);
  CMeshSection stray;  // names no instance
  EXPECT_FALSE(DescribeMeshSection(&stray, owner, index));
  EXPECT_FALSE(DescribeMeshSection(nullptr, owner, index));

  ASSERT_TRUE(rasterizer->BeginFrame());
  rasterizer->SetCamera(camera, nullptr);
  Dev().ClearCalls();
  rasterizer->DrawMeshInstance(&inst, 1);
  EXPECT_EQ(Count(Call::DrawIndexedPrimitive), 1u);
  Dev().ClearCalls();
  rasterizer->DrawMeshSection(objects[0].get(), nullptr);
  EXPECT_EQ(Count(Call::DrawIndexedPrimitive), 1u);
  stamp = 8;  // a new pass that found none of them
  Dev().ClearCalls();
  EXPECT_FALSE(rasterizer->DrawMeshInstance(&inst, 1));
  EXPECT_EQ(Count(Call::DrawIndexedPrimitive), 0u);
  rasterizer->EndScene();
  rasterizer->EndFrame();
}

TEST_F(InstanceDrawTest, TreeAndRegistration) {
  // A two-level tree built by hand: the root, a child, the child's child.
  auto strip = MakeStripMesh({1, 2});
  CMeshInstance root;
  ASSERT_TRUE(root.InitFromMesh(strip.get(), false, false, false, 0, 0, nullptr, false, nullptr));
  auto* child = new CMeshInstance();
  auto* grandchild = new CMeshInstance();
  ASSERT_TRUE(child->InitFromMesh(strip.get(), false, false, false, 0, 0, nullptr, false, &root));
  ASSERT_TRUE(grandchild->InitFromMesh(strip.get(), false, false, false, 0, 0, nullptr, false, child));
  root.vChildInstances.push_back({child, -1});
  child->vChildInstances.push_back({grandchild, -1});
  root.vChildInstances.push_back({nullptr, -1});  // an internal child mesh
  std::vector<CMeshInstance*> tree;
  CollectMeshInstanceTree(grandchild, tree);
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(tree[0], &root);
  EXPECT_EQ(tree[1], child);
  EXPECT_EQ(tree[2], grandchild);
  // Only the root registered; a switched-off registration registers nothing.
  EXPECT_EQ(rasterizer->PendingInstances().size(), 1u);
  EXPECT_EQ(rasterizer->PendingInstances()[0], &root);
  SetMeshInstanceDeviceRegistration(false);
  CMeshInstance unregistered;
  ASSERT_TRUE(unregistered.InitFromMesh(strip.get(), false, false, false, 0, 0, nullptr, false, nullptr));
  EXPECT_EQ(rasterizer->PendingInstances().size(), 1u);
  EXPECT_EQ(unregistered.pDeviceData, nullptr);
}
}  // namespace
