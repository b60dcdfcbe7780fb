/*
 * Works out which octree nodes can see each other and records it in lists on the nodes. Pairs are
 * tested from the root down, with rays between random points and between points on occluder
 * surfaces; a settled pair is listed or dropped, and an unsettled one is split into pairs of
 * children. Nodes marked hidden are dropped without any rays. Afterwards, entries common to a
 * node's usable children move up to that node, nodes with no remaining use are removed, and the
 * lists are converted with ToArray. The conversion comes last because the passes before it read
 * and edit the lists as vectors.
 */
#include "spatial/visibility/VisibilityBuilder.h"

#include <algorithm>
#include <cmath>

#include "core/DebugLog.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformRandom.h"
#include "spatial/convex/ConvexVolume.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"
#include "spatial/polyhedron/TwoBoxHull.h"
#include "spatial/visibility/VisibilityDebug.h"
#include "spatial/visibility/VisibilityOccluders.h"

namespace {
constexpr uint32_t kOccluder = ObjectFlags::StaticOccluder;
// Cleared together before one of them is set, so a classified node carries exactly one of the
// three.
constexpr uint32_t kClassificationBits = NodeFlags::BelowOccluder | NodeFlags::OpenSky | NodeFlags::HasOccluders;
constexpr float kRayStep = 0.5f;
// A surface grid never takes more steps than this along one side: a huge
// polygon sampled at a fine step would otherwise stall the job for days.
constexpr int kMaxGridSteps = 4096;

float RandomFraction() { return static_cast<float>(plat::Rand()) / static_cast<float>(plat::RandMax); }

bool HasChildPointers(const COctreeNode* n) {
  for (COctreeNode* c : n->pChildren)
    if (c) return true;
  return false;
}

// The largest gap along a single axis, not a length: corners (0,0,0), (3,1,0) and (1,5,0) give 5.
float LargestCornerDifference(const TVector3& a, const TVector3& b, const TVector3& c) {
  float m = 0.0f;
  for (int ax = 0; ax < 3; ++ax) {
    m = std::max(m, std::fabs(a[ax] - b[ax]));
    m = std::max(m, std::fabs(b[ax] - c[ax]));
    m = std::max(m, std::fabs(a[ax] - c[ax]));
  }
  return m;
}
}  // namespace

CVisibilityBuilder::CVisibilityBuilder() = default;
CVisibilityBuilder::~CVisibilityBuilder() = default;

void CVisibilityBuilder::Init(COctree* octree, CVisibilityDebugInterface* debug, CVisibilityOccluderFaces* faces) {
  pOctree = octree;
  // May be null, as every use checks it. faces may be null too, but then no surface points exist,
  // and a pair that fails the random test is dropped as unseen.
  pDebug = debug;
  pFaces = faces;
}

void CVisibilityBuilder::Shutdown() {
  vPointsA = {};
  vPointsB = {};
  vOccluders = {};
  vCollected = {};
  vNamed = {};
}

void CVisibilityBuilder::Run(int maxDepth, int rays, int clearRayThreshold, int chunkA, int chunkB) {
  // Node ids are 32-bit: no node may lie deeper than a skeleton can name.
  maxDepth = std::clamp(maxDepth, 0, COctree::kMaxLoadableDepth);
  iMaxDepth = maxDepth;
  iRays = rays < 1 ? 1 : rays;
  iClearRayThreshold = clearRayThreshold;
  iChunkA = chunkA;
  iChunkB = chunkB;
  if (!pOctree || !pOctree->GetRoot()) return;
  COctreeNode* root = pOctree->GetRoot();

  root->ClearVisLists();
  ClassifyNodes();
  iEntries = 0;
  dCallsMade = 0.0;
  dCallsExpected = VisibilityWorkEstimate(maxDepth);
  if (pDebug) pDebug->uStartTimeMs = plat::GetTimeMs();

  // An index outside 0 to 7 on either side selects the whole tree. Otherwise just one pair of the
  // root's children is processed, starting at level 1, and the setup that recursion would have
  // done is done here.
  if (chunkA > 7 || chunkB > 7 || chunkA < 0 || chunkB < 0) {
    TestPair(root, root, 0);
  } else {
    // The root paired with itself splits into 8 * 9 / 2 = 36 child pairs, and one chunk is counted
    // as one of these shares.
    dCallsExpected /= 36.0;
    EnsureList(root);
    COctreeNode* a = ChildFor(root, chunkA);
    COctreeNode* b = ChildFor(root, chunkB);
    OpenTest(a);
    OpenTest(b);
    TestPair(a, b, 1);
  }

  std::vector<COctreeNode*> all;
  pOctree->CollectNodes(all, 0);
  // Optimize uses this field as a bit mask of octants and takes zero to mean not yet seen, so
  // leftovers would corrupt its result.
  for (COctreeNode* n : all) n->uVisitStamp = 0;
  const int64_t before = iEntries;
  Optimize(root);
  DebugPrintf("%lld nodes before optimization, %lld nodes after optimization.\n", static_cast<long long>(before),
              static_cast<long long>(iEntries));
  if (pDebug) pDebug->ReportOptimizeComplete(before, iEntries);

  Prune();
  FreezeLists(root);
}

// ---------------------------------------------------------------- classification and open tests

void CVisibilityBuilder::ClassifyNodes() {
  COctreeNode* root = pOctree ? pOctree->GetRoot() : nullptr;
  if (!root) return;
  root->uFlags = (root->uFlags & ~NodeFlags::Hidden) | NodeFlags::Open;
  uint32_t classification = 0;
  if (pOctree->CountInBox(root->box, kOccluder) > 0) {
    classification = NodeFlags::HasOccluders;
  } else {
    // With no occluder in the box, one ray from the centre decides for the whole tree. It is a
    // full box height long and so ends half a height above the top.
    TVector3 top = root->centre;
    top.z += root->box.max.z - root->box.min.z;
    RayInfo up(root->centre, top);
    classification = pOctree->IntersectRay(up, nullptr, kOccluder, false, kRayStep, 0) ? NodeFlags::BelowOccluder
                                                                                        : NodeFlags::OpenSky;
  }
  ClassifyFrom(root, classification);
}

void CVisibilityBuilder::ClassifyFrom(COctreeNode* node, uint32_t classification) {
  node->uFlags = (node->uFlags & ~kClassificationBits) | classification;
  if (pDebug) pDebug->ReportNode(node, classification, node->uFlags);
  for (COctreeNode* c : node->pChildren)
    if (c) ClassifyFrom(c, classification);
}

// The answer is stored in the flags and reused. A node without occluders under a parent that is
// not open becomes hidden with no sampling, so the parent must be tested first, as the descent in
// TestPair does.
bool CVisibilityBuilder::OpenTest(COctreeNode* node) {
  if (node->uFlags & NodeFlags::Open) return true;
  if (node->uFlags & NodeFlags::Hidden) return false;
  if (pOctree->CountInBox(node->box, kOccluder) > 0) {
    node->uFlags |= NodeFlags::Open;
    return true;
  }
  const bool parentOpen = !node->pParent || (node->pParent->uFlags & NodeFlags::Open);
  if (parentOpen) {
    const TAabb& b = node->box;
    const TVector3 size = b.max - b.min;
    // About 31 columns a side up to a size of 60, and a fixed spacing of 2 beyond that: a side of
    // 120 gets 61. The height is drawn at random for each column, and one open point is enough.
    const float stepX = std::min(size.x / 30.0f, 2.0f);
    const float stepY = std::min(size.y / 30.0f, 2.0f);
    const int countX = stepX > 0.0f ? static_cast<int>(size.x / stepX) + 1 : 1;
    const int countY = stepY > 0.0f ? static_cast<int>(size.y / stepY) + 1 : 1;
    for (int i = 0; i < countX; ++i) {
      float x = std::min(b.min.x + stepX * static_cast<float>(i), b.max.x);
      for (int j = 0; j < countY; ++j) {
        float y = std::min(b.min.y + stepY * static_cast<float>(j), b.max.y);
        TVector3 p(x, y, b.min.z + RandomFraction() * size.z);
        if (IsOpenPoint(p)) {
          node->uFlags |= NodeFlags::Open;
          return true;
        }
      }
    }
  }
  node->uFlags = (node->uFlags & ~NodeFlags::Open) | NodeFlags::Hidden;
  return false;
}

// A point is open if the surface below it faces up or, with nothing below, the surface above faces
// down. Hitting the back of a face suggests the point is inside something solid, and hitting
// nothing counts as closed. The rays run 0.1 past the root box so that faces on its border are
// reached.
bool CVisibilityBuilder::IsOpenPoint(const TVector3& p) {
  const TAabb& root = pOctree->GetRoot()->box;
  RayInfo down(p, TVector3(p.x, p.y, root.min.z - 0.1f));
  if (pOctree->IntersectRay(down, nullptr, kOccluder, true, kRayStep, 0)) return down.hit.normal.z > 0.0f;
  RayInfo up(p, TVector3(p.x, p.y, root.max.z + 0.1f));
  if (pOctree->IntersectRay(up, nullptr, kOccluder, true, kRayStep, 0)) return up.hit.normal.z < 0.0f;
  return false;
}

// ---------------------------------------------------------------- pair tests

void CVisibilityBuilder::TestPair(COctreeNode* a, COctreeNode* b, int level) {
  // visible means the pair gets list entries here, decided alone means it is dropped, and neither
  // means its children are tested. A node paired with itself skips the ray tests and is split
  // until the depth limit.
  bool visible = false;
  bool decided = false;
  // Already in the lists: the entries stay as they are.
  bool alreadyListed = false;
  if (a != b) {
    if ((a->uFlags & NodeFlags::Hidden) || (b->uFlags & NodeFlags::Hidden)) {
      decided = true;
    } else {
      const uint32_t countA = a->pVisList ? a->pVisList->Count() : 0;
      const uint32_t countB = b->pVisList ? b->pVisList->Count() : 0;
      const COctreeVisList* shorter = countA <= countB ? a->pVisList : b->pVisList;
      const COctreeNode* other = countA <= countB ? b : a;
      if (shorter && shorter->Contains(other)) {
        visible = decided = alreadyListed = true;
      } else {
        // The random test comes first with half the samples. A clear ray settles the pair only if
        // the hull around both boxes holds no occluder; otherwise the children must be looked at.
        // Only when it finds no clear ray does the surface test run, and failing that too drops
        // the pair.
        const int r = iRays < 1 ? 1 : iRays;
        if (RandomPointTest(a, b, r / 2) == kClearRay) {
          if (HullIsEmpty(a, b)) {
            DebugPrintf("Nothing between nodes, so halting vis test.\n");
            visible = true;
          }
        } else if (SurfacePointTest(a, b, r, level) == kNoClearRay) {
          decided = true;
        }
      }
    }
  }
  // At the depth limit a pair that is still open to doubt is listed, so uncertainty errs toward
  // visible.
  if (level >= iMaxDepth && !decided) visible = true;
  if (pDebug) pDebug->ReportPair(a, b, visible, decided, this);

  if (visible || decided) {
    // Credits the work saved by not descending, so that progress still advances toward the
    // expected total.
    dCallsMade += VisibilityWorkEstimate(iMaxDepth - level);
  } else if (a == b) {
    for (int i = 0; i < 8; ++i) {
      for (int j = i; j < 8; ++j) {
        COctreeNode* ci = ChildFor(a, i);
        COctreeNode* cj = ChildFor(a, j);
        OpenTest(ci);
        OpenTest(cj);
        dCallsMade += 1.0;
        TestPair(ci, cj, level + 1);
      }
    }
  } else {
    for (int i = 0; i < 8; ++i) {
      for (int j = 0; j < 8; ++j) {
        COctreeNode* ci = ChildFor(a, i);
        COctreeNode* cj = ChildFor(b, j);
        OpenTest(ci);
        OpenTest(cj);
        dCallsMade += 1.0;
        TestPair(ci, cj, level + 1);
      }
    }
  }

  EnsureList(a);
  EnsureList(b);
  if (visible && !alreadyListed) {
    if (a != b) {
      // Visibility is stored both ways, so a pair of different nodes can add two entries and a
      // node seeing itself adds one. Nodes that are not open have no list and are passed over.
      if (a->pVisList && a->pVisList->AddIfOpen(b)) ++iEntries;
      if (b->pVisList && b->pVisList->AddIfOpen(a)) ++iEntries;
    } else if (a->pVisList && a->pVisList->AddIfOpen(a)) {
      ++iEntries;
    }
  }
  if (pDebug) pDebug->ReportProgress(dCallsMade, dCallsExpected, iChunkA, iChunkB);
}

TVector3 CVisibilityBuilder::RandomPointIn(const COctreeNode* node) const {
  const TAabb& b = node->box;
  float x = b.min.x + RandomFraction() * (b.max.x - b.min.x);
  float y = b.min.y + RandomFraction() * (b.max.y - b.min.y);
  float z = b.min.z + RandomFraction() * (b.max.z - b.min.z);
  return TVector3(x, y, z);
}

int CVisibilityBuilder::RandomPointTest(COctreeNode* a, COctreeNode* b, int samples) {
  if (samples < 2) samples = 2;
  iLastRandomSamples = samples;
  vPointsA.clear();
  vPointsB.clear();
  for (int i = 0; i < samples; ++i) {
    TVector3 pa = RandomPointIn(a);
    TVector3 pb = RandomPointIn(b);
    if (IsOpenPoint(pa)) vPointsA.push_back(pa);
    if (IsOpenPoint(pb)) vPointsB.push_back(pb);
  }
  return RayTest(vPointsA, vPointsB, samples);
}

int CVisibilityBuilder::SurfacePointTest(COctreeNode* a, COctreeNode* b, int samples, int level) {
  if (samples < 1) samples = 1;
  iLastSurfaceSamples = samples;
  vPointsA.clear();
  vPointsB.clear();
  SampleSurfaces(a, samples, level, vPointsA);
  SampleSurfaces(b, samples, level, vPointsB);
  return RayTest(vPointsA, vPointsB, samples);
}

void CVisibilityBuilder::SampleSurfaces(COctreeNode* node, int samples, int level, std::vector<TVector3>& out) {
  // This buffer is shared with HullIsEmpty, so nothing called inside the loop below may refill it.
  vOccluders.clear();
  pOctree->QueryBox(node->box, &vOccluders, kOccluder, 0);
  const size_t before = out.size();
  const int64_t c = static_cast<int64_t>(vOccluders.size());
  const int64_t n = samples;
  const TAabb& box = node->box;
  auto consider = [&](const TVector3& p) {
    if (PointInBox(box, p) && IsOpenPoint(p)) out.push_back(p);
  };
  for (CBoundedObject* occluder : vOccluders) {
    TVector3 t0, t1, t2;
    if (!pFaces || !pFaces->GetFace(occluder, t0, t1, t2)) continue;
    TVector3 cross = Cross(t1 - t0, t2 - t0);
    float len = cross.Length();
    // Just off the face on its front, so the point is not inside the face.
    TVector3 g = len > 0.0f ? cross * (-0.001f / len) : TVector3(0, 0, 0);
    TVector3 o = (t0 + t1 + t2) * (1.0f / 3.0f);
    // Corners are pulled a tenth of the way to the centroid, which keeps samples off edges shared
    // with neighbouring faces.
    TVector3 m0 = t0 + (o - t0) * 0.1f + g;
    TVector3 m1 = t1 + (o - t1) * 0.1f + g;
    TVector3 m2 = t2 + (o - t2) * 0.1f + g;
    // The more occluders, the fewer points each one gets. With 10 samples, over 100 occluders get
    // one point each, 11 to 100 get four, and 10 or fewer get a full grid.
    if (n * n < c) {
      consider(o + g);
      continue;
    }
    if (n < c) {
      consider(m0);
      consider(m1);
      consider(m2);
      consider(o + g);
      continue;
    }
    // The grid becomes finer with more samples and deeper levels: 10 samples at level 2 give a
    // step of 40 / 20 = 2.
    const float step = 40.0f / static_cast<float>(n * (level < 1 ? 1 : level));
    int rows = static_cast<int>(LargestCornerDifference(m0, m1, m2) / step);
    rows = std::clamp(rows, 1, kMaxGridSteps);
    for (int i = 0; i <= rows; ++i) {
      float f = static_cast<float>(i) / static_cast<float>(rows);
      TVector3 ai = m0 + (m2 - m0) * f;
      TVector3 bi = m0 + (m1 - m0) * f;
      int cols = static_cast<int>((bi - ai).Length() / step);
      cols = std::clamp(cols, 1, kMaxGridSteps);
      TVector3 previous = ai;
      for (int j = 0; j <= cols; ++j) {
        TVector3 p = ai + (bi - ai) * (static_cast<float>(j) / static_cast<float>(cols));
        // The first row shrinks to the single corner m0, so its second column would repeat the
        // same point.
        if (j > 0 && p == previous) continue;
        previous = p;
        consider(p);
      }
    }
  }
  // Surface points are topped up with at most as many random ones. If none were found nothing is
  // added, and the empty set makes RayTest report no clear ray.
  const size_t k = out.size() - before;
  if (k > 0 && k < static_cast<size_t>(samples)) AddRandomOpenPoints(node, static_cast<int>(k), out);
}

void CVisibilityBuilder::AddRandomOpenPoints(COctreeNode* node, int count, std::vector<TVector3>& out) {
  for (int i = 0; i < count; ++i) {
    TVector3 p = RandomPointIn(node);
    if (IsOpenPoint(p)) out.push_back(p);
  }
}

int CVisibilityBuilder::RayTest(const std::vector<TVector3>& a, const std::vector<TVector3>& b, int samples) {
  if (a.empty() || b.empty()) return kNoClearRay;
  // Sets a rough limit on the points used per side: 8 samples give 64 / 2 = 32, while 12 give 144
  // and fall to the fixed 65. A longer set is thinned by a stride, so 200 points against 65 use
  // every third one.
  int64_t m = static_cast<int64_t>(samples) * samples;
  if (m > 1 && m < 132)
    m /= 2;
  else
    m = m <= 1 ? 1 : 65;
  const size_t strideA = static_cast<size_t>(m) < a.size() ? a.size() / static_cast<size_t>(m) : 1;
  const size_t strideB = static_cast<size_t>(m) < b.size() ? b.size() / static_cast<size_t>(m) : 1;
  int blocked = 0;
  for (size_t i = 0; i < a.size(); i += strideA) {
    for (size_t j = 0; j < b.size(); j += strideB) {
      if (SegmentBlocked(a[i], b[j])) {
        ++blocked;
      } else if (blocked >= iClearRayThreshold) {
        return kClearRay;
      }
    }
  }
  return kNoClearRay;
}

bool CVisibilityBuilder::SegmentBlocked(const TVector3& from, const TVector3& to) {
  RayInfo ray(from, to);
  return pOctree->IntersectRay(ray, nullptr, kOccluder, false, kRayStep, 0);
}

bool CVisibilityBuilder::HullIsEmpty(COctreeNode* a, COctreeNode* b) {
  std::unique_ptr<CHalfEdgePolyhedron> hull = BuildTwoBoxHull(a->box, b->box);
  // Failing to build the hull is reported as not empty, which makes the caller test the children
  // instead of accepting the pair.
  if (!hull) return false;
  std::unique_ptr<CConvexVolume> volume = CConvexVolume::FromPolyhedron(*hull);
  if (!volume) return false;
  vOccluders.clear();
  pOctree->QueryVolume(*volume, &vOccluders, kOccluder, 60);
  return vOccluders.empty();
}

COctreeNode* CVisibilityBuilder::ChildFor(COctreeNode* node, int octant) {
  COctreeNode* c = node->pChildren[octant];
  // Creates missing nodes so that empty space can be tested as well; Prune removes those that end
  // up with no use.
  return c ? c : node->CreateChild(octant);
}

void CVisibilityBuilder::EnsureList(COctreeNode* node) {
  if (node->pVisList || (node->uFlags & NodeFlags::Open) == 0) return;
  node->pVisList = new COctreeVisList;
  node->pVisList->uWord = COctreeVisList::kListForm;
  node->uFlags |= NodeFlags::HasVisList;
}

// ---------------------------------------------------------------- optimisation

void CVisibilityBuilder::Optimize(COctreeNode* node) {
  // Children go first, so an entry lifted to a child can be lifted again from there.
  if (node->GetDepth() < iMaxDepth - 1) {
    for (COctreeNode* c : node->pChildren)
      if (c) Optimize(c);
  }
  uint32_t mask = 0;
  for (int o = 0; o < 8; ++o) {
    // Missing and hidden children cannot object, so their bits are set in advance.
    COctreeNode* c = node->pChildren[o];
    if (!c || (c->uFlags & NodeFlags::Hidden)) mask |= 1u << o;
  }
  if (mask == 0xFF) return;
  vCollected.clear();
  for (int o = 0; o < 8; ++o) {
    COctreeNode* c = node->pChildren[o];
    if ((mask & (1u << o)) || !c->pVisList) continue;
    for (COctreeNode* x : c->pVisList->vNodes) {
      if (x->uVisitStamp == 0) vCollected.push_back(x);
      x->uVisitStamp |= 1u << o;
    }
  }
  for (COctreeNode* x : vCollected) {
    const uint32_t bits = x->uVisitStamp;
    x->uVisitStamp = 0;
    // Lifts x only if every usable child lists it. With octants 4 to 7 missing, mask is 0xF0, and
    // x listed by children 0 to 3 has bits 0x0F, which together make 0xFF.
    if ((bits | mask) != 0xFF) continue;
    EnsureList(node);
    EnsureList(x);
    if (!node->pVisList || !x->pVisList) continue;
    if (!node->pVisList->Contains(x) && node->pVisList->AddIfOpen(x)) ++iEntries;
    if (x != node && !x->pVisList->Contains(node) && x->pVisList->AddIfOpen(node)) ++iEntries;
    for (COctreeNode* c : node->pChildren) {
      if (!c) continue;
      if (c->pVisList) {
        // Counts are compared because Remove may find nothing. If x is the child c itself, the
        // first removal already took its entry and the second must not be counted.
        const uint32_t had = c->pVisList->Count();
        c->pVisList->Remove(x);
        if (had - c->pVisList->Count() == 1) --iEntries;
      }
      const uint32_t had = x->pVisList->Count();
      x->pVisList->Remove(c);
      if (had - x->pVisList->Count() == 1) --iEntries;
    }
  }
}

// ---------------------------------------------------------------- pruning

void CVisibilityBuilder::MarkNamed(COctreeNode* node) {
  if (node->pVisList)
    for (COctreeNode* v : node->pVisList->vNodes) vNamed.push_back(v);
  for (COctreeNode* c : node->pChildren)
    if (c) MarkNamed(c);
}

void CVisibilityBuilder::Prune() {
  COctreeNode* root = pOctree ? pOctree->GetRoot() : nullptr;
  if (!root) return;
  // A node another list names stays, or that list would point at nothing.
  vNamed.clear();
  MarkNamed(root);
  std::sort(vNamed.begin(), vNamed.end());
  vNamed.erase(std::unique(vNamed.begin(), vNamed.end()), vNamed.end());
  PruneNode(root);
}

void CVisibilityBuilder::PruneNode(COctreeNode* node) {
  for (int o = 0; o < 8; ++o) {
    COctreeNode* c = node->pChildren[o];
    if (!c) continue;
    // Works from the bottom up, so a node whose children have all been removed can go as well. The
    // call also deletes c's list if it is empty, so a list still present below has entries.
    PruneNode(c);
    // Nodes still holding objects stay too: the objects' memberships name
    // them.
    if (HasChildPointers(c) || c->pVisList || !c->objects.Empty() || !c->renderables.Empty()) continue;
    if (std::binary_search(vNamed.begin(), vNamed.end(), c)) continue;
    if (pOctree->CountInBox(c->box, kOccluder) > 0) continue;
    node->pChildren[o] = nullptr;
    // Nodes with the Pool flag are just unlinked; the others are owned through the child pointer
    // and deleted.
    if (c->uFlags & NodeFlags::Pool) {
      c->pParent = nullptr;
    } else {
      delete c;
    }
  }
  if (!HasChildPointers(node)) node->uFlags |= NodeFlags::NoChildren;
  // The flag is cleared along with the pointer so that the two keep agreeing.
  if (node->pVisList && node->pVisList->Count() == 0) {
    delete node->pVisList;
    node->pVisList = nullptr;
    node->uFlags &= ~NodeFlags::HasVisList;
  }
}

void CVisibilityBuilder::FreezeLists(COctreeNode* node) {
  if (node->pVisList) node->pVisList->ToArray();
  for (COctreeNode* c : node->pChildren)
    if (c) FreezeLists(c);
}
