/*
 * Turns a cloud record into a drawable sheet and keeps the finished sheets in height order. A
 * build makes a random height grid, colours its face corners by height, bends it if asked, then
 * computes normals and bounds and creates the instance that Draw uses. That order matters, because
 * the colours need the unbent heights and the instance reads the finished grid. Update only moves
 * the scroll offsets, which Draw copies into the instance.
 */
#include "effects/world/weather/CloudLayer.h"

#include <algorithm>
#include <cmath>

#include "effects/particles/ParticleSystemDef.h"
#include "core/DebugLog.h"
#include "effects/particles/ParticleRandom.h"
#include "effects/world/weather/CloudRegion.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"

bool CloudLayerRecord::Read(const uint8_t* d, size_t size) {
  if (!d || size < kSize) {
    DebugPrintf("CCloudLayer: record of %d bytes, %d needed\n", static_cast<int>(size), static_cast<int>(kSize));
    return false;
  }
  box.min.Set(LoadF32(d), LoadF32(d + 4), LoadF32(d + 8));
  box.max.Set(LoadF32(d + 12), LoadF32(d + 16), LoadF32(d + 20));
  fThickness = LoadF32(d + 24);
  iDepth = LoadI32(d + 28);
  fRoughness = LoadF32(d + 32);
  bDome = d[36];
  bFade = d[37];
  // The colour takes bytes 38 to 41, off the four-byte grid; bytes 42 and 43 are skipped.
  color = TColor(LoadU32(d + 38));
  fBottomShading = LoadF32(d + 44);
  fTopFade = LoadF32(d + 48);
  iTexture = LoadI32(d + 52);
  fKept56 = LoadF32(d + 56);
  fKept60 = LoadF32(d + 60);
  fScrollSpeed1 = LoadF32(d + 64);
  fScrollSpeed2 = LoadF32(d + 68);
  return true;
}

void CloudLayerRecord::Write(uint8_t out[kSize]) const {
  // Clears the bytes no field covers, so equal records write equal bytes.
  for (size_t i = 0; i < kSize; ++i) out[i] = 0;
  const float f[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
  for (int i = 0; i < 6; ++i) StoreF32(out + 4 * i, f[i]);
  StoreF32(out + 24, fThickness);
  StoreI32(out + 28, iDepth);
  StoreF32(out + 32, fRoughness);
  out[36] = bDome;
  out[37] = bFade;
  StoreU32(out + 38, color.GetPacked());
  StoreF32(out + 44, fBottomShading);
  StoreF32(out + 48, fTopFade);
  StoreI32(out + 52, iTexture);
  StoreF32(out + 56, fKept56);
  StoreF32(out + 60, fKept60);
  StoreF32(out + 64, fScrollSpeed1);
  StoreF32(out + 68, fScrollSpeed2);
}

namespace {
inline float RandomFraction() { return static_cast<float>(ParticleRand()) / 32767.0f; }
inline float Clamp(float x, float lo, float hi) { return std::min(std::max(x, lo), hi); }
// The negated test sends NaN to 0 along with negatives, since converting either to a byte would be
// undefined.
inline uint8_t ScaleByte(uint8_t b, float f) {
  float v = static_cast<float>(b) * f;
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
}
}  // namespace

void SubdivideFractalGrid(TVector3* v, int x0, int y0, int m, int c, float e, float roughness, bool vertical) {
  auto at = [v, c](int row, int col) -> TVector3& { return v[row * c + col]; };
  // Copies, not references: the four corners are inputs to all five midpoints below.
  const TVector3 p00 = at(y0, x0), p01 = at(y0, x0 + 2 * m), p10 = at(y0 + 2 * m, x0),
                 p11 = at(y0 + 2 * m, x0 + 2 * m);
  TVector3 normal(0, 0, 1);
  // Vertical displacement changes z only and keeps the grid regular in x and y. Otherwise the
  // points move along the summed normals of two opposite corners.
  if (!vertical) {
    normal = Cross(p01 - p11, p10 - p11) + Cross(p10 - p00, p01 - p00);
    normal.Normalize();
  }
  // The shift is centred on zero: a height range of 20 and roughness 0.5 give a = 10, so a
  // midpoint moves by -5 to 5.
  float a = Clamp(roughness, 0.0f, 1.0f) * e;
  auto place = [&](int row, int col, const TVector3& p, const TVector3& q) {
    at(row, col) = (p + q) * 0.5f + normal * (RandomFraction() * a - 0.5f * a);
  };
  place(y0, x0 + m, p00, p01);
  place(y0 + m, x0, p00, p10);
  place(y0 + m, x0 + m, p00, p11);
  place(y0 + m, x0 + 2 * m, p01, p11);
  place(y0 + 2 * m, x0 + m, p10, p11);
  if (m >= 2) {
    int h = m / 2;
    // Halving makes finer steps smoother. The clamp acts on each level's own value, so a roughness
    // of 4 passes down as 2, 1 and 0.5, and the first three levels displace at full range.
    float r = roughness * 0.5f;
    SubdivideFractalGrid(v, x0, y0, h, c, e, r, vertical);
    SubdivideFractalGrid(v, x0 + m, y0, h, c, e, r, vertical);
    SubdivideFractalGrid(v, x0, y0 + m, h, c, e, r, vertical);
    SubdivideFractalGrid(v, x0 + m, y0 + m, h, c, e, r, vertical);
  }
}

ShadedMesh* GenerateFractalGrid(const TAabb& box, float roughness, int n, CTexture* texture, bool vertical) {
  if (n > kMaxCloudDepth) {
    DebugPrintf("CCloudLayer: subdivision depth %d held at %d\n", n, kMaxCloudDepth);
    n = kMaxCloudDepth;
  }
  // Depth 3 gives 9 vertices a side, so that each halving lands on a vertex.
  int c = n > 0 ? (1 << n) + 1 : 2;
  auto* mesh = new ShadedMesh;
  // The texture belongs to the level mesh: the grid's own slot stays empty
  // and its face texture only borrows it.
  mesh->CreateGrid(static_cast<uint32_t>(c), nullptr, 1);
  mesh->SetFaceTexture(0, texture);
  TVector3* v = mesh->GetPositions();
  float dx = c > 1 ? (box.max.x - box.min.x) / static_cast<float>(c - 1) : 0.0f;
  float dy = c > 1 ? (box.max.y - box.min.y) / static_cast<float>(c - 1) : 0.0f;
  for (int row = 0; row < c; ++row)
    for (int col = 0; col < c; ++col)
      v[row * c + col].Set(box.min.x + dx * static_cast<float>(row), box.min.y + dy * static_cast<float>(col),
                           box.min.z);
  float e = box.max.z - box.min.z;
  const int corners[4] = {0, c - 1, c * (c - 1), c * c - 1};
  for (int k : corners) v[k].z = box.min.z + RandomFraction() * e;
  // The first half step is half the grid: depth 3 starts at 4 and goes on through 2 and 1.
  if (n > 0) SubdivideFractalGrid(v, 0, 0, 1 << (n - 1), c, e, roughness, vertical);
  return mesh;
}

CCloudLayer::CCloudLayer() = default;

CCloudLayer::~CCloudLayer() { ReleaseMesh(); }

// The instance reads the grid, so it goes first.
void CCloudLayer::ReleaseMesh() {
  pInstance.reset();
  if (pGrid) pGrid->Release();
  pGrid.reset();
}

void CCloudLayer::Build(const CloudLayerRecord& r, const ShadedMesh* levelMesh) {
  CTexture* texture = nullptr;
  // An index outside the mesh's slots builds the layer without a texture.
  if (levelMesh && r.iTexture >= 0 && static_cast<uint32_t>(r.iTexture) < levelMesh->uSlotCount)
    texture = levelMesh->GetSlotTexture(static_cast<uint32_t>(r.iTexture));
  BuildWithTexture(r, texture);
}

void CCloudLayer::BuildWithTexture(const CloudLayerRecord& r, CTexture* texture) {
  record = r;
  ReleaseMesh();
  if (texture) {
    const TextureBitmap* b = texture->GetBitmap();
    if (!b || (!b->HasPixels() && !b->pDeviceTexture)) texture->Load(nullptr, true);
  }
  pTexture = texture;

  TVector3 low, high;
  // Both corners take the same z side of the box, so the slab's height comes from fThickness
  // alone.
  r.box.SelectCorner(low, false, false, true);
  r.box.SelectCorner(high, true, true, true);
  high.z += r.fThickness;
  TAabb slab;
  slab.SetFromPoints(low, high);
  pGrid.reset(GenerateFractalGrid(slab, r.fRoughness, r.iDepth, texture, true));
  ShadedMesh& g = *pGrid;
  // Rounding keeps a square root just under a whole number from losing a row: 81 vertices give 9.
  iSide = static_cast<int>(std::lround(std::sqrt(static_cast<double>(g.uVertexCount))));

  TVector3* v = g.GetPositions();
  float bottom = slab.min.z;
  for (uint32_t f = 0; f < g.uFaceCount; ++f)
    for (int k = 0; k < 3; ++k) {
      float z = v[g.GetFaceVertex(f, static_cast<uint32_t>(k))].z;
      // Overwritten at every corner, so the layer's height ends as that of the last corner
      // visited, before any bending. The dome below and the list's sorting both use it, so a
      // change of face order changes them.
      fHeight = z;
      TColor colour = r.color;
      if (r.fThickness > 0.0f) {
        // q runs from 0 at the bottom to 1 at the top, and displacement can push it outside that
        // range. With bottom shading 0.4, q = 0.2 gives a shade of 0.6; with top fade 0.5, q = 0.9
        // keeps half the alpha. A thickness of zero skips this division.
        float q = (z - bottom) / r.fThickness;
        float shade = Clamp(q, 1.0f - r.fBottomShading, 1.0f);
        float fade = Clamp(1.0f - q, 1.0f - r.fTopFade, 1.0f);
        colour.b = ScaleByte(colour.b, shade);
        colour.g = ScaleByte(colour.g, shade);
        colour.r = ScaleByte(colour.r, shade);
        colour.a = ScaleByte(colour.a, fade);
      }
      g.vFaces[f].corners[k].uColor = colour.GetPacked();
    }

  if (r.bDome) {
    float radius = 0.5f * std::min(r.box.max.x - r.box.min.x, r.box.max.y - r.box.min.y);
    TVector3 mid = slab.GetCentre();
    for (uint32_t i = 0; i < g.uVertexCount; ++i) {
      // The drop grows with the square of the distance from the middle: halfway out a vertex sinks
      // by a quarter of fHeight, and from the radius outwards by all of it.
      float b = radius > 0.0f ? std::min((v[i] - mid).Length() / radius, 1.0f) : 1.0f;
      v[i].z -= b * b * fHeight;
    }
  }
  // These read the final positions, so they follow the bend.
  g.ComputeLightNormals(3.14159265f);
  g.ComputeBounds();
  g.ComputeTextureCoverage();

  // The corner colours of the instance come from the faces just coloured.
  pInstance = std::make_unique<CMeshInstance>();
  if (pInstance->InitFromMesh(pGrid.get(), false, false, false, 0.0f, 0.0f, nullptr, false, nullptr)) {
    pInstance->SetFadeDistances(r.bFade != 0, 10000000.0f, 10000000.0f, true);
    pInstance->bDrawAtOnce = 1;
  } else {
    // Without an instance the layer stays in place, but Draw skips it.
    DebugPrintf("CCloudLayer: no mesh instance for the grid\n");
    pInstance.reset();
  }

  fScroll1 = fScroll2 = 0.0f;
  fScrollSpeed1 = r.fScrollSpeed1;
  fScrollSpeed2 = r.fScrollSpeed2;
  fKept56 = r.fKept56;
  fKept60 = r.fKept60;
}

void CCloudLayer::Update(float seconds) {
  fScroll1 += seconds * fScrollSpeed1;
  fScroll2 += seconds * fScrollSpeed2;
}

void CCloudLayer::Draw(CRenderManager* rm) {
  if (!pInstance || !rm) return;
  for (TTransform& t : pInstance->vTextureTransforms) {
    t.origin.x = fScroll1;
    t.origin.y = fScroll2;
  }
  rm->DrawMesh(pInstance.get());
}

CCloudLayerList::~CCloudLayerList() {
  // Layers are owned and deleted here; precipitation belongs to its regions and is left alone.
  for (CCloudLayer* l : vLayers) delete l;
  vLayers.clear();
}

void CCloudLayerList::Insert(CCloudLayer* layer) {
  if (!layer) return;
  // Passes every layer that is not lower: into 300, 200, 100 a new 200 goes just before the 100.
  // The height is read only now, so a layer must be built before it is inserted.
  auto it = vLayers.begin();
  while (it != vLayers.end() && !((*it)->GetHeight() < layer->GetHeight())) ++it;
  vLayers.insert(it, layer);
}

void CCloudLayerList::Update(float seconds) {
  for (CCloudLayer* l : vLayers) l->Update(seconds);
}

void CCloudLayerList::Draw(CRenderManager* rm) {
  for (CCloudLayer* l : vLayers) l->Draw(rm);
  for (CPrecipParticles* p : vPrecip) p->Draw(rm);
}

void CCloudLayerList::AddPrecipitation(CPrecipParticles* precip) {
  // A second entry would draw the same streaks twice.
  if (precip && std::find(vPrecip.begin(), vPrecip.end(), precip) == vPrecip.end()) vPrecip.push_back(precip);
}

void CCloudLayerList::RemovePrecipitation(CPrecipParticles* precip) {
  vPrecip.erase(std::remove(vPrecip.begin(), vPrecip.end(), precip), vPrecip.end());
}
