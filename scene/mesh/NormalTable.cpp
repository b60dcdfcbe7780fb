#include "scene/mesh/NormalTable.h"

#include <algorithm>
#include <cmath>
#include "platform/PlatformRandom.h"
#include <vector>

namespace {

struct D3 {
  double x, y, z;
};
D3 Unit(D3 a) {
  double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return {a.x / l, a.y / l, a.z / l};
}
D3 Mid(D3 a, D3 b) { return Unit({(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5}); }

D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Corners on the sphere, split at the arcs' midpoints; a leaf's entry is the
// outward normal of its flat facet, the point of the sphere at equal angles
// from its three corners.
void Subdivide(D3 a, D3 b, D3 c, int levels, TVector3*& out) {
  if (levels == 0) {
    D3 n = Unit(Cross(Sub(b, a), Sub(c, a)));
    if (n.x * a.x + n.y * a.y + n.z * a.z < 0.0) n = {-n.x, -n.y, -n.z};
    *out++ = TVector3(float(n.x), float(n.y), float(n.z));
    return;
  }
  D3 ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
  Subdivide(a, ab, ca, levels - 1, out);
  Subdivide(ab, b, bc, levels - 1, out);
  Subdivide(ab, bc, ca, levels - 1, out);
  Subdivide(ca, bc, c, levels - 1, out);
}

struct NormalTable {
  TVector3 entries[kNormalTableSize];
  NormalTable() {
    const double pi = 3.14159265358979323846;
    const double ry = 1.0 / std::sqrt(5.0), rr = 2.0 / std::sqrt(5.0);
    auto ring = [&](double degrees, double y) {
      double a = degrees * pi / 180.0;
      return D3{rr * std::cos(a), y, rr * std::sin(a)};
    };
    D3 south{0, -1, 0}, north{0, 1, 0};
    D3 lower[5], upper[5];
    for (int k = 0; k < 5; ++k) {
      lower[k] = ring(72.0 * k, -ry);
      upper[k] = ring(36.0 + 72.0 * k, ry);
    }
    TVector3* out = entries;
    // The unique vertex of each face comes first, so a block's first leaves
    // gather around it.
    for (int k = 0; k < 5; ++k) Subdivide(south, lower[k], lower[(k + 1) % 5], 4, out);
    for (int k = 0; k < 5; ++k) Subdivide(lower[k], upper[k], upper[(k + 4) % 5], 4, out);
    for (int k = 0; k < 5; ++k) Subdivide(upper[k], lower[(k + 1) % 5], lower[k], 4, out);
    for (int k = 0; k < 5; ++k) Subdivide(north, upper[(k + 1) % 5], upper[k], 4, out);
  }
};

const NormalTable& Table() {
  static const NormalTable table;
  return table;
}

uint16_t ScanRange(const TVector3& v, const uint16_t* candidates, size_t count) {
  const TVector3* e = Table().entries;
  float best = 0.0f;
  uint16_t bestIndex = 0;
  bool have = false;
  for (size_t i = 0; i < count; ++i) {
    const TVector3& t = e[candidates[i]];
    float dx = v.x - t.x, dy = v.y - t.y, dz = v.z - t.z;
    float d = dx * dx + dy * dy + dz * dz;
    if (!have || d < best) {
      best = d;
      bestIndex = candidates[i];
      have = true;
    }
  }
  return bestIndex;
}

// Candidate lists per cell of a cube-map grid. For a query direction d in a
// cell of centre c and angular radius rho, with the entry nearest to c at
// angle a0, the entry nearest to d lies within a0 + rho of d and so within
// a0 + 2 rho of c. The lists hold every entry within that angle plus a
// margin that covers the unit-length error of the stored floats and the
// rounding of the distances, in index order so that ties go the same way as
// in the full scan. Vectors far from unit length take the full scan, since
// there the entries' own length errors can decide.
constexpr int kGrid = 16;
struct CandidateGrid {
  std::vector<uint32_t> vStart;  // per cell, plus one
  std::vector<uint16_t> vList;

  static int Cell(double x, double y, double z) {
    double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    int face;
    double u, w, m;
    if (ax >= ay && ax >= az) {
      face = x >= 0 ? 0 : 1, m = ax, u = y, w = z;
    } else if (ay >= az) {
      face = y >= 0 ? 2 : 3, m = ay, u = x, w = z;
    } else {
      face = z >= 0 ? 4 : 5, m = az, u = x, w = y;
    }
    int i = int((u / m + 1.0) * 0.5 * kGrid), j = int((w / m + 1.0) * 0.5 * kGrid);
    i = std::clamp(i, 0, kGrid - 1);
    j = std::clamp(j, 0, kGrid - 1);
    return (face * kGrid + j) * kGrid + i;
  }
  static D3 CellPoint(int face, double u, double w) {
    switch (face) {
      case 0: return Unit({1, u, w});
      case 1: return Unit({-1, u, w});
      case 2: return Unit({u, 1, w});
      case 3: return Unit({u, -1, w});
      case 4: return Unit({u, w, 1});
      default: return Unit({u, w, -1});
    }
  }

  CandidateGrid() {
    const TVector3* e = Table().entries;
    vStart.reserve(6 * kGrid * kGrid + 1);
    for (int face = 0; face < 6; ++face)
      for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
          vStart.push_back(uint32_t(vList.size()));
          auto coord = [](int k) { return -1.0 + 2.0 * k / kGrid; };
          D3 c = CellPoint(face, coord(i) + 1.0 / kGrid, coord(j) + 1.0 / kGrid);
          double rho = 0.0;
          for (int corner = 0; corner < 4; ++corner) {
            D3 p = CellPoint(face, coord(i + (corner & 1)), coord(j + (corner >> 1)));
            rho = std::max(rho, std::acos(std::clamp(p.x * c.x + p.y * c.y + p.z * c.z, -1.0, 1.0)));
          }
          double bestDot = -2.0;
          for (uint32_t k = 0; k < kNormalTableSize; ++k)
            bestDot = std::max(bestDot, e[k].x * c.x + e[k].y * c.y + e[k].z * c.z);
          double a0 = std::acos(std::clamp(bestDot, -1.0, 1.0));
          double limit = std::cos(std::min(a0 + 2.0 * rho + 0.01, 3.14159));
          for (uint32_t k = 0; k < kNormalTableSize; ++k)
            if (e[k].x * c.x + e[k].y * c.y + e[k].z * c.z >= limit) vList.push_back(uint16_t(k));
        }
    vStart.push_back(uint32_t(vList.size()));
  }
};

const CandidateGrid& Grid() {
  static const CandidateGrid grid;
  return grid;
}

}  // namespace

const TVector3& GetTableNormal(uint16_t index) { return Table().entries[index % kNormalTableSize]; }

uint16_t QuantizeNormalLinear(const TVector3& v) {
  const TVector3* e = Table().entries;
  float best = 0.0f;
  uint16_t bestIndex = 0;
  for (uint32_t i = 0; i < kNormalTableSize; ++i) {
    float dx = v.x - e[i].x, dy = v.y - e[i].y, dz = v.z - e[i].z;
    float d = dx * dx + dy * dy + dz * dz;
    if (i == 0 || d < best) {
      best = d;
      bestIndex = uint16_t(i);
    }
  }
  return bestIndex;
}

uint16_t QuantizeNormal(const TVector3& v) {
  float len2 = v.LengthSquared();
  if (!(len2 >= 0.25f && len2 <= 4.0f)) return QuantizeNormalLinear(v);  // NaN lands here too
  const CandidateGrid& g = Grid();
  int cell = CandidateGrid::Cell(v.x, v.y, v.z);
  return ScanRange(v, g.vList.data() + g.vStart[cell], g.vStart[cell + 1] - g.vStart[cell]);
}

const TVector3& RandomQuantizedNormal() { return Table().entries[uint32_t(plat::Rand()) % kNormalTableSize]; }
