/*
 * Builds, checks and applies a compressed-column matrix. Set copies the caller's arrays and then
 * runs IsValid on the copy, so Multiply can walk the entries without checking each index. The
 * arrays are public, so code that fills them directly has to keep the same rules.
 */
#include "spatial/sparse/CompColMatrix.h"

#include "core/DebugLog.h"

bool CompColMatrix::Set(int32_t rows, int32_t cols, int32_t nonZeros, const double* values,
                        const int32_t* rowIndex, const int32_t* colStart) {
  auto clear = [this] {
    iRows = iCols = 0;
    vValues.newsize(0);
    vRowIndex.newsize(0);
    vColStart.newsize(0);
  };
  // Clearing first means a refused call also drops the previous matrix. A cleared matrix has no
  // column starts, so IsValid is false for it.
  clear();
  if (rows < 0 || cols < 0 || nonZeros < 0 || (nonZeros > 0 && (!values || !rowIndex)) || !colStart) {
    DebugPrintf("CompColMatrix: bad dimensions.\n");
    return false;
  }
  vValues.newsize(static_cast<size_t>(nonZeros));
  vRowIndex.newsize(static_cast<size_t>(nonZeros));
  // One start more than there are columns: the last marks the end of the final column.
  vColStart.newsize(static_cast<size_t>(cols) + 1);
  for (int32_t i = 0; i < nonZeros; ++i) {
    vValues[static_cast<size_t>(i)] = values[i];
    vRowIndex[static_cast<size_t>(i)] = rowIndex[i];
  }
  for (int32_t j = 0; j <= cols; ++j) vColStart[static_cast<size_t>(j)] = colStart[j];
  iRows = rows;
  iCols = cols;
  if (IsValid()) return true;
  DebugPrintf("CompColMatrix: bad column starts or row indices.\n");
  clear();
  return false;
}

bool CompColMatrix::IsValid() const {
  if (vColStart.size() != static_cast<size_t>(iCols) + 1 || vRowIndex.size() != vValues.size()) return false;
  // With both ends pinned, non-decreasing starts keep every column's range inside the entry
  // arrays.
  if (vColStart[0] != 0 || vColStart[static_cast<size_t>(iCols)] != NonZeros()) return false;
  for (int32_t j = 0; j < iCols; ++j)
    if (vColStart[static_cast<size_t>(j)] > vColStart[static_cast<size_t>(j) + 1]) return false;
  for (size_t e = 0; e < vRowIndex.size(); ++e)
    if (vRowIndex[e] < 0 || vRowIndex[e] >= iRows) return false;
  return true;
}

bool CompColMatrix::Multiply(const MV_Vector& x, MV_Vector& y) const {
  if (x.size() != static_cast<size_t>(iCols) || y.size() != static_cast<size_t>(iRows)) {
    DebugPrintf("Error in CompCol Matvec -- incompatible dimensions.\n");
    return false;
  }
  // Columns scatter into y, so it must start at 0 and must not be x itself.
  y.Fill(0.0);
  const double* val = vValues.data();
  const int32_t* row = vRowIndex.data();
  const int32_t* start = vColStart.data();
  const double* px = x.data();
  double* py = y.data();
  for (int32_t j = 0; j < iCols; ++j) {
    const double xj = px[j];
    for (int32_t e = start[j]; e < start[j + 1]; ++e) py[row[e]] += val[e] * xj;
  }
  return true;
}
