/*
 * Finds the closest points of two convex polyhedra by stepping a pair of features (vertex, edge or
 * face) from neighbour to neighbour. The main loop picks a state function from the two feature
 * types; a state returns 0 after moving the walk on, 1 when the bodies are separated and -1 when
 * they touch or penetrate. Both sides share one CSide layout, so a mixed pair can run through the
 * same function with its sides swapped. A state must refresh a side before it reads that side's
 * transformed coordinates. A walk that reaches the step limit is recorded in a crash file under
 * the node names set beforehand.
 */
#include "spatial/vclip/VClipWalk.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "core/DebugLog.h"
#include "platform/PlatformFile.h"

namespace vclip {

namespace {
// Rounding can make neighbouring pairs send the walk to each other without end; this limit is what
// stops it.
constexpr int kMaxSteps = 5000;

std::string gNodeA, gNodeB;
std::string gCrashFile = "vclipCrash";

// One side of the walk: its polyhedron, its current feature (written back),
// the transform from its frame into the other side's, its closest point, and
// its feature carried into the other frame.
struct CSide {
  const Polyhedron* poly;
  // Points at the caller's variable, so a Set is seen by the main loop's next type lookup and is
  // also the returned result.
  const Feature** feature;
  const VClipTransform* toOther;
  TVector3* cp;
  const Feature* cached = nullptr;
  TVector3 vertex{0, 0, 0};
  // In the other side's frame. dir is head minus tail and is not normalised, so a fraction l from
  // 0 to 1 names the point tail + dir * l.
  TVector3 tail{0, 0, 0}, head{0, 0, 0}, dir{0, 0, 0};

  // Transforms coordinates again only if the feature pointer has changed, which holds good because
  // toOther stays the same for the whole walk. A face stores nothing here, as its planes are used
  // in its own frame.
  void Refresh() {
    const Feature* f = *feature;
    if (cached == f) return;
    cached = f;
    if (f->iType == FeatureType::Vertex) {
      vertex = toOther->Apply(static_cast<const Vertex*>(f)->coords);
    } else if (f->iType == FeatureType::Edge) {
      const Edge* e = static_cast<const Edge*>(f);
      tail = toOther->Apply(e->pTail->coords);
      head = toOther->Apply(e->pHead->coords);
      dir = head - tail;
    }
  }
  void Set(const Feature* f) { *feature = f; }
};

// ---------------------------------------------------------------- states

int VertexVertex(CSide& a, CSide& b, float& dist) {
  a.Refresh();
  b.Refresh();
  const Vertex* A = static_cast<const Vertex*>(*a.feature);
  const Vertex* B = static_cast<const Vertex*>(*b.feature);
  // b.vertex is B in A's frame, where A's cone planes live. A negative value puts B outside A's
  // Voronoi region, so the edge behind that plane is nearer to B than A is.
  for (const VertexConeEntry& e : A->cone)
    if (e.pPlane->Value(b.vertex) < 0.0f) {
      a.Set(e.pNeighbour);
      return 0;
    }
  for (const VertexConeEntry& e : B->cone)
    if (e.pPlane->Value(a.vertex) < 0.0f) {
      b.Set(e.pNeighbour);
      return 0;
    }
  *a.cp = A->coords;
  *b.cp = B->coords;
  dist = (a.vertex - B->coords).Length();
  return dist > 0.0f ? 1 : -1;
}

int VertexEdge(CSide& a, CSide& b, float& dist) {
  a.Refresh();
  const Vertex* v = static_cast<const Vertex*>(*a.feature);
  const Edge* e = static_cast<const Edge*>(*b.feature);
  const TVector3& vp = a.vertex;
  // The edge's planes have the opposite sign to the cone planes of vertices and faces: here a
  // positive value is outside.
  if (e->tailPlane.Value(vp) > 0.0f) {
    b.Set(e->pTail);
    return 0;
  }
  if (e->headPlane.Value(vp) > 0.0f) {
    b.Set(e->pHead);
    return 0;
  }
  if (e->leftPlane.Value(vp) > 0.0f) {
    b.Set(e->pLeft);
    return 0;
  }
  if (e->rightPlane.Value(vp) > 0.0f) {
    b.Set(e->pRight);
    return 0;
  }
  b.Refresh();
  // lo and hi bound the part of the edge inside the vertex's cone, as fractions from tail to head;
  // nLo and nHi remember which neighbour's plane set each bound.
  float lo = 0.0f, hi = 1.0f;
  const Edge* nLo = nullptr;
  const Edge* nHi = nullptr;
  for (const VertexConeEntry& c : v->cone) {
    float dt = c.pPlane->Value(b.tail), dh = c.pPlane->Value(b.head);
    if (dt < 0.0f && dh < 0.0f) {
      a.Set(c.pNeighbour);
      return 0;
    }
    if (dt < 0.0f) {
      // Linear interpolation to the crossing: dt = -1 and dh = 3 give -1 / -4 = 0.25, so the
      // inside part starts a quarter of the way along.
      float l = dt / (dt - dh);
      if (l > lo) {
        lo = l;
        nLo = c.pNeighbour;
      }
      if (lo > hi) break;
    } else if (dh < 0.0f) {
      float l = dt / (dt - dh);
      if (l < hi) {
        hi = l;
        nHi = c.pNeighbour;
      }
      if (hi < lo) break;
    }
  }
  // The sign of Dot(p, b.dir) tells whether the distance from the vertex grows along the edge. If
  // it is positive at lo, nearer points lie back toward the tail, beyond nLo's plane, so the walk
  // crosses it. At hi the test is mirrored.
  if (nLo) {
    TVector3 p = b.tail + b.dir * lo - v->coords;
    if (p.IsZero()) {
      *a.cp = v->coords;
      *b.cp = vp;
      return -1;
    }
    if (Dot(p, b.dir) > 0.0f) {
      a.Set(nLo);
      return 0;
    }
  }
  if (nHi) {
    TVector3 p = b.tail + b.dir * hi - v->coords;
    if (p.IsZero()) {
      *a.cp = v->coords;
      *b.cp = vp;
      return -1;
    }
    if (Dot(p, b.dir) < 0.0f) {
      a.Set(nHi);
      return 0;
    }
  }
  *a.cp = v->coords;
  *b.cp = e->pTail->coords + e->dir * Dot(vp - e->pTail->coords, e->dir);
  dist = (vp - *b.cp).Length();
  return 1;
}

int VertexFace(CSide& a, CSide& b, float& dist) {
  a.Refresh();
  const Vertex* v = static_cast<const Vertex*>(*a.feature);
  const Face* F = static_cast<const Face*>(*b.feature);
  const TVector3 vp = a.vertex;
  const Edge* most = nullptr;
  float mostValue = 0.0f;
  // Takes the most violated side plane rather than the first: values -1 and -4 choose the edge of
  // -4. A vertex exactly on a plane counts as inside.
  for (const FaceConeEntry& c : F->cone) {
    float val = c.pPlane->Value(vp);
    if (val < mostValue) {
      mostValue = val;
      most = c.pNeighbour;
    }
  }
  if (most) {
    b.Set(most);
    return 0;
  }
  float D = F->plane.Value(vp);
  if (D == 0.0f) {
    *a.cp = v->coords;
    *b.cp = vp;
    return -1;
  }
  // D is the signed height over the face. A neighbouring vertex closer to the plane makes the
  // joining edge the better feature: D = 3 with Dw = 1 moves there, and so does D = -3 with Dw =
  // -1.
  for (const VertexConeEntry& c : v->cone) {
    const Edge* e = c.pNeighbour;
    const Vertex* w = e->pTail == v ? e->pHead : e->pTail;
    float Dw = F->plane.Value(a.toOther->Apply(w->coords));
    if ((D < 0.0f && Dw > D) || (D > 0.0f && Dw < D)) {
      a.Set(e);
      a.Refresh();
      return 0;
    }
  }
  if (D > 0.0f) {
    *a.cp = v->coords;
    *b.cp = vp - F->plane.normal * D;
    dist = D;
    return 1;
  }
  // Being below this face's plane does not prove the vertex is inside. Plane values of -3, -1 and
  // -2 do, and the shallowest, -1, becomes the distance; a positive maximum names a face the
  // vertex is still in front of, and the walk goes there.
  const Face* best = F;
  float bestValue = D;
  for (const Face& f : b.poly->faces) {
    float val = f.plane.Value(vp);
    if (val > bestValue) {
      bestValue = val;
      best = &f;
    }
  }
  if (bestValue <= 0.0f) {
    *a.cp = v->coords;
    *b.cp = vp - best->plane.normal * bestValue;
    dist = bestValue;
    return -1;
  }
  b.Set(best);
  return 0;
}

// The end at l of the segment (tail, dir) was clipped by the vertex
// neighbour v. -1: the segment touches v there (out = v); 0: the walk moves
// to v, because the low end points away from it or the high end back at
// it; 1: v decides nothing.
int CheckVertexEnd(CSide& side, const Feature* v, const TVector3& tail, const TVector3& dir, float l, bool lowEnd,
                   TVector3& out) {
  const TVector3& c = static_cast<const Vertex*>(v)->coords;
  const TVector3 p = tail + dir * l - c;
  if (p.IsZero()) {
    out = c;
    return -1;
  }
  // Positive when the segment is moving away from the vertex at the clip point, negative when it
  // is still approaching.
  const float along = Dot(p, dir);
  if (lowEnd ? along > 0.0f : along < 0.0f) {
    side.Set(v);
    return 0;
  }
  return 1;
}

// Clips the segment (tail, head, dir) of the other side, given in E's frame,
// against E's Voronoi region. 1: inside, nothing changed; 0: E changed;
// -1: touching at out.
int ClipEdgeToEdgeRegion(CSide& side, const TVector3& tail, const TVector3& dir, TVector3& out) {
  const Edge* E = static_cast<const Edge*>(*side.feature);
  const TVector3 head = tail + dir;
  float lo = 0.0f, hi = 1.0f;
  const Feature* nLo = nullptr;
  const Feature* nHi = nullptr;
  // Vertex planes.
  const VClipPlane* vplanes[2] = {&E->tailPlane, &E->headPlane};
  const Vertex* vnb[2] = {E->pTail, E->pHead};
  for (int k = 0; k < 2; ++k) {
    // Negated so that inside is positive: d1 = 3 and d2 = -1 keep the first 3 / 4 = 0.75 of the
    // segment.
    float d1 = -vplanes[k]->Value(tail), d2 = -vplanes[k]->Value(head);
    if (d1 >= 0.0f && d2 < 0.0f) {
      nHi = vnb[k];
      hi = d1 / (d1 - d2);
    } else if (d1 < 0.0f) {
      if (d2 < 0.0f) {
        side.Set(vnb[k]);
        return 0;
      }
      nLo = vnb[k];
      lo = d1 / (d1 - d2);
    }
  }
  // The vertex bounds are saved because the face planes below may tighten lo and hi. A segment
  // wholly outside a face plane is still judged first by where it met the vertex planes, and the
  // face is the fallback.
  const Feature* vLo = nLo;
  const Feature* vHi = nHi;
  const float vLoL = lo, vHiL = hi;
  auto vertexCoords = [](const Feature* f) { return static_cast<const Vertex*>(f)->coords; };
  auto facePlaneAt = [&](const Feature* f, float& f1, float& f2) {
    const Face* face = static_cast<const Face*>(f);
    f1 = face->plane.Value(tail);
    f2 = face->plane.Value(head);
  };

  bool empty = false;
  const VClipPlane* fplanes[2] = {&E->leftPlane, &E->rightPlane};
  const Face* fnb[2] = {E->pLeft, E->pRight};
  for (int k = 0; k < 2 && !empty; ++k) {
    float d1 = -fplanes[k]->Value(tail), d2 = -fplanes[k]->Value(head);
    if (d1 >= 0.0f && d2 < 0.0f) {
      float l = d1 / (d1 - d2);
      if (l < hi) {
        hi = l;
        nHi = fnb[k];
        if (hi < lo) empty = true;
      }
    } else if (d1 < 0.0f && d2 < 0.0f) {
      if (vLo) {
        const int r = CheckVertexEnd(side, vLo, tail, dir, vLoL, true, out);
        if (r != 1) return r;
      }
      if (vHi) {
        const int r = CheckVertexEnd(side, vHi, tail, dir, vHiL, false, out);
        if (r != 1) return r;
      }
      side.Set(fnb[k]);
      return 0;
    } else if (d1 < 0.0f) {
      float l = d1 / (d1 - d2);
      if (l > lo) {
        lo = l;
        nLo = fnb[k];
        if (lo > hi) empty = true;
      }
    }
  }

  if (!empty) {
    if (nLo) {
      if (nLo->iType == FeatureType::Face) {
        float f1, f2;
        facePlaneAt(nLo, f1, f2);
        // Height over the face changes linearly along the segment, so the two ends of the clipped
        // part are enough. With dlo = 2 and dhi = 5 the nearest point is at the border with the
        // face, and the walk moves onto it. Below the plane the signs are reversed.
        float dlo = f1 + lo * (f2 - f1);
        float dhi = nHi ? f1 + hi * (f2 - f1) : f2;
        if (dlo == 0.0f) {
          out = tail + dir * lo;
          return -1;
        }
        if ((dlo > 0.0f && dlo < dhi) || (dlo < 0.0f && dhi < dlo)) {
          side.Set(nLo);
          return 0;
        }
      } else {
        const int r = CheckVertexEnd(side, nLo, tail, dir, lo, true, out);
        if (r != 1) return r;
      }
    }
    if (nHi) {
      if (nHi->iType == FeatureType::Face) {
        float f1, f2;
        facePlaneAt(nHi, f1, f2);
        float dhi = f1 + hi * (f2 - f1);
        float dlo = nLo ? f1 + lo * (f2 - f1) : f1;
        if (dhi == 0.0f) {
          out = tail + dir * hi;
          return -1;
        }
        if ((dhi > 0.0f && dhi < dlo) || (dhi < 0.0f && dlo < dhi)) {
          side.Set(nHi);
          return 0;
        }
      } else {
        const int r = CheckVertexEnd(side, nHi, tail, dir, hi, false, out);
        if (r != 1) return r;
      }
    }
    return 1;
  }

  // The clip became empty at a face plane.
  if (nLo && nLo->iType == FeatureType::Vertex) {
    // The segment crossed out through a face plane before it came in past the vertex plane. Its
    // direction relative to the vertex decides which of the two bounds the walk follows.
    TVector3 p = tail + dir * lo - vertexCoords(nLo);
    if (p.IsZero()) {
      out = vertexCoords(nLo);
      return -1;
    }
    side.Set(Dot(p, dir) >= 0.0f ? nLo : nHi);
    return 0;
  }
  if (nLo && nHi && nHi->iType == FeatureType::Face) {
    float f1, f2;
    facePlaneAt(nLo, f1, f2);
    // Both bounds are faces here. If the segment nears nLo's plane as it runs on, nHi is taken,
    // otherwise nLo: f1 = 5 and f2 = 1 with lo = 0.75 give d = 2 and choose nHi.
    float d = f1 + lo * (f2 - f1);
    if (d == 0.0f) {
      out = tail + dir * lo;
      return -1;
    }
    if (d <= 0.0f)
      side.Set(f1 <= f2 ? nHi : nLo);
    else
      side.Set(f2 <= f1 ? nHi : nLo);
    return 0;
  }
  if (nLo && nHi) {
    TVector3 p = tail + dir * hi - vertexCoords(nHi);
    if (p.IsZero()) {
      out = vertexCoords(nHi);
      return -1;
    }
    side.Set(Dot(p, dir) > 0.0f ? nLo : nHi);
    return 0;
  }
  // Only reachable with a face on one end and nothing on the other.
  side.Set(nLo ? nLo : nHi);
  return 0;
}

// Each edge has to pass the other's region test before the line formula below applies. The second
// clip waits for the first, since a change to s2's feature would make its coordinates useless.
int EdgeEdge(CSide& s1, CSide& s2, const VClipTransform& x12, const VClipTransform& x21, float& dist) {
  s1.Refresh();
  TVector3 out;
  int r = ClipEdgeToEdgeRegion(s2, s1.tail, s1.dir, out);
  if (r == -1) {
    *s2.cp = out;
    *s1.cp = x21.Apply(out);
    return -1;
  }
  if (r == 0) return 0;
  s2.Refresh();
  r = ClipEdgeToEdgeRegion(s1, s2.tail, s2.dir, out);
  if (r == -1) {
    *s1.cp = out;
    *s2.cp = x12.Apply(out);
    return -1;
  }
  if (r == 0) return 0;
  const Edge* e1 = static_cast<const Edge*>(*s1.feature);
  const Edge* e2 = static_cast<const Edge*>(*s2.feature);
  TVector3 w;
  x21.RotateVector(e2->dir, w);
  // Closest points of two lines with unit directions, where den is the squared sine of their
  // angle. For e1 along x from the origin and e2 along y from (3, 0, 2), c = 0, num = 3 and t = 3.
  // Parallel edges give den = 0, so an end of e1 is used instead.
  float c = Dot(w, e1->dir);
  float den = 1.0f - c * c;
  TVector3 k = e1->dir - w * c;
  float num = Dot(k, s2.tail - e1->pTail->coords);
  if (den == 0.0f) {
    *s1.cp = num <= 0.0f ? e1->pTail->coords : e1->pHead->coords;
  } else {
    float t = num / den;
    if (t < 0.0f) t = 0.0f;
    if (t > e1->length) t = e1->length;
    *s1.cp = e1->pTail->coords + e1->dir * t;
  }
  TVector3 p = x12.Apply(*s1.cp);
  *s2.cp = e2->pTail->coords + e2->dir * Dot(p - e2->pTail->coords, e2->dir);
  dist = (p - *s2.cp).Length();
  return 1;
}

int EdgeFace(CSide& a, CSide& b, float& dist) {
  a.Refresh();
  const Edge* e = static_cast<const Edge*>(*a.feature);
  const Face* F = static_cast<const Face*>(*b.feature);
  // These buffers live on between calls and only grow, so two threads must not run this state at
  // the same time.
  static std::vector<int> codes;
  static std::vector<float> lambdas;
  const size_t n = F->cone.size();
  if (codes.size() < n) {
    codes.resize(n);
    lambdas.resize(n);
  }
  const TVector3& tail = a.tail;
  const TVector3& dir = a.dir;
  const TVector3 head = tail + dir;
  float lo = 0.0f, hi = 1.0f;
  const FaceConeEntry* lower = nullptr;
  const FaceConeEntry* upper = nullptr;
  const FaceConeEntry* excluding = nullptr;
  for (size_t i = 0; i < n; ++i) {
    const FaceConeEntry& c = F->cone[i];
    float dt = c.pPlane->Value(tail), dh = c.pPlane->Value(head);
    if (dt < 0.0f && dh < 0.0f) {
      // Codes: 0 is inside this plane, 1 wholly outside, 2 tail outside, 3 head outside. The
      // boundary walk looks them up by uIndex, which therefore has to equal the entry's position
      // in the cone.
      codes[i] = 1;
      excluding = &c;
    } else if (dt < 0.0f) {
      codes[i] = 2;
      float l = dt / (dt - dh);
      lambdas[i] = l;
      if (l > lo) {
        lo = l;
        lower = &c;
      }
    } else if (dh < 0.0f) {
      codes[i] = 3;
      float l = dt / (dt - dh);
      lambdas[i] = l;
      if (l < hi) {
        hi = l;
        upper = &c;
      }
    } else {
      codes[i] = 0;
    }
  }
  const FaceConeEntry* start = excluding;
  if (!excluding && lo <= hi) {
    float dtf = F->plane.Value(tail), dhf = F->plane.Value(head);
    // Heights at the ends of the part over the face. With dtf = 4, dhf = -4, no lower bound and hi
    // = 0.75, dlo is 4 and dhi is 4 - 6 = -2: the edge pierces the face and -2 is the distance.
    float dlo = lower ? dtf + lo * (dhf - dtf) : dtf;
    float dhi = upper ? dtf + hi * (dhf - dtf) : dhf;
    if (dlo > 0.0f && dhi <= 0.0f) {
      dist = dhi;
      *a.cp = e->pTail->coords + (e->pHead->coords - e->pTail->coords) * hi;
      *b.cp = tail + dir * hi - F->plane.normal * dhi;
      return -1;
    }
    if (dlo <= 0.0f && dhi >= 0.0f) {
      dist = dlo;
      *a.cp = e->pTail->coords + (e->pHead->coords - e->pTail->coords) * lo;
      *b.cp = tail + dir * lo - F->plane.normal * dlo;
      return -1;
    }
    // With both ends on one side, the walk follows the direction in which the edge nears the
    // plane. If that end was not clipped its vertex takes over from the edge; otherwise the face
    // gives way to the boundary edge that was crossed.
    bool towardHead = dlo == 0.0f || (dlo > 0.0f ? dhf < dtf : dtf < dhf);
    if (towardHead) {
      if (!upper) {
        a.Set(e->pHead);
        a.Refresh();
      } else {
        b.Set(upper->pNeighbour);
      }
    } else {
      if (!lower) {
        a.Set(e->pTail);
        a.Refresh();
      } else {
        b.Set(lower->pNeighbour);
      }
    }
    return 0;
  }
  if (!excluding) start = (lo + hi <= 1.0f) ? upper : lower;
  if (!start) {
    // Both clip ends lacking can only mean a degenerate face; stay put.
    b.Set(F->cone[0].pNeighbour);
    return 0;
  }

  // Walk the face's boundary from the start entry.
  const FaceConeEntry* cur = start;
  const FaceConeEntry* from = nullptr;
  bool checked = false;
  for (size_t guard = 0; guard <= 2 * n; ++guard) {
    size_t ci = cur->uIndex;
    const Edge* E = cur->pNeighbour;
    if (codes[ci] == 0) break;
    // Keeps the part of the edge outside this boundary plane: with a crossing at 0.4, code 2
    // leaves 0 to 0.4 and code 3 leaves 0.4 to 1.
    if (codes[ci] == 1) {
      lo = 0.0f;
      hi = 1.0f;
    } else if (codes[ci] == 2) {
      lo = 0.0f;
      hi = lambdas[ci];
    } else {
      lo = lambdas[ci];
      hi = 1.0f;
    }
    const Vertex* vLo = nullptr;
    const Vertex* vHi = nullptr;
    const Vertex* toward = nullptr;
    bool stop = false;
    const VClipPlane* planes[2] = {&E->tailPlane, &E->headPlane};
    const Vertex* ends[2] = {E->pTail, E->pHead};
    for (int k = 0; k < 2 && !toward && !stop; ++k) {
      float d1 = -planes[k]->Value(tail), d2 = -planes[k]->Value(head);
      bool updated = false;
      if (d1 < 0.0f && d2 < 0.0f) {
        toward = ends[k];
        break;
      }
      if (d1 < 0.0f) {
        float l = d1 / (d1 - d2);
        if (l > lo) {
          lo = l;
          vLo = ends[k];
          updated = true;
        }
      } else if (d2 < 0.0f) {
        float l = d1 / (d1 - d2);
        if (l < hi) {
          hi = l;
          vHi = ends[k];
          updated = true;
        }
      }
      if (updated && lo > hi) {
        if (checked)
          stop = true;
        else
          toward = ends[k];
      }
    }
    if (stop) break;
    if (!toward) {
      checked = true;
      // If the distance to an end vertex still falls beyond the clipped part, the walk turns
      // toward that vertex. If neither end calls for that, E is the nearest piece of the boundary.
      if (vLo && Dot(tail + dir * lo - vLo->coords, dir) > 0.0f) {
        toward = vLo;
      } else if (!vHi || Dot(tail + dir * hi - vHi->coords, dir) >= 0.0f) {
        b.Set(E);
        return 0;
      } else {
        toward = vHi;
      }
    }
    // With F on E's left, pNext is the boundary edge across E's head; with F on the right it is
    // the one across the tail.
    bool leftFace = E->pLeft == F;
    const FaceConeEntry* next;
    if (toward == E->pHead)
      next = leftFace ? cur->pNext : cur->pPrev;
    else
      next = leftFace ? cur->pPrev : cur->pNext;
    // Two entries that send the walk to each other leave the vertex between them as the answer.
    if (next == from) break;
    from = cur;
    cur = next;
  }
  // End on the vertex shared with the entry the walk came from.
  const Edge* E = cur->pNeighbour;
  bool leftFace = E->pLeft == F;
  const Vertex* shared;
  if (!from) {
    shared = leftFace ? E->pTail : E->pHead;
  } else if (from == (leftFace ? cur->pNext : cur->pPrev)) {
    shared = E->pHead;
  } else {
    shared = E->pTail;
  }
  b.Set(shared);
  return 0;
}

void WriteSigned(std::FILE* f, float v) { std::fprintf(f, "%+g", static_cast<double>(v)); }

void WriteTransform(std::FILE* f, const VClipTransform& x) {
  for (int r = 0; r < 3; ++r) {
    std::fputs("[", f);
    for (int c = 0; c < 3; ++c) {
      if (c) std::fputs(" ", f);
      WriteSigned(f, x.R.m[r][c]);
    }
    std::fputs("]\n", f);
  }
  std::fputs("(", f);
  WriteSigned(f, x.t.x);
  std::fputs(" ", f);
  WriteSigned(f, x.t.y);
  std::fputs(" ", f);
  WriteSigned(f, x.t.z);
  std::fputs(")\n", f);
}

// Writes twelve 4-byte floats, 48 bytes in the machine's byte order: the rotation by rows, then
// the translation. They keep every bit, while the %g text rounds to six significant digits.
void WriteRaw(std::FILE* f, const VClipTransform& x) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) std::fwrite(&x.R.m[r][c], 4, 1, f);
  std::fwrite(&x.t.x, 4, 1, f);
  std::fwrite(&x.t.y, 4, 1, f);
  std::fwrite(&x.t.z, 4, 1, f);
}

void DumpCycle(const Polyhedron& p1, const Polyhedron& p2, const Feature* f1, const Feature* f2,
               const VClipTransform& x12, const VClipTransform& x21) {
  // A pair that keeps cycling is recorded once, not once per frame.
  static std::set<std::pair<std::string, std::pair<const void*, const void*>>> recorded;
  std::string n1 = f1->GetName(), n2 = f2->GetName();
  // The key goes in before the file is opened, so a failed open is not tried again for this pair.
  // The addresses serve for comparison alone and do not keep the polyhedra alive.
  bool fresh = recorded.insert({gNodeA + "," + gNodeB, {&p1, &p2}}).second;
  if (fresh) {
    if (std::FILE* f = std::fopen(plat::ResolvePath(gCrashFile).c_str(), "ab")) {
      std::fprintf(f, "(%s,%s)\n%s\n%s\n*", gNodeA.c_str(), gNodeB.c_str(), n1.c_str(), n2.c_str());
      WriteRaw(f, x12);
      WriteRaw(f, x21);
      std::fputs("\nX12\n", f);
      WriteTransform(f, x12);
      std::fputs("\nX21\n", f);
      WriteTransform(f, x21);
      std::fputs("\n ***** \n", f);
      std::fclose(f);
    }
  }
  DebugPrintf("vclip cycle detected! \a\n");
}
}  // namespace

void SetVClipNodeNames(const char* first, const char* second) {
  gNodeA = first ? first : "";
  gNodeB = second ? second : "";
}

void SetVClipCrashFile(const char* path) { gCrashFile = path ? path : "vclipCrash"; }

float VClipClosestFeatures(const Polyhedron& p1, const Polyhedron& p2, const VClipTransform& x12,
                           const VClipTransform& x21, const Feature*& f1, const Feature*& f2, TVector3& cp1,
                           TVector3& cp2) {
  CSide s1{&p1, &f1, &x12, &cp1};
  CSide s2{&p2, &f2, &x21, &cp2};
  // States write this only just before they end the walk, so a contact that returns -1 without
  // setting it yields 0.
  float dist = 0.0f;
  for (int steps = 0;; ++steps) {
    // The types count as vertex 0, edge 1 and face 2, so edge against face is 4 + 2 = 6. Two faces
    // would give 10, which has no state and ends the program: the start pair needs at least one
    // vertex or edge, and the states preserve that.
    int index = 4 * f1->iType + f2->iType;
    int r;
    switch (index) {
      case 0: r = VertexVertex(s1, s2, dist); break;
      case 1: r = VertexEdge(s1, s2, dist); break;
      case 2: r = VertexFace(s1, s2, dist); break;
      case 4: r = VertexEdge(s2, s1, dist); break;
      case 5: r = EdgeEdge(s1, s2, x12, x21, dist); break;
      case 6: r = EdgeFace(s1, s2, dist); break;
      case 8: r = VertexFace(s2, s1, dist); break;
      case 9: r = EdgeFace(s2, s1, dist); break;
      default:
        DebugPrintf("\ninvalid feature pair combination in vclip\n");
        std::exit(1);
    }
    if (steps == kMaxSteps) {
      DumpCycle(p1, p2, f1, f2, x12, x21);
      return dist;
    }
    if (r != 0) return dist;
  }
}

}  // namespace vclip
