#pragma once
// Compressed-column sparse matrix of doubles with 0-based indices: the
// entries of column j are values[colStart[j] .. colStart[j+1]).
#include <cstdint>

#include "spatial/sparse/MVVector.h"

class CompColMatrix {
public:
  CompColMatrix() = default;
  // Copies the pattern and values; false (logged) when they do not form a
  // valid matrix, which is then left empty.
  bool Set(int32_t rows, int32_t cols, int32_t nonZeros, const double* values, const int32_t* rowIndex,
           const int32_t* colStart);
  // Starts are non-decreasing from 0 to the entry count and every row index
  // is in range.
  bool IsValid() const;

  // y = A x; false (logged) when the sizes do not conform.
  bool Multiply(const MV_Vector& x, MV_Vector& y) const;

  int32_t Rows() const { return iRows; }
  int32_t Cols() const { return iCols; }
  int32_t NonZeros() const { return static_cast<int32_t>(vValues.size()); }

  MV_Vector vValues;
  MV_VectorInt vRowIndex;
  MV_VectorInt vColStart;
  int32_t iRows = 0;
  int32_t iCols = 0;
};
