/*
 * Owns a world's objects and cameras and steers their lifetime from construction through resets to
 * teardown. Networked objects enter the ID table through CreateObjectLocal and AddObject; local
 * ones go into two lists without an ID. Bounded objects of either kind are also entered in the
 * octree and must leave it before they are deleted. UpdateObjects advances objects and removes
 * dead ones, while EnvironmentNuke empties the world and Reset builds a new session manager on top
 * of that. Object code reaches the world through the global pointer, so that has to be set before
 * objects are created or destroyed.
 */
#include "world/GameWorld.h"

#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "core/resource/ResourceCache.h"
#include "device/cursor/SoftwareCursor.h"
#include "platform/PlatformFile.h"
#include "scene/light/LightManager.h"
#include "scene/lighting/LightCubeMap.h"
#include "scene/render/Fog.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"
#include "scene/shadow/ShadowManager.h"
#include "spatial/octree/Octree.h"
#include "world/GameActionLayer.h"
#include "world/ObjectTypes.h"
#include "world/SessionService.h"
#include "world/WorldRendering.h"
#include "world/WorldServices.h"
#include "world/camera/GenericCam.h"

namespace {

CGameWorld* gCurrentWorld = nullptr;
WorldServices gServices;

// Without a registered default camera the world still has a view to hand
// out: a plain camera at the origin.
CGenericCam& FallbackCamera() {
  // Built on the first call and shared by later ones. It is not in vCameras, so EnvironmentNuke
  // does not delete it.
  static CGenericCam cam;
  return cam;
}

CWorldPart* MakePart(CWorldPart* (*create)()) { return create ? create() : nullptr; }

}  // namespace

void SetWorldServices(const WorldServices& services) { gServices = services; }
const WorldServices& GetWorldServices() { return gServices; }

CGameWorld* GetGameWorld() { return gCurrentWorld; }
void CGameWorld::SetCurrentWorld(CGameWorld* world) { gCurrentWorld = world; }

CGameWorld::CGameWorld(void* window, void* instance)
    : pWindow(window),
      pInstance(instance),
      pOctree(std::make_unique<COctree>()),
      pFog(std::make_unique<CFog>()),
      pLightManager(std::make_unique<CLightManager>(pOctree.get())),
      pShadowManager(std::make_unique<CShadowManager>()),
      pLightCubeMap(std::make_unique<CLightCubeMap>()),
      idTable(100) {
  bTickNow = 0;
  // The code outlives a world for its program's end, not into the next run.
  ClearRequestedExitCode();
  // Set before any part or object is made, since their code may look for the world through
  // GetGameWorld.
  SetCurrentWorld(this);
  CheckDebugCommandLine();
  pUIResourceCache = MakePart(gServices.pfnCreateUIResourceCache);
  // Virtual calls made from here, such as CreateObjectByType, reach this class's versions, because
  // a derived world is not yet constructed.
  Reset();
}

CGameWorld::~CGameWorld() {
  // Layers go from the bottom, each erased after its deletion, so a layer's
  // destructor still finds the ones above it.
  while (!vLayers.empty()) {
    delete vLayers.front();
    vLayers.erase(vLayers.begin());
  }
  // Destructors run below look up the world through GetGameWorld, so it has to point here even if
  // another world was current.
  SetCurrentWorld(this);
  EnvironmentNuke();
  delete pSoftwareCursor;
  pSoftwareCursor = nullptr;
  delete pUIResourceCache;
  pUIResourceCache = nullptr;
  pLightCubeMap.reset();
  pShadowManager.reset();
  pLightManager.reset();
  idTable.Clear();
  pOctree.reset();
  // Nothing may reach a world that is gone.
  if (gCurrentWorld == this) gCurrentWorld = nullptr;
}

void CGameWorld::Reset() {
  SetCurrentWorld(this);
  EnvironmentNuke();
  CGameObject* sm = CreateObjectByType(kSessionManagerType);
  // EnvironmentNuke has just put the counter back to 1 and the mode to local, so -1 gives the
  // session manager ID 1, where GetSessionManager looks for it. A refused object stays with the
  // caller, hence the delete.
  if (sm && AddObject(sm, -1) == 0) delete sm;
  if (pResourceCache) {
    delete pEffectManager;
    delete pCloudLayers;
    pEffectManager = MakePart(gServices.pfnCreateEffectManager);
    pCloudLayers = MakePart(gServices.pfnCreateCloudLayers);
  }
  iUpdateCount = 0;
  dGameTime = 0.0;
  pLightManager->Clear();
  pOctree->CreateRoot(TAabb{{0, 0, 0}, {1, 1, 1}});
  iCurrentCamera = 0;
  // The cursor outlives resets. When its file is missing, the next Reset tries again.
  if (!pSoftwareCursor && plat::FileExists(kCursorFile)) pSoftwareCursor = new CSoftwareCursor(kCursorFile);
}

void CGameWorld::SetResourceCache(CResourceCache* cache) {
  pResourceCache = cache;
  if (cache) {
    delete pEffectManager;
    pEffectManager = MakePart(gServices.pfnCreateEffectManager);
  }
}

void CGameWorld::DeleteBoundedFromOctree(CGameObject* object) {
  if (CBoundedObject* b = dynamic_cast<CBoundedObject*>(object)) pOctree->Remove(b);
}

void CGameWorld::InsertIntoOctree(CGameObject* object) {
  if (CBoundedObject* b = dynamic_cast<CBoundedObject*>(object)) pOctree->Insert(b, COctree::kStandardStraddle);
}

void CGameWorld::EnvironmentNuke() {
  // The level's collision polygons leave the octree before its instances go.
  ClearLevelContent();
  for (std::vector<CGameObject*>* list : {&vUpdatedLocal, &vStoredLocal}) {
    // Taken out of the list first: a destructor that looks around finds no
    // dangling entry.
    std::vector<CGameObject*> objects;
    objects.swap(*list);
    for (CGameObject* o : objects) {
      DeleteBoundedFromOctree(o);
      delete o;
    }
  }
  vWalkIds.clear();
  idTable.CollectIds(vWalkIds);
  for (int32_t id : vWalkIds) {
    CGameObject* o = idTable.Remove(id);
    // An earlier object's destructor may already have removed this ID.
    if (!o) continue;
    DeleteBoundedFromOctree(o);
    delete o;
  }
  idTable.Clear();
  uNextId = 1;

  std::vector<CBoundedObject*> left;
  // The list has to be taken while the nodes still exist. The objects deleted above left the
  // octree first, so none of them turns up here to be deleted twice.
  pOctree->QueryAll(&left, 0);
  pOctree->DestroyNodes();
  for (CBoundedObject* b : left)
    if ((b->uObjectFlags & ObjectFlags::DoNotDelete) == 0) delete b;
  left.clear();
  size_t remaining = pOctree->QueryAll(&left, 0);
  if (remaining > 0) DebugPrintf("Error in Environment Nuke! - %d objects remaining!", static_cast<int>(remaining));

  for (CGenericCam* c : vCameras) delete c;
  vCameras.clear();
  ClearSceneCamera();
  delete pEffectManager;
  pEffectManager = nullptr;
  delete pCloudLayers;
  pCloudLayers = nullptr;
  if (pSoundMan) pSoundMan->UnloadAllSounds();
  SetNetworkMode(NetworkMode::Local);
  if (pRenderManager)
    if (CRasterizerInterface* r = pRenderManager->GetRasterizer()) r->ReleaseTextureCache();
  if (gServices.pfnClearItemTypes) gServices.pfnClearItemTypes();
  if (pResourceCache) pResourceCache->PurgeNonPersistent();
}

CSessionService* CGameWorld::GetSessionManager() const {
  return dynamic_cast<CSessionService*>(FindObject(kSessionManagerId));
}

int32_t CGameWorld::AddObject(CGameObject* object, int32_t id) {
  if (!object) return 0;
  if (iNetworkMode == NetworkMode::Client) {
    // A client keeps the ID the object already carries, ignores the argument and leaves uNextId
    // alone.
    id = object->iObjectId;
  } else if (id == -1) {
    id = static_cast<int32_t>(uNextId);
    if (idTable.Find(id)) {
      // A given ID took this number earlier; the counter moves past it.
      while (idTable.Find(static_cast<int32_t>(uNextId))) ++uNextId;
      id = static_cast<int32_t>(uNextId);
    }
    ++uNextId;
  } else if (id >= 0 && uNextId <= static_cast<uint32_t>(id)) {
    // A given ID pushes the counter past it: with uNextId at 5, adding ID 9 makes the next one 10,
    // while adding ID 3 leaves it at 5.
    uNextId = static_cast<uint32_t>(id) + 1;
  }
  if (!idTable.Insert(id, object)) {
    DebugPrintf("GameWorld: Refused New Object, %s, ID = %d is already taken.\n", object->GetName(), id);
    return 0;
  }
  object->iObjectId = id;
  InsertIntoOctree(object);
  DebugPrintf("GameWorld: Added New Object, %s, ID = %d.\n", object->GetName(), id);
  return id;
}

// Takes ownership of the object. A result of 0 covers two cases: a local object lives on in one of
// the lists, while a refused one, or a networked one made on a client, has been deleted and its
// pointer must not be used again.
int32_t CGameWorld::CreateObjectLocal(CGameObject* object, int32_t id) {
  if (!object) return 0;
  if ((object->uFlags & GameObjectFlags::Networked) == 0) {
    if (object->uFlags & GameObjectFlags::UpdatedLocal)
      vUpdatedLocal.push_back(object);
    else
      vStoredLocal.push_back(object);
    InsertIntoOctree(object);
    object->OnAdded(true);
    return 0;
  }
  if (iNetworkMode == NetworkMode::Client) {
    DebugPrintf((object->uFlags & GameObjectFlags::ReportCreation) ? "GameWorld: Notifying Server of New Object\n"
                                                                  : "GameWorld: Ignoring New Object Creation\n");
    delete object;
    return 0;
  }
  int32_t got = AddObject(object, id);
  if (got == 0) {
    delete object;
    return 0;
  }
  // OnAdded runs once the object has its ID and can be found by it. The announcement follows, so
  // it comes after any changes OnAdded makes.
  object->OnAdded(true);
  if (iNetworkMode == NetworkMode::Server) AnnounceCreation(object);
  return got;
}

void CGameWorld::DestroyObject(int32_t id) {
  // Out of the table first, so that the destructor can no longer find the object by its ID.
  CGameObject* o = idTable.Remove(id);
  if (!o) return;
  DeleteBoundedFromOctree(o);
  delete o;
}

void CGameWorld::UpdateObjects(float seconds) {
  // The pass walks a snapshot of the IDs and looks each one up again, so an
  // update that destroys any object or creates new ones (which may grow the
  // table) never leaves the walk on a freed entry. Objects created during
  // the pass are first updated by the next one.
  vWalkIds.clear();
  idTable.CollectIds(vWalkIds);
  for (size_t i = 0; i < vWalkIds.size(); ++i) {
    int32_t id = vWalkIds[i];
    CGameObject* o = idTable.Find(id);
    if (!o) continue;
    if (o->IsDead()) {
      // Peers are told while the object still exists, as the next line deletes it. An object
      // marked dead in its own Update stays in the table until the next pass reaches it.
      if (iNetworkMode == NetworkMode::Server && (o->uFlags & GameObjectFlags::DestroyToAll)) AnnounceDestruction(o);
      DestroyObject(id);
      continue;
    }
    o->Update(seconds);
  }
  // Unlike the pass above, this one reads the size afresh each turn, so local objects appended by
  // an update are updated in the same pass. After an erase i stays put, because the next object
  // has moved into that slot.
  for (size_t i = 0; i < vUpdatedLocal.size();) {
    CGameObject* o = vUpdatedLocal[i];
    if (o->IsDead()) {
      vUpdatedLocal.erase(vUpdatedLocal.begin() + static_cast<std::ptrdiff_t>(i));
      DeleteBoundedFromOctree(o);
      delete o;
      continue;
    }
    o->Update(seconds);
    ++i;
  }
  // Advanced last, so updates in this pass still see the count and time from before the step.
  ++iUpdateCount;
  dGameTime += seconds;
}

int CGameWorld::AddCamera(CGenericCam* camera) {
  // The world owns the camera from here on and EnvironmentNuke deletes it. The returned index
  // holds until then.
  vCameras.push_back(camera);
  return static_cast<int>(vCameras.size()) - 1;
}

// Falls from the list to the registered default and then to the built-in camera, so an
// iCurrentCamera out of range, as with an empty list, still gives a view. SelectCameraIndex relies
// on this when it stores an index unchecked.
CGenericCam* CGameWorld::GetCurrentCamera() {
  if (iCurrentCamera >= 0 && iCurrentCamera < static_cast<int>(vCameras.size())) return vCameras[iCurrentCamera];
  if (gServices.pfnDefaultCamera)
    if (CGenericCam* cam = gServices.pfnDefaultCamera()) return cam;
  return &FallbackCamera();
}

void CGameWorld::SelectCameraIndex(int index) {
  iCurrentCamera = index;
  if (pRenderManager) pRenderManager->GetCamera().Assign(GetCurrentCamera()->view);
}

void CGameWorld::SetCurrentCamera(CGenericCam* camera) {
  for (size_t i = 0; i < vCameras.size(); ++i)
    if (vCameras[i] == camera) {
      SelectCameraIndex(static_cast<int>(i));
      return;
    }
}

namespace {
// The next active camera from current, stepping by +1 or -1 round the
// list; current itself when no other is active.
int StepToActiveCamera(const std::vector<CGenericCam*>& cameras, int current, int step) {
  int n = static_cast<int>(cameras.size());
  // Brings an index outside the list into range, negative ones included: with three cameras, -1
  // becomes 2 and 7 becomes 1.
  int start = ((current % n) + n) % n;
  int i = start;
  do {
    // Adding n keeps a step of -1 from going negative: from 0 of three, (0 - 1 + 3) % 3 is 2.
    // Coming back to start ends the loop after at most n steps.
    i = (i + step + n) % n;
  } while (i != start && !cameras[i]->bActive);
  return i;
}
}  // namespace

void CGameWorld::SelectNextCamera() {
  if (!vCameras.empty()) SelectCameraIndex(StepToActiveCamera(vCameras, iCurrentCamera, 1));
}

void CGameWorld::SelectPreviousCamera() {
  if (!vCameras.empty()) SelectCameraIndex(StepToActiveCamera(vCameras, iCurrentCamera, -1));
}

// 640 by 480, the window's first size, when no shell reports one.
int CGameWorld::GetClientWidth() const { return gServices.pfnClientWidth ? gServices.pfnClientWidth() : 640; }
int CGameWorld::GetClientHeight() const { return gServices.pfnClientHeight ? gServices.pfnClientHeight() : 480; }
namespace {
// The render manager's back buffer, or null when there is none to ask.
const SurfaceDesc* BackBufferDesc(CRenderManager* renderManager) {
  CRasterizerInterface* rasterizer = renderManager ? renderManager->GetRasterizer() : nullptr;
  return rasterizer ? rasterizer->GetSurfaceDesc() : nullptr;
}
}  // namespace

// The back buffer's size once a rasterizer reports one; the client size
// until then.
int CGameWorld::GetScreenWidth() const {
  const SurfaceDesc* d = BackBufferDesc(pRenderManager);
  return d && d->uWidth ? static_cast<int>(d->uWidth) : GetClientWidth();
}
int CGameWorld::GetScreenHeight() const {
  const SurfaceDesc* d = BackBufferDesc(pRenderManager);
  return d && d->uHeight ? static_cast<int>(d->uHeight) : GetClientHeight();
}

void CGameWorld::OnConnectionEvent(const ConnectionEvent& event) {
  if (event.iKind == 0)
    HandlePlayerDisconnect(event.iConnectionId);
  else
    DebugPrintf("oh you\n");
}

void CGameWorld::HandlePlayerDisconnect(int32_t connectionId) {
  DebugPrintf("CGameWorld: Handling Player Disconnect...\n");
  if (CSessionService* sm = GetSessionManager()) sm->OnPlayerDisconnected(connectionId);
}

void CGameWorld::DrawSceneExtras(CRenderManager*) {}
void CGameWorld::PostRender(CRenderManager*, void**) {}

void CGameWorld::RenderOverlay(CRenderManager* renderManager, void** frameLockSlot) {
  if (pSoftwareCursor && pSoftwareCursor->HasImage()) {
    pSoftwareCursor->Reset();
    pSoftwareCursor->Draw(renderManager, 1, frameLockSlot);
  }
}

int CGameWorld::GetGameSettingsSize() { return 0; }
void* CGameWorld::GetGameSettings() { return nullptr; }
// Accepts only an empty block, matching the size of 0 reported above.
bool CGameWorld::SetGameSettings(const void*, int size) { return size == 0; }
CGameObject* CGameWorld::CreateObjectByType(int type) { return CreateEngineObject(type); }
