// Vertex-buffer sections: faces split by texture, spatial cluster and bone
// set, each section's triangles ordered for a 16-entry vertex cache, and the
// bone palettes the device layer blends with.
#include <meshoptimizer.h>

#include <algorithm>
#include <cfloat>
#include <deque>
#include <unordered_map>

#include "core/DebugLog.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/texture/Texture.h"

namespace {

// Section indices are 16-bit and relative to the section's first vertex.
constexpr uint32_t kMaxSectionVertices = 0x10000;

// Reads from the start of the position array, so clustering uses the same positions whichever
// frame is current.
TAabb FaceBox(const ShadedMesh& m, uint32_t f) {
  const TVector3* p = m.vAllPositions.data();
  TAabb b;
  b.SetFromTriangle(p[m.vIndices[f * 3]], p[m.vIndices[f * 3 + 1]], p[m.vIndices[f * 3 + 2]]);
  return b;
}

struct Cluster {
  TAabb box;
  std::deque<uint32_t> faces;
};

// The face cap comes first. Below five faces the extents are ignored, so a few huge faces are not
// torn apart; from five on, one axis over its limit is enough.
bool ClusterNeedsSplit(size_t count, uint32_t maxFaces, const TAabb& b, float maxX, float maxY, float maxZ) {
  if (count > maxFaces) return true;
  if (count < 5) return false;
  return b.max.x - b.min.x > maxX || b.max.y - b.min.y > maxY || b.max.z - b.min.z > maxZ;
}

// (5, 2, 9) becomes (2, 9, 5), while its mirror (5, 9, 2) becomes (2, 5, 9), so the key still
// tells windings apart. Local indices stay below 65536 and fit the 21 bits each one gets.
uint64_t TriangleKey(uint32_t a, uint32_t b, uint32_t c) {
  // The rotation that starts at the smallest index, so rotated copies of a
  // triangle share a key.
  if (b < a && b <= c) std::swap(a, b), std::swap(b, c);
  else if (c < a && c < b) std::swap(a, c), std::swap(b, c);
  return (uint64_t(a) << 42) | (uint64_t(b) << 21) | uint64_t(c);
}

}  // namespace

int ShadedMesh::FindSection(uint32_t face) const { return pSections ? pSections->FindSection(face) : -1; }

// Works in three stages: join faces whose boxes overlap, fold clusters under minFaces into
// another, then halve those that are too large. Each input face ends in exactly one list; the
// lists are appended to out, and the return value counts the faces placed.
uint32_t ShadedMesh::ClusterFaces(const std::vector<uint32_t>& faces, std::vector<std::vector<uint32_t>>& out,
                                  uint32_t minFaces, uint32_t maxFaces, float maxX, float maxY, float maxZ) const {
  std::vector<Cluster> list;
  for (uint32_t f : faces) {
    Cluster c;
    c.box = FaceBox(*this, f);
    c.box.Expand(TVector3(1.01f, 1.01f, 1.01f));
    c.faces.push_back(f);
    // Repeats because the joined box may now reach clusters that the smaller one missed.
    for (;;) {
      auto it = std::find_if(list.begin(), list.end(), [&](const Cluster& o) { return o.box.Overlaps(c.box); });
      if (it == list.end()) break;
      c.box.Union(it->box);
      if (c.faces.size() == 1 && it->faces.size() > 1) {
        // Same order as appending, without copying the larger run.
        std::deque<uint32_t> taken = std::move(it->faces);
        taken.push_front(c.faces.front());
        c.faces.swap(taken);
      } else {
        c.faces.insert(c.faces.end(), it->faces.begin(), it->faces.end());
      }
      list.erase(it);
    }
    list.push_back(std::move(c));
  }
  // Each pass folds one small cluster into the one whose box volume grows least, then starts over
  // because the erase has shifted the list. The last remaining cluster is kept however small it
  // is.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < list.size() && list.size() > 1; ++i) {
      if (list[i].faces.size() >= minFaces) continue;
      Cluster small = std::move(list[i]);
      list.erase(list.begin() + ptrdiff_t(i));
      size_t best = 0;
      float growth = FLT_MAX;
      for (size_t j = 0; j < list.size(); ++j) {
        float g = list[j].box.UnionVolumeGrowth(small.box);
        if (g < growth) growth = g, best = j;
      }
      list[best].box.Union(small.box);
      list[best].faces.insert(list[best].faces.end(), small.faces.begin(), small.faces.end());
      merged = true;
      break;
    }
  }
  uint32_t placed = 0;
  auto emit = [&](Cluster& c) {
    placed += uint32_t(c.faces.size());
    out.emplace_back(c.faces.begin(), c.faces.end());
  };
  for (Cluster& c : list) {
    if (!ClusterNeedsSplit(c.faces.size(), maxFaces, c.box, maxX, maxY, maxZ)) {
      emit(c);
      continue;
    }
    std::vector<Cluster> stack;
    stack.push_back(std::move(c));
    while (!stack.empty()) {
      Cluster top = std::move(stack.back());
      stack.pop_back();
      if (!ClusterNeedsSplit(top.faces.size(), maxFaces, top.box, maxX, maxY, maxZ)) {
        emit(top);
        continue;
      }
      const TVector3* p = vAllPositions.data();
      auto centroid = [&](uint32_t f) {
        return (p[vIndices[f * 3]] + p[vIndices[f * 3 + 1]] + p[vIndices[f * 3 + 2]]) * (1.0f / 3.0f);
      };
      // The axis is the one along which the centroids spread widest, and the cut lies at their
      // mean: centroids at 0, 1 and 8 have mean 3, so 8 goes to side 0 and the others to side 1.
      TAabb cb({0, 0, 0}, {0, 0, 0});
      TVector3 mean(0, 0, 0);
      bool first = true;
      for (uint32_t f : top.faces) {
        TVector3 c0 = centroid(f);
        if (first) cb = TAabb(c0, c0), first = false;
        else cb.AddPoint(c0);
        for (int k = 0; k < 3; ++k) mean += p[vIndices[f * 3 + k]];
      }
      mean *= 1.0f / float(3 * top.faces.size());
      float ex = cb.max.x - cb.min.x, ey = cb.max.y - cb.min.y, ez = cb.max.z - cb.min.z;
      int axis = (ex >= ey && ex >= ez) ? 0 : (ey >= ez ? 1 : 2);
      Cluster parts[2];
      bool have[2] = {false, false};
      for (uint32_t f : top.faces) {
        int side = centroid(f)[axis] - mean[axis] > 0.0f ? 0 : 1;
        TAabb fb = FaceBox(*this, f);
        if (!have[side]) parts[side].box = fb, have[side] = true;
        else parts[side].box.Union(fb);
        parts[side].faces.push_back(f);
      }
      // When all faces fall on one side, as with identical centroids, splitting again would never
      // end, so the cluster is emitted although it exceeds a limit.
      if (have[0] && have[1]) {
        stack.push_back(std::move(parts[0]));
        stack.push_back(std::move(parts[1]));
      } else {
        emit(top);
      }
    }
  }
  return placed;
}

// Adds to set without clearing it, which lets BuildBonePalettes gather a whole section's bones
// over several calls. Bones are added once, in the order met; vertices beyond the skin add none.
void ShadedMesh::BonesOfFace(uint32_t face, std::vector<uint32_t>& set) const {
  if (!pSkin) return;
  for (uint32_t k = 0; k < 3; ++k) {
    uint32_t v = vIndices[face * 3 + k];
    if (v >= pSkin->uVertexCount) continue;
    for (uint32_t w = 0; w < pSkin->GetVertexWeightCount(v); ++w) {
      uint32_t b = pSkin->GetVertexWeight(v, w).uBone;
      if (std::find(set.begin(), set.end(), b) == set.end()) set.push_back(b);
    }
  }
}

// Greedy grouping: start with the cheapest face, keep adding the cheapest one that leaves the bone
// set within limit, and open a new group when none fits. The limit is not applied to the first
// face, so one with more bones than that still gets a group.
void ShadedMesh::SplitByBones(const std::vector<uint32_t>& faces, uint32_t limit,
                              std::vector<std::vector<uint32_t>>& out) const {
  if (!pSkin) {
    out.push_back(faces);
    return;
  }
  std::vector<std::vector<uint32_t>> bones(faces.size());
  for (size_t i = 0; i < faces.size(); ++i) BonesOfFace(faces[i], bones[i]);
  std::vector<char> used(faces.size(), 0);
  size_t left = faces.size();
  const float param = 3.0f * float(pSkin->uSectionParameter);
  const float boneCount = float(std::max<uint32_t>(1, pSkin->GetBoneCount()));
  while (left > 0) {
    size_t start = SIZE_MAX;
    float bestCost = FLT_MAX;
    for (size_t i = 0; i < faces.size(); ++i) {
      if (used[i]) continue;
      // Seeds favour low bone numbers, then few bones. With uSectionParameter 4, param is 12:
      // bones {3, 7} cost 3 + 2/12, about 3.17, and bone {3} alone about 3.08, so the latter
      // starts.
      float smallest = bones[i].empty() ? 0.0f : float(*std::min_element(bones[i].begin(), bones[i].end()));
      float cost = smallest + (param > 0.0f ? float(bones[i].size()) / param : 0.0f);
      if (start == SIZE_MAX || cost < bestCost) bestCost = cost, start = i;
    }
    std::vector<uint32_t> group{faces[start]};
    std::vector<uint32_t> set = bones[start];
    used[start] = 1;
    --left;
    for (;;) {
      size_t pick = SIZE_MAX;
      float best = FLT_MAX;
      for (size_t i = 0; i < faces.size(); ++i) {
        if (used[i]) continue;
        // The whole part of the cost is the number of new bones; the fraction, capped below 1,
        // prefers low bone numbers. One new bone, number 5 of 20, costs 1.25 and beats a face
        // needing two. A face that brings none costs 0.
        uint32_t fresh = 0, smallestNew = UINT32_MAX;
        for (uint32_t b : bones[i])
          if (std::find(set.begin(), set.end(), b) == set.end()) ++fresh, smallestNew = std::min(smallestNew, b);
        float cost;
        if (fresh == 0)
          cost = 0.0f;
        else if (set.size() + fresh > limit)
          continue;
        else
          cost = float(fresh) + std::min(0.9999f, float(smallestNew) / boneCount);
        if (cost < best) best = cost, pick = i;
      }
      if (pick == SIZE_MAX) break;
      used[pick] = 1;
      --left;
      group.push_back(faces[pick]);
      for (uint32_t b : bones[pick])
        if (std::find(set.begin(), set.end(), b) == set.end()) set.push_back(b);
    }
    out.push_back(std::move(group));
  }
}

// Plans everything in local data and changes the mesh only once the table is complete, so the
// early return below leaves it as it was. The table uses the new face numbering and matches the
// mesh only after the ReorderFaces call that follows.
void ShadedMesh::BuildSections(const MeshSectionParams& prm) {
  // 1. Texture order, untextured faces first.
  std::vector<int32_t> order;
  for (uint32_t i = 0; i < uFaceTextureCount; ++i) order.push_back(int32_t(i));
  if (prm.bSortTextures)
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return TextureDrawOrderKey(GetFaceTexture(uint32_t(a))) < TextureDrawOrderKey(GetFaceTexture(uint32_t(b)));
    });
  order.insert(order.begin(), -1);
  // 2. Faces by texture, in face order.
  std::vector<std::vector<uint32_t>> byTexture(order.size());
  // Indexed by texture + 1, so that −1 has a place. Order {−1, 2, 0, 1} gives {0, 2, 3, 1}: faces
  // with texture 2 go to list 1.
  std::vector<int32_t> position(uFaceTextureCount + 1, -1);
  for (size_t i = 0; i < order.size(); ++i) position[size_t(order[i] + 1)] = int32_t(i);
  for (uint32_t f = 0; f < uFaceCount; ++f) {
    int32_t t = vFaces[f].iTexture;
    // Faces with an out-of-range texture index join the untextured ones in list 0.
    size_t slot = (t >= 0 && uint32_t(t) < uFaceTextureCount) ? size_t(position[size_t(t + 1)]) : 0;
    byTexture[slot].push_back(f);
  }
  auto table = std::make_unique<MeshSectionTable>();
  std::vector<uint32_t> newToOld;
  newToOld.reserve(uFaceCount);
  std::vector<uint32_t> oldToNew(uFaceCount, 0);
  struct Pending {
    std::vector<uint32_t> localCorner;  // per local vertex: old face × 3 + corner
    std::vector<uint32_t> ordered;      // output local indices
  };
  std::vector<Pending> pending;
  // Takes faces from begin on into one section and returns where it stopped:
  // a section ends early when its next face would need local vertex 65536,
  // which its 16-bit indices cannot name.
  auto makeSection = [&](const std::vector<uint32_t>& faces, size_t begin) -> size_t {
    // a. Local vertices, one per vertex and corner data.
    Pending sec;
    std::unordered_map<uint32_t, std::vector<uint32_t>> byVertex;
    std::vector<uint32_t> local;
    local.reserve((faces.size() - begin) * 3);
    // A vertex is shared only when its corner data match too, so a mesh vertex whose data differ
    // between two faces becomes two local vertices. UINT32_MAX means no match.
    auto findLocal = [&](uint32_t f, uint32_t k) {
      const MeshCorner& c = vFaces[f].corners[k];
      auto it = byVertex.find(vIndices[f * 3 + k]);
      if (it != byVertex.end())
        for (uint32_t l : it->second) {
          uint32_t rc = sec.localCorner[l];
          if (vFaces[rc / 3].corners[rc % 3] == c) return l;
        }
      return UINT32_MAX;
    };
    size_t end = begin;
    for (; end < faces.size(); ++end) {
      uint32_t f = faces[end];
      // The extra lookup is needed only near the cap. With 65534 local vertices, a face with two
      // new corners still fits, but three would make 65537 and end the section. A section starts
      // empty and so takes at least one face, which keeps the caller's loop moving.
      if (sec.localCorner.size() + 3 > kMaxSectionVertices) {
        size_t fresh = 0;
        for (uint32_t k = 0; k < 3; ++k) fresh += findLocal(f, k) == UINT32_MAX;
        if (sec.localCorner.size() + fresh > kMaxSectionVertices) break;
      }
      for (uint32_t k = 0; k < 3; ++k) {
        uint32_t found = findLocal(f, k);
        if (found == UINT32_MAX) {
          found = uint32_t(sec.localCorner.size());
          sec.localCorner.push_back(f * 3 + k);
          byVertex[vIndices[f * 3 + k]].push_back(found);
        }
        local.push_back(found);
      }
    }
    // b. Cache order of the local triangle list.
    sec.ordered.resize(local.size());
    meshopt_optimizeVertexCache(sec.ordered.data(), local.data(), local.size(), sec.localCorner.size());
    // c, d. Starts, then the faces in output order.
    table->vStartFaces.push_back(uint32_t(newToOld.size()));
    // The optimiser returns local triangles, not face numbers, and the key leads back to the face.
    // Faces with the same triangle share a key and are handed out in turn, so none is used twice.
    std::unordered_map<uint64_t, std::deque<uint32_t>> byKey;
    for (size_t i = begin; i < end; ++i) {
      size_t at = (i - begin) * 3;
      byKey[TriangleKey(local[at], local[at + 1], local[at + 2])].push_back(faces[i]);
    }
    for (size_t t = 0; t < sec.ordered.size(); t += 3) {
      auto& q = byKey[TriangleKey(sec.ordered[t], sec.ordered[t + 1], sec.ordered[t + 2])];
      if (q.empty()) continue;  // the optimiser returns the triangles it was given
      uint32_t f = q.front();
      q.pop_front();
      oldToNew[f] = uint32_t(newToOld.size());
      newToOld.push_back(f);
    }
    pending.push_back(std::move(sec));
    return end;
  };
  for (size_t ti = 0; ti < byTexture.size(); ++ti) {
    if (byTexture[ti].empty()) continue;
    std::vector<std::vector<uint32_t>> clusters;
    // With a minimum of 100, clusters under 100 faces are merged and those over 200 split.
    ClusterFaces(byTexture[ti], clusters, prm.uMinClusterFaces, 2 * prm.uMinClusterFaces, prm.fMaxX, prm.fMaxY,
                 prm.fMaxZ);
    for (const auto& cluster : clusters) {
      std::vector<std::vector<uint32_t>> groups;
      SplitByBones(cluster, prm.uBoneLimit, groups);
      for (const auto& g : groups)
        for (size_t begin = 0; begin < g.size();) begin = makeSection(g, begin);
    }
  }
  table->vStartFaces.push_back(uint32_t(newToOld.size()));
  if (newToOld.size() != uFaceCount) {
    DebugPrintf("ShadedMesh: Section build lost faces; no sections for %s.\n", szName);
    return;
  }
  // e. Section vertices: each local vertex's corner in the new face order.
  for (const Pending& sec : pending) {
    table->vStartVertices.push_back(uint32_t(table->vVertices.size()));
    uint32_t base = uint32_t(table->vVertices.size());
    // Vertices are numbered by first use in drawing order: local 7, 2, 5 become 0, 1, 2. Each then
    // names its corner in the new numbering: 31, face 10 corner 1, becomes 13 when that face moves
    // to 4. This needs oldToNew complete, hence the separate pass.
    std::vector<int32_t> number(sec.localCorner.size(), -1);
    for (uint32_t l : sec.ordered) {
      if (number[l] < 0) {
        uint32_t rc = sec.localCorner[l];
        number[l] = int32_t(table->vVertices.size() - base);
        table->vVertices.push_back(oldToNew[rc / 3] * 3 + rc % 3);
      }
      table->vIndices.push_back(uint16_t(number[l]));
    }
  }
  table->vStartVertices.push_back(uint32_t(table->vVertices.size()));
  // Read before the move, which leaves table null.
  uint32_t sections = table->GetSectionCount();
  SetSectionTable(std::move(table));
  // Runs before the children build their sections, so they already see the new texture indices.
  // The leading −1 is dropped, as it stands for no texture.
  if (IsTop()) ReorderTextures(std::vector<int32_t>(order.begin() + 1, order.end()));
  ReorderFaces(newToOld);
  DebugPrintf("%i Mesh Sections.\n", int(sections));
  if (prm.bRecurse)
    for (auto& child : vChildren)
      if (child) child->BuildSections(prm);
}

// order[new] holds the old index. With {2, 0, 1}, old texture 2 becomes 0, and the face indices
// and texture animations of the subtree follow. Only a top mesh permutes the arrays themselves.
void ShadedMesh::ReorderTextures(const std::vector<int32_t>& order) {
  const uint32_t n = uint32_t(order.size());
  std::vector<int32_t> oldToNew(uFaceTextureCount, -1);
  for (uint32_t i = 0; i < n; ++i)
    if (order[i] >= 0 && uint32_t(order[i]) < oldToNew.size()) oldToNew[size_t(order[i])] = int32_t(i);
  if (IsTop()) {
    auto permute = [&](auto& v) {
      if (v.size() < n) return;
      std::remove_reference_t<decltype(v)> out(v.size());
      for (uint32_t i = 0; i < n; ++i) out[i] = std::move(v[size_t(order[i])]);
      for (size_t i = n; i < v.size(); ++i) out[i] = std::move(v[i]);
      v.swap(out);
    };
    permute(vSlots);
    permute(vFaceTextures);
    permute(vCoverage);
    if (vTextureNames.size() >= n) permute(vTextureNames);
  }
  auto remap = [&](ShadedMesh& m, auto&& self) -> void {
    for (MeshFace& f : m.vFaces)
      if (f.iTexture >= 0 && size_t(f.iTexture) < oldToNew.size()) f.iTexture = oldToNew[size_t(f.iTexture)];
    for (MeshAttribute& a : m.vAttributes) {
      if (a.iType != meshattr::kTextureAnimation || a.GetDataLength() <= 75) continue;
      uint32_t driven = a.GetDataWord(meshattr::kTexAnimFaceTextureAt);
      if (driven < oldToNew.size()) a.SetDataWord(meshattr::kTexAnimFaceTextureAt, uint32_t(oldToNew[driven]));
      uint32_t frames = a.GetDataWord(meshattr::kTexAnimFrameCountAt);
      // The data length also bounds the loop: 84 bytes hold two frame entries, even if the stored
      // count is larger.
      for (uint32_t k = 0; k < frames && meshattr::kTexAnimFramesAt + 4ull * (k + 1) <= a.GetDataLength(); ++k) {
        size_t at = meshattr::kTexAnimFramesAt + 4 * size_t(k);
        uint32_t idx = a.GetDataWord(at);
        if (idx < oldToNew.size()) a.SetDataWord(at, uint32_t(oldToNew[idx]));
      }
    }
    for (auto& child : m.vChildren)
      if (child) self(*child, self);
  };
  remap(*this, remap);
}

// newToOld must hold each face once; a list of another length is ignored. Per-face data moves here
// together, but the section table is not touched, so the caller must install one in the new
// numbering.
void ShadedMesh::ReorderFaces(const std::vector<uint32_t>& newToOld) {
  const uint32_t F = uFaceCount;
  if (newToOld.size() != F) return;
  std::vector<uint32_t> oldToNew(F);
  for (uint32_t i = 0; i < F; ++i) oldToNew[newToOld[i]] = i;
  std::vector<uint16_t> idx(vIndices.size());
  std::vector<MeshFace> faces(F);
  for (uint32_t i = 0; i < F; ++i) {
    uint32_t o = newToOld[i];
    faces[i] = vFaces[o];
    for (int k = 0; k < 3; ++k) idx[i * 3 + k] = vIndices[o * 3 + k];
  }
  vIndices.swap(idx);
  vFaces.swap(faces);
  if (vSmoothing.size() == F) {
    std::vector<uint32_t> s(F);
    for (uint32_t i = 0; i < F; ++i) s[i] = vSmoothing[newToOld[i]];
    vSmoothing.swap(s);
  }
  if (vAllFaceNormals.size() == size_t(F) * uFrameCount) {
    std::vector<TVector3> n(vAllFaceNormals.size());
    for (uint32_t fr = 0; fr < uFrameCount; ++fr)
      for (uint32_t i = 0; i < F; ++i) n[size_t(fr) * F + i] = vAllFaceNormals[size_t(fr) * F + newToOld[i]];
    vAllFaceNormals.swap(n);
  }
  // Entries name a face, so they need the inverse map: entry 22, face 5 corner 2, becomes 6 when
  // face 5 moves to 1.
  for (uint32_t& e : vLightNormalCorners)
    if (e / 4 < F) e = oldToNew[e / 4] * 4 + e % 4;
  // Edge records are numbered by face and corner, so the old ones no longer match.
  DropEdges();
  if (pFaceGroups) BuildFaceGroups();
}

// First fit: a section's bones go into the first palette whose union stays within the limit. With
// limit 4, {2, 3, 5} joins {1, 2, 3} as {1, 2, 3, 5}, and a later {6} opens a new palette. The
// mesh faces must already be in section order.
bool ShadedMesh::BuildBonePalettes(uint32_t limit) {
  if (!pSkin || !pSections) return false;
  std::vector<std::vector<uint32_t>> palettes;
  std::vector<int32_t> sectionPalette;
  for (uint32_t s = 0; s < pSections->GetSectionCount(); ++s) {
    std::vector<uint32_t> bones;
    for (uint32_t f = pSections->vStartFaces[s]; f < pSections->vStartFaces[s + 1]; ++f) BonesOfFace(f, bones);
    int32_t chosen = -1;
    for (size_t p = 0; p < palettes.size() && chosen < 0; ++p) {
      std::vector<uint32_t> u = palettes[p];
      for (uint32_t b : bones)
        if (std::find(u.begin(), u.end(), b) == u.end()) u.push_back(b);
      if (u.size() <= limit) palettes[p].swap(u), chosen = int32_t(p);
    }
    if (chosen < 0) {
      chosen = int32_t(palettes.size());
      palettes.push_back(bones);
    }
    sectionPalette.push_back(chosen);
  }
  // Palettes are padded with −1 to the length of the largest, so all have iPaletteSize entries.
  // Sorting inside a palette leaves its index, and so the section links, unchanged.
  size_t size = 0;
  for (const auto& p : palettes) size = std::max(size, p.size());
  pSkin->iPaletteSize = int32_t(size);
  pSkin->vPalettes.clear();
  for (auto& p : palettes) {
    std::sort(p.begin(), p.end());
    std::vector<int32_t>& out = pSkin->vPalettes.emplace_back(size, -1);
    for (size_t i = 0; i < p.size(); ++i) out[i] = int32_t(p[i]);
  }
  pSkin->vSectionPalette = std::move(sectionPalette);
  return true;
}
