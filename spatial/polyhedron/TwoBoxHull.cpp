/*
 * Builds the hull of two boxes as quads, then links them into a half-edge polyhedron. Region masks
 * of each box against the other decide which edges of a are joined to the same edges of b, and
 * which box faces become caps. Corners 0 to 7 belong to a and 8 to 15 to b. Per-corner sets of
 * quad numbers then serve to find twins.
 */
#include "spatial/polyhedron/TwoBoxHull.h"

#include <cstdint>

#include "spatial/polyhedron/RegionMask.h"

namespace {

// A box edge: the cells in front of its two adjacent faces and its corners.
struct BoxEdgeRow {
  uint32_t p, q;
  int e, f;
};
// A box face: the cells in front of it and its corners.
struct BoxFaceRow {
  uint32_t mask;
  int c[4];
};

// Order fixes the face numbering, which the twin search relies on.
constexpr BoxEdgeRow kEdges[12] = {
    {RegionMaskXLow, RegionMaskYLow, 4, 0},   {RegionMaskXLow, RegionMaskYHigh, 2, 6},
    {RegionMaskXHigh, RegionMaskYLow, 1, 5},  {RegionMaskXHigh, RegionMaskYHigh, 7, 3},
    {RegionMaskYLow, RegionMaskZLow, 1, 0},   {RegionMaskYLow, RegionMaskZHigh, 4, 5},
    {RegionMaskYHigh, RegionMaskZLow, 2, 3},  {RegionMaskYHigh, RegionMaskZHigh, 7, 6},
    {RegionMaskZLow, RegionMaskXLow, 2, 0},   {RegionMaskZLow, RegionMaskXHigh, 1, 3},
    {RegionMaskZHigh, RegionMaskXLow, 4, 6},  {RegionMaskZHigh, RegionMaskXHigh, 7, 5},
};
// Bits 0, 1 and 2 of a corner number mean high x, y and z, so corner 6 is low x, high y, high z.
// GetCorner must number corners alike.
constexpr BoxFaceRow kFaces[6] = {
    {RegionMaskXLow, {0, 2, 6, 4}},  {RegionMaskYLow, {0, 4, 5, 1}},  {RegionMaskZLow, {0, 1, 3, 2}},
    {RegionMaskXHigh, {1, 5, 7, 3}}, {RegionMaskYHigh, {2, 3, 7, 6}}, {RegionMaskZHigh, {4, 6, 7, 5}},
};

struct Quad {
  int v[4];
};

// Gives -1 for an empty set, for which __builtin_clz is undefined.
int HighestBit(uint32_t set) { return set ? 31 - __builtin_clz(set) : -1; }

}  // namespace

std::unique_ptr<CHalfEdgePolyhedron> BuildTwoBoxHull(const TAabb& a, const TAabb& b) {
  const uint32_t dAB = ClassifyBoxRegions(a, b);
  const uint32_t dBA = ClassifyBoxRegions(b, a);

  // At most 12 edge quads and 6 caps. A unit cube and its copy shifted by 2 along x give 4 edge
  // quads, 5 caps from a and 1 from b.
  Quad quads[18];
  int quadCount = 0;
  for (const BoxEdgeRow& r : kEdges) {
    bool meetsP = (dAB & r.p) != 0, meetsQ = (dAB & r.q) != 0;
    // b past both faces: the edge is inside the hull; past neither: b does
    // not reach round it.
    if ((dAB & r.p & r.q) || (!meetsP && !meetsQ)) continue;
    // Which face b lies beyond decides the winding, so that the quad's normal points outward.
    if (meetsP)
      quads[quadCount++] = Quad{{r.f, r.e, r.e + 8, r.f + 8}};
    else
      quads[quadCount++] = Quad{{r.e, r.f, r.f + 8, r.e + 8}};
  }
  // One cap per face row at most: of two coplanar caps only the first stays.
  bool capUsed[6] = {};
  const uint32_t masks[2] = {dAB, dBA};
  for (int box = 0; box < 2; ++box) {
    int offset = box * 8;
    for (int row = 0; row < 6; ++row) {
      const BoxFaceRow& f = kFaces[row];
      if ((masks[box] & f.mask) || capUsed[row]) continue;
      // The table's corner order faces inward; reading it backwards turns the cap outward like the
      // edge quads.
      quads[quadCount++] = Quad{{f.c[3] + offset, f.c[2] + offset, f.c[1] + offset, f.c[0] + offset}};
      capUsed[row] = true;
    }
  }

  uint32_t faceSet[16] = {};
  for (int q = 0; q < quadCount; ++q)
    for (int k = 0; k < 4; ++k) faceSet[quads[q].v[k]] |= 1u << q;

  std::vector<HalfEdgeVertex> verts(16);
  std::vector<HalfEdgeFace> faces(static_cast<size_t>(quadCount));
  std::vector<HalfEdge> he(static_cast<size_t>(quadCount) * 4);
  for (unsigned k = 0; k < 8; ++k) {
    a.GetCorner(verts[k].position, k);
    b.GetCorner(verts[k + 8].position, k);
  }
  for (int k = 0; k < 16; ++k) {
    // A corner used by no quad keeps its place among the 16 vertices but gets a null half-edge.
    int top = HighestBit(faceSet[k]);
    verts[size_t(k)].halfEdge = top >= 0 ? &he[size_t(top) * 4] : nullptr;
  }
  for (int q = 0; q < quadCount; ++q) {
    const Quad& quad = quads[q];
    HalfEdgeFace& face = faces[size_t(q)];
    face.firstHalfEdge = &he[size_t(q) * 4];
    auto poly = std::make_unique<FacePolygon>(4);
    const TVector3* c[4];
    for (int k = 0; k < 4; ++k) c[k] = &verts[size_t(quad.v[k])].position;
    poly->frame.Set(*c[0], *c[1], *c[3], false);
    for (int k = 0; k < 4; ++k) poly->frame.GetCoordsOfPoint(&poly->points[size_t(k) * 2], *c[k]);
    face.polygon = std::move(poly);

    for (int j = 0; j < 4; ++j) {
      HalfEdge& e = he[size_t(q) * 4 + size_t(j)];
      int s = quad.v[j], t = quad.v[(j + 1) & 3];
      e.start = &verts[size_t(s)];
      e.end = &verts[size_t(t)];
      e.face = &face;
      e.next = &he[size_t(q) * 4 + size_t((j + 1) & 3)];
      e.prev = &he[size_t(q) * 4 + size_t((j + 3) & 3)];
      // Quads containing both ends, other than q itself, are candidates; the highest number wins,
      // so the result depends on the order in which quads were added.
      int r = HighestBit(faceSet[s] & faceSet[t] & ~(1u << q));
      if (r < 0) continue;
      for (int m = 0; m < 4; ++m)
        if (quads[r].v[m] == t) {
          // The twin runs from t back to s, so it is the half-edge of r that starts at t.
          e.twin = &he[size_t(r) * 4 + size_t(m)];
          break;
        }
    }
  }

  auto poly = std::make_unique<CHalfEdgePolyhedron>();
  poly->Set(std::move(verts), std::move(faces), std::move(he));
  return poly;
}
