/*
 * Exercises the small shared pieces that world objects are built from: damage, attached effects,
 * control messages, scripts, inventory records and the simple body. Counting subclasses bump a
 * counter in a hook or destructor, so a test can prove how often something ran and who deletes it.
 * The effect and script counters live outside the inner block that holds their owner, because they
 * are read after the owner's destructor has run.
 */
#include <gtest/gtest.h>

#include "support/WorldTestObjects.h"
#include "world/GameMessage.h"
#include "world/interfaces/AIControlInterface.h"
#include "world/interfaces/AttachObjectCarrier.h"
#include "world/interfaces/ControllableObject.h"
#include "world/interfaces/DamageInfo.h"
#include "world/interfaces/Inventory.h"
#include "world/interfaces/SimpleBody.h"

namespace {

struct CCountingDamage : CDamageInfo {
  void OnDestroyed() override { ++iDestroyed; }
  int iDestroyed = 0;
};

TEST(DamageInfo, DestroyedRunsOnceOnTheWayToTheMaximum) {
  struct Step {
    float fDamage;
    int iDestroyedAfter;
  };
  // The alive test reads the damage as it stands, so a value taken back
  // below the maximum and raised again runs the hook once more.
  const Step steps[] = {{50.0f, 0}, {100.0f, 1}, {100.0f, 1}, {120.0f, 1}, {20.0f, 1}, {150.0f, 2}};
  // 50 stays alive, 100 reaches the maximum and runs the hook, and 100 or 120 after that finds the
  // object already dead. Only after 20 brings it back can 150 run the hook again.
  CCountingDamage d;
  for (const Step& s : steps) {
    d.SetDamage(s.fDamage);
    EXPECT_EQ(d.iDestroyed, s.iDestroyedAfter) << s.fDamage;
  }
  d.SetDamage(20.0f);
  EXPECT_TRUE(d.IsAlive());
  // Damage of 20 against the maximum of 100 leaves 80 of 100.
  EXPECT_FLOAT_EQ(d.GetHealthFraction(), 0.8f);
}

struct CCountedEffect : CAttachEffect {
  explicit CCountedEffect(int& deleted, int& updated) : pDeleted(&deleted), pUpdated(&updated) {}
  ~CCountedEffect() override { ++*pDeleted; }
  void Update(float) override { ++*pUpdated; }
  int* pDeleted;
  int* pUpdated;
};

TEST(AttachObjectCarrier, DefaultChannelsAndOwnedEffects) {
  int deleted = 0, updated = 0;
  {
    CAttachObjectCarrier c;
    EXPECT_EQ(c.GetTriggerValue(0), 1.0f);
    EXPECT_EQ(c.GetTriggerValue(7), 0.0f);
    c.AddEffect(new CCountedEffect(deleted, updated));
    c.AddEffect(new CCountedEffect(deleted, updated));
    // A null effect is dropped, so the list stays at two.
    c.AddEffect(nullptr);
    EXPECT_EQ(c.GetEffects().size(), 2u);
    c.UpdateEffects(0.1f);
    EXPECT_EQ(updated, 2);
  }
  EXPECT_EQ(deleted, 2);
}

TEST(ControllableObject, ShortUpdateCarriesDamageTimesHundred) {
  CWorldLog log;
  CProbeWorld world(log);
  world.iUpdateCount = 77;
  GameMessage* m = BuildShortUpdate(42, 12.345f);
  ASSERT_NE(m, nullptr);
  const uint8_t* p = MessageBytes(m);
  EXPECT_EQ(GetMessageSize(m), 15);
  EXPECT_EQ(GetMessageTarget(m), 42);
  EXPECT_EQ(GetMessageKind(m), 4);
  EXPECT_EQ(GetMessageWord(m), 77u);
  // 12.345 times 100 is 1234.5, cut to 1234 or 0x04D2, stored as D2 at byte 11 and 04 at byte 12.
  EXPECT_EQ(static_cast<int16_t>(p[11] | p[12] << 8), 1234);
  EXPECT_EQ(p[13], 0xCD);
  EXPECT_EQ(p[14], 0xCD);
  CControllableObject none;
  EXPECT_EQ(none.MakeControlMessage(), nullptr);
  EXPECT_EQ(none.MakeShortUpdate(), nullptr);
}

struct CLoggedScript : CAIActionScript {
  CLoggedScript(int& starts, int& deletes) : pStarts(&starts), pDeletes(&deletes) {}
  ~CLoggedScript() override { ++*pDeletes; }
  void Start() override { ++*pStarts; }
  int* pStarts;
  int* pDeletes;
};

TEST(AIControlInterface, SetBehaviourReplacesAndStartsKeepingTheTarget) {
  int starts = 0, deletes = 0;
  {
    CAIControlInterface ai;
    auto* first = new CLoggedScript(starts, deletes);
    first->iTargetId = 9;
    ai.SetBehaviour(first);
    EXPECT_EQ(first->GetControl(), &ai);
    EXPECT_EQ(first->iTargetId, 9);
    EXPECT_EQ(starts, 1);
    // Installing the second script deletes the first, so first must not be used from here on.
    ai.SetBehaviour(new CLoggedScript(starts, deletes));
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(starts, 2);
    TVector3 v(5, 5, 5);
    EXPECT_EQ(ai.GetPosition(&v), &v);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(ai.GetTeamId(), -1);
  }
  EXPECT_EQ(deletes, 2);
}

TEST(AIActionScript, TargetOfADeletedObjectIsForgotten) {
  CWorldLog log;
  CProbeWorld world(log);
  auto* o = new CProbeObject(log, 1);
  int32_t id = world.AddObject(o, -1);
  CAIActionScript s;
  CAIControlInterface ai;
  s.Attach(&ai, id);
  EXPECT_EQ(s.GetTarget(), o);
  world.DestroyObject(id);
  world.UpdateObjects(0.0f);
  // After the destroy and an update pass the script's target is null and its own id is back at -1,
  // though nothing here told the script of the deletion.
  EXPECT_EQ(s.GetTarget(), nullptr);
  EXPECT_EQ(s.iTargetId, -1);
}

TEST(Inventory, RecordIsFiveLittleEndianBytes) {
  InventoryRecord r;
  r.uType = 3;
  r.uCount = 0x0102;
  r.iMountPoint = -1;
  uint8_t b[InventoryRecord::kSize];
  r.Write(b);
  // Type, then the count with its low byte first, then -1 as two FF bytes: 1 + 2 + 2 = 5.
  const uint8_t expect[] = {3, 0x02, 0x01, 0xFF, 0xFF};
  EXPECT_EQ(0, memcmp(b, expect, sizeof expect));
  InventoryRecord back = InventoryRecord::Read(b);
  EXPECT_EQ(back.uType, 3);
  EXPECT_EQ(back.uCount, 0x0102);
  EXPECT_EQ(back.iMountPoint, -1);
  CInventory inv;
  inv.vRecords.push_back(back);
  EXPECT_EQ(inv.GetCount(3), 0x0102);
  EXPECT_EQ(inv.GetCount(4), 0);
}

TEST(SimpleBody, IsAGameObjectAndACarrier) {
  CSimpleBody b;
  CGameObject* g = &b;
  EXPECT_EQ(g->iOwnerId, 0);
  EXPECT_EQ(g->uFlags, 0u);
  EXPECT_NE(dynamic_cast<CAttachObjectCarrier*>(g), nullptr);
  EXPECT_EQ(b.GetTriggerValue(0), 1.0f);
  EXPECT_EQ(b.GetAnimationTime(), 0.0f);
}

}  // namespace
