/*
 * Turns an indexed triangle list into linked half-edges and walks the result. Build validates all
 * input first, then sizes the arrays, links each triangle's ring and pairs twins through a map of
 * undirected edges. Set takes the finished arrays over, and the face queries then only follow next
 * links.
 */
#include "spatial/polyhedron/HalfEdgePolyhedron.h"

#include <cstdint>
#include <unordered_map>

#include "core/DebugLog.h"

std::unique_ptr<CHalfEdgePolyhedron> CHalfEdgePolyhedron::Build(const TVector3* points, uint32_t pointCount,
                                                                 const uint32_t* indices, uint32_t triangleCount) {
  // Computed in 64 bits because 1,431,655,766 triangles would already wrap a 32-bit product round
  // to 2 and pass the limit test.
  const uint64_t halfEdgeTotal = uint64_t(triangleCount) * 3;
  if ((pointCount && !points) || (triangleCount && !indices) || halfEdgeTotal > UINT32_MAX) {
    DebugPrintf("CHalfEdgePolyhedron: Invalid mesh arrays (%u points, %u triangles)!\n", pointCount, triangleCount);
    return nullptr;
  }
  // Mesh data comes from files: an index past the points would make every
  // link below point outside the vertex array.
  for (uint64_t h = 0; h < halfEdgeTotal; ++h) {
    if (indices[h] >= pointCount) {
      DebugPrintf("Malformed Mesh: vertex index %u of face number %u is out of range (%u vertices)!\n", indices[h],
                  uint32_t(h / 3), pointCount);
      return nullptr;
    }
  }

  auto poly = std::make_unique<CHalfEdgePolyhedron>();
  // All three arrays get their final size here; growing one later would invalidate the addresses
  // stored in the records.
  std::vector<HalfEdgeVertex> v(pointCount);
  std::vector<HalfEdgeFace> f(triangleCount);
  std::vector<HalfEdge> he(static_cast<size_t>(halfEdgeTotal));
  for (uint32_t i = 0; i < pointCount; ++i) v[i].position = points[i];
  for (uint32_t i = 0; i < triangleCount; ++i) f[i].firstHalfEdge = &he[size_t(i) * 3];

  std::unordered_map<uint64_t, uint32_t> firstOnEdge;
  firstOnEdge.reserve(100);
  for (uint32_t h = 0; h < uint32_t(halfEdgeTotal); ++h) {
    uint32_t face = h / 3, c = h % 3;
    uint32_t base = face * 3;
    uint32_t s = indices[h], e = indices[base + (c + 1) % 3];
    HalfEdge& x = he[h];
    x.start = &v[s];
    x.end = &v[e];
    x.face = &f[face];
    x.next = &he[base + (c + 1) % 3];
    x.prev = &he[base + (c + 2) % 3];
    // 64 bits: lo × vertexCount + hi overflows 32 bits past 65,536 vertices.
    uint64_t lo = s < e ? s : e, hi = s < e ? e : s;
    // hi is below pointCount, so no two edges share a key. With 4 points, 1→3 and 3→1 both give 1
    // × 4 + 3 = 7.
    uint64_t key = lo * pointCount + hi;
    auto [it, inserted] = firstOnEdge.try_emplace(key, h);
    // The first half-edge on an edge waits here without a twin, and keeps null if no other face
    // arrives.
    if (inserted) continue;
    HalfEdge& g = he[it->second];
    if (g.twin) DebugPrintf("Malformed Mesh around face number %u!\n", face);
    x.twin = &g;
    g.twin = &x;
  }
  poly->Set(std::move(v), std::move(f), std::move(he));
  return poly;
}

void CHalfEdgePolyhedron::Set(std::vector<HalfEdgeVertex>&& v, std::vector<HalfEdgeFace>&& f,
                              std::vector<HalfEdge>&& h) {
  // Moving a vector keeps its buffer, so the records' links stay valid.
  vertices = std::move(v);
  faces = std::move(f);
  halfEdges = std::move(h);
  vertexCount = uint32_t(vertices.size());
  faceCount = uint32_t(faces.size());
  halfEdgeCount = uint32_t(halfEdges.size());
}

// Since next is a ring, k wraps: on a triangle, k = 4 gives the same vertex as k = 1.
const HalfEdgeVertex* CHalfEdgePolyhedron::GetFaceVertex(const HalfEdgeFace& face, int k) const {
  const HalfEdge* e = face.firstHalfEdge;
  for (int i = 0; i < k && e; ++i) e = e->next;
  return e ? e->start : nullptr;
}

// The count stops at 2^20, so a ring that never leads back to its first half-edge cannot loop
// forever.
int CHalfEdgePolyhedron::CountFaceEdges(const HalfEdgeFace& face) {
  const HalfEdge* first = face.firstHalfEdge;
  if (!first) return 0;
  int n = 0;
  const HalfEdge* e = first;
  do {
    ++n;
    e = e->next;
  } while (e && e != first && n < 1 << 20);
  return n;
}
