#pragma once
// 3 by 3 helpers for the dynamics, in column-vector form: M·v takes the dot
// of each row with v. The engine's TMatrix rotations are row form (local
// axes as rows), so the column-form rotation of a pose is its transpose.
#include "core/math/Matrix.h"

inline TVector3 MulColumn(const TMatrix& m, const TVector3& v) {
  return {m.rows[0].Dot(v), m.rows[1].Dot(v), m.rows[2].Dot(v)};
}

inline TMatrix Transposed(const TMatrix& m) {
  TMatrix t;
  t.Set(m.rows[0].x, m.rows[1].x, m.rows[2].x, m.rows[0].y, m.rows[1].y, m.rows[2].y, m.rows[0].z, m.rows[1].z,
        m.rows[2].z);
  return t;
}

inline TMatrix DiagonalMatrix(float a, float b, float c) {
  TMatrix m;
  m.Set(a, 0, 0, 0, b, 0, 0, 0, c);
  return m;
}

// A body-axes tensor carried to world axes for a pose whose row-form
// rotation is r: Rᵀ·T·R.
inline TMatrix BodyToWorldTensor(const TMatrix& r, const TMatrix& bodyTensor) {
  return Transposed(r) * bodyTensor * r;
}

// [0, −z, y; z, 0, −x; −y, x, 0]: crossMatrix(r)·v = r × v.
inline TMatrix CrossMatrix(const TVector3& r) {
  TMatrix m;
  m.Set(0, -r.z, r.y, r.z, 0, -r.x, -r.y, r.x, 0);
  return m;
}

