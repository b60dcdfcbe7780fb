// The pool of projected shadows and the per-frame choice of who gets one.
#include "scene/shadow/ShadowManager.h"

#include <algorithm>
#include <cmath>

#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceHooks.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/render/RenderManager.h"
#include "spatial/convex/CameraFrustum.h"
#include "spatial/octree/Octree.h"

namespace {
constexpr uint32_t kCasterMask = ObjectFlags::ForegroundObject | ObjectFlags::Renderable;
}

// A box of 2 units a side has a half diagonal of 1.73, so at distance 10 its key is about 0.17.
// The zero case avoids a division by zero and sorts such a caster last.
float ShadowCasterKey(const CBoundedObject* caster, const TVector3& reference) {
  const TVector3 h = (caster->box.max - caster->box.min) * 0.5f;
  const TVector3 c = (caster->box.max + caster->box.min) * 0.5f;
  const float m = ApproxVectorLength(c - reference);
  return m == 0.0f ? 0.0f : h.Length() / m;
}

// The comparison must stay strict, as std::sort requires; casters with equal keys come out in no
// fixed order.
bool CompareShadowCasters(const std::pair<float, CBoundedObject*>& a, const std::pair<float, CBoundedObject*>& b) {
  return a.first > b.first;
}

// The old pool is cleared while the old render manager is still set, because the shadows release
// their textures through it. The new pointers must be in place before the constructors run, since
// these ask the manager for the surface format. Sizes go from large to small: a count of 1 at
// index 7 and 2 at index 6 gives 128, 64, 64.
void CShadowManager::Init(CRenderManager* renderManager, COctree* database, const std::vector<int>& countsPerClass,
                          float range) {
  Clear();
  pRenderManager = renderManager;
  pDatabase = database;
  fRange = range;
  for (int c = static_cast<int>(countsPerClass.size()) - 1; c >= 0; --c)
    for (int i = 0; i < countsPerClass[static_cast<size_t>(c)]; ++i)
      vPool.push_back(new CProjectedShadow(this, 1 << c, 1.0f));
}

void CShadowManager::Clear() {
  for (CProjectedShadow* s : vPool) delete s;
  vPool.clear();
}

// A narrower view reaches further: with fRange 400, a tangent of 1 gives sqrt(200), about 14.1,
// and a tangent of 0.5 gives 20.
float CShadowManager::GetShadowDistance() const {
  if (!pRenderManager) return 0.0f;
  const CameraView& camera = pRenderManager->GetCamera();
  if (camera.orthographic) return camera.far;
  const float t = std::tan(camera.fov * 0.5f);
  return t > 0.0f ? std::sqrt(fRange / (2.0f * t)) : 0.0f;
}

// Casters come out ranked, largest key first, and each has a mesh instance, which Update relies on
// when it dereferences them.
void CShadowManager::CollectCasters(std::vector<CBoundedObject*>& out) {
  out.clear();
  if (!pRenderManager || !pDatabase) return;
  CameraView& camera = pRenderManager->GetCamera();
  const TVector3 eye = camera.view.origin;
  const float d = GetShadowDistance();
  vCandidates.clear();
  if (camera.orthographic) {
    if (!camera.GetFrustum()) BuildFrustum(camera, true);
    pDatabase->QueryVolume(*camera.GetFrustum(), &vCandidates, kCasterMask, 3);
  } else {
    // The box spans the eye and the four view corners at depth d. Growing it by 8 units also
    // admits casters a little outside the view; the distance test below then trims the result.
    TAabb box(eye, eye);
    for (int i = 0; i < 4; ++i) {
      TVector3 local, world;
      camera.GetCornerAtDepth(local, i, d);
      camera.view.TransformPoint(world, local);
      box.min.Set(std::min(box.min.x, world.x), std::min(box.min.y, world.y), std::min(box.min.z, world.z));
      box.max.Set(std::max(box.max.x, world.x), std::max(box.max.y, world.y), std::max(box.max.z, world.z));
    }
    const TVector3 grow(8.0f, 8.0f, 8.0f);
    box.min = box.min - grow;
    box.max = box.max + grow;
    pDatabase->QueryBox(box, &vCandidates, kCasterMask, 0);
  }
  vRanked.clear();
  for (CBoundedObject* o : vCandidates) {
    CMeshInstance* I = o->pMeshInstance;
    if (!I || I->bNoShadow || !(I->GetOpacity() > 0.0f)) continue;
    if ((I->GetWorldTransform().origin - eye).LengthSquared() > d * d) continue;
    vRanked.emplace_back(ShadowCasterKey(o, eye), o);
  }
  std::sort(vRanked.begin(), vRanked.end(), CompareShadowCasters);
  for (const auto& r : vRanked) out.push_back(r.second);
}

// Swapping moves the whole shadow, so its texture, layers and fade carry on although the caster's
// rank has changed.
bool CShadowManager::ClaimExisting(size_t slot, CBoundedObject* caster, CLight* light) {
  for (size_t j = 0; j < vPool.size(); ++j) {
    if (vPool[j]->pCaster != caster || vPool[j]->pLight != light) continue;
    std::swap(vPool[j], vPool[slot]);
    return true;
  }
  return false;
}

namespace {
// The shadows trade textures (and with them their ownership).
void TradeTextures(CProjectedShadow& a, CProjectedShadow& b) {
  CTexture* ta = a.pTexture;
  std::swap(a.iSize, b.iSize);
  a.SetTexture(b.pTexture);
  b.SetTexture(ta);
}
}  // namespace

// Slots are filled in rank order, one per caster and light, until the pool runs out. Textures are
// traded before the shadows update, so a traded one is redrawn in the same frame.
void CShadowManager::Update() {
  if (!pDatabase || !pRenderManager || vPool.empty()) return;
  CLightManager* lights = pRenderManager->GetLightManager();
  if (!lights) return;
  CollectCasters(vCasters);
  const float now = GetMeshGameTime();
  size_t slot = 0;
  vAssignments.clear();
  for (CBoundedObject* caster : vCasters) {
    if (slot >= vPool.size()) break;
    CMeshInstance* I = caster->pMeshInstance;
    SetRaySkipInstance(I->GetRepresentative());
    TVector3 centre;
    I->GetWorldTransform().TransformPoint(centre, I->pMesh ? I->pMesh->vCentre : TVector3(0, 0, 0));
    LightSelection* record = I->GetLightSelection();
    lights->SelectLights(*record, centre, now, I->bLightMask ? ObjectFlags::CastsShadows : 0u, 1u);
    SetRaySkipInstance(nullptr);
    for (const LightSelectionRecord& r : record->vRecords) {
      if (!r.pLight || !(r.pLight->uLightFlags & lightflag::kShadows) || r.fWeight == 0.0f) continue;
      // New pairs wait until all claims are done. With a pool of A, B and a new order C, A,
      // assigning C to slot 0 at once would wipe A's shadow before A could claim it.
      if (!ClaimExisting(slot, caster, r.pLight)) vAssignments.push_back({slot, caster, r.pLight, r.fWeight});
      vPool[slot]->fWeight = r.fWeight;
      if (++slot >= vPool.size()) break;
    }
  }
  for (const Assignment& a : vAssignments) {
    vPool[a.uSlot]->Assign(a.pCaster, a.pLight);
    // Set again because a later claim may have swapped another shadow into this slot.
    vPool[a.uSlot]->fWeight = a.fWeight;
  }
  for (size_t i = 0; i < slot; ++i) {
    size_t best = i;
    int bestSize = vPool[i]->iSize;
    // The strict comparison leaves equal sizes alone, which avoids a needless redraw, and scanning
    // from the back takes the lowest-ranked holder of the largest size. With two slots used, sizes
    // 64, 128, 256 become 256, 128, 64.
    for (size_t j = vPool.size() - 1; j > i; --j)
      if (vPool[j]->iSize > bestSize) {
        best = j;
        bestSize = vPool[j]->iSize;
      }
    if (best != i) TradeTextures(*vPool[i], *vPool[best]);
  }
  for (size_t i = 0; i < slot; ++i) vPool[i]->Update();
  // Clears the layers of shadows not needed this frame; a caster that returns later starts its
  // fade anew.
  for (size_t i = slot; i < vPool.size(); ++i) vPool[i]->Assign(nullptr, nullptr);
}

void CShadowManager::DrawDebug() {
  if (!pRenderManager) return;
  for (CProjectedShadow* s : vPool)
    if (s->GetCasterInstance()) pRenderManager->DrawDebugFrustum(s->lightCamera, TColor(255, 0, 0, 255));
}
