/*
 * Checks that objects with bounds enter the world's octree when they are added and leave it when
 * destroyed. Both box types count their deletions in one global, which shows who the world deleted
 * at reset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/WorldTestObjects.h"
#include "spatial/octree/Octree.h"

namespace {

int gBoxesDeleted = 0;

class CBoxObject : public CGameObject, public CBoundedObject {
public:
  explicit CBoxObject(uint32_t flags) : CGameObject(-1, flags) { box = TAabb{{0.2f, 0.2f, 0.2f}, {0.3f, 0.3f, 0.3f}}; }
  ~CBoxObject() override { ++gBoxesDeleted; }
};

class CLooseBox : public CBoundedObject {
public:
  CLooseBox() { box = TAabb{{0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.6f}}; }
  ~CLooseBox() override { ++gBoxesDeleted; }
};

size_t CountInTree(CGameWorld& w) {
  std::vector<CBoundedObject*> all;
  return w.GetOctree()->QueryAll(&all, 0);
}

}  // namespace

TEST(WorldOctree, BoundedObjectsFollowTheirLifetimeInTheWorld) {
  gBoxesDeleted = 0;
  CWorldLog log;
  CProbeWorld world(log);
  int32_t id = world.AddObject(new CBoxObject(GameObjectFlags::Networked), -1);
  world.CreateObjectLocal(new CBoxObject(GameObjectFlags::UpdatedLocal), -1);
  EXPECT_EQ(CountInTree(world), 2u);
  world.DestroyObject(id);
  EXPECT_EQ(CountInTree(world), 1u);
  EXPECT_EQ(gBoxesDeleted, 1);

  // Whatever else sits in the tree goes with the reset, unless marked to stay.
  auto* loose = new CLooseBox;
  auto* kept = new CLooseBox;
  kept->uObjectFlags |= ObjectFlags::DoNotDelete;
  world.GetOctree()->Insert(loose);
  world.GetOctree()->Insert(kept);
  world.Reset();
  // The networked box, the updated local box and the loose one make three. The kept box is taken
  // out of the tree but not deleted, so the test still owns it and deletes it below.
  EXPECT_EQ(gBoxesDeleted, 3);
  EXPECT_EQ(CountInTree(world), 0u);
  delete kept;
}
