/*
 * Loads splines from records built in memory, places them in the world and checks the points, the
 * bounds and the refusal of short data. The last test watches the static list that a spline joins
 * when constructed and leaves when destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/ByteStream.h"
#include "objects/spline/BezierSpline.h"

namespace {

void Point(CByteWriter& w, float x, float y, float z) {
  w.F32(x);
  w.F32(y);
  w.F32(z);
}

// Control point i at (i, 0, 0) with tangents one unit below and above it.
std::vector<uint8_t> SplineRecord(int32_t id, uint32_t count) {
  CByteWriter w;
  w.I32(id);
  w.U8(7);
  w.U32(0x12345678u);
  Point(w, -50, -50, -50);
  Point(w, 50, 50, 50);
  w.U32(count);
  for (uint32_t i = 0; i < count; ++i) {
    Point(w, float(i), 0, 0);
    Point(w, float(i), 0, -1);
    Point(w, float(i), 0, 1);
    w.U32(100 + i);
  }
  return w.Buffer();
}

TEST(BezierSpline, LoadsRecordAndPlacesItInTheWorld) {
  std::vector<uint8_t> rec = SplineRecord(3, 3);
  // The fixed part is 4 + 1 + 4 + 12 + 12 + 4 = 37 bytes, and a point is three vectors and a word,
  // 40.
  ASSERT_EQ(rec.size(), 37u + 3 * 40);
  CBezierSpline s;
  EXPECT_EQ(s.uObjectFlags, 0x1000200u);
  EXPECT_EQ(s.GetSplineId(), -1);
  ASSERT_TRUE(s.LoadFromRecord(rec.data(), rec.size()));
  EXPECT_EQ(s.GetSplineId(), 3);
  EXPECT_EQ(s.GetFlag(), 7);
  EXPECT_EQ(s.GetWord(), 0x12345678u);
  EXPECT_EQ(s.box.min, TVector3(-50, -50, -50));  // the record's bounds until placed
  ASSERT_EQ(s.GetControlPoints().size(), 3u);
  EXPECT_EQ(s.GetControlPoints()[2].uValue, 102u);

  TTransform t = TTransform::Identity();
  // A quarter turn about z, then a move: x goes to y.
  t.Set(TVector3(0, 1, 0), TVector3(-1, 0, 0), TVector3(0, 0, 1), TVector3(10, 20, 30));
  s.Transform(t);
  const BezierControlPoint& c = s.GetControlPoints()[2];
  // Point 2 at (2, 0, 0) turns to (0, 2, 0) and moves to (10, 22, 30). The tangents are positions
  // too, so they get the move as well as the turn.
  EXPECT_EQ(c.point, TVector3(10, 22, 30));
  EXPECT_EQ(c.tangentIn, TVector3(10, 22, 29));
  EXPECT_EQ(c.tangentOut, TVector3(10, 22, 31));
  // The bounds are rebuilt from points and tangents: y runs from 20 to 22 over the points, z from
  // 29 to 31 over the tangents alone.
  EXPECT_EQ(s.box.min, TVector3(10, 20, 29));
  EXPECT_EQ(s.box.max, TVector3(10, 22, 31));
}

TEST(BezierSpline, WithoutPointsTheBoundsCollapseToTheOrigin) {
  std::vector<uint8_t> rec = SplineRecord(1, 0);
  CBezierSpline s;
  ASSERT_TRUE(s.LoadFromRecord(rec.data(), rec.size()));
  TTransform t = TTransform::Identity();
  t.origin = TVector3(5, 5, 5);
  s.Transform(t);
  // The placement's origin of 5 does not show, as there is no point to carry it.
  EXPECT_EQ(s.box.min, TVector3(0, 0, 0));
  EXPECT_EQ(s.box.max, TVector3(0, 0, 0));
}

TEST(BezierSpline, ShortRecordsAreRefused) {
  std::vector<uint8_t> rec = SplineRecord(4, 2);
  CBezierSpline s;
  // One byte less than the fixed part, so not even the count is complete.
  EXPECT_FALSE(s.LoadFromRecord(rec.data(), 36));
  EXPECT_FALSE(s.LoadFromRecord(rec.data(), rec.size() - 1));
  // The count at offset 33 now promises far more points than the bytes behind it hold.
  WriteU32(rec.data() + 33, 0xFFFFFFFFu);
  EXPECT_FALSE(s.LoadFromRecord(rec.data(), rec.size()));
  // A refused record leaves the spline as it was constructed.
  EXPECT_EQ(s.GetSplineId(), -1);
  EXPECT_TRUE(s.GetControlPoints().empty());
}

TEST(BezierSpline, EverySplineIsListedWhileItLives) {
  // Counts are compared with this one, so splines alive elsewhere do not matter.
  const size_t before = CBezierSpline::GetAll().size();
  std::vector<uint8_t> rec = SplineRecord(8, 1);
  // On the heap so that it outlives b: the list has to drop the younger spline and keep the older.
  auto* a = new CBezierSpline;
  {
    CBezierSpline b;
    a->LoadFromRecord(rec.data(), rec.size());
    b.LoadFromRecord(rec.data(), rec.size());
    EXPECT_EQ(CBezierSpline::GetAll().size(), before + 2);
    EXPECT_EQ(std::count_if(CBezierSpline::GetAll().begin(), CBezierSpline::GetAll().end(),
                            [](const CBezierSpline* s) { return s->GetSplineId() == 8; }),
              2);
  }
  ASSERT_EQ(CBezierSpline::GetAll().size(), before + 1);
  EXPECT_EQ(CBezierSpline::GetAll().back(), a);
  delete a;
  EXPECT_EQ(CBezierSpline::GetAll().size(), before);
}

}  // namespace
