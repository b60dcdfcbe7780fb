/*
 * Pins down how the ID table grows and orders its entries, and how the world builds its object
 * lists on top of it. The table's walk order decides the update order, so the expected lists
 * follow from each ID modulo the bucket count. Other tests cover who owns an object after a
 * refused add, and what happens when objects die or appear in the middle of a pass.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/WorldTestObjects.h"
#include "world/IdTable.h"

TEST(IdTable, GrowsThroughThePrimeList) {
  CIdTable t(100);
  // The requested 100 is rounded up to a prime from the list.
  EXPECT_EQ(t.BucketCount(), 193u);
  for (int i = 1; i <= 193; ++i) ASSERT_TRUE(t.Insert(i, nullptr));
  EXPECT_EQ(t.BucketCount(), 193u);
  // Growth starts when the entries would outnumber the buckets: 193 entries still fit in 193
  // buckets, and the 194th moves the table to 389.
  ASSERT_TRUE(t.Insert(194, nullptr));
  EXPECT_EQ(t.BucketCount(), 389u);
  EXPECT_EQ(t.Size(), 194u);
  for (int i = 1; i <= 194; ++i) EXPECT_TRUE(t.Remove(i) == nullptr && t.Size() == static_cast<size_t>(194 - i));
  // 4294967291 is the largest prime below 2 to the 32nd, so a larger request has to settle for it.
  EXPECT_EQ(CIdTable::NextPrime(4294967295ul), 4294967291ul);
}

TEST(IdTable, WalkGoesByBucketThenChainFront) {
  CIdTable t(100);  // 193 buckets
  // The marker is only stored and compared, never dereferenced, so any non-null address will do.
  CGameObject* marker = reinterpret_cast<CGameObject*>(&t);
  t.Insert(1, marker);
  t.Insert(2, marker);
  t.Insert(194, marker);  // bucket 1, in front of 1
  t.Insert(193, marker);  // bucket 0
  // A duplicate ID is refused and the first pointer stays in place.
  EXPECT_FALSE(t.Insert(2, nullptr));
  EXPECT_EQ(t.Find(2), marker);
  std::vector<int32_t> ids;
  t.CollectIds(ids);
  // Bucket 0 holds 193, bucket 1 holds 194 in front of 1 (194 modulo 193 is 1), and bucket 2 holds
  // 2.
  EXPECT_EQ(ids, (std::vector<int32_t>{193, 194, 1, 2}));
}

TEST(GameWorld, ResetRecreatesSessionManagerAsOne) {
  CWorldLog log;
  CProbeWorld world(log);
  ASSERT_NE(world.GetSessionManager(), nullptr);
  EXPECT_EQ(dynamic_cast<CSessionService*>(world.FindObject(1)), world.GetSessionManager());
  EXPECT_EQ(world.AddObject(new CProbeObject(log, 1), -1), 2);
  EXPECT_EQ(world.AddObject(new CProbeObject(log, 2), -1), 3);
  world.Reset();
  EXPECT_EQ(log.vDeleted.size(), 2u);
  EXPECT_NE(world.GetSessionManager(), nullptr);
  EXPECT_EQ(world.GetObjectCount(), 1u);
  // Reset also restarts the counter: the new session manager takes 1, so the next object gets 2
  // again.
  EXPECT_EQ(world.AddObject(new CProbeObject(log, 3), -1), 2);
  EXPECT_EQ(GetGameWorld(), &world);
}

TEST(GameWorld, GivenIdsMoveTheCounterOnlyForward) {
  CWorldLog log;
  CProbeWorld world(log);
  for (int i = 0; i < 8; ++i) world.AddObject(new CProbeObject(log, i), -1);  // IDs 2..9
  EXPECT_EQ(world.GetNextId(), 10u);
  EXPECT_EQ(world.AddObject(new CProbeObject(log, 50), 50), 50);
  EXPECT_EQ(world.GetNextId(), 51u);
  // ID 5 is taken: refused and handed back, not kept or leaked.
  CProbeObject* dup = new CProbeObject(log, 5);
  // Zero means refused, and the caller still owns the object.
  EXPECT_EQ(world.AddObject(dup, 5), 0);
  EXPECT_EQ(world.GetNextId(), 51u);
  EXPECT_NE(world.FindObject(5), dup);
  delete dup;
  EXPECT_EQ(world.AddObject(new CProbeObject(log, 70), 4000), 4000);
  EXPECT_EQ(world.AddObject(new CProbeObject(log, 71), -1), 4001);
}

TEST(GameWorld, CreateObjectLocalSortsByFlags) {
  CWorldLog log;
  {
    CProbeWorld world(log);
    // Objects without the networked flag get no ID, so zero is their normal result here, while for
    // the duplicate below it means failure.
    EXPECT_EQ(world.CreateObjectLocal(new CProbeObject(log, 1, GameObjectFlags::UpdatedLocal), -1), 0);
    EXPECT_EQ(world.CreateObjectLocal(new CProbeObject(log, 2, 0), -1), 0);
    EXPECT_EQ(world.CreateObjectLocal(new CProbeObject(log, 3), -1), 2);
    // A networked object under a taken ID is deleted, not leaked.
    EXPECT_EQ(world.CreateObjectLocal(new CProbeObject(log, 4), 2), 0);
    EXPECT_EQ(log.vDeleted, std::vector<int>{4});
    // Three objects were added; the refused one logs no event.
    EXPECT_EQ(log.vEvents.size(), 3u);

    world.UpdateObjects(0.033f);
    std::vector<int> updated = log.vUpdated;
    // Sorted because the order between the networked and the local list is not under test.
    std::sort(updated.begin(), updated.end());
    EXPECT_EQ(updated, (std::vector<int>{1, 3}));  // the stored local object is never updated

    // A dead stored local object stays until the world is emptied.
    const_cast<CGameObject*>(world.GetStoredLocalObjects()[0])->MarkForDeletion();
    world.UpdateObjects(0.033f);
    EXPECT_EQ(world.GetStoredLocalObjects().size(), 1u);
    world.Reset();
    EXPECT_TRUE(world.GetStoredLocalObjects().empty());
    EXPECT_TRUE(world.GetUpdatedLocalObjects().empty());
  }
  std::sort(log.vDeleted.begin(), log.vDeleted.end());
  EXPECT_EQ(log.vDeleted, (std::vector<int>{1, 2, 3, 4}));
}

TEST(GameWorld, ObjectPassFollowsTableOrderAndDropsTheDead) {
  CWorldLog log;
  CProbeWorld world(log);
  world.AddObject(new CProbeObject(log, 2), -1);    // ID 2
  world.AddObject(new CProbeObject(log, 195), 195);  // bucket 2, in front of ID 2
  world.AddObject(new CProbeObject(log, 3), 3);
  world.FindObject(3)->MarkForDeletion();
  world.UpdateObjects(0.033f);
  // 195 modulo 193 is 2, so ID 195 shares a bucket with ID 2 and is walked first. The dead object
  // gets no update before it is deleted.
  EXPECT_EQ(log.vUpdated, (std::vector<int>{195, 2}));
  EXPECT_EQ(log.vDeleted, std::vector<int>{3});
  EXPECT_EQ(world.FindObject(3), nullptr);
  EXPECT_EQ(world.iUpdateCount, 1);
  EXPECT_NEAR(world.dGameTime, 0.033, 1e-6);
}

TEST(GameWorld, ObjectPassSurvivesDestroyAndCreate) {
  CWorldLog log;
  CProbeWorld world(log);
  auto* killer = new CProbeObject(log, 10);
  world.AddObject(killer, 2);
  world.AddObject(new CProbeObject(log, 11), 3);  // walked after the killer
  // The killer destroys the next object outright and creates enough new ones
  // to grow the table in the middle of the walk.
  killer->onUpdate = [&world, &log](CProbeObject& self) {
    world.DestroyObject(3);
    // Together with the objects already there, 300 new entries exceed the 193 buckets, so the
    // table is rebuilt while the pass is still walking it.
    for (int i = 0; i < 300; ++i) world.CreateObjectLocal(new CProbeObject(log, 100 + i), -1);
    // Without this the second pass would create another 300 objects.
    self.onUpdate = nullptr;
  };
  world.UpdateObjects(0.033f);
  EXPECT_EQ(log.vUpdated, std::vector<int>{10});  // 11 was gone, the new ones wait
  EXPECT_EQ(log.vDeleted, std::vector<int>{11});
  EXPECT_GT(world.GetIdTable().BucketCount(), 193u);

  log.vUpdated.clear();
  world.UpdateObjects(0.033f);
  // The killer and its 300 objects; the session manager does not write to this log.
  EXPECT_EQ(log.vUpdated.size(), 301u);
}

TEST(GameWorld, UpdatedLocalObjectsMayDieOrSpawnDuringThePass) {
  CWorldLog log;
  CProbeWorld world(log);
  auto* a = new CProbeObject(log, 1, GameObjectFlags::UpdatedLocal);
  world.CreateObjectLocal(a, -1);
  world.CreateObjectLocal(new CProbeObject(log, 2, GameObjectFlags::UpdatedLocal), -1);
  a->onUpdate = [&](CProbeObject& self) {
    self.MarkForDeletion();
    world.CreateObjectLocal(new CProbeObject(log, 3, GameObjectFlags::UpdatedLocal), -1);
    self.onUpdate = nullptr;
  };
  world.UpdateObjects(0.033f);
  world.UpdateObjects(0.033f);
  // Unlike new networked objects, a new local one is updated in the same pass. The first pass
  // gives 1, 2, 3, and the second gives 2, 3 because 1 has died.
  EXPECT_EQ(log.vUpdated, (std::vector<int>{1, 2, 3, 2, 3}));
  EXPECT_EQ(log.vDeleted, std::vector<int>{1});
}
