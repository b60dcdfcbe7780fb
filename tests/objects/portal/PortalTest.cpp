#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "core/resource/ResourceCache.h"
#include "objects/ai/scripts/BehaviourScripts.h"
#include "objects/ai/scripts/PatrolAI.h"
#include "objects/portal/Portal.h"
#include "objects/portal/PortalLevel.h"
#include "objects/portal/PortalUnits.h"
#include "platform/PlatformRandom.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "support/SessionTestWorld.h"
#include "support/TempDir.h"
#include "world/interfaces/AIControlInterface.h"

namespace {

// A unit with the three faces a portal works with: a world object, a box in the octree and
// something a behaviour can control.
class CUnit : public CGameObject, public CBoundedObject, public CAIControlInterface {
public:
  CUnit(const TVector3& at, int32_t owner) : CGameObject(owner, GameObjectFlags::Networked) {
    box.SetAroundPoint(at, 1.0f);
  }
};

// An obstacle with the same box as a unit. The RigidDynamic flag sets it apart from units, which
// carry no such flag here and do not block one another.
class CBlock : public CGameObject, public CBoundedObject {
public:
  explicit CBlock(const TVector3& at) : CGameObject(-1, GameObjectFlags::Networked) {
    box.SetAroundPoint(at, 1.0f);
    uObjectFlags = ObjectFlags::RigidDynamic;
  }
};

class CUnitMaker : public CPortalUnitMaker {
public:
  PortalUnit MakeUnit(int resource, const TVector3& at, int32_t owner) override {
    ++iMade;
    iResource = resource;
    auto* u = new CUnit(at, owner);
    // One object returned three times, each pointer converted to a different base. The caller
    // takes it over.
    return {u, u, u};
  }
  int iMade = 0;
  int iResource = -1;
};

// By default a portal is free, has no delay and has limits too high to matter. Tests name the
// fields they change, and designated initialisers must follow the order of declaration, so
// reordering the members breaks them.
struct RecordFields {
  uint32_t id = 5;
  const char* model = "unit.msh";
  float cost = 0.0f;
  float delay = 0.0f;
  float rate = 1000.0f;  // every dice roll of a 0.1 s step succeeds
  uint32_t living = 100;
  uint32_t total = 100;
  const char* behaviour = nullptr;
};

std::vector<uint8_t> MakeRecord(const RecordFields& f) {
  // The fixed part starts zeroed, so fields not written below read as 0 and the model name gets
  // its terminator from the fill.
  std::vector<uint8_t> r(PortalRecord::kTextOffset, 0);
  auto f32 = [&](size_t at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    WriteU32(&r[at], bits);
  };
  WriteU32(&r[0], f.id);
  WriteU32(&r[4], 1);
  // Copied without its NUL and without a length check: path and terminator must fit in the 128
  // bytes between offset 12 and the cost at 140.
  std::memcpy(&r[12], f.model, std::strlen(f.model));
  f32(140, f.cost);
  f32(144, f.delay);
  f32(148, f.rate);
  WriteU32(&r[152], f.living);
  WriteU32(&r[156], f.total);
  // The flag at 164 announces the text, which follows the fixed part with its own NUL. Without a
  // behaviour the record ends at the fixed part.
  if (f.behaviour) {
    r[164] = 1;
    const std::string text(f.behaviour);
    for (char c : text) r.push_back(static_cast<uint8_t>(c));
    r.push_back(0);
  }
  return r;
}

class Portals : public SessionWorldTest {
protected:
  void SetUp() override {
    SessionWorldTest::SetUp();
    StartGameSession();
    world->GetOctree()->Rebuild(TAabb{{-64, -64, -64}, {64, 64, 64}});
    dir.Write("unit.msh", {1, 2, 3});
    world->SetResourceCache(&cache);
    SetPortalUnitMaker(&maker);
    RegisterBehaviourScripts();
    plat::SRand(99);
  }
  void TearDown() override {
    // The maker dies with the fixture while the registered pointer would live on, so it is cleared
    // here.
    SetPortalUnitMaker(nullptr);
    world->SetResourceCache(nullptr);
  }
  CPortal* Place(RecordFields f) {
    // The string has to live until MakeRecord has copied it, since f.model merely points into it.
    std::string model = dir.File(f.model);
    f.model = model.c_str();
    std::vector<uint8_t> bytes = MakeRecord(f);
    auto* p = new CPortal;
    EXPECT_TRUE(p->Setup({10, 0, 0}, bytes.data(), bytes.size(), Team(1)->GetObjectId()));
    world->CreateObjectLocal(p, -1);
    return p;
  }
  static void Run(CPortal* p, int steps, float dt = 0.1f) {
    for (int i = 0; i < steps; ++i) p->Update(dt);
  }
  // Ends the units through the world and not through the portal, which has to notice the loss by
  // itself in a later update.
  void KillUnits(CPortal* p) {
    for (int32_t id : p->GetSpawnedUnits()) world->DestroyObject(id);
  }

  CTempDir dir;
  CResourceCache cache;
  CUnitMaker maker;
};

TEST_F(Portals, SpawnsWithinTheLivingAndTotalLimits) {
  CPortal* living = Place({.living = 2});
  // Each of the 20 steps would spawn a unit if the limit of two alive did not hold.
  Run(living, 20);
  EXPECT_EQ(living->GetTotalSpawned(), 2) << "two alive at a time";
  KillUnits(living);
  Run(living, 25);
  EXPECT_EQ(living->GetTotalSpawned(), 4) << "the dead are pruned and replaced";
  EXPECT_EQ(living->GetSpawnedUnits().size(), 2u);

  CPortal* total = Place({.id = 6, .total = 3});
  for (int i = 0; i < 100; ++i) {
    total->Update(0.1f);
    // Killing after every step keeps the living count below its limit, so the total alone can stop
    // this portal.
    KillUnits(total);
  }
  EXPECT_EQ(total->GetTotalSpawned(), 3) << "units that die at once still count toward the total";

  CPortal* still = Place({.id = 7, .rate = 0.0f});
  Run(still, 200);
  EXPECT_EQ(still->GetTotalSpawned(), 0) << "spawn rate 0";

  CPortal* slow = Place({.id = 8, .delay = 1.0f});
  Run(slow, 25);
  EXPECT_EQ(slow->GetTotalSpawned(), 3) << "at 0, 1 and 2 seconds";

  // Read as signed, 0xFFFFFFFF would be -1 and no count could stay below it.
  CPortal* huge = Place({.id = 9, .living = 0xFFFFFFFFu, .total = 0xFFFFFFFFu});
  Run(huge, 3);
  EXPECT_EQ(huge->GetTotalSpawned(), 3) << "an unsigned limit beyond int stays a large limit";
}

TEST_F(Portals, SpawnsOnlyWhenPaidAndRegistersWithItsTeam) {
  CPortal* paid = Place({.cost = 10.0f});
  // A reference to the team's own list, so the search for the free portal further down sees the
  // list as it is then.
  const auto& payers = Team(1)->viResourceObjects;
  EXPECT_NE(std::find(payers.begin(), payers.end(), paid->GetObjectId()), payers.end());
  EXPECT_FLOAT_EQ(paid->fCapacity, 10.0f);
  Run(paid, 10);
  EXPECT_EQ(paid->GetTotalSpawned(), 0) << "not paid yet";
  // 25 against a cost of 10 still buys one unit, not two: the rest is dropped with the payment,
  // and nine more steps spawn nothing.
  paid->Receive(25.0f);
  Run(paid, 10);
  EXPECT_EQ(paid->GetTotalSpawned(), 1);
  EXPECT_FLOAT_EQ(paid->fAmount, 0.0f) << "the cost is spent";

  CPortal* free = Place({.id = 6});
  EXPECT_EQ(std::find(payers.begin(), payers.end(), free->GetObjectId()), payers.end()) << "a free portal is not paid";
  Run(free, 2);
  EXPECT_EQ(free->GetTotalSpawned(), 2);
  CGameObject* unit = world->FindObject(free->GetSpawnedUnits()[0]);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->GetOwnerId(), Team(1)->GetObjectId());
  EXPECT_EQ(maker.iResource, cache.GetIndex(dir.File("unit.msh").c_str()));
}

TEST_F(Portals, BlockedOrMissingUnitsAreNotCounted) {
  // Place puts its portals at this same point, so the block stands where the unit would appear.
  auto* block = new CBlock({10, 0, 0});
  world->AddObject(block, -1);
  CPortal* blocked = Place({});
  Run(blocked, 5);
  EXPECT_EQ(blocked->GetTotalSpawned(), 0);
  EXPECT_EQ(maker.iMade, 5) << "made and deleted at every attempt";
  world->DestroyObject(block->GetObjectId());
  Run(blocked, 1);
  EXPECT_EQ(blocked->GetTotalSpawned(), 1) << "the next roll spawns";

  CPortal* missing = Place({.id = 6, .model = "nothing.msh"});
  Run(missing, 5);
  EXPECT_EQ(missing->GetTotalSpawned(), 0);
  // Five blocked attempts and one spawn make six. A model that cannot be loaded never reaches the
  // maker.
  EXPECT_EQ(maker.iMade, 6);
}

TEST_F(Portals, UnitsGetTheRecordsBehaviour) {
  CPortal* plain = Place({.total = 1});
  CPortal* scripted = Place({.id = 6, .total = 1, .behaviour = "AI = Patrol { pathID = 4 }"});
  Run(plain, 1);
  Run(scripted, 1);
  auto* bare = dynamic_cast<CUnit*>(world->FindObject(plain->GetSpawnedUnits().at(0)));
  auto* driven = dynamic_cast<CUnit*>(world->FindObject(scripted->GetSpawnedUnits().at(0)));
  ASSERT_TRUE(bare && driven);
  EXPECT_EQ(bare->GetBehaviour(), nullptr);
  ASSERT_NE(dynamic_cast<CPatrolAI*>(driven->GetBehaviour()), nullptr);
  // The behaviour has to drive the very unit it was attached to.
  EXPECT_EQ(driven->GetBehaviour()->GetControl(), driven);
  EXPECT_EQ(CPortal::CreateAIScriptFromText(nullptr, driven), nullptr);
  EXPECT_EQ(CPortal::CreateAIScriptFromText("AI = Patrol { }", nullptr), nullptr);
}

TEST_F(Portals, FoundByIdAndBadRecordsRefused) {
  CPortal* p = Place({.id = 42});
  EXPECT_EQ(FindPortalById(42), p);
  EXPECT_EQ(p->GetName(), std::string("<Factory>"));
  EXPECT_TRUE(p->uObjectFlags & ObjectFlags::Renderable);
  world->DestroyObject(p->GetObjectId());
  EXPECT_EQ(FindPortalById(42), nullptr) << "left the list with its end";

  std::vector<uint8_t> bytes = MakeRecord({.id = 43});  // team index 1
  const int32_t placed = CreateLevelPortal(world.get(), {0, 0, 0}, bytes.data(), bytes.size());
  ASSERT_NE(placed, 0);
  EXPECT_EQ(FindPortalById(43), world->FindObject(placed));
  EXPECT_EQ(world->FindObject(placed)->GetOwnerId(), Team(1)->GetObjectId());
  WriteU32(&bytes[4], 3);  // three teams: 0 to 2
  EXPECT_EQ(CreateLevelPortal(world.get(), {0, 0, 0}, bytes.data(), bytes.size()), 0);
  EXPECT_EQ(CreateLevelPortal(world.get(), {0, 0, 0}, bytes.data(), 100), 0);
  // The valid team index is put back, so the refusals below come from the size or the null data.
  WriteU32(&bytes[4], 1);

  CPortal bad;
  EXPECT_FALSE(bad.Setup({0, 0, 0}, bytes.data(), bytes.size() - 1, -1));
  EXPECT_FALSE(bad.Setup({0, 0, 0}, nullptr, 500, -1));
  // The name has to end at its field's size instead of running on into the cost.
  std::memset(&bytes[12], 'x', PortalRecord::kFileNameSize);  // no NUL in the name
  // The record ends at the fixed part, so the announced text has no bytes at all; it reads as
  // empty and the record is still accepted.
  bytes[164] = 1;                                            // a behaviour without text
  PortalRecord r;
  ASSERT_TRUE(ReadPortalRecord(bytes.data(), bytes.size(), r));
  EXPECT_EQ(r.sUnitModel.size(), PortalRecord::kFileNameSize);
  EXPECT_TRUE(r.bHasBehaviour);
  EXPECT_TRUE(r.sBehaviour.empty());
}

}  // namespace
