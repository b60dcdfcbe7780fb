/*
 * Implements the dense vector's storage and the arithmetic the solver runs on it. Assign goes
 * through newsize for a vector that owns its storage, but writes through to the viewed memory for
 * a reference. The binary operations compare lengths before touching any element.
 */
#include "spatial/sparse/MVVector.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/DebugLog.h"

template <typename T>
bool TMVVector<T>::newsize(size_t n) {
  if (bRef) {
    DebugPrintf("MV_Vector::newsize can't operator on references.\n");
    return false;
  }
  // At an unchanged size the contents stay as they are; only a real change gives zeroed elements.
  if (n == uSize) return true;
  T* fresh = n ? new (std::nothrow) T[n]() : nullptr;
  if (n && !fresh) {
    DebugPrintf("Error : NULL pointer in operator= \n");
    return false;
  }
  // The old storage is released only after the new allocation succeeded, so a failure leaves the
  // vector intact.
  delete[] pData;
  pData = fresh;
  uSize = n;
  return true;
}

template <typename T>
bool TMVVector<T>::Assign(const TMVVector& o) {
  if (this == &o) return true;
  if (bRef) {
    if (o.uSize != uSize) {
      DebugPrintf("MV_VectorRef::operator=  non-conformant assignment.\n");
      return false;
    }
  } else if (!newsize(o.uSize)) {
    return false;
  }
  // memmove rather than memcpy, because two references may view overlapping ranges.
  if (uSize) std::memmove(pData, o.pData, uSize * sizeof(T));
  return true;
}

// The member templates are defined in this source file, so another element type needs its own
// instantiation here to link.
template class TMVVector<double>;
template class TMVVector<int32_t>;

void Scale(MV_Vector& x, double s) {
  for (size_t i = 0; i < x.size(); ++i) x[i] *= s;
}

bool AddInPlace(MV_Vector& x, const MV_Vector& y) {
  if (x.size() != y.size()) {
    DebugPrintf("Incompatible vector lengths in +.\n");
    return false;
  }
  for (size_t i = 0; i < x.size(); ++i) x[i] += y[i];
  return true;
}

bool SubtractInPlace(MV_Vector& x, const MV_Vector& y) {
  if (x.size() != y.size()) {
    DebugPrintf("Incompatible vector lengths in -.\n");
    return false;
  }
  for (size_t i = 0; i < x.size(); ++i) x[i] -= y[i];
  return true;
}

bool AddScaled(MV_Vector& x, double a, const MV_Vector& y) {
  if (x.size() != y.size()) {
    DebugPrintf("Incompatible vector lengths in +.\n");
    return false;
  }
  double* px = x.data();
  const double* py = y.data();
  for (size_t i = 0, n = x.size(); i < n; ++i) px[i] += a * py[i];
  return true;
}

bool dot(const MV_Vector& x, const MV_Vector& y, double& out) {
  out = 0.0;
  if (x.size() != y.size()) {
    DebugPrintf("Incompatible dimensions in dot(). \n");
    return false;
  }
  double s = 0.0;
  const double* px = x.data();
  const double* py = y.data();
  for (size_t i = 0, n = x.size(); i < n; ++i) s += px[i] * py[i];
  out = s;
  return true;
}

double norm(const MV_Vector& x) {
  double s = 0.0;
  for (size_t i = 0; i < x.size(); ++i) s += x[i] * x[i];
  return std::sqrt(s);
}
