#pragma once
// Closed surfaces as vertices, faces and directed half-edges linked to their
// next, previous and twin half-edges. Built from indexed triangle lists
// (collision polyhedra of mesh instances) or as the hull of two boxes (the
// region between two octree nodes in the visibility precompute).
//
// The half-edges of face f are the consecutive entries k·f … k·f + k − 1
// (k = 3 from triangles, 4 for the box hull); next and prev wrap within
// that group. A polyhedron is built once, then read; it is not copyable
// because its records point into its own arrays.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector.h"

// Base of whatever users hang on vertices and half-edges; deleted with the
// polyhedron.
class CHalfEdgeUserData {
 public:
  virtual ~CHalfEdgeUserData() = default;
};

struct HalfEdge;
struct HalfEdgeFace;

struct HalfEdgeVertex {
  TVector3 position{};
  HalfEdge* halfEdge = nullptr;  // a half-edge of a face using the vertex (box hull only)
  std::unique_ptr<CHalfEdgeUserData> userData;
};

// Plane frame and 2D outline of a face.
struct FacePolygon {
  TTriangle frame{};  // from the face's corners 0, 1 and 3, not normalised
  uint32_t pointCount;
  std::vector<float> points;  // (u, v) of each corner in frame, 2 per corner

  explicit FacePolygon(uint32_t count) : pointCount(count), points(size_t(count) * 2, 0.0f) {}
};

struct HalfEdgeFace {
  HalfEdge* firstHalfEdge = nullptr;
  std::unique_ptr<FacePolygon> polygon;  // box hull only
};

struct HalfEdge {
  HalfEdgeVertex* start = nullptr;
  HalfEdgeVertex* end = nullptr;
  HalfEdgeFace* face = nullptr;
  HalfEdge* next = nullptr;
  HalfEdge* prev = nullptr;
  HalfEdge* twin = nullptr;  // null on an open edge
  std::unique_ptr<CHalfEdgeUserData> userData;
};

class CHalfEdgePolyhedron {
 public:
  uint32_t vertexCount = 0;
  uint32_t halfEdgeCount = 0;
  uint32_t faceCount = 0;
  std::vector<HalfEdgeVertex> vertices;
  std::vector<HalfEdgeFace> faces;
  std::vector<HalfEdge> halfEdges;

  CHalfEdgePolyhedron() = default;
  CHalfEdgePolyhedron(const CHalfEdgePolyhedron&) = delete;
  CHalfEdgePolyhedron& operator=(const CHalfEdgePolyhedron&) = delete;

  // Triangles (three indices each) into a half-edge structure; twins are
  // matched by undirected edge. An edge shared by a third face is logged as
  // "Malformed Mesh around face number N!" and relinked to the latest face;
  // an index outside the points is logged and gives null.
  static std::unique_ptr<CHalfEdgePolyhedron> Build(const TVector3* points, uint32_t pointCount,
                                                    const uint32_t* indices, uint32_t triangleCount);
  // Adopts ready arrays (their records must already point into them).
  void Set(std::vector<HalfEdgeVertex>&& v, std::vector<HalfEdgeFace>&& f, std::vector<HalfEdge>&& h);
  // Start vertex of the face's k-th half-edge.
  const HalfEdgeVertex* GetFaceVertex(const HalfEdgeFace& face, int k) const;
  // Half-edges around a face (3 or 4 here, counted by walking next).
  static int CountFaceEdges(const HalfEdgeFace& face);
};
