#pragma once
// A local world with a floor, a started session of three teams (none, the
// player's, one computer team) and fighters under control AI, for the
// combat and AI tests. The rule tables hold one sword with a normal, a
// killing and a defending attack, one shield and the empty armour pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/CombatLinks.h"
#include "game/fighters/combat/HitReceiver.h"
#include "game/rules/GameRules.h"
#include "objects/creature/CreatureShape.h"
#include "platform/PlatformRandom.h"
#include "scene/instance/MeshInstanceCollision.h"
#include "session/SessionManager.h"
#include "session/SessionSettings.h"
#include "session/SessionTypes.h"
#include "session/Team.h"
#include "support/FighterMeshes.h"
#include "support/FloorWorld.h"

namespace combattest {

enum AttackTypes { kPlain = 0, kKilling = 1, kDefend = 2 };

// Records what combat tells the match.
class CRecordingMatchLink : public CCombatMatchLink {
public:
  void OnKill(CSarvokAvatar& killer, CSarvokAvatar& victim) override {
    kills.push_back({killer.GetObjectId(), victim.GetObjectId()});
    if (pfnOnKill) pfnOnKill(killer, victim);
  }
  void ExciteCrowd(float amount) override { fExcitement += amount; }
  void CountTeamStrike(StrikeKind kind) override { ++iStrikes[static_cast<int>(kind)]; }
  int GetPlayerTeamDifficulty() override { return iDifficulty; }
  void BreakTruce(int32_t team) override { truces.push_back(team); }

  struct Kill {
    int32_t killer, victim;
  };
  std::vector<Kill> kills;
  void (*pfnOnKill)(CSarvokAvatar& killer, CSarvokAvatar& victim) = nullptr;
  std::vector<int32_t> truces;
  float fExcitement = 0.0f;
  int iStrikes[3] = {};
  int iDifficulty = 1;
};

inline void LoadTestRules() {
  CGameRules& rules = CGameRules::Get();
  rules.ClearAll();
  auto plain = std::make_unique<AttackInfo>();
  plain->sName = "Plain";
  rules.vAttackTypes.push_back(std::move(plain));
  auto killing = std::make_unique<AttackInfo>();
  killing->sName = "Kill";
  killing->bKillingMove = true;
  rules.vAttackTypes.push_back(std::move(killing));
  auto defend = std::make_unique<AttackInfo>();
  defend->sName = "Defend";
  rules.vAttackTypes.push_back(std::move(defend));

  auto sword = std::make_unique<CSarvokWeaponInfo>();
  sword->sName = "Test Sword";
  sword->iEquipmentType = kEquipWeapon;
  sword->fAttackDuration = 1.0f;
  sword->fWeaponRange = 1.73f;
  sword->fWeaponRangeSquared = 1.73f * 1.73f;
  WeaponAttack normal;
  normal.sAnimation = "SwordAttack1";
  normal.iAttackType = kPlain;
  normal.fMinSlash = 10.0f;
  normal.fMaxSlash = 20.0f;
  WeaponAttack kill = normal;
  kill.sAnimation = "SwordKillBlow";
  kill.iAttackType = kKilling;
  WeaponAttack guard = normal;
  guard.sAnimation = "SwordDefend";
  guard.iAttackType = kDefend;
  sword->vAttacks = {normal, kill, guard};
  rules.vWeapons.push_back(std::move(sword));
  auto shield = std::make_unique<CSarvokShieldInfo>();
  shield->iEquipmentType = kEquipShield;
  shield->fBlockChance = 0.0f;
  rules.vShields.push_back(std::move(shield));
}

// The plain attack made one that repeats until its target falls, its area
// ending at 1.5, short of the sword's reach: a fighter that stopped at the
// reach would be refused for ever.
inline void RepeatPlainAttackShortOfTheReach() {
  AttackInfo& plain = *CGameRules::Get().vAttackTypes[kPlain];
  plain.bRepeat = true;
  plain.fAttackAreaRadiusEnd = 1.5f;
  plain.fOuterRadiusSquared = 1.5f * 1.5f;
}

class CombatWorldTest : public ::testing::Test, public floortest::CFloorWorld {
public:
  static constexpr float kDt = 1.0f / 30.0f;
  static constexpr float kStandHeight = 0.6f;

  void SetUp() override {
    LoadTestRules();
    RegisterSessionObjectTypes();
    RegisterMeshInstanceCollisionHooks();
    InstallFighterHitHandler();
    SetCombatMatchLink(&link);
    plat::SRand(1234);
    MakeFloorWorld();
    SessionSettings s;
    s.iTeamCount = 3;
    s.iMaxPlayers = 1;
    s.bAcceptingJoins = true;
    s.bAutoTeam = true;
    GetSessionManager(world.get())->StartSession(s);
  }
  void TearDown() override {
    ReleaseFloorWorld();
    fighterMesh.reset();
    SetCombatMatchLink(nullptr);
    SetFighterCombatHandler(nullptr);
    CGameRules::Get().ClearAll();
  }

  CTeam* Team(int index) { return GetSessionManager(world.get())->GetTeam(index); }

  // A fighter of the team at the point, facing heading (radians about z),
  // with its control AI attached and its normal attack as command.
  CSarvokAvatar* AddFighter(int team, const TVector3& at, float heading, bool withAI = true, bool withMesh = false) {
    auto* f = new CSarvokAvatar();
    FighterRecord r = FighterRecord::Make("Fighter", 10, 10, 10, 0);
    f->ApplyFighterRecord(&r, false);
    world->AddObject(f, -1);
    CTeam* t = Team(team);
    f->SetOwnerId(t->GetObjectId());
    t->AddMember(f->GetObjectId());
    if (withAI) {
      auto* ai = new CZubControlAI();
      ai->SetFighterRecord(f);
      f->SetBehaviour(ai);
    }
    TTransform start = TTransform::Identity();
    start.rot = CreatureYawMatrix(heading);
    // The body's sphere rests on the floor.
    start.origin = at + TVector3(0, 0, kStandHeight);
    if (withMesh && !fighterMesh) fighterMesh = fightermesh::BuildFighter();
    f->SpawnWithBodyMesh(withMesh ? fighterMesh.get() : nullptr, start);
    if (!withMesh) f->SetCollisionSpheres(0.5f, nullptr);
    f->iCurrentCommand = 0;
    f->fTimeSinceSpawn = 10.0f;
    return f;
  }
  CZubControlAI* AI(CSarvokAvatar* f) { return GetControlAI(*f); }
  void Step(int steps) {
    for (int i = 0; i < steps; ++i) {
      world->dGameTime += kDt;
      world->UpdateObjects(kDt);
    }
  }

  CRecordingMatchLink link;
  std::unique_ptr<ShadedMesh> fighterMesh;
};

}  // namespace combattest
