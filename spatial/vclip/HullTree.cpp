/*
 * Builds trees of convex hulls, works out their mass integrals and measures the distance between
 * two trees. A node holds one reference on its polyhedron and owns its children. Trees are filled
 * from the leaves up: an inner node takes its hull from its children's vertices and its mass
 * integrals from values the children have already stored. A distance query goes down two trees
 * together, one hull pair at a time, and caches the closest features of each pair it visits. Those
 * cached pointers lead into the polyhedra, so the destructor drops a node's entries before it lets
 * its polyhedron go.
 */
#include "spatial/vclip/HullTree.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vclip {

// The copy shares the polyhedron through one more reference but clones the children, so either
// tree can be deleted on its own. Cached feature pairs are not carried over.
HullTreeNode::HullTreeNode(const HullTreeNode& o)
    : volume(o.volume),
      firstMoments(o.firstMoments),
      secondMoments(o.secondMoments),
      productMoments(o.productMoments),
      radius(o.radius),
      pose(o.pose),
      inversePose(o.inversePose),
      transform(o.transform),
      inverseTransform(o.inverseTransform) {
  std::memcpy(name, o.name, sizeof(name));
  SetPolyhedron(o.polyhedron);
  for (const HullTreeNode* c : o.children) children.push_back(new HullTreeNode(*c));
}

HullTreeNode::~HullTreeNode() {
  for (HullTreeNode* c : children) delete c;
  children.clear();
  // The cache is keyed by address, so a new node allocated at this address would otherwise inherit
  // the old one's features.
  FeaturePairCache::Global().ForgetNode(this);
  SetPolyhedron(nullptr);
}

// Takes the new reference before dropping the old one: setting the same polyhedron again at a
// count of 1 goes 1, 2, 1 instead of reaching 0 and deleting it.
void HullTreeNode::SetPolyhedron(Polyhedron* p) {
  if (p) p->AddRef();
  if (polyhedron) polyhedron->Release();
  polyhedron = p;
}

// The node's destructor deletes the child, so the child must be on the heap and have one parent.
void HullTreeNode::AddChild(HullTreeNode* child) { children.push_back(child); }

// Pools the children's hull vertices, moved by each child's pose into this node's frame, so the
// children's own hulls must exist first.
void HullTreeNode::BuildHullFromChildren() {
  Polyhedron* p = new Polyhedron;
  SetPolyhedron(p);
  for (const HullTreeNode* c : children) {
    if (!c->polyhedron) continue;
    for (const Vertex& v : c->polyhedron->vertices) {
      TVector3 q;
      c->pose.TransformPoint(v.coords, q);
      p->AddVertex(Vertex(q));
    }
  }
  p->BuildHull();
  // Numbering waits until the hull has dropped its unused vertices, so the names run v0, v1, v2
  // without gaps.
  int i = 0;
  for (Vertex& v : p->vertices) {
    char n[15];
    std::snprintf(n, sizeof(n), "v%d", i++);
    v.SetName(n);
  }
}

namespace {
// Volume integrals of a closed polyhedron by the divergence theorem, each
// face reduced to integrals over its projection onto a coordinate plane.
struct CVolumeIntegrals {
  double T0 = 0, T1[3] = {0, 0, 0}, T2[3] = {0, 0, 0}, TP[3] = {0, 0, 0};
};

// Sums edge terms by Green's theorem; the final divisors remove the factors common to all edges.
// The sign follows the winding: the square (0,0), (1,0), (1,1), (0,1) gets 2 from its second edge
// and 0 from the others, so P1 = 2 / 2 = 1, while the reverse order gives -1.
void ProjectionIntegrals(const std::vector<TVector3>& pts, int A, int B, double& P1, double& Pa, double& Pb,
                         double& Paa, double& Pab, double& Pbb, double& Paaa, double& Paab, double& Pabb,
                         double& Pbbb) {
  P1 = Pa = Pb = Paa = Pab = Pbb = Paaa = Paab = Pabb = Pbbb = 0.0;
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    double a0 = pts[i][A], b0 = pts[i][B];
    double a1 = pts[(i + 1) % n][A], b1 = pts[(i + 1) % n][B];
    double da = a1 - a0, db = b1 - b0;
    double a0_2 = a0 * a0, a0_3 = a0_2 * a0, a0_4 = a0_3 * a0;
    double b0_2 = b0 * b0, b0_3 = b0_2 * b0, b0_4 = b0_3 * b0;
    double a1_2 = a1 * a1, a1_3 = a1_2 * a1;
    double b1_2 = b1 * b1, b1_3 = b1_2 * b1;
    double C1 = a1 + a0;
    double Ca = a1 * C1 + a0_2, Caa = a1 * Ca + a0_3, Caaa = a1 * Caa + a0_4;
    double Cb = b1 * (b1 + b0) + b0_2, Cbb = b1 * Cb + b0_3, Cbbb = b1 * Cbb + b0_4;
    double Cab = 3 * a1_2 + 2 * a1 * a0 + a0_2, Kab = a1_2 + 2 * a1 * a0 + 3 * a0_2;
    double Caab = a0 * Cab + 4 * a1_3, Kaab = a1 * Kab + 4 * a0_3;
    double Cabb = 4 * b1_3 + 3 * b1_2 * b0 + 2 * b1 * b0_2 + b0_3;
    double Kabb = b1_3 + 2 * b1_2 * b0 + 3 * b1 * b0_2 + 4 * b0_3;
    P1 += db * C1;
    Pa += db * Ca;
    Paa += db * Caa;
    Paaa += db * Caaa;
    Pb += da * Cb;
    Pbb += da * Cbb;
    Pbbb += da * Cbbb;
    Pab += db * (b1 * Cab + b0 * Kab);
    Paab += db * (b1 * Caab + b0 * Kaab);
    Pabb += da * (a1 * Cabb + a0 * Kabb);
  }
  P1 /= 2.0;
  Pa /= 6.0;
  Paa /= 12.0;
  Paaa /= 20.0;
  Pb /= -6.0;
  Pbb /= -12.0;
  Pbbb /= -20.0;
  Pab /= 24.0;
  Paab /= 60.0;
  Pabb /= -60.0;
}

CVolumeIntegrals PolyhedronIntegrals(const Polyhedron& poly) {
  CVolumeIntegrals r;
  std::vector<TVector3> pts;
  for (const Face& f : poly.faces) {
    const TVector3& n = f.plane.normal;
    double nx = std::fabs(n.x), ny = std::fabs(n.y), nz = std::fabs(n.z);
    int C;
    // Projects along the largest normal component, which keeps the division by nc away from zero:
    // in a unit normal it is at least about 0.577.
    if (nx >= ny && nz <= nx)
      C = 0;
    else if (ny > nx && nz <= ny)
      C = 1;
    else
      C = 2;
    int A = (C + 1) % 3, B = (A + 1) % 3;
    // The face's vertices in its own order, from its cone of edges.
    pts.clear();
    for (const FaceConeEntry& e : f.cone) {
      const Edge* edge = e.pNeighbour;
      // A face on an edge's left meets it tail first, one on its right head first.
      pts.push_back(edge->pLeft == &f ? edge->pTail->coords : edge->pHead->coords);
    }
    double P1, Pa, Pb, Paa, Pab, Pbb, Paaa, Paab, Pabb, Pbbb;
    ProjectionIntegrals(pts, A, B, P1, Pa, Pb, Paa, Pab, Pbb, Paaa, Paab, Pabb, Pbbb);
    double w = f.plane.d;
    double na = n[A], nb = n[B], nc = n[C];
    // A face with negative nc projects clockwise, so the projected integrals change sign together
    // with k1 and no absolute value is needed.
    double k1 = 1 / nc, k2 = k1 * k1, k3 = k2 * k1, k4 = k3 * k1;
    // On the face plane c = -(na * a + nb * b + w) / nc, which turns integrals over c into mixes
    // of the projected ones.
    double Fa = k1 * Pa, Fb = k1 * Pb, Fc = -k2 * (na * Pa + nb * Pb + w * P1);
    double Faa = k1 * Paa, Fbb = k1 * Pbb;
    double Fcc = k3 * (na * na * Paa + 2 * na * nb * Pab + nb * nb * Pbb + w * (2 * (na * Pa + nb * Pb) + w * P1));
    double Faaa = k1 * Paaa, Fbbb = k1 * Pbbb;
    double Fccc = -k4 * (na * na * na * Paaa + 3 * na * na * nb * Paab + 3 * na * nb * nb * Pabb +
                         nb * nb * nb * Pbbb + 3 * w * (na * na * Paa + 2 * na * nb * Pab + nb * nb * Pbb) +
                         w * w * (3 * (na * Pa + nb * Pb) + w * P1));
    double Faab = k1 * Paab, Fbbc = -k2 * (na * Pabb + nb * Pbbb + w * Pbb);
    double Fcca = k3 * (na * na * Paaa + 2 * na * nb * Paab + nb * nb * Pabb + w * (2 * (na * Paa + nb * Pab) + w * Pa));
    r.T0 += n[0] * (A == 0 ? Fa : (B == 0 ? Fb : Fc));
    r.T1[A] += na * Faa;
    r.T1[B] += nb * Fbb;
    r.T1[C] += nc * Fcc;
    r.T2[A] += na * Faaa;
    r.T2[B] += nb * Fbbb;
    r.T2[C] += nc * Fccc;
    r.TP[A] += na * Faab;
    r.TP[B] += nb * Fbbc;
    r.TP[C] += nc * Fcca;
  }
  for (int i = 0; i < 3; ++i) {
    r.T1[i] /= 2;
    r.T2[i] /= 3;
    r.TP[i] /= 2;
  }
  return r;
}
}  // namespace

// A leaf integrates its polyhedron at density 1. An inner node adds up what its children have
// stored and does not recurse, so they must be computed first. A leaf without a polyhedron keeps
// its old values.
void HullTreeNode::ComputeMassProperties() {
  if (children.empty()) {
    if (!polyhedron) return;
    CVolumeIntegrals r = PolyhedronIntegrals(*polyhedron);
    volume = static_cast<float>(r.T0);
    firstMoments.Set(static_cast<float>(r.T1[0]), static_cast<float>(r.T1[1]), static_cast<float>(r.T1[2]));
    secondMoments.Set(static_cast<float>(r.T2[0]), static_cast<float>(r.T2[1]), static_cast<float>(r.T2[2]));
    // TP from the method is (xy, yz, zx) indexed by A; store entry i as the
    // product of the two axes other than i.
    productMoments.Set(static_cast<float>(r.TP[1]), static_cast<float>(r.TP[2]), static_cast<float>(r.TP[0]));
  } else {
    volume = 0.0f;
    firstMoments.Set(0, 0, 0);
    secondMoments.Set(0, 0, 0);
    productMoments.Set(0, 0, 0);
    for (const HullTreeNode* c : children) {
      VClipTransform D;
      VClipTransform::Compose(D, inverseTransform, c->transform);
      volume += c->volume;
      TVector3 rt1 = D.R.Apply(c->firstMoments);
      firstMoments += rt1 + D.t * c->volume;
      VClipMatrix M;
      const TVector3 &t2 = c->secondMoments, &tp = c->productMoments;
      M.m[0][0] = t2.x;
      M.m[1][1] = t2.y;
      M.m[2][2] = t2.z;
      M.m[0][1] = M.m[1][0] = tp.z;
      M.m[1][2] = M.m[2][1] = tp.x;
      M.m[0][2] = M.m[2][0] = tp.y;
      VClipMatrix::PreMultiply(M, D.R);
      VClipMatrix::PostMultiply(M, D.R.Transposed());
      // Shifts the moments by D.t: a child of volume 2 with zero first moments and D.t = (3, 0, 0)
      // adds 2 * 3 * 3 = 18 to the xx entry.
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) M.m[i][j] += rt1[i] * D.t[j] + D.t[i] * rt1[j] + c->volume * D.t[i] * D.t[j];
      secondMoments += TVector3(M.m[0][0], M.m[1][1], M.m[2][2]);
      productMoments += TVector3(M.m[1][2], M.m[2][0], M.m[0][1]);
    }
  }
  // Measured from the centroid to the farthest hull vertex; stays 0 when there is no volume to
  // divide by or no hull.
  radius = 0.0f;
  if (volume != 0.0f && polyhedron) {
    TVector3 c = firstMoments * (1.0f / volume);
    float best = 0.0f;
    for (const Vertex& v : polyhedron->vertices) best = std::max(best, (v.coords - c).LengthSquared());
    radius = std::sqrt(best);
  }
}

FeaturePairCache& FeaturePairCache::Global() {
  static FeaturePairCache cache;
  return cache;
}

// The key is ordered, so (a, b) and (b, a) are separate entries. A new entry holds two null
// features, which marks a pair not walked yet.
FeaturePair& FeaturePairCache::FindOrInsert(const HullTreeNode* a, const HullTreeNode* b) {
  return mEntries[{a, b}];
}

void FeaturePairCache::ForgetNode(const HullTreeNode* node) {
  for (auto it = mEntries.begin(); it != mEntries.end();) {
    if (it->first.first == node || it->first.second == node)
      it = mEntries.erase(it);
    else
      ++it;
  }
}

// Hulls that are apart end the descent at once, and their distance is a lower bound for the parts
// inside them. Both nodes need a polyhedron with at least one vertex.
float HierarchicalDistance(HullTreeNode* a, HullTreeNode* b, const VClipTransform& x, const VClipTransform& xInv,
                           FeaturePairCache& cache, TVector3& cp1, TVector3& cp2) {
  FeaturePair& entry = cache.FindOrInsert(a, b);
  if (!entry.f1) {
    entry.f1 = &a->polyhedron->vertices.front();
    entry.f2 = &b->polyhedron->vertices.front();
  }
  VClipTransform x12, x21;
  // Chains A's frame to its owner, across to B's owner and into B's frame, where B's polyhedron is
  // stored.
  VClipTransform::Compose(x12, x, a->transform);
  VClipTransform::Compose(x12, b->inverseTransform, x12);
  VClipTransform::Invert(x21, x12);
  SetVClipNodeNames(a->name, b->name);
  const Feature* f1 = entry.f1;
  const Feature* f2 = entry.f2;
  float d = VClipClosestFeatures(*a->polyhedron, *b->polyhedron, x12, x21, f1, f2, cp1, cp2);
  // The walk leaves the cache alone, so the entry found above is still valid.
  entry.f1 = f1;
  entry.f2 = f2;
  cp1 = a->transform.Apply(cp1);
  cp2 = b->transform.Apply(cp2);
  if (d > 0.0f) return d;
  if (a->children.empty() && b->children.empty()) return d;
  // The hulls touch: split A while it has children, then B.
  const bool splitA = !a->children.empty();
  float best = FLT_MAX;
  TVector3 c1, c2;
  for (HullTreeNode* child : splitA ? a->children : b->children) {
    float r = splitA ? HierarchicalDistance(child, b, x, xInv, cache, c1, c2)
                     : HierarchicalDistance(a, child, x, xInv, cache, c1, c2);
    // One touching pair settles the answer, so the remaining children are not visited.
    if (r <= 0.0f) return r;
    if (r < best) {
      best = r;
      cp1 = c1;
      cp2 = c2;
    }
  }
  return best;
}

}  // namespace vclip
