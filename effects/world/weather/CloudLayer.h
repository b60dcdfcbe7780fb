#pragma once
// Sheets of sky: a fractal height grid over a record's box, coloured and
// faded by height, optionally bent into a dome, with two texture scroll
// offsets advanced every world step. The world keeps them in a
// CCloudLayerList, highest first; the list also draws the precipitation of
// the cloud regions, which have no drawing pass of their own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector.h"
#include "scene/render/RasterizerInterface.h"
#include "world/GameObject.h"
#include "world/WorldServices.h"

class CMeshInstance;
class CPrecipParticles;
class CRenderManager;
class CTexture;
class ShadedMesh;

// The mesh record (attribute 10003), 72 bytes little-endian; the loader has
// already moved the box by the attribute's origin.
struct CloudLayerRecord {
  static constexpr size_t kSize = 72;
  TAabb box{{0, 0, 0}, {0, 0, 0}};
  float fThickness = 0.0f;
  int32_t iDepth = 0;
  float fRoughness = 0.0f;
  uint8_t bDome = 0;
  uint8_t bFade = 0;
  TColor color{255, 255, 255, 255};
  float fBottomShading = 0.0f;
  float fTopFade = 0.0f;
  int32_t iTexture = -1;
  float fKept56 = 500.0f;
  float fKept60 = 500.0f;
  float fScrollSpeed1 = 0.0f;
  float fScrollSpeed2 = 0.0f;

  // False (logged, record untouched) when fewer than 72 bytes are given.
  bool Read(const uint8_t* data, size_t size);
  void Write(uint8_t out[kSize]) const;
};

// Grid faces index their vertices with 16 bits: 2^7 + 1 vertices a side is
// the finest grid that fits.
constexpr int kMaxCloudDepth = 7;

// A (2^n + 1)-square grid (2 × 2 for n ≤ 0) over the box: corners at random
// heights within the box's z extent, the rest by midpoint displacement.
// n above kMaxCloudDepth is held there (logged). Random draws are cosmetic.
ShadedMesh* GenerateFractalGrid(const TAabb& box, float roughness, int n, CTexture* texture, bool vertical);
// One step of the displacement over the square with corner (row y0,
// column x0) and half step m, then its quarters.
void SubdivideFractalGrid(TVector3* vertices, int x0, int y0, int m, int rowWidth, float heightRange,
                          float roughness, bool vertical);

class CCloudLayer : public CGameObject {
public:
  CCloudLayer();
  ~CCloudLayer() override;

  // Builds (or rebuilds) the grid; the record's texture index names a slot
  // of the level mesh.
  void Build(const CloudLayerRecord& record, const ShadedMesh* levelMesh);
  // The same with the texture already taken from the level mesh (or none).
  void BuildWithTexture(const CloudLayerRecord& record, CTexture* texture);
  void Update(float seconds) override;
  // Draws the instance with the scroll offsets on its texture coordinates,
  // at once rather than through the translucent list: the sky lies behind
  // everything else. The grid's faces look down, to the arena below.
  void Draw(CRenderManager* rm);

  float GetHeight() const { return fHeight; }
  const ShadedMesh* GetGrid() const { return pGrid.get(); }
  CMeshInstance* GetInstance() const { return pInstance.get(); }
  int GetGridSide() const { return iSide; }

  CloudLayerRecord record;
  float fHeight = 0.0f;
  float fScroll1 = 0.0f;
  float fScroll2 = 0.0f;
  float fScrollSpeed1 = 0.0f;
  float fScrollSpeed2 = 0.0f;
  float fKept56 = 0.0f;
  float fKept60 = 0.0f;

private:
  void ReleaseMesh();

  std::unique_ptr<ShadedMesh> pGrid;
  std::unique_ptr<CMeshInstance> pInstance;
  CTexture* pTexture = nullptr;
  int iSide = 0;
};

class CCloudLayerList : public CWorldPart {
public:
  CCloudLayerList() = default;
  ~CCloudLayerList() override;
  CCloudLayerList(const CCloudLayerList&) = delete;
  CCloudLayerList& operator=(const CCloudLayerList&) = delete;

  // Ownership passes; highest H first, equal heights in insertion order.
  void Insert(CCloudLayer* layer);
  void Update(float seconds) override;
  // The layers highest first, then the regions' streaks.
  void Draw(CRenderManager* rm) override;

  // The regions' streaks (not owned).
  void AddPrecipitation(CPrecipParticles* precip);
  void RemovePrecipitation(CPrecipParticles* precip);

  const std::vector<CCloudLayer*>& GetLayers() const { return vLayers; }
  const std::vector<CPrecipParticles*>& GetPrecipitation() const { return vPrecip; }

private:
  std::vector<CCloudLayer*> vLayers;
  std::vector<CPrecipParticles*> vPrecip;
};
