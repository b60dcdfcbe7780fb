#pragma once
// The convex polyhedra the closest-feature walk runs on: vertices, edges and
// faces with the planes that bound each feature's Voronoi region, all
// computed once when the polyhedron is built.
#include <cstdint>
#include <list>
#include <vector>

#include "spatial/vclip/VClipMath.h"

namespace vclip {

namespace FeatureType {
constexpr int Vertex = 0;
constexpr int Edge = 1;
constexpr int Face = 2;
}  // namespace FeatureType

class Feature {
public:
  virtual ~Feature() = default;
  virtual const char* GetName() const = 0;
  int iType = 0;
};

class Edge;
class Face;

struct VertexConeEntry {
  const VClipPlane* pPlane;
  Edge* pNeighbour;
};

class Vertex : public Feature {
public:
  explicit Vertex(const TVector3& c = TVector3(0, 0, 0)) : coords(c) { iType = FeatureType::Vertex; }
  const char* GetName() const override { return name; }
  void SetName(const char* text);

  TVector3 coords;
  TVector3 normalSum{0, 0, 0};
  std::vector<VertexConeEntry> cone;
  char name[15] = {};
};

class Edge : public Feature {
public:
  Edge() { iType = FeatureType::Edge; }
  // "tail:head", in a buffer shared by every edge.
  const char* GetName() const override;

  Vertex* pTail = nullptr;
  Vertex* pHead = nullptr;
  Face* pLeft = nullptr;
  Face* pRight = nullptr;
  float length = 0.0f;
  TVector3 dir{0, 0, 0};
  VClipPlane tailPlane, headPlane, leftPlane, rightPlane;
};

struct FaceConeEntry {
  const VClipPlane* pPlane;
  Edge* pNeighbour;
  FaceConeEntry* pNext;
  FaceConeEntry* pPrev;
  uint32_t uIndex;
};

class Face : public Feature {
public:
  Face() { iType = FeatureType::Face; }
  const char* GetName() const override { return name; }

  uint32_t sideCount = 0;
  VClipPlane plane;
  std::vector<FaceConeEntry> cone;
  char name[15] = {};
};

class Polyhedron {
public:
  Polyhedron() = default;
  ~Polyhedron() = default;
  Polyhedron(const Polyhedron&) = delete;
  Polyhedron& operator=(const Polyhedron&) = delete;

  Vertex* AddVertex(const Vertex& v);
  // Vertices must already belong to this polyhedron; counter-clockwise seen
  // from outside unless clockwise is set.
  Face* AddFace(const char* name, const std::vector<Vertex*>& vertices, bool clockwise);
  // 0 when sound; otherwise the problems were written to the error stream.
  int Check();
  // Replaces the faces by the convex hull of the vertices; 0 on success.
  int BuildHull();

  void AddRef() { ++refCount; }
  // Deletes the polyhedron when the last holder lets go.
  void Release() {
    if (--refCount <= 0) delete this;
  }

  int refCount = 0;
  std::list<Vertex> vertices;
  std::list<Edge> edges;
  std::list<Face> faces;

private:
  void ProcessEdge(Face* face, Vertex* tail, Vertex* head);
};

}  // namespace vclip
