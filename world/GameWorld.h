#pragma once
// The engine's world: every world object by ID, the local objects without
// one, the action-layer stack, the cameras, the octree and the effect
// managers; it routes messages among objects. One world for the whole run,
// reached everywhere through GetGameWorld.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Stopwatch.h"
#include "world/MessageReceiver.h"
#include "world/GameObject.h"
#include "world/NetTransport.h"
#include "core/input/InputEvent.h"
#include "world/IdTable.h"

class CGameActionLayer;
class CGenericCam;
class CControlInterface;
class CSoundMan;
class CResourceCache;
class CRenderManager;
class CSessionService;
class CWorldPart;
class CSoftwareCursor;
class COctree;
class CFog;
class CLightManager;
class CMeshInstance;
struct CameraView;
class CShadowManager;
class CLightCubeMap;
class ShadedMesh;
struct CTerrainPolygonSet;
struct TTransform;

namespace NetworkMode {
constexpr int32_t None = 0;
constexpr int32_t Local = 1;
constexpr int32_t Server = 2;
constexpr int32_t Client = 4;
}  // namespace NetworkMode

// Message destinations besides a connection ID.
namespace MessageDestination {
constexpr int32_t AllPeers = 0;
constexpr int32_t Self = -1;
constexpr int32_t Unset = -2;
}  // namespace MessageDestination

// The mouse as the window procedure reports it. The screens that act on a
// release or a wheel turn clear it, so that one click is acted on once.
struct WorldMouse {
  uint8_t bLeftHeld = 0, bRightHeld = 0, bLeftReleased = 0, bRightReleased = 0;
  int32_t iCursorX = 0, iCursorY = 0;
  uint8_t bWheelUp = 0, bWheelDown = 0;
};

class CGameWorld : public CMessageReceiver {
public:
  static constexpr const char* kCursorFile = "data/ui/global/mousecursor.bin";
  static constexpr int kSessionManagerType = 1;
  static constexpr int32_t kSessionManagerId = 1;

  CGameWorld(void* window, void* instance);
  ~CGameWorld() override;
  CGameWorld(const CGameWorld&) = delete;
  CGameWorld& operator=(const CGameWorld&) = delete;

  // Message sink (delivery of every message routed here).
  void ReceiveMessage(int32_t senderConnection, const GameMessage* message) override;
  void OnConnectionEvent(const ConnectionEvent& event) override;
  virtual void DrawSceneExtras(CRenderManager* renderManager);
  virtual void RenderOverlay(CRenderManager* renderManager, void** frameLockSlot);
  virtual void PostRender(CRenderManager* renderManager, void** frameLockSlot);
  // Empties the world: objects, octree contents, level meshes, cameras,
  // effect managers; the next ID becomes 1.
  virtual void EnvironmentNuke();
  virtual void HandlePlayerDisconnect(int32_t connectionId);
  virtual int GetGameSettingsSize();
  virtual void* GetGameSettings();
  virtual bool SetGameSettings(const void* settings, int size);
  // The object factory by type number; null for an unknown type.
  virtual CGameObject* CreateObjectByType(int type);
  // The frame tick's step. The game's world may run the engine step more
  // than once; calls inside the frame use the engine's own step.
  virtual void Tick(float seconds);

  static void SetCurrentWorld(CGameWorld* world);
  void SetResourceCache(CResourceCache* cache);
  CResourceCache* GetResourceCache() const { return pResourceCache; }
  void SetInputManager(CControlInterface* input) { pInput = input; }
  void SetSoundManager(CSoundMan* sound) { pSoundMan = sound; }
  void SetRenderManager(CRenderManager* rm) { pRenderManager = rm; }
  CRenderManager* GetRenderManager() const { return pRenderManager; }

  // Empties everything but the layers and recreates the session manager as
  // object 1.
  void Reset();

  // Objects.
  // Enters a networked object under the ID (-1: the next free one). Returns
  // the ID, or 0 when the table already holds that ID: the object was not
  // taken and stays the caller's.
  int32_t AddObject(CGameObject* object, int32_t id);
  // The way game code makes an object part of the world. Returns the ID, or
  // 0 for a local object (kept without an ID) and for a refused one, which
  // is deleted.
  int32_t CreateObjectLocal(CGameObject* object, int32_t id);
  CGameObject* FindObject(int32_t id) const { return idTable.Find(id); }
  // Object 1, when the session layer made it.
  CSessionService* GetSessionManager() const;
  void DestroyObject(int32_t id);
  // The object pass: every live object updated, the dead removed. Safe when
  // an update creates or destroys objects.
  void UpdateObjects(float seconds);
  uint32_t GetNextId() const { return uNextId; }
  size_t GetObjectCount() const { return idTable.Size(); }
  const std::vector<CGameObject*>& GetUpdatedLocalObjects() const { return vUpdatedLocal; }
  const std::vector<CGameObject*>& GetStoredLocalObjects() const { return vStoredLocal; }
  const CIdTable& GetIdTable() const { return idTable; }

  // Messages.
  // The one reusable buffer: grows to the largest size asked, filled with
  // 0xCD up to size. Null when size is 0 or the memory is not there.
  GameMessage* AllocMessage(uint32_t size);
  void SendMessage(int32_t destination, const GameMessage* message, bool reliable, bool critical);

  // Layers.
  void PushLayer(CGameActionLayer* layer);
  void InsertLayerAtBottom(CGameActionLayer* layer);
  void RemoveCurrentLayer();
  int RemoveAllLayers();
  bool BringCurrentLayerToTop();
  bool HasLayers() const { return !vLayers.empty(); }
  const std::vector<CGameActionLayer*>& GetLayers() const { return vLayers; }
  // The on-screen message layer registers itself here: RemoveAllLayers
  // spares it. Forgotten when it is erased.
  void SetMessageLayer(CGameActionLayer* layer) { pMessageLayer = layer; }
  CGameActionLayer* GetMessageLayer() const { return pMessageLayer; }
  CControlInterface* GetInputManager() const { return pInput; }

  // Mouse input from the window: buttons 0 (left) and 1 (right) move the
  // cursor position and set the held and released bytes; the wheel sets its
  // up or down byte.
  void OnMouseButton(int button, bool down, int32_t x, int32_t y);
  void OnMouseWheel(int delta);
  const WorldMouse& GetMouse() const { return mouse; }
  void ClearMouseReleases() { mouse.bLeftReleased = mouse.bRightReleased = 0; }
  void ClearMouseWheel() { mouse.bWheelUp = mouse.bWheelDown = 0; }
  // A modal layer claims the step's input; cleared at the start of a step.
  void SetModal(bool modal) { bModal = modal ? 1 : 0; }
  bool IsModal() const { return bModal != 0; }
  // One frame: every live layer drawn from the bottom up.
  void Render(CRenderManager* renderManager, float seconds);

  // Cameras.
  int AddCamera(CGenericCam* camera);
  CGenericCam* GetCurrentCamera();
  void SetCurrentCamera(CGenericCam* camera);
  void SelectCameraIndex(int index);
  void SelectNextCamera();
  void SelectPreviousCamera();
  int GetCurrentCameraIndex() const { return iCurrentCamera; }
  int GetCameraCount() const { return static_cast<int>(vCameras.size()); }

  // Screen size.
  int GetClientWidth() const;
  int GetClientHeight() const;
  int GetScreenWidth() const;
  int GetScreenHeight() const;

  // 1 local (any transport closed), 2 server, 4 client (a transport made
  // through WorldServices::pfnCreateTransport); other values change nothing.
  void SetNetworkMode(int32_t mode);
  int32_t GetNetworkMode() const { return iNetworkMode; }
  // Polls the transport of the mode and reads its byte counters; every 10 s
  // it logs the rates.
  void ReportNetworkUse(float seconds);
  // The server's or client's transport, null in the local mode.
  CNetTransport* GetNetTransport() const { return pTransport.get(); }
  const NetByteCounts& GetNetworkUse() const { return netUse; }

  // The 3D scene of one frame from the current camera (WorldRendering.cpp).
  void RenderScene(CRenderManager* renderManager, void** frameLockSlot);
  void RenderSky(CRenderManager* renderManager);
  void RenderStaticMeshes(CRenderManager* renderManager);
  void ClearActiveFaceCounts();
  // Level content (world/level). A static mesh becomes an instance of the
  // world with its collision polygons in the octree; growRoot lets the
  // octree's root grow to hold it, castsShadows marks its polygons. The
  // world keeps and deletes both.
  CMeshInstance* AddStaticMesh(ShadedMesh* mesh, const TTransform& transform, bool growRoot, bool castsShadows);
  // The one backdrop instance (the old one deleted); it takes no level light.
  CMeshInstance* SetSkyMesh(ShadedMesh* mesh);
  // Null reads "visnodes.bin" in the level folder. False when nothing was
  // loaded (the scene then draws from the frustum query).
  bool LoadVisibilityNodes(const char* fileName);
  void OnLevelLoaded(CRenderManager*, std::vector<CMeshInstance*>*, int) {}
  void GenerateLightData(float spacing);
  CMeshInstance* GetSky() const { return pSky; }
  const std::vector<CMeshInstance*>& GetStaticMeshes() const { return vStaticMeshes; }
  // The static meshes, their collision and the sky deleted.
  void ClearLevelContent();

  // Ends the program through the normal shutdown (every layer marked dead)
  // with the exit code, which outlives the world.
  void RequestExit(int exitCode);
  static int GetRequestedExitCode();
  static void ClearRequestedExitCode();

  COctree* GetOctree() const { return pOctree.get(); }
  CFog* GetFog() const { return pFog.get(); }
  CLightManager* GetLightManager() const { return pLightManager.get(); }
  CShadowManager* GetShadowManager() const { return pShadowManager.get(); }
  CLightCubeMap* GetLightCubeMap() const { return pLightCubeMap.get(); }
  CSoundMan* GetSoundManager() const { return pSoundMan; }
  CWorldPart* GetEffectManager() const { return pEffectManager; }
  CWorldPart* GetCloudLayers() const { return pCloudLayers; }
  CWorldPart* GetUIResourceCache() const { return pUIResourceCache; }
  CSoftwareCursor* GetSoftwareCursor() const { return pSoftwareCursor; }

  void* pWindow = nullptr;
  void* pInstance = nullptr;
  int32_t iUpdateCount = 0;
  double dGameTime = 0.0;
  float fStep = 0.0f;
  float fInverseStep = 0.0f;
  int32_t iVisibilityMode = 1;
  uint8_t bVisibilityLoaded = 0;
  // Set by a layer while drawing to have the step run right after it.
  uint8_t bTickNow = 0;
  // Set by Render when a layer's request ran the step inside the frame
  // (its measured time may well be 0).
  uint8_t bSteppedInFrame = 0;
  float fRenderTime = 0.0f;
  float fTickTime = 0.0f;
  int32_t iCurrentLayer = 0;
  std::string sLevelFolder;

protected:
  // Deletes a layer and erases its slot.
  void EraseLayer(size_t index);

private:
  void DeleteBoundedFromOctree(CGameObject* object);
  void InsertIntoOctree(CGameObject* object);

  void CloseTransport();
  // A server tells its peers of new objects (create messages) and of
  // destroyed ones, as the objects' flags ask.
  void AnnounceCreation(CGameObject* object);
  void AnnounceDestruction(CGameObject* object);

  int32_t iNetworkMode = NetworkMode::None;
  std::unique_ptr<CNetTransport> pTransport;
  // A transport closed while it was being polled (its receiver, this world,
  // changed the mode) lives until the poll has returned.
  std::unique_ptr<CNetTransport> pRetiredTransport;
  bool bPollingTransport = false;
  NetByteCounts netUse;
  NetByteCounts netUseAtReport;
  uint32_t uNetReportMs = 0;
  bool bNetReportStarted = false;
  std::vector<int32_t> vBroadcastKeys;  // reused by every send to all peers
  CResourceCache* pResourceCache = nullptr;
  std::unique_ptr<COctree> pOctree;
  std::unique_ptr<CFog> pFog;
  std::unique_ptr<CLightManager> pLightManager;  // made over the octree
  std::unique_ptr<CShadowManager> pShadowManager;  // set up by each level load
  std::unique_ptr<CLightCubeMap> pLightCubeMap;    // bound by each level load
  CMeshInstance* pSky = nullptr;
  std::vector<CMeshInstance*> vStaticMeshes;
  std::vector<CTerrainPolygonSet*> vStaticCollision;  // one per static mesh
  CControlInterface* pInput = nullptr;
  CSoundMan* pSoundMan = nullptr;
  CWorldPart* pEffectManager = nullptr;
  CWorldPart* pCloudLayers = nullptr;
  CWorldPart* pUIResourceCache = nullptr;
  std::vector<CGameObject*> vUpdatedLocal;
  std::vector<CGameObject*> vStoredLocal;
  uint32_t uNextId = 1;
  CIdTable idTable;
  std::vector<int32_t> vWalkIds;  // reused by the object pass
  std::vector<CGameActionLayer*> vLayers;
  CGameActionLayer* pMessageLayer = nullptr;
  std::vector<CGenericCam*> vCameras;
  int32_t iCurrentCamera = 0;
  std::vector<uint8_t> vMessageBuffer;
  std::vector<InputEvent> vStepEvents;  // reused by every step
  CRenderManager* pRenderManager = nullptr;
  CSoftwareCursor* pSoftwareCursor = nullptr;
  WorldMouse mouse;
  uint8_t bModal = 0;
  CStopwatch stepTimer;
  CStopwatch frameTimer;
};

CGameWorld* GetGameWorld();
