/*
 * Swaps the session manager type for one that reports a chosen object as the local avatar, then
 * builds a local world with one owner object and an inventory tied to it. A test registers item
 * types, drives them through the inventory and reads the counters on the very items it registered.
 * The chosen avatar and the destroyed count are static, so they outlive a single test; teardown
 * clears the avatar and puts the stub session type back.
 */
#pragma once
// A world for the item and inventory tests: a session stand-in whose local
// avatar can be chosen, an owner that is a bounded world object with a fake
// mesh instance, and item types that count what is done to them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "objects/items/Inventory.h"
#include "objects/items/Item.h"
#include "objects/types/ItemTypeRegistry.h"
#include "spatial/octree/BoundedObject.h"
#include "support/FakeItemMeshes.h"
#include "support/WorldTestObjects.h"

class CAvatarSession : public CGameObject, public CSessionService {
public:
  CAvatarSession() : CGameObject(-1, GameObjectFlags::Networked) {}
  bool IsTeamId(int32_t) const override { return false; }
  bool IsTeamObject(const CGameObject&) const override { return false; }
  bool IsPlayerObject(const CGameObject&) const override { return false; }
  CGameObject* GetLocalPlayerAvatar() const override { return pAvatar; }
  void OnPlayerDisconnected(int32_t) override {}
  // Static so that a test can set it without holding the session object; null means there is no
  // local avatar.
  static inline CGameObject* pAvatar = nullptr;
};

class CItemOwner : public CGameObject, public CBoundedObject {
public:
  CItemOwner() : CGameObject(-1, GameObjectFlags::Networked) {}
};

class CTestItem : public CItem {
public:
  const char* GetSingularName() const override { return "thing"; }
  const char* GetPluralName() const override { return "things"; }
  // Counts a call even when bCanUse is false. The counters change before onUse runs, so a callback
  // during the first use already reads iUses as 1.
  void Use(CGameObject*, CActiveCollisionObject*, const TTransform* mount, const TVector3*, int) override {
    ++iUses;
    bLastMounted = mount != nullptr;
    if (onUse) onUse();
  }
  bool CanUse(CGameObject*, CActiveCollisionObject*, const TTransform*, const TVector3*, int) override {
    return bCanUse;
  }
  void OnItemsAdded(CGameObject*, CActiveCollisionObject*) override { ++iAdded; }
  ~CTestItem() override { ++iDestroyed; }

  int iUses = 0;
  int iAdded = 0;
  bool bCanUse = true;
  bool bLastMounted = false;
  std::function<void()> onUse;
  // Runs on across tests, since the fixture does not reset it: compare with a value taken
  // beforehand.
  static inline int iDestroyed = 0;
};

class ItemWorldTest : public ::testing::Test {
public:
  void SetUp() override {
    // Registered before the world is made, so a session manager it creates by type is a
    // CAvatarSession.
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CAvatarSession; });
    world = std::make_unique<CProbeWorld>(log);
    world->SetNetworkMode(NetworkMode::Local);
    inv = CInventory();
    mesh.vAttributes.clear();
    owner = new CItemOwner;
    ownerId = world->AddObject(owner, -1);
    inv.SetOwner(owner, 100.0f);
  }
  void TearDown() override {
    ClearItemTypeRegistry();
    CAvatarSession::pAvatar = nullptr;
    world.reset();
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CStubSessionManager; });
  }
  // The returned pointer is the registered item itself, so flags set through it affect later
  // calls.
  CTestItem* Register(int type) {
    auto* item = new CTestItem;
    RegisterItemType(type, item);
    return item;
  }
  // Gives the owner a mesh instance with the markers of `mesh`.
  void GiveOwnerMesh() { owner->pMeshInstance = meshes.Make(&mesh); }
  void MakeLocalAvatar() { CAvatarSession::pAvatar = owner; }

  CWorldLog log;
  CFakeItemMeshes meshes;
  ShadedMesh mesh;
  std::unique_ptr<CProbeWorld> world;
  CItemOwner* owner = nullptr;
  int32_t ownerId = 0;
  CInventory inv;
};
