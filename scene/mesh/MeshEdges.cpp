/*
 * Builds half-edge connectivity over a mesh's triangles and, on top of it, groups of faces whose
 * corner data carries on across shared edges. BuildEdges first splits overused edges, which can
 * add vertices, then makes one record per face corner and pairs records as twins. The vertex
 * walks, neighbour lookup and continuity test all read those records, so it has to run before
 * them. Group building starts it itself and floods outward from each ungrouped face.
 */
#include "scene/mesh/MeshEdges.h"

#include <deque>
#include <unordered_map>

#include "core/DebugLog.h"
#include "core/math/Checked.h"
#include "scene/mesh/ShadedMesh.h"

// An edge is keyed without direction and stores the direction of its first use; a use in the
// opposite direction closes it with -1. Any further use, or a second one in the same direction,
// gets two new vertex numbers. With V = 100, edge 3 to 5 stores 305, and a face running 5 to 3
// looks for 3 * 100 + 5 and closes it. The vertex arrays are not grown here: duplicatesOut gives
// the source vertex of each new number, in order.
uint32_t ShadedMesh::RepairEdgeOveruse(std::vector<uint32_t>& duplicatesOut) {
  const uint64_t V = uVertexCount;
  std::unordered_map<uint64_t, int64_t> edges;
  edges.reserve(100);
  uint32_t t = 0;
  for (uint32_t f = 0; f < uFaceCount; ++f) {
    for (uint32_t k = 0; k < 3; ++k) {
      uint64_t v = vIndices[f * 3 + k], w = vIndices[f * 3 + (k + 1) % 3];
      uint64_t key = std::min(v, w) * V + std::max(v, w);
      auto it = edges.find(key);
      if (it == edges.end()) {
        edges.emplace(key, int64_t(v * V + w));
        continue;
      }
      if (it->second == int64_t(w * V + v)) {
        it->second = -1;
        continue;
      }
      // Face indices are 16-bit: a repair that would need vertex 65536 or
      // beyond is left undone rather than wrapped onto vertex 0.
      if (V + t + 2 > 0x10000) {
        DebugPrintf("ShadedMesh: Edge repair skipped on face %u: no 16-bit vertex numbers left.\n", f);
        break;
      }
      vIndices[f * 3 + k] = uint16_t(V + t);
      vIndices[f * 3 + (k + 1) % 3] = uint16_t(V + t + 1);
      duplicatesOut.push_back(uint32_t(v));
      duplicatesOut.push_back(uint32_t(w));
      const TVector3 &pv = vAllPositions[v], &pw = vAllPositions[w];
      DebugPrintf("Connectivity Warning on Edge! (%f,%f,%f) (%f,%f,%f)\n", pv.x, pv.y, pv.z, pw.x, pw.y, pw.z);
      t += 2;
      break;
    }
  }
  return t;
}

bool ShadedMesh::ApplyEdgeRepair() {
  std::vector<uint16_t> before = vIndices;
  std::vector<uint32_t> sources;
  uint32_t added = RepairEdgeOveruse(sources);
  if (added == 0) return true;
  // The skin's u16 weight runs must take the copies too; when they cannot,
  // the mesh keeps its faces as they were.
  if (pSkin) {
    uint64_t extra = 0;
    for (uint32_t s : sources) extra += pSkin->GetVertexWeightCount(s);
    if (pSkin->vWeights.size() + extra > 0xffff) {
      DebugPrintf("ShadedMesh: Edge repair undone: the skin weights would overflow.\n");
      vIndices.swap(before);
      return false;
    }
  }
  const uint32_t V = uVertexCount, W = V + added;
  // Data lies frame after frame, so the copies go at the end of each frame, not of the whole
  // array. With V = 4, two sources and two frames, old entries 4 to 7 move to 6 to 9 and the
  // copies take 4, 5, 10 and 11.
  auto grow = [&](auto& all) {
    if (all.empty()) return;
    std::remove_reference_t<decltype(all)> out;
    out.reserve(size_t(W) * uFrameCount);
    for (uint32_t fr = 0; fr < uFrameCount; ++fr) {
      auto base = all.begin() + ptrdiff_t(size_t(fr) * V);
      out.insert(out.end(), base, base + V);
      for (uint32_t s : sources) out.push_back(*(base + s));
    }
    all.swap(out);
  };
  grow(vAllPositions);
  grow(vAllVertexNormals);
  if (pSkin)
    for (uint32_t s : sources) pSkin->DuplicateVertex(s);
  uVertexCount = W;
  // A corner may now name a copy, so the vertex is read again from the light normal's first
  // corner. Entries hold face * 4 + corner: 9 is corner 1 of face 2, index 7.
  for (MeshLightNormal& l : vLightNormals)
    if (l.uFirst < l.uEnd && l.uFirst < vLightNormalCorners.size()) {
      uint32_t e = vLightNormalCorners[l.uFirst];
      l.uVertex = vIndices[(e / 4) * 3 + e % 4];
    }
  uFlags |= meshflag::kChanged;
  return true;
}

// Existing records are kept as they are, so DropEdges has to come first when the faces have
// changed.
bool ShadedMesh::BuildEdges() {
  if (!vEdges.empty() || uFaceCount == 0) return true;
  // Runs before the vertex count is read because it may raise it. If the repair is undone, the
  // records are built over the faces as they were.
  ApplyEdgeRepair();
  const uint64_t V = uVertexCount;
  vEdges.assign(size_t(uFaceCount) * 3, MeshEdgeRecord{});
  vVertexToCorner.assign(uVertexCount, -1);
  for (uint32_t i = 0; i < uFaceCount * 3; ++i) {
    uint32_t f = i / 3, k = i % 3;
    MeshEdgeRecord& r = vEdges[i];
    r.iVertex = vIndices[i];
    r.uNextVertex = vIndices[f * 3 + (k + 1) % 3];
    r.iFace = int32_t(f);
    r.uNext = f * 3 + (k + 1) % 3;
    r.uPrev = f * 3 + (k + 2) % 3;
    r.iTwin = -1;
    r.uPrimary = 1;
    vVertexToCorner[size_t(r.iVertex)] = int32_t(i);
  }
  std::unordered_map<uint64_t, uint32_t> open;
  open.reserve(100);
  for (uint32_t i = 0; i < uFaceCount * 3; ++i) {
    uint64_t v = uint64_t(vEdges[i].iVertex), w = vEdges[i].uNextVertex;
    uint64_t key = std::max(v, w) + V * std::min(v, w);
    auto it = open.find(key);
    if (it == open.end()) {
      open.emplace(key, i);
      continue;
    }
    // The first record of an edge stays in the map, so a third use pairs with it again and is
    // logged. The later record of a pair stays primary, as does a border record.
    uint32_t j = it->second;
    if (vEdges[i].iTwin != -1 || vEdges[j].iTwin != -1)
      DebugPrintf("Malformed Mesh around face number %d!\n", vEdges[i].iFace);
    vEdges[i].iTwin = int32_t(j);
    vEdges[j].iTwin = int32_t(i);
    vEdges[j].uPrimary = 0;
  }
  return true;
}

void ShadedMesh::DropEdges() {
  vEdges.clear();
  vVertexToCorner.clear();
}

int ShadedMesh::GetNeighbourFace(uint32_t face, uint32_t corner) const {
  const MeshEdgeRecord* r = GetFaceEdge(face, corner);
  if (!r || r->iTwin < 0) return -1;
  return vEdges[size_t(r->iTwin)].iFace;
}

// The twin ends where this record starts, so the record after the twin starts at the same vertex
// again. Null means a border was met.
const MeshEdgeRecord* ShadedMesh::NextAroundVertex(const MeshEdgeRecord* r) const {
  if (!r || r->iTwin < 0) return nullptr;
  return &vEdges[vEdges[size_t(r->iTwin)].uNext];
}

const MeshEdgeRecord* ShadedMesh::PrevAroundVertex(const MeshEdgeRecord* r) const {
  if (!r) return nullptr;
  const MeshEdgeRecord& p = vEdges[r->uPrev];
  return p.iTwin < 0 ? nullptr : &vEdges[size_t(p.iTwin)];
}

// Turns one way until it is back at the start or meets a border, and only after a border turns the
// other way, so an open fan is covered on both sides. The start comes first in the list, then one
// side, then the other.
void ShadedMesh::CollectVertexFan(std::vector<const MeshEdgeRecord*>& out, const MeshEdgeRecord* start) const {
  if (!start) return;
  out.push_back(start);
  // A malformed mesh can close a walk without coming back to the start; no
  // fan has more records than the mesh.
  size_t guard = vEdges.size();
  const MeshEdgeRecord* r = PrevAroundVertex(start);
  while (r && r != start && guard-- > 0) {
    out.push_back(r);
    r = PrevAroundVertex(r);
  }
  if (r) return;
  r = NextAroundVertex(start);
  while (r && r != start && guard-- > 0) {
    out.push_back(r);
    r = NextAroundVertex(r);
  }
}

bool ShadedMesh::IsEdgeContinuous(const MeshEdgeRecord* h) const {
  if (!h || h->iTwin < 0) return false;
  const MeshEdgeRecord& t = vEdges[size_t(h->iTwin)];
  if (vFaces[size_t(h->iFace)].iTexture != vFaces[size_t(t.iFace)].iTexture) return false;
  uint32_t hi = RecordIndex(h), ti = uint32_t(h->iTwin);
  // The twin runs the other way, so this record's start is compared with the twin's end, and its
  // end with the twin's start.
  return CornerOfRecord(hi) == CornerOfRecord(t.uNext) && CornerOfRecord(h->uNext) == CornerOfRecord(ti);
}

// Checks the whole fan, because a group can reach the vertex through faces that share no edge with
// this one. Faces outside the group are ignored.
bool MeshFaceGroups::CornerConflicts(const ShadedMesh& mesh, uint32_t f, uint32_t k, uint32_t group,
                                     const std::vector<int32_t>& faceGroup) {
  std::vector<const MeshEdgeRecord*> fan;
  mesh.CollectVertexFan(fan, mesh.GetFaceEdge(f, k));
  const MeshCorner& mine = mesh.vFaces[f].corners[k];
  for (const MeshEdgeRecord* r : fan) {
    if (faceGroup[size_t(r->iFace)] != int32_t(group)) continue;
    if (!(mesh.CornerOfRecord(mesh.RecordIndex(r)) == mine)) return true;
  }
  return false;
}

std::unique_ptr<MeshFaceGroups> MeshFaceGroups::Build(ShadedMesh& mesh) {
  const uint32_t F = mesh.uFaceCount;
  std::vector<int32_t> group(F, -1);
  std::vector<int32_t> groupTexture;
  std::vector<std::vector<uint32_t>> members;
  mesh.BuildEdges();
  std::deque<uint32_t> queue;
  for (uint32_t s = 0; s < F; ++s) {
    if (group[s] != -1) continue;
    queue.assign(1, s);
    while (!queue.empty()) {
      uint32_t f = queue.front();
      queue.pop_front();
      // A face can be queued by several neighbours and may have joined a group since.
      if (group[f] != -1) continue;
      // g is the group to join and a is a spare. A seam to a group that an earlier corner proposed
      // withdraws it: with g = 4 and a = 7, a seam to group 4 leaves g = 7 and a = -1.
      int32_t g = -1, a = -1;
      for (uint32_t k = 0; k < 3; ++k) {
        const MeshEdgeRecord* e = mesh.GetFaceEdge(f, k);
        int n = mesh.GetNeighbourFace(f, k);
        if (n < 0) continue;
        bool continuous = mesh.IsEdgeContinuous(e);
        int32_t G = group[size_t(n)];
        if (G != -1 && continuous) {
          bool conflict = false;
          // All three corners are tested, since the one opposite the shared edge may touch the
          // group too.
          for (uint32_t c = 0; c < 3 && !conflict; ++c) conflict = CornerConflicts(mesh, f, c, uint32_t(G), group);
          if (!conflict) {
            if (g == -1)
              g = G;
            else if (G != g)
              a = G;
          }
        } else if (G != -1) {
          if (G == a) a = -1;
          if (G == g) g = a, a = -1;
        } else if (continuous) {
          queue.push_back(uint32_t(n));
        }
      }
      if (g == -1) {
        g = int32_t(members.size());
        members.emplace_back();
        groupTexture.push_back(mesh.vFaces[f].iTexture);
      }
      group[f] = g;
      members[size_t(g)].push_back(f);
    }
  }
  // Groups in face-texture order, by swapping each smaller later group into
  // place at once.
  std::vector<uint32_t> order(members.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
  for (size_t i = 0; i < order.size(); ++i)
    for (size_t j = i + 1; j < order.size(); ++j)
      if (groupTexture[order[j]] < groupTexture[order[i]]) std::swap(order[i], order[j]);
  auto out = std::make_unique<MeshFaceGroups>();
  out->uFaceCount = F;
  out->uGroupCount = uint32_t(members.size());
  out->vFaceGroup.resize(F);
  // The inverse of order: with order {2, 0, 1}, old group 2 becomes 0, 0 becomes 1 and 1 becomes
  // 2.
  std::vector<uint32_t> newIndex(order.size());
  for (size_t i = 0; i < order.size(); ++i) newIndex[order[i]] = uint32_t(i);
  for (uint32_t f = 0; f < F; ++f) out->vFaceGroup[f] = newIndex[size_t(group[f])];
  for (uint32_t o : order) {
    out->vGroupFaceCount.push_back(uint32_t(members[o].size()));
    out->vGroupFaces.push_back(std::move(members[o]));
  }
  return out;
}

// Writes the words GetSerializedSize counts: 10 faces in 3 groups give 2 + 10 + 3 + 10 = 25 words,
// or 100 bytes.
void MeshFaceGroups::Write(CByteWriter& w) const {
  w.U32(uFaceCount);
  w.U32(uGroupCount);
  for (uint32_t g : vFaceGroup) w.U32(g);
  for (uint32_t c : vGroupFaceCount) w.U32(c);
  for (const auto& list : vGroupFaces)
    for (uint32_t f : list) w.U32(f);
}

bool MeshFaceGroups::Read(CByteReader& r, uint32_t meshFaceCount) {
  *this = MeshFaceGroups();
  auto refuse = [&](const char* why) {
    DebugPrintf("ShadedMesh: Face groups refused: %s\n", why);
    *this = MeshFaceGroups();
    return false;
  };
  if (!r.Has(8)) return refuse("truncated");
  uint64_t faces = r.U32(), groups = r.U32();
  if (faces != meshFaceCount) return refuse("face count is not the mesh's");
  if (SizeMul(4, SizeAdd(groups, SizeMul(2, faces))) > r.Remaining()) return refuse("counts exceed the file");
  uFaceCount = uint32_t(faces);
  uGroupCount = uint32_t(groups);
  vFaceGroup.resize(faces);
  for (uint32_t& g : vFaceGroup)
    if ((g = r.U32()) >= groups) return refuse("a face names a missing group");
  vGroupFaceCount.resize(groups);
  uint64_t total = 0;
  // Summed in 64 bits so that large sizes cannot wrap round to the right total. The match with the
  // face count also bounds the lists allocated below.
  for (uint32_t& c : vGroupFaceCount) total += (c = r.U32());
  if (total != faces) return refuse("group sizes do not add up to the faces");
  vGroupFaces.resize(groups);
  for (size_t g = 0; g < groups; ++g) {
    vGroupFaces[g].resize(vGroupFaceCount[g]);
    for (uint32_t& f : vGroupFaces[g])
      if ((f = r.U32()) >= faces || vFaceGroup[f] != g) return refuse("a group lists a face it does not hold");
  }
  return r.Ok() ? true : refuse("truncated");
}

void ShadedMesh::BuildFaceGroups() { pFaceGroups = MeshFaceGroups::Build(*this); }

void ShadedMesh::CollectFaceGroupFaces(int32_t faceTexture, std::vector<uint32_t>& out) const {
  if (!pFaceGroups) return;
  // Joining a group needs equal face textures, so the first face answers for the whole list.
  for (const auto& list : pFaceGroups->vGroupFaces)
    if (!list.empty() && vFaces[list[0]].iTexture == faceTexture) out.insert(out.end(), list.begin(), list.end());
}
