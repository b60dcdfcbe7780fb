#pragma once
// A box of weather. While the current camera is inside it the region keeps
// a cloud of precipitation streaks (rain, gusting rain, distortion or dust)
// in a cube around the camera; the number of streaks follows the camera's
// distance from the box's centre, and rain pulses its fall speed with the
// world clock.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"
#include "spatial/octree/BoundedObject.h"
#include "world/GameObject.h"

class COctree;
class CRenderManager;
class CTexture;
class CCloudLayerList;

// The mesh record (attribute 10002), 60 bytes little-endian; the loader has
// already moved the box by the attribute's origin.
struct CloudRegionRecord {
  static constexpr size_t kSize = 60;
  TAabb box{{0, 0, 0}, {0, 0, 0}};
  int32_t iType = 0;
  float fWindX = 0.0f;
  float fWindY = 0.0f;
  float fUnused40 = 0.0f;
  float fRimDensity = 0.0f;
  float fCentreDensity = 0.002f;
  int32_t iUnused52 = 0;
  uint32_t uColor = 0xFFFFFFFFu;

  // False (logged, record untouched) when fewer than 60 bytes are given.
  bool Read(const uint8_t* data, size_t size);
  void Write(uint8_t out[kSize]) const;
};

// The streaks: points wrapped into a working box, drawn as billboards along
// the fall direction turned broadside to the camera.
class CPrecipParticles : public CBoundedObject {
public:
  // A density from a mesh record can ask for any number; a cube of streaks
  // around the camera never needs more.
  static constexpr uint32_t kMaxParticles = 20000;

  CPrecipParticles(const TAabb& box, uint32_t targetCount, const TVector3& velocity, const TVector3& direction,
                   CTexture* texture, float width, float length);
  void Render(CRenderManager* rm) override { Draw(rm); }

  // Moves the object in the octree too when it is in one.
  void SetBox(const TAabb& box, COctree* octree);
  // Capped at kMaxParticles.
  void SetTargetCount(uint32_t count);
  void Update(float dt);
  void Draw(CRenderManager* rm);

  std::vector<TVector3> vPositions;
  TVector3 velocity{0, 0, 0};
  uint32_t uTargetCount = 0;
  TVector3 direction{0, 0, 0};
  CTexture* pTexture = nullptr;
  float fWidth = 0.0f;
  float fLength = 0.0f;
};

class CCloudRegion : public CBoundedObject, public CGameObject {
public:
  CCloudRegion();
  ~CCloudRegion() override;

  void Init(const CloudRegionRecord& record);
  void Update(float seconds) override;
  const char* GetName() const override { return "<Cloud Region>"; }

  // The half size of the streak cube: 25 at the lowest detail, 50 at full.
  static float PrecipHalfSize();

  CloudRegionRecord record;
  TVector3 centre{0, 0, 0};
  float fRadius = 0.0f;
  TAabb baseBox{{0, 0, 0}, {0, 0, 0}};
  CPrecipParticles* pPrecip = nullptr;

private:
  CCloudLayerList* pDrawList = nullptr;
};

// The streak count a density asks for in a box: 0 for a density that is
// not a positive number, at most CPrecipParticles::kMaxParticles.
uint32_t PrecipTargetCount(const TAabb& box, float density);
