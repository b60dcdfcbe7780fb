#pragma once
// Lights: placed nodes of the transform hierarchy that are also objects of
// the spatial database, so that they follow what carries them and are found
// by box. Each type knows how strongly it reaches a point (its influence,
// kept in the light as its current weight) and what colour it gives a
// surface there. Lighting is done by the engine, not the device: the
// software mesh path, baked lighting and shadows all ask these.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/math/Matrix.h"
#include "scene/xform/XFormNode.h"
#include "spatial/octree/BoundedObject.h"

class COctree;
class CRenderManager;

namespace lightflag {
constexpr uint32_t kOn = 0x1;
constexpr uint32_t kStatic = 0x2;         // lights statically lit instances too
constexpr uint32_t kShadows = 0x4;        // influence tests occlusion with a ray
constexpr uint32_t kExclusive = 0x20;     // only the highest priority of these takes part
constexpr uint32_t kExplicitRanges = 0x40;
constexpr uint32_t kAttached = 0x80;      // travels in the instance's own list
}  // namespace lightflag

enum LightType : int32_t { kLightNone = 0, kLightAmbient = 1, kLightDirectional = 2, kLightPoint = 3, kLightSpot = 4 };

// The 120-byte data of a light attribute, read field by field:
//   0 type, 4 flags, 8 colour (3 f32), 20 rotation (9 f32), 56 origin,
//   68 reserved, 72 outer radius / outer range, 76 ambient box (6 f32),
//   100 attenuation mode, 104 inner radius / inner range, 108 outer length /
//   cone angle (degrees), 112 inner length / inner cone angle, 116 priority.
struct LightDesc {
  static constexpr size_t kSize = 120;
  int32_t iType = 0;
  uint32_t uFlags = 0;
  float afColour[3] = {0, 0, 0};
  TTransform transform = TTransform::Identity();
  uint32_t uReserved = 0;
  float fOuter = 0.0f;
  TAabb box{{0, 0, 0}, {0, 0, 0}};
  int32_t iAttenuation = 0;
  float fInner = 0.0f;
  float fLengthOrAngle = 0.0f;
  float fInnerLengthOrAngle = 0.0f;
  float fPriority = 0.0f;

  // False when fewer than kSize bytes are given.
  bool Read(const uint8_t* data, size_t size);
  void Write(uint8_t out[kSize]) const;
};

class CLight : public CXFormNode, public CBoundedObject {
public:
  ~CLight() override = default;
  const char* GetName() const override;
  // The weight at point p for the light placed at transform t; stored in
  // the light and returned. With a database and the shadow flag, occluded
  // points get 0.
  virtual float GetInfluence(const TVector3& p, COctree* database, const TTransform& t, bool precise,
                             uint32_t includeMask) = 0;
  // The light's contribution at p with normal n; 0 when off or weightless.
  virtual TVector3& GetColourAt(TVector3& out, const TVector3& n, const TVector3& p, const TTransform& t) const = 0;
  virtual void DrawDebug(CRenderManager* rm) { (void)rm; }

  int32_t iType = kLightNone;
  uint32_t uLightFlags = lightflag::kOn;
  TVector3 colour{0, 0, 0};
  float fWeight = 1.0f;
  float fPriority = 0.0f;

protected:
  CLight(int32_t type, const TVector3& c, uint32_t flags);
  // The debug colour: each channel × 255, clamped, alpha 255.
  TColor DebugColour() const;
  // True when the segment from a to b hits something of the database.
  static bool IsOccluded(COctree* database, const TVector3& a, const TVector3& b, bool precise, uint32_t includeMask,
                         uint32_t preciseFlags);
};

class CAmbientLight : public CLight {
public:
  CAmbientLight(const TVector3& c, const TAabb& b, uint32_t flags, float priority);
  float GetInfluence(const TVector3& p, COctree* database, const TTransform& t, bool precise,
                     uint32_t includeMask) override;
  TVector3& GetColourAt(TVector3& out, const TVector3& n, const TVector3& p, const TTransform& t) const override;
  void DrawDebug(CRenderManager* rm) override;
};

class CDirectionalLight : public CLight {
public:
  CDirectionalLight(const TVector3& c, const TTransform& t, uint32_t flags, float outerLength, float innerLength,
                    float outerRadius, float innerRadius);
  float GetInfluence(const TVector3& p, COctree* database, const TTransform& t, bool precise,
                     uint32_t includeMask) override;
  TVector3& GetColourAt(TVector3& out, const TVector3& n, const TVector3& p, const TTransform& t) const override;
  void DrawDebug(CRenderManager* rm) override;

  float fOuterLength, fInnerLength, fOuterRadius, fInnerRadius;
  float fOuterRadius2, fInnerRadius2, fRadiusBand, fLengthBand, fRecipRadiusBand, fRecipLengthBand;
};

class CPointLight : public CLight {
public:
  // Colour 0 at the origin, on, inverse distance, both ranges 0.
  CPointLight();
  CPointLight(const TVector3& c, const TVector3& position, uint32_t flags, float outerRange, float innerRange,
              int32_t attenuation);
  float GetInfluence(const TVector3& p, COctree* database, const TTransform& t, bool precise,
                     uint32_t includeMask) override;
  TVector3& GetColourAt(TVector3& out, const TVector3& n, const TVector3& p, const TTransform& t) const override;
  void DrawDebug(CRenderManager* rm) override;

  float fInnerRange = 0.0f, fOuterRange = 0.0f;
  int32_t iAttenuation = 2;
  float fInnerRange2 = 0.0f, fOuterRange2 = 0.0f, fRange2Diff = 0.0f, fRecipRange2Diff = 0.0f;
  float fRecipRangeBand = 0.0f;

protected:
  // The derived values from the two ranges.
  void DeriveRanges();
};

class CSpotLight : public CPointLight {
public:
  CSpotLight(const TVector3& c, const TTransform& t, float outerRange, float innerRange, float coneAngle,
             float innerConeAngle, int32_t attenuation, uint32_t flags);
  float GetInfluence(const TVector3& p, COctree* database, const TTransform& t, bool precise,
                     uint32_t includeMask) override;
  void DrawDebug(CRenderManager* rm) override;

  float fOuterHalfAngle = 0.0f, fInnerHalfAngle = 0.0f, fHalfAngleBand = 0.0f, fRecipHalfAngleBand = 0.0f;
  float fOuterTangent = 0.0f, fInnerTangent = 0.0f;
};

// The light of a description; null for an unknown type.
std::unique_ptr<CLight> CreateLight(const LightDesc& desc);

// The process-wide dim ambient light every level starts from.
CAmbientLight& GetDefaultAmbientLight();
