#pragma once
// The convex hull of two axis-aligned boxes (their 16 corners) as a
// polyhedron of quadrilaterals, decided cell by cell with region masks in
// place of a general hull: at most 12 bridge faces joining matching edges
// of the two boxes and 6 caps.
#include <memory>

#include "core/math/Vector.h"
#include "spatial/polyhedron/HalfEdgePolyhedron.h"

// Vertices 0–7 are a's corners and 8–15 b's (TAabb::GetCorner numbering).
// Every face carries a FacePolygon; vertices of no face keep a null halfEdge.
std::unique_ptr<CHalfEdgePolyhedron> BuildTwoBoxHull(const TAabb& a, const TAabb& b);
