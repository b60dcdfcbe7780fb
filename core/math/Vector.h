#pragma once
// The smallest value types of the engine: vectors, packed colours, triangles
// and axis-aligned boxes. World space is right-handed, X forward, Y left,
// Z up. Operations that produce a value write it into a caller's output and
// return that output so calls chain. Degenerate cases are tested against
// exactly 0, never an epsilon, because callers rely on bit-exact behaviour.
#include <cmath>
#include <cstdint>
#include <type_traits>

struct TVector3 {
  float x, y, z;

  TVector3() = default;
  constexpr TVector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

  TVector3& Set(float ax, float ay, float az) {
    x = ax;
    y = ay;
    z = az;
    return *this;
  }
  TVector3& Assign(const TVector3& o) { return *this = o; }
  TVector3& Subtract(TVector3& out, const TVector3& o) const {
    out.Set(x - o.x, y - o.y, z - o.z);
    return out;
  }
  TVector3& Add(TVector3& out, const TVector3& o) const {
    out.Set(x + o.x, y + o.y, z + o.z);
    return out;
  }
  TVector3& AddInPlace(const TVector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  // No zero test: callers divide only by values they know are not zero.
  TVector3& DivideInPlace(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  TVector3& Scale(TVector3& out, float s) const {
    out.Set(x * s, y * s, z * s);
    return out;
  }
  float Dot(const TVector3& o) const { return x * o.x + y * o.y + z * o.z; }
  float LengthSquared() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  TVector3& Cross(TVector3& out, const TVector3& o) const {
    out.Set(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    return out;
  }
  // False, and the vector unchanged, only when the length is exactly 0.
  bool Normalize() {
    float len = Length();
    if (len == 0.0f) return false;
    x /= len;
    y /= len;
    z /= len;
    return true;
  }
  bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

inline TVector3 operator+(const TVector3& a, const TVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline TVector3 operator-(const TVector3& a, const TVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline TVector3 operator-(const TVector3& a) { return {-a.x, -a.y, -a.z}; }
inline TVector3 operator*(const TVector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline TVector3 operator*(float s, const TVector3& a) { return {a.x * s, a.y * s, a.z * s}; }
inline TVector3& operator+=(TVector3& a, const TVector3& b) { return a.AddInPlace(b); }
inline TVector3& operator-=(TVector3& a, const TVector3& b) {
  a.x -= b.x;
  a.y -= b.y;
  a.z -= b.z;
  return a;
}
inline TVector3& operator*=(TVector3& a, float s) {
  a.x *= s;
  a.y *= s;
  a.z *= s;
  return a;
}
inline bool operator==(const TVector3& a, const TVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline float Dot(const TVector3& a, const TVector3& b) { return a.Dot(b); }
inline TVector3 Cross(const TVector3& a, const TVector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Stands in for a square root wherever a rough length will do: the largest
// absolute component plus a quarter of the other two. Exact on the axes,
// about 13% short on a cube diagonal, at most about 6% long.
inline float ApproxVectorLength(const TVector3& v) {
  float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
  float sum = ax + ay + az;
  float big = ax > ay ? (ax > az ? ax : az) : (ay > az ? ay : az);
  return big + 0.25f * (sum - big);
}

inline TVector3& LerpVectors(TVector3& out, TVector3 a, TVector3 b, float t) {
  out.Set(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return out;
}

// One 32-bit colour read as 0xAARRGGBB; on this little-endian layout the
// bytes lie blue, green, red, alpha, which is what the device expects.
struct TColor {
  uint8_t b, g, r, a;

  TColor() = default;
  constexpr explicit TColor(uint32_t argb)
      : b(uint8_t(argb)), g(uint8_t(argb >> 8)), r(uint8_t(argb >> 16)), a(uint8_t(argb >> 24)) {}
  constexpr TColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : b(blue), g(green), r(red), a(alpha) {}

  constexpr uint32_t GetPacked() const {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
  }
  TColor& SetPacked(uint32_t argb) { return *this = TColor(argb); }

  // Adds the red, green and blue bytes of a packed colour, each capped at
  // 255; alpha is kept.
  TColor& AddClamped(uint32_t argb) {
    unsigned nr = r + ((argb >> 16) & 0xFF), ng = g + ((argb >> 8) & 0xFF), nb = b + (argb & 0xFF);
    r = uint8_t(nr > 255 ? 255 : nr);
    g = uint8_t(ng > 255 ? 255 : ng);
    b = uint8_t(nb > 255 ? 255 : nb);
    return *this;
  }
  constexpr uint16_t ToRGB565() const {
    return uint16_t(((r & 0xF8) << 8) | ((g >> 2) << 5) | (b >> 3));
  }
};
inline bool operator==(const TColor& p, const TColor& q) { return p.GetPacked() == q.GetPacked(); }

// Blue, green and red from three draws of the program's generator; alpha 255.
TColor& RandomColor(TColor& out);

TVector3& ComputeTriangleNormal(TVector3& out, const TVector3& a, const TVector3& b, const TVector3& c);
// out = a + u·(b − a) + v·(c − a) for uv = (u, v) in uv.x, uv.y.
TVector3& TriangleBarycentricPoint(TVector3& out, const float uv[2], const TVector3& a, const TVector3& b,
                                   const TVector3& c);

struct TTriangle {
  TVector3 a, b, c;
  TVector3 normal;

  // normal = (c − a) × (b − a): it faces the side from which a, b, c run
  // clockwise. Normalised on request unless its length is exactly 0.
  TTriangle& Set(const TVector3& pa, const TVector3& pb, const TVector3& pc, bool normalize);
  // Triangle coordinates (u, v) of p projected onto the triangle's plane
  // along its normal: p' = a + u·(b − a) + v·(c − a). Points outside the
  // triangle get coordinates outside [0, 1]; a degenerate triangle gives 0, 0.
  float* GetCoordsOfPoint(float out[2], const TVector3& p) const;
};

// Solves p + n·t = a + u·(b − a) + v·(c − a) for u and v; false (and 0, 0)
// when the triangle is degenerate or n lies in its plane.
bool TriangleCoordsOfPoint(float out[2], const TVector3& p, const TVector3& a, const TVector3& b, const TVector3& c,
                           const TVector3& n);

struct TAabb {
  TVector3 min, max;

  TAabb() = default;
  constexpr TAabb(const TVector3& mn, const TVector3& mx) : min(mn), max(mx) {}

  TAabb& SetFromPoints(const TVector3& p, const TVector3& q) {
    min.Set(p.x < q.x ? p.x : q.x, p.y < q.y ? p.y : q.y, p.z < q.z ? p.z : q.z);
    max.Set(p.x > q.x ? p.x : q.x, p.y > q.y ? p.y : q.y, p.z > q.z ? p.z : q.z);
    return *this;
  }
  TAabb& SetAroundPoint(const TVector3& centre, float half) {
    min.Set(centre.x - half, centre.y - half, centre.z - half);
    max.Set(centre.x + half, centre.y + half, centre.z + half);
    return *this;
  }
  TAabb& SetFromTriangle(const TVector3& a, const TVector3& b, const TVector3& c) {
    SetFromPoints(a, b);
    return AddPoint(c);
  }
  // a wins ties, so the result is bit-identical to a where they agree.
  TAabb& SetUnion(const TAabb& a, const TAabb& b) {
    TAabb r;
    r.min.Set(b.min.x < a.min.x ? b.min.x : a.min.x, b.min.y < a.min.y ? b.min.y : a.min.y,
              b.min.z < a.min.z ? b.min.z : a.min.z);
    r.max.Set(b.max.x > a.max.x ? b.max.x : a.max.x, b.max.y > a.max.y ? b.max.y : a.max.y,
              b.max.z > a.max.z ? b.max.z : a.max.z);
    return *this = r;
  }
  TAabb& Union(const TAabb& o) { return SetUnion(*this, o); }
  float UnionVolumeGrowth(const TAabb& o) const {
    TAabb u;
    u.SetUnion(*this, o);
    return u.Volume() - Volume();
  }
  TAabb& AddPoint(const TVector3& p) {
    if (p.x < min.x) min.x = p.x;
    if (p.y < min.y) min.y = p.y;
    if (p.z < min.z) min.z = p.z;
    if (p.x > max.x) max.x = p.x;
    if (p.y > max.y) max.y = p.y;
    if (p.z > max.z) max.z = p.z;
    return *this;
  }
  // out is written in any case; true only when every extent is above 0, so
  // boxes that merely touch do not intersect.
  bool Intersection(const TAabb& o, TAabb& out) const {
    out.min.Set(min.x > o.min.x ? min.x : o.min.x, min.y > o.min.y ? min.y : o.min.y,
                min.z > o.min.z ? min.z : o.min.z);
    out.max.Set(max.x < o.max.x ? max.x : o.max.x, max.y < o.max.y ? max.y : o.max.y,
                max.z < o.max.z ? max.z : o.max.z);
    return out.max.x - out.min.x > 0.0f && out.max.y - out.min.y > 0.0f && out.max.z - out.min.z > 0.0f;
  }
  // Half-open on purpose: a box touching this box's maximum face does not
  // overlap, one touching its minimum face does, so a point on a shared
  // octree boundary belongs to exactly one cell.
  bool Overlaps(const TAabb& o) const {
    return o.min.x < max.x && o.max.x >= min.x && o.min.y < max.y && o.max.y >= min.y && o.min.z < max.z &&
           o.max.z >= min.z;
  }
  bool Contains(const TAabb& o) const {
    return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && max.x >= o.max.x && max.y >= o.max.y &&
           max.z >= o.max.z;
  }
  float Volume() const { return (max.x - min.x) * (max.y - min.y) * (max.z - min.z); }
  TAabb& Translate(const TVector3& v) {
    min += v;
    max += v;
    return *this;
  }
  TAabb& Expand(const TVector3& v) {
    min -= v;
    max += v;
    return *this;
  }
  // f = (1, 1, 1) doubles every extent about the centre.
  TAabb& ExpandByFraction(const TVector3& f) {
    return Expand(TVector3(0.5f * f.x * (max.x - min.x), 0.5f * f.y * (max.y - min.y), 0.5f * f.z * (max.z - min.z)));
  }
  // bits: 1 takes max.x, 2 max.y, 4 max.z.
  TVector3& GetCorner(TVector3& out, unsigned bits) const {
    out.Set((bits & 1) ? max.x : min.x, (bits & 2) ? max.y : min.y, (bits & 4) ? max.z : min.z);
    return out;
  }
  TVector3& SelectCorner(TVector3& out, bool useMaxX, bool useMaxY, bool useMaxZ) const {
    out.Set(useMaxX ? max.x : min.x, useMaxY ? max.y : min.y, useMaxZ ? max.z : min.z);
    return out;
  }
  TVector3 GetCentre() const {
    return {0.5f * (min.x + max.x), 0.5f * (min.y + max.y), 0.5f * (min.z + max.z)};
  }
  // Draws z, then y, then x from the program's generator.
  TVector3& RandomPoint(TVector3& out) const;
  // Each coordinate of p wrapped periodically into [min, max] of its axis.
  TVector3& WrapPoint(TVector3& out, const TVector3& p) const;
};

static_assert(sizeof(TVector3) == 12 && std::is_trivially_copyable_v<TVector3> && std::is_trivial_v<TVector3>);
static_assert(sizeof(TColor) == 4 && std::is_trivially_copyable_v<TColor> && std::is_trivial_v<TColor>);
static_assert(sizeof(TTriangle) == 48 && std::is_trivially_copyable_v<TTriangle>);
static_assert(sizeof(TAabb) == 24 && std::is_trivially_copyable_v<TAabb> && std::is_trivial_v<TAabb>);
