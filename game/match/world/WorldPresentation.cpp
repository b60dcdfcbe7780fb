// What the game's world shows besides the scene: the on-screen message
// lines, and the meshes and textures it loads ahead so that the first frames
// of a match do not stall.
#include <vector>

#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "game/match/SarvokWorld.h"
#include "scene/instance/MeshInstance.h"
#include "core/settings/Settings.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureServices.h"
#include "spatial/octree/Octree.h"
#include "session/MessageManager.h"
#include "session/SessionManager.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"

namespace {
constexpr const char* kFighterMeshes[] = {
    "data/creatures/SarvokRaven/Raven.mesh",
    "data/creatures/Barbarian/Barb.MESH",
    "data/creatures/AnimalMan/AnimalMan.mesh",
    "data/creatures/LionGuy/LionGuy.mesh",
};
// A line height for a font that failed to load, so the layout still holds.
constexpr int kFallbackLineHeight = 12;
}  // namespace

void CSarvokWorld::LayoutMessageLines() {
  auto* session = dynamic_cast<CSessionManager*>(GetSessionManager());
  // Before any session the screens may have made the layer for a notice.
  CMessageManager* lines = session ? session->GetMessageLayer() : CMessageManager::GetInstance();
  if (!lines) return;
  lines->RemoveLines();
  const int w = GetScreenWidth();
  CSarvokFonts* fonts = GetFonts();
  const bool wide = w >= 640;
  CTrueTypeFont* font = fonts ? (wide ? fonts->pBold12 : fonts->pRegular10) : nullptr;
  const int h = font ? font->GetLineHeight() : kFallbackLineHeight;
  const int left = wide ? 10 : 5;
  const int right = wide ? w - 150 : w - 64;
  const int top = h + 6;
  const int bottom = top + 3 * h + 6;
  lines->AddLine(left, top, right, bottom, font, 3, 5.0f);
  lines->AddLine(10, 0, w - 150, h + 6, font, 1, 0.0f);
  lines->AddLine(10, bottom, w - 150, bottom + h + 6, font, 1, 0.0f);
}

bool CSarvokWorld::PreloadFighterMeshesNow() {
  CResourceCache* cache = GetResourceCache();
  if (!cache) return false;
  bool all = true;
  std::vector<CMeshInstance*> shown;
  for (const char* name : kFighterMeshes) {
    const int index = cache->GetIndex(name);
    ShadedMesh* mesh = index >= 0 && cache->GetResourceType(index) == kResourceTypeMesh
                           ? static_cast<ShadedMesh*>(cache->GetResource(index))
                           : nullptr;
    if (!mesh) {
      // A fighter kind without its body is drawn by nobody; the others
      // still load.
      DebugPrintf("SarvokWorld: fighter mesh %s is missing.\n", name);
      all = false;
      continue;
    }
    cache->SetPersistent(index, true);
    auto* instance = new CMeshInstance;
    instance->InitFromMesh(mesh, false, false, true, 1000000.0f, 1000000.0f, nullptr, true, nullptr);
    shown.push_back(instance);
  }
  // One pass with the instances alive hands their meshes to the device.
  if (CRenderManager* rm = GetRenderManager())
    if (rm->BeginScene(nullptr, nullptr, true)) rm->EndScene();
  for (CMeshInstance* i : shown) delete i;
  return all;
}

void CSarvokWorld::PreloadLevelTextures() {
  CRenderManager* rm = GetRenderManager();
  CRasterizerInterface* r = rm ? rm->GetRasterizer() : nullptr;
  if (!r || !GetOctree()) return;
  DebugPrintf("Preloading Level Textures...\n");
  r->SetLevelTextureDetail(sLevelFolder.c_str(), static_cast<int>((1.0f - TextureDetailLevel()) * 2.0f));
  if (r->IsTexturePreloadBlocked() != 0) return;
  std::vector<CBoundedObject*> found;
  GetOctree()->QueryAll(&found, ObjectFlags::Renderable);
  for (CBoundedObject* o : found) {
    ShadedMesh* mesh = o->pMeshInstance && o->pMeshInstance->GetMesh() ? o->pMeshInstance->GetMesh()->GetTop() : nullptr;
    if (!mesh || (mesh->uFlags & meshflag::kTexturesPreloaded) != 0) continue;
    if (!mesh->bTexturesLoaded) mesh->LoadTextures(true);
    for (uint32_t i = 0; i < mesh->uSlotCount; ++i)
      if (CTexture* t = mesh->GetSlotTexture(i)) r->PrepareTexture(t);
    mesh->uFlags |= meshflag::kTexturesPreloaded;
  }
}
