// The octree's queries. Every query that collects objects takes a fresh
// stamp; an object (or node) whose stamp equals it has been visited, so an
// object stored in several nodes is taken once without any visited set.
#include <cfloat>
#include <cmath>

#include "spatial/convex/ConvexVolume.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"

// A caller's vector is appended to, never emptied here. The shared one is reused, so a result
// returned from it lasts only until the next query with a null output.
std::vector<CBoundedObject*>& COctree::Output(std::vector<CBoundedObject*>* out) {
  if (out) return *out;
  vResults.clear();
  return vResults;
}

namespace {
// The box walk shared by the box query and the count: each unstamped object
// passing the masks is offered to take() once.
template <typename Take>
void WalkBox(COctreeNode* root, std::vector<COctreeNode*>& stack, uint32_t stamp, const TAabb& query,
             uint32_t include, uint32_t exclude, Take&& take) {
  // The stack is the tree's own scratch vector, so take() must not start another box walk on the
  // same tree.
  stack.clear();
  stack.push_back(root);
  while (!stack.empty()) {
    COctreeNode* n = stack.back();
    stack.pop_back();
    n->uVisitStamp = stamp;
    for (COctreeLink* l = n->objects.Head(); l; l = l->pNext) {
      CBoundedObject* o = l->pObject;
      if (!PassesFlagMasks(o->uObjectFlags, include, exclude) || o->uQueryStamp == stamp) continue;
      // Stamped before the box test, because the object's box is the same in every node that holds
      // it: one failure settles it for the whole walk.
      o->uQueryStamp = stamp;
      if (BoxesMeet(o->box, query)) take(o);
    }
    uint32_t mask = n->OctantMask(query);
    // Pushed from 7 down to 0, so that octant 0 is popped and visited first.
    for (int oct = 7; oct >= 0; --oct)
      if ((mask & (1u << oct)) && n->pChildren[oct]) stack.push_back(n->pChildren[oct]);
  }
}
}  // namespace

std::vector<CBoundedObject*>& COctree::QueryBox(const TAabb& query, std::vector<CBoundedObject*>* out,
                                                uint32_t include, uint32_t exclude) {
  std::vector<CBoundedObject*>& result = Output(out);
  if (!pRoot) return result;
  WalkBox(pRoot, vNodeScratch, NextStamp(), query, include, exclude,
          [&result](CBoundedObject* o) { result.push_back(o); });
  return result;
}

// Counts without touching the shared result vector, so results held there from an earlier query
// survive. It does take a new stamp.
int COctree::CountInBox(const TAabb& query, uint32_t include) {
  if (!pRoot) return 0;
  int count = 0;
  WalkBox(pRoot, vNodeScratch, NextStamp(), query, include, 0, [&count](CBoundedObject*) { ++count; });
  return count;
}

void COctree::CollectNode(COctreeNode* n, bool recursive, const CConvexVolume* volume, uint32_t include,
                          std::vector<CBoundedObject*>& out) {
  // Reads the current stamp rather than taking one, so the public query must call NextStamp()
  // before its walk starts; with an old stamp, nodes would look visited already.
  const uint32_t stamp = uQueryCounter;
  // Unvisited ancestors first, whole: a walk that starts inside the tree must
  // not miss the objects stored above it.
  if (n->pParent && n->pParent->uVisitStamp != stamp) CollectNode(n->pParent, false, nullptr, include, out);
  if (n->uVisitStamp == stamp) return;
  n->uVisitStamp = stamp;
  // Asking for Renderable switches to the node's separate list of renderables; the mask test below
  // still checks every include bit.
  const COctreeObjectList& list = (include & ObjectFlags::Renderable) ? n->renderables : n->objects;
  for (COctreeLink* l = list.Head(); l; l = l->pNext) {
    CBoundedObject* o = l->pObject;
    if (o->uQueryStamp == stamp) continue;
    o->uQueryStamp = stamp;
    // All include bits must be present: with include 0x6 an object flagged 0x2 is dropped, while
    // include 0 lets everything through.
    if ((o->uObjectFlags & include) != include) continue;
    // Only boxes fully outside are dropped, so the result can hold objects that merely straddle
    // the volume.
    if (volume && volume->ClassifyBox(o->box) == -1) continue;
    out.push_back(o);
  }
  if (recursive && n->HasChildren())
    for (COctreeNode* c : n->pChildren)
      if (c) CollectNode(c, true, volume, include, out);
}

void COctree::CollectWhole(COctreeNode* n, bool recursive, uint32_t include, std::vector<CBoundedObject*>& out) {
  CollectNode(n, recursive, nullptr, include, out);
}

void COctree::CollectTested(COctreeNode* n, const CConvexVolume& volume, uint32_t include,
                            std::vector<CBoundedObject*>& out) {
  CollectNode(n, false, &volume, include, out);
}

// Nodes outside are dropped, nodes inside are taken with their whole subtree, and straddling nodes
// are opened while levels last. With levels 3 from the root, straddling nodes three levels down
// are taken whole, their objects untested. A larger value therefore gives a tighter result for
// more box tests.
void COctree::VolumeWalk(COctreeNode* n, const CConvexVolume& volume, int levels, uint32_t include,
                         std::vector<CBoundedObject*>& out) {
  int c = volume.ClassifyBox(n->box);
  if (c < 0) return;
  if (c > 0) {
    CollectWhole(n, true, include, out);
    return;
  }
  if (levels > 0) {
    CollectTested(n, volume, include, out);
    for (COctreeNode* child : n->pChildren)
      if (child) VolumeWalk(child, volume, levels - 1, include, out);
  } else {
    CollectWhole(n, true, include, out);
  }
}

std::vector<CBoundedObject*>& COctree::QueryVolume(const CConvexVolume& volume, std::vector<CBoundedObject*>* out,
                                                   uint32_t include, int levels) {
  std::vector<CBoundedObject*>& result = Output(out);
  if (!pRoot) return result;
  NextStamp();
  VolumeWalk(pRoot, volume, levels, include, result);
  return result;
}

size_t COctree::QueryAll(std::vector<CBoundedObject*>* out, uint32_t include) {
  std::vector<CBoundedObject*>& result = Output(out);
  if (!pRoot) return 0;
  // The caller's vector may already hold entries, so the number collected is the growth in size,
  // not the size.
  size_t before = result.size();
  NextStamp();
  CollectWhole(pRoot, true, include, result);
  return result.size() - before;
}

namespace {
// Callers count levels from the root, while a listed node starts deeper, so its depth is taken
// off: levels 4 leaves 3 for a node at depth 1, and 0, not -1, for one at depth 5.
int LevelsFor(int levels, const COctreeNode* n) {
  int l = levels - n->GetDepth();
  return l < 0 ? 0 : l;
}
}  // namespace

std::vector<CBoundedObject*>& COctree::QueryVolumeVisible(const TVector3& viewpoint, const CConvexVolume& volume,
                                                          std::vector<CBoundedObject*>* out, uint32_t include,
                                                          int levels) {
  if (!pRoot) return Output(out);
  // A viewpoint outside the root box lies in no node and has no visibility list to follow, so this
  // becomes a plain volume query with a fixed 3 levels; the levels argument is not used.
  if (!PointInBox(pRoot->box, viewpoint)) return QueryVolume(volume, out, include, 3);
  std::vector<CBoundedObject*>& result = Output(out);
  const uint32_t stamp = NextStamp();
  // The root is marked and its objects are tested here by hand. Otherwise CollectNode's climb to
  // unvisited ancestors would take them whole, with no test against the volume.
  pRoot->uVisitStamp = stamp;
  for (COctreeLink* l = pRoot->objects.Head(); l; l = l->pNext) {
    CBoundedObject* o = l->pObject;
    if ((o->uObjectFlags & include) != include || o->uQueryStamp == stamp) continue;
    if (volume.ClassifyBox(o->box) == -1) continue;
    o->uQueryStamp = stamp;
    result.push_back(o);
  }
  // Goes down through the nodes containing the viewpoint and uses the visibility list of each one
  // that has it, until the next child is missing.
  for (COctreeNode* n = pRoot; n; n = n->pChildren[n->OctantOfPoint(viewpoint)]) {
    if (n->pVisList)
      for (COctreeNode* v : n->pVisList->vNodes) VolumeWalk(v, volume, LevelsFor(levels, v), include, result);
  }
  return result;
}

std::vector<CBoundedObject*>& COctree::QueryAllVisible(const TVector3& point, std::vector<CBoundedObject*>* out,
                                                       uint32_t include) {
  if (!pRoot) return Output(out);
  if (!PointInBox(pRoot->box, point)) {
    std::vector<CBoundedObject*>& result = Output(out);
    QueryAll(&result, include);
    return result;
  }
  std::vector<CBoundedObject*>& result = Output(out);
  NextStamp();
  // No volume limits this walk. Objects stored above a listed node arrive through CollectNode's
  // climb; if no node on the path has a list, nothing is collected.
  for (COctreeNode* n = pRoot; n; n = n->pChildren[n->OctantOfPoint(point)]) {
    if (n->pVisList)
      for (COctreeNode* v : n->pVisList->vNodes) CollectWhole(v, true, include, result);
  }
  return result;
}

void COctree::CollectVisibleWalk(COctreeNode* n, const CConvexVolume& volume, int levels,
                                 std::vector<COctreeNode*>& out) {
  int c = volume.ClassifyBox(n->box);
  if (c < 0) return;
  // A node wholly inside, or one at the level limit, stands for its whole subtree and is not
  // opened.
  if (c > 0 || levels <= 0) {
    out.push_back(n);
    return;
  }
  for (COctreeNode* child : n->pChildren)
    if (child) CollectVisibleWalk(child, volume, levels - 1, out);
}

void COctree::CollectVisibleNodes(std::vector<COctreeNode*>& out, const TVector3& point, const CConvexVolume& volume,
                                  int levels) {
  if (!pRoot) return;
  NextStamp();
  // Appends to out with no visited check, so a node reached through two lists appears twice and
  // the caller must cope with repeats.
  for (COctreeNode* n = pRoot; n; n = n->pChildren[n->OctantOfPoint(point)]) {
    if (n->pVisList)
      for (COctreeNode* v : n->pVisList->vNodes) CollectVisibleWalk(v, volume, LevelsFor(levels, v), out);
  }
}

// ---------------------------------------------------------------- rays

bool COctree::IntersectRay(RayInfo& ray, CBoundedObject** hitObject, uint32_t include, bool nearest,
                           float stepDistance, uint32_t exclude) {
  if (hitObject) *hitObject = nullptr;
  if (!pRoot) return false;
  // Marches along the segment, with s as the fraction covered from S (0) to E (1). Each pass finds
  // the deepest node at the current point, tests the objects of nodes not yet visited on the way
  // down, then jumps just past the cell's far side.
  const TVector3 S = ray.vStart, E = ray.vEnd;
  const TVector3 D = E - S;
  float len = D.Length();
  // The step is a fraction of the segment: distance 1 on a length of 100 gives 0.01. On a length
  // of 10000 it would be 0.0001 and is raised to 0.0005, which limits the march to about 2000
  // passes. A zero length gets 0.1 to avoid dividing by zero.
  float step = len == 0.0f ? 0.1f : stepDistance / len;
  if (len != 0.0f && step < 0.0005f) step = 0.0005f;

  float s = 0.0f;
  // A start outside the tree moves to where the segment meets the root box, plus one step to get
  // inside. A separate probe does this so that the caller's hit record is left alone.
  if (!PointInBox(pRoot->box, S)) {
    RayInfo probe(S, E);
    probe.uFlags = ray.uFlags;
    if (!probe.IntersectBox(pRoot->box)) return false;
    s = probe.hit.t + step;
  }
  const uint32_t stamp = NextStamp();
  CBoundedObject* bestObject = nullptr;
  IntersectionHit best;
  best.t = FLT_MAX;
  if (s > 1.0f) return false;

  COctreeNode* node = pRoot;
  // A walk can only take as many steps as the segment has step lengths, and
  // each cell exit moves on by at least one; the bound guards NaN input.
  for (int guard = 0; guard < 1000000; ++guard) {
    TVector3 P = S + D * s;
    while (node && !PointInBox(node->box, P)) node = node->pParent;
    if (!node) return false;
    int lastOctant = -1;
    for (;;) {
      if (node->uVisitStamp != stamp) {
        node->uVisitStamp = stamp;
        for (COctreeLink* l = node->objects.Head(); l; l = l->pNext) {
          CBoundedObject* o = l->pObject;
          if (!PassesFlagMasks(o->uObjectFlags, include, exclude) || o->uQueryStamp == stamp) continue;
          o->uQueryStamp = stamp;
          if (!ray.IntersectBox(o->box)) continue;
          // The box test writes to hit.t too, as the probe above shows, so the value is reset
          // before the object's own test.
          ray.hit.t = FLT_MAX;
          if (!o->Intersect(&ray)) continue;
          if (!nearest) {
            if (hitObject) *hitObject = o;
            return true;
          }
          if (ray.hit.t < best.t) {
            best = ray.hit;
            bestObject = o;
          }
        }
      }
      // Bits 4, 2 and 1 stand for the upper half in x, y and z: above the centre in x and z only
      // gives octant 5. A point exactly on a centre plane counts as lower here, while
      // OctantOfPoint puts it in the upper half.
      int oct = (P.x > node->centre.x ? 4 : 0) | (P.y > node->centre.y ? 2 : 0) | (P.z > node->centre.z ? 1 : 0);
      if (!node->pChildren[oct]) {
        lastOctant = oct;
        break;
      }
      node = node->pChildren[oct];
    }
    // Nearest means nearest among the objects tested up to this cell; the march then stops. The
    // saved record is put back because later candidates have overwritten ray.hit.
    if (nearest && bestObject) {
      ray.hit = best;
      if (hitObject) *hitObject = bestObject;
      return true;
    }
    // In a node with some children, the empty cell is the box of the missing octant; a leaf is
    // crossed as a whole.
    TAabb cell = node->HasChildren() ? node->ChildBox(lastOctant) : node->box;
    RayInfo exitRay(P, E);
    exitRay.uFlags = ray.uFlags;
    if (!exitRay.IntersectBox(cell)) return false;
    // The exit fraction is relative to the rest of the segment, so it is scaled by 1 - s: from s =
    // 0.4, an exit at 0.5 with step 0.01 gives 0.4 + 0.3 + 0.01 = 0.71.
    s = s + (1.0f - s) * exitRay.hit.t + step;
    // Written as a negation so that a NaN in s ends the march as well.
    if (!(s <= 1.0f)) return false;
  }
  return false;
}

namespace {
// Tests the candidates in order: the first hit, or the nearest one, whose
// record is left in query.hit.
bool PickHit(const std::vector<CBoundedObject*>& cands, GenericIntersection& query, bool nearest,
             CBoundedObject** hitObject) {
  CBoundedObject* bestObject = nullptr;
  IntersectionHit best;
  best.t = FLT_MAX;
  for (CBoundedObject* o : cands) {
    query.hit.t = FLT_MAX;
    if (!o->Intersect(&query)) continue;
    if (!nearest) {
      if (hitObject) *hitObject = o;
      return true;
    }
    // The strict comparison keeps the earlier candidate when two hits are equally far.
    if (query.hit.t < best.t) {
      best = query.hit;
      bestObject = o;
    }
  }
  if (!bestObject) return false;
  query.hit = best;
  if (hitObject) *hitObject = bestObject;
  return true;
}
}  // namespace

bool COctree::IntersectRayByBounds(RayInfo& ray, CBoundedObject** hitObject, uint32_t include, bool nearest,
                                   uint32_t exclude) {
  if (hitObject) *hitObject = nullptr;
  TVector3 a = ray.vStart, b = ray.vEnd;
  // Clipping is skipped when both ends are positive on every axis, or when they coincide and give
  // no direction to move along.
  bool allPositive = a.x > 0 && a.y > 0 && a.z > 0 && b.x > 0 && b.y > 0 && b.z > 0;
  if (!allPositive && !(a == b)) {
    // Pull each end along the segment until its low coordinates reach 2 on
    // the axes where the segment rises towards the other end.
    auto clip = [](TVector3& p, const TVector3& q) {
      float f = 0.0f;
      for (int ax = 0; ax < 3; ++ax) {
        if (p[ax] < 2.0f && q[ax] > p[ax]) {
          // An end at -8 with the other at 12 needs (2 + 8) / 20 = 0.5 and moves halfway, to 2.
          // The largest need over the axes moves the whole point, so it stays on the segment.
          float need = (2.0f - p[ax]) / (q[ax] - p[ax]);
          if (need > f) f = need;
        }
      }
      if (f > 1.0f) f = 1.0f;
      p = p + (q - p) * f;
    };
    // Each end is clipped towards the other's original position, hence the copies; otherwise the
    // second clip would depend on the first.
    TVector3 a0 = a, b0 = b;
    clip(a, b0);
    clip(b, a0);
  }
  TAabb span;
  span.SetFromPoints(a, b);
  // Only the search box comes from the clipped ends; the candidates are tested with the unchanged
  // ray. They sit in the shared result vector, so an object's Intersect must not run a query with
  // a null output on this tree while PickHit iterates.
  return PickHit(QueryBox(span, nullptr, include, exclude), ray, nearest, hitObject);
}

// Bounds the query shape with a box, gathers the objects meeting it in the shared vector and keeps
// the closest hit. Without a root there are no candidates and the result is false.
bool COctree::IntersectNearest(GenericIntersection& query, CBoundedObject** hitObject, uint32_t include) {
  TAabb bounds;
  query.GetBounds(bounds);
  return PickHit(QueryBox(bounds, nullptr, include, 0), query, true, hitObject);
}
