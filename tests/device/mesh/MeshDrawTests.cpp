// Mesh buffers, dynamic shaders and mesh drawing on the null device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/math/CameraView.h"
#include "device/d3d/NullRasterizer.h"
#include "device/shaders/DynamicShader.h"
#include "scene/render/RenderManager.h"
#include "device/texcache/FixedTextureCache.h"
#include "support/DeviceMeshFixture.h"
#include "support/TempDir.h"

using namespace gfx;

namespace {
// Most tests fill a DeviceMeshDraw by hand, run it on the null device and then read back its call
// log, shader constants and buffer contents.
class MeshTest : public NullRasterizerTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    camera.view = TTransform::Identity();
  }
  // The draw services are one shared object, so the defaults are put back for the tests that
  // follow.
  void TearDown() override {
    GetMeshDrawServices() = MeshDrawServices();
    NullRasterizerTest::TearDown();
  }
  // pInstance is only the address of an int in tokens, enough to tell two draws apart but never to
  // be read as an instance. token must be 0 to 7. The origin moves the mesh ahead of the camera,
  // which looks along +x. The result keeps a pointer to mesh, so the mesh must outlive it.
  DeviceMeshDraw Describe(ShadedMesh& mesh, int token) {
    DeviceMeshDraw d;
    d.pMesh = &mesh;
    d.pInstance = reinterpret_cast<CMeshInstance*>(&tokens[size_t(token)]);
    d.world.origin = TVector3(2, -1, -0.5f);
    return d;
  }
  // Returns the indexed draws logged since the last ClearCalls, in call order. Without a clear in
  // between, later counts include the earlier draws.
  std::vector<CallRecord> Draws() {
    std::vector<CallRecord> out;
    for (const CallRecord& c : Dev().calls)
      if (c.call == Call::DrawIndexedPrimitive) out.push_back(c);
    return out;
  }
  CameraView camera;
  int tokens[8] = {};
};

TEST_F(MeshTest, BufferClassTable) {
  struct Row {
    int size;
    uint32_t format;
    bool software;
  };
  // The row number is the buffer type. From type 2 on the types come in pairs, first the hardware
  // class and then the software class with the same layout. Types 8 and 9 have vertex format 0 and
  // are the ones used with skinned shaders below.
  const Row rows[] = {{40, 0x2C4, false}, {20, 0xC2, false},  {32, 0x112, false}, {32, 0x112, true},
                      {36, 0x152, false}, {36, 0x152, true},  {40, 0x212, false}, {40, 0x212, true},
                      {40, 0, false},     {40, 0, true}};
  for (int t = 0; t < 10; ++t) {
    CBufferInterface* c = rasterizer->BufferClasses().GetBufferClass(t);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetBufferType(), t);
    EXPECT_EQ(c->GetVertexSize(), rows[t].size);
    EXPECT_EQ(c->GetVertexFormat(), rows[t].format);
    EXPECT_EQ(c->IsSoftware(), rows[t].software);
  }
}

// Mesh a has two sections of 3 quads, each 6 faces and 18 unshared corners, so b starts after 36
// vertices and 12 faces. The last index of b's 10 faces is therefore 36 + 29 = 65.
TEST_F(MeshTest, TwoMeshesShareOneBatchAndItsBuffers) {
  auto a = MakeStripMesh({2, 3});
  auto b = MakeStripMesh({1, 5});
  DeviceMeshDraw da = Describe(*a, 0), db = Describe(*b, 1);
  rasterizer->BufferClasses().BuildMeshBuffers({&da, &db});
  SectionDrawInfo ia0, ia1, ib0;
  ASSERT_TRUE(rasterizer->BufferClasses().GetSectionDrawInfo(*a, 0, 0, ia0));
  ASSERT_TRUE(rasterizer->BufferClasses().GetSectionDrawInfo(*a, 1, 0, ia1));
  ASSERT_TRUE(rasterizer->BufferClasses().GetSectionDrawInfo(*b, 0, 0, ib0));
  EXPECT_EQ(ia0.pVertexBuffer, ib0.pVertexBuffer);
  EXPECT_EQ(ia0.pIndexBuffer, ib0.pIndexBuffer);
  EXPECT_EQ(ia1.uFirstVertex, 18u);  // six faces of three corners
  EXPECT_EQ(ib0.uFirstVertex, 36u);
  EXPECT_EQ(ib0.uFirstFace, 12u);
  EXPECT_EQ(rasterizer->BufferClasses().GetPool(2)->vVertexBuffers.size(), 1u);
  // Indices are absolute positions in the shared buffer.
  const uint16_t* idx = reinterpret_cast<const uint16_t*>(ib0.pIndexBuffer->Data()) + 3 * ib0.uFirstFace;
  EXPECT_EQ(idx[0], 36);
  EXPECT_EQ(idx[29], 36 + 29);
  // A second build leaves meshes with data alone.
  rasterizer->BufferClasses().BuildMeshBuffers({&da});
  // The count stays at two: building a again neither adds a second entry nor drops b.
  EXPECT_EQ(rasterizer->BufferClasses().RegisteredMeshes().size(), 2u);
}

TEST_F(MeshTest, BatchesSplitAtSectionsSoSixteenBitIndicesHold) {
  // Three sections of 16,000 faces (48,000 vertices) each: two together pass
  // the 65,535 vertices of one buffer, so every section gets its own.
  auto mesh = MakeStripMesh({3, 8000});
  DeviceMeshDraw d = Describe(*mesh, 0);
  rasterizer->BufferClasses().BuildMeshBuffers({&d});
  const auto* pool = rasterizer->BufferClasses().GetPool(2);
  EXPECT_EQ(pool->vVertexBuffers.size(), 3u);
  for (uint32_t s = 0; s < 3; ++s) {
    SectionDrawInfo info;
    ASSERT_TRUE(rasterizer->BufferClasses().GetSectionDrawInfo(*mesh, s, 0, info));
    EXPECT_LT(info.uFirstVertex + 48000u, 65535u);
    // 21,845 is 65,535 / 3, the number of faces that reaches the vertex limit when each face has
    // three corners of its own.
    EXPECT_LE(info.uFirstFace + 16000u, 21845u);
  }
  for (uint32_t used : pool->vUsedVertices) EXPECT_LT(used, 65535u);
  for (uint32_t used : pool->vUsedFaces) EXPECT_LT(used, 21845u);
}

// One frame has 2 quads, thus 4 faces and 12 vertices, and the frames are stored one after the
// other: frame 2 starts at 2 * 12 = 24. The float at byte 8 of each 32-byte vertex is z, which has
// to differ between the frames; equal values would mean that one frame was copied twice.
TEST_F(MeshTest, MorphFramesGetACopyEach) {
  auto mesh = MakeStripMesh({1, 2, 3});
  DeviceMeshDraw d = Describe(*mesh, 0);
  rasterizer->BufferClasses().BuildMeshBuffers({&d});
  SectionDrawInfo f0, f2;
  ASSERT_TRUE(rasterizer->BufferClasses().GetSectionDrawInfo(*mesh, 0, 0, f0));
  ASSERT_TRUE(rasterizer->BufferClasses().GetSectionDrawInfo(*mesh, 0, 2, f2));
  EXPECT_EQ(f2.uFirstVertex, 24u);
  float z0, z2;
  std::memcpy(&z0, f0.pVertexBuffer->Data() + 32 * f0.uFirstVertex + 8, 4);
  std::memcpy(&z2, f2.pVertexBuffer->Data() + 32 * f2.uFirstVertex + 8, 4);
  EXPECT_FLOAT_EQ(z2 - z0, 1.0f);
}

TEST_F(MeshTest, SkinWeightsUseFourNormalisedAndClampMissingBones) {
  auto mesh = MakeStripMesh({1, 1, 1, 1.0f, 1.0f, 6});
  SkinData& skin = *mesh->pSkin;
  // Vertex 0: five weights, the fifth ignored; bone 5 is in no palette.
  skin.vWeights.erase(skin.vWeights.begin(), skin.vWeights.begin() + 2);
  std::vector<SkinWeight> five(5);
  const float w[5] = {1, 1, 2, 0, 4};
  for (int k = 0; k < 5; ++k) five[k].uBone = uint16_t(k), five[k].fWeight = w[k];
  five[3].uBone = 5;
  skin.vWeights.insert(skin.vWeights.begin(), five.begin(), five.end());
  // Vertex 0 went from two weights to five, so the start of every later vertex moves up by three.
  // The loop skips entry 0, which stays at the front.
  for (size_t v = 1; v < skin.vWeightStart.size(); ++v) skin.vWeightStart[v] = uint16_t(skin.vWeightStart[v] + 3);
  skin.vPalettes = {{0, 1, 2, 3}};
  skin.vSectionPalette = {0};
  skin.iPaletteSize = 4;
  uint8_t weights[4], indices[4];
  // The first four weights 1, 1, 2, 0 sum to 4, and the fractions are cut off, not rounded: 255 /
  // 4 gives 63 and 255 / 2 gives 127. Counting the fifth weight would make the sum 8 and the first
  // byte 31. An index is the bone's palette position times three, the first register of its
  // matrix, so positions 0, 1 and 2 become 0, 3 and 6.
  WriteSkinWeights(*mesh, 0, 0, weights, indices);
  // x is byte 2, y byte 1, z byte 0, w byte 3.
  EXPECT_EQ(weights[2], 63);   // 1 / 4
  EXPECT_EQ(weights[1], 63);
  EXPECT_EQ(weights[0], 127);  // 2 / 4
  EXPECT_EQ(weights[3], 0);
  EXPECT_EQ(indices[2], 0);
  EXPECT_EQ(indices[1], 3);
  EXPECT_EQ(indices[0], 6);
  EXPECT_EQ(indices[3], 0);  // bone 5 is not in the palette: position 0, not -3
  mesh->SetSkinData(nullptr);
  WriteSkinWeights(*mesh, 0, 0, weights, indices);
  // Without skin data the full weight goes into the w byte.
  EXPECT_EQ(weights[3], 0xFF);
}

TEST_F(MeshTest, StandardKeyLinksWithTheRegisterLayout) {
  DynamicShaderKey key{4, 2, 2, 1, 0, 1, 1};
  EXPECT_EQ(key.Number(), 3404);
  CDynamicShader* s = FindOrCreateDynamicShader(rasterizer.get(), key);
  ASSERT_NE(s, nullptr);
  // The shader id is the key number plus 8.
  EXPECT_EQ(s->GetShaderId(), 3412);
  // Each bone takes three registers, so 24 bones fill 72 of them.
  EXPECT_EQ(s->GetPaletteSize(), 24);
  EXPECT_EQ(s->GetBufferType(), 8);
  EXPECT_TRUE(s->bHardware);
  // Handles from kFirstProgramHandle upwards are linked programs, which tells them apart from
  // fixed vertex format codes.
  EXPECT_GE(s->GetVertexFormat(), kFirstProgramHandle);
  EXPECT_EQ(GetShader(rasterizer->Shaders(), 3412), s);
  // Registers 0 to 72 hold the bones; every named constant lies above them.
  for (const char* name : VertexConstantNames()) {
    int at = s->GetLocation(name);
    // A constant that the linked program does not use has location -1 and is passed over; the
    // specular directional light below is one.
    if (at >= 0) {
      EXPECT_TRUE(at > 72 && at < 96) << name << " at " << at;
    }
  }
  for (int k = 0; k < 2; ++k) {
    EXPECT_GT(s->GetDirectionalSlot(k, 0), 72);
    EXPECT_GT(s->GetPointSlot(k, 0), 72);
  }
  EXPECT_NE(s->GetDirectionalSlot(0, 0), s->GetDirectionalSlot(1, 0));
  EXPECT_EQ(s->GetLocation("c_dirlight_specular"), -1);
  // An unskinned key reads the 32-byte layout and has no palette.
  CDynamicShader* plain = FindOrCreateDynamicShader(rasterizer.get(), DynamicShaderKey{0, 1, 1, 0, 0, 0, 0});
  EXPECT_EQ(plain->GetBufferType(), 2);
  EXPECT_EQ(plain->GetPaletteSize(), 0);
}

TEST_F(MeshTest, KeysWithTheSameNumberGetTheirOwnShaders) {
  DynamicShaderKey a{4, 0, 0, 0, 0, 0, 0}, b{0, 1, 0, 0, 0, 0, 0};
  // Both keys give the same number, so the lookup has to compare the whole key. By number alone, b
  // would receive a's skinned shader and with it the wrong vertex layout.
  ASSERT_EQ(a.Number(), b.Number());
  CDynamicShader* sa = FindOrCreateDynamicShader(rasterizer.get(), a);
  CDynamicShader* sb = FindOrCreateDynamicShader(rasterizer.get(), b);
  EXPECT_NE(sa, sb);
  EXPECT_EQ(sa->GetBufferType(), 8);
  EXPECT_EQ(sb->GetBufferType(), 2);
  // Asking for a again after b was added must still return the first shader, not a new one.
  EXPECT_EQ(FindOrCreateDynamicShader(rasterizer.get(), a), sa);
}

TEST_F(MeshTest, LinkingFallsBackToSoftwareAndAFailedShaderIsNotDrawn) {
  system->script.bRefuseHardwarePrograms = true;
  CDynamicShader* soft = FindOrCreateDynamicShader(rasterizer.get(), DynamicShaderKey{4, 2, 2, 0, 0, 1, 1});
  EXPECT_FALSE(soft->bHardware);
  // Type 9 is the software counterpart of type 8, so the fallback also changes which buffers the
  // mesh is built into.
  EXPECT_EQ(soft->GetBufferType(), 9);
  EXPECT_NE(soft->GetVertexFormat(), 0u);
  system->script.bRefuseSoftwarePrograms = true;
  // The hardware refusal is still in force here, so both ways of linking fail. The key differs
  // from the first one, as the same key would only find the shader already made.
  CDynamicShader* none = FindOrCreateDynamicShader(rasterizer.get(), DynamicShaderKey{4, 1, 1, 0, 0, 1, 1});
  EXPECT_FALSE(none->bUsable);
  EXPECT_EQ(none->GetVertexFormat(), 0u);
  EXPECT_NE(GetShader(rasterizer->Shaders(), none->GetShaderId()), nullptr);  // stays in the table
}

TEST_F(MeshTest, TheLinkerCachesPrograms) {
  CDynamicShader* s = FindOrCreateDynamicShader(rasterizer.get(), DynamicShaderKey{4, 2, 2, 1, 0, 1, 1});
  CFragmentLinker* linker = CDynamicShader::GetLinker();
  ASSERT_NE(linker, nullptr);
  // Both counters are read after the shader was made, so any later rise would mean that the linker
  // did the work again.
  uint32_t builds = Dev().uProgramBuilds, compiles = linker->uCompiles;
  std::vector<int> fragments;
  s->BuildFragmentList(fragments);
  // The declaration, the fragment list and the reserved registers repeat what the shader was
  // linked with, and Link then hands back the same program handle.
  const uint32_t decl[] = {0, DeclElement(0, DECL_FLOAT3), DeclElement(1, DECL_FLOAT3), DeclElement(6, DECL_FLOAT2),
                           DeclElement(11, DECL_COLOR), DeclElement(12, DECL_COLOR), kDeclEnd};
  linker->ReserveConstants(0, 72);
  uint32_t handle = 0;
  ASSERT_EQ(linker->Link(&Dev(), decl, fragments.data(), &handle, 0), 0);
  EXPECT_EQ(handle, s->GetVertexFormat());
  EXPECT_EQ(Dev().uProgramBuilds, builds);
  EXPECT_EQ(linker->uCompiles, compiles);
  EXPECT_EQ(linker->uLookups, 1u);
  linker->DeleteShader(&Dev(), handle);
  // Link gave out the handle a second time, so this one delete must leave the program alive for
  // the shader that still uses it.
  EXPECT_EQ(Dev().ProgramCount(), 3u);  // the two fog programs and the shader's own
  // An unknown fragment fails the link.
  const int bad[] = {fragments[0], 9999, 0};
  EXPECT_LT(linker->Link(&Dev(), decl, bad, &handle, 0), 0);
}

struct SkinnedScene {
  std::unique_ptr<ShadedMesh> mesh;
  std::vector<TTransform> bones;
};

TEST_F(MeshTest, SkinnedDrawLoadsTheRegisterTables) {
  auto mesh = MakeStripMesh({2, 6, 1, 1.0f, 1.0f, 24});
  ASSERT_TRUE(mesh->BuildBonePalettes(24));
  std::vector<TTransform> bones(24, TTransform::Identity());
  // Each bone gets its own z offset, bone 7 for example 0.7, so a matrix loaded into the wrong
  // registers shows up by its value.
  for (uint32_t b = 0; b < 24; ++b) bones[b].origin = TVector3(0, 0, 0.1f * float(b));
  DeviceMeshDraw d = Describe(*mesh, 0);
  d.facts.bSkinned = true;
  d.pSkinMatrices = bones.data();
  d.uSkinMatrixCount = 24;
  DeviceLightSource light;
  light.iType = 2;
  light.vDirection = TVector3(0, 0, -1);
  // With bOwnLights set, the draw takes its lights from pLights and iLightCount.
  d.bOwnLights = true;
  d.pLights = &light;
  d.iLightCount = 1;
  ASSERT_TRUE(rasterizer->BeginFrame());
  rasterizer->SetCamera(camera, nullptr);
  Dev().ClearCalls();
  EXPECT_FALSE(rasterizer->DrawMesh(d, 3));
  auto draws = Draws();
  ASSERT_EQ(draws.size(), 2u);
  auto* s = dynamic_cast<CDynamicShader*>(rasterizer->CurrentShader());
  ASSERT_NE(s, nullptr);
  // Bone i of the section's palette: registers 3i .. 3i + 2, the transposed
  // rows of its matrix.
  const std::vector<int32_t>& palette = *mesh->pSkin->GetPaletteBones(uint32_t(mesh->pSkin->GetSectionPalette(1)));
  for (size_t i = 0; i < palette.size(); ++i) {
    const float* row2 = Dev().GetVertexShaderConstant(uint32_t(3 * i + 2));
    // A negative palette entry stands for no bone; its registers are expected to hold a matrix
    // without any offset.
    float want = palette[i] >= 0 ? 0.1f * float(palette[i]) : 0.0f;
    EXPECT_FLOAT_EQ(row2[3], want) << i;
    EXPECT_FLOAT_EQ(row2[2], 1.0f);
  }
  // The first directional slot points at the light; the second is zeroed.
  const float* dir0 = Dev().GetVertexShaderConstant(uint32_t(s->GetDirectionalSlot(0, 0)));
  const float* dir1 = Dev().GetVertexShaderConstant(uint32_t(s->GetDirectionalSlot(1, 0)));
  // The light shines along (0, 0, -1) and the register holds the opposite direction, towards the
  // light, so z is 1.
  EXPECT_FLOAT_EQ(dir0[2], 1.0f);
  EXPECT_FLOAT_EQ(dir1[2], 0.0f);
  const float* constants = Dev().GetVertexShaderConstant(uint32_t(s->GetLocation("c_constants")));
  EXPECT_FLOAT_EQ(constants[3], 256.0f);
  rasterizer->EndScene();
  rasterizer->EndFrame();
}

// 30 bones would need 90 registers, but the bone area ends at 72 and the lights and other
// constants lie behind it. Each constant write that starts below 72 must therefore end there too;
// c.a is the first register and c.b the number of registers.
TEST_F(MeshTest, APaletteLargerThanTheShaderKeepsTheLightRegisters) {
  auto mesh = MakeStripMesh({1, 20, 1, 1.0f, 1.0f, 30});
  ASSERT_TRUE(mesh->BuildBonePalettes(30));  // one palette of 30 bones
  std::vector<TTransform> bones(30, TTransform::Identity());
  DeviceMeshDraw d = Describe(*mesh, 0);
  d.facts.bSkinned = true;
  d.pSkinMatrices = bones.data();
  d.uSkinMatrixCount = 30;
  ASSERT_TRUE(rasterizer->BeginFrame());
  rasterizer->SetCamera(camera, nullptr);
  Dev().ClearCalls();
  rasterizer->DrawMesh(d, 1);
  for (const CallRecord& c : Dev().calls)
    if (c.call == Call::SetVertexShaderConstant && c.a < 72) {
      EXPECT_LE(c.a + c.b, 72u);
    }
  rasterizer->EndScene();
  rasterizer->EndFrame();
}

TEST_F(MeshTest, FadedInstancesDrawBackToFront) {
  auto mesh = MakeStripMesh({2, 3});
  auto tex = MakeTexture(8);
  mesh->SetFaceTexture(0, tex.get());
  mesh->SetFaceTexture(1, tex.get());
  DeviceMeshDraw d = Describe(*mesh, 0);
  // Any opacity below 1 makes the whole mesh translucent, even this close to it.
  d.fOpacity = 0.99f;
  ASSERT_TRUE(rasterizer->BeginFrame());
  rasterizer->SetCamera(camera, nullptr);
  Dev().ClearCalls();
  // The result tells whether the mesh has translucent faces, not whether they were drawn: it is
  // true with flag 1, which leaves them out, and also with flag 3, which draws them. At full
  // opacity it is false.
  EXPECT_TRUE(rasterizer->DrawMesh(d, 1));
  EXPECT_TRUE(Draws().empty());  // flag 1 alone draws no translucent face
  EXPECT_TRUE(rasterizer->DrawMesh(d, 3));
  auto draws = Draws();
  ASSERT_EQ(draws.size(), 2u);  // one run per section: the strip runs away from the camera
  EXPECT_EQ(draws[0].c, 6u);
  // The camera looks along +x: the written faces go from far to near.
  DynamicBuffer& ib = rasterizer->HardwareIndices();
  // The sorted faces were the last thing written to the dynamic index buffer: 12 faces of 3
  // indices end at uPosition, so they begin 36 before it.
  const uint16_t* idx = reinterpret_cast<const uint16_t*>(ib.pBuffer->Data()) + (ib.uPosition - 36);
  SectionDrawInfo info;
  ASSERT_TRUE(rasterizer->BufferClasses().GetSectionDrawInfo(*mesh, 0, 0, info));
  // Indices are absolute positions in the shared vertex buffer, so the buffer of section 0 serves
  // for the faces of both sections. x is the first float of the 32-byte vertex.
  auto x = [&](uint16_t v) {
    float f;
    std::memcpy(&f, info.pVertexBuffer->Data() + 32 * v, 4);
    return f;
  };
  float last = 1e9f;
  // Compares the mean x of each face with the one before. The loop crosses from one section to the
  // other, so the sections must be in far-to-near order as well as the faces within them. The
  // small margin allows for faces at equal depth.
  for (int face = 0; face < 12; ++face) {
    float c = (x(idx[3 * face]) + x(idx[3 * face + 1]) + x(idx[3 * face + 2])) / 3.0f;
    EXPECT_LE(c, last + 1e-4f) << face;
    last = c;
  }
  // At full opacity everything draws in place, one call per section.
  d.fOpacity = 1.0f;
  Dev().ClearCalls();
  EXPECT_FALSE(rasterizer->DrawMesh(d, 3));
  EXPECT_EQ(Draws().size(), 2u);
  rasterizer->EndScene();
  rasterizer->EndFrame();
}

TEST_F(MeshTest, TranslucentSectionsGoToTheDeferredList) {
  auto mesh = MakeStripMesh({2, 2});
  auto glass = MakeTexture(8, 0, 0x300);
  mesh->SetFaceTexture(1, glass.get());
  DeviceMeshDraw d = Describe(*mesh, 0);
  ASSERT_TRUE(rasterizer->BeginFrame());
  rasterizer->SetCamera(camera, nullptr);
  std::vector<DeferredPrimitive> deferred;
  int entry = 0;
  // Only the address matters here: it is stored in the deferred entries and compared below.
  auto* section = reinterpret_cast<CMeshSection*>(&entry);
  Dev().ClearCalls();
  rasterizer->DrawMeshSectionOf(d, 1, section, &deferred);
  EXPECT_TRUE(Draws().empty());
  ASSERT_EQ(deferred.size(), 4u);
  EXPECT_EQ(deferred[0].uKind, DeferredKind::MeshFace);
  EXPECT_EQ(deferred[0].pObject, section);
  // iB counts faces over the whole mesh: section 0 owns faces 0 to 3, so the first glass face is
  // number 4.
  EXPECT_EQ(deferred[0].iB, 4);
  EXPECT_LT(deferred[0].fSortDepth, deferred[3].fSortDepth);  // farther along x, larger key
  rasterizer->DrawMeshFaceOf(d, 1, 5);
  auto draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].c, 1u);
  rasterizer->DrawMeshSectionOf(d, 0, section, &deferred);  // opaque: drawn now
  // The log was not cleared after the single glass face, so the total is that draw plus the opaque
  // section.
  EXPECT_EQ(Draws().size(), 2u);
  rasterizer->EndScene();
  rasterizer->EndFrame();
}

TEST_F(MeshTest, WaitingInstancesAreBuiltAtTheFrameAndAgainAfterAReset) {
  auto mesh = MakeStripMesh({1, 2});
  CMeshInstance instance;
  ASSERT_TRUE(instance.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, false, nullptr));
  rasterizer->RegisterMeshInstance(&instance);
  // Registering the same instance twice must leave one entry in the list.
  rasterizer->RegisterMeshInstance(&instance);
  EXPECT_EQ(rasterizer->PendingInstances().size(), 1u);
  EXPECT_NE(instance.pDeviceData, nullptr);
  ASSERT_TRUE(rasterizer->BeginFrame());
  EXPECT_TRUE(rasterizer->PendingInstances().empty());
  // The instance's data was only a placeholder for the wait. Once the frame has built the buffers
  // they belong to the mesh, and the placeholder is gone.
  EXPECT_EQ(instance.pDeviceData, nullptr);
  EXPECT_NE(mesh->pDeviceData, nullptr);
  // False because the mesh already has its buffers and there is nothing left to build.
  EXPECT_FALSE(rasterizer->PrepareMeshBuffers(&instance));
  rasterizer->EndScene();
  rasterizer->EndFrame();

  // A reset deletes every mesh's data; the next draw builds it again.
  system->script.cooperativeLevels = {kErrDeviceNotReset};
  EXPECT_FALSE(rasterizer->BeginFrame());
  EXPECT_EQ(mesh->pDeviceData, nullptr);
  ASSERT_TRUE(rasterizer->BeginFrame());
  rasterizer->SetCamera(camera, nullptr);
  Dev().ClearCalls();
  rasterizer->DrawMeshInstance(&instance, 1);
  EXPECT_EQ(Draws().size(), 1u);
  EXPECT_NE(mesh->pDeviceData, nullptr);
  rasterizer->EndScene();
  rasterizer->EndFrame();

  // A placeholder deleted by its instance takes it off the list, and so does
  // an instance that goes while it waits.
  mesh->pDeviceData.reset();
  rasterizer->RegisterMeshInstance(&instance);
  EXPECT_EQ(rasterizer->PendingInstances().size(), 1u);
  instance.pDeviceData.reset();
  EXPECT_TRUE(rasterizer->PendingInstances().empty());
  {
    // The inner scope destroys the instance while it is still listed. If its destructor did not
    // take it off, the list would keep a dangling pointer for the next frame to follow.
    CMeshInstance brief;
    ASSERT_TRUE(brief.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, false, nullptr));
    rasterizer->RegisterMeshInstance(&brief);
    EXPECT_EQ(rasterizer->PendingInstances().size(), 1u);
  }
  EXPECT_TRUE(rasterizer->PendingInstances().empty());
}

// Registering a mesh makes its textures resident: one whose pixels were let
// go is read again from its file, not taken for a blank render target.
TEST_F(MeshTest, RegisteringAnInstanceLoadsItsMeshTextures) {
  CTempDir dir;
  {
    std::vector<uint32_t> pixels(16 * 16, 0xFF20A040u);
    CTexture made;
    ASSERT_TRUE(made.CreateFromPixels(pixels.data(), 4, 16, 16, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0, "grass", true));
    ASSERT_TRUE(made.SaveTarga(dir.File("grass.tga"), false));
  }
  auto mesh = MakeStripMesh({1, 2});
  auto texture = std::make_unique<CTexture>();
  ASSERT_TRUE(texture->LoadTarga(FileSource(dir.File("grass.tga"), -1), 0));
  // The pixels are let go after loading, but the texture still knows its file, which is what
  // registration needs to read them again.
  texture->ReleasePixels();
  // The mesh takes ownership below, so a plain pointer is kept for the checks.
  CTexture* grass = texture.get();
  ASSERT_GE(mesh->vSlots.size(), 1u);
  mesh->vSlots[0] = std::move(texture);
  CMeshInstance instance;
  ASSERT_TRUE(instance.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, false, nullptr));

  rasterizer->RegisterMeshInstance(&instance);
  // No frame has begun yet, so it is the registration alone that brought the pixels back.
  ASSERT_NE(grass->GetBitmap(), nullptr);
  auto* entry = static_cast<CCachedTexture*>(grass->GetBitmap()->pDeviceTexture);
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->bRenderTarget);
  EXPECT_EQ(entry->uSize, 16u);
}

TEST_F(MeshTest, CulledSectionObjectsDrawNothing) {
  auto mesh = MakeStripMesh({2, 2});
  DeviceMeshDraw d = Describe(*mesh, 0);
  // One byte per section, where 0 means culled. The description stores only the pointer, so the
  // arrays must live as long as the draws.
  const uint8_t none[2] = {0, 0}, second[2] = {0, 1};
  ASSERT_TRUE(rasterizer->BeginFrame());
  rasterizer->SetCamera(camera, nullptr);
  Dev().ClearCalls();
  d.pSectionVisible = none;
  EXPECT_FALSE(rasterizer->DrawMesh(d, 3));
  EXPECT_TRUE(Draws().empty());
  d.pSectionVisible = second;
  rasterizer->DrawMesh(d, 3);
  EXPECT_EQ(Draws().size(), 1u);
  rasterizer->EndScene();
  rasterizer->EndFrame();
}

TEST_F(MeshTest, RenderToTextureKeepsTheFullDepthRange) {
  auto target = std::make_unique<CTexture>();
  target->CreateFromPixels(nullptr, 4, 64, 64, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0x80, "target", true);
  ASSERT_TRUE(rasterizer->PrepareTexture(target.get()));
  // The first round renders to the texture, the second to face 2 of cube map 0. Both must set the
  // depth range 0 to 1, since a range of zero width would put everything at one depth.
  for (int cube : {-1, 0}) {
    ASSERT_TRUE(cube < 0 ? rasterizer->SetRenderTarget(target.get(), -1, 0, true)
                         : rasterizer->SetRenderTarget(nullptr, 0, 2, true));
    Viewport v;
    Dev().GetViewport(v);
    EXPECT_FLOAT_EQ(v.fMinZ, 0.0f);
    EXPECT_FLOAT_EQ(v.fMaxZ, 1.0f);
    // Goes back to the back buffer, so that the next round does not start with the previous target
    // still set.
    rasterizer->SetRenderTarget(nullptr, -1, 0, false);
  }
}

}  // namespace
