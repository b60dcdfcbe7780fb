// Feeds arbitrary bytes to the spline record reader, then places the
// spline so every control record it took is read again.
#include <cstdint>

#include "objects/spline/BezierSpline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBezierSpline spline;
  if (!spline.LoadFromRecord(data, size)) return 0;
  TTransform t = TTransform::Identity();
  t.origin = TVector3(1, 2, 3);
  spline.Transform(t);
  return 0;
}
