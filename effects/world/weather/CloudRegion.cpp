/*
 * Fills a cube around the camera with falling or drifting particles while the camera is inside a
 * region's box. Init reads the type's texture, speeds and sizes from a table and creates the
 * particle object, which the cloud layer list draws. Each Update moves the cube to the camera,
 * works out a density from the camera's place in the region and passes on a target count, and the
 * particle object then adds or drops particles to match. The region owns that object and must take
 * it off the draw list before deleting it.
 */
#include "effects/world/weather/CloudRegion.h"

#include <algorithm>
#include <cmath>

#include "effects/particles/ParticleSystemDef.h"
#include "core/DebugLog.h"
#include "core/settings/Settings.h"
#include "effects/particles/ParticleHooks.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleRandom.h"
#include "effects/world/WorldEffects.h"
#include "effects/world/weather/CloudLayer.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"

bool CloudRegionRecord::Read(const uint8_t* data, size_t size) {
  if (!data || size < kSize) {
    DebugPrintf("CCloudRegion: record of %d bytes, %d needed\n", static_cast<int>(size), static_cast<int>(kSize));
    return false;
  }
  box.min.Set(LoadF32(data), LoadF32(data + 4), LoadF32(data + 8));
  box.max.Set(LoadF32(data + 12), LoadF32(data + 16), LoadF32(data + 20));
  // Bytes 24 to 27 are skipped here and written as zero.
  iType = LoadI32(data + 28);
  fWindX = LoadF32(data + 32);
  fWindY = LoadF32(data + 36);
  fUnused40 = LoadF32(data + 40);
  fRimDensity = LoadF32(data + 44);
  fCentreDensity = LoadF32(data + 48);
  iUnused52 = LoadI32(data + 52);
  uColor = LoadU32(data + 56);
  return true;
}

void CloudRegionRecord::Write(uint8_t out[kSize]) const {
  for (size_t i = 0; i < kSize; ++i) out[i] = 0;
  StoreF32(out, box.min.x);
  StoreF32(out + 4, box.min.y);
  StoreF32(out + 8, box.min.z);
  StoreF32(out + 12, box.max.x);
  StoreF32(out + 16, box.max.y);
  StoreF32(out + 20, box.max.z);
  StoreI32(out + 28, iType);
  StoreF32(out + 32, fWindX);
  StoreF32(out + 36, fWindY);
  StoreF32(out + 40, fUnused40);
  StoreF32(out + 44, fRimDensity);
  StoreF32(out + 48, fCentreDensity);
  StoreI32(out + 52, iUnused52);
  StoreU32(out + 56, uColor);
}

uint32_t PrecipTargetCount(const TAabb& box, float density) {
  // A cube with edges of 50 has a volume of 125000, so a density of 0.001 asks for 125 particles;
  // fractions are dropped.
  double want = static_cast<double>(box.Volume()) * static_cast<double>(density);
  // A negative or NaN density from a record would turn into any count.
  if (!(want > 0.0)) return 0;
  if (want >= CPrecipParticles::kMaxParticles) return CPrecipParticles::kMaxParticles;
  return static_cast<uint32_t>(want);
}

CPrecipParticles::CPrecipParticles(const TAabb& b, uint32_t targetCount, const TVector3& v, const TVector3& d,
                                   CTexture* texture, float width, float length)
    : velocity(v), direction(d), pTexture(texture), fWidth(width), fLength(length) {
  box = b;
  uObjectFlags |= ObjectFlags::Renderable;
  SetTargetCount(targetCount);
}

void CPrecipParticles::SetBox(const TAabb& b, COctree* octree) {
  box = b;
  // The octree files objects by their box, so one already in it has to be moved along.
  if ((uObjectFlags & ObjectFlags::InOctree) && octree) octree->Move(this);
}

void CPrecipParticles::SetTargetCount(uint32_t count) { uTargetCount = std::min(count, kMaxParticles); }

void CPrecipParticles::Update(float dt) {
  TVector3 step = velocity * dt;
  for (TVector3& p : vPositions) {
    TVector3 moved = p + step;
    // Positions are in world space. A particle that leaves the box, by its own motion or because
    // the box moved with the camera, is wrapped back in, which keeps the count steady.
    box.WrapPoint(p, moved);
  }
  TVector3 extent = box.max - box.min;
  while (vPositions.size() < uTargetCount) {
    // Cosmetic: drawn from the particles' stream, never the game's.
    float z = ParticleUniform(), y = ParticleUniform(), x = ParticleUniform();
    // The draws sit in named variables because the order in which arguments are evaluated is not
    // fixed.
    vPositions.emplace_back(box.min.x + x * extent.x, box.min.y + y * extent.y, box.min.z + z * extent.z);
  }
  if (vPositions.size() > uTargetCount) vPositions.resize(uTargetCount);
}

void CPrecipParticles::Draw(CRenderManager* rm) {
  if (!rm || vPositions.empty()) return;
  const TVector3& f = rm->GetCamera().view.rot.rows[0];
  // The side lies across both the fall direction and the camera's first axis, so each streak keeps
  // its direction and turns its width to the viewer.
  TVector3 side = Cross(f, direction);
  side.Normalize();
  TVector3 a = side * fWidth;
  TVector3 b = direction * fLength;
  TColor white(0xFFFFFFFFu);
  for (const TVector3& p : vPositions) rm->DrawBillboard(p, a, b, pTexture, 0.0f, 0.0f, 1.0f, 1.0f, white);
}

namespace {
struct CRegionType {
  const char* pTexture;
  float fWindScale;
  float fFall;
  float fWidth;
  float fLength;
};

// Indexed by record type minus 1. For the first two types the fall speed is only a starting value,
// replaced in Update while the camera is inside.
constexpr CRegionType kTypes[6] = {
    {"data/textures/rain.tga", 1.0f, -50.0f, 0.1f, 1.0f},       {"data/textures/rain_gust.tga", 4.0f, -32.0f, 3.0f, 7.0f},
    {"data/textures/distortion.tga", 1.0f, -8.0f, 1.0f, 1.0f}, {"data/textures/distortion.tga", 4.0f, 0.0f, 1.0f, 1.0f},
    {"data/textures/dust.tga", 1.0f, 0.0f, 1.0f, 1.0f},        {"data/textures/dust.tga", 2.0f, 0.0f, 1.0f, 1.0f},
};

CTexture* FindTexture(const char* name) {
  IParticleResourceSource* source = GetParticleManager().GetResourceSource();
  int index = source ? source->GetIndex(name) : -1;
  if (index < 0) return nullptr;
  std::vector<CTexture*> textures;
  source->GetTextures(index, textures);
  return textures.empty() ? nullptr : textures.front();
}
}  // namespace

CCloudRegion::CCloudRegion() {}

CCloudRegion::~CCloudRegion() {
  if (pPrecip) {
    CGameWorld* world = GetGameWorld();
    // The stored list is used only if it is still the current world's; after a world change the
    // pointer may be stale.
    if (pDrawList && GetCloudLayerList(world) == pDrawList) pDrawList->RemovePrecipitation(pPrecip);
    if ((pPrecip->uObjectFlags & ObjectFlags::InOctree) && world && world->GetOctree())
      world->GetOctree()->Remove(pPrecip);
  }
  delete pPrecip;
}

float CCloudRegion::PrecipHalfSize() {
  CSettings* settings = GetCurrentSettings();
  // A setting of 0 gives a half size of 25 and a setting of 1 gives 50, which makes the volume,
  // and so the particle count at equal density, eight times as large.
  float v = settings ? settings->display.fDetail[3] : 1.0f;
  return (v + 1.0f) * 25.0f;
}

void CCloudRegion::Init(const CloudRegionRecord& r) {
  record = r;
  CBoundedObject::box = r.box;
  uObjectFlags |= ObjectFlags::Renderable;
  centre = (r.box.min + r.box.max) * 0.5f;
  fRadius = 0.5f * (r.box.max - r.box.min).Length();
  // Centred on the origin, so that moved by the camera's position the cube
  // surrounds the camera.
  baseBox.SetAroundPoint(TVector3(0, 0, 0), PrecipHalfSize());
  SetNetworkFlags(false, false, false, false, false, true, false);
  if (pPrecip) {
    if (pDrawList && GetCloudLayerList(GetGameWorld()) == pDrawList) pDrawList->RemovePrecipitation(pPrecip);
    delete pPrecip;
    pPrecip = nullptr;
  }
  // Other types get no particle object, and Update returns at once for them.
  if (r.iType < 1 || r.iType > 6) return;
  const CRegionType& t = kTypes[r.iType - 1];
  TVector3 v(t.fWindScale * r.fWindX, t.fWindScale * r.fWindY, t.fFall);
  TVector3 d = v;
  d.Normalize();
  // Starts with a target of zero; the first particles come from an Update with the camera inside.
  pPrecip = new CPrecipParticles(baseBox, 0, v, d, FindTexture(t.pTexture), t.fWidth, t.fLength);
  pDrawList = GetCloudLayerList(GetGameWorld());
  if (pDrawList) pDrawList->AddPrecipitation(pPrecip);
}

void CCloudRegion::Update(float seconds) {
  if (!pPrecip) return;
  CGameWorld* world = GetGameWorld();
  // Stays zero when the camera is outside, so the Update below drops all the particles in one
  // step.
  uint32_t target = 0;
  if (world) {
    TVector3 p = world->GetCurrentCamera()->view.view.origin;
    const TAabb& b = record.box;
    bool inside = p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z &&
                  p.z <= b.max.z;
    if (inside) {
      if (record.iType == 1 || record.iType == 2) {
        double t = world->dGameTime;
        // A triangle wave with a period of 4 seconds: 1 at t = 0, 0.5 at 1, 0 at 2. Type 1 thus
        // falls at between -50 and -32, while type 2 swings from -32 up to 10. The remainder is
        // taken in double, so a long game time loses no precision.
        float s = std::fabs(2.0f * (static_cast<float>(std::fmod(t, 4.0)) * 0.25f - 0.5f));
        pPrecip->velocity.z = record.iType == 1 ? -32.0f - 18.0f * s : 10.0f - 42.0f * s;
        TVector3 d = pPrecip->velocity;
        // At zero velocity the last direction is kept, since Draw needs one.
        if (d.Normalize()) pPrecip->direction = d;
      }
      TAabb working = baseBox;
      working.Translate(p);
      pPrecip->SetBox(working, world->GetOctree());
      float d[3] = {std::fabs(centre.x - p.x), std::fabs(centre.y - p.y), std::fabs(centre.z - p.z)};
      std::sort(d, d + 3);
      // Estimates the distance without a square root, as the largest offset plus a quarter of the
      // other two: offsets 40, 30 and 0 give 47.5, where the exact value is 50. With a radius of
      // 100, g is 0.475.
      float g = fRadius > 0.0f ? (d[2] + 0.25f * (d[1] + d[0])) / fRadius : 1.0f;
      g = g < 0.0f ? 0.0f : (g > 1.0f ? 1.0f : g);
      // Runs from the centre density at g = 0 to the rim density at g = 1.
      float density = record.fCentreDensity + g * (record.fRimDensity - record.fCentreDensity);
      target = PrecipTargetCount(working, density);
    }
  }
  // Set before the particles' Update, so the new count takes effect in this step.
  pPrecip->SetTargetCount(target);
  pPrecip->Update(seconds);
}
