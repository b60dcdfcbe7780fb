/*
 * Builds ambient, directional, point and spot lights from stored descriptions and works out how
 * much of a light's colour reaches a point. CreateLight picks the class, whose constructor settles
 * the ranges, falloff factors and bounding box. Lighting then takes two calls in order:
 * GetInfluence stores a weight in fWeight, and GetColourAt scales the colour by it, taking the
 * surface normal into account for every type but ambient. The weight lives in the light itself, so
 * GetColourAt uses whatever was stored there last.
 */
#include "scene/light/Light.h"

#include "spatial/octree/ObjectFlags.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/ByteStream.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"

namespace {
constexpr float kPi = 3.14159265f;

float MaxComponent(const TVector3& c) { return std::max(c.x, std::max(c.y, c.z)); }
// An empty band gives 0 instead of a division by zero; a band of 4 gives 0.25.
float Recip(float band) { return band > 0.0f ? 1.0f / band : 0.0f; }
}  // namespace

// ---------------------------------------------------------------- description

bool LightDesc::Read(const uint8_t* d, size_t size) {
  // The last field occupies bytes 116 to 119, so kSize covers every read below. On failure the
  // description keeps its previous values.
  if (!d || size < kSize) return false;
  iType = static_cast<int32_t>(ReadU32(d));
  uFlags = ReadU32(d + 4);
  for (int i = 0; i < 3; ++i) afColour[i] = ReadF32(d + 8 + 4 * i);
  for (int r = 0; r < 3; ++r)
    transform.rot.rows[r].Set(ReadF32(d + 20 + 12 * r), ReadF32(d + 24 + 12 * r), ReadF32(d + 28 + 12 * r));
  transform.origin.Set(ReadF32(d + 56), ReadF32(d + 60), ReadF32(d + 64));
  uReserved = ReadU32(d + 68);
  fOuter = ReadF32(d + 72);
  box.min.Set(ReadF32(d + 76), ReadF32(d + 80), ReadF32(d + 84));
  box.max.Set(ReadF32(d + 88), ReadF32(d + 92), ReadF32(d + 96));
  iAttenuation = static_cast<int32_t>(ReadU32(d + 100));
  fInner = ReadF32(d + 104);
  fLengthOrAngle = ReadF32(d + 108);
  fInnerLengthOrAngle = ReadF32(d + 112);
  fPriority = ReadF32(d + 116);
  return true;
}

// Mirrors Read offset for offset, so a layout change must be made in both.
void LightDesc::Write(uint8_t d[kSize]) const {
  WriteU32(d, static_cast<uint32_t>(iType));
  WriteU32(d + 4, uFlags);
  for (int i = 0; i < 3; ++i) WriteF32(d + 8 + 4 * i, afColour[i]);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) WriteF32(d + 20 + 12 * r + 4 * c, transform.rot.rows[r][c]);
  for (int c = 0; c < 3; ++c) WriteF32(d + 56 + 4 * c, transform.origin[c]);
  WriteU32(d + 68, uReserved);
  WriteF32(d + 72, fOuter);
  for (int c = 0; c < 3; ++c) WriteF32(d + 76 + 4 * c, box.min[c]);
  for (int c = 0; c < 3; ++c) WriteF32(d + 88 + 4 * c, box.max[c]);
  WriteU32(d + 100, static_cast<uint32_t>(iAttenuation));
  WriteF32(d + 104, fInner);
  WriteF32(d + 108, fLengthOrAngle);
  WriteF32(d + 112, fInnerLengthOrAngle);
  WriteF32(d + 116, fPriority);
}

// ---------------------------------------------------------------- base

CLight::CLight(int32_t type, const TVector3& c, uint32_t flags) : iType(type), uLightFlags(flags), colour(c) {
  uObjectFlags |= ObjectFlags::Light;
}

const char* CLight::GetName() const {
  switch (iType) {
    case kLightAmbient:
      return "Light_AMBIENT";
    case kLightDirectional:
      return "Light_DIRECT";
    case kLightPoint:
      return "Light_POINT";
    case kLightSpot:
      return "Light_SPOT";
    default:
      return "Light_NULL";
  }
}

TColor CLight::DebugColour() const {
  // The negated test sends NaN to 0 along with negatives, and the cap keeps the cast defined. A
  // channel of 0.5 becomes 127.
  auto ch = [](float v) {
    float x = v * 255.0f;
    return static_cast<uint8_t>(!(x > 0.0f) ? 0.0f : (x >= 255.0f ? 255.0f : x));
  };
  return TColor(ch(colour.x), ch(colour.y), ch(colour.z), 255);
}

// The database is dereferenced here, so callers test it for null first. Both end points must be in
// the database's space, which also binds the transform given to GetInfluence when shadows are on.
bool CLight::IsOccluded(COctree* database, const TVector3& a, const TVector3& b, bool precise, uint32_t includeMask,
                        uint32_t preciseFlags) {
  RayInfo ray(a, b);
  ray.uFlags = precise ? preciseFlags : 0x1u;
  CBoundedObject* hit = nullptr;
  return database->IntersectRay(ray, &hit, includeMask, false, 0.5f, 0);
}

// ---------------------------------------------------------------- ambient

CAmbientLight::CAmbientLight(const TVector3& c, const TAabb& b, uint32_t flags, float priority)
    : CLight(kLightAmbient, c, flags) {
  box = b;
  fPriority = priority;
}

// The transform and database are not consulted, so p must be in the same space as box. Points on
// its faces count as inside.
float CAmbientLight::GetInfluence(const TVector3& p, COctree*, const TTransform&, bool, uint32_t) {
  bool inside = p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y && p.z >= box.min.z &&
                p.z <= box.max.z;
  fWeight = inside ? 1.0f : 0.0f;
  return fWeight;
}

TVector3& CAmbientLight::GetColourAt(TVector3& out, const TVector3&, const TVector3&, const TTransform&) const {
  if (!(uLightFlags & lightflag::kOn) || fWeight == 0.0f) return out.Set(0, 0, 0);
  // GetInfluence yields just 0 or 1 here, but a light selection can write a faded weight into
  // fWeight.
  if (fWeight == 1.0f) return out = colour;
  return colour.Scale(out, fWeight);
}

// ---------------------------------------------------------------- directional

CDirectionalLight::CDirectionalLight(const TVector3& c, const TTransform& t, uint32_t flags, float outerLength,
                                     float innerLength, float outerRadius, float innerRadius)
    : CLight(kLightDirectional, c, flags) {
  SetLocalTransform(t, true);
  // Without explicit ranges inner equals outer, so both bands are 0 and the weight stays full up
  // to a hard edge.
  if (!(flags & lightflag::kExplicitRanges)) {
    outerLength = innerLength = outerRadius = innerRadius = 8000.0f;
  } else {
    innerLength = std::min(innerLength, outerLength);
    innerRadius = std::min(innerRadius, outerRadius);
  }
  fOuterLength = outerLength;
  fInnerLength = innerLength;
  fOuterRadius = outerRadius;
  fInnerRadius = innerRadius;
  fOuterRadius2 = outerRadius * outerRadius;
  fInnerRadius2 = innerRadius * innerRadius;
  fRadiusBand = outerRadius - innerRadius;
  fLengthBand = outerLength - innerLength;
  fRecipRadiusBand = Recip(fRadiusBand);
  fRecipLengthBand = Recip(fLengthBand);
  box = TAabb(t.origin, t.origin);
  const float R = outerRadius;
  // The bits of i pick the corners of the block around the beam: i = 5 gives (outerLength, -R, R).
  for (int i = 0; i < 8; ++i) {
    TVector3 local((i & 1) ? outerLength : 0.0f, (i & 2) ? R : -R, (i & 4) ? R : -R), world;
    box.AddPoint(t.TransformPoint(world, local));
  }
}

float CDirectionalLight::GetInfluence(const TVector3& p, COctree* database, const TTransform& t, bool precise,
                                      uint32_t includeMask) {
  // In light space q.x is the distance along the beam and r2 the squared distance from its axis.
  TVector3 q;
  t.InverseTransformPoint(q, p);
  float r2 = q.y * q.y + q.z * q.z;
  if (q.x < 0.0f || q.x > fOuterLength || r2 > fOuterRadius2) return fWeight = 0.0f;
  float w = 1.0f;
  if ((uLightFlags & lightflag::kShadows) && database) {
    const TVector3& axis = t.rot.rows[0];
    // The ray runs back along the beam to the light's starting plane, not to its origin, because
    // the light is parallel. It starts 0.005 off p so that it does not begin on the surface being
    // lit.
    if (IsOccluded(database, p - axis * 0.005f, p - axis * q.x, precise, includeMask, 0xa1u)) w = 0.0f;
  }
  if (w > 0.0f) {
    // The two linear falloffs multiply. With radii 2 and 4 and lengths 10 and 20, a point 3 off
    // the axis and 15 along it gets 0.5 * 0.5 = 0.25.
    if (r2 > fInnerRadius2 && fRadiusBand > 0.0f) w *= 1.0f - (std::sqrt(r2) - fInnerRadius) * fRecipRadiusBand;
    if (q.x > fInnerLength && fLengthBand > 0.0f) w *= 1.0f - (q.x - fInnerLength) * fRecipLengthBand;
  }
  return fWeight = w;
}

TVector3& CDirectionalLight::GetColourAt(TVector3& out, const TVector3& n, const TVector3&,
                                         const TTransform& t) const {
  if (!(uLightFlags & lightflag::kOn) || fWeight == 0.0f) return out.Set(0, 0, 0);
  // Row 0 is the direction the light travels, so a lit surface has a negative s. For axis (1, 0,
  // 0) and unit normal (-0.6, 0.8, 0), the colour is scaled by 0.6 times the weight.
  float s = n.Dot(t.rot.rows[0]);
  if (s > 0.0f) return out.Set(0, 0, 0);
  return colour.Scale(out, -s * fWeight);
}

// ---------------------------------------------------------------- point

CPointLight::CPointLight() : CLight(kLightPoint, TVector3(0, 0, 0), lightflag::kOn) {
  box = TAabb(TVector3(0, 0, 0), TVector3(0, 0, 0));
}

CPointLight::CPointLight(const TVector3& c, const TVector3& position, uint32_t flags, float outerRange,
                         float innerRange, int32_t attenuation)
    : CLight(kLightPoint, c, flags) {
  TTransform t = TTransform::Identity();
  t.origin = position;
  SetLocalTransform(t, true);
  iAttenuation = attenuation;
  // Without explicit ranges the brightest channel sets the reach: colour (0.5, 1, 0.2) gives 10.
  // The large inner range is then cut down to the outer one, leaving no falloff band.
  if (!(flags & lightflag::kExplicitRanges)) {
    innerRange = 100000.0f;
    outerRange = 10.0f * MaxComponent(c);
  } else if (outerRange <= 0.0f) {
    outerRange = 10.0f * MaxComponent(c);
  }
  fOuterRange = outerRange;
  fInnerRange = std::min(innerRange, outerRange);
  DeriveRanges();
  box.SetAroundPoint(position, fOuterRange);
}

// Must run again whenever either range changes, or the influence tests keep using the old limits.
// Point lights fade over squared distance and spot lights over plain distance, hence the two
// reciprocals.
void CPointLight::DeriveRanges() {
  fInnerRange2 = fInnerRange * fInnerRange;
  fOuterRange2 = fOuterRange * fOuterRange;
  fRange2Diff = fOuterRange2 - fInnerRange2;
  fRecipRange2Diff = Recip(fRange2Diff);
  fRecipRangeBand = Recip(fOuterRange - fInnerRange);
}

float CPointLight::GetInfluence(const TVector3& p, COctree* database, const TTransform& t, bool precise,
                                uint32_t includeMask) {
  TVector3 toLight = t.origin - p;
  float d2 = toLight.LengthSquared();
  if (d2 > fOuterRange2) return fWeight = 0.0f;
  // A point at the light itself has no direction to cast a shadow ray along.
  float D = ApproxVectorLength(toLight);
  if ((uLightFlags & lightflag::kShadows) && database && D > 0.0f &&
      IsOccluded(database, p + toLight * (0.005f / D), t.origin, precise, includeMask, 0xa1u))
    return fWeight = 0.0f;
  float w = 1.0f;
  // Fading over squared distance needs no square root. With ranges 3 and 5, d2 = 17 gives 1 - (17
  // - 9) / 16 = 0.5.
  if (d2 > fInnerRange2) w *= 1.0f - (d2 - fInnerRange2) * fRecipRange2Diff;
  return fWeight = w;
}

TVector3& CPointLight::GetColourAt(TVector3& out, const TVector3& n, const TVector3& p, const TTransform& t) const {
  if (!(uLightFlags & lightflag::kOn) || fWeight == 0.0f) return out.Set(0, 0, 0);
  TVector3 v = p - t.origin;
  // v is not normalised, so s is the distance times the cosine of the angle, negative when the
  // surface faces the light.
  float s = n.Dot(v);
  if (s > 0.0f) return out.Set(0, 0, 0);
  float f;
  float D = ApproxVectorLength(v);
  switch (iAttenuation) {
    case 0:
    case 1:
    case 2:
    case 3:
      // A surface point on the light has no direction to it: it gets nothing
      // rather than 0 / 0.
      if (D == 0.0f) return out.Set(0, 0, 0);
      // s already holds one factor of distance, so each mode divides by one power more than its
      // falloff. Squarely facing the light at distance 4, s = -4: mode 2 gives 4 / 16, mode 3
      // gives 4 / 64, and modes 0 and 1 give 4 / 4.
      if (iAttenuation == 2)
        f = -s / v.LengthSquared() * fWeight;
      else if (iAttenuation == 3)
        f = -s / (D * D * D) * fWeight;
      else
        f = -s / D * fWeight;
      break;
    default:
      f = fWeight;
      break;
  }
  return colour.Scale(out, f);
}

// ---------------------------------------------------------------- spot

CSpotLight::CSpotLight(const TVector3& c, const TTransform& t, float outerRange, float innerRange, float coneAngle,
                       float innerConeAngle, int32_t attenuation, uint32_t flags) {
  iType = kLightSpot;
  colour = c;
  uLightFlags = flags;
  iAttenuation = attenuation;
  SetLocalTransform(t, true);
  fOuterRange = std::clamp(outerRange, 0.0f, FLT_MAX);
  fInnerRange = std::clamp(innerRange, 0.0f, fOuterRange);
  DeriveRanges();
  // Cone angles are full angles in degrees. The limit of 179 keeps the half angle below 90, where
  // the tangent is finite. Dividing by 360 halves and converts at once, so 90 becomes about 0.785
  // radians.
  float A = std::clamp(coneAngle, 1.0f, 179.0f);
  float a = std::clamp(innerConeAngle, 0.0f, A);
  fOuterHalfAngle = A * kPi / 360.0f;
  fInnerHalfAngle = a * kPi / 360.0f;
  fHalfAngleBand = fOuterHalfAngle - fInnerHalfAngle;
  fRecipHalfAngleBand = Recip(fHalfAngleBand);
  fOuterTangent = std::tan(fOuterHalfAngle);
  fInnerTangent = std::tan(fInnerHalfAngle);
  // The box grows from the apex over points sampled on the cap at fOuterRange, every 0.2 radians
  // inward from the cone's edge and around the axis.
  box = TAabb(t.origin, t.origin);
  const TVector3 &x = t.rot.rows[0], &y = t.rot.rows[1], &z = t.rot.rows[2];
  for (float theta = fOuterHalfAngle; theta > 0.0f; theta -= 0.2f)
    for (float phi = 0.0f; phi < 2.0f * kPi; phi += 0.2f)
      box.AddPoint(t.origin +
                   (x * std::cos(theta) + (y * std::cos(phi) + z * std::sin(phi)) * std::sin(theta)) * fOuterRange);
}

// GetColourAt is inherited from the point light, so the cone affects the colour through fWeight
// alone.
float CSpotLight::GetInfluence(const TVector3& p, COctree* database, const TTransform& t, bool precise,
                               uint32_t includeMask) {
  TVector3 fromLight = p - t.origin;
  float D = ApproxVectorLength(fromLight);
  if (D > fOuterRange) return fWeight = 0.0f;
  float w = 1.0f;
  // At the apex itself the direction is undefined: the point counts as
  // inside the cone and casts no shadow ray.
  if (D > 0.0f) {
    TVector3 dir = fromLight;
    dir.Normalize();
    // Rounding can push the dot product past 1, where acos returns NaN, hence the clamp. With half
    // angles of 20 and 40 degrees, an alpha of 30 gives 0.5.
    float alpha = std::acos(std::clamp(dir.Dot(t.rot.rows[0]), -1.0f, 1.0f));
    if (alpha >= fOuterHalfAngle)
      w = 0.0f;
    else if (alpha > fInnerHalfAngle)
      w = 1.0f - (alpha - fInnerHalfAngle) * fRecipHalfAngleBand;
    if (w > 0.0f && (uLightFlags & lightflag::kShadows) && database &&
        IsOccluded(database, p - fromLight * (0.005f / D), t.origin, precise, includeMask, 0xa1u))
      w = 0.0f;
  }
  // Linear in distance, unlike the point light: ranges 4 and 8 give 0.5 at distance 6, multiplied
  // onto the cone's falloff.
  if (w > 0.0f && D > fInnerRange) w *= 1.0f - (D - fInnerRange) * fRecipRangeBand;
  return fWeight = w;
}

// ---------------------------------------------------------------- factory

std::unique_ptr<CLight> CreateLight(const LightDesc& d) {
  TVector3 c(d.afColour[0], d.afColour[1], d.afColour[2]);
  // Mind the argument order: the directional light takes lengths before radii, the spot light
  // ranges before angles. Priority is passed to ambient lights alone; the other types keep 0.
  switch (d.iType) {
    case kLightAmbient:
      return std::make_unique<CAmbientLight>(c, d.box, d.uFlags, d.fPriority);
    case kLightDirectional:
      return std::make_unique<CDirectionalLight>(c, d.transform, d.uFlags, d.fLengthOrAngle, d.fInnerLengthOrAngle,
                                                 d.fOuter, d.fInner);
    case kLightPoint:
      return std::make_unique<CPointLight>(c, d.transform.origin, d.uFlags, d.fOuter, d.fInner, d.iAttenuation);
    case kLightSpot:
      return std::make_unique<CSpotLight>(c, d.transform, d.fOuter, d.fInner, d.fLengthOrAngle, d.fInnerLengthOrAngle,
                                          d.iAttenuation, d.uFlags);
    default:
      return nullptr;
  }
}

CAmbientLight& GetDefaultAmbientLight() {
  static CAmbientLight light(TVector3(0.1f, 0.1f, 0.1f),
                             TAabb(TVector3(-100000, -100000, -100000), TVector3(100000, 100000, 100000)),
                             lightflag::kOn, 0.0f);
  // A static of the scene: whatever database it joins must never delete it
  // with a level.
  light.uObjectFlags |= ObjectFlags::DoNotDelete;
  return light;
}
