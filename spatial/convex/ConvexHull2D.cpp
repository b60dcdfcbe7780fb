#include <cfloat>
#include <cmath>
#include <iterator>
#include <vector>

#include "spatial/convex/ConvexVolume.h"

namespace {

struct SortedPoint {
  double angle;
  float dist2;
  int index;
};

}  // namespace

void ConvexHull2D(const float* pts, int n, std::vector<int>& out) {
  out.clear();
  if (!pts || n < 3) return;
  // Lowest y, then lowest x; strict compares keep the first of duplicates.
  int pivot = -1;
  float bestY = FLT_MAX, bestX = FLT_MAX;
  for (int i = 0; i < n; ++i) {
    float x = pts[2 * i], y = pts[2 * i + 1];
    if (y < bestY || (y == bestY && x < bestX)) {
      pivot = i;
      bestY = y;
      bestX = x;
    }
  }
  if (pivot < 0) return;  // every coordinate NaN or infinite
  const float px = pts[2 * pivot], py = pts[2 * pivot + 1];

  // Camera volumes hull eight corners every frame: small inputs sort on
  // the stack so that no frame allocates.
  SortedPoint local[32];
  std::vector<SortedPoint> heap;
  SortedPoint* sorted = local;
  if (size_t(n) + 1 > std::size(local)) {
    heap.resize(size_t(n) + 1);
    sorted = heap.data();
  }
  size_t count = 0;
  for (int i = 0; i < n; ++i) {
    float dx = pts[2 * i] - px, dy = pts[2 * i + 1] - py;
    float d2 = dx * dx + dy * dy;
    if (d2 == 0.0f) continue;
    double angle = std::atan2(double(dy), double(dx));
    size_t k = 0;
    for (; k < count; ++k) {
      if (std::fabs(sorted[k].angle - angle) < 0.00001) break;
      if (sorted[k].angle > angle) break;
    }
    if (k < count && std::fabs(sorted[k].angle - angle) < 0.00001) {
      // On one ray from the pivot only the farther point can be on the hull.
      if (d2 > sorted[k].dist2) {
        sorted[k].index = i;
        sorted[k].dist2 = d2;
      }
      continue;
    }
    for (size_t m = count; m > k; --m) sorted[m] = sorted[m - 1];
    sorted[k] = SortedPoint{angle, d2, i};
    ++count;
  }
  sorted[count++] = SortedPoint{0.0, 0.0f, pivot};
  if (count < 3) return;

  // Stack kept with its top at the back; reversed at the end so the hull
  // reads clockwise from the front.
  std::vector<int>& stack = out;
  stack.push_back(pivot);
  stack.push_back(sorted[0].index);
  stack.push_back(sorted[1].index);
  for (size_t k = 2; k < count;) {
    int P = sorted[k].index;
    if (stack.size() < 2) {
      stack.push_back(P);
      ++k;
      continue;
    }
    int T = stack[stack.size() - 1], S = stack[stack.size() - 2];
    float tx = pts[2 * T], ty = pts[2 * T + 1];
    float cross = (pts[2 * S + 1] - ty) * (pts[2 * P] - tx) - (pts[2 * P + 1] - ty) * (pts[2 * S] - tx);
    if (cross > 0.0f) {
      stack.push_back(P);
      ++k;
    } else {
      stack.pop_back();
    }
  }
  for (size_t a = 0, b = stack.size() - 1; a < b; ++a, --b) std::swap(stack[a], stack[b]);
}
