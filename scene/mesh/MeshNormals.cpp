// Face, vertex and light normals of every morph frame, and texture coverage.
#include <algorithm>
#include <cmath>

#include "core/DebugLog.h"
#include "scene/mesh/NormalTable.h"
#include "scene/mesh/ShadedMesh.h"

namespace {
constexpr uint32_t kUnassigned = 0xffffffff;

// The angle at corner k of a triangle, 0 when an edge has no length.
float CornerAngle(const TVector3* p, const uint16_t* idx, uint32_t k) {
  TVector3 a = p[idx[(k + 1) % 3]] - p[idx[k]], b = p[idx[(k + 2) % 3]] - p[idx[k]];
  float la = a.Length(), lb = b.Length();
  if (la == 0.0f || lb == 0.0f) return 0.0f;
  // Rounding can push the cosine just past ±1, where acos gives NaN.
  return std::acos(std::clamp(a.Dot(b) / (la * lb), -1.0f, 1.0f));
}
}  // namespace

// Works on the current frame, so callers set it first. For corners (0,0,0), (1,0,0), (0,1,0) the
// product is (0,1,0) × (1,0,0) = (0,0,−1), so a face runs clockwise when seen from the side its
// normal points to.
void ShadedMesh::FaceNormalsOfFrame(TVector3* out) const {
  const TVector3* p = GetPositions();
  for (uint32_t f = 0; f < uFaceCount; ++f) {
    const uint16_t* idx = &vIndices[size_t(f) * 3];
    TVector3 n = Cross(p[idx[2]] - p[idx[0]], p[idx[1]] - p[idx[0]]);
    n.Normalize();
    out[f] = n;
  }
}

// Frames lie one after another: with 10 faces, frame 2 starts at entry 20.
void ShadedMesh::ComputeFaceNormals() {
  uint32_t keep = uCurrentFrame;
  vAllFaceNormals.assign(size_t(uFaceCount) * uFrameCount, TVector3(0, 0, 0));
  for (uint32_t fr = 0; fr < uFrameCount; ++fr) {
    SetFrame(fr);
    FaceNormalsOfFrame(vAllFaceNormals.data() + size_t(fr) * uFaceCount);
  }
  SetFrame(keep);
}

void ShadedMesh::DropFaceNormals() { vAllFaceNormals.clear(); }

// Each face adds its normal weighted by its angle at the vertex, so the way a flat side is cut
// into triangles does not tilt the result: two 45° corners count as much as one of 90°. Stored
// face normals are used when present, otherwise each frame's are computed into a scratch array.
void ShadedMesh::ComputeVertexNormals() {
  if (uFaceCount == 0 && uVertexCount == 0) return;
  uint32_t keep = uCurrentFrame;
  vAllVertexNormals.assign(size_t(uVertexCount) * uFrameCount, 0);
  std::vector<TVector3> sums(uVertexCount), normals(uFaceCount);
  for (uint32_t fr = 0; fr < uFrameCount; ++fr) {
    SetFrame(fr);
    const TVector3* fn = vAllFaceNormals.empty() ? nullptr : vAllFaceNormals.data() + size_t(fr) * uFaceCount;
    if (!fn) {
      FaceNormalsOfFrame(normals.data());
      fn = normals.data();
    }
    std::fill(sums.begin(), sums.end(), TVector3(0, 0, 0));
    const TVector3* p = GetPositions();
    for (uint32_t f = 0; f < uFaceCount; ++f)
      for (uint32_t k = 0; k < 3; ++k)
        sums[vIndices[f * 3 + k]] += fn[f] * CornerAngle(p, &vIndices[f * 3], k);
    uint16_t* out = vAllVertexNormals.data() + size_t(fr) * uVertexCount;
    for (uint32_t v = 0; v < uVertexCount; ++v) {
      sums[v].Normalize();
      out[v] = QuantizeNormal(sums[v]);
    }
  }
  SetFrame(keep);
  uFlags |= meshflag::kVertexNormals;
}

// A negative crease angle selects smoothing groups: masks 1 and 3 share a bit and are smooth, 1
// and 2 are not. Otherwise the angle between the current frame's face normals, in radians, must be
// strictly below the crease, so at 0 even coplanar faces stay hard. An edge without a twin is
// hard.
bool ShadedMesh::IsSmoothAcross(const MeshEdgeRecord& edge, float creaseAngle) const {
  if (edge.iTwin < 0) return false;
  uint32_t a = uint32_t(edge.iFace), b = uint32_t(vEdges[size_t(edge.iTwin)].iFace);
  if (creaseAngle < 0.0f) return a < vSmoothing.size() && b < vSmoothing.size() && (vSmoothing[a] & vSmoothing[b]) != 0;
  const TVector3* n = GetFaceNormals();
  if (!n) return false;
  float d = std::clamp(n[a].Dot(n[b]), -1.0f, 1.0f);
  return std::acos(d) < creaseAngle;
}

// Groups the corners around each vertex into light normals by walking from face to face until a
// hard edge stops the walk. The grouping is decided on frame 0 and shared by all frames; just the
// values differ per frame. The mesh is left on frame 0.
void ShadedMesh::ComputeLightNormals(float creaseAngle) {
  uFlags |= meshflag::kLightNormalsCurrent | meshflag::kCornerEntriesByFour;
  BuildEdges();
  bool madeNormals = vAllFaceNormals.empty();
  if (madeNormals) ComputeFaceNormals();
  SetFrame(0);
  vLightNormals.clear();
  vLightNormalCorners.clear();
  vAllLightNormalValues.clear();
  for (MeshFace& f : vFaces)
    for (MeshCorner& c : f.corners) c.uLightNormal = kUnassigned;
  vLightNormalCorners.reserve(size_t(uFaceCount) * 3);

  // A record's index is face × 3 + corner: record 17 is face 5, corner 2, stored as 5 × 4 + 2 =
  // 22. Corners that already have a normal are passed over, so none is listed twice.
  auto take = [&](const MeshEdgeRecord* s, uint32_t L) {
    uint32_t rec = RecordIndex(s);
    MeshCorner& c = vFaces[rec / 3].corners[rec % 3];
    if (c.uLightNormal != kUnassigned) return;
    c.uLightNormal = L;
    vLightNormalCorners.push_back((rec / 3) * 4 + rec % 3);
  };
  for (uint32_t f = 0; f < uFaceCount; ++f)
    for (uint32_t k = 0; k < 3; ++k) {
      if (vFaces[f].corners[k].uLightNormal != kUnassigned) continue;
      uint32_t L = uint32_t(vLightNormals.size());
      // The end is filled in after both walks, which append only this normal's corners and so keep
      // its range contiguous.
      vLightNormals.push_back({vIndices[f * 3 + k], uint32_t(vLightNormalCorners.size()), 0});
      const MeshEdgeRecord* r = GetFaceEdge(f, k);
      const MeshEdgeRecord* s = r;
      bool closed = false;
      // The count bounds the walk even if the edge links never lead back to the start.
      for (size_t guard = vEdges.size(); guard > 0; --guard) {
        take(s, L);
        if (!IsSmoothAcross(*s, creaseAngle)) break;
        s = NextAroundVertex(s);
        if (!s) break;
        if (s == r) {
          closed = true;
          break;
        }
      }
      // An open fan was followed one way only, so the walk restarts at r and goes the other way.
      // After a closed fan nothing is left to add.
      s = r;
      for (size_t guard = vEdges.size(); !closed && guard > 0; --guard) {
        take(s, L);
        if (!IsSmoothAcross(vEdges[s->uPrev], creaseAngle)) break;
        s = PrevAroundVertex(s);
        if (!s || s == r) break;
      }
      vLightNormals[L].uEnd = uint32_t(vLightNormalCorners.size());
    }
  ComputeLightNormalValues();
  if (madeNormals) DropFaceNormals();
}

void ShadedMesh::ComputeLightNormalValues() {
  uint32_t keep = uCurrentFrame;
  const size_t L = vLightNormals.size();
  vAllLightNormalValues.assign(L * uFrameCount, 0);
  std::vector<TVector3> normals(uFaceCount);
  for (uint32_t fr = 0; fr < uFrameCount; ++fr) {
    SetFrame(fr);
    const TVector3* fn = vAllFaceNormals.empty() ? nullptr : vAllFaceNormals.data() + size_t(fr) * uFaceCount;
    if (!fn) {
      FaceNormalsOfFrame(normals.data());
      fn = normals.data();
    }
    const TVector3* p = GetPositions();
    for (size_t l = 0; l < L; ++l) {
      TVector3 sum(0, 0, 0);
      for (uint32_t e = vLightNormals[l].uFirst; e < vLightNormals[l].uEnd; ++e) {
        uint32_t entry = vLightNormalCorners[e], f = entry / 4, k = entry % 4;
        sum += fn[f] * CornerAngle(p, &vIndices[size_t(f) * 3], k);
      }
      sum.Normalize();
      vAllLightNormalValues[size_t(fr) * L + l] = QuantizeNormal(sum);
    }
  }
  SetFrame(keep);
}

// Coverage is the largest model length per unit of UV length over the edges using a texture: an
// edge 2 long spanning 0.5 in UV gives 4 at scale 1. Whichever mesh it is called on, the whole
// tree is walked and the top's array is rebuilt.
void ShadedMesh::ComputeTextureCoverage() {
  ShadedMesh* top = pTop;
  top->vCoverage.assign(top->uFaceTextureCount, 0.0f);
  std::vector<float>& cov = top->vCoverage;
  auto raise = [&](uint32_t m, const TVector3& p0, const TVector3& p1, float u0, float v0, float u1, float v1,
                   float scale) {
    float du = u1 - u0, dv = v1 - v0;
    float uvLength = std::sqrt(du * du + dv * dv);
    // Written as a negated test so that NaN is rejected along with zero.
    if (!(uvLength > 0.0f) || m >= cov.size()) return;
    cov[m] = std::max(cov[m], (p1 - p0).Length() * scale / uvLength);
  };
  std::vector<ShadedMesh*> stack{top};
  while (!stack.empty()) {
    ShadedMesh* mesh = stack.back();
    stack.pop_back();
    mesh->uFlags |= meshflag::kCoverage;
    for (auto& child : mesh->vChildren)
      if (child) stack.push_back(child.get());
    float scale = 1.0f;
    for (ShadedMesh* m = mesh; m && m->pKeyTracks; m = m->pParent) scale *= m->pKeyTracks->GetMaxMatrixElement();
    for (uint32_t fr = 0; fr < mesh->uFrameCount; ++fr) {
      mesh->SetFrame(fr);
      const TVector3* p = mesh->GetPositions();
      for (uint32_t f = 0; f < mesh->uFaceCount; ++f) {
        const MeshFace& face = mesh->vFaces[f];
        if (face.iTexture < 0) continue;
        for (uint32_t k = 0; k < 3; ++k) {
          const MeshCorner &a = face.corners[k], &b = face.corners[(k + 1) % 3];
          if (a.uUv >= mesh->vUvs.size() || b.uUv >= mesh->vUvs.size()) continue;
          const MeshUv &ua = mesh->vUvs[a.uUv], &ub = mesh->vUvs[b.uUv];
          raise(uint32_t(face.iTexture), p[mesh->vIndices[f * 3 + k]], p[mesh->vIndices[f * 3 + (k + 1) % 3]], ua.u,
                ua.v, ub.u, ub.v, scale);
        }
      }
    }
    mesh->SetFrame(0);
    if (mesh->pPatch) {
      const PatchMeshData& pd = *mesh->pPatch;
      // Patches are measured along the straight lines between their four corner control points.
      static const uint32_t corners[4][2] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
      for (uint32_t pi = 0; pi < pd.vPatches.size(); ++pi) {
        uint16_t entry = pd.vPatches[pi].uTextureEntry;
        if (entry >= pd.vTextureEntries.size()) continue;
        for (uint32_t e = 0; e < 4; ++e) {
          const PatchControlVertex& c0 = pd.GetControlVertex(pi, corners[e][0], corners[e][1]);
          const PatchControlVertex& c1 = pd.GetControlVertex(pi, corners[(e + 1) % 4][0], corners[(e + 1) % 4][1]);
          for (uint16_t slot : pd.vTextureEntries[entry].auSlots)
            raise(slot, c0.position, c1.position, c0.u, c0.v, c1.u, c1.v, scale);
        }
      }
    }
  }
  // Only reports; the values stay. A texture that no edge used is still at 0 and is listed too.
  for (size_t m = 0; m < cov.size(); ++m)
    if (!(cov[m] > 0.0f) || cov[m] > 1000.0f)
      DebugPrintf("Warning: Texture Coverage Suspicious Value (#%d = %f)\n", int(m), double(cov[m]));
}
