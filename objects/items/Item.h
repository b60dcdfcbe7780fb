#pragma once
// One kind of usable item (a weapon, a thrown object, the carried flag):
// the rules every inventory applies to it and the operations through which
// it is used and drawn. One object per kind, registered under its type
// number (objects/types/ItemTypeRegistry.h) and shared by all inventories.
#include <cstddef>
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector.h"

class CActiveCollisionObject;
class CGameObject;
class CMeshInstance;
class CRenderManager;
struct MeshAttribute;

class CItem {
public:
  // Mesh attribute type of the muzzle marker on an item's display mesh.
  static constexpr int32_t kMuzzleMarker = 4;
  static constexpr float kCrosshairMinDistance = 4.0f;
  static constexpr const char* kBasicCrosshair = "data/textures/basic3dcrosshair.tga";
  static constexpr const char* kHotCrosshair = "data/textures/hot3dcrosshair.tga";

  CItem() = default;
  CItem(const CItem&) = delete;
  CItem& operator=(const CItem&) = delete;

  // Replaces the display instance with a new one of the mesh resource (none
  // when the resource cache has no mesh there).
  virtual void LoadMesh(int meshResource);
  // An empty hook; no caller in the engine.
  virtual void Notify(int value) { (void)value; }
  virtual const char* GetSingularName() const = 0;
  virtual const char* GetPluralName() const = 0;
  // "You have picked up %d items...\n" into the buffer (cut to its size);
  // answers the length written.
  virtual int FormatPickupMessage(int count, char* buffer, size_t size);
  virtual void OnPickedUp() {}
  // Whether the item may sit on a general mount marker.
  virtual bool AcceptsMount(const MeshAttribute& mount) {
    (void)mount;
    return true;
  }
  // mount: the world transform of the mount marker, or null; aim: the aim
  // point, or null (instant-use items used as they are added).
  virtual void Use(CGameObject* owner, CActiveCollisionObject* collision, const TTransform* mount,
                   const TVector3* aim, int reserved) = 0;
  virtual bool CanUse(CGameObject* owner, CActiveCollisionObject* collision, const TTransform* mount,
                      const TVector3* aim, int reserved) {
    (void)owner, (void)collision, (void)mount, (void)aim, (void)reserved;
    return true;
  }
  // Draws the display instance at the mount, faded with its carrier.
  virtual void RenderAtMount(CRenderManager* renderManager, const TTransform* mount, const TVector3& aim,
                             int reserved, float sinceReload, float sinceLastUse, int32_t ownerId);
  // The first-person view of the item; the base draws it at its mount.
  virtual void RenderView(CRenderManager* renderManager, const TTransform* mount, const TVector3& aim, int reserved,
                          float sinceReload, float sinceLastUse, int32_t ownerId) {
    RenderAtMount(renderManager, mount, aim, reserved, sinceReload, sinceLastUse, ownerId);
  }
  virtual void OnItemsAdded(CGameObject* owner, CActiveCollisionObject* collision) { (void)owner, (void)collision; }
  virtual void DrawCrosshair(CRenderManager* renderManager, const TVector3& aim, int32_t targetId);
  // Deletes the display instance.
  virtual ~CItem();

  // The muzzle marker's world transform with the display instance at the
  // mount; the mount itself when the mesh has no muzzle.
  TTransform GetMuzzleTransform(const TTransform& mount);

  int iTypeNumber = -1;
  float fWeight = 0.0f;
  uint8_t bNeedsMount = 0;
  uint8_t bSecondFlag = 0;
  float fReloadTime = 0.0f;
  float fCoolDownTime = 0.0f;
  uint8_t bMouseAim = 0;
  int iDisplayMesh = -1;
  float fPickupRadius = 1.2f;
  int iSecondResource = -1;
  int iMinPerPickup = 8;
  int iMaxPerPickup = 16;
  uint8_t bAutomatic = 0;
  uint8_t bReloadOnAdding = 0;
  uint8_t bTimed = 1;
  CMeshInstance* pDisplayInstance = nullptr;
  uint8_t bInstantUse = 0;
  uint8_t bUsedOnClient = 0;
  uint8_t bConsumes = 1;
  uint8_t bUnlimited = 0;
  int iMaxCount = 100000;
  float fFixedAimDistance = -1.0f;
  uint8_t bAutoTarget = 0;
  float fTargetRange = 0.0f;
  float fConeWidth = 0.0f;
  float fAcquireCosine = 0.0f;
  float fSpare = 0.0f;
  float fKeepCosine = 0.0f;
};
