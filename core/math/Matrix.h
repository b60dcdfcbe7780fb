#pragma once
// Rotations and placements. Vectors are rows: a local point p lies at
// p × R + origin, and a TMatrix's rows are the local X (forward), Y (left)
// and Z (up) axes in the parent frame. a ∘ b means b followed by a, so a
// child's world transform is parentWorld ∘ childLocal.
#include <type_traits>

#include "core/math/Vector.h"

struct TMatrix {
  TVector3 rows[3];

  TMatrix& Set(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22) {
    rows[0].Set(m00, m01, m02);
    rows[1].Set(m10, m11, m12);
    rows[2].Set(m20, m21, m22);
    return *this;
  }
  TMatrix& SetIdentity() { return Set(1, 0, 0, 0, 1, 0, 0, 0, 1); }
  TMatrix& Assign(const TMatrix& o) { return *this = o; }
  TMatrix& Add(TMatrix& out, const TMatrix& o) const {
    for (int i = 0; i < 3; ++i) out.rows[i] = rows[i] + o.rows[i];
    return out;
  }
  TMatrix& Subtract(TMatrix& out, const TMatrix& o) const {
    for (int i = 0; i < 3; ++i) out.rows[i] = rows[i] - o.rows[i];
    return out;
  }
  TMatrix& Scale(TMatrix& out, float s) const {
    for (int i = 0; i < 3; ++i) out.rows[i] = rows[i] * s;
    return out;
  }
  TMatrix& SetUpAxis(const TVector3& v) {
    rows[2] = v;
    return *this;
  }
  float Get(int r, int c) const { return rows[r][c]; }

  // Turn the frame about its own up, left and forward axes.
  TMatrix& RotateAboutZ(float a);
  TMatrix& RotateAboutY(float a);
  TMatrix& RotateAboutX(float a);
  // Right-handed rotation by a about the unit axis, in row form: v × out is
  // v turned by a about the axis.
  static TMatrix& AxisAngleMatrix(TMatrix& out, const TVector3& axis, float a);
  // this := this × AxisAngle: every row turned about a parent-frame axis.
  TMatrix& RotateAxisAngle(const TVector3& axis, float a);
  // this := AxisAngle × this: the frame turned about one of its own axes.
  TMatrix& PreRotateAxisAngle(const TVector3& axis, float a);
  // Cheap re-orthogonalisation keeping the first column's direction. It
  // divides by ApproxVectorLength, so the columns come out only roughly unit
  // (Euclidean 0.943..1.155); the particle code relies on that cost and
  // tolerates the scale. False, after resetting to identity, when a column
  // collapses to zero.
  bool Orthonormalize();
  // 0 rotation, 1 uniform scale, 2 non-uniform scale, judged on row lengths.
  int ClassifyScale(float tol) const;
  bool IsMirrored() const { return Dot(rows[2], Cross(rows[0], rows[1])) < 0.0f; }

  float Determinant() const { return Dot(rows[0], Cross(rows[1], rows[2])); }
  // Inverse times determinant: the cofactor rows are its columns. Divides
  // by nothing, so callers decide what a near-zero determinant means.
  TMatrix& Adjugate(TMatrix& out) const {
    TVector3 c0 = Cross(rows[1], rows[2]), c1 = Cross(rows[2], rows[0]), c2 = Cross(rows[0], rows[1]);
    out.Set(c0.x, c1.x, c2.x, c0.y, c1.y, c2.y, c0.z, c1.z, c2.z);
    return out;
  }
  // out = this × o; out may be either operand.
  TMatrix& MultiplyInto(TMatrix& out, const TMatrix& o) const;
};

// row-vector product v × m
inline TVector3 operator*(const TVector3& v, const TMatrix& m) {
  return {v.x * m.rows[0].x + v.y * m.rows[1].x + v.z * m.rows[2].x,
          v.x * m.rows[0].y + v.y * m.rows[1].y + v.z * m.rows[2].y,
          v.x * m.rows[0].z + v.y * m.rows[1].z + v.z * m.rows[2].z};
}
// a × b; safe when the result is assigned back to an operand.
inline TMatrix operator*(const TMatrix& a, const TMatrix& b) {
  TMatrix r;
  for (int i = 0; i < 3; ++i) r.rows[i] = a.rows[i] * b;
  return r;
}
inline TMatrix& TMatrix::MultiplyInto(TMatrix& out, const TMatrix& o) const { return out = *this * o; }

struct TMatrix4;

struct TTransform {
  TMatrix rot;
  TVector3 origin;

  static TTransform Identity() {
    TTransform t;
    t.SetIdentity();
    return t;
  }
  TTransform& SetIdentity() {
    rot.SetIdentity();
    origin.Set(0, 0, 0);
    return *this;
  }
  TTransform& Set(const TVector3& row0, const TVector3& row1, const TVector3& row2, const TVector3& o) {
    rot.rows[0] = row0;
    rot.rows[1] = row1;
    rot.rows[2] = row2;
    origin = o;
    return *this;
  }
  const TVector3& GetOrigin() const { return origin; }

  TVector3& TransformPoint(TVector3& out, const TVector3& p) const {
    const TVector3 &r0 = rot.rows[0], &r1 = rot.rows[1], &r2 = rot.rows[2];
    float px = p.x, py = p.y, pz = p.z;
    out.Set(origin.x + px * r0.x + py * r1.x + pz * r2.x, origin.y + px * r0.y + py * r1.y + pz * r2.y,
            origin.z + px * r0.z + py * r1.z + pz * r2.z);
    return out;
  }
  TVector3& TransformVector(TVector3& out, const TVector3& v) const {
    const TVector3 &r0 = rot.rows[0], &r1 = rot.rows[1], &r2 = rot.rows[2];
    float vx = v.x, vy = v.y, vz = v.z;
    out.Set(vx * r0.x + vy * r1.x + vz * r2.x, vx * r0.y + vy * r1.y + vz * r2.y, vx * r0.z + vy * r1.z + vz * r2.z);
    return out;
  }
  TVector3& InverseTransformPoint(TVector3& out, const TVector3& p) const {
    TVector3 d = p - origin;
    out.Set(rot.rows[0].Dot(d), rot.rows[1].Dot(d), rot.rows[2].Dot(d));
    return out;
  }
  TVector3& InverseTransformVector(TVector3& out, const TVector3& v) const {
    TVector3 d = v;
    out.Set(rot.rows[0].Dot(d), rot.rows[1].Dot(d), rot.rows[2].Dot(d));
    return out;
  }
  // out = this ∘ other; out may be this or other. Everything is read into
  // locals before the first store, so aliasing costs nothing.
  TTransform& Compose(TTransform& out, const TTransform& other) const {
    const float a00 = rot.rows[0].x, a01 = rot.rows[0].y, a02 = rot.rows[0].z;
    const float a10 = rot.rows[1].x, a11 = rot.rows[1].y, a12 = rot.rows[1].z;
    const float a20 = rot.rows[2].x, a21 = rot.rows[2].y, a22 = rot.rows[2].z;
    const float ox = origin.x, oy = origin.y, oz = origin.z;
    const float b00 = other.rot.rows[0].x, b01 = other.rot.rows[0].y, b02 = other.rot.rows[0].z;
    const float b10 = other.rot.rows[1].x, b11 = other.rot.rows[1].y, b12 = other.rot.rows[1].z;
    const float b20 = other.rot.rows[2].x, b21 = other.rot.rows[2].y, b22 = other.rot.rows[2].z;
    const float px = other.origin.x, py = other.origin.y, pz = other.origin.z;
    out.rot.rows[0].Set(b00 * a00 + b01 * a10 + b02 * a20, b00 * a01 + b01 * a11 + b02 * a21,
                        b00 * a02 + b01 * a12 + b02 * a22);
    out.rot.rows[1].Set(b10 * a00 + b11 * a10 + b12 * a20, b10 * a01 + b11 * a11 + b12 * a21,
                        b10 * a02 + b11 * a12 + b12 * a22);
    out.rot.rows[2].Set(b20 * a00 + b21 * a10 + b22 * a20, b20 * a01 + b21 * a11 + b22 * a21,
                        b20 * a02 + b21 * a12 + b22 * a22);
    out.origin.Set(ox + px * a00 + py * a10 + pz * a20, oy + px * a01 + py * a11 + pz * a21,
                   oz + px * a02 + py * a12 + pz * a22);
    return out;
  }
  TTransform& SetProduct(const TTransform& a, const TTransform& b) { return a.Compose(*this, b); }
  // out = this⁻¹ ∘ other (this must be a rotation: its inverse is the transpose).
  TTransform& GetRelative(TTransform& out, const TTransform& other) const;
  // Origins lerped, rotations slerped.
  TTransform& Interpolate(const TTransform& a, const TTransform& b, float t);
  // Turns row0 towards target. keepUpright rebuilds the frame around world
  // up instead of taking the smallest turn.
  TTransform& LookAt(const TVector3& target, bool keepUpright);
  // Rebuilds the rotation from the direction to target and an up vector.
  // up is taken by value: the nudge that breaks a parallel up stays local.
  TTransform& LookAtWithUp(const TVector3& target, TVector3 up);
  TMatrix4& ToMatrix4(TMatrix4& out) const;
  bool IsIdentity() const;
  bool IsNear(const TTransform& other, float maxOriginDistance, float maxAxisDistance) const;
  bool IsValid() const;
};

// out = a ∘ b
inline TTransform& ComposeTransforms(const TTransform& a, const TTransform& b, TTransform& out) {
  return a.Compose(out, b);
}

struct TQuaternion {
  float x, y, z, w;

  TQuaternion() = default;
  constexpr TQuaternion(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

  TQuaternion& SetIdentity() {
    x = y = z = 0.0f;
    w = 1.0f;
    return *this;
  }
  // The axis is taken as unit length.
  TQuaternion& FromAxisAngle(const TVector3& axis, float a);
  TQuaternion& FromRotationVector(const TVector3& v);
  TQuaternion& FromMatrix(const TMatrix& m);
  TMatrix& ToMatrix(TMatrix& out) const;
  // Takes the shorter arc: q and −q give the same result.
  TQuaternion& Slerp(const TQuaternion& a, const TQuaternion& b, float t);
  float Dot(const TQuaternion& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
};

// Hamilton product p·q; out may alias either operand.
TQuaternion& MultiplyQuaternions(TQuaternion& out, const TQuaternion& p, const TQuaternion& q);
TMatrix& InterpolateRotation(TMatrix& out, const TMatrix& m1, const TMatrix& m2, float t);

// Row-major 4 by 4 for row vectors: (x, y, z, 1) × M; translation in
// elements 12, 13, 14. The device layer takes these as they are.
struct TMatrix4 {
  float m[16];

  TMatrix4& Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
                float m21, float m22, float m23, float m30, float m31, float m32, float m33);
  TMatrix4& SetDiagonal(float v);
  TMatrix4& SetIdentity() { return SetDiagonal(1.0f); }
  float& At(int r, int c) { return m[r * 4 + c]; }
  float At(int r, int c) const { return m[r * 4 + c]; }
  // out = this × other; out may be this or other.
  TMatrix4& Multiply(TMatrix4& out, const TMatrix4& other) const;
  TMatrix4& MultiplyByRotation(const TMatrix& r);
  TMatrix4& Translate(const TVector3& t);
  TMatrix4& Scale(const TVector3& s);
  // Clip x, y in [−1, 1] become [0, w] and [0, h].
  TMatrix4& MapToViewport(float w, float h);
  float Determinant() const;
  // Inverse times determinant; divides by nothing, so the caller decides
  // what a near-singular matrix means.
  TMatrix4& Adjugate(TMatrix4& out) const;
};

// (p, 1) × m, all four results in out4.
float* TransformPointHomogeneous(float out4[4], const TMatrix4& m, const TVector3& p);
// p · plane.xyz + plane.w
inline float PlaneDistance(const TVector3& p, const float plane[4]) {
  return p.x * plane[0] + p.y * plane[1] + p.z * plane[2] + plane[3];
}

static_assert(sizeof(TMatrix) == 36 && std::is_trivial_v<TMatrix>);
static_assert(sizeof(TTransform) == 48 && std::is_trivial_v<TTransform>);
static_assert(sizeof(TQuaternion) == 16 && std::is_trivial_v<TQuaternion>);
static_assert(sizeof(TMatrix4) == 64 && std::is_trivial_v<TMatrix4>);
