/*
 * Checks the item type registry, the pickup text, and how items and crosshairs are drawn. The
 * registry is shared by the whole process and deletes the items still in it when cleared, so both
 * registry tests zero CTestItem::iDestroyed first and then count deletions. The drawing tests
 * build on ItemWorldTest, whose mesh double hands out instances and records draws in meshes.drawn.
 * The crosshair tests read the sprites queued in the render manager's deferred list instead.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "objects/ObjectServices.h"
#include "scene/render/RenderManager.h"
#include "support/ItemTestWorld.h"
#include "support/RecordingRasterizer.h"
#include "support/RenderManagerAccess.h"
#include "world/WorldServices.h"

namespace {

TEST(ItemTypeRegistry, RegisterLookUpAndClear) {
  CTestItem::iDestroyed = 0;
  auto* a = new CTestItem;
  EXPECT_EQ(RegisterItemType(3, a), a);
  EXPECT_EQ(a->iTypeNumber, 3);
  // The count is one past the highest number in use, not the number of items: a single item at 3
  // gives 4, with slots 0 to 2 empty.
  EXPECT_EQ(GetItemTypeCount(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetItemType(i), nullptr);
  EXPECT_EQ(GetItemType(3), a);
  EXPECT_EQ(GetItemType(4), nullptr);
  EXPECT_EQ(GetItemType(-1), nullptr);

  // This item lives on the stack, so the registry must refuse it; an address kept there would be
  // deleted on clearing.
  CTestItem b;
  EXPECT_EQ(RegisterItemType(kMaxItemTypes, &b), nullptr) << "255 means no type on the wire";
  EXPECT_EQ(RegisterItemType(-1, &b), nullptr);
  EXPECT_EQ(RegisterItemType(2, nullptr), nullptr);

  // A replaced item is not deleted: whoever registered over it keeps it.
  auto* c = new CTestItem;
  RegisterItemType(3, c);
  EXPECT_EQ(CTestItem::iDestroyed, 0);
  // Replaced by c, this item belongs to the test again and has to be deleted here.
  delete a;
  EXPECT_EQ(CTestItem::iDestroyed, 1);

  RegisterItemType(0, new CTestItem);
  ClearItemTypeRegistry();
  // One deletion by hand, then two by the clearing: c in slot 3 and the new item in slot 0.
  EXPECT_EQ(CTestItem::iDestroyed, 3);
  EXPECT_EQ(GetItemTypeCount(), 0u);
  EXPECT_EQ(GetItemType(3), nullptr);
}

// The world's reset empties the registry through the objects' services.
TEST(ItemTypeRegistry, ClearedWithTheWorld) {
  WorldServices services;
  FillObjectServices(services);
  SetWorldServices(services);
  CTestItem::iDestroyed = 0;
  {
    // Declared before the world built on it, so it is destroyed after it.
    CWorldLog log;
    CProbeWorld world(log);
    RegisterItemType(2, new CTestItem);
    world.EnvironmentNuke();
    EXPECT_EQ(GetItemTypeCount(), 0u);
    EXPECT_EQ(CTestItem::iDestroyed, 1);
  }
  // The services are global, so empty ones are put back for the tests that follow.
  SetWorldServices(WorldServices{});
}

TEST(Item, PickupMessage) {
  CTestItem item;
  char buffer[64];
  const std::string expect = "You have picked up 12 items...\n";
  EXPECT_EQ(item.FormatPickupMessage(12, buffer, sizeof buffer), static_cast<int>(expect.size()));
  EXPECT_EQ(std::string(buffer), expect);
  char small[8];
  // A short buffer gets 7 characters and the terminator, and the result counts what was written,
  // not the 31 characters of the full text.
  EXPECT_EQ(item.FormatPickupMessage(12, small, sizeof small), 7);
  EXPECT_STREQ(small, "You hav");
}

class ItemDrawing : public ItemWorldTest {};

TEST_F(ItemDrawing, DrawnAtItsMountFadedWithItsCarrier) {
  CTestItem item;
  item.pDisplayInstance = meshes.Make(&mesh);
  owner->pMeshInstance = meshes.Make(&mesh);
  CFakeItemMeshes::Fake(owner->pMeshInstance)->fOpacity = 0.25f;
  TTransform mount = TTransform::Identity();
  mount.origin = {1, 2, 3};
  item.RenderAtMount(nullptr, nullptr, {0, 0, 0}, 0, 0, 0, ownerId);
  EXPECT_TRUE(meshes.drawn.empty()) << "no mount, nothing drawn";
  item.RenderView(nullptr, &mount, {0, 0, 0}, 0, 0, 0, ownerId);
  ASSERT_EQ(meshes.drawn.size(), 1u);
  EXPECT_EQ(meshes.drawn[0].local.origin, TVector3(1, 2, 3));
  EXPECT_EQ(meshes.drawn[0].fOpacity, 0.25f);
  // Detached so that the item's destructor finds no instance to hand back.
  item.pDisplayInstance = nullptr;
}

TEST_F(ItemDrawing, TheMuzzleSitsOnTheDisplayMeshOrAtTheMount) {
  CTestItem item;
  TTransform mount = TTransform::Identity();
  mount.origin = {0, 0, 5};
  EXPECT_EQ(item.GetMuzzleTransform(mount).origin, mount.origin) << "no display instance";
  ShadedMesh gun;
  AddMarker(gun, CItem::kMuzzleMarker, 0, {1, 0, 0});
  item.pDisplayInstance = meshes.Make(&gun);
  // The mount does not turn, so the marker's offset is simply added: (1, 0, 0) + (0, 0, 5).
  EXPECT_EQ(item.GetMuzzleTransform(mount).origin, TVector3(1, 0, 5));
  ShadedMesh plain;
  item.pDisplayInstance = meshes.Make(&plain);
  EXPECT_EQ(item.GetMuzzleTransform(mount).origin, mount.origin);
  // The item's destructor hands its instance back.
  const int before = meshes.iDeleted;
  {
    CTestItem owned;
    owned.pDisplayInstance = meshes.Make(&plain);
    owned.LoadMesh(-1);
    EXPECT_EQ(owned.pDisplayInstance, nullptr) << "no resource cache, no mesh";
  }
  // LoadMesh left the pointer null, so one instance counts as one deletion and is not handed back
  // again by the destructor.
  EXPECT_EQ(meshes.iDeleted, before + 1);
  item.pDisplayInstance = nullptr;
}

TEST_F(ItemDrawing, TheInventoryDrawsItsMountedItems) {
  // There is a single general mount. The first record added takes it, so type 2 is mounted and
  // type 3 is carried without a mount. The owner needs its mesh before AddItems, which is when the
  // mount is chosen.
  AddMarker(mesh, CInventory::kGeneralMount, 0, {1, 0, 0});
  GiveOwnerMesh();
  CTestItem* a = Register(2);
  CTestItem* b = Register(3);
  a->pDisplayInstance = meshes.Make(&mesh);
  b->pDisplayInstance = meshes.Make(&mesh);
  inv.AddItems(2, 1);
  inv.AddItems(3, 1);
  inv.Render(nullptr);
  ASSERT_EQ(meshes.drawn.size(), 1u) << "only the mounted record is drawn";
  EXPECT_EQ(meshes.drawn[0].local.origin, TVector3(1, 0, 0));
  meshes.drawn.clear();
  inv.SelectItemType(3);
  inv.RenderSelectedItemView(nullptr);
  EXPECT_TRUE(meshes.drawn.empty()) << "the selected record has no mount";
  a->pDisplayInstance = b->pDisplayInstance = nullptr;
}

// A camera at the origin looking along +x.
class Crosshair : public ItemWorldTest {
protected:
  void SetUp() override {
    ItemWorldTest::SetUp();
    camera.near = 1.0f;
    rm.Attach(&raster, camera, nullptr, nullptr, 0);
    rm.BeginScene(nullptr, nullptr, true);
  }
  CRecordingRasterizer raster;
  CRenderManager rm;
  CameraView camera;
};

TEST_F(Crosshair, DrawnOnlyAwayFromTheEye) {
  CTestItem item;
  item.DrawCrosshair(&rm, {1, 0, 0}, -1);
  EXPECT_TRUE(RM::Deferred(rm).empty());
  item.DrawCrosshair(&rm, {20, 0, 0}, -1);
  EXPECT_EQ(RM::Deferred(rm).size(), 1u);
  item.DrawCrosshair(&rm, {20, 0, 0}, 7);
  EXPECT_EQ(RM::Deferred(rm).size(), 2u);
  // The hot sprite turns with the world clock.
  const std::vector<TLVertex> at0(RM::DeferredVertices(rm).end() - 4, RM::DeferredVertices(rm).end());
  // The last four deferred vertices belong to the newest sprite. They were copied before the next
  // draw because appending to the list may move its storage.
  world->dGameTime = 1.0;
  item.DrawCrosshair(&rm, {20, 0, 0}, 7);
  const std::vector<TLVertex> at1(RM::DeferredVertices(rm).end() - 4, RM::DeferredVertices(rm).end());
  EXPECT_NE(at0[0].sx, at1[0].sx);
}

}  // namespace
