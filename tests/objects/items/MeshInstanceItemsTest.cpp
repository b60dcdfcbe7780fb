// Items over real mesh instances: mount markers of the carrier's instance,
// the muzzle of the item's own instance, and the item fading with its
// carrier.
#include <gtest/gtest.h>

#include "support/ItemTestWorld.h"
#include "support/TestMeshes.h"

namespace {

void ExpectNear(const TVector3& a, const TVector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// A quarter turn about z (x to y) at the given origin.
TTransform Turned(const TVector3& origin) {
  TTransform t = TTransform::Identity();
  t.rot.rows[0].Set(0, 1, 0);
  t.rot.rows[1].Set(-1, 0, 0);
  t.origin = origin;
  return t;
}

std::vector<uint8_t> Word(uint32_t w) { return {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)}; }

// The item world with the instances themselves answering in place of the
// test double.
class MeshInstanceItems : public ItemWorldTest {
public:
  void SetUp() override {
    ItemWorldTest::SetUp();
    SetItemMeshes(nullptr);
  }
};

TEST_F(MeshInstanceItems, AnItemMountedOnAMarkerOfItsCarriersInstance) {
  ASSERT_NE(dynamic_cast<CMeshInstanceItemMeshes*>(&GetItemMeshes()), nullptr);
  MeshDescription body = testmesh::Square("body");
  testmesh::AddAttribute(body, CInventory::kGeneralMount, Word(0), {1, 0, 0});
  auto bodyMesh = testmesh::Build(body);
  CMeshInstance carrier;
  ASSERT_TRUE(testmesh::Bind(carrier, bodyMesh.get()));
  carrier.SetLocalTransform(Turned({0, 0, 5}), true);
  owner->pMeshInstance = &carrier;

  // The item's own instance has its muzzle 2 ahead.
  MeshDescription gun = testmesh::Square("gun");
  testmesh::AddAttribute(gun, CItem::kMuzzleMarker, Word(0), {2, 0, 0});
  auto gunMesh = testmesh::Build(gun);
  CTestItem* item = Register(2);
  item->pDisplayInstance = GetItemMeshes().CreateInstance(gunMesh.get());
  ASSERT_NE(item->pDisplayInstance, nullptr);
  EXPECT_EQ(GetItemMeshes().GetMesh(item->pDisplayInstance), gunMesh.get());

  // Taken, it sits on the marker; drawn, it is placed there and fades with
  // its carrier (children too).
  ASSERT_TRUE(inv.AddItems(2, 1));
  ASSERT_EQ(inv.GetRecordCount(), 1u);
  EXPECT_EQ(inv.GetRecords()[0].iMountPoint, 0);
  carrier.SetOpacity(0.25f, true);
  inv.Render(nullptr);
  const TTransform& placed = item->pDisplayInstance->GetWorldTransform();
  ExpectNear(placed.origin, {0, 1, 5});
  ExpectNear(placed.rot.rows[0], {0, 1, 0});
  EXPECT_FLOAT_EQ(item->pDisplayInstance->GetOpacity(), 0.25f);

  // At the mount, the muzzle turns with it.
  TTransform mount;
  ASSERT_TRUE(carrier.GetAttributeTransform(0, mount));
  ExpectNear(item->GetMuzzleTransform(mount).origin, {0, 3, 5});
  owner->pMeshInstance = nullptr;
  // The registry's clearing deletes the item, and the item its instance.
}

TEST_F(MeshInstanceItems, NoMeshNoInstance) {
  CItemMeshes& meshes = GetItemMeshes();
  EXPECT_EQ(meshes.CreateInstance(nullptr), nullptr);
  EXPECT_EQ(meshes.GetMesh(nullptr), nullptr);
  TTransform out = TTransform::Identity();
  EXPECT_FALSE(meshes.GetAttributeTransform(nullptr, 0, out));
  EXPECT_FLOAT_EQ(meshes.GetOpacity(nullptr), 1.0f);
  meshes.DeleteInstance(nullptr);
  Register(2);
  ASSERT_TRUE(inv.AddItems(2, 1));
  EXPECT_EQ(inv.GetRecords()[0].iMountPoint, -1) << "the owner shows no instance";
}

}  // namespace
