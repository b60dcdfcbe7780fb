#pragma once
// A level's waypoint network: 3D nodes joined by directed edges, each
// node's outgoing edges linked in a ring, the two halves of a two-way
// connection linked as twins. The graph sits in the octree (flag Path) so
// scripts find it by its graph ID, and answers A* searches, nearest-node
// and nearest-edge queries and edits. Node and edge indices are positions
// in the vectors; removed edges stay in place (from = -1) until Compact.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector.h"
#include "objects/path/DirectedGraph.h"
#include "objects/path/PathEdge.h"
#include "platform/PlatformGuid.h"
#include "spatial/octree/BoundedObject.h"

class COctree;

class CPathNode : public CGraphNode {
public:
  // The entry into the node's ring of outgoing edges, -1 without edges.
  int32_t iFirstEdge = -1;
  TVector3 position{0, 0, 0};
};

// What BuildFromPolygons is given, in the level tools' order.
struct PathBuildParams {
  COctree* pOctree = nullptr;
  // A polygon is walkable when its face normal's z is at least this.
  float fMinNormalZ = 0.7f;
  // Lift of link points on shared edges, and radius and height step of the
  // stacked clearance spheres.
  float fRadius = 0.5f;
  uint32_t uTestCount = 1;
  // Height of the lowest clearance sphere above the line between points.
  float fBaseHeight = 0.0f;
  float fPointsPerEdge = 0.0f;
  bool bAddCentres = false;
  bool bAddGrid = false;
  uint32_t uUnused[2] = {0, 0};
  float fGridSpacingX = 1.0f;
  float fGridSpacingY = 1.0f;
};

class C3DPath : public CDirectedGraph, public CBoundedObject {
public:
  static constexpr int32_t kCurrentVersion = 101;
  static constexpr size_t kRecordHeaderSize = 36;
  static constexpr size_t kNodeEntrySize100 = 44;
  static constexpr size_t kNodeEntrySize101 = 16;

  // Empty, version 101, with a fresh identity.
  C3DPath();
  ~C3DPath() override = default;

  void GetNeighbours(CGraphNode* node, std::vector<GraphStep>& out) override;
  float EdgeCost(CGraphNode* from, CGraphNode* to, GraphEdgeDatum edge) override;
  // The fast distance: largest absolute coordinate difference plus a
  // quarter of the other two (may overestimate by a few per cent).
  float Heuristic(CGraphNode* node, CGraphNode* goal) override;

  virtual PathEdge NewEdge();
  // An existing node within the tolerance of the position, else a new one.
  virtual int FindOrAddNode(const TVector3& position, float tolerance);
  // Derives a graph from the walkable polygons of the octree (level tools).
  virtual void BuildFromPolygons(PathBuildParams params);
  // A level record of type 1013. False, logged, and the graph left empty
  // when the record is not a sound graph of version 100 or 101.
  virtual bool LoadFromRecord(const uint8_t* data, size_t size);
  // Nearest live edge to p not in excluded (null: none), -1 when none.
  virtual int NearestEdge(const TVector3& p, const std::vector<int>* excluded);
  // Every live edge whose closest point is strictly within radius of p, in
  // index order, appended to out.
  virtual void EdgesWithin(const TVector3& p, float radius, std::vector<int>& out,
                           const std::vector<int>* excluded);
  // Nearest node that has edges, within 100000, -1 when none.
  virtual int NearestNode(const TVector3& p, const std::vector<int>* excluded);
  virtual void NodesWithin(const TVector3& p, float radius, std::vector<int>& out,
                           const std::vector<int>* excluded);
  // Links a new edge from -> to into from's ring and finds its twin. An
  // existing from -> to edge is answered instead (logged); -1 for a node
  // index out of range.
  virtual int AddEdge(int from, int to, PathEdge edge);
  // Removes every edge leaving or entering the node; the node stays.
  virtual void RemoveNode(int node);
  // Unlinks the edge; it stays in the vector as removed until Compact.
  virtual void RemoveEdge(int edge);
  // Erases removed edges and nodes no live edge touches, renumbering the
  // rest.
  virtual void Compact();

  // A two-way connection a <-> b costing |b - a|, with a name (null: the
  // empty name); answers the a -> b edge.
  int AddLink(const TVector3& a, const TVector3& b, const char* name, float tolerance);
  void Translate(const TVector3& offset);
  int CountEdges(int node) const;
  // The k-th edge of the ring from the first edge along the next links
  // (k wraps round the ring); -1 when the node has no edges.
  int GetEdgeOfNode(int node, int k) const;

  using CDirectedGraph::FindPath;
  bool FindPath(int start, int goal, std::vector<GraphStep>* out);
  // The edge index a path step's datum names, -1 on the start step.
  static int EdgeIndexOfDatum(GraphEdgeDatum datum) { return static_cast<int>(datum) - 1; }
  int NodeIndexOf(const CGraphNode* node) const;

  // The debug display (lines for edges, circles for nearby nodes).
  void Render(CRenderManager* renderManager) override;

  int32_t GetVersion() const { return iVersion; }
  int32_t GetGraphId() const { return iGraphId; }
  void SetGraphId(int32_t id) { iGraphId = id; }
  const plat::Guid& GetGuid() const { return guid; }
  bool OwnsElements() const { return bOwnsElements; }
  const std::vector<CPathNode>& GetNodes() const { return vNodes; }
  const std::vector<PathEdge>& GetEdges() const { return vEdges; }
  const std::vector<std::string>& GetNames() const { return vNames; }
  CPathNode* GetNode(int index) { return ValidNode(index) ? &vNodes[static_cast<size_t>(index)] : nullptr; }
  int GetHighlightedNode() const { return iHighlightedNode; }
  void SetHighlightedNode(int node) { iHighlightedNode = node; }

protected:
  void ClearStamps() override;

private:
  bool ValidNode(int i) const { return i >= 0 && static_cast<size_t>(i) < vNodes.size(); }
  bool ValidEdge(int i) const { return i >= 0 && static_cast<size_t>(i) < vEdges.size(); }
  bool LiveEdge(int i) const { return ValidEdge(i) && !vEdges[static_cast<size_t>(i)].IsRemoved(); }
  int FindEdge(int from, int to) const;
  int NameIndex(const char* name);
  void GrowBox(const TVector3& p, bool first);
  // Ring step with the guard against a ring that does not come round.
  void ReportBrokenRing(int node) const;
  void Clear();
  bool ReadRecord(const uint8_t* data, size_t size);

  int32_t iVersion = kCurrentVersion;
  int32_t iGraphId = 0;
  plat::Guid guid{};
  bool bOwnsElements = false;
  std::vector<PathEdge> vEdges;
  std::vector<CPathNode> vNodes;
  std::vector<std::string> vNames;
  int iHighlightedNode = -1;
  bool bDebugDisplay = false;
};
