/*
 * Turns a set of points into a convex polyhedron of linked vertices, edges and faces, and checks
 * such a polyhedron. BuildHull hands the points to qhull and receives each facet through a
 * callback, which calls AddFace; that in turn creates or completes one edge per side. Features
 * refer to each other, and to planes stored inside the edges, by plain pointers, which stay valid
 * because std::list does not move its elements. Edges and the cones that point at them must
 * therefore be cleared together.
 */
#include "spatial/vclip/Polyhedron.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "platform/PlatformDebug.h"
#include "spatial/octree/SphereTree.h"

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

namespace vclip {

void Vertex::SetName(const char* text) {
  std::strncpy(name, text ? text : "", sizeof(name) - 1);
  name[sizeof(name) - 1] = 0;
}

const char* Edge::GetName() const {
  static char buffer[40];
  std::snprintf(buffer, sizeof(buffer), "%s:%s", pTail ? pTail->name : "", pHead ? pHead->name : "");
  return buffer;
}

Vertex* Polyhedron::AddVertex(const Vertex& v) {
  vertices.push_back(v);
  // A copied vertex may bring cone entries that point at another polyhedron's edges.
  vertices.back().cone.clear();
  return &vertices.back();
}

namespace {
TVector3 Unit(const TVector3& v) {
  float l = v.Length();
  return l != 0.0f ? v * (1.0f / l) : v;
}
}  // namespace

// Whichever winding is passed in, the sides are walked counter-clockwise seen from outside, so the
// PolyhedronIntegrals vertex order and the edge planes can rely on it. The first three vertices
// set the normal and must not lie on one line.
Face* Polyhedron::AddFace(const char* name, const std::vector<Vertex*>& v, bool clockwise) {
  const size_t n = v.size();
  if (n < 3) return nullptr;
  faces.emplace_back();
  Face* f = &faces.back();
  TVector3 normal = Cross(v[1]->coords - v[0]->coords, v[2]->coords - v[1]->coords);
  normal = normal * (1.0f / normal.Length());
  if (clockwise) normal = -normal;
  f->plane.normal = normal;
  f->plane.d = -Dot(normal, v[0]->coords);
  f->sideCount = static_cast<uint32_t>(n);
  std::strncpy(f->name, name ? name : "", sizeof(f->name) - 1);
  for (size_t i = 0; i < n; ++i) {
    const TVector3& p = v[i]->coords;
    // Weights the normal by the corner's angle, so cutting a flat face into triangles changes
    // nothing: 45 + 45 degrees add the same as one corner of 90.
    float angle = AngleBetweenVectors(v[(i + 1) % n]->coords - p, v[(i + n - 1) % n]->coords - p);
    v[i]->normalSum += normal * angle;
  }
  f->cone.reserve(n);
  if (!clockwise) {
    for (size_t i = 0; i + 1 < n; ++i) ProcessEdge(f, v[i], v[i + 1]);
    ProcessEdge(f, v[n - 1], v[0]);
  } else {
    for (size_t i = n - 1; i >= 1; --i) ProcessEdge(f, v[i], v[i - 1]);
    ProcessEdge(f, v[0], v[n - 1]);
  }
  const size_t c = f->cone.size();
  for (size_t i = 0; i < c; ++i) {
    f->cone[i].pPrev = &f->cone[(i + c - 1) % c];
    f->cone[i].pNext = &f->cone[(i + 1) % c];
    f->cone[i].uIndex = static_cast<uint32_t>(i);
  }
  return f;
}

// The first face to use an edge creates it and becomes its left face. The second walks it the
// opposite way, finds it in the head's cone and becomes the right face. Tail and head must lie
// apart, as the direction is divided by the length.
void Polyhedron::ProcessEdge(Face* face, Vertex* tail, Vertex* head) {
  for (VertexConeEntry& e : head->cone) {
    Edge* edge = e.pNeighbour;
    if (edge->pHead == tail && edge->pTail == head) {
      edge->pRight = face;
      edge->rightPlane.normal = Unit(Cross(edge->dir, face->plane.normal));
      edge->rightPlane.d = -Dot(edge->rightPlane.normal, head->coords);
      face->cone.push_back({&edge->rightPlane, edge, nullptr, nullptr, 0});
      return;
    }
  }
  edges.emplace_back();
  Edge* e = &edges.back();
  e->pTail = tail;
  e->pHead = head;
  e->pLeft = face;
  TVector3 d = head->coords - tail->coords;
  e->length = d.Length();
  e->dir = d * (1.0f / e->length);
  // Both end planes are positive beyond the edge: for an edge from x = 0 to x = 2 the tail plane
  // measures -x and the head plane x - 2. The side planes are positive towards their face.
  e->tailPlane.normal = -e->dir;
  e->tailPlane.d = Dot(e->dir, tail->coords);
  e->headPlane.normal = e->dir;
  e->headPlane.d = -Dot(e->dir, head->coords);
  e->leftPlane.normal = Unit(Cross(face->plane.normal, e->dir));
  e->leftPlane.d = -Dot(e->leftPlane.normal, tail->coords);
  tail->cone.push_back({&e->tailPlane, e});
  head->cone.push_back({&e->headPlane, e});
  face->cone.push_back({&e->leftPlane, e, nullptr, nullptr, 0});
}

// Besides checking, this scales each normalSum to unit length, which ends its use as a running
// sum.
int Polyhedron::Check() {
  bool problem = false;
  for (Vertex& v : vertices) v.normalSum.Normalize();
  for (Edge& e : edges) {
    if (!e.pLeft || !e.pRight) {
      DebugPrintf("\aopen edge:  %s\n", e.GetName());
      problem = true;
      continue;
    }
    // Negative for a convex edge: a cube's edge gives -1. Coplanar faces give 0 and are reported
    // too.
    float x = Dot(Cross(e.leftPlane.normal, e.rightPlane.normal), e.dir);
    if (x >= 0.0f) {
      DebugPrintf("\anonconvex edge:   tail=%s head=%s left=%s rght=%s angle=%g\n", e.pTail->name,
                  e.pHead->name, e.pLeft->name, e.pRight->name, double(std::asin(-x)));
      problem = true;
    }
  }
  for (Face& f : faces) {
    for (FaceConeEntry& e : f.cone) {
      const Edge* a = e.pNeighbour;
      const Edge* b = e.pNext->pNeighbour;
      TVector3 c = Cross(a->dir, b->dir);
      // An edge keeps the direction its left face gave it, so neighbours that share a tail or a
      // head run against each other and the sign must be turned back.
      if (a->pTail == b->pTail || a->pHead == b->pHead) c = -c;
      float y = Dot(c, f.plane.normal);
      if (y <= 0.0f) {
        const Vertex* between = a->pLeft == &f ? a->pHead : a->pTail;
        DebugPrintf("\anonconvex face:  %s  vertex=%s  angle=%g\n", f.name, between->name,
                    double(std::asin(-y)));
        problem = true;
      }
    }
  }
  // A closed solid without holes gives 2, as a cube does with 8 - 12 + 6.
  long euler = static_cast<long>(vertices.size()) - static_cast<long>(edges.size()) + static_cast<long>(faces.size());
  if (euler != 2) {
    DebugPrintf("\apolyhedral Euler formula failure: nv=%zu ne=%zu nf=%zu\n", vertices.size(), edges.size(),
                faces.size());
    return 1;
  }
  return problem ? 1 : 0;
}

namespace {
// Runs qhull inside its own error-exit scope. Nothing with a destructor
// lives in this function, since qhull's error exit jumps back into it.
int RunQhull(qhT* qh, coordT* points, int n, void (*onFacet)(void*, const int*, int), void* user, int* indexScratch,
             int scratchCapacity) {
  int exitcode = setjmp(qh->errexit);
  if (exitcode) {
    // The jump target dies when this function returns, so qhull is told not to use it any more.
    qh->NOerrexit = True;
    return exitcode;
  }
  qh->NOerrexit = False;
  char options[] = "qhull Qx i s Tcv C-0";
  qh_initflags(qh, options);
  qh_init_B(qh, points, n, 3, False);
  qh_qhull(qh);
  qh_check_output(qh);
  facetT* facet;
  FORALLfacets {
    setT* verts = qh_facet3vertex(qh, facet);
    int count = 0;
    vertexT *vertex, **vertexp;
    FOREACHvertex_(verts) {
      if (count < scratchCapacity) indexScratch[count++] = qh_pointid(qh, vertex->point);
    }
    qh_settempfree(qh, &verts);
    onFacet(user, indexScratch, count);
  }
  qh->NOerrexit = True;
  return 0;
}

struct CHullBuild {
  Polyhedron* poly;
  std::vector<Vertex*>* table;
  std::vector<char>* used;
  std::vector<Vertex*>* face;
  int facetNumber;
};

// Maps qhull's point numbers back to vertices and marks those as used, so that BuildHull can drop
// the rest.
void AddHullFacet(void* user, const int* indices, int count) {
  CHullBuild& b = *static_cast<CHullBuild*>(user);
  b.face->clear();
  for (int i = 0; i < count; ++i) {
    int idx = indices[i];
    if (idx < 0 || idx >= static_cast<int>(b.table->size())) continue;
    (*b.used)[static_cast<size_t>(idx)] = 1;
    b.face->push_back((*b.table)[static_cast<size_t>(idx)]);
  }
  char name[16];
  std::snprintf(name, sizeof(name), "f%d", b.facetNumber++);
  b.poly->AddFace(name, *b.face, true);
}
}  // namespace

// The static buffers keep their capacity between calls, so hulls must be built one at a time. On
// failure it returns 1 with no vertex removed.
int Polyhedron::BuildHull() {
  static std::vector<Vertex*> face;
  static std::vector<double> coords;
  static std::vector<Vertex*> table;
  static std::vector<char> used;
  static std::vector<int> scratch;
  const size_t n = vertices.size();
  coords.resize(3 * n);
  table.resize(n);
  used.assign(n, 0);
  // A merged facet can carry many vertices: room for all of them.
  scratch.resize(n + 1);
  size_t i = 0;
  for (Vertex& v : vertices) {
    coords[3 * i] = v.coords.x;
    coords[3 * i + 1] = v.coords.y;
    coords[3 * i + 2] = v.coords.z;
    // One index serves the coordinates, the table and the used flags, so a point number from qhull
    // finds all three.
    table[i] = &v;
    ++i;
  }
  faces.clear();
  edges.clear();
  for (Vertex& v : vertices) {
    v.cone.clear();
    v.normalSum.Set(0, 0, 0);
  }

  qhT qhStorage;
  qhT* qh = &qhStorage;
  // qhull's own account of a failure goes into the program's log.
  std::FILE* log = plat::GetDebugOutputFile();
  qh_zero(qh, log);
  qh_init_A(qh, stdin, stdout, log, 0, nullptr);
  CHullBuild build{this, &table, &used, &face, 0};
  int exitcode = RunQhull(qh, coords.data(), static_cast<int>(n), AddHullFacet, &build, scratch.data(),
                          static_cast<int>(scratch.size()));
  int curlong, totlong;
  if (exitcode) {
    DebugPrintf("error building convex hull of Polyhedron \a\nexitcode: %d\n", exitcode);
    qh_freeqhull(qh, !qh_ALL);
    qh_memfreeshort(qh, &curlong, &totlong);
    return 1;
  }
  i = 0;
  // The index advances past erased vertices too: with used = 1, 0, 1 the second goes and the third
  // is still tested against used[2]. Erased vertices belong to no face, so no edge points at them.
  for (auto it = vertices.begin(); it != vertices.end(); ++i) {
    if (!used[i])
      it = vertices.erase(it);
    else
      ++it;
  }
  qh_freeqhull(qh, !qh_ALL);
  qh_memfreeshort(qh, &curlong, &totlong);
  return 0;
}

}  // namespace vclip
