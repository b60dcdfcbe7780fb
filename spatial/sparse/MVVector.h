#pragma once
// Dense vectors for the sparse solver: doubles for values, 32-bit integers
// for indices. A reference vector views storage it does not own and keeps
// its size. Every dimension error is logged and reported to the caller; the
// solver turns it into a failed solve instead of ending the program.
#include <cstddef>
#include <cstdint>

template <typename T>
class TMVVector {
public:
  TMVVector() = default;
  explicit TMVVector(size_t n) { newsize(n); }
  // A view of n elements at data.
  TMVVector(T* data, size_t n) : pData(data), uSize(n), bRef(true) {}
  TMVVector(const TMVVector& o) { *this = o; }
  TMVVector& operator=(const TMVVector& o) {
    Assign(o);
    return *this;
  }
  ~TMVVector() {
    if (!bRef) delete[] pData;
  }

  // Contents are not kept when the size changes. False (logged) on a
  // reference.
  bool newsize(size_t n);
  // False (logged) when a reference would change size; overlapping storage
  // is copied safely.
  bool Assign(const TMVVector& o);
  void Fill(T value) {
    for (size_t i = 0; i < uSize; ++i) pData[i] = value;
  }

  size_t size() const { return uSize; }
  bool IsReference() const { return bRef; }
  T& operator[](size_t i) { return pData[i]; }
  const T& operator[](size_t i) const { return pData[i]; }
  T* data() { return pData; }
  const T* data() const { return pData; }

private:
  T* pData = nullptr;
  size_t uSize = 0;
  bool bRef = false;
};

using MV_Vector = TMVVector<double>;
using MV_VectorInt = TMVVector<int32_t>;

// In-place arithmetic; false (logged) on a length mismatch, the target
// unchanged.
void Scale(MV_Vector& x, double s);
bool AddInPlace(MV_Vector& x, const MV_Vector& y);
bool SubtractInPlace(MV_Vector& x, const MV_Vector& y);
// x += a·y
bool AddScaled(MV_Vector& x, double a, const MV_Vector& y);
// False (logged) on a length mismatch; out is then 0.
bool dot(const MV_Vector& x, const MV_Vector& y, double& out);
double norm(const MV_Vector& x);
