#pragma once
// A local world with a floor for the fighter tests, a small rule set (a
// "No Weapon" entry, a sword of three attacks with its own clip names, a
// shield, empty armour entries and a few attack types) and fighters made
// from records on the test fighter mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/rules/GameRules.h"
#include "physics/terrain/TerrainPolygons.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceCollision.h"
#include "spatial/octree/Octree.h"
#include "support/FighterMeshes.h"
#include "support/PhysicsMeshes.h"
#include "world/GameWorld.h"

namespace fightertest {

// Item ids of the test items.
constexpr const char* kSwordId = "TEST_SWORD";
constexpr const char* kShieldId = "TEST_SHIELD";
constexpr const char* kHelmId = "TEST_HELM";

template <typename T>
T* AddItem(std::vector<std::unique_ptr<T>>& list, int type, const char* id, int appearance) {
  auto item = std::make_unique<T>();
  item->sId = id;
  item->sName = id;
  item->uId = ComputeItemId(item->sId);
  item->iEquipmentType = type;
  item->iAppearanceIndex = appearance;
  list.push_back(std::move(item));
  return list.back().get();
}

// The rule set the fighter tests share; CGameRules is the program's one.
inline void InstallRules() {
  CGameRules& rules = CGameRules::Get();
  rules.ClearAll();
  rules = CGameRules();
  CSarvokWeaponInfo* none = AddItem(rules.vWeapons, kEquipWeapon, "NO_WEAPON_ID", 0);
  none->sName = "No Weapon";
  CSarvokWeaponInfo* sword = AddItem(rules.vWeapons, kEquipWeapon, kSwordId, 1);
  sword->sIdleAnimationName = "SwordIdle";
  sword->sWalkAnimationName = "SwordWalk";
  sword->sWalkBackAnimationName = "SwordWalkB";
  sword->sFightStepLeftAnimationName = "SwordStepL";
  sword->sFightStepRightAnimationName = "SwordStepR";
  sword->sRunAnimationName = "SwordRun";
  sword->sHitReactionAnimationName = "SwordHit";
  sword->sDeathAnimationName = "SwordDeath";
  sword->iWeaponClass = 1;
  sword->vAttacks.resize(3);
  for (size_t i = 0; i < sword->vAttacks.size(); ++i) sword->vAttacks[i].iAttackType = static_cast<int>(i);
  for (int i = 0; i < 3; ++i) rules.vAttackTypes.push_back(std::make_unique<AttackInfo>());
  AddItem(rules.vShields, kEquipShield, "NO_SHIELD_ID", 0);
  CSarvokShieldInfo* shield = AddItem(rules.vShields, kEquipShield, kShieldId, 1);
  shield->fBlockChance = 0.3f;
  AddItem(rules.vHelms, kEquipHelm, "NO_HELM_ID", 0);
  CSarvokArmorInfo* helm = AddItem(rules.vHelms, kEquipHelm, kHelmId, 1);
  helm->fSlashDefence = 0.2f;
  AddItem(rules.vArmWear, kEquipArm, "NO_ARM_ID", 0);
  AddItem(rules.vLegWear, kEquipLeg, "NO_LEG_ID", 0);
  AddItem(rules.vNeckWear, kEquipNeck, "NO_NECK_ID", 0);
  AddItem(rules.vArmors, kEquipBody, "NO_BODY_ID", 0);
}

inline void ClearRules() {
  CGameRules::Get().ClearAll();
  CGameRules::Get() = CGameRules();
}

// A record of the given Speed, wearing the sword (and the shield) when asked.
inline FighterRecord Record(int speed, bool sword, bool shield = false) {
  FighterRecord r = FighterRecord::Make("Tester", speed, 10, 10, 10);
  r.uBodyModel = 0;
  CGameRules& rules = CGameRules::Get();
  if (sword) r.AddItem(rules.vWeapons[1].get(), true);
  if (shield) r.AddItem(rules.vShields[1].get(), true);
  return r;
}

}  // namespace fightertest

class FighterWorldTest : public ::testing::Test {
public:
  static constexpr float kDt = 1.0f / 30.0f;

  void SetUp() override {
    RegisterMeshInstanceCollisionHooks();
    fightertest::InstallRules();
    world = std::make_unique<CGameWorld>(nullptr, nullptr);
    world->SetNetworkMode(NetworkMode::Local);
    floorMesh = phystest::Build(phystest::Floor(20, 4.0f));
    floor = std::make_unique<CMeshInstance>();
    floor->InitFromMesh(floorMesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    world->GetOctree()->CreateRoot(TAabb{{-100, -100, -100}, {100, 100, 100}});
    BuildTerrainPolygons(world->GetOctree(), floor.get(), set, 7, nullptr, false, false);
    fighterMesh = fightermesh::BuildFighter();
    ASSERT_NE(fighterMesh, nullptr);
  }
  void TearDown() override {
    world.reset();
    set.vBlocks.clear();
    fightertest::ClearRules();
  }

  CSarvokAvatar* AddFighter(const FighterRecord& record, const TVector3& at, float heading = 0.0f) {
    auto* f = new CSarvokAvatar;
    f->ApplyFighterRecord(&record, false);
    world->CreateObjectLocal(f, -1);
    TTransform start = TTransform::Identity();
    start.rot.Set(std::cos(heading), std::sin(heading), 0, -std::sin(heading), std::cos(heading), 0, 0, 0, 1);
    start.origin = at;
    f->SpawnWithBodyMesh(fighterMesh.get(), start);
    return f;
  }
  void Step(CSarvokAvatar* f, int steps) {
    for (int i = 0; i < steps; ++i) {
      world->dGameTime += kDt;
      f->Update(kDt);
    }
  }
  // Standing on the floor with the fall state settled.
  CSarvokAvatar* Standing(const FighterRecord& record, const TVector3& at, float heading = 0.0f) {
    CSarvokAvatar* f = AddFighter(record, at, heading);
    Step(f, 45);
    EXPECT_TRUE(f->IsGrounded());
    return f;
  }
  static float Planar(const TVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

  std::unique_ptr<CGameWorld> world;
  std::unique_ptr<ShadedMesh> floorMesh;
  std::unique_ptr<CMeshInstance> floor;
  CTerrainPolygonSet set;
  std::unique_ptr<ShadedMesh> fighterMesh;
};
