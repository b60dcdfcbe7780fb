/*
 * Computes triangle normals, converts between points and triangle coordinates, and draws random
 * colours and points. TTriangle::Set stores the normal that GetCoordsOfPoint later projects along,
 * so a triangle whose corners are changed directly needs Set again. The random functions share one
 * generator, so the number and order of their draws affect what later callers get.
 */
#include "core/math/Vector.h"

#include "core/math/Scalar.h"
#include "platform/PlatformRandom.h"

TColor& RandomColor(TColor& out) {
  // r * 256 / 32767 reaches 256 only for r = 32767; that one is stored as 255.
  auto draw = [] {
    int v = plat::Rand() * 256 / plat::RandMax;
    return uint8_t(v > 255 ? 255 : v);
  };
  out.b = draw();
  out.g = draw();
  out.r = draw();
  out.a = 255;
  return out;
}

TVector3& ComputeTriangleNormal(TVector3& out, const TVector3& a, const TVector3& b, const TVector3& c) {
  out = Cross(c - a, b - a);
  float len = out.Length();
  if (len != 0.0f) out.DivideInPlace(len);
  return out;
}

TVector3& TriangleBarycentricPoint(TVector3& out, const float uv[2], const TVector3& a, const TVector3& b,
                                   const TVector3& c) {
  out = a + (b - a) * uv[0] + (c - a) * uv[1];
  return out;
}

TTriangle& TTriangle::Set(const TVector3& pa, const TVector3& pb, const TVector3& pc, bool normalize) {
  a = pa;
  b = pb;
  c = pc;
  normal = Cross(pc - pa, pb - pa);
  if (normalize) {
    float len = normal.Length();
    if (len != 0.0f) normal.DivideInPlace(len);
  }
  return *this;
}

bool TriangleCoordsOfPoint(float out[2], const TVector3& p, const TVector3& a, const TVector3& b, const TVector3& c,
                           const TVector3& n) {
  // Cramer's rule on the columns n, a − b, a − c for p + n·t = a + u(b − a) + v(c − a).
  TVector3 e1 = a - b, e2 = a - c, r = a - p;
  // With a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0), n = (0, 0, -1) and p = (0.25, 0.5, 3), det
  // is -1 and the result is u = 0.25, v = 0.5.
  float det = Dot(n, Cross(e1, e2));
  out[0] = out[1] = 0.0f;
  if (det == 0.0f) return false;
  out[0] = Dot(n, Cross(r, e2)) / det;
  out[1] = Dot(n, Cross(e1, r)) / det;
  return true;
}

float* TTriangle::GetCoordsOfPoint(float out[2], const TVector3& p) const {
  // The normal's length cancels in the division, so Set need not have normalised it.
  TriangleCoordsOfPoint(out, p, a, b, c, normal);
  return out;
}

TVector3& TAabb::RandomPoint(TVector3& out) const {
  const float scale = 1.0f / float(plat::RandMax);
  out.z = min.z + (max.z - min.z) * float(plat::Rand()) * scale;
  out.y = min.y + (max.y - min.y) * float(plat::Rand()) * scale;
  out.x = min.x + (max.x - min.x) * float(plat::Rand()) * scale;
  return out;
}

TVector3& TAabb::WrapPoint(TVector3& out, const TVector3& p) const {
  // On an axis from 0 to 10, 12 becomes 2 and -3 becomes 7. All three values are computed before
  // Set writes, so out may be p.
  out.Set(WrapToRange(p.x, min.x, max.x), WrapToRange(p.y, min.y, max.y), WrapToRange(p.z, min.z, max.z));
  return out;
}
