#include "core/math/Scalar.h"

#include <cmath>

float WrapToRange(float v, float lo, float hi) {
  float period = hi - lo;
  // A flat range holds one value; a zero period would otherwise give NaN.
  if (period == 0.0f) return lo;
  if (!(period > 0.0f)) return v;
  if (v < lo) return v + period * std::ceil((lo - v) / period);
  if (v >= hi) return v - period * std::ceil((v - hi) / period);
  return v;
}
