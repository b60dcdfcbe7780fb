/*
 * Links one vertex program per key out of named fragments and feeds its constants. The constructor
 * makes the shared linker when there is none; Init chooses the fragments, reserves registers for
 * the bone matrices, links, and records where each named constant was placed. The drawing calls
 * write to those recorded locations and skip negative ones. For each instance SetLights has to run
 * before SetSectionConstants, because it makes the shader forget which bone palette it loaded
 * last. FindOrCreateDynamicShader reuses a shader with an equal key or builds and registers a new
 * one.
 */
#include "device/shaders/DynamicShader.h"

#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/mesh/DeviceMeshDraw.h"
#include "device/shaders/InstanceFacts.h"
#include "scene/render/Fog.h"
#include "scene/render/RenderManager.h"
#include "scene/mesh/ShadedMesh.h"

using namespace gfx;

CFragmentLinker* CDynamicShader::pLinker = nullptr;
// Counts constructed shaders, whether or not their Init succeeded; the linker is deleted when it
// falls back to 0.
int CDynamicShader::iLive = 0;

namespace {
// Zero-based indices into aLocations. The linker's constant ids start at 1, so kAmbient, 26 here,
// is asked for as id 27. The rows of a matrix follow each other: kWvp0 covers 1 to 4 and kCube0
// covers 27 to 29.
enum ConstantRow {
  kConstants = 0,
  kWvp0 = 1,
  kUvXform0 = 5,
  kUvXform1 = 6,
  kPointDiffuse = 8,
  kPointSpecular = 9,
  kDirDiffuse = 10,
  kDirSpecular = 11,
  kDirDirection = 22,
  kDirHalfVector = 23,
  kPointPosition = 24,
  kAmbient = 26,
  kCube0 = 27,
  kObjEyePosition = 31,
  kObjEyeVector = 32,
  kHeightFogPlane = 33,
  kHeightFogConst = 34,
};
// One bone matrix in the layout of the palette, three rows of four with the translation in the
// last column; it leaves a vertex where it is.
constexpr float kIdentityRows[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

CGfxDevice* Dev() {
  CD3DRasterizer* r = GetShaderRasterizer();
  return r ? r->Device() : nullptr;
}
}  // namespace

bool CDynamicShader::LoadLinker() {
  if (!pLinker) pLinker = new CFragmentLinker;
  return true;
}

CDynamicShader::CDynamicShader(const DynamicShaderKey& k) : key(k) {
  // Ids below 8 are direct indices into the shader table, so the offset keeps linked shaders clear
  // of them. Four influences and one directional light give 4 + 32 = 36 and id 44.
  iId = key.Number() + 8;
  // With -1 everywhere, a constant set before Init has succeeded is dropped by SetConstant.
  std::fill(&aLocations[0], &aLocations[0] + kConstantCount, -1);
  std::fill(&aDirectional[0][0], &aDirectional[0][0] + kLightSlots * 4, -1);
  std::fill(&aPoint[0][0], &aPoint[0][0] + kLightSlots * 3, -1);
  ++iLive;
  if (!pLinker) LoadLinker();
}

CDynamicShader::~CDynamicShader() {
  // The program goes back through the linker, so this must come before the linker itself is
  // deleted below.
  if (uHandle != 0 && pLinker) pLinker->DeleteShader(Dev(), uHandle);
  if (--iLive == 0) {
    delete pLinker;
    pLinker = nullptr;
  }
}

int CDynamicShader::GetLocation(const char* constant) const {
  int id = pLinker ? pLinker->GetConstantId(constant) : 0;
  // Ids 1 to 35 map to entries 0 to 34; any other id gives -1, which SetConstant ignores.
  return id > 0 && id <= kConstantCount ? aLocations[id - 1] : -1;
}

void CDynamicShader::BuildFragmentList(std::vector<int>& out) const {
  out.clear();
  // Without a linker every entry becomes 0, the same value that ends the list.
  auto add = [&](const char* name) { out.push_back(pLinker ? pLinker->GetFragmentId(name) : 0); };
  const std::vector<const char*>& names = VertexFragmentNames();
  // Reflection and height fog both need the eye vector, so its fragment is added once for either.
  bool eye = key.bCubeReflection || key.bHeightFog;
  // The list runs from position and normal through the optional effects to ambient, each light and
  // the output. Two influences and one directional light give 1 + 2 * 5 + 2 + 1 + 3 + 2 = 19
  // fragments, plus the closing 0.
  add("f_set_defaults");
  if (key.iInfluences > 0) {
    // Rows 35 + k, 43 + k and 49 + k of the name table are at 0 + k, 8 + k
    // and 14 + k of our fragment names.
    for (int k = 0; k < std::min(key.iInfluences, 6); ++k) {
      add(names[size_t(k)]);
      add("f_getbonepos");
      add("f_getbonenormal");
      add(names[size_t(8 + k)]);
      add(names[size_t(14 + k)]);
    }
    add("f_normalizeobject_normal");
    add("f_outputobjectpos_clipspace");
  } else {
    add("f_set_objectspace_normal");
    add("f_xform_worldviewprojection");
  }
  if (eye) add("f_create_objectspace_eyevector_local_viewer");
  if (key.bCubeReflection) add("f_calculate_objectspace_reflection");
  if (key.bCubeReflection) add("f_calculate_cubereflection_vector");
  if (key.bHeightFog) add("f_calculate_height_fog");
  add("f_set_ambient");
  for (int k = 0; k < key.iDirectionalLights; ++k) {
    add("f_calculate_objectspace_directionallight_diffuse_intensity");
    add("f_clamp_diffuse_exponentiate_specular");
    add("f_dirlight_accumulate_diffuse");
  }
  for (int j = 0; j < key.iPointLights; ++j) {
    add("f_calculate_objectspace_pointlight_vector");
    add("f_calculate_objectspace_pointlight_diffuse_intensity");
    add("f_clamp_diffuse_exponentiate_specular");
    add("f_pointlight_accumulate_diffuse");
  }
  add("f_write_diffuse_result");
  add(key.bTextureTransform ? "f_write_default_texture_uv_xform" : "f_write_default_texture");
  out.push_back(0);
}

bool CDynamicShader::Init() {
  CD3DRasterizer* r = GetShaderRasterizer();
  CGfxDevice* d = Dev();
  // Cleared before the tests, so any early return leaves the shader marked unusable.
  bUsable = bHardware = 0;
  if (!r || !d || !pLinker) return false;
  std::vector<int> fragments;
  BuildFragmentList(fragments);
  bool skinned = key.iInfluences > 0;
  // The elements have to agree with the vertex layout that iBufferType selects below; a skinned
  // vertex carries two packed four-byte elements more than a rigid one.
  std::vector<uint32_t> declaration = {0, DeclElement(0, DECL_FLOAT3), DeclElement(1, DECL_FLOAT3),
                                       DeclElement(6, DECL_FLOAT2)};
  if (skinned) declaration.push_back(DeclElement(11, DECL_COLOR)), declaration.push_back(DeclElement(12, DECL_COLOR));
  declaration.push_back(kDeclEnd);
  iBufferType = skinned ? 8 : 2;
  if (skinned) {
    // Each light takes two registers from the bone matrices, and each matrix takes three. With one
    // point and two directional lights, 81 - 6 = 75 registers hold 25 bones; without lights 81
    // hold 27.
    int reserved = 81 - 2 * (key.iPointLights + key.iDirectionalLights);
    iPaletteSize = std::max(reserved, 0) / 3;
    // SetSectionConstants writes the palette from register 0 upwards, so the linker must place its
    // named constants after these registers.
    pLinker->ReserveConstants(0, reserved - 1);
  } else {
    iPaletteSize = 0;
    // The linker is shared, so the range reserved for a skinned shader linked earlier would
    // otherwise still apply here.
    pLinker->ClearReservedConstants();
  }
  int status = -1;
  // The low word holds the version, and 0x101 is 1.1. On a device below that, status stays -1 and
  // the software link runs at once.
  if ((r->Holder().caps.uVertexShaderVersion & 0xFFFF) >= 0x101) {
    bHardware = 1;
    status = pLinker->Link(d, declaration.data(), fragments.data(), &uHandle, 0);
  }
  if (status != 0) {
    DebugPrintf("CDynamicShader: Linking Shader in Software!\n");
    bHardware = 0;
    status = pLinker->Link(d, declaration.data(), fragments.data(), &uHandle, usage::kSoftwareProcessing);
    // Software shaders use the neighbouring buffer type: 8 becomes 9 for skinned vertices and 2
    // becomes 3 for rigid ones.
    ++iBufferType;
    if (status < 0) {
      uHandle = 0;
      return false;
    }
  } else {
    DebugPrintf("CDynamicShader: Linking of Shader in Hardware!\n");
  }
  for (int i = 0; i < kConstantCount; ++i) aLocations[i] = pLinker->GetConstantLocation(i + 1, 0);
  // A light's fragments appear once per light in the list, so the second argument picks the copy
  // of the constant that belongs to light k.
  for (int k = 0; k < std::min(key.iDirectionalLights, kLightSlots); ++k) {
    aDirectional[k][0] = pLinker->GetConstantLocation(kDirDirection + 1, k);
    aDirectional[k][1] = pLinker->GetConstantLocation(kDirDiffuse + 1, k);
    aDirectional[k][2] = pLinker->GetConstantLocation(kDirSpecular + 1, k);
    aDirectional[k][3] = pLinker->GetConstantLocation(kDirHalfVector + 1, k);
  }
  for (int j = 0; j < std::min(key.iPointLights, kLightSlots); ++j) {
    aPoint[j][0] = pLinker->GetConstantLocation(kPointPosition + 1, j);
    aPoint[j][1] = pLinker->GetConstantLocation(kPointDiffuse + 1, j);
    aPoint[j][2] = pLinker->GetConstantLocation(kPointSpecular + 1, j);
  }
  bUsable = 1;
  return true;
}

void CDynamicShader::SetConstant(int location, const float* v, int count) {
  // Tested before the cast below, which would turn -1 into a huge register number.
  if (location < 0) return;
  if (CGfxDevice* d = Dev()) d->SetVertexShaderConstant(uint32_t(location), v, uint32_t(count));
}

void CDynamicShader::ApplyRenderStates() {
  CGfxDevice* d = Dev();
  if (!d) return;
  d->SetRenderState(RS_FOGVERTEXMODE, FOG_NONE);
  d->SetRenderState(RS_FOGTABLEMODE, FOG_NONE);
  d->SetRenderState(RS_LIGHTING, 0);
  d->SetRenderState(RS_COLORVERTEX, 0);
  for (uint32_t s = 0; s < 3; ++s) {
    d->SetTextureStageState(s, TSS_TEXCOORDINDEX, s);
    d->SetTextureStageState(s, TSS_TEXTURETRANSFORMFLAGS, 0);
  }
  const float constants[4] = {0.0f, 1.0f, 0.0f, 256.0f};
  SetConstant(aLocations[kConstants], constants);
}

void CDynamicShader::SetLights(CMeshInstance* instance) {
  CD3DRasterizer* r = GetShaderRasterizer();
  if (!r || !Dev()) return;
  TTransform world = InstanceWorld(instance);
  TMatrix4 w, view, proj, wv, wvp;
  world.ToMatrix4(w);
  std::memcpy(view.m, r->ViewMatrix().m, sizeof view.m);
  std::memcpy(proj.m, r->ProjectionMatrix().m, sizeof proj.m);
  w.Multiply(wv, view);
  wv.Multiply(wvp, proj);
  float rows[4][4];
  // Transposed, so that the program gets each output coordinate as one dot product of the vertex
  // with a register.
  TransposedRows(wvp, &rows[0][0], 4);
  for (int i = 0; i < 4; ++i) SetConstant(aLocations[kWvp0 + i], rows[i]);
  TransposedRows(w, &rows[0][0], 3);
  for (int i = 0; i < 3; ++i) SetConstant(aLocations[kCube0 + i], rows[i]);

  // Without a camera the eye sits at the object's origin and looks along its X axis.
  TVector3 eye{0, 0, 0}, forward{1, 0, 0};
  if (const CameraView* cam = r->Camera()) {
    // The eye is brought into object space once per instance, which spares the program from
    // transforming every vertex and normal to world space.
    world.InverseTransformPoint(eye, cam->view.origin);
    world.InverseTransformVector(forward, cam->view.rot.rows[0]);
  }
  const float eyePosition[4] = {eye.x, eye.y, eye.z, 0}, eyeVector[4] = {forward.x, forward.y, forward.z, 0};
  SetConstant(aLocations[kObjEyePosition], eyePosition);
  SetConstant(aLocations[kObjEyeVector], eyeVector);

  if (aLocations[kAmbient] >= 0) {
    static std::vector<DeviceLightSource> lights;  // reused: no allocation per instance
    float s = GetRenderGlobals().fLightScale;
    bool own = InstanceLights(instance, lights);
    // An instance without a light list gets flat ambient at the light scale. One with a list
    // starts from black, and the ambient lights in the list add up below.
    float ambient[4] = {own ? 0.0f : s, own ? 0.0f : s, own ? 0.0f : s, 1.0f};
    float colour[4];
    InstanceColor(instance, colour);
    float alpha = colour[3] * InstanceOpacity(instance);
    int directional = 0, point = 0;
    for (const DeviceLightSource& l : lights) {
      // The instance colour is folded into each light here. Ambient lights leave it out, because
      // their sum is multiplied by it once after the loop.
      float c[4] = {l.fColor[0] * l.fIntensity * s * colour[0], l.fColor[1] * l.fIntensity * s * colour[1],
                    l.fColor[2] * l.fIntensity * s * colour[2], alpha};
      if (l.iType == 1) {
        for (int k = 0; k < 3; ++k) ambient[k] += l.fColor[k] * l.fIntensity * s;
      } else if (l.iType == 2 && directional < std::min(key.iDirectionalLights, kLightSlots)) {
        TVector3 d;
        world.InverseTransformVector(d, l.vDirection);
        // Turned round to point towards the light, the direction a diffuse dot product with the
        // normal needs.
        const float dir[4] = {-d.x, -d.y, -d.z, 0};
        SetConstant(aDirectional[directional][0], dir);
        SetConstant(aDirectional[directional][1], c);
        ++directional;
      } else if ((l.iType == 3 || l.iType == 4) && point < std::min(key.iPointLights, kLightSlots)) {
        TVector3 p;
        world.InverseTransformPoint(p, l.vPosition);
        const float pos[4] = {p.x, p.y, p.z, 0};
        SetConstant(aPoint[point][0], pos);
        SetConstant(aPoint[point][1], c);
        ++point;
      }
    }
    // The program always computes every light of its key. With two directional slots and one
    // light, the second slot would keep the previous instance's light, so it is set to black.
    const float zero[4] = {0, 0, 0, 0};
    for (; directional < std::min(key.iDirectionalLights, kLightSlots); ++directional)
      SetConstant(aDirectional[directional][0], zero), SetConstant(aDirectional[directional][1], zero);
    for (; point < std::min(key.iPointLights, kLightSlots); ++point)
      SetConstant(aPoint[point][0], zero), SetConstant(aPoint[point][1], zero);
    for (int k = 0; k < 3; ++k) ambient[k] *= colour[k];
    ambient[3] *= alpha;
    SetConstant(aLocations[kAmbient], ambient);
  }

  if (aLocations[kHeightFogConst] >= 0) {
    float plane[4] = {0, 0, 0, 0}, fogConst[4] = {0, 0, 0, 0};
    const CFog* fog = r->Fog();
    if (fog && fog->bEnabled) {
      if (fog->settings.bConstantFog) {
        // With (0, 0, 0, 1) the plane gives 1 at every vertex, so the fog does not depend on
        // height.
        plane[3] = 1.0f;
      } else {
        // The plane gives 1 at the start elevation and 0 at the end. For elevations 0 and 100 and
        // an unmoved object, p is (0, 0, -100), the scale 0.0001 and the plane (0, 0, -0.01, 1),
        // which gives 0.5 at height 50.
        TVector3 S, E;
        world.InverseTransformPoint(S, TVector3{0, 0, fog->settings.fStartElevation});
        world.InverseTransformPoint(E, TVector3{0, 0, fog->settings.fEndElevation});
        TVector3 p = S - E;
        // The lower bound avoids a division by zero when both elevations are equal.
        float scale = 1.0f / std::max(Dot(p, p), 0.00001f);
        plane[0] = p.x * scale, plane[1] = p.y * scale, plane[2] = p.z * scale, plane[3] = -Dot(E, p) * scale;
      }
      fogConst[0] = fog->fDistanceScale;
      fogConst[1] = fog->GetElevationFactor(fog->vCameraPosition.z) * fog->settings.fOffsetCoefficient;
    }
    SetConstant(aLocations[kHeightFogPlane], plane);
    SetConstant(aLocations[kHeightFogConst], fogConst);
  }
  // The next instance may use the same palette number in another pose, so its first palette has to
  // be uploaded again.
  iCurrentPalette = -1;
}

void CDynamicShader::SetSectionConstants(CMeshInstance* instance, int section) {
  CD3DRasterizer* r = GetShaderRasterizer();
  if (!r) return;
  r->BindTextures(SectionTexture(instance, section), nullptr);
  TMatrix4 uv;
  if (aLocations[kUvXform0] >= 0 && SectionTextureTransform(instance, section, uv)) {
    float rows[2][4];
    TransposedRows(uv, &rows[0][0], 2);
    SetConstant(aLocations[kUvXform0], rows[0]);
    SetConstant(aLocations[kUvXform1], rows[1]);
  }
  // A program without skinning has no palette registers, and writing from register 0 would hit its
  // named constants.
  if (iPaletteSize == 0) return;
  const DeviceMeshDraw* draw = GetCurrentMeshDraw(instance);
  const SkinData* skin = draw && draw->pMesh ? draw->pMesh->pSkin.get() : nullptr;
  if (!skin) {
    SetConstant(0, &kIdentityRows[0][0], 3);
    return;
  }
  int32_t palette = section >= 0 ? skin->GetSectionPalette(uint32_t(section)) : -1;
  // Successive sections on one palette share the matrices already loaded.
  if (palette == iCurrentPalette) return;
  iCurrentPalette = palette;
  const std::vector<int32_t>* bones = palette >= 0 ? skin->GetPaletteBones(uint32_t(palette)) : nullptr;
  // A palette larger than the shader's would run into the registers of the
  // lights and matrices: only the shader's own registers are written.
  int count = std::min(skin->GetPaletteLimit(), iPaletteSize);
  for (int i = 0; i < count; ++i) {
    // Slots past the end of the bone list, and bones beyond the described matrices, get the
    // identity, so no matrix of an earlier draw stays in a register.
    int32_t bone = bones && size_t(i) < bones->size() ? (*bones)[size_t(i)] : -1;
    if (bone >= 0 && uint32_t(bone) < draw->uSkinMatrixCount && draw->pSkinMatrices) {
      TMatrix4 m;
      draw->pSkinMatrices[bone].ToMatrix4(m);
      float rows[3][4];
      TransposedRows(m, &rows[0][0], 3);
      // Slot i fills registers 3i to 3i + 2; in a palette of 25 the last slot fills 72 to 74.
      SetConstant(3 * i, &rows[0][0], 3);
    } else {
      SetConstant(3 * i, &kIdentityRows[0][0], 3);
    }
  }
}

CDynamicShader* FindOrCreateDynamicShader(CD3DRasterizer* r, const DynamicShaderKey& key) {
  if (!r) return nullptr;
  const ShaderTable& table = r->Shaders();
  // The first eight entries are the built-in shaders. The cast passes over any entry of another
  // class.
  for (size_t i = 8; i < table.size(); ++i)
    if (auto* s = dynamic_cast<CDynamicShader*>(table[i].get()); s && s->GetKey() == key) return s;
  auto shader = std::make_unique<CDynamicShader>(key);
  CDynamicShader* raw = shader.get();
  // The shader is registered whatever Init returns, so a key that failed is found next time and
  // not linked again; bUsable tells whether it can draw.
  raw->Init();
  r->AddShader(std::move(shader));
  return raw;
}
