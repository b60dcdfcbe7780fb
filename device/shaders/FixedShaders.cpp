/*
 * Implements the eight built-in shaders and the table that holds them at ids 0 to 7. The simpler
 * ones only set fixed-function states, the source vertex shaders add device lights, a material and
 * range fog, and the two terrain shaders run a vertex program that works out height fog per
 * vertex. ApplyRenderStates sets what holds for the shader as a whole, SetLights what changes with
 * the instance, and SetMaterial and SetSectionConstants what changes with the texture or section.
 * Init decides from the rasterizer's abilities whether a shader is usable.
 */
#include "device/shaders/FixedShaders.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "core/DebugLog.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/shaders/InstanceFacts.h"
#include "scene/render/Fog.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"

using namespace gfx;

namespace {
// Null without a rasterizer; the RS and TS helpers then do nothing, so callers need no test of
// their own.
CGfxDevice* Dev() {
  CD3DRasterizer* r = GetShaderRasterizer();
  return r ? r->Device() : nullptr;
}
void RS(RenderState s, uint32_t v) {
  if (CGfxDevice* d = Dev()) d->SetRenderState(s, v);
}
void TS(uint32_t stage, StageState s, uint32_t v) {
  if (CGfxDevice* d = Dev()) d->SetTextureStageState(stage, s, v);
}
// Render states are 32-bit words, and the fog distances are expected as the bit pattern of a
// float: 1.0f is passed as 0x3F800000, not as 1.
uint32_t FloatBits(float f) {
  uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}
uint32_t SceneColorOp() { return uint32_t(GetRenderGlobals().iTextureColorOp); }

// A plain copy of the elements: both matrix types must keep the same layout, and nothing is
// transposed.
Matrix ToDevice(const TMatrix4& m) {
  Matrix out;
  std::memcpy(out.m, m.m, sizeof out.m);
  return out;
}

void InstanceMaterial(CD3DRasterizer* r, CMeshInstance* instance) {
  float rgba[4];
  InstanceColor(instance, rgba);
  r->SetMaterialColor(rgba, InstanceOpacity(instance));
}

// The fog's scene factor: the camera's elevation factor times the first
// offset coefficient.
float SceneFogFactor(const CFog& fog) {
  return fog.GetElevationFactor(fog.vCameraPosition.z) * fog.settings.fOffsetCoefficient;
}

// The registers 0 to 3 are the attributes v0 to v3 of the program below; declaration, program and
// vertex buffer have to change together.
constexpr uint32_t kPrelitDeclaration[] = {0, DeclElement(0, DECL_FLOAT3), DeclElement(1, DECL_FLOAT3),
                                           DeclElement(2, DECL_COLOR), DeclElement(3, DECL_FLOAT2), kDeclEnd};
constexpr uint32_t kLightmapDeclaration[] = {0, DeclElement(0, DECL_FLOAT3), DeclElement(1, DECL_FLOAT3),
                                             DeclElement(2, DECL_FLOAT2), DeclElement(3, DECL_FLOAT2), kDeclEnd};

// The height-fog programs. c0..c3 world × view × projection and c4..c6 the
// world matrix (both transposed), c7 the camera, c8 (end elevation,
// elevation scale, 1 / zero-visibility distance, minimum fog), c9 (0, 0, 0,
// 1), c10..c11 the texture-coordinate transform.
#define FOG_PROGRAM_COMMON                                                         \
  "uniform vec4 c[96];\n"                                                          \
  "attribute vec3 v0; attribute vec3 v1;\n"
// The height factor h falls to 0 at the end elevation, and distance scales the fog up to 1. With
// end 100 and scale 0.01, a vertex at height 50 has h = 0.5; at distance 200 with a
// zero-visibility distance of 1000 it gets 0.2 * 0.5 = 0.1. A minimum of 0.2 in c8.w would raise
// that to 0.2.
#define FOG_PROGRAM_FOG                                                            \
  "  vec4 p = vec4(v0, 1.0);\n"                                                    \
  "  vec4 oPos = vec4(dot(p, c[0]), dot(p, c[1]), dot(p, c[2]), dot(p, c[3]));\n"  \
  "  vec3 w = vec3(dot(p, c[4]), dot(p, c[5]), dot(p, c[6]));\n"                   \
  "  float h = clamp((c[8].x - w.z) * c[8].y, c[9].x, c[9].w);\n"                  \
  "  float a = max(min(length(w - c[7].xyz) * c[8].z * h, c[9].w), c[8].w);\n"     \
  "  gl_FogFragCoord = a;\n"                                                       \
  "  gl_Position = DEVICE_CLIP(oPos);\n"
constexpr const char* kPrelitProgram = FOG_PROGRAM_COMMON
    "attribute vec4 v2; attribute vec2 v3;\n"
    "void main() {\n" FOG_PROGRAM_FOG
    "  gl_FrontColor = v2;\n"
    "  vec4 t = vec4(v3, 0.0, 1.0);\n"
    "  gl_TexCoord[0] = vec4(dot(t, c[10]), dot(t, c[11]), 0.0, 1.0);\n"
    "  gl_TexCoord[1] = vec4(v1, 1.0);\n"
    "}\n";
// The base colour is c9.w, which is 1, so the vertices are white and the shading comes from the
// light map. Both coordinate sets pass through without a transform.
constexpr const char* kLightmapProgram = FOG_PROGRAM_COMMON
    "attribute vec2 v2; attribute vec2 v3;\n"
    "void main() {\n" FOG_PROGRAM_FOG
    "  gl_FrontColor = vec4(c[9].w);\n"
    "  gl_TexCoord[0] = vec4(v2, 0.0, 1.0);\n"
    "  gl_TexCoord[1] = vec4(v3, 0.0, 1.0);\n"
    "  gl_TexCoord[2] = vec4(v1, 1.0);\n"
    "}\n";
}  // namespace

void CreateShaderTable(CD3DRasterizer* rasterizer, ShaderTable& table) {
  (void)rasterizer;
  // The order of the entries is their id, because GetShader uses ids below 8 as indices. Inserting
  // or swapping entries would change what every id means.
  table.clear();
  table.push_back(std::make_unique<CTLShader>());
  table.push_back(std::make_unique<CTL_LightMapShader>());
  table.push_back(std::make_unique<CSimpleLineShader>());
  table.push_back(std::make_unique<CSourceVertexShader>());
  table.push_back(std::make_unique<CSourceVertexShaderVC>());
  table.push_back(std::make_unique<CSourceVertexShaderLightmaps>());
  table.push_back(std::make_unique<CTerrainFogShader>());
  table.push_back(std::make_unique<CTerrainLMFogShader>());
  // A shader whose Init fails stays in the table, so the later ids do not shift; its bUsable flag
  // records the failure.
  for (auto& s : table) s->Init();
}

CShaderInterface* GetShader(const ShaderTable& table, int id) {
  // The size test covers a table that has not been filled yet.
  if (id >= 0 && id < 8) return id < int(table.size()) ? table[size_t(id)].get() : nullptr;
  // Ids of linked shaders can repeat, and this returns the first match; FindOrCreateDynamicShader
  // compares whole keys instead.
  for (size_t i = 8; i < table.size(); ++i)
    if (table[i]->GetShaderId() == id) return table[i].get();
  return nullptr;
}

static void TLStates() {
  RS(RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1);
  RS(RS_SPECULARMATERIALSOURCE, MCS_COLOR2);
  // The colours arrive finished in the vertices, so device lighting must not replace them.
  RS(RS_LIGHTING, 0);
  TS(0, TSS_TEXCOORDINDEX, 0);
  TS(0, TSS_COLORARG1, TA_TEXTURE);
  TS(0, TSS_COLOROP, SceneColorOp());
  TS(0, TSS_ALPHAARG1, TA_TEXTURE);
  TS(0, TSS_ALPHAARG2, TA_CURRENT);
  TS(0, TSS_ALPHAOP, TOP_MODULATE);
}

void CTLShader::ApplyRenderStates() {
  TLStates();
  // Disabling stage 1 ends the texture cascade there, so a second texture left from an earlier
  // draw has no effect.
  TS(1, TSS_COLOROP, TOP_DISABLE);
}

bool CTLShader::Init() {
  bUsable = 1;
  bHardware = 0;
  return true;
}

void CTL_LightMapShader::ApplyRenderStates() {
  TLStates();
  // Stage 1 blends the light map, read with the second coordinate set, over the result of stage 0.
  TS(1, TSS_TEXCOORDINDEX, 1);
  TS(1, TSS_COLORARG1, TA_TEXTURE);
  TS(1, TSS_COLORARG2, TA_CURRENT);
  TS(1, TSS_COLOROP, SceneColorOp());
}

bool CTL_LightMapShader::Init() {
  CD3DRasterizer* r = GetShaderRasterizer();
  bHardware = 0;
  // Both textures are applied in one pass, so a device with a single texture stage cannot use this
  // shader.
  bUsable = r && r->SupportsMultiTexture();
  return bUsable;
}

void CSimpleLineShader::ApplyRenderStates() {
  RS(RS_EMISSIVEMATERIALSOURCE, MCS_MATERIAL);
  RS(RS_AMBIENTMATERIALSOURCE, MCS_COLOR1);
  RS(RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1);
  RS(RS_SPECULARMATERIALSOURCE, MCS_COLOR2);
  // The COLOR1 and COLOR2 sources set above count only while vertex colours are enabled.
  RS(RS_COLORVERTEX, 1);
  if (CGfxDevice* d = Dev()) d->SetTransform(TS_WORLD, Matrix());
  RS(RS_LIGHTING, 1);
  RS(RS_SPECULARENABLE, 0);
  // With lighting on and no lights, the ambient light times the vertex colour is what colours the
  // line.
  if (CD3DRasterizer* r = GetShaderRasterizer()) r->SetDeviceLights(nullptr, 0);
}

bool CSimpleLineShader::Init() {
  CD3DRasterizer* r = GetShaderRasterizer();
  bUsable = bHardware = r && r->UseHardwareTnL();
  return bUsable;
}

void CSourceVertexShader::ApplyRenderStates() {
  RS(RS_EMISSIVEMATERIALSOURCE, MCS_MATERIAL);
  RS(RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL);
  RS(RS_SPECULARMATERIALSOURCE, MCS_MATERIAL);
  RS(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
  // All four material sources are the material, so colours in the vertices are ignored and the
  // instance colour set in SetTransformAndFog applies.
  RS(RS_COLORVERTEX, 0);
  RS(RS_LIGHTING, 1);
  RS(RS_SPECULARENABLE, 0);
}

void CSourceVertexShader::SetTransformAndFog(CMeshInstance* instance) {
  CD3DRasterizer* r = GetShaderRasterizer();
  CGfxDevice* d = Dev();
  if (!r || !d) return;
  TTransform world = InstanceWorld(instance);
  TMatrix4 m;
  world.ToMatrix4(m);
  d->SetTransform(TS_WORLD, ToDevice(m));
  InstanceMaterial(r, instance);
  RS(RS_FOGVERTEXMODE, FOG_LINEAR);
  // Range fog measures the true distance to the eye instead of the depth, so the fog on an object
  // does not change as the camera turns.
  RS(RS_RANGEFOGENABLE, 1);
  // Used when there is no fog: both distances lie so far out that nothing nearer is fogged.
  float start = 1000000.0f, end = 1000000.0f;
  const CFog* fog = r->Fog();
  if (InstanceFullFog(instance)) {
    // Full fog: anything one unit or more from the eye is fogged completely.
    start = 0.0f;
    end = 1.0f;
  } else if (fog && fog->bEnabled) {
    // Fixed-function fog has one range per draw, so the height factor is taken at the instance's
    // origin and not per vertex.
    float e = 1.0f;
    if (!fog->settings.bConstantFog)
      e = std::clamp((fog->settings.fEndElevation - world.origin.z) * fog->fElevationScale, 0.0f, 1.0f);
    // A thinner layer pushes the end out: a zero-visibility distance of 1000 with e = 0.5 gives
    // 2000. At e = 0 the division is avoided and FLT_MAX leaves practically no fog.
    end = e == 0.0f ? FLT_MAX : fog->settings.fZeroVisibilityDistance / e;
    start = 0.0f;
    float f = SceneFogFactor(*fog);
    // A negative start gives fog already at the camera. With f = 0.2 and end 2000 the start is
    // -500, and at distance 0 the fog is 500 / 2500 = 0.2. The test on f keeps the divisor above
    // zero.
    if (f > 0.0f && f < 1.0f) start = -(f * end / (1.0f - f));
  }
  RS(RS_FOGSTART, FloatBits(start));
  RS(RS_FOGEND, FloatBits(end));
}

void CSourceVertexShader::SetLights(CMeshInstance* instance) {
  CD3DRasterizer* r = GetShaderRasterizer();
  CGfxDevice* d = Dev();
  if (!r || !d) return;
  static std::vector<DeviceLightSource> collected;  // reused: no allocation per instance
  if (InstanceLights(instance, collected))
    r->SetDeviceLights(collected.data(), int(collected.size()));
  else
    r->SetDeviceLights(nullptr, 0);
  // Read after the lights are set, so these are the values of this instance; SetMaterial switches
  // between them and full brightness, and so depends on SetLights having run first.
  uSavedAmbient = d->GetRenderState(RS_AMBIENT);
  iSavedLights = r->EnabledLightCount();
  bLightsOn = true;
  SetTransformAndFog(instance);
}

void CSourceVertexShader::SetMaterial(CTexture* texture) {
  CD3DRasterizer* r = GetShaderRasterizer();
  CGfxDevice* d = Dev();
  if (!r || !d) return;
  r->BindTextures(texture, nullptr);
  // Textures with this flag are drawn unlit: the lights go off and white ambient replaces them.
  // bLightsOn remembers the state, so a run of sections of the same kind changes nothing.
  if (texture && (texture->uFlags & 0x200)) {
    if (bLightsOn) {
      for (int i = 0; i < iSavedLights; ++i) r->EnableDeviceLight(i, false);
      r->SetAmbient(ApplyColorHook(0xFFFFFFFFu));
      bLightsOn = false;
    }
  } else if (!bLightsOn) {
    // Switches back on the same leading lights that were turned off and restores the instance's
    // ambient.
    for (int i = 0; i < iSavedLights; ++i) r->EnableDeviceLight(i, true);
    r->SetAmbient(uSavedAmbient);
    bLightsOn = true;
  }
}

bool CSourceVertexShader::Init() {
  CD3DRasterizer* r = GetShaderRasterizer();
  bUsable = bHardware = r && r->UseHardwareTnL();
  return bUsable;
}

void CSourceVertexShaderVC::ApplyRenderStates() {
  // The vertex colour enters as emitted light, so baked lighting is added to whatever the device
  // lights give.
  RS(RS_EMISSIVEMATERIALSOURCE, MCS_COLOR1);
  RS(RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL);
  RS(RS_SPECULARMATERIALSOURCE, MCS_MATERIAL);
  RS(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
  RS(RS_COLORVERTEX, 1);
  RS(RS_LIGHTING, 1);
  RS(RS_SPECULARENABLE, 0);
}

void CSourceVertexShaderVC::SetMaterial(CTexture* texture) {
  // Binds the texture only; the switch to full brightness of CSourceVertexShader does not take
  // place here.
  if (CD3DRasterizer* r = GetShaderRasterizer()) r->BindTextures(texture, nullptr);
}

void CSourceVertexShaderLightmaps::ApplyRenderStates() {
  RS(RS_LIGHTING, 1);
  RS(RS_EMISSIVEMATERIALSOURCE, MCS_MATERIAL);
  RS(RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL);
  RS(RS_SPECULARMATERIALSOURCE, MCS_MATERIAL);
  RS(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
  RS(RS_SPECULARENABLE, 0);
}

void CSourceVertexShaderLightmaps::SetLights(CMeshInstance* instance) {
  CD3DRasterizer* r = GetShaderRasterizer();
  if (!r) return;
  // The light map already holds the lighting, so device lights would light the surface twice.
  r->SetDeviceLights(nullptr, 0);
  SetTransformAndFog(instance);
}

// The section's texture with its lightmap; none of either for section -1.
static void BindSectionAndLightmap(CMeshInstance* instance, int section) {
  CD3DRasterizer* r = GetShaderRasterizer();
  if (!r) return;
  if (section == -1 || !instance) {
    r->BindTextures(nullptr, nullptr);
    return;
  }
  r->BindTextures(SectionTexture(instance, section), SectionLightmap(instance, section));
}

void CSourceVertexShaderLightmaps::SetSectionConstants(CMeshInstance* instance, int section) {
  BindSectionAndLightmap(instance, section);
}

bool CSourceVertexShaderLightmaps::Init() {
  CD3DRasterizer* r = GetShaderRasterizer();
  // Besides hardware transform this needs a second texture stage for the light map.
  bUsable = bHardware = r && r->UseHardwareTnL() && r->SupportsMultiTexture();
  return bUsable;
}

CTerrainFogShader::~CTerrainFogShader() {
  if (uHandle != 0)
    if (CGfxDevice* d = Dev()) d->DeleteVertexShader(uHandle);
}

bool CTerrainFogShader::CreateProgram(const uint32_t* declaration, const char* program, const char* softwareMessage) {
  CGfxDevice* d = Dev();
  if (!d) return false;
  // The same program is tried in hardware first and then with software vertex processing; the
  // fallback clears bHardware but leaves bUsable set.
  if (Failed(d->CreateVertexShader(declaration, program, &uHandle, 0))) {
    DebugPrintf("%s", softwareMessage);
    bHardware = 0;
    d->CreateVertexShader(declaration, program, &uHandle, usage::kSoftwareProcessing);
  }
  return true;
}

bool CTerrainFogShader::Init() {
  CD3DRasterizer* r = GetShaderRasterizer();
  if (!r || !r->UseHardwareTnL()) {
    bUsable = bHardware = 0;
    return false;
  }
  // Set before CreateProgram, which clears bHardware when it falls back; setting the flags
  // afterwards would undo that.
  bUsable = bHardware = 1;
  return CreateProgram(kPrelitDeclaration, kPrelitProgram, "Height Fog Shader Running in Software!\n");
}

void CTerrainFogShader::ApplyRenderStates() {
  CD3DRasterizer* r = GetShaderRasterizer();
  CGfxDevice* d = Dev();
  if (!r || !d) return;
  // The program writes the fog value itself, so both kinds of fixed-function fog are off.
  RS(RS_FOGVERTEXMODE, FOG_NONE);
  RS(RS_FOGTABLEMODE, FOG_NONE);
  RS(RS_LIGHTING, 0);
  RS(RS_COLORVERTEX, 0);
  for (uint32_t s = 0; s < 3; ++s) {
    TS(s, TSS_TEXCOORDINDEX, s);
    TS(s, TSS_TEXTURETRANSFORMFLAGS, 0);
  }
  float c7[4] = {0, 0, 0, 0};
  if (const CameraView* cam = r->Camera()) c7[0] = cam->view.origin.x, c7[1] = cam->view.origin.y, c7[2] = cam->view.origin.z;
  float c8[4] = {0, 1.0f, 1.0f, 0};
  const CFog* fog = r->Fog();
  if (fog && fog->bEnabled) {
    float f = SceneFogFactor(*fog);
    if (fog->settings.bConstantFog)
      c8[0] = 100000.0f, c8[1] = 1.0f, c8[2] = fog->fDistanceScale, c8[3] = f;
    else
      c8[0] = fog->settings.fEndElevation, c8[1] = fog->fElevationScale, c8[2] = fog->fDistanceScale, c8[3] = f;
  }
  // Supplies the program's 0 and 1: the clamp limits, the upper fog limit and the white of the
  // lightmap program.
  float c9[4] = {0, 0, 0, 1};
  d->SetVertexShaderConstant(7, c7, 1);
  d->SetVertexShaderConstant(8, c8, 1);
  d->SetVertexShaderConstant(9, c9, 1);
}

void CTerrainFogShader::SetLights(CMeshInstance* instance) {
  CD3DRasterizer* r = GetShaderRasterizer();
  CGfxDevice* d = Dev();
  if (!r || !d) return;
  TTransform world = InstanceWorld(instance);
  TMatrix4 w, view, proj, wv, wvp;
  world.ToMatrix4(w);
  std::memcpy(view.m, r->ViewMatrix().m, sizeof view.m);
  std::memcpy(proj.m, r->ProjectionMatrix().m, sizeof proj.m);
  w.Multiply(wv, view);
  wv.Multiply(wvp, proj);
  float rows[4][4], worldRows[3][4];
  // Copies columns into rows: the first register takes elements 0, 4, 8 and 12, so the translation
  // ends up in the fourth component, where the dot product multiplies it by 1.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) rows[i][j] = wvp.m[j * 4 + i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) worldRows[i][j] = w.m[j * 4 + i];
  // The register numbers are fixed by the program text: 0 to 3 for the clip transform and 4 to 6
  // for the world matrix used by the fog.
  d->SetVertexShaderConstant(0, &rows[0][0], 4);
  d->SetVertexShaderConstant(4, &worldRows[0][0], 3);
  InstanceMaterial(r, instance);
}

void CTerrainFogShader::SetMaterial(CTexture* texture) {
  if (CD3DRasterizer* r = GetShaderRasterizer()) r->BindTextures(texture, nullptr);
}

void CTerrainFogShader::SetSectionConstants(CMeshInstance* instance, int section) {
  // Section -1 stands for no section and unbinds both textures.
  if (section == -1 || !instance) {
    if (CD3DRasterizer* r = GetShaderRasterizer()) r->BindTextures(nullptr, nullptr);
    return;
  }
  TMatrix4 uv;
  if (!SectionTextureTransform(instance, section, uv)) return;
  float rows[2][4];
  TransposedRows(uv, &rows[0][0], 2);
  // Registers 10 and 11 turn the texture coordinates in kPrelitProgram; two rows suffice because
  // only u and v are computed.
  if (CGfxDevice* d = Dev()) d->SetVertexShaderConstant(10, &rows[0][0], 2);
}

bool CTerrainLMFogShader::Init() {
  CD3DRasterizer* r = GetShaderRasterizer();
  // The same conditions as the prelit terrain shader, plus a second texture stage for the light
  // map.
  if (!r || !r->UseHardwareTnL() || !r->SupportsMultiTexture()) {
    bUsable = bHardware = 0;
    return false;
  }
  bUsable = bHardware = 1;
  return CreateProgram(kLightmapDeclaration, kLightmapProgram, "Lightmap Height Fog Shader Running in Software!\n");
}

void CTerrainLMFogShader::SetSectionConstants(CMeshInstance* instance, int section) {
  // The lightmap program reads no coordinate transform, so only the two textures are bound here.
  BindSectionAndLightmap(instance, section);
}
