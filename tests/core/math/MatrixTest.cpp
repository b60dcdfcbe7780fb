/*
 * Checks rotation matrices, transforms, quaternions and 4x4 matrices against hand-worked vectors
 * and against each other. Vectors are rows multiplied from the left, and the rows of a rotation
 * are the frame's forward, left and up axes in parent space. Many tests reach one result by two
 * routes, such as composing two transforms or applying them in turn. Where the code works
 * approximately or has a degenerate case, the test fixes that behaviour as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/math/Matrix.h"

namespace {

constexpr float kPi = 3.14159265358979f;

void ExpectVec(const TVector3& v, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

// Unit rows at right angles to each other would also fit a reflection, so the mirror check is
// needed to prove a proper rotation.
void ExpectRotation(const TMatrix& m, float tol = 1e-5f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.rows[i].Length(), 1.0f, tol);
  EXPECT_NEAR(m.rows[0].Dot(m.rows[1]), 0.0f, tol);
  EXPECT_NEAR(m.rows[1].Dot(m.rows[2]), 0.0f, tol);
  EXPECT_NEAR(m.rows[0].Dot(m.rows[2]), 0.0f, tol);
  EXPECT_FALSE(m.IsMirrored());
}

void ExpectMatrixNear(const TMatrix& a, const TMatrix& b, float tol = 1e-5f) {
  for (int i = 0; i < 3; ++i) ExpectVec(a.rows[i], b.rows[i].x, b.rows[i].y, b.rows[i].z, tol);
}

TMatrix Identity() {
  TMatrix m;
  m.SetIdentity();
  return m;
}

}  // namespace

TEST(Matrix, RotateAboutZQuarterTurn) {
  TMatrix m = Identity();
  m.RotateAboutZ(kPi / 2);
  // A positive angle carries forward to -y, the opposite sense to AxisAngleMatrix about the same
  // axis.
  ExpectVec(m.rows[0], 0, -1, 0);
  ExpectVec(m.rows[1], 1, 0, 0);
  ExpectVec(m.rows[2], 0, 0, 1);
}

TEST(Matrix, AxisAngleIsRightHanded) {
  TMatrix r;
  // A quarter turn about up carries forward onto left.
  TMatrix::AxisAngleMatrix(r, {0, 0, 1}, kPi / 2);
  // Multiplying the row vector (1, 0, 0) picks out row 0, so the result is where forward ends up.
  TVector3 v = TVector3(1, 0, 0) * r;
  ExpectVec(v, 0, 1, 0);
  // The ±X special form agrees with the general rule.
  TMatrix::AxisAngleMatrix(r, {1, 0, 0}, kPi / 2);
  ExpectVec(TVector3(0, 1, 0) * r, 0, 0, 1);
  TMatrix::AxisAngleMatrix(r, {-1, 0, 0}, kPi / 2);
  ExpectVec(TVector3(0, 1, 0) * r, 0, 0, -1);

  // Post-rotation turns about a parent axis, pre-rotation about an own axis.
  TMatrix m = Identity();
  m.RotateAboutZ(kPi / 2);  // frame forward now along −y
  TMatrix post = m, pre = m;
  post.RotateAxisAngle({1, 0, 0}, kPi / 2);
  pre.PreRotateAxisAngle({1, 0, 0}, kPi / 2);
  ExpectVec(post.rows[0], 0, 0, -1);  // the parent X turn lifts −y to −z
  ExpectVec(pre.rows[0], 0, -1, 0);   // turning about its own forward keeps it
  ExpectRotation(post);
  ExpectRotation(pre);
}

TEST(Matrix, OrthonormalizeIsApproximate) {
  TMatrix id = Identity();
  EXPECT_TRUE(id.Orthonormalize());
  // Tolerance 0 demands that an already clean matrix comes back without any change.
  ExpectMatrixNear(id, Identity(), 0.0f);

  TMatrix m = Identity();
  m.RotateAboutZ(kPi / 4);
  EXPECT_TRUE(m.Orthonormalize());
  // The function works on columns. At 45 degrees the two nonzero entries end up near 0.8 in size,
  // which has a true length of 0.8 * 1.414 = 1.131 but an approximate length of 1.
  TVector3 col0(m.rows[0].x, m.rows[1].x, m.rows[2].x);
  EXPECT_NEAR(col0.Length(), 1.131f, 0.002f);  // approximate, deliberately not unit
  EXPECT_NEAR(ApproxVectorLength(col0), 1.0f, 1e-5f);

  TMatrix zero;
  // The first column is all zeros, so it has no direction to normalise. The call must report
  // failure, log it and leave the identity behind.
  zero.Set(0, 1, 0, 0, 0, 1, 0, 0, 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zero.Orthonormalize());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("TMatrix: Error in Orthonormalization! - resetting to identity!"), std::string::npos);
  ExpectMatrixNear(zero, Identity(), 0.0f);
}

TEST(Matrix, ClassifyScaleAndMirror) {
  struct Case {
    float l0, l1, l2;
    int expected;
  } cases[] = {{1, 1, 1, 0}, {2, 2, 2, 1}, {1, 1, 2, 2}, {1.005f, 0.995f, 1, 0}};
  // The result is 0 for unit scale, 1 for uniform scale and 2 for unequal axes. Lengths of 1.005
  // and 0.995 lie within the tolerance of 0.01 and count as 1.
  for (const Case& c : cases) {
    TMatrix m;
    m.Set(c.l0, 0, 0, 0, c.l1, 0, 0, 0, c.l2);
    EXPECT_EQ(m.ClassifyScale(0.01f), c.expected) << c.l0 << " " << c.l1 << " " << c.l2;
  }
  TMatrix mirror;
  // Flipping a single axis makes the determinant negative, although all rows keep unit length.
  mirror.Set(1, 0, 0, 0, -1, 0, 0, 0, 1);
  EXPECT_TRUE(mirror.IsMirrored());
}

TEST(Transform, PointsVectorsAndComposition) {
  TTransform parent, child;
  parent.SetIdentity();
  parent.rot.RotateAboutZ(kPi / 2);
  parent.origin.Set(10, 0, 0);
  child.SetIdentity();
  child.origin.Set(1, 0, 0);
  child.rot.RotateAboutX(0.3f);

  TVector3 p;
  parent.TransformPoint(p, {1, 0, 0});
  ExpectVec(p, 10, -1, 0);  // local forward of the turned parent is world −y
  TVector3 back;
  parent.InverseTransformPoint(back, p);
  ExpectVec(back, 1, 0, 0);

  // (parent ∘ child) applied to a point equals parent applied to child's result.
  TTransform world;
  ComposeTransforms(parent, child, world);
  TVector3 local(0.5f, -2, 3), viaChild, direct;
  child.TransformPoint(viaChild, local);
  // Input and output are the same vector here, so the method must not overwrite a component it
  // still needs.
  parent.TransformPoint(viaChild, viaChild);
  world.TransformPoint(direct, local);
  ExpectVec(direct, viaChild.x, viaChild.y, viaChild.z);

  // Compose may write over its own operand.
  TTransform alias = parent;
  // The zero tolerances demand the very same numbers as the call with a separate output.
  alias.Compose(alias, child);
  EXPECT_TRUE(alias.IsNear(world, 0, 0));

  // GetRelative undoes the parent.
  TTransform rel;
  // Since world is parent with child applied inside it, taking the parent out again must give
  // child, up to rounding.
  parent.GetRelative(rel, world);
  EXPECT_TRUE(rel.IsNear(child, 1e-5f, 1e-5f));
}

TEST(Transform, IsNearIdentityValid) {
  TTransform a = TTransform::Identity();
  EXPECT_TRUE(a.IsIdentity());
  TTransform b = a;
  EXPECT_TRUE(a.IsNear(b, 0, 0));
  b.origin.x = 1e-6f;
  EXPECT_FALSE(a.IsNear(b, 0, 0));
  EXPECT_FALSE(b.IsIdentity());
  EXPECT_TRUE(a.IsNear(b, 1e-6f, 0));  // equality of the distance passes
  EXPECT_TRUE(a.IsValid());
  // One NaN anywhere in the rotation is enough to make the transform invalid.
  b.rot.rows[2].z = std::nanf("");
  EXPECT_FALSE(b.IsValid());

  TMatrix4 m;
  a.origin.Set(1, 2, 3);
  a.ToMatrix4(m);
  // The translation sits in the fourth row, elements 12 to 14, as row vectors require, and the
  // fourth column is 0, 0, 0, 1.
  EXPECT_EQ(m.m[12], 1);
  EXPECT_EQ(m.m[13], 2);
  EXPECT_EQ(m.m[14], 3);
  EXPECT_EQ(m.m[15], 1);
  EXPECT_EQ(m.m[3], 0);
}

TEST(Transform, LookAtUpright) {
  TTransform t = TTransform::Identity();
  t.LookAt({0, 10, 0}, true);
  ExpectVec(t.rot.rows[0], 0, 1, 0);
  // When facing +y, the left side is -x.
  ExpectVec(t.rot.rows[1], -1, 0, 0);
  ExpectVec(t.rot.rows[2], 0, 0, 1);

  // Straight up: forward is up and the side collapses to zero.
  TTransform up = TTransform::Identity();
  up.LookAt({0, 0, 5}, true);
  ExpectVec(up.rot.rows[0], 0, 0, 1);
  ExpectVec(up.rot.rows[1], 0, 0, 0);

  TTransform same = TTransform::Identity();
  // The target equals the origin, so there is no direction and the transform stays as it was.
  same.LookAt({0, 0, 0}, true);
  EXPECT_TRUE(same.IsIdentity());
}

TEST(Transform, LookAtSmallestTurn) {
  struct Case {
    TVector3 target;
    float tilt;
  } cases[] = {{{0, 0, 7}, 0.2f}, {{3, 4, 0}, 0.2f}, {{-1, 2, -3}, 0.2f}, {{1, 0, 0}, 0.2f},
               {{-5, 0, 0}, 0.0f} /* exactly behind */};
  for (const Case& c : cases) {
    // The tilt starts most cases from a turned frame. The target straight behind uses none, so
    // that forward is exactly opposite and their cross product, the usual turning axis, vanishes.
    TTransform t = TTransform::Identity();
    t.rot.RotateAboutY(c.tilt);
    t.LookAt(c.target, false);
    TVector3 d = c.target;
    d.Normalize();
    ExpectVec(t.rot.rows[0], d.x, d.y, d.z, 1e-5f);
    ExpectRotation(t.rot);  // the target straight behind is a half turn, not a mirror
  }

  // A forward axis a hair longer than 1 pointing at the target leaves a dot
  // product past 1; the frame must stay as it was, not flip or go NaN.
  TTransform t = TTransform::Identity();
  t.rot.rows[0].Set(1.0001f, 0, 0);
  t.LookAt({5, 0, 0}, false);
  // Tolerance 0 also shows that the slightly long axis is not normalised on the way.
  ExpectVec(t.rot.rows[0], 1.0001f, 0, 0, 0);
  EXPECT_TRUE(t.IsValid());

  // No direction: nothing changes.
  TTransform z = TTransform::Identity();
  z.LookAt({0, 0, 0}, false);
  EXPECT_TRUE(z.IsIdentity());
}

TEST(Transform, LookAtWithUp) {
  const TVector3 up(0, 0, 1);
  TTransform s = TTransform::Identity();
  TVector3 callerUp = up;
  // Up is parallel to the view direction here and would give no side axis, so the method has to
  // shift it a little on its own copy.
  s.LookAtWithUp({0, 0, 10}, callerUp);
  EXPECT_EQ(callerUp, up);  // the nudge stays inside
  EXPECT_TRUE(s.IsValid());
  ExpectVec(s.rot.rows[0], 0, 0, 1);
  // Unlike the upright LookAt, which lets the side collapse to zero here, this one must still give
  // a unit side axis.
  EXPECT_NEAR(s.rot.rows[1].Length(), 1.0f, 1e-5f);

  TTransform n = TTransform::Identity();
  n.LookAtWithUp({0, -10, 0}, {0, 0, 1});
  ExpectVec(n.rot.rows[0], 0, -1, 0);
  // When facing -y, the left side is +x.
  ExpectVec(n.rot.rows[1], 1, 0, 0);
  ExpectVec(n.rot.rows[2], 0, 0, 1);
}

TEST(Quaternion, MatrixRoundTrip) {
  struct Case {
    TVector3 axis;
    float angle;
  } cases[] = {{{0, 0, 1}, 0.5f}, {{1, 0, 0}, 3.0f}, {{0, 1, 0}, kPi}, {{0, 0, 1}, kPi},
               {{0.6f, 0.8f, 0}, 2.5f}, {{0, 0, 1}, 0}};
  // Matrices are compared, not quaternions, because q and -q describe the same rotation. Angles at
  // or near a half turn bring w close to 0, for example cos(1.5) = 0.07, where FromMatrix cannot
  // rely on w to recover the other components.
  for (const Case& c : cases) {
    TQuaternion q;
    q.FromAxisAngle(c.axis, c.angle);
    TMatrix fromQ, fromAxis;
    q.ToMatrix(fromQ);
    TMatrix::AxisAngleMatrix(fromAxis, c.axis, c.angle);
    ExpectMatrixNear(fromQ, fromAxis, 1e-5f);
    TQuaternion back;
    back.FromMatrix(fromQ);
    TMatrix again;
    back.ToMatrix(again);
    ExpectMatrixNear(again, fromQ, 1e-5f);
  }
}

TEST(Quaternion, SlerpAndProducts) {
  TQuaternion q;
  q.FromAxisAngle({0, 0.6f, 0.8f}, 1.2f);
  // The same rotation with all signs flipped. Slerp has to take the shorter way and treat both
  // ends as equal, so the result stays at q for every t.
  TQuaternion neg(-q.x, -q.y, -q.z, -q.w);
  for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
    TQuaternion r;
    r.Slerp(q, neg, t);
    EXPECT_NEAR(r.x, q.x, 1e-6f);
    EXPECT_NEAR(r.y, q.y, 1e-6f);
    EXPECT_NEAR(r.z, q.z, 1e-6f);
    EXPECT_NEAR(r.w, q.w, 1e-6f);
  }
  TQuaternion a, b, mid;
  a.SetIdentity();
  b.FromAxisAngle({0, 0, 1}, 1.0f);
  mid.Slerp(a, b, 0.5f);
  TQuaternion half;
  half.FromAxisAngle({0, 0, 1}, 0.5f);
  // For unit quaternions a dot product of 1 means they are equal, so halfway to 1 radian is 0.5
  // radian.
  EXPECT_NEAR(mid.Dot(half), 1.0f, 1e-6f);

  TQuaternion tiny;
  tiny.FromRotationVector({0, 0, 0.000001f});
  // A turn this small is treated as none, and the exact identity comes back.
  EXPECT_EQ(tiny.w, 1.0f);
  EXPECT_EQ(tiny.z, 0.0f);

  // Two quarter turns make a half turn, also when out aliases an operand.
  TQuaternion quarter;
  quarter.FromAxisAngle({0, 0, 1}, kPi / 2);
  TQuaternion p = quarter;
  MultiplyQuaternions(p, p, quarter);
  // A half turn about Z has w = cos(90 degrees) = 0 and z of size 1. Either sign of z is the same
  // rotation, so only its size is checked.
  EXPECT_NEAR(std::fabs(p.z), 1.0f, 1e-6f);
  EXPECT_NEAR(p.w, 0.0f, 1e-6f);

  TMatrix m1, m2, out;
  m1.SetIdentity();
  m2.SetIdentity();
  m2.RotateAboutZ(-1.0f);  // RotateAboutZ(a) equals AxisAngle about Z by −a
  InterpolateRotation(out, m1, m2, 0.5f);
  TMatrix expect;
  TMatrix::AxisAngleMatrix(expect, {0, 0, 1}, 0.5f);
  ExpectMatrixNear(out, expect, 1e-5f);
}

TEST(Matrix4, AdjugateDeterminantAndViewport) {
  TMatrix4 m;
  m.Set(2, 0, 1, 0, 1, 3, 0, 0, 0, 1, 4, 0, 5, -2, 1, 1);
  float det = m.Determinant();
  // Expanding the upper 3x3 part gives 2 * (3 * 4) + 1 * (1 * 1) = 25, and the last column of 0,
  // 0, 0, 1 leaves it unchanged.
  EXPECT_NEAR(det, 25.0f, 1e-4f);
  TMatrix4 adj, prod;
  m.Adjugate(adj);
  // A matrix times its adjugate is the determinant times the identity, so 25 is expected on the
  // diagonal and 0 elsewhere.
  m.Multiply(prod, adj);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(prod.At(r, c), r == c ? det : 0.0f, 1e-3f);

  TMatrix4 v;
  v.SetIdentity();
  v.MapToViewport(640, 480);
  float h[4];
  // The range -1 to 1 maps to 0 to 640 and 0 to 480 without flipping y: x = -1 lands on 0 and y =
  // 1 on 480. Depth passes through unchanged.
  TransformPointHomogeneous(h, v, {-1, 1, 0.5f});
  EXPECT_FLOAT_EQ(h[0], 0);
  EXPECT_FLOAT_EQ(h[1], 480);
  EXPECT_FLOAT_EQ(h[2], 0.5f);
  EXPECT_FLOAT_EQ(h[3], 1);

  const float plane[4] = {0, 0, 1, -2};
  // The distance is the dot product with the normal plus the fourth value: 3 * 1 - 2 = 1.
  EXPECT_FLOAT_EQ(PlaneDistance({5, 5, 3}, plane), 1.0f);

  TMatrix4 t;
  t.SetIdentity();
  TMatrix r;
  r.SetIdentity();
  r.RotateAboutZ(kPi / 2);
  t.Translate({1, 2, 3});
  t.MultiplyByRotation(r);  // translation row turned too
  // The old translation (1, 2, 3) is multiplied by the rotation's rows: 1 * (0, -1, 0) + 2 * (1,
  // 0, 0) + 3 * (0, 0, 1) = (2, -1, 3).
  EXPECT_NEAR(t.m[12], 2.0f, 1e-6f);
  EXPECT_NEAR(t.m[13], -1.0f, 1e-6f);
  EXPECT_NEAR(t.m[14], 3.0f, 1e-6f);
}
