// The eight-lane form of CConvexVolume::ClassifyBox, for processors with
// 256-bit vectors and lane permutes: the same products, sums and
// comparisons as the four-lane form, half as many instructions, and the
// edges beyond the plane groups as two products each instead of three.
// Only this function is compiled for them, so the program as a whole still
// runs on any x86-64.
#include "spatial/convex/ConvexVolume.h"

#if defined(CONVEX_WIDE_LANES)

#include <immintrin.h>

#include <cstdint>

namespace {

bool DetectWide() {
  __builtin_cpu_init();
  // Also false when the operating system does not save the 256-bit registers.
  return __builtin_cpu_supports("avx2");
}

}  // namespace

bool HasWideVolumeLanes() {
  static const bool s_bWide = DetectWide();
  return s_bWide;
}

// No fused multiply-add here: the products must be rounded before they are
// summed, as in the rule. Each axis is finished before the next is begun,
// which keeps every value in a register.
__attribute__((target("avx2"))) int CConvexVolume::ClassifyBoxWide(const TAabb& box) const {
  const float* b = &box.min.x;
  // The bounds tests as comparisons of eight lanes, see boundsPass.
  const __m256 flipMax = _mm256_castsi256_ps(_mm256_setr_epi32(0, 0, 0, 0, 0, INT32_MIN, INT32_MIN, INT32_MIN));
  const __m256 corners = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(b)), _mm_loadu_ps(b + 2), 1);
  const __m256 signed8 = _mm256_xor_ps(corners, flipMax);
  // A box reaching to infinity (a lane at −∞ here) is left to the rule, see
  // VolumeLaneQuad, and so is one that covers the bounds: one test of these
  // and of the bounds in the common case.
  const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
  const __m256 passLanes = _mm256_and_ps(_mm256_cmp_ps(signed8, _mm256_load_ps(boundsPass), _CMP_LE_OQ),
                                         _mm256_cmp_ps(signed8, _mm256_set1_ps(-__builtin_inff()), _CMP_NEQ_OQ));
  const __m256 coverLanes = _mm256_cmp_ps(signed8, _mm256_load_ps(boundsCover), _CMP_LE_OQ);
  // testc: true when every lane of the comparison is set.
  if ((_mm256_testc_ps(passLanes, all) ^ 1) | _mm256_testc_ps(coverLanes, all)) {
    const __m256 overlapLanes = _mm256_cmp_ps(signed8, _mm256_load_ps(boundsPass), _CMP_LE_OQ);
    return _mm256_testc_ps(overlapLanes, all) ? ClassifyBoxByRule(box) : -1;
  }

  const __m256 x0 = _mm256_broadcast_ss(b), y0 = _mm256_broadcast_ss(b + 1), z0 = _mm256_broadcast_ss(b + 2);
  const __m256 x1 = _mm256_broadcast_ss(b + 3), y1 = _mm256_broadcast_ss(b + 4), z1 = _mm256_broadcast_ss(b + 5);
  __m256 outside = _mm256_setzero_ps(), notInside = _mm256_setzero_ps();
  for (const VolumeLaneGroup* g = wideGroups.data(), *end = g + wideGroups.size(); g < end; ++g) {
    __m256 n = _mm256_load_ps(g->nx);
    __m256 p = _mm256_mul_ps(n, x0), q = _mm256_mul_ps(n, x1);
    __m256 nearSum = _mm256_min_ps(p, q), farSum = _mm256_max_ps(p, q);
    n = _mm256_load_ps(g->ny);
    p = _mm256_mul_ps(n, y0);
    q = _mm256_mul_ps(n, y1);
    nearSum = _mm256_add_ps(nearSum, _mm256_min_ps(p, q));
    farSum = _mm256_add_ps(farSum, _mm256_max_ps(p, q));
    n = _mm256_load_ps(g->nz);
    p = _mm256_mul_ps(n, z0);
    q = _mm256_mul_ps(n, z1);
    nearSum = _mm256_add_ps(nearSum, _mm256_min_ps(p, q));
    farSum = _mm256_add_ps(farSum, _mm256_max_ps(p, q));
    outside = _mm256_or_ps(outside, _mm256_cmp_ps(nearSum, _mm256_load_ps(g->nearLimit), _CMP_GT_OQ));
    notInside = _mm256_or_ps(notInside, _mm256_cmp_ps(farSum, _mm256_load_ps(g->farLimit), _CMP_GE_OQ));
  }
  for (const VolumeEdgeGroup& e : wideEdgeGroups) {
    const __m256 u = _mm256_permutevar8x32_ps(corners, _mm256_load_si256(reinterpret_cast<const __m256i*>(e.u)));
    const __m256 v = _mm256_permutevar8x32_ps(corners, _mm256_load_si256(reinterpret_cast<const __m256i*>(e.v)));
    const __m256 sum = _mm256_add_ps(_mm256_mul_ps(_mm256_load_ps(e.a), u), _mm256_mul_ps(_mm256_load_ps(e.b), v));
    outside = _mm256_or_ps(outside, _mm256_cmp_ps(sum, _mm256_load_ps(e.limit), _CMP_GT_OQ));
  }
  // Arithmetic, not a branch: "inside" is as good as random along a walk,
  // and eight lanes at a time all edges cost less than a mispredicted exit.
  const int inside = _mm256_testz_ps(notInside, notInside), out = _mm256_testz_ps(outside, outside) ^ 1;
  return inside - ((inside ^ 1) & out);
}

#else

bool HasWideVolumeLanes() { return false; }

#endif
