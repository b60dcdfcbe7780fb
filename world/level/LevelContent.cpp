// The level's static content as the world keeps it: static meshes with
// their collision polygons, the sky, and the visibility nodes.
#include <string>

#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "physics/terrain/TerrainPolygons.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "spatial/octree/Octree.h"
#include "world/GameActionLayer.h"
#include "world/GameWorld.h"
#include "scene/lightmap/Lightmaps.h"

namespace {
// 0 also means that no exit was requested, so a request with code 0 cannot be told from none.
int gRequestedExitCode = 0;
}  // namespace

// The world keeps the new instance and its collision set in two lists until ClearLevelContent
// deletes them, so the caller must not delete the returned pointer. A null mesh adds to neither
// list.
CMeshInstance* CGameWorld::AddStaticMesh(ShadedMesh* mesh, const TTransform& transform, bool growRoot,
                                         bool castsShadows) {
  if (!mesh) return nullptr;
  CRasterizerInterface* r = pRenderManager ? pRenderManager->GetRasterizer() : nullptr;
  // False without a render manager or rasterizer; the instance then gets no section objects.
  const bool sectioned = r && r->UseHardwareTnL();
  auto* instance = new CMeshInstance;
  TMatrix4 at;
  transform.ToMatrix4(at);
  instance->InitFromMesh(mesh, !sectioned, false, true, 1000000.0f, 1000000.0f, &at, true, nullptr);
  vStaticMeshes.push_back(instance);
  if (sectioned) instance->CreateSectionObjects(pOctree.get());
  auto* collision = new CTerrainPolygonSet;
  BuildTerrainPolygons(pOctree.get(), instance, *collision, 7, nullptr, growRoot, castsShadows);
  vStaticCollision.push_back(collision);
  instance->PlayAnimationByName("Idle", true);
  return instance;
}

CMeshInstance* CGameWorld::SetSkyMesh(ShadedMesh* mesh) {
  delete pSky;
  // Cleared before the null-mesh return, so that ClearLevelContent does not delete the old sky a
  // second time.
  pSky = nullptr;
  if (!mesh) return nullptr;
  // Off only while the sky is built. A return added before the closing call would leave it off for
  // instances made later.
  SetMeshInstanceDeviceRegistration(false);
  auto* sky = new CMeshInstance;
  sky->InitFromMesh(mesh, false, false, true, 10000000.0f, 10000000.0f, nullptr, true, nullptr);
  // Level lights do not reach the backdrop.
  sky->bStaticLighting = 1;
  sky->PlayAnimationByName("Idle", true);
  // A sky without clips has its textures marked self-lit. The flag is set on the texture itself,
  // so it also holds for any other user of that texture.
  if (!sky->pClipTable || sky->pClipTable->GetCount() == 0) {
    ShadedMesh* top = mesh->GetTop();
    if (!top->bTexturesLoaded) top->LoadTextures(true);
    for (uint32_t i = 0; i < top->uSlotCount; ++i)
      if (CTexture* t = top->GetSlotTexture(i)) t->uFlags |= texflag::kSelfLit;
  }
  SetMeshInstanceDeviceRegistration(true);
  pSky = sky;
  return sky;
}

bool CGameWorld::LoadVisibilityNodes(const char* fileName) {
  bVisibilityLoaded = 0;
  // The folder and the default file name are joined as they are, so sLevelFolder must end in a
  // separator.
  const std::string name = fileName ? std::string(fileName) : sLevelFolder + "visnodes.bin";
  size_t size = 0;
  uint8_t* data = LoadFileToBuffer(name.c_str(), &size);
  if (!data) return false;
  // Old lists are dropped only once the file has been read: a missing file leaves them in place, a
  // refused one does not. In both cases bVisibilityLoaded stays 0.
  if (COctreeNode* root = pOctree->GetRoot()) root->ClearVisLists();
  const bool ok = pOctree->LoadVisData(data, size);
  if (ok)
    DebugPrintf("CGameWorld: Loading Visibility Nodes from: %s\n", name.c_str());
  else
    DebugPrintf("CGameWorld: the visibility nodes of '%s' were refused; the level is drawn without them.\n",
                name.c_str());
  FreeFileBuffer(data);
  bVisibilityLoaded = ok ? 1 : 0;
  return ok;
}

// Only the first static mesh is handed on, so the order of the AddStaticMesh calls decides which
// one gets light data.
void CGameWorld::GenerateLightData(float spacing) {
  if (vStaticMeshes.empty()) return;
  DebugPrintf("CGameWorld: Generating Light Data: %s\n", vStaticMeshes[0]->GetName());
  GenerateLightmaps(vStaticMeshes[0], pRenderManager, spacing, nullptr, true);
}

void CGameWorld::ClearLevelContent() {
  for (CTerrainPolygonSet* s : vStaticCollision) {
    // Each set must leave the octree while it still exists, so this comes before the delete. The
    // sets also go before the mesh instances they were built from.
    s->RemoveFrom(pOctree.get());
    delete s;
  }
  vStaticCollision.clear();
  for (CMeshInstance* m : vStaticMeshes) delete m;
  vStaticMeshes.clear();
  delete pSky;
  pSky = nullptr;
}

// The code is kept outside the world object, so it can still be read after the layers are gone,
// until ClearRequestedExitCode resets it.
void CGameWorld::RequestExit(int exitCode) {
  gRequestedExitCode = exitCode;
  RemoveAllLayers();
  // The message layer is spared by the sweep above; an exit takes it too.
  if (pMessageLayer) pMessageLayer->MarkForDeletion();
}

int CGameWorld::GetRequestedExitCode() { return gRequestedExitCode; }
void CGameWorld::ClearRequestedExitCode() { gRequestedExitCode = 0; }
