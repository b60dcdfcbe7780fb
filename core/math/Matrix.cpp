/*
 * Implements rotations, placements, quaternions and 4 by 4 matrices for row vectors, where the
 * left factor of a product acts first. Blending placements goes through quaternions: both
 * rotations are converted, slerped and turned back into a matrix, while origins are lerped. The 4
 * by 4 editing methods append their step on the right, so the order of calls is the order in which
 * a point meets them. Several functions build their result in locals before storing it, which lets
 * the output be one of the inputs.
 */
#include "core/math/Matrix.h"

#include <cmath>

#include "core/DebugLog.h"

// ---- TMatrix ---------------------------------------------------------------

TMatrix& TMatrix::RotateAboutZ(float a) {
  // A positive angle turns forward away from left: at a quarter turn the new forward is −left.
  // This is the opposite sense to PreRotateAxisAngle about Z, and the X and Y versions are
  // opposite in the same way. Both old rows are copied because each new row needs both.
  float c = std::cos(a), s = std::sin(a);
  TVector3 r0 = rows[0], r1 = rows[1];
  rows[0] = r0 * c - r1 * s;
  rows[1] = r0 * s + r1 * c;
  return *this;
}

TMatrix& TMatrix::RotateAboutY(float a) {
  float c = std::cos(a), s = std::sin(a);
  TVector3 r0 = rows[0], r2 = rows[2];
  // A positive angle raises forward towards up.
  rows[0] = r0 * c + r2 * s;
  rows[2] = r2 * c - r0 * s;
  return *this;
}

TMatrix& TMatrix::RotateAboutX(float a) {
  float c = std::cos(a), s = std::sin(a);
  TVector3 r1 = rows[1], r2 = rows[2];
  rows[1] = r1 * c - r2 * s;
  rows[2] = r2 * c + r1 * s;
  return *this;
}

TMatrix& TMatrix::AxisAngleMatrix(TMatrix& out, const TVector3& axis, float a) {
  float c = std::cos(a), s = std::sin(a);
  float x = axis.x, y = axis.y, z = axis.z;
  if (y * y + z * z == 0.0f) {
    // About ±X: the general form would smear rounding of x² into the
    // untouched axis.
    return out.Set(1, 0, 0, 0, c, x * s, 0, -x * s, c);
  }
  // The terms in t make up a rotation only for a unit axis. For Z and a quarter turn, row 0
  // becomes (0, 1, 0), so X turns into Y.
  float t = 1.0f - c;
  return out.Set(c + x * x * t, x * y * t + z * s, x * z * t - y * s,  //
                 x * y * t - z * s, c + y * y * t, y * z * t + x * s,  //
                 x * z * t + y * s, y * z * t - x * s, c + z * z * t);
}

TMatrix& TMatrix::RotateAxisAngle(const TVector3& axis, float a) {
  TMatrix r;
  AxisAngleMatrix(r, axis, a);
  return *this = *this * r;
}

TMatrix& TMatrix::PreRotateAxisAngle(const TVector3& axis, float a) {
  TMatrix r;
  AxisAngleMatrix(r, axis, a);
  return *this = r * *this;
}

bool TMatrix::Orthonormalize() {
  auto approxUnit = [](TVector3 v) {
    float len = ApproxVectorLength(v);
    // A zero vector is divided by 1 and stays zero, so the check below can detect the collapse.
    if (len == 0.0f) len = 1.0f;
    v.DivideInPlace(len);
    return v;
  };
  TVector3 col0(rows[0].x, rows[1].x, rows[2].x);
  TVector3 col2(rows[0].z, rows[1].z, rows[2].z);
  TVector3 u = approxUnit(col0);
  // The second column is rebuilt from the other two and its old content is never read. Parallel
  // first and third columns give a zero cross product and lead to the reset.
  TVector3 v = approxUnit(Cross(col2, u));
  TVector3 w = approxUnit(Cross(u, v));
  if (u.IsZero() || v.IsZero() || w.IsZero()) {
    DebugPrintf("TMatrix: Error in Orthonormalization! - resetting to identity!\n");
    SetIdentity();
    return false;
  }
  Set(u.x, v.x, w.x, u.y, v.y, w.y, u.z, v.z, w.z);
  return true;
}

int TMatrix::ClassifyScale(float tol) const {
  float l0 = rows[0].Length(), l1 = rows[1].Length(), l2 = rows[2].Length();
  float mx = std::fmax(l0, std::fmax(l1, l2));
  float mn = std::fmin(l0, std::fmin(l1, l2));
  // Lengths near 1 are tested first. With a tolerance of 0.01, row lengths 2, 2, 2 give 1 and
  // lengths 1, 1, 2 give 2. Lengths carry no sign, so a mirrored frame with unit rows still gives
  // 0; IsMirrored tells those apart.
  if (std::fabs(mx - 1.0f) < tol && std::fabs(mn - 1.0f) < tol) return 0;
  if (mx - mn >= tol) return 2;
  return 1;
}

// ---- TTransform ------------------------------------------------------------

TTransform& TTransform::GetRelative(TTransform& out, const TTransform& other) const {
  // Expresses the other frame's axes and origin in this one by dot products with this frame's
  // rows. The result is collected in r because out may be either operand, and an early store would
  // spoil the later reads.
  TTransform r;
  InverseTransformVector(r.rot.rows[0], other.rot.rows[0]);
  InverseTransformVector(r.rot.rows[1], other.rot.rows[1]);
  InverseTransformVector(r.rot.rows[2], other.rot.rows[2]);
  InverseTransformPoint(r.origin, other.origin);
  return out = r;
}

TTransform& TTransform::Interpolate(const TTransform& a, const TTransform& b, float t) {
  // Origin and rotation are both finished before either is stored, so a or b may be this
  // transform. t is not clamped.
  TVector3 o = a.origin + (b.origin - a.origin) * t;
  TMatrix m;
  InterpolateRotation(m, a.rot, b.rot, t);
  rot = m;
  origin = o;
  return *this;
}

TTransform& TTransform::LookAt(const TVector3& target, bool keepUpright) {
  TVector3 d = target - origin;
  // A target at the origin gives no direction; without this guard the
  // smallest-turn path would read it as "behind" and flip the frame.
  if (d.IsZero()) return *this;
  if (keepUpright) {
    TVector3 forward = d;
    forward.Normalize();
    // This is world up × forward, a horizontal left axis, so the rebuilt frame has no roll.
    // Forward (1, 0, 0) gives side (0, 1, 0) and up (0, 0, 1).
    TVector3 side(-forward.y, forward.x, 0.0f);
    side.Normalize();
    rot.rows[0] = forward;
    rot.rows[1] = side;
    rot.rows[2] = Cross(forward, side);
    return *this;
  }
  d.Normalize();
  // Rounding can carry the dot product of two unit vectors just past ±1,
  // where arccos is NaN.
  float cosine = rot.rows[0].Dot(d);
  if (cosine > 1.0f) cosine = 1.0f;
  if (cosine < -1.0f) cosine = -1.0f;
  float b = std::acos(cosine);
  // An aligned frame must leave here: its cross product would be zero too, and the branch for a
  // target behind would turn it around.
  if (b == 0.0f) return *this;
  TVector3 axis = Cross(d, rot.rows[0]);
  if (axis.Length() > 0.0f) {
    axis.Normalize();
    // The axis is d × forward, the reverse of the turn wanted, so the angle is negated to carry
    // forward onto d.
    rot.RotateAxisAngle(axis, -b);
  } else {
    // Target straight behind: half a turn about the frame's own up axis
    // keeps it a proper rotation and keeps up where it was.
    rot.rows[0] = -rot.rows[0];
    rot.rows[1] = -rot.rows[1];
  }
  return *this;
}

TTransform& TTransform::LookAtWithUp(const TVector3& target, TVector3 up) {
  TVector3 d = target - origin;
  if (d.IsZero()) return *this;
  TVector3 forward = d;
  forward.Normalize();
  if (forward == up) {
    if (up.x != 0.0f)
      up.x += 0.001f;
    else
      up.y += 0.001f;
  }
  // The given up need not be perpendicular to forward. It settles the roll through this cross
  // product, and the stored up axis is then recomputed from forward and side.
  TVector3 side = Cross(up, forward);
  side.Normalize();
  rot.rows[0] = forward;
  rot.rows[1] = side;
  rot.SetUpAxis(Cross(forward, side));
  return *this;
}

TMatrix4& TTransform::ToMatrix4(TMatrix4& out) const {
  const TVector3 &r0 = rot.rows[0], &r1 = rot.rows[1], &r2 = rot.rows[2];
  // The last column is 0, 0, 0, 1, so a point keeps W = 1 and picks up the origin from the fourth
  // row.
  return out.Set(r0.x, r0.y, r0.z, 0, r1.x, r1.y, r1.z, 0, r2.x, r2.y, r2.z, 0, origin.x, origin.y, origin.z, 1);
}

bool TTransform::IsIdentity() const {
  return origin.IsZero() && rot.rows[0] == TVector3(1, 0, 0) && rot.rows[1] == TVector3(0, 1, 0) &&
         rot.rows[2] == TVector3(0, 0, 1);
}

bool TTransform::IsNear(const TTransform& other, float maxOriginDistance, float maxAxisDistance) const {
  if ((origin - other.origin).LengthSquared() > maxOriginDistance * maxOriginDistance) return false;
  // Axes are compared by the distance between their tips, not by angle. For small turns the two
  // nearly agree: an axis turned by 0.1 radians moves by about 0.1.
  float axis2 = maxAxisDistance * maxAxisDistance;
  for (int i = 0; i < 3; ++i)
    if ((rot.rows[i] - other.rot.rows[i]).LengthSquared() > axis2) return false;
  return true;
}

// Looks for NaN alone; infinite values and rows that are not unit length still pass.
bool TTransform::IsValid() const {
  if (std::isnan(origin.x) || std::isnan(origin.y) || std::isnan(origin.z)) return false;
  for (int i = 0; i < 3; ++i)
    if (std::isnan(rot.rows[i].x) || std::isnan(rot.rows[i].y) || std::isnan(rot.rows[i].z)) return false;
  return true;
}

// ---- TQuaternion -----------------------------------------------------------

TQuaternion& TQuaternion::FromAxisAngle(const TVector3& axis, float a) {
  // A quarter turn about Z gives z = w = 0.7071, which ToMatrix turns into the same matrix as
  // AxisAngleMatrix.
  float s = std::sin(a * 0.5f);
  x = axis.x * s;
  y = axis.y * s;
  z = axis.z * s;
  w = std::cos(a * 0.5f);
  return *this;
}

TQuaternion& TQuaternion::FromRotationVector(const TVector3& v) {
  float angle = v.Length();
  // The vector's length is the angle, and it is divided by below, so tiny turns become identity.
  if (angle < 0.00001f) return SetIdentity();
  // One factor both normalizes v and applies the half-angle sine. For (0, 0, π) it is 1/π, giving
  // z = 1 and w near 0.
  float s = std::sin(angle * 0.5f) / angle;
  x = v.x * s;
  y = v.y * s;
  z = v.z * s;
  w = std::cos(angle * 0.5f);
  return *this;
}

TQuaternion& TQuaternion::FromMatrix(const TMatrix& m) {
  float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
  // For a rotation the trace is 4w² − 1, so a positive trace means w is above one half in size and
  // a good divisor. Identity has trace 3, giving s = 2 and w = 1. The matrix must be free of
  // scale.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f);
    w = s * 0.5f;
    float h = 0.5f / s;
    x = (m.Get(1, 2) - m.Get(2, 1)) * h;
    y = (m.Get(2, 0) - m.Get(0, 2)) * h;
    z = (m.Get(0, 1) - m.Get(1, 0)) * h;
    return *this;
  }
  // With w small, the component with the largest diagonal entry is solved first, so the division
  // below is by a large number. For a half turn about Z the diagonal is −1, −1, 1, so i = 2, t =
  // 2, z = 1 and w = 0.
  int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
  if (m.Get(2, 2) > m.Get(i, i)) i = 2;
  int j = (i + 1) % 3, k = (i + 2) % 3;
  float q[3];
  float t = std::sqrt(m.Get(i, i) - (m.Get(k, k) + m.Get(j, j)) + 1.0f);
  q[i] = t * 0.5f;
  if (t != 0.0f) t = 0.5f / t;
  w = t * (m.Get(j, k) - m.Get(k, j));
  q[j] = t * (m.Get(i, j) + m.Get(j, i));
  q[k] = t * (m.Get(i, k) + m.Get(k, i));
  x = q[0];
  y = q[1];
  z = q[2];
  return *this;
}

TMatrix& TQuaternion::ToMatrix(TMatrix& out) const {
  // Each term is a product of two components, so q and −q give the same matrix. The quaternion
  // must be unit length or the rows come out distorted.
  return out.Set(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w),  //
                 2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w),  //
                 2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y));
}

TQuaternion& TQuaternion::Slerp(const TQuaternion& qa, const TQuaternion& qb, float t) {
  TQuaternion a = qa, b = qb;
  float dot = a.Dot(b);
  // Negating all four components keeps the rotation but moves b to the same half of the sphere as
  // a. The dot product is then not negative, so theta is at most a quarter turn.
  if (dot < 0.0f) {
    b = TQuaternion(-b.x, -b.y, -b.z, -b.w);
    dot = -dot;
  }
  float ka, kb;
  // Above a dot product of 0.999, about 5 degrees of rotation, sin(theta) gets too small to divide
  // by accurately, and plain linear weights are close enough.
  if (1.0f - dot > 0.001f) {
    float theta = std::acos(dot);
    float st = std::sin(theta);
    ka = std::sin((1.0f - t) * theta) / st;
    kb = std::sin(t * theta) / st;
  } else {
    ka = 1.0f - t;
    kb = t;
  }
  TQuaternion r(a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb);
  // Linear weights cut across the arc and leave the result slightly short, so it is scaled back to
  // unit length. A zero result is divided by 1 instead.
  float len = std::sqrt(r.Dot(r));
  if (len == 0.0f) len = 1.0f;
  x = r.x / len;
  y = r.y / len;
  z = r.z / len;
  w = r.w / len;
  return *this;
}

// In the row form of ToMatrix, the matrix of p·q is matrix(q) × matrix(p), so the product applies
// q first and then p.
TQuaternion& MultiplyQuaternions(TQuaternion& out, const TQuaternion& p, const TQuaternion& q) {
  TQuaternion r(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,  //
                p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,  //
                p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w,  //
                p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
  return out = r;
}

TMatrix& InterpolateRotation(TMatrix& out, const TMatrix& m1, const TMatrix& m2, float t) {
  TQuaternion a, b, r;
  a.FromMatrix(m1);
  b.FromMatrix(m2);
  // Both matrices have been read by now, so out may be m1 or m2.
  r.Slerp(a, b, t);
  return r.ToMatrix(out);
}

// ---- TMatrix4 --------------------------------------------------------------

TMatrix4& TMatrix4::Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                        float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33) {
  const float v[16] = {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33};
  for (int i = 0; i < 16; ++i) m[i] = v[i];
  return *this;
}

TMatrix4& TMatrix4::SetDiagonal(float v) {
  for (float& e : m) e = 0.0f;
  // The corner element is set too, so a value of 0 clears the whole matrix, as the perspective
  // projection needs before filling in its entries.
  m[0] = m[5] = m[10] = m[15] = v;
  return *this;
}

TMatrix4& TMatrix4::Multiply(TMatrix4& out, const TMatrix4& other) const {
  TMatrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i * 4 + j] = m[i * 4] * other.m[j] + m[i * 4 + 1] * other.m[4 + j] + m[i * 4 + 2] * other.m[8 + j] +
                       m[i * 4 + 3] * other.m[12 + j];
  return out = r;
}

TMatrix4& TMatrix4::MultiplyByRotation(const TMatrix& r) {
  // The fourth row is included, so an existing translation is rotated as well. The W column is
  // left alone, as if r were extended with a 1 in its corner.
  for (int i = 0; i < 4; ++i) {
    TVector3 row(m[i * 4], m[i * 4 + 1], m[i * 4 + 2]);
    TVector3 p = row * r;
    m[i * 4] = p.x;
    m[i * 4 + 1] = p.y;
    m[i * 4 + 2] = p.z;
  }
  return *this;
}

TMatrix4& TMatrix4::Translate(const TVector3& t) {
  for (int i = 0; i < 4; ++i) {
    // The shift is weighted by W, so it still amounts to t after the divide by W. At W = 5 a shift
    // of 1 adds 5, which divides back to 1. Without a projection, only the translation row
    // changes.
    float w = m[i * 4 + 3];
    m[i * 4] += t.x * w;
    m[i * 4 + 1] += t.y * w;
    m[i * 4 + 2] += t.z * w;
  }
  return *this;
}

TMatrix4& TMatrix4::Scale(const TVector3& s) {
  for (int i = 0; i < 4; ++i) {
    // Multiplies whole columns, so a translation already in the matrix is scaled too.
    m[i * 4] *= s.x;
    m[i * 4 + 1] *= s.y;
    m[i * 4 + 2] *= s.z;
  }
  return *this;
}

TMatrix4& TMatrix4::MapToViewport(float w, float h) {
  // The shift must come before the scaling: −1, 0 and 1 become 0, 1 and 2, then 0, w/2 and w.
  // Depth is left unchanged.
  Translate(TVector3(1, 1, 0));
  return Scale(TVector3(w * 0.5f, h * 0.5f, 1));
}

namespace {

// Determinant of the 3 by 3 left after striking row r and column c.
float Minor(const float* m, int r, int c) {
  // These list the rows and columns that remain. Striking row 1 leaves 0, 2, 3.
  int rs[3], cs[3];
  for (int i = 0, k = 0; i < 4; ++i)
    if (i != r) rs[k++] = i;
  for (int i = 0, k = 0; i < 4; ++i)
    if (i != c) cs[k++] = i;
  auto e = [&](int i, int j) { return m[rs[i] * 4 + cs[j]]; };
  return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) - e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
         e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}

}  // namespace

float TMatrix4::Determinant() const {
  // Expands along the first row with alternating signs.
  return m[0] * Minor(m, 0, 0) - m[1] * Minor(m, 0, 1) + m[2] * Minor(m, 0, 2) - m[3] * Minor(m, 0, 3);
}

TMatrix4& TMatrix4::Adjugate(TMatrix4& out) const {
  TMatrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float cof = Minor(m, i, j);
      if ((i + j) & 1) cof = -cof;
      // Row and column are swapped on storing, so this × out is the determinant times identity.
      // For a diagonal of 2, 1, 1, 1 the result is 1, 2, 2, 2 and the product is 2 everywhere on
      // the diagonal.
      r.m[j * 4 + i] = cof;
    }
  return out = r;
}

float* TransformPointHomogeneous(float out4[4], const TMatrix4& mm, const TVector3& p) {
  const float* m = mm.m;
  // Nothing is divided here; out4[3] is W, which the caller must check for zero before dividing,
  // as CameraView::WorldToScreen does.
  for (int j = 0; j < 4; ++j) out4[j] = p.x * m[j] + p.y * m[4 + j] + p.z * m[8 + j] + m[12 + j];
  return out4;
}
