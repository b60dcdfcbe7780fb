/*
 * Answers the shaders' questions about an instance from one of two places. Each instance query
 * first asks GetCurrentMeshDraw and, if there is a draw, takes the answer from it alone. The first
 * five then fall back to optional service callbacks, and to a default when the callback is not
 * set. The section queries have no such fallback and give null or false without a current draw.
 */
#include "device/shaders/InstanceFacts.h"

#include "scene/lightmap/Lightmaps.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/mesh/DeviceMeshDraw.h"
#include "scene/mesh/ShadedMesh.h"

TTransform InstanceWorld(CMeshInstance* instance) {
  if (const DeviceMeshDraw* d = GetCurrentMeshDraw(instance)) return d->world;
  TTransform t = TTransform::Identity();
  const DeviceInstanceServices& s = GetDeviceInstanceServices();
  if (instance && s.pfnGetWorldTransform) s.pfnGetWorldTransform(instance, t);
  return t;
}

// White is written first, so rgba holds usable values even if the instance is null or no callback
// is set. The caller provides room for four floats.
void InstanceColor(CMeshInstance* instance, float rgba[4]) {
  rgba[0] = rgba[1] = rgba[2] = rgba[3] = 1.0f;
  if (const DeviceMeshDraw* d = GetCurrentMeshDraw(instance)) {
    for (int i = 0; i < 4; ++i) rgba[i] = d->afColor[i];
    return;
  }
  const DeviceInstanceServices& s = GetDeviceInstanceServices();
  if (instance && s.pfnGetColor) s.pfnGetColor(instance, rgba);
}

float InstanceOpacity(CMeshInstance* instance) {
  if (const DeviceMeshDraw* d = GetCurrentMeshDraw(instance)) return d->fOpacity;
  const DeviceInstanceServices& s = GetDeviceInstanceServices();
  return instance && s.pfnGetOpacity ? s.pfnGetOpacity(instance) : 1.0f;
}

// True with an empty list differs from false: the first says the instance has its own lights and
// there are none. The list is cleared in both cases, so nothing from an earlier call remains.
bool InstanceLights(CMeshInstance* instance, std::vector<DeviceLightSource>& out) {
  out.clear();
  if (const DeviceMeshDraw* d = GetCurrentMeshDraw(instance)) {
    if (!d->bOwnLights) return false;
    // A null pLights counts as zero lights whatever iLightCount says.
    out.assign(d->pLights, d->pLights + (d->pLights ? d->iLightCount : 0));
    return true;
  }
  const DeviceInstanceServices& s = GetDeviceInstanceServices();
  return instance && s.pfnCollectLights && s.pfnCollectLights(instance, out);
}

bool InstanceFullFog(CMeshInstance* instance) {
  if (const DeviceMeshDraw* d = GetCurrentMeshDraw(instance)) return d->bFullFog;
  const DeviceInstanceServices& s = GetDeviceInstanceServices();
  return instance && s.pfnIsFullFog && s.pfnIsFullFog(instance);
}

// Row i of the output gathers elements i, i+4, i+8 and i+12, so row 0 is 0, 4, 8, 12. The output
// needs n * 4 floats, and n may be at most 4.
void TransposedRows(const TMatrix4& m, float* out, int n) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < 4; ++j) out[i * 4 + j] = m.m[j * 4 + i];
}

CTexture* SectionTexture(CMeshInstance* instance, int section) {
  const DeviceMeshDraw* d = GetCurrentMeshDraw(instance);
  if (!d || !d->pMesh || section < 0) return nullptr;
  return GetSectionTexture(*d->pMesh, uint32_t(section));
}

// Goes from section to its first face, from that face to a lightmap page, and from the page to a
// texture. A section starting at face 40 with page 3 yields texture 3, provided more than three
// are present.
CTexture* SectionLightmap(CMeshInstance* instance, int section) {
  const DeviceMeshDraw* d = GetCurrentMeshDraw(instance);
  if (!d || !d->pMesh || section < 0 || !d->pLightmapFaces || !d->ppLightmapTextures) return nullptr;
  const MeshSectionTable* t = d->pMesh->pSections.get();
  if (!t || uint32_t(section) >= t->GetSectionCount()) return nullptr;
  // The first face speaks for the whole section, so its faces must share one page.
  uint32_t face = t->vStartFaces[size_t(section)];
  if (face >= d->pMesh->uFaceCount) return nullptr;
  int32_t index = d->pLightmapFaces[face].iPage;
  // A negative page means no lightmap; it is tested before the cast, which would turn it into a
  // huge index.
  return index >= 0 && uint32_t(index) < d->uLightmapTextureCount ? d->ppLightmapTextures[index] : nullptr;
}

bool SectionTextureTransform(CMeshInstance* instance, int section, TMatrix4& out) {
  const DeviceMeshDraw* d = GetCurrentMeshDraw(instance);
  if (!d || !d->pMesh || section < 0) return false;
  int index = GetSectionTextureIndex(*d->pMesh, uint32_t(section));
  if (index < 0 || uint32_t(index) >= d->pMesh->uFaceTextureCount) return false;
  // A texture without a transform of its own gets identity and still counts as success. On false,
  // out is left unwritten.
  TTransform::Identity().ToMatrix4(out);
  if (d->pTextureTransforms && uint32_t(index) < d->uTextureTransformCount) out = d->pTextureTransforms[index];
  return true;
}
