#pragma once
// What the device reads of a mesh instance to build its buffers and draw
// it: the rasterizer's interface calls, which take only the instance, fill
// one from it (device/mesh/MeshInstanceDraw.h); tests and callers without an
// instance fill one themselves and hand it to the rasterizer.
//
// Every pointer is borrowed for the length of the call; the arrays are
// indexed as their comments say and may be null when the instance has none.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Matrix.h"
#include "device/shaders/ShaderInterface.h"
#include "scene/instance/MeshInstance.h"

class ShadedMesh;
class CTexture;
struct DeviceLightSource;
class CMeshSection;
class CD3DRasterizer;
struct LightmapFaceEntry;

struct DeviceMeshDraw {
  // The instance this describes: the identity the device caches its state
  // by and keeps in its waiting list. Any unique pointer will do.
  CMeshInstance* pInstance = nullptr;
  ShadedMesh* pMesh = nullptr;
  // The slot in the instance that owns its device data.
  std::unique_ptr<CInstanceDeviceData>* pDeviceData = nullptr;
  TTransform world = TTransform::Identity();
  float afColor[4] = {1, 1, 1, 1};
  float fOpacity = 1.0f;
  uint32_t uMorphFrame = 0;
  InstanceShaderFacts facts;
  bool bFullFog = false;  // the root's full-fog flag
  // The instance's own light list (the lights that reach it), when it has one.
  bool bOwnLights = false;
  const DeviceLightSource* pLights = nullptr;
  int iLightCount = 0;
  // Skinning matrices by bone index: bind-pose mesh space to the instance's
  // frame in the current pose.
  const TTransform* pSkinMatrices = nullptr;
  uint32_t uSkinMatrixCount = 0;
  // Per-corner colours, three per face (ARGB), for vertex-coloured buffers.
  const uint32_t* pCornerColors = nullptr;
  // The lightmap set: one record per face, and the root's lightmap textures.
  const LightmapFaceEntry* pLightmapFaces = nullptr;
  CTexture* const* ppLightmapTextures = nullptr;
  uint32_t uLightmapTextureCount = 0;
  // Texture-coordinate transforms per face-texture index (null: identity).
  const TMatrix4* pTextureTransforms = nullptr;
  uint32_t uTextureTransformCount = 0;
  // Section visibility of an instance split into section objects: one flag
  // per section, set for those the render manager stamped visible this
  // pass. Null: the instance has no section objects, every section draws.
  const uint8_t* pSectionVisible = nullptr;
  bool bSubObjectVisible = false;  // one of its bounded sub-objects is visible
};

// What the description needs of the world above: the render manager's
// current pass stamp, which the section objects it finds visible carry.
// Left empty, every section of a sectioned instance counts as visible.
struct MeshDrawServices {
  uint32_t (*pfnGetPassStamp)() = nullptr;
};
MeshDrawServices& GetMeshDrawServices();

// The description of the instance being drawn now, when it is this one.
const DeviceMeshDraw* GetCurrentMeshDraw(CMeshInstance* instance);

// The shader an instance is drawn with (see GetShaderForInstance).
CShaderInterface* GetShaderForDraw(CD3DRasterizer* rasterizer, const DeviceMeshDraw& draw);

// The texture of a section: that of the material of its first face.
CTexture* GetSectionTexture(const ShadedMesh& mesh, uint32_t section);
int GetSectionTextureIndex(const ShadedMesh& mesh, uint32_t section);
