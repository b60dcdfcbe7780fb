/*
 * Checks how a KeyTrack turns its position, rotation, matrix and scalar keys into one transform
 * and one scalar at a given time. The sampling tests fill the key vectors directly, call
 * RecomputeSpans where values between keys are expected, then compare Evaluate or EvaluateScalar
 * with numbers worked by hand. A key lists its time, then a field those tests leave at 0 ahead of
 * RecomputeSpans, then its value. The last test looks up tracks in a KeyTrackSet.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/anim/KeyTrack.h"

namespace {

constexpr float kPi = 3.14159265358979f;

TQuaternion AboutZ(float a) {
  TQuaternion q;
  q.FromAxisAngle(TVector3(0, 0, 1), a);
  return q;
}

// Turns are compared as matrices because q and −q are the same turn, yet differ in each non-zero
// quaternion component.
void ExpectRowsNear(const TMatrix& a, const TMatrix& b) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.rows[r][c], b.rows[r][c], 1e-5f) << "row " << r << " col " << c;
}

TMatrix Diagonal(float x, float y, float z) {
  TMatrix m;
  m.Set(x, 0, 0, 0, y, 0, 0, 0, z);
  return m;
}

}  // namespace

// Inside the keys x is 10 · t / 2, so 0.5 gives 2.5 and 1.5 gives 7.5. Outside them the nearest
// key holds: −1 gives 0 and 5 gives 10.
TEST(KeyTrack, PositionChannelLerpsBetweenKeysAndHoldsTheEnds) {
  KeyTrack t;
  t.vPositionKeys = {{0.0f, 0.0f, {0, 0, 0}}, {2.0f, 0.0f, {10, 0, 0}}};
  t.RecomputeSpans();
  struct Case {
    float time, x;
  } cases[] = {{0.5f, 2.5f}, {5.0f, 10.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 10.0f}, {1.5f, 7.5f}};
  for (const Case& c : cases) {
    TTransform out;
    t.Evaluate(c.time, out);
    EXPECT_NEAR(out.origin.x, c.x, 1e-5f) << "t=" << c.time;
    ExpectRowsNear(out.rot, TTransform::Identity().rot);
  }
}

TEST(KeyTrack, NoKeysGivesIdentityAndFullScalar) {
  KeyTrack t;
  TTransform out;
  // A non-zero origin goes in first, so IsIdentity can pass only if Evaluate writes its output
  // even when there are no keys.
  out.origin.Set(5, 5, 5);
  t.Evaluate(3.0f, out);
  EXPECT_TRUE(out.IsIdentity());
  EXPECT_EQ(t.EvaluateScalar(3.0f), 1.0f);
  EXPECT_EQ(t.GetMaxMatrixElement(), 1.0f);
}

TEST(KeyTrack, RotationTakesTheShortestArc) {
  // The second key is stored on the far hemisphere (−q): halfway must still
  // be a 45° turn, not a turn the long way round.
  KeyTrack t;
  TQuaternion far = AboutZ(kPi / 2);
  // Negating all four components keeps the 90° turn but makes the dot product with the first key
  // about −0.707. A blend that ignored that sign would take the long way.
  far = TQuaternion(-far.x, -far.y, -far.z, -far.w);
  t.vRotationKeys = {{0.0f, 0.0f, AboutZ(0.0f)}, {1.0f, 0.0f, far}};
  t.RecomputeSpans();
  TTransform out;
  t.Evaluate(0.5f, out);
  TMatrix expected;
  AboutZ(kPi / 4).ToMatrix(expected);
  ExpectRowsNear(out.rot, expected);
  EXPECT_NEAR(out.rot.rows[0].x, std::cos(kPi / 4), 1e-5f);
  EXPECT_NEAR(out.rot.rows[0].y, std::sin(kPi / 4), 1e-5f);
}

TEST(KeyTrack, RotationBetweenKeysIsTheQuaternionSlerp) {
  // The track's own slerp must give the same turn as the quaternion type's,
  // for keys far apart, nearly equal, and on opposite hemispheres.
  const float angles[] = {0.0005f, 0.05f, 0.6f, 2.0f, 3.1f, -2.5f};
  const float fractions[] = {0.1f, 0.37f, 0.5f, 0.93f};
  TVector3 axis(0.3f, -0.5f, 0.8f);
  axis.Normalize();
  for (float angle : angles) {
    TQuaternion a, b;
    // The two keys turn about different axes, so the arc between them has an axis of its own and
    // blending the angles alone would not match.
    a.FromAxisAngle(TVector3(1, 0, 0), 0.4f);
    b.FromAxisAngle(axis, angle);
    KeyTrack t;
    t.vRotationKeys = {{0.0f, 0.0f, a}, {1.0f, 0.0f, b}};
    t.RecomputeSpans();
    for (float f : fractions) {
      TQuaternion q;
      q.Slerp(a, b, f);
      TMatrix expected;
      q.ToMatrix(expected);
      TTransform out;
      t.Evaluate(f, out);
      SCOPED_TRACE(testing::Message() << "angle " << angle << " f " << f);
      ExpectRowsNear(out.rot, expected);
    }
  }
}

TEST(KeyTrack, MatrixChannelAppliesBeforeTheRotationAtAndBetweenKeys) {
  // A stretch along the local X axis, then a quarter turn about Z: the local
  // X axis ends up along world Y, stretched.
  KeyTrack t;
  // A lone rotation key holds at all the sampled times, so the stretch alone varies between cases.
  t.vRotationKeys = {{0.0f, 0.0f, AboutZ(kPi / 2)}};
  t.vMatrixKeys = {{0.0f, 0.0f, Diagonal(2, 1, 1)}, {1.0f, 0.0f, Diagonal(4, 1, 1)}};
  t.RecomputeSpans();
  struct Case {
    float time, stretch;
  } cases[] = {{0.0f, 2.0f}, {0.5f, 3.0f}, {1.0f, 4.0f}, {9.0f, 4.0f}};
  for (const Case& c : cases) {
    TTransform out;
    t.Evaluate(c.time, out);
    // Row 0 is the stretch times (0, 1, 0); at 0.5 the lerp of 2 and 4 gives 3. With the order
    // reversed, the stretch would show up in row 1 instead.
    EXPECT_NEAR(out.rot.rows[0].x, 0.0f, 1e-5f) << "t=" << c.time;
    EXPECT_NEAR(out.rot.rows[0].y, c.stretch, 1e-5f) << "t=" << c.time;
    EXPECT_NEAR(out.rot.rows[1].x, -1.0f, 1e-5f) << "t=" << c.time;
  }
  EXPECT_EQ(t.GetMaxMatrixElement(), 4.0f);
}

TEST(KeyTrack, ScalarChannelRunsFromValueToEndValue) {
  KeyTrack t;
  // A scalar key carries a start and an end value. The first runs from 0.2 to 0.6 over times 1 to
  // 3, giving 0.4 at 2, and the value then jumps to 0.9 at the second key.
  t.vScalarKeys = {{1.0f, 0.0f, 0.2f, 0.6f}, {3.0f, 0.0f, 0.9f, 0.9f}};
  t.RecomputeSpans();
  struct Case {
    float time, value;
  } cases[] = {{0.0f, 0.2f}, {1.0f, 0.2f}, {2.0f, 0.4f}, {2.999f, 0.5998f}, {3.0f, 0.9f}, {8.0f, 0.9f}};
  for (const Case& c : cases) EXPECT_NEAR(t.EvaluateScalar(c.time), c.value, 1e-4f) << "t=" << c.time;
}

TEST(KeyTrack, DurationIsTheLatestKeyOverAllChannels) {
  KeyTrack t;
  t.vPositionKeys = {{0.0f, 0.0f, {1, 2, 3}}};
  t.vRotationKeys = {{1.0f, 0.0f, AboutZ(0)}, {3.0f, 0.0f, AboutZ(1)}};
  t.RecomputeDuration();
  EXPECT_EQ(t.GetDuration(), 3.0f);
  t.vScalarKeys = {{4.5f, 0.0f, 1.0f, 1.0f}};
  t.RecomputeDuration();
  EXPECT_EQ(t.GetDuration(), 4.5f);
}

TEST(KeyTrack, UnsortedOrNanKeysStayInBounds) {
  // Loaded data is not trusted to be sorted; evaluation must neither read
  // outside the arrays nor fail.
  KeyTrack t;
  const float nan = std::nanf("");
  // RecomputeSpans is left out on purpose here: the odd second fields must reach the evaluation as
  // they stand. No values are checked, just that the calls return.
  t.vPositionKeys = {{5.0f, nan, {1, 0, 0}}, {1.0f, 1e30f, {2, 0, 0}}, {nan, 3.0f, {3, 0, 0}}, {2.0f, -4.0f, {4, 0, 0}}};
  t.vScalarKeys = {{3.0f, nan, 0.5f, 0.7f}, {1.0f, 1e30f, 0.1f, 0.2f}, {2.0f, 1.0f, 0.3f, 0.3f}};
  for (float time : {-1.0f, 0.0f, 1.5f, 2.5f, 4.0f, 6.0f, nan}) {
    TTransform out;
    t.Evaluate(time, out);
    (void)t.EvaluateScalar(time);
  }
}

TEST(KeyTrackSet, FindsTracksByIdAndExactName) {
  KeyTrackSet set;
  set.vTracks.resize(3);
  set.vTracks[0].SetName("Spine");
  set.vTracks[0].uNameId = 7;
  set.vTracks[1].SetName("Head");
  set.vTracks[1].uNameId = 3;
  set.vTracks[2].SetName("Head");
  set.vTracks[2].uNameId = 9;
  // The largest element counts by magnitude, so −6 is reported as 6.
  set.vTracks[2].vMatrixKeys = {{0.0f, 0.0f, Diagonal(1, -6, 1)}};
  EXPECT_EQ(set.FindTrack("Head", 9), &set.vTracks[2]);
  EXPECT_EQ(set.FindTrack("Head", 3), &set.vTracks[1]);
  // Name and id must both match: id 3 belongs to a "Head" track, so neither a longer name nor
  // "Spine" finds it.
  EXPECT_EQ(set.FindTrack("bip01 head", 3), nullptr);
  EXPECT_EQ(set.FindTrack("Spine", 3), nullptr);
  EXPECT_EQ(set.FindTrack(nullptr, 7), nullptr);
  EXPECT_EQ(set.GetMaxMatrixElement(), 6.0f);
}
