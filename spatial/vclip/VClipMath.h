#pragma once
// Rigid transforms between the frames of two convex polyhedra. Unlike the
// engine's row-vector matrices these multiply column vectors: a point p is
// carried to R·p + t.
#include "core/math/Vector.h"

namespace vclip {

struct VClipPlane {
  TVector3 normal{0, 0, 0};
  float d = 0.0f;
  float Value(const TVector3& p) const { return normal.x * p.x + normal.y * p.y + normal.z * p.z + d; }
};

struct VClipMatrix {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  TVector3 Apply(const TVector3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  VClipMatrix Transposed() const {
    VClipMatrix t;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) t.m[i][j] = m[j][i];
    return t;
  }
  static VClipMatrix Product(const VClipMatrix& a, const VClipMatrix& b) {
    VClipMatrix r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
  }
  // M = N·M and M = M·N.
  static void PreMultiply(VClipMatrix& M, const VClipMatrix& N) { M = Product(N, M); }
  static void PostMultiply(VClipMatrix& M, const VClipMatrix& N) { M = Product(M, N); }
};

struct VClipTransform {
  VClipMatrix R;
  TVector3 t{0, 0, 0};

  TVector3 Apply(const TVector3& p) const { return R.Apply(p) + t; }
  void RotateVector(const TVector3& v, TVector3& out) const { out = R.Apply(v); }
  void RotateInPlace(TVector3& v) const { v = R.Apply(v); }
  // out = A∘B (B applied first).
  static void Compose(VClipTransform& out, const VClipTransform& A, const VClipTransform& B) {
    VClipTransform r;
    r.R = VClipMatrix::Product(A.R, B.R);
    r.t = A.R.Apply(B.t) + A.t;
    out = r;
  }
  // X = O∘X.
  static void PreMultiply(VClipTransform& X, const VClipTransform& O) { Compose(X, O, X); }
  static void Invert(VClipTransform& out, const VClipTransform& X) {
    VClipTransform r;
    r.R = X.R.Transposed();
    r.t = -r.R.Apply(X.t);
    out = r;
  }
  static const VClipTransform& Identity() {
    static const VClipTransform identity;
    return identity;
  }
};

// A rotation quaternion (scalar first) and a translation.
struct VClipPose {
  float w = 1.0f, x = 0.0f, y = 0.0f, z = 0.0f;
  TVector3 t{0, 0, 0};

  TVector3& TransformPoint(const TVector3& v, TVector3& out) const {
    TVector3 u(x, y, z);
    TVector3 uv = Cross(u, v);
    out = v + uv * (2.0f * w) + Cross(u, uv) * 2.0f + t;
    return out;
  }
  static const VClipPose& Identity() {
    static const VClipPose identity;
    return identity;
  }
};

}  // namespace vclip
