#pragma once
// A mesh layer: a textured, coloured overlay on part of one mesh instance —
// the instance's faces inside a projector's view volume, clipped to it, with
// texture coordinates from the projector. Paint splats take theirs from a
// ring of 100 pooled layers (old splats fade and are reused); projected
// shadows keep one layer per receiving mesh. The render manager draws a
// layer together with its instance (CRenderManager::DrawMeshLayer).
#include <cstdint>
#include <vector>

#include "core/math/CameraView.h"
#include "spatial/octree/BoundedObject.h"

class COctree;
class CTexture;

struct MeshLayerFace {
  int32_t iFace = 0;   // face of the instance's mesh
  int32_t iFirst = 0;  // its clipped polygon is vertices [first, end)
  int32_t iEnd = 0;
};

struct MeshLayerVertex {
  float fTriU = 0.0f, fTriV = 0.0f;  // the point on its face: a + u (b − a) + v (c − a)
  float fTexU = 0.0f, fTexV = 0.0f;
  float fDepth = 0.0f;  // 0 at the projector's near side, 1 at its far side
  uint32_t uColor = 0;  // ARGB
};

class CMeshLayer : public CBoundedObject {
public:
  static constexpr uint32_t kInitialFlags = ObjectFlags::DoNotDelete | ObjectFlags::Renderable;
  static constexpr uint32_t kTextureBlend = 512;

  CMeshLayer();
  ~CMeshLayer() override;

  // Out of the spatial database and off its instance's list; instance,
  // texture, faces, vertices and frame number cleared.
  void Clear();
  // Clear, then onto the instance's layer list with these values.
  void Attach(CMeshInstance* instance, int32_t tag, CTexture* texture, float mixFactor, float projectionWidth);
  // The instance is going or dropping its layers: like Clear, but the
  // instance empties its own list.
  void Detach();
  void AddVertex(const MeshLayerVertex& v);
  void AddFace(const MeshLayerFace& f);
  // Fills faces and vertices from the candidate faces of the instance that
  // face the camera and survive clipping to its volume.
  void Project(const CameraView& camera, uint32_t nearColor, uint32_t farColor, const std::vector<uint32_t>& candidates);
  void InsertIntoWorld(COctree* database, const TAabb& bounds);
  void Render(CRenderManager* rm) override;
  bool WasDrawn(const CRenderManager* rm) const;
  // The alpha the layer is drawn with; 0 is not drawn.
  uint8_t GetFade() const;

  int32_t iFrameNumber = 0;
  int32_t iPoolIndex = -1;
  int32_t iTag = -1;
  CTexture* pTexture = nullptr;
  float fProjectionWidth = -1.0f;
  float fMixFactor = 1.0f;
  // Set by owners that hand the layer to the instance for good: the
  // instance then deletes it when it drops its layers.
  uint8_t bOwnedByInstance = 0;
  std::vector<MeshLayerFace> vFaces;
  std::vector<MeshLayerVertex> vVertices;
};

// The next layer of the process-wide decal ring (100 layers, made on first
// use, freed at exit), cleared.
CMeshLayer* GetPooledLayer();
// The ring's next index and size, for fades and tests.
int32_t GetDecalRingNext();
constexpr int32_t kDecalRingSize = 100;

// Layers for every mesh the camera's volume finds with the include mask:
// into ownList (grown and cut to the layers made) or from the ring without
// one; the excluded root instance and its children get none.
void BuildMeshLayers(const CameraView& camera, COctree* database, uint32_t includeMask, CTexture* texture,
                     uint32_t nearColor, uint32_t farColor, float mixFactor, std::vector<CMeshLayer*>* ownList,
                     bool insert, CMeshInstance* excluded);
// A paint splat at point on a surface of the given normal, projected along
// direction (turned to at most angle from the normal), width across and
// depth deep, rolled by a random angle.
void ProjectDecal(COctree* database, const TVector3& point, const TVector3& normal, const TVector3& direction,
                  CTexture* texture, float width, float depth, float angle, uint32_t color, float mixFactor);

// The instance's side: the layer leaves the instance (which empties its
// own list) and is deleted when the instance owns it.
void DetachMeshLayer(CMeshLayer* layer, CMeshInstance* instance);

// The face a found object stands for alone (a terrain polygon's), or -1 for
// a whole mesh. Terrain polygons belong to the physics layer above: it
// registers the lookup at start-up; without one every object is a mesh.
using TerrainFaceLookup = int64_t (*)(CBoundedObject* object);
void SetTerrainPolygonFaceLookup(TerrainFaceLookup lookup);
int64_t GetTerrainPolygonFace(CBoundedObject* object);
