// Render states per texture, state caching, shaders, lights and filtering.
#include "NullRasterizer.h"
#include "core/math/CameraView.h"
#include <cstring>

#include "device/shaders/FixedShaders.h"
#include "scene/render/Fog.h"
#include "device/texcache/FixedTextureCache.h"

using namespace gfx;

namespace {
// The draw goes through DrawTriangles, so texture binding and the choice of render states happen
// inside the call, as they do for any caller. It counts four vertices and two triangles, not six
// indices. A null t draws untextured.
void DrawQuad(CD3DRasterizer& r, CTexture* t, uint32_t argb = 0xFFFFFFFFu, CTexture* second = nullptr) {
  auto q = Quad(argb);
  r.DrawTriangles(q.data(), 4, kQuadIndices, 2, t, second, 1.0f);
}
}  // namespace

// Each row starts a new device, so a state left behind by the row before can't make the next one
// pass by accident.
TEST_F(NullRasterizerTest, StatesPerTextureFlags) {
  // The first three numbers build the input, flags and material for the texture and vertexAlpha
  // for the quad. The remaining fields are the render states expected on the device after one
  // draw.
  struct Case {
    const char* name;
    uint32_t flags, material, vertexAlpha;
    bool blend;
    uint32_t src, dst, fog;
    bool zwrite;
    uint32_t alphaRef;
  };
  // The flags 0x100000, 0x200000 and 0x300000 each pick a blend pair and switch fog off. With flag
  // 0x4 or 0x8, kinds 0x300 and 0x200 blend and stop depth writes, while kind 0x100 only tests
  // alpha. A vertex alpha of 254 is already enough to turn blending on for an opaque texture, and
  // depth writes then stay on unless flag 0x1000 is set.
  const Case cases[] = {
      {"opaque", 0, 0, 255, false, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, true, 0},
      {"additive with alpha", 0x100000, 0, 255, true, BLEND_SRCALPHA, BLEND_ONE, 0, true, 0},
      {"darkening", 0x200000, 0, 255, true, BLEND_ZERO, BLEND_INVSRCCOLOR, 0, true, 0},
      {"additive", 0x300000, 0, 255, true, BLEND_ONE, BLEND_ONE, 0, true, 0},
      {"alpha tested, kind 0x300", 0x4, 0x300, 255, true, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, false, 0x40},
      {"alpha tested, kind 0x200", 0x8, 0x200, 255, true, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, false, 0x40},
      {"alpha tested, kind 0x100", 0x4, 0x100, 255, false, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, true, 0x40},
      {"translucent vertex", 0, 0, 254, true, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, true, 0},
      {"translucent vertex, no depth write", 0x1000, 0, 128, true, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start());
    auto t = MakeTexture(64, c.flags, c.material);
    // All rows get the same reference value, yet those without flag 0x4 or 0x8 expect 0 on the
    // device. The texture's own value must count only when its flags ask for the alpha test.
    t->uAlphaRef = 0x40;
    ASSERT_TRUE(rasterizer->BeginFrame());
    // The row's alpha goes into the top byte over a white colour: 254 gives 0xFEFFFFFF.
    DrawQuad(*rasterizer, t.get(), (c.vertexAlpha << 24) | 0xFFFFFF);
    EXPECT_EQ(Dev().GetRenderState(RS_ALPHABLENDENABLE), c.blend ? 1u : 0u);
    EXPECT_EQ(Dev().GetRenderState(RS_SRCBLEND), c.src);
    EXPECT_EQ(Dev().GetRenderState(RS_DESTBLEND), c.dst);
    EXPECT_EQ(Dev().GetRenderState(RS_FOGENABLE), c.fog);
    EXPECT_EQ(Dev().GetRenderState(RS_ZWRITEENABLE), c.zwrite ? 1u : 0u);
    EXPECT_EQ(Dev().GetRenderState(RS_ALPHAREF), c.alphaRef);
    EXPECT_NE(Dev().GetTexture(0), nullptr);
    rasterizer->EndScene();
    // The fixture is taken down by hand so that the next row can call Start again. The framework
    // calls TearDown once more after the last row, so it has to cope with a second call in a row.
    TearDown();
  }
}

// The bits work per axis: 0x10000 clamps and 0x20000 mirrors U, 0x40000 clamps and 0x80000 mirrors
// V, and no bit means wrap. The last row sets both V bits and expects mirror, so mirroring wins
// over clamping there.
TEST_F(NullRasterizerTest, AddressModes) {
  struct Case {
    uint32_t flags, u, v;
  };
  const Case cases[] = {{0, TADDRESS_WRAP, TADDRESS_WRAP},
                        {0x10000, TADDRESS_CLAMP, TADDRESS_WRAP},
                        {0x20000 | 0x40000, TADDRESS_MIRROR, TADDRESS_CLAMP},
                        {0x10000 | 0x40000 | 0x80000, TADDRESS_CLAMP, TADDRESS_MIRROR}};
  ASSERT_TRUE(Start());
  ASSERT_TRUE(rasterizer->BeginFrame());
  for (const Case& c : cases) {
    // The rows share one frame and one device, so each bind has to replace the modes of the row
    // before: U goes wrap, clamp, mirror, clamp.
    auto t = MakeTexture(16, c.flags);
    DrawQuad(*rasterizer, t.get());
    EXPECT_EQ(Dev().GetTextureStageState(0, TSS_ADDRESSU), c.u) << c.flags;
    EXPECT_EQ(Dev().GetTextureStageState(0, TSS_ADDRESSV), c.v) << c.flags;
  }
}

// The rasterizer remembers what it last told the device and leaves out calls that would change
// nothing. The counts pin this down: a lost shortcut would still draw correctly and show up only
// here.
TEST_F(NullRasterizerTest, SecondDrawWithSameTextureMakesNoStateCalls) {
  ASSERT_TRUE(Start());
  auto a = MakeTexture(64, 0x100000);
  auto b = MakeTexture(64, 0x100000);
  ASSERT_TRUE(rasterizer->BeginFrame());
  DrawQuad(*rasterizer, a.get());
  // The first draw has to set everything up, so its calls are dropped and only those of the
  // repeated draw are counted.
  Dev().ClearCalls();
  DrawQuad(*rasterizer, a.get());
  EXPECT_EQ(Dev().CountCalls(Call::SetRenderState), 0u);
  EXPECT_EQ(Dev().CountCalls(Call::SetTextureStageState), 0u);
  EXPECT_EQ(Dev().CountCalls(Call::SetTexture), 0u);
  EXPECT_EQ(Dev().CountCalls(Call::DrawIndexedPrimitiveUP), 1u);
  // Another texture with the same flags changes the texture only.
  Dev().ClearCalls();
  DrawQuad(*rasterizer, b.get());
  EXPECT_EQ(Dev().CountCalls(Call::SetRenderState), 0u);
  EXPECT_EQ(Dev().CountCalls(Call::SetTexture), 1u);
}

// The blend state depends on the vertices as well as on the texture. A shortcut that compared the
// texture pointer alone would leave blending off for the second quad, with alpha 254, or on for
// the third, with alpha 255 again.
TEST_F(NullRasterizerTest, BlendIsReEvaluatedWhenTheTextureStaysButVertexAlphaChanges) {
  ASSERT_TRUE(Start());
  auto t = MakeTexture(64);
  ASSERT_TRUE(rasterizer->BeginFrame());
  DrawQuad(*rasterizer, t.get(), 0xFFFFFFFFu);
  EXPECT_EQ(Dev().GetRenderState(RS_ALPHABLENDENABLE), 0u);
  DrawQuad(*rasterizer, t.get(), 0xFEFFFFFFu);
  EXPECT_EQ(Dev().GetRenderState(RS_ALPHABLENDENABLE), 1u);
  DrawQuad(*rasterizer, t.get(), 0xFFFFFFFFu);
  EXPECT_EQ(Dev().GetRenderState(RS_ALPHABLENDENABLE), 0u);
}

TEST_F(NullRasterizerTest, UntexturedDrawTurnsBlendingOffAndDepthWritesOn) {
  ASSERT_TRUE(Start());
  // This texture is chosen to leave unusual states behind: its flags select additive ONE/ONE
  // blending with fog off, so the untextured draw that follows has something to undo in each state
  // checked.
  auto t = MakeTexture(64, 0x300000, 0x300);
  ASSERT_TRUE(rasterizer->BeginFrame());
  DrawQuad(*rasterizer, t.get());
  // The colour is half transparent, yet blending is expected off. Without a texture, vertex alpha
  // doesn't turn blending on as it does for a textured draw.
  DrawQuad(*rasterizer, nullptr, 0x80FFFFFFu);
  EXPECT_EQ(Dev().GetTexture(0), nullptr);
  EXPECT_EQ(Dev().GetRenderState(RS_ALPHABLENDENABLE), 0u);
  EXPECT_EQ(Dev().GetRenderState(RS_ZWRITEENABLE), 1u);
  EXPECT_EQ(Dev().GetRenderState(RS_SRCBLEND), uint32_t(BLEND_SRCALPHA));
  EXPECT_EQ(Dev().GetRenderState(RS_FOGENABLE), 1u);
  // No stage comes before stage 0, so TA_CURRENT reads the interpolated vertex colour there and
  // alpha no longer depends on a texture.
  EXPECT_EQ(Dev().GetTextureStageState(0, TSS_ALPHAARG1), uint32_t(TA_CURRENT));
}

TEST_F(NullRasterizerTest, CullModeFollowsMirroringAndTwoSidedTextures) {
  ASSERT_TRUE(Start());
  // The service is a plain function pointer, so the lambda can't capture anything. A static lets
  // it hand out whatever transform the current row has stored.
  static TTransform instanceWorld;
  GetDeviceInstanceServices().pfnGetWorldTransform = [](CMeshInstance*, TTransform& out) {
    out = instanceWorld;
    return true;
  };
  CameraView camera;
  camera.view = TTransform::Identity();
  auto t = MakeTexture(16);
  auto twoSided = MakeTexture(16, 0x800);
  // The address only identifies an instance. The hook above ignores its argument, and nothing
  // behind the pointer is a real mesh instance.
  auto* instance = reinterpret_cast<CMeshInstance*>(&instanceWorld);
  CShaderInterface* s3 = GetShader(rasterizer->Shaders(), 3);

  struct Case {
    bool viewMirrored, instanceMirrored, twoSided;
    uint32_t cull;
  };
  // A mirror turns the winding of triangles round, and two mirrors cancel out: view and instance
  // mirrored together cull the same side as neither. A texture with flag 0x800 is seen from both
  // sides, so nothing is culled.
  const Case cases[] = {{false, false, false, CULL_CCW},
                        {false, true, false, CULL_CW},
                        {true, true, false, CULL_CCW},
                        {true, false, false, CULL_CW},
                        {false, false, true, CULL_NONE}};
  for (const Case& c : cases) {
    ASSERT_TRUE(rasterizer->BeginFrame());
    camera.view.rot.SetIdentity();
    // Negating a single row of the rotation changes the sign of its determinant, which makes it a
    // mirror rather than a turn. The instance below uses a different row, as which axis is flipped
    // must not matter.
    if (c.viewMirrored) camera.view.rot.rows[1] = camera.view.rot.rows[1] * -1.0f;
    rasterizer->SetCamera(camera, nullptr);
    instanceWorld = TTransform::Identity();
    if (c.instanceMirrored) instanceWorld.rot.rows[2] = instanceWorld.rot.rows[2] * -1.0f;
    // Culling depends on the camera, the instance and the texture, so the state is read only after
    // all three are set. The second row changes just the transform behind an unchanged instance
    // pointer, so nothing remembered about that instance may carry over from the previous pass.
    rasterizer->SetShader(s3, nullptr, nullptr, instance, nullptr, -1);
    rasterizer->BindTextures(c.twoSided ? twoSided.get() : t.get(), nullptr);
    EXPECT_EQ(Dev().GetRenderState(RS_CULLMODE), c.cull)
        << c.viewMirrored << c.instanceMirrored << c.twoSided;
    rasterizer->EndScene();
    rasterizer->EndFrame();
  }
  // The services are global and outlive the test. Without this reset, later tests would still get
  // their world transforms from this hook.
  GetDeviceInstanceServices() = DeviceInstanceServices();
}

TEST_F(NullRasterizerTest, SameShaderArgumentsTwiceMakeNoCalls) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(rasterizer->BeginFrame());
  CShaderInterface* s3 = GetShader(rasterizer->Shaders(), 3);
  auto t = MakeTexture(16);
  // Two variables are needed only for two different addresses, which stand for two mesh instances.
  int a = 0, b = 0;
  auto* first = reinterpret_cast<CMeshInstance*>(&a);
  auto* second = reinterpret_cast<CMeshInstance*>(&b);
  uint32_t begin = 0;
  // Ensuring space creates the buffer and leaves it locked for writing, hence the unlock before
  // the buffer is bound as a stream.
  rasterizer->EnsureHardwareVertexBuffer(10, begin);
  rasterizer->UnlockHardwareVertexBuffer();
  CGfxBuffer* vb = rasterizer->HardwareVertices().pBuffer;
  rasterizer->SetShader(s3, vb, nullptr, first, t.get(), 0);
  Dev().ClearCalls();
  rasterizer->SetShader(s3, vb, nullptr, first, t.get(), 0);
  // This is stricter than counting one kind of call: a repeated SetShader must not reach the
  // device at all.
  EXPECT_TRUE(Dev().calls.empty());
  // A new instance with the same shader: the instance, material and section
  // steps only (no vertex shader, stream or index calls).
  rasterizer->SetShader(s3, vb, nullptr, second, t.get(), 0);
  EXPECT_EQ(Dev().CountCalls(Call::SetVertexShader), 0u);
  EXPECT_EQ(Dev().CountCalls(Call::SetStreamSource), 0u);
  EXPECT_EQ(Dev().CountCalls(Call::SetIndices), 0u);
  EXPECT_EQ(Dev().CountCalls(Call::SetTransform), 1u);  // the instance's world transform
  EXPECT_EQ(Dev().CountCalls(Call::SetMaterial), 0u);   // same colour as before
}

TEST_F(NullRasterizerTest, ShaderTableLookups) {
  ASSERT_TRUE(Start());
  const ShaderTable& table = rasterizer->Shaders();
  // A shader's place in the table is also its id, and callers rely on that when they look one up
  // by number. Id 8, one past the end, must give null rather than read beyond the table.
  for (int id = 0; id < 8; ++id) {
    ASSERT_NE(GetShader(table, id), nullptr);
    EXPECT_EQ(GetShader(table, id)->GetShaderId(), id);
  }
  EXPECT_EQ(GetShader(table, 8), nullptr);
  EXPECT_EQ(GetShader(table, 0)->GetVertexFormat(), 0x2C4u);
  EXPECT_EQ(GetShader(table, 2)->GetVertexFormat(), 0xC2u);
  EXPECT_EQ(GetShader(table, 4)->GetVertexFormat(), 0x152u);
  // The null device has vertex shader version 1.1: the fog programs run on
  // the device, with handles of their own.
  EXPECT_GE(GetShader(table, 6)->GetVertexFormat(), kFirstProgramHandle);
  EXPECT_TRUE(GetShader(table, 6)->bHardware);
}

// A version of 0x100 is 1.0, below the 1.1 the fog programs need. They must then stay usable
// through software processing instead of being dropped.
TEST_F(NullRasterizerTest, FogProgramsFallBackToSoftwareProcessing) {
  CNullScript script;
  script.caps.uVertexShaderVersion = 0x100;
  // The messages are written while the device starts, so the capture has to begin before Start and
  // is read back right after it.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Start(script, MakeDisplay(640, 480, 16, true)));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Height Fog Shader Running in Software!"), std::string::npos);
  EXPECT_NE(log.find("Lightmap Height Fog Shader Running in Software!"), std::string::npos);
  CShaderInterface* s6 = GetShader(rasterizer->Shaders(), 6);
  EXPECT_TRUE(s6->bUsable);
  EXPECT_FALSE(s6->bHardware);
  EXPECT_EQ(s6->GetBufferType(), 5);
}

// With no device capabilities there is no hardware transform. Shaders 0 and 1 remain usable, the
// other six are marked unusable but stay in the table, and no hardware vertex buffer is made.
TEST_F(NullRasterizerTest, WithoutHardwareTransformOnlyTheScreenShadersAreUsable) {
  CNullScript script;
  script.caps.uDevCaps = 0;
  ASSERT_TRUE(Start(script, MakeDisplay(640, 480, 16, true)));
  const ShaderTable& table = rasterizer->Shaders();
  EXPECT_TRUE(GetShader(table, 0)->bUsable);
  EXPECT_TRUE(GetShader(table, 1)->bUsable);
  for (int id = 2; id < 8; ++id) EXPECT_FALSE(GetShader(table, id)->bUsable) << id;
  EXPECT_EQ(rasterizer->HardwareVertices().pBuffer, nullptr);
}

TEST_F(NullRasterizerTest, LightListIsCutAtTheDeviceLimit) {
  CNullScript script;
  script.caps.uMaxActiveLights = 2;
  ASSERT_TRUE(Start(script, MakeDisplay(640, 480, 16, true)));
  // Four sources meet a limit of two. The ambient one takes no device slot, sources 1 and 2 fill
  // slots 0 and 1, and source 3 is dropped.
  DeviceLightSource lights[4];
  lights[0].iType = 1;  // ambient: no device light
  lights[0].fColor[0] = 0.5f, lights[0].fColor[1] = 0.25f, lights[0].fColor[2] = 0.0f;
  lights[1].iType = 2;
  lights[2].iType = 3;
  lights[2].iAttenuationMode = 2;
  lights[3].iType = 4;
  rasterizer->SetDeviceLights(lights, 4);
  EXPECT_EQ(rasterizer->EnabledLightCount(), 2);
  EXPECT_TRUE(Dev().IsLightEnabled(0));
  EXPECT_TRUE(Dev().IsLightEnabled(1));
  EXPECT_FALSE(Dev().IsLightEnabled(2));
  // Each colour part is scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 0x7F, 0.25
  // gives 63.75 and so 0x3F. Alpha is full.
  EXPECT_EQ(Dev().GetRenderState(RS_AMBIENT), 0xFF7F3F00u);
  Dev().ClearCalls();
  rasterizer->SetDeviceLights(lights, 4);  // the same again: nothing to tell the device
  EXPECT_TRUE(Dev().calls.empty());
  // A shorter list must also switch off the slots it no longer uses, or slot 1 would go on
  // lighting with the old source.
  rasterizer->SetDeviceLights(lights + 1, 1);
  EXPECT_TRUE(Dev().IsLightEnabled(0));
  EXPECT_FALSE(Dev().IsLightEnabled(1));
  // An empty list doesn't mean darkness: the lights go off and ambient becomes full white, so
  // geometry shows in its own colours.
  rasterizer->SetDeviceLights(nullptr, 0);
  EXPECT_FALSE(Dev().IsLightEnabled(0));
  EXPECT_EQ(Dev().GetRenderState(RS_AMBIENT), 0xFFFFFFFFu);
}

// Flag 0x200 marks a texture that isn't lit. The lights are switched only on the change between
// lit and self-lit, and the ambient colour from before is put back on return.
TEST_F(NullRasterizerTest, SelfLitTexturesSwitchTheLightsOffOnce) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(rasterizer->BeginFrame());
  auto* s3 = static_cast<CSourceVertexShader*>(GetShader(rasterizer->Shaders(), 3));
  auto lit = MakeTexture(16, 0);
  auto selfLit = MakeTexture(16, 0x200);
  auto selfLit2 = MakeTexture(16, 0x200);
  int a = 0;
  rasterizer->SetShader(s3, nullptr, nullptr, reinterpret_cast<CMeshInstance*>(&a), lit.get(), -1);
  // No light list was set in this test, so the count is written by hand. The shader then has two
  // lights to switch off and later on again, which gives the two LightEnable calls expected both
  // times.
  s3->iSavedLights = 2;
  uint32_t saved = s3->uSavedAmbient;
  Dev().ClearCalls();
  rasterizer->SetShader(s3, nullptr, nullptr, reinterpret_cast<CMeshInstance*>(&a), selfLit.get(), -1);
  EXPECT_EQ(Dev().CountCalls(Call::LightEnable), 2u);
  EXPECT_EQ(Dev().GetRenderState(RS_AMBIENT), 0xFFFFFFFFu);
  Dev().ClearCalls();
  // A second self-lit texture is a new bind but not a change of lighting, so no light call may
  // follow.
  rasterizer->SetShader(s3, nullptr, nullptr, reinterpret_cast<CMeshInstance*>(&a), selfLit2.get(), -1);
  EXPECT_EQ(Dev().CountCalls(Call::LightEnable), 0u);
  rasterizer->SetShader(s3, nullptr, nullptr, reinterpret_cast<CMeshInstance*>(&a), lit.get(), -1);
  EXPECT_EQ(Dev().CountCalls(Call::LightEnable), 2u);
  EXPECT_EQ(Dev().GetRenderState(RS_AMBIENT), saved);
}

TEST_F(NullRasterizerTest, MipFilterNeedsDetailAboveNineTenths) {
  struct Case {
    float detail;
    uint32_t filterCaps, mip;
  };
  // Linear filtering between mip levels needs both conditions: a detail above 0.9, where exactly
  // 0.9 is still too low, and the capability bit. If either is missing, point filtering is used.
  const Case cases[] = {{0.9f, 0x1, TEXF_POINT}, {1.0f, 0x1, TEXF_LINEAR}, {1.0f, 0x0, TEXF_POINT}};
  for (const Case& c : cases) {
    CNullScript script;
    script.caps.uTextureFilterCaps = c.filterCaps;
    DisplaySettings d = MakeDisplay(640, 480, 16, true);
    d.fDetail[5] = c.detail;
    ASSERT_TRUE(Start(script, d));
    EXPECT_EQ(Dev().GetTextureStageState(0, TSS_MIPFILTER), c.mip);
    EXPECT_EQ(Dev().GetTextureStageState(1, TSS_MIPFILTER), uint32_t(TEXF_NONE));
    rasterizer->SetMipFilter(false);
    EXPECT_EQ(Dev().GetTextureStageState(0, TSS_MIPFILTER), uint32_t(TEXF_NONE));
    // Switching back on must return to the filter chosen at start. Rows one and three expect point
    // again, not linear.
    rasterizer->SetMipFilter(true);
    EXPECT_EQ(Dev().GetTextureStageState(0, TSS_MIPFILTER), c.mip);
    TearDown();
  }
}

TEST_F(NullRasterizerTest, AnisotropicFilteringWhenTheCapsOfferIt) {
  CNullScript script;
  script.caps.uTextureFilterCaps = caps::kFilterMinAnisotropic | caps::kFilterMagAnisotropic;
  ASSERT_TRUE(Start(script, MakeDisplay(640, 480, 16, true)));
  EXPECT_EQ(Dev().GetTextureStageState(0, TSS_MINFILTER), uint32_t(TEXF_ANISOTROPIC));
  EXPECT_EQ(Dev().GetTextureStageState(1, TSS_MAGFILTER), uint32_t(TEXF_ANISOTROPIC));
  EXPECT_EQ(Dev().GetTextureStageState(0, TSS_MAXANISOTROPY), 8u);
  // Switching filtering off goes straight to point sampling, even though the device offers the
  // anisotropic kind.
  rasterizer->SetTextureFiltering(false);
  EXPECT_EQ(Dev().GetTextureStageState(0, TSS_MINFILTER), uint32_t(TEXF_POINT));
}

TEST_F(NullRasterizerTest, ReflectionNeedsCubeMapsForASecondStage) {
  for (bool cubes : {false, true}) {
    CNullScript script;
    if (!cubes) script.caps.uTextureCaps = 0;
    ASSERT_TRUE(Start(script, MakeDisplay(640, 480, 16, true)));
    auto t = MakeTexture(16);
    // This value asks for a reflection, which takes a second texture stage. Without cube maps the
    // request is ignored and one stage is left.
    t->fMaterialB = 0.5f;
    ASSERT_TRUE(rasterizer->BeginFrame());
    DrawQuad(*rasterizer, t.get());
    EXPECT_EQ(rasterizer->StageCount(), cubes ? 2 : 1);
    // The stage after the last one in use has to be disabled, which ends the device's chain: stage
    // 2 when reflecting, otherwise stage 1.
    EXPECT_EQ(Dev().GetTextureStageState(cubes ? 2 : 1, TSS_COLOROP), uint32_t(TOP_DISABLE));
    if (cubes) {
      // The strength travels in the alpha byte of the texture factor: 0.5 times 255 is 127.5, cut
      // to 0x7F, over white.
      EXPECT_EQ(Dev().GetRenderState(RS_TEXTUREFACTOR), 0x7FFFFFFFu);
    }
    rasterizer->EndScene();
    TearDown();
  }
}

// Targets are chosen by argument: a texture with index -1, or a null texture with a cube index and
// a face. The surface description must follow each switch, since callers take the drawing size
// from it.
TEST_F(NullRasterizerTest, RenderTargetSwitching) {
  ASSERT_TRUE(Start());
  CGfxSurface* back = rasterizer->Holder().defaults.pTarget;
  // A texture drawn into at run time: no pixels, a procedural entry.
  auto t = std::make_unique<CTexture>();
  t->CreateFromPixels(nullptr, 4, 64, 64, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0x80, "target", true);
  ASSERT_TRUE(rasterizer->PrepareTexture(t.get()));
  ASSERT_TRUE(rasterizer->SetRenderTarget(t.get(), -1, 0, true));
  EXPECT_NE(Dev().CurrentRenderTarget(), back);
  EXPECT_EQ(Dev().CurrentRenderTarget()->Width(), 64u);
  EXPECT_EQ(rasterizer->GetSurfaceDesc()->uWidth, 64u);
  EXPECT_EQ(Dev().GetRenderState(RS_ZFUNC), uint32_t(CMP_LESSEQUAL));
  // A face above 5 restores the back buffer.
  ASSERT_TRUE(rasterizer->SetRenderTarget(nullptr, 0, 6, false));
  EXPECT_EQ(Dev().CurrentRenderTarget(), back);
  EXPECT_EQ(rasterizer->GetSurfaceDesc()->uWidth, 640u);
  // Cube target 0 face 2: drawn into from now on.
  EXPECT_EQ(rasterizer->GetCustomTextureState(0), 1);
  ASSERT_TRUE(rasterizer->SetRenderTarget(nullptr, 0, 2, true));
  EXPECT_EQ(Dev().CurrentRenderTarget()->Width(), 128u);
  // The state goes from 1 to 0 once the cube target has been drawn into. An index that names no
  // target reports 2, and switching to it fails.
  EXPECT_EQ(rasterizer->GetCustomTextureState(0), 0);
  EXPECT_FALSE(rasterizer->SetRenderTarget(nullptr, 5, 0, true));
  EXPECT_EQ(rasterizer->GetCustomTextureState(5), 2);
  // A null texture with index -1 is the second way back to the back buffer.
  ASSERT_TRUE(rasterizer->SetRenderTarget(nullptr, -1, 0, false));
  EXPECT_EQ(Dev().CurrentRenderTarget(), back);
  // A texture whose slot cannot be a target is refused, not reported done.
  auto plain = MakeTexture(64);
  EXPECT_FALSE(rasterizer->SetRenderTarget(plain.get(), -1, 0, false));
  // The refusal must leave the current target as it was, or later drawing would land in the wrong
  // surface.
  EXPECT_EQ(Dev().CurrentRenderTarget(), back);
}

// A repeated draw with the same texture skips its state calls, so a state changed by a caller in
// between must cancel that shortcut. Otherwise the opaque texture would be drawn with the caller's
// blending, depth or alpha setting.
TEST_F(NullRasterizerTest, CallerStateChangesAreSeenByTheNextBind) {
  ASSERT_TRUE(Start());
  auto t = MakeTexture(16);
  ASSERT_TRUE(rasterizer->BeginFrame());
  DrawQuad(*rasterizer, t.get());
  EXPECT_EQ(Dev().GetRenderState(RS_ALPHABLENDENABLE), 0u);
  // A caller turns blending on between two draws of the same opaque texture.
  rasterizer->SetAlphaBlend(true);
  DrawQuad(*rasterizer, t.get());
  EXPECT_EQ(Dev().GetRenderState(RS_ALPHABLENDENABLE), 0u);
  rasterizer->SetZWrite(false);
  DrawQuad(*rasterizer, t.get());
  EXPECT_EQ(Dev().GetRenderState(RS_ZWRITEENABLE), 1u);
  rasterizer->SetAlphaTest(true, 0x90);
  DrawQuad(*rasterizer, t.get());
  EXPECT_EQ(Dev().GetRenderState(RS_ALPHAREF), 0u);
}

TEST_F(NullRasterizerTest, FogRangeOfTheFixedShaders) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(rasterizer->BeginFrame());
  CShaderInterface* s3 = GetShader(rasterizer->Shaders(), 3);
  // Render states are 32-bit words, and the fog distances are floats stored bit for bit. Copying
  // the bytes recovers the float, where a cast would convert the integer value.
  auto fogStart = [&] {
    float f;
    uint32_t w = Dev().GetRenderState(RS_FOGSTART);
    std::memcpy(&f, &w, 4);
    return f;
  };
  auto fogEnd = [&] {
    float f;
    uint32_t w = Dev().GetRenderState(RS_FOGEND);
    std::memcpy(&f, &w, 4);
    return f;
  };
  // Each part of the test uses another instance, because a repeated SetShader with equal arguments
  // makes no calls and would leave the old fog range standing.
  int a = 0, b = 0, c = 0;
  // No fog object: both far away.
  rasterizer->SetShader(s3, nullptr, nullptr, reinterpret_cast<CMeshInstance*>(&a), nullptr, -1);
  EXPECT_EQ(fogStart(), 1000000.0f);
  EXPECT_EQ(fogEnd(), 1000000.0f);
  // A root with the full-fog flag: 0 to 1 whatever the fog.
  static int* fullFogInstance = &b;
  // The hook can't capture, so it compares with a static that holds the address of a local. It
  // must be removed before the test returns.
  GetDeviceInstanceServices().pfnIsFullFog = [](CMeshInstance* i) {
    return reinterpret_cast<int*>(i) == fullFogInstance;
  };
  rasterizer->SetShader(s3, nullptr, nullptr, reinterpret_cast<CMeshInstance*>(&b), nullptr, -1);
  EXPECT_EQ(fogStart(), 0.0f);
  EXPECT_EQ(fogEnd(), 1.0f);
  // Height fog above its band: elevation factor 0 gives no fog, not a division by zero.
  CFog fog;
  fog.bEnabled = true;
  fog.settings.bConstantFog = false;
  fog.settings.fEndElevation = -10.0f;
  fog.settings.fZeroVisibilityDistance = 100.0f;
  fog.fElevationScale = 0.1f;
  rasterizer->SetFog(&fog);
  rasterizer->SetShader(s3, nullptr, nullptr, reinterpret_cast<CMeshInstance*>(&c), nullptr, -1);
  // The expected end is the largest finite float. It keeps the range valid and puts the fog beyond
  // anything drawn, where an infinity could spoil the arithmetic.
  EXPECT_EQ(fogEnd(), 3.4028235e38f);
  // The fog object is a local that the rasterizer still uses when it sets a shader, so it is
  // detached before it goes out of scope.
  rasterizer->SetFog(nullptr);
  GetDeviceInstanceServices() = DeviceInstanceServices();
}

TEST_F(NullRasterizerTest, ShaderForInstance) {
  struct Case {
    InstanceShaderFacts facts;
    int id;  // -1: none
  };
  auto f = [](bool skinned, bool animated, bool fog, bool lightmaps, bool prelit, bool layers, bool colour) {
    InstanceShaderFacts x;
    x.bSkinned = skinned, x.bAnimatedTexture = animated, x.bReachesFog = fog, x.bHasLightmaps = lightmaps;
    x.bPrelit = prelit, x.bHasLayers = layers, x.bVertexColour = colour;
    return x;
  };
  // Lightmaps win over vertex colour (5), and vertex colour or layers alone give 4. Fog gives 6,
  // or 7 together with lightmaps, and an animated texture alone changes nothing. The skinned row
  // expects an id outside the table of eight, so that shader doesn't come from there.
  const Case cases[] = {
      {f(false, false, false, false, false, false, false), 3}, {f(false, false, false, false, false, false, true), 4},
      {f(false, false, false, false, false, true, false), 4},  {f(false, false, false, true, false, false, true), 5},
      {f(false, true, false, false, false, false, false), 3},  {f(false, false, true, false, true, false, false), 6},
      {f(false, false, true, true, false, false, false), 7},   {f(true, false, false, false, false, false, false), 3412},
  };
  ASSERT_TRUE(Start());
  int token = 0;
  DeviceMeshDraw draw;
  draw.pInstance = reinterpret_cast<CMeshInstance*>(&token);
  for (const Case& c : cases) {
    draw.facts = c.facts;
    CShaderInterface* s = GetShaderForDraw(rasterizer.get(), draw);
    EXPECT_EQ(s ? s->GetShaderId() : -1, c.id);
  }
  // Without vertex programs the fogged and animated paths have no shader.
  Dev().System()->script.caps.uVertexShaderVersion = 0;
  // The limit is changed both in the device's script and in the copy of the caps the rasterizer
  // holds, so the two agree whichever is asked.
  rasterizer->Holder().caps.uVertexShaderVersion = 0;
  draw.facts = f(false, false, true, false, false, false, false);
  EXPECT_EQ(GetShaderForDraw(rasterizer.get(), draw), nullptr);
  // The default facts gave shader 3 above. With software processing on and no vertex programs,
  // even this plain instance has none.
  rasterizer->SetSoftwareVertexProcessing(true);
  draw.facts = InstanceShaderFacts();
  EXPECT_EQ(GetShaderForDraw(rasterizer.get(), draw), nullptr);
}
