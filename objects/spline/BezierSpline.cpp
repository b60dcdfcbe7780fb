/*
 * Loads a level spline from its record, moves it to world space and keeps its box. LoadFromRecord
 * takes the box stored in the record; Transform replaces it with one computed from the moved
 * points. Constructor and destructor keep the process-wide list in step with the living splines.
 */
#include "objects/spline/BezierSpline.h"

#include <algorithm>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/math/Checked.h"
#include "spatial/octree/ObjectFlags.h"

namespace {
std::vector<CBezierSpline*>& Registry() {
  static std::vector<CBezierSpline*> all;
  return all;
}

TVector3 ReadPoint(CByteReader& in) {
  TVector3 p;
  p.x = in.F32();
  p.y = in.F32();
  p.z = in.F32();
  return p;
}
}  // namespace

CBezierSpline::CBezierSpline() {
  uObjectFlags = ObjectFlags::Spline | ObjectFlags::Renderable;
  Registry().push_back(this);
}

CBezierSpline::~CBezierSpline() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<CBezierSpline*>& CBezierSpline::GetAll() { return Registry(); }

// The header is 4 + 1 + 4 + 12 + 12 + 4 = 37 bytes, read strictly in order.
bool CBezierSpline::LoadFromRecord(const uint8_t* data, size_t size) {
  if (!data || size < kRecordHeaderSize) {
    DebugPrintf("CBezierSpline: spline record of %zu bytes is shorter than its header; ignored.\n", size);
    return false;
  }
  CByteReader in(data, size);
  const int32_t id = in.I32();
  const uint8_t flag = in.U8();
  const uint32_t word = in.U32();
  TAabb bounds;
  bounds.min = ReadPoint(in);
  bounds.max = ReadPoint(in);
  const uint32_t count = in.U32();
  // Checked before the resize, so a false count cannot cause a huge allocation. Three control
  // records need 120 bytes after the header.
  if (SizeMul(count, kBezierControlRecordSize) > in.Remaining()) {
    DebugPrintf("CBezierSpline: spline record claims %u control records but holds %zu bytes; ignored.\n", count,
                in.Remaining());
    return false;
  }
  // Members change only from here on, past both checks.
  iSplineId = id;
  uFlag = flag;
  uWord = word;
  box = bounds;
  vControlPoints.resize(count);
  for (BezierControlPoint& c : vControlPoints) {
    c.point = ReadPoint(in);
    c.tangentIn = ReadPoint(in);
    c.tangentOut = ReadPoint(in);
    c.uValue = in.U32();
  }
  return true;
}

// Works in place, so a second call moves the points again. Tangents are positions and take the
// translation too.
void CBezierSpline::Transform(const TTransform& transform) {
  for (BezierControlPoint& c : vControlPoints) {
    TVector3 p;
    c.point = transform.TransformPoint(p, c.point);
    c.tangentIn = transform.TransformPoint(p, c.tangentIn);
    c.tangentOut = transform.TransformPoint(p, c.tangentOut);
  }
  RecomputeBounds();
}

void CBezierSpline::RecomputeBounds() {
  if (vControlPoints.empty()) {
    box.SetFromPoints(TVector3(0, 0, 0), TVector3(0, 0, 0));
    return;
  }
  // Starts from a real point; starting at the origin would stretch the box to it.
  box.SetFromPoints(vControlPoints[0].point, vControlPoints[0].point);
  for (const BezierControlPoint& c : vControlPoints) {
    box.AddPoint(c.point);
    box.AddPoint(c.tangentOut);
    box.AddPoint(c.tangentIn);
  }
}
