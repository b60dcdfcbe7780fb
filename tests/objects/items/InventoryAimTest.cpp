/*
 * Checks the two ways an inventory picks its aim point and target: the ray under the cursor, asked
 * for directly, and the automatic search that runs inside Update. Each test puts boxes into the
 * world, drives the inventory and reads back vAimPoint and iTargetId. The flags on a box decide
 * which of the two can find it, and the owner carries the same flags to show that it does not
 * become its own target.
 */
#include <gtest/gtest.h>

#include "core/math/CameraView.h"
#include "spatial/octree/Octree.h"
#include "support/ItemTestWorld.h"

namespace {

// Replaces whatever flags the base constructor set, so a box has exactly the flags a test asks
// for. The 0.5 around the point puts the near face of a box at x = 10 at 9.5.
class CAimBox : public CGameObject, public CBoundedObject {
public:
  CAimBox(const TVector3& at, uint32_t flags) : CGameObject(-1, GameObjectFlags::Networked) {
    box.SetAroundPoint(at, 0.5f);
    uObjectFlags = flags;
  }
};

class InventoryAim : public ItemWorldTest {
protected:
  void SetUp() override {
    ItemWorldTest::SetUp();
    // The root has to enclose the boxes before they are added; 64 units each way covers every
    // position used below.
    world->GetOctree()->Rebuild(TAabb{{-64, -64, -64}, {64, 64, 64}});
  }
  int32_t Add(const TVector3& at, uint32_t flags) { return world->AddObject(new CAimBox(at, flags), -1); }
};

// Without an input manager the cursor sits at the centre: the aim runs
// along the camera's forward axis.
TEST_F(InventoryAim, MouseAimAlongTheCursorRay) {
  CTestItem* item = Register(2);
  inv.AddItems(2, 1);
  CameraView camera;
  camera.view.SetIdentity();
  item->fFixedAimDistance = 5.0f;
  // A leftover target: aiming at a fixed distance must clear it to -1, not just move the point.
  inv.iTargetId = 9;
  inv.UpdateMouseAim(nullptr, camera, world->GetOctree());
  EXPECT_EQ(inv.bAimValid, 1);
  EXPECT_EQ(inv.vAimPoint, TVector3(5, 0, 0));
  EXPECT_EQ(inv.iTargetId, -1);

  // A negative distance switches the fixed aim off, so from here on the octree decides where the
  // ray ends.
  item->fFixedAimDistance = -1.0f;
  inv.UpdateMouseAim(nullptr, camera, nullptr);
  EXPECT_EQ(inv.vAimPoint, TVector3(1, 0, 0)) << "no octree: one unit along the ray";

  const int32_t wall = Add({10, 0, 0}, ObjectFlags::NoCamaraPass);
  // With the owner flagged like the wall, the ray could stop at the owner itself; the hit must
  // still be the wall's near face, 10 - 0.5.
  owner->uObjectFlags |= ObjectFlags::NoCamaraPass;
  inv.UpdateMouseAim(nullptr, camera, world->GetOctree());
  EXPECT_NEAR(inv.vAimPoint.x, 9.5f, 1e-3f);
  EXPECT_EQ(inv.iTargetId, wall);
  EXPECT_NE(owner->uObjectFlags & ObjectFlags::NoCamaraPass, 0u) << "the owner's flag is put back";

  item->bAutoTarget = 1;
  inv.vAimPoint = {0, 0, 0};
  inv.UpdateMouseAim(nullptr, camera, world->GetOctree());
  EXPECT_EQ(inv.vAimPoint, TVector3(0, 0, 0)) << "auto-targeting items skip the mouse";
}

TEST_F(InventoryAim, AutoTargetsAreAcquiredKeptAndDropped) {
  AddMarker(mesh, CInventory::kGeneralMount, 0, {0, 0, 0});
  GiveOwnerMesh();
  MakeLocalAvatar();
  owner->uObjectFlags |= ObjectFlags::Targetable;
  CTestItem* item = Register(2);
  item->bAutoTarget = 1;
  item->fTargetRange = 20.0f;
  item->fConeWidth = 0.5f;
  item->fAcquireCosine = 0.5f;
  item->fKeepCosine = 0.3f;
  inv.AddItems(2, 1);
  // Seen from the origin along +x this box has a cosine of 10 / sqrt(101), about 0.995, well above
  // the 0.5 needed to acquire it; the one behind has -1.
  const int32_t ahead = Add({10, 1, 0}, ObjectFlags::Targetable);
  Add({-10, 0, 0}, ObjectFlags::Targetable);  // behind

  inv.Update(0.25f);
  EXPECT_EQ(inv.iTargetId, -1) << "no search before half a second";
  EXPECT_EQ(inv.vAimPoint, TVector3(10, 0, 0)) << "idle aim: ten units ahead";
  // Brings the time since the start to 0.55 s, past the half second between searches.
  inv.Update(0.3f);
  EXPECT_EQ(inv.iTargetId, ahead);
  EXPECT_EQ(inv.vAimPoint, TVector3(10, 1, 0));
  EXPECT_NE(owner->uObjectFlags & ObjectFlags::Targetable, 0u);

  // A held target is followed, then dropped once it leaves the cone.
  auto* target = dynamic_cast<CAimBox*>(world->FindObject(ahead));
  target->box.SetAroundPoint({10, 2, 0}, 0.5f);
  inv.Update(0.1f);
  EXPECT_EQ(inv.iTargetId, ahead);
  EXPECT_EQ(inv.vAimPoint, TVector3(10, 2, 0));
  // About 10.05 units away, so still inside the range of 20; its cosine of about 0.1 is below the
  // 0.3 needed to keep it, and that drops it.
  target->box.SetAroundPoint({1, 10, 0}, 0.5f);
  inv.Update(0.1f);
  EXPECT_EQ(inv.iTargetId, -1);
  world->DestroyObject(ahead);
}

}  // namespace
