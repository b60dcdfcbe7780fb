#include "spatial/convex/ConvexVolume.h"

const std::vector<int>& ClipPolygonToPlanes(std::vector<TVector3>& V, const std::vector<ClipPlane>& planes) {
  // Work storage kept for the program's life: decals clip many polygons per
  // frame and this keeps the steady state free of allocation.
  static std::vector<int> bufA, bufB;
  bufA.clear();
  bufB.clear();
  for (int i = 0; i < int(V.size()); ++i) bufA.push_back(i);
  if (planes.empty()) return bufA;

  std::vector<int>* src = &bufA;
  std::vector<int>* dst = &bufB;
  for (size_t p = 0; p < planes.size(); ++p) {
    if (p > 0) std::swap(src, dst);
    dst->clear();
    if (src->size() < 3) continue;
    const ClipPlane& pl = planes[p];
    auto value = [&](int idx) {
      const TVector3& v = V[size_t(idx)];
      return pl.nx * v.x + pl.ny * v.y + pl.nz * v.z + pl.d;
    };
    int prev = src->back();
    float dp = value(prev);
    for (int cur : *src) {
      float dc = value(cur);
      bool prevIn = dp < 0.0f, curIn = dc < 0.0f;
      if (prevIn != curIn) {
        TVector3 hit;
        // Copies first: push_back may move V's storage.
        TVector3 a = V[size_t(prev)], b = V[size_t(cur)];
        LerpVectors(hit, a, b, dp / (dp - dc));
        V.push_back(hit);
        dst->push_back(int(V.size()) - 1);
      }
      if (curIn) dst->push_back(cur);
      prev = cur;
      dp = dc;
    }
  }
  return *dst;
}
