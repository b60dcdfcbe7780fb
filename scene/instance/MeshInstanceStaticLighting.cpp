// Static vertex lighting of level meshes: the corner colours worked out once
// from the scene's lights, as blocks that the level cache stores and applies.
#include <algorithm>
#include <cstring>

#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceHooks.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"

namespace {
constexpr uint32_t kGatherMask = 0x1;
constexpr uint32_t kShadowMask = 0x10000400;

// Writes the low byte first whatever the machine's byte order, and moves the caller's pointer on.
// 0xFF102030 is stored as 30 20 10 FF, which GetU32 reads back.
void PutU32(uint8_t*& out, uint32_t v) {
  out[0] = static_cast<uint8_t>(v);
  out[1] = static_cast<uint8_t>(v >> 8);
  out[2] = static_cast<uint8_t>(v >> 16);
  out[3] = static_cast<uint8_t>(v >> 24);
  out += 4;
}
void PutF32(uint8_t*& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(out, v);
}
uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Truncated toward zero, limited to 0..255 (NaN gives 0).
uint32_t Channel(float v) {
  // Both limits are tested before the cast, since converting a NaN or an out-of-range float to an
  // integer is undefined.
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255u : static_cast<uint32_t>(v);
}

CTexture* FaceTexture(CMeshInstance* inst, uint32_t face) {
  int32_t t = inst->pMesh->vFaces[face].iTexture;
  return t >= 0 ? inst->GetTexture(static_cast<uint32_t>(t)) : nullptr;
}

bool WantsPerVertexState(CMeshInstance* inst) {
  CRasterizerInterface* r = GetMeshInstanceRegistrationTarget();
  return inst->IsSectioned() || inst->HasPartialRender() || !r || !r->UseHardwareTnL();
}

// Leaves the selected lights and their influences in the manager, where the following LightPoint
// calls find them. The three steps build on each other, so their order must stay.
void EvaluateAt(CLightManager* lights, const TVector3& p, const TTransform& world) {
  lights->GatherLights(TAabb(p, p), kGatherMask);
  lights->TransformSelectedLights(world);
  lights->UpdateInfluences(p, true, kShadowMask);
}
}  // namespace

// Each light normal takes three floats and each face three 32-bit colours, 12 bytes either way: 10
// light normals and 4 faces need 168 bytes. The count must match what ComputeStaticLighting writes
// and ApplyStaticLighting skips or reads.
size_t CMeshInstance::GetStaticLightingSize(bool withChildren) const {
  size_t n = pMesh ? (pMesh->vLightNormals.size() + pMesh->uFaceCount) * 12 : 0;
  if (withChildren)
    for (const MeshChildEntry& c : vChildInstances)
      if (c.pInstance) n += c.pInstance->GetStaticLightingSize(true);
  return n;
}

// Writes the light factors, then the corner colours, then each child's block in list order, and
// returns the position after the last byte. The buffer must hold GetStaticLightingSize(true)
// bytes, and lights must be given, since without it no mesh writes its part.
uint8_t* CMeshInstance::ComputeStaticLighting(uint8_t* out, CLightManager* lights) {
  if (pMesh && lights) {
    if (WantsPerVertexState(this)) bStaticLighting = bPerVertexMode = 1;
    ShadedMesh* mesh = pMesh;
    const TTransform& world = GetWorldTransform();
    // With single-point lighting this one evaluation at the instance's origin serves all light
    // normals; otherwise the loop evaluates the lights anew for each.
    if (bSinglePointLighting) EvaluateAt(lights, world.origin, world);
    const float scale = GetRenderGlobals().fLightScale;
    const size_t R = mesh->vLightNormals.size();
    // The light factors are kept as well for the corner pass below.
    std::vector<TVector3> factors(R);
    for (size_t r = 0; r < R; ++r) {
      const MeshLightNormal& ln = mesh->vLightNormals[r];
      if (!bSinglePointLighting) {
        TVector3 sample;
        GetLightSamplePoint(sample, ln.uVertex);
        EvaluateAt(lights, sample, world);
      }
      TVector3 n, c;
      if (pVertexFetch)
        pVertexFetch->GetCornerNormal(static_cast<uint32_t>(r), n);
      else
        n.Set(0, 0, 1);
      const TVector3 p = ln.uVertex < mesh->uVertexCount ? mesh->GetPositions()[ln.uVertex] : TVector3(0, 0, 0);
      lights->LightPoint(c, n, p);
      // A corner code holds the face above its two low bits, so code 13 belongs to face 3. A light
      // normal without corners gets ~0u, whose face number fails the range test below and yields
      // no texture.
      uint32_t code = ln.uFirst < mesh->vLightNormalCorners.size() ? mesh->vLightNormalCorners[ln.uFirst] : ~0u;
      uint32_t face = code >> 2;
      CTexture* t = face < mesh->uFaceCount ? FaceTexture(this, face) : nullptr;
      if (t && (t->uFlags & texflag::kBlendOn)) {
        TVector3 back;
        lights->LightPoint(back, -n, p);
        // A blended face is seen from both sides, so each channel takes the brighter one: front
        // (0.2, 0.5, 0.1) and back (0.4, 0.3, 0.1) give (0.4, 0.5, 0.1).
        c.Set(std::max(c.x, back.x), std::max(c.y, back.y), std::max(c.z, back.z));
      }
      c = c * scale;
      factors[r] = c;
      PutF32(out, c.x);
      PutF32(out, c.y);
      PutF32(out, c.z);
    }
    for (uint32_t f = 0; f < mesh->uFaceCount; ++f) {
      CTexture* t = FaceTexture(this, f);
      const bool selfLit = t && (t->uFlags & texflag::kSelfLit);
      for (int k = 0; k < 3; ++k) {
        const MeshCorner& corner = mesh->vFaces[f].corners[k];
        TColor s(corner.uColor);
        TVector3 m(scale, scale, scale);
        // Self-lit corners take the global scale alone. The factors already include that scale,
        // and a corner whose light normal is out of range turns black.
        if (!selfLit) m = corner.uLightNormal < R ? factors[corner.uLightNormal] : TVector3(0, 0, 0);
        uint32_t argb = (corner.uColor & 0xFF000000u) | Channel(s.r * m.x) << 16 | Channel(s.g * m.y) << 8 |
                        Channel(s.b * m.z);
        PutU32(out, argb);
      }
    }
  }
  for (const MeshChildEntry& c : vChildInstances)
    if (c.pInstance) out = c.pInstance->ComputeStaticLighting(out, lights);
  return out;
}

// Must walk the block exactly as ComputeStaticLighting laid it out. No length is checked, so the
// caller has to supply a block made for the same meshes and children.
const uint8_t* CMeshInstance::ApplyStaticLighting(const uint8_t* block) {
  if (pMesh) {
    if (WantsPerVertexState(this)) bStaticLighting = bPerVertexMode = 1;
    const float until = GetMeshGameTime() + 1.0f;
    std::fill(vRelightTimes.begin(), vRelightTimes.end(), until);
    // The light factors are stored but not needed here; only the corner colours are taken over.
    block += pMesh->vLightNormals.size() * 12;
    // When the colour array is too small the colours are dropped, yet block still advances, or
    // every child would read from the wrong place.
    const bool haveCorners = vCornerColours.size() >= size_t(pMesh->uFaceCount) * 3;
    for (uint32_t f = 0; f < pMesh->uFaceCount; ++f)
      for (uint32_t k = 0; k < 3; ++k, block += 4)
        if (haveCorners) vCornerColours[f * 3 + k] = GetU32(block);
  }
  for (const MeshChildEntry& c : vChildInstances)
    if (c.pInstance) block = c.pInstance->ApplyStaticLighting(block);
  return block;
}
