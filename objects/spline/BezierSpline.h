#pragma once
// A level's Bezier curve: control points with their two tangent points,
// kept as data (nothing here evaluates the curve), placed in world space
// and bounded so octree queries can find it (flag Spline). Every spline is
// also listed process-wide from construction to destruction.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector.h"
#include "spatial/octree/BoundedObject.h"

struct BezierControlPoint {
  TVector3 point{0, 0, 0};
  // Absolute positions, not directions.
  TVector3 tangentIn{0, 0, 0};
  TVector3 tangentOut{0, 0, 0};
  // Carried with the point, not interpreted.
  uint32_t uValue = 0;
};

constexpr size_t kBezierControlRecordSize = 40;

class CBezierSpline : public CBoundedObject {
public:
  static constexpr size_t kRecordHeaderSize = 37;

  CBezierSpline();
  ~CBezierSpline() override;

  // A level record of type 1014. False, logged, and nothing changed when
  // the record is shorter than its header or than its count of control
  // records says.
  bool LoadFromRecord(const uint8_t* data, size_t size);
  // Carries every control and tangent point to world space, then rebounds.
  void Transform(const TTransform& transform);
  // The box around every control and tangent point; the zero box around
  // the origin without points.
  void RecomputeBounds();

  void Render(CRenderManager*) override {}

  int32_t GetSplineId() const { return iSplineId; }
  uint8_t GetFlag() const { return uFlag; }
  uint32_t GetWord() const { return uWord; }
  const std::vector<BezierControlPoint>& GetControlPoints() const { return vControlPoints; }

  // The splines alive now, in construction order.
  static const std::vector<CBezierSpline*>& GetAll();

private:
  int32_t iSplineId = -1;
  uint8_t uFlag = 0;
  uint32_t uWord = 0;
  std::vector<BezierControlPoint> vControlPoints;
};
