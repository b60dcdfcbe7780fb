/*
 * Builds the shapes and poses shared by the polyhedron and sweep tests: boxes with known corners,
 * random convex hulls and random rigid transforms. The random helpers draw from the caller's
 * generator, so they advance its state and the order of calls affects the results. Polyhedra are
 * returned as raw pointers from new, to be deleted by the caller or handed to a hull node.
 */
#pragma once
#include <cstdio>
#include <random>
#include <vector>

#include "spatial/vclip/HullTree.h"

using namespace vclip;

// A box built from six counter-clockwise quads.
inline Polyhedron* MakeBox(const TVector3& mn, const TVector3& mx) {
  Polyhedron* p = new Polyhedron;
  Vertex* v[8];
  for (int i = 0; i < 8; ++i) {
    // Bit 0 of i picks the x side, bit 1 the y side and bit 2 the z side, so v6 lies at (mn.x,
    // mx.y, mx.z). The face lists below rely on this numbering.
    Vertex x(TVector3((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z));
    char n[16];
    std::snprintf(n, sizeof(n), "v%d", i);
    x.SetName(n);
    v[i] = p->AddVertex(x);
  }
  p->AddFace("x-", {v[0], v[4], v[6], v[2]}, false);
  p->AddFace("x+", {v[1], v[3], v[7], v[5]}, false);
  p->AddFace("y-", {v[0], v[1], v[5], v[4]}, false);
  p->AddFace("y+", {v[2], v[6], v[7], v[3]}, false);
  p->AddFace("z-", {v[0], v[2], v[3], v[1]}, false);
  p->AddFace("z+", {v[4], v[5], v[7], v[6]}, false);
  return p;
}

// The hull of random points on a sphere-ish blob.
inline Polyhedron* MakeRandomHull(std::mt19937& rng, int points, float size) {
  std::normal_distribution<float> g(0.0f, 1.0f);
  std::uniform_real_distribution<float> s(0.5f, 1.5f);
  Polyhedron* p = new Polyhedron;
  TVector3 scale(s(rng) * size, s(rng) * size, s(rng) * size);
  for (int i = 0; i < points; ++i) {
    TVector3 d(g(rng), g(rng), g(rng));
    // Normally distributed components, once normalized, give directions spread evenly over the
    // sphere. The scale then stretches it into an ellipsoid.
    d.Normalize();
    p->AddVertex(Vertex(TVector3(d.x * scale.x, d.y * scale.y, d.z * scale.z)));
  }
  p->BuildHull();
  int i = 0;
  // Naming waits until the hull is built, because BuildHull can drop vertices; the remaining ones
  // are numbered without gaps.
  for (Vertex& v : p->vertices) {
    char n[15];
    std::snprintf(n, sizeof(n), "v%d", i++);
    v.SetName(n);
  }
  return p;
}

inline VClipTransform RandomTransform(std::mt19937& rng, float spread) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::normal_distribution<float> g(0.0f, 1.0f);
  // Four normal values scaled to unit length form an evenly distributed random rotation
  // quaternion. The matrix formulas below give a pure rotation just for unit length, so the
  // division must come first.
  float w = g(rng), x = g(rng), y = g(rng), z = g(rng);
  float l = std::sqrt(w * w + x * x + y * y + z * z);
  w /= l;
  x /= l;
  y /= l;
  z /= l;
  VClipTransform t;
  t.R.m[0][0] = 1 - 2 * (y * y + z * z);
  t.R.m[0][1] = 2 * (x * y - w * z);
  t.R.m[0][2] = 2 * (x * z + w * y);
  t.R.m[1][0] = 2 * (x * y + w * z);
  t.R.m[1][1] = 1 - 2 * (x * x + z * z);
  t.R.m[1][2] = 2 * (y * z - w * x);
  t.R.m[2][0] = 2 * (x * z - w * y);
  t.R.m[2][1] = 2 * (y * z + w * x);
  t.R.m[2][2] = 1 - 2 * (x * x + y * y);
  t.t.Set(u(rng) * spread, u(rng) * spread, u(rng) * spread);
  return t;
}
