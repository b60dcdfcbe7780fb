// World-space vertex caches, bounds, corner colours, relighting, fog
// factors, texel lookup and partial-render lists of mesh instances.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceLinks.h"
#include "scene/lightmap/Lightmaps.h"
#include "scene/patch/PatchLOD.h"
#include "scene/mesh/NormalTable.h"
#include "scene/render/Fog.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "spatial/polyhedron/HalfEdgePolyhedron.h"

// Takes a snapshot of the vertices under the current world transform and switches the instance to
// per-vertex mode. From then on GetWorldBounds reads these positions instead of transforming the
// mesh again, and UpdateFogFactors works out one factor per vertex.
void CMeshInstance::CacheWorldVertices() {
  if (!pMesh) return;
  bPerVertexMode = 1;
  bOwnsWorldVertices = 1;
  const TTransform& w = GetWorldTransform();
  const TVector3* p = pMesh->GetPositions();
  vOwnWorldPositions.resize(pMesh->uVertexCount);
  for (uint32_t i = 0; i < pMesh->uVertexCount; ++i) w.TransformPoint(vOwnWorldPositions[i], p[i]);
  pWorldPositions = vOwnWorldPositions.data();
  // Cleared before the early return, so that a mesh without face normals leaves null here and not
  // a pointer into the emptied vector.
  pWorldFaceNormals = nullptr;
  vOwnWorldFaceNormals.clear();
  const TVector3* n = pMesh->GetFaceNormals();
  if (!n) return;
  vOwnWorldFaceNormals.resize(pMesh->uFaceCount);
  // Without scale, turning a unit normal keeps it a unit normal. With scale it would change
  // length, and uneven scale would tilt it off the face, so the normals are rebuilt from the world
  // corners instead.
  if (!(wWorldFlags & kScaled)) {
    for (uint32_t f = 0; f < pMesh->uFaceCount; ++f) w.TransformVector(vOwnWorldFaceNormals[f], n[f]);
  } else {
    const bool mirrored = (wWorldFlags & kMirrored) != 0;
    for (uint32_t f = 0; f < pMesh->uFaceCount; ++f) {
      const TVector3& p0 = vOwnWorldPositions[pMesh->GetFaceVertex(f, 0)];
      const TVector3& p1 = vOwnWorldPositions[pMesh->GetFaceVertex(f, 1)];
      const TVector3& p2 = vOwnWorldPositions[pMesh->GetFaceVertex(f, 2)];
      // The order of the operands sets the facing: corners (0,0,0), (1,0,0), (0,1,0) give
      // (0,0,-1). A face without area keeps the zero vector, as its length cannot be divided by.
      // Mirroring reverses the winding, which the sign change below makes up for.
      TVector3 c = Cross(p2 - p0, p1 - p0);
      float len = c.Length();
      if (len != 0.0f) c.DivideInPlace(len);
      vOwnWorldFaceNormals[f] = mirrored ? -c : c;
    }
  }
  pWorldFaceNormals = vOwnWorldFaceNormals.data();
}

// The size depends on the mesh radius and world scale alone, so turning the instance does not
// change the cube. Without a mesh it shrinks to the origin point.
void CMeshInstance::GetBoundingCube(TAabb& out) {
  float half = pMesh ? pMesh->fRadius * GetWorldScale() : 0.0f;
  out.SetAroundPoint(GetWorldTransform().origin, half);
}

TAabb& CMeshInstance::GetWorldBounds(TAabb& out, bool recurse) {
  // This point box at the world origin is what a caller gets when there is no mesh; children are
  // not visited in that case.
  out = TAabb(TVector3(0, 0, 0), TVector3(0, 0, 0));
  if (!pMesh) return out;
  if (pMesh->uFaceCount && pMesh->uVertexCount) {
    if (pWorldPositions) {
      out = TAabb(pWorldPositions[0], pWorldPositions[0]);
      for (uint32_t i = 1; i < pMesh->uVertexCount; ++i) out.AddPoint(pWorldPositions[i]);
    } else {
      // The mesh is shared between instances, so this one's morph frame has to be selected before
      // the positions are read.
      pMesh->SetFrame(static_cast<uint32_t>(iMorphFrame));
      const TTransform& w = GetWorldTransform();
      const TVector3* p = pMesh->GetPositions();
      TVector3 q;
      w.TransformPoint(q, p[0]);
      out = TAabb(q, q);
      for (uint32_t i = 1; i < pMesh->uVertexCount; ++i) out.AddPoint(w.TransformPoint(q, p[i]));
    }
  }
  if (pPatchState && pMesh->pPatch && !pMesh->pPatch->vControl.empty()) {
    TAabb patches = pPatchState->GetWorldBounds();
    // Without faces the box is still the placeholder at the world origin, and a union would
    // stretch it: patches from x = 10 to 20 would come out as 0 to 20. The patch bounds replace it
    // instead.
    if (pMesh->uFaceCount && pMesh->uVertexCount)
      out.Union(patches);
    else
      out = patches;
  }
  if (recurse)
    for (MeshChildEntry& c : vChildInstances)
      if (c.pInstance) c.pInstance->AddWorldBounds(true, out);
  return out;
}

void CMeshInstance::AddWorldBounds(bool recurse, TAabb& box) {
  // Leaving early keeps the placeholder box of a faceless instance out of the union. Its children
  // are not visited either.
  if (!pMesh || !pMesh->uFaceCount) return;
  TAabb own;
  // Asked for without recursion, because the loop below merges the children itself.
  GetWorldBounds(own, false);
  box.Union(own);
  if (recurse)
    for (MeshChildEntry& c : vChildInstances)
      if (c.pInstance) c.pInstance->AddWorldBounds(true, box);
}

void CMeshInstance::BuildCollisionPolyhedron() {
  if (!pMesh || !pMesh->uFaceCount) return;
  // The builder takes 32-bit indices, so the mesh's own are widened into a temporary copy. The
  // polyhedron is in mesh space, as the positions are not transformed.
  std::vector<uint32_t> idx(pMesh->vIndices.begin(), pMesh->vIndices.end());
  pCollisionPolyhedron =
      CHalfEdgePolyhedron::Build(pMesh->GetPositions(), pMesh->uVertexCount, idx.data(), pMesh->uFaceCount);
}

// Resets the corner colours of the faces that use face texture n: white when self-lit, otherwise
// the base colour passed through the colour hook. A separate colour source, when set, takes
// precedence over the colours stored in the mesh.
void CMeshInstance::UpdateFaceTextureCornerColours(uint32_t n, bool selfLit) {
  if (!pMesh || vCornerColours.empty()) return;
  auto redo = [&](uint32_t f) {
    for (int k = 0; k < 3; ++k) {
      uint32_t c = 0xFFFFFFFFu;
      if (!selfLit)
        c = ApplyColorHook(pCornerColourSource ? pCornerColourSource[f * 3 + k] : pMesh->vFaces[f].corners[k].uColor);
      vCornerColours[f * 3 + k] = c;
    }
  };
  if (pMesh->pFaceGroups) {
    // With face groups, n is used as the group number and the group supplies its faces; otherwise
    // every face is scanned for texture n.
    std::vector<uint32_t> faces;
    pMesh->CollectFaceGroupFaces(static_cast<int32_t>(n), faces);
    for (uint32_t f : faces)
      if (f < pMesh->uFaceCount) redo(f);
  } else {
    for (uint32_t f = 0; f < pMesh->uFaceCount; ++f)
      if (pMesh->vFaces[f].iTexture == static_cast<int32_t>(n)) redo(f);
  }
}

void CMeshInstance::SetRelightRange(bool enabled, float large, float small, bool resetColours, bool recurse) {
  // Despite the names, large is the lower end of the range and is cut down to small, so the span
  // is never negative. Large 0.1 and small 0.5 give interval 0.1 and span 0.4; large 0.8 and small
  // 0.5 give 0.5 and 0.
  if (large > small) large = small;
  bRelightRangeEnabled = enabled;
  if (enabled) {
    fRelightInterval = large;
    fRelightSpan = small - large;
    fRelightLarge = large;
    fRelightSmall = small;
  } else {
    // When disabled, both ends and the interval share one very long value. resetColours is heeded
    // only on this path.
    fRelightInterval = fRelightLarge = fRelightSmall = 10000000.0f;
    fRelightSpan = 0.0f;
    if (resetColours) ResetCornerColours();
  }
  if (recurse)
    for (MeshChildEntry& c : vChildInstances)
      if (c.pInstance) c.pInstance->SetRelightRange(enabled, large, small, resetColours, true);
}

void CMeshInstance::SetRelightInterval(float value, bool recurse) {
  fRelightInterval = fRelightLarge = fRelightSmall = value;
  if (recurse)
    for (MeshChildEntry& c : vChildInstances)
      if (c.pInstance) c.pInstance->SetRelightInterval(value, true);
}

void CMeshInstance::RelightVertices(bool recurse) {
  // Light-mapped instances have their faces relit at once. Otherwise no lighting is done here: the
  // stamps are set to the earliest possible time, so that each vertex counts as long out of date.
  if (pLightmapTable)
    RelightLightmapFaces(this);
  else
    std::fill(vRelightTimes.begin(), vRelightTimes.end(), -FLT_MAX);
  if (recurse)
    for (MeshChildEntry& c : vChildInstances)
      if (c.pInstance) c.pInstance->RelightVertices(true);
}

void CMeshInstance::UpdateFogFactors(const CFog* fog) {
  if (!pMesh) return;
  auto factor = [fog](float z) {
    if (!fog || !fog->bEnabled || fog->settings.bConstantFog) return 1.0f;
    return fog->GetElevationFactor(z);
  };
  // Outside per-vertex mode the height of the instance's origin stands for all vertices, and the
  // cache is rewritten only when that factor changes.
  if (!bPerVertexMode) {
    float f = factor(GetWorldTransform().origin.z);
    if (f != fFogFactor) {
      fFogFactor = f;
      for (MeshVertexCache& c : vVertexCache) c.fFogFactor = f;
    }
    return;
  }
  float start = fog ? fog->settings.fStartElevation : 0.0f, end = fog ? fog->settings.fEndElevation : 0.0f;
  uint8_t constant = fog ? fog->settings.bConstantFog : 0;
  // Per-vertex factors are costly, so they are kept while the fog elevations and the constant flag
  // match the last call. Null fog compares as zeros and gives factor 1.
  if (start == fFogStartCache && end == fFogEndCache && constant == bFogConstantCache) return;
  fFogStartCache = start;
  fFogEndCache = end;
  bFogConstantCache = constant;
  const TTransform& w = GetWorldTransform();
  const TVector3* p = pMesh->GetPositions();
  TVector3 q;
  for (uint32_t i = 0; i < pMesh->uVertexCount && i < vVertexCache.size(); ++i)
    vVertexCache[i].fFogFactor = factor(w.TransformPoint(q, p[i]).z);
}

void CMeshInstance::GetLightmapUV(float out[2], uint32_t face, float a, float b) const {
  const LightmapFaceEntry* e = GetLightmapEntry(face);
  if (!e) {
    out[0] = out[1] = 0.0f;
    return;
  }
  // Barycentric blend: a is the weight of corner 1, b of corner 2, and corner 0 takes the rest.
  // For a = 0.25 and b = 0.5 the weights are 0.25, 0.25 and 0.5.
  for (int i = 0; i < 2; ++i) out[i] = e->afUV[0][i] * (1.0f - a - b) + e->afUV[1][i] * a + e->afUV[2][i] * b;
}

namespace {
// lerp(lerp(c0, c1, a), lerp(c2, c1, a), e), e = b / (1 − a).
float Blend3(float c0, float c1, float c2, float a, float b) {
  // This equals c0(1-a-b) + c1·a + c2·b. For colours 0, 100, 200 with a = 0.25 and b = 0.5, l is
  // 25, r is 175, e is 2/3 and the result 125. At a = 1 both sides are already c1, so e = 0 merely
  // avoids dividing by zero.
  float e = a == 1.0f ? 0.0f : b / (1.0f - a);
  float l = c0 + (c1 - c0) * a, r = c2 + (c1 - c2) * a;
  return l + (r - l) * e;
}
}  // namespace

// Finds the light at a point of the face, from its light-map page or else its corner colours,
// scales it and, if asked, multiplies it with the texture. A light-mapped face without a page
// counts as white and does not fall back to corner colours.
TColor& CMeshInstance::GetFaceTexel(TColor& out, uint32_t face, float a, float b, bool withTexture, bool enabled) {
  if (!enabled || !pMesh || face >= pMesh->uFaceCount) return out = TColor(255, 255, 255, 255);
  TColor light(255, 255, 255, 255);
  if (pLightmapTable) {
    if (CTexture* page = GetFaceLightmapTexture(face)) {
      float uv[2];
      GetLightmapUV(uv, face, a, b);
      light = TColor(page->GetTexel(uv[0], uv[1], 0));
    }
  } else {
    if (vCornerColours.empty()) return out = TColor(255, 255, 255, 255);
    TColor c0(vCornerColours[face * 3]), c1(vCornerColours[face * 3 + 1]), c2(vCornerColours[face * 3 + 2]);
    auto ch = [&](uint8_t x0, uint8_t x1, uint8_t x2) {
      // Adding 0.5 rounds to nearest, and the clamp stops a point outside the face from wrapping
      // round in the 8-bit cast.
      return static_cast<uint8_t>(std::clamp(static_cast<int>(Blend3(x0, x1, x2, a, b) + 0.5f), 0, 255));
    };
    light = TColor(ch(c0.r, c1.r, c2.r), ch(c0.g, c1.g, c2.g), ch(c0.b, c1.b, c2.b), ch(c0.a, c1.a, c2.a));
  }
  const float scale = GetRenderGlobals().fLightScale;
  auto scaled = [scale](uint8_t v) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(static_cast<float>(v) * scale), 0, 255));
  };
  // Only the colour channels take the light scale; alpha passes through unchanged.
  light = TColor(scaled(light.r), scaled(light.g), scaled(light.b), light.a);
  if (withTexture) {
    int32_t ti = pMesh->vFaces[face].iTexture;
    CTexture* t = ti >= 0 ? pMesh->GetTop()->GetFaceTexture(static_cast<uint32_t>(ti)) : nullptr;
    TextureBitmap* bm = t ? t->GetBitmap() : nullptr;
    // Pixels are loaded on demand and tested again below, so a texture that still has none yields
    // the plain light colour.
    if (t && bm && !bm->HasPixels()) t->Load(nullptr, true);
    if (t && t->GetBitmap() && t->GetBitmap()->HasPixels()) {
      float u, v;
      pMesh->GetUvAt(face, a, b, u, v);
      TColor texel(t->GetTexel(u, v, 0));
      auto mod = [](uint8_t x, float f) {
        return static_cast<uint8_t>(std::clamp(static_cast<int>(static_cast<float>(x) * f), 0, 255));
      };
      // Dividing by 256 means that full light darkens slightly: texel 200 under light 255 gives
      // 199, and under 128 it gives 100.
      return out = TColor(mod(texel.r, light.r / 256.0f), mod(texel.g, light.g / 256.0f),
                          mod(texel.b, light.b / 256.0f), mod(texel.a, light.a / 256.0f));
    }
  }
  return out = light;
}

TVector3& CMeshInstance::GetLightSamplePoint(TVector3& out, uint32_t vertex) {
  if (!pMesh || vertex >= pMesh->uVertexCount) return out.Set(0, 0, 0);
  const TTransform& w = GetWorldTransform();
  TVector3 p = pMesh->GetPositions()[vertex], n = pMesh->GetPackedVertexNormal(vertex), wp, wn;
  w.TransformPoint(wp, p);
  w.TransformVector(wn, n);
  // The point is lifted a little along the normal, so that it does not lie on the surface being
  // lit.
  return out = wp + wn * 0.06f;
}

void CMeshInstance::SetPartialRender(bool enable) {
  std::vector<CMeshInstance*>& list = GetPartialRenderList();
  // Any earlier registration and lists are dropped first, so enabling twice neither lists the
  // instance twice nor keeps buffers sized for another mesh.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  vActiveFaceCounts.clear();
  vActiveFaceLists.clear();
  bPartialRender = false;
  if (!enable || !pMesh) return;
  uint32_t n = pMesh->pFaceGroups ? pMesh->pFaceGroups->uGroupCount : 0;
  vActiveFaceCounts.assign(n, 0);
  vActiveFaceLists.resize(n);
  // Each buffer can hold all faces of its group, while the active counts start at 0. An empty
  // group still gets one element.
  for (uint32_t i = 0; i < n; ++i)
    vActiveFaceLists[i] = std::make_unique<int32_t[]>(std::max<uint32_t>(pMesh->pFaceGroups->vGroupFaceCount[i], 1));
  bPartialRender = true;
  // The list holds plain pointers, so an instance must leave it before it is destroyed.
  list.push_back(this);
}
