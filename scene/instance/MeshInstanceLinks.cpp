/*
 * Gives mesh instances and shadow code free functions that forward to light maps, device data and
 * decal layers. Functions acting on one instance or layer ignore a null pointer, so callers need
 * not test first.
 */
#include "scene/instance/MeshInstanceLinks.h"

#include <algorithm>

#include "scene/decal/MeshLayer.h"
#include "scene/instance/MeshInstance.h"

void LoadInstanceLightmaps(CMeshInstance* instance) {
  if (instance) instance->LoadLightmaps(nullptr);
}
void RelightLightmapFaces(CMeshInstance* instance) {
  // The manager comes from the root, so a child is relit with its root's lights; without a table
  // or manager its faces stay unchanged.
  if (!instance || !instance->pLightmapTable) return;
  CLightManager* lights = instance->GetRoot()->pLightManager;
  if (!lights) return;
  for (uint32_t f = 0; f < instance->uLightmapFaceCount; ++f) instance->RelightLightmapFace(f, lights, 1);
}
void SetInstanceDrawnInstance(CMeshInstance* instance, CMeshInstance* drawn) {
  if (instance) instance->SetDrawnInstance(drawn);
}
void ReleaseInstanceDeviceData(CMeshInstance* instance) {
  if (instance) instance->pDeviceData.reset();
}

void BuildShadowLayers(const CameraView& camera, COctree* database, uint32_t includeMask, CTexture* texture,
                       uint32_t nearColour, uint32_t farColour, float mixFactor, std::vector<CMeshLayer*>& own,
                       CMeshInstance* excludedRoot) {
  // A shadow's layers stay on their receivers' instances, drawn with them;
  // they are not put into the spatial database themselves.
  BuildMeshLayers(camera, database, includeMask, texture, nearColour, farColour, mixFactor, &own, false,
                  excludedRoot);
}
void ClearMeshLayer(CMeshLayer* layer) {
  if (layer) layer->Clear();
}
// The caller must drop its own pointer afterwards, for example from the list that
// BuildShadowLayers was given.
void DeleteMeshLayer(CMeshLayer* layer) {
  if (!layer) return;
  layer->Clear();
  delete layer;
}
void SetMeshLayerTexture(CMeshLayer* layer, CTexture* texture) {
  if (layer) layer->pTexture = texture;
}
void RecolourMeshLayer(CMeshLayer* layer, uint32_t colour) {
  if (!layer) return;
  const float r = float((colour >> 16) & 0xFF), g = float((colour >> 8) & 0xFF), b = float(colour & 0xFF);
  for (MeshLayerVertex& v : layer->vVertices) {
    // The clamp keeps each product within 0..255, so no channel spills into its neighbour. Colour
    // 0xFF804020 at depth 0.25 gives k = 0.75 and 0xFF603018.
    const float k = std::clamp(1.0f - v.fDepth, 0.0f, 1.0f);
    v.uColor = (colour & 0xFF000000u) | (uint32_t(r * k) << 16) | (uint32_t(g * k) << 8) | uint32_t(b * k);
  }
}
