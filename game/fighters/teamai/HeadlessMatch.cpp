/*
 * Builds a complete match, steps it at a fixed time step and reports who won. The constructor
 * checks the settings, builds the world and runs the start duties. Each Step then updates the team
 * AIs and after them the world, surveys the fighters and tests for an end. Kills and fighter
 * states go into a running digest, so two runs can be compared by one number. The rules, the team
 * directory and the combat links are global and reset by the destructor, so only one match may
 * exist at a time.
 */
#include "game/fighters/teamai/HeadlessMatch.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "game/fighters/ai/GridMovementScripts.h"
#include "game/fighters/ai/MovementScripts.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/body/FighterWorldLink.h"
#include "game/fighters/combat/CombatLinks.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/combat/HitReceiver.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "game/fighters/teamai/TeamAIFactory.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/AttackInfo.h"
#include "game/rules/tables/ItemInfo.h"
#include "physics/terrain/TerrainPolygons.h"
#include "platform/PlatformRandom.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceCollision.h"
#include "scene/mesh/MeshWriter.h"
#include "session/SessionManager.h"
#include "session/SessionSettings.h"
#include "session/SessionTypes.h"
#include "session/Team.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"

namespace {

constexpr int kSides = 2;
// 20 cells of 4 units make a floor 80 units wide.
constexpr int kFloorCells = 20;
constexpr float kFloorCell = 4.0f;
constexpr float kStandHeight = 0.6f;
// Measured from the middle: the sides stand at x = -6 and x = 6, so 12 units apart.
constexpr float kSideGap = 6.0f;
constexpr float kRankGap = 2.0f;

// One sword with a plain, a killing and a guarding attack and one shield:
// the same arms for everyone, so the fight is decided by the AIs and the
// draws alone.
void LoadSampleRules() {
  CGameRules& rules = CGameRules::Get();
  rules.ClearAll();
  // The order matters: iAttackType in the sword's attacks below is the position in this list, 0
  // for plain, 1 for the kill and 2 for the guard.
  const char* names[3] = {"Plain", "Kill", "Defend"};
  for (int i = 0; i < 3; ++i) {
    auto a = std::make_unique<AttackInfo>();
    a->sName = names[i];
    a->bKillingMove = i == 1;
    rules.vAttackTypes.push_back(std::move(a));
  }
  auto sword = std::make_unique<CSarvokWeaponInfo>();
  sword->sName = "Sample Sword";
  sword->iEquipmentType = kEquipWeapon;
  sword->fAttackDuration = 1.0f;
  sword->fWeaponRange = 1.73f;
  // Stored beside the plain range, so the two must be changed together.
  sword->fWeaponRangeSquared = 1.73f * 1.73f;
  WeaponAttack plain;
  plain.sAnimation = "SwordAttack1";
  plain.iAttackType = 0;
  plain.fMinSlash = 10.0f;
  plain.fMaxSlash = 20.0f;
  // The kill and the guard are copies of the plain attack, so all three do 10 to 20 slash damage.
  WeaponAttack kill = plain;
  kill.sAnimation = "SwordKillBlow";
  kill.iAttackType = 1;
  WeaponAttack guard = plain;
  guard.sAnimation = "SwordDefend";
  guard.iAttackType = 2;
  sword->vAttacks = {plain, kill, guard};
  rules.vWeapons.push_back(std::move(sword));
  auto shield = std::make_unique<CSarvokShieldInfo>();
  shield->iEquipmentType = kEquipShield;
  rules.vShields.push_back(std::move(shield));
}

MeshDescription FloorMesh() {
  MeshDescription d;
  d.sName = "floor";
  const uint32_t cells = kFloorCells;
  d.AddGrid(cells, kFloorCell, -1);
  return d;
}

// Hashes in the FNV-1a manner: each byte is xored in before the multiplication, which wraps at 64
// bits. The order of the data counts, so the same values mixed in another order give another
// digest.
void Mix(uint64_t& h, const void* data, size_t n) {
  const auto* b = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= b[i];
    h *= 1099511628211ull;
  }
}

// Mixes the exact bits, so even a difference in the last place of a float changes the digest.
void MixFloat(uint64_t& h, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  Mix(h, &bits, 4);
}

}  // namespace

struct CHeadlessMatch::Impl : CCombatMatchLink, CFighterWorldLink {
  HeadlessMatchSettings settings;
  MatchStartDuties duties;
  HeadlessMatchResult result;
  std::unique_ptr<CGameWorld> world;
  std::unique_ptr<ShadedMesh> floorMesh;
  std::unique_ptr<CMeshInstance> floor;
  CTerrainPolygonSet polygons;
  std::vector<std::unique_ptr<CTeamAI>> teamAIs;
  std::vector<CSarvokAvatar*> fighters;  // this step's, in team order
  // Stays set once a survey has found a fighter; without it an empty world would end the match at
  // the first step.
  bool bHadFighters = false;
  bool bReady = false;
  bool bOver = false;
  bool bMatchNotStarted = true;

  // ---- what combat and the fighters ask of the match
  void OnKill(CSarvokAvatar& killer, CSarvokAvatar& victim) override {
    char line[64];
    // The time is that of the last finished step, since fSeconds advances only after the objects
    // are updated: with a step of 0.05, a kill in step 21 reads "1.00:12>7" for killer 12 and
    // victim 7.
    std::snprintf(line, sizeof line, "%.2f:%d>%d", static_cast<double>(result.fSeconds), killer.GetObjectId(),
                  victim.GetObjectId());
    result.vKills.push_back(line);
    Mix(result.uTraceDigest, line, std::strlen(line));
  }
  bool IsAllied(int32_t a, int32_t b) override { return GetTeamAIDirectory().IsAllied(a, b); }
  bool IsPreFight(CGameWorld*) override { return bMatchNotStarted; }

  CTeam* Team(int index) { return GetSessionManager(world.get())->GetTeam(index); }

  CSarvokAvatar* AddFighter(int team, const TVector3& at, float heading) {
    auto* f = new CSarvokAvatar();
    FighterRecord r = FighterRecord::Make("Fighter", 10, 10, 10, 0);
    f->ApplyFighterRecord(&r, false);
    world->AddObject(f, -1);
    CTeam* t = Team(team);
    f->SetOwnerId(t->GetObjectId());
    t->AddMember(f->GetObjectId());
    auto* ai = new CZubControlAI();
    ai->SetFighterRecord(f);
    f->SetBehaviour(ai);
    TTransform start = TTransform::Identity();
    // Heading 0 gives the identity; a half turn negates the x and y axes, so the two sides face
    // each other.
    start.rot.Set(std::cos(heading), std::sin(heading), 0, -std::sin(heading), std::cos(heading), 0, 0, 0, 1);
    start.origin = at + TVector3(0, 0, kStandHeight);
    f->SpawnWithBodyMesh(nullptr, start);
    f->SetCollisionSpheres(0.5f, nullptr);
    f->iCurrentCommand = 0;
    return f;
  }

  // Installs the global hooks and links first, then makes the world and fills it. Any failure
  // returns false, and the match then counts as over from the start.
  bool Build() {
    RegisterSessionObjectTypes();
    RegisterMeshInstanceCollisionHooks();
    InstallFighterHitHandler();
    SetCombatMatchLink(this);
    SetFighterWorldLink(this);
    GetTeamAIDirectory().Clear();
    // Seeded before anything is built, so the draws made while building follow from the seed as
    // well.
    plat::SRand(settings.uSeed);
    world = std::make_unique<CGameWorld>(nullptr, nullptr);
    world->SetNetworkMode(NetworkMode::Local);
    // A level builder replaces everything below: the sample rules, floor, session, fighters and
    // team AIs. Its result decides whether the match is ready, and teamAIs stays empty, so
    // StepTeamAIs has nothing to update.
    if (settings.pfnBuildLevel) return settings.pfnBuildLevel(world.get(), settings);
    LoadSampleRules();
    if (settings.bNavGrid) InstallGridMovementScripts();
    floorMesh = std::make_unique<ShadedMesh>();
    if (!BuildMesh(FloorMesh(), *floorMesh)) {
      DebugPrintf("HeadlessMatch: the floor mesh could not be built.\n");
      return false;
    }
    floor = std::make_unique<CMeshInstance>();
    floor->InitFromMesh(floorMesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    world->GetOctree()->CreateRoot(TAabb{{-100, -100, -100}, {100, 100, 100}});
    BuildTerrainPolygons(world->GetOctree(), floor.get(), polygons, 7, nullptr, false, false);
    SessionSettings s;
    // Team numbers start at 0, so the count has to take in the teams below kFirstTeam as well as
    // the two sides.
    s.iTeamCount = kFirstTeam + kSides;
    s.iMaxPlayers = 1;
    s.bAcceptingJoins = true;
    s.bAutoTeam = true;
    GetSessionManager(world.get())->StartSession(s);
    if (settings.bNavGrid) {
      auto grid = std::make_unique<CNavGrid>(world.get());
      const int size = 40;
      // The corner lies at -20, -20, half the size of 40 back from the origin on both axes.
      if (!grid->SetLayout({-0.5f * size, -0.5f * size, 0}, size, size) || !grid->AllocateNodes()) {
        DebugPrintf("HeadlessMatch: the navigation grid could not be laid.\n");
        return false;
      }
      // The fill starts at the origin, midway between the two sides, and must come before the grid
      // is handed over, because the move leaves this pointer empty.
      grid->FloodFromPoint({0, 0, 0});
      SetWorldNavGrid(std::move(grid));
    }
    // The sides' fighters are made in turns: a fighter updated later in
    // the world pass fights with an edge, which alternating shares out.
    const int n = settings.iTeamSize;
    for (int i = 0; i < n; ++i) {
      // Centres the ranks on y = 0: three fighters stand at -2, 0 and 2, two at -1 and 1.
      const float y = (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * kRankGap;
      for (int k = 0; k < kSides; ++k) {
        // Odd ranks swap the order, so the sides are made as 0, 1, 1, 0, 0, 1 and so on.
        const int side = (i & 1) ? kSides - 1 - k : k;
        AddFighter(kFirstTeam + side, {side == 0 ? -kSideGap : kSideGap, y, 0}, side == 0 ? 0.0f : 3.14159265f);
      }
    }
    // Every team but the neutral one has its AI, the player's (empty) one
    // included.
    CTeamAIDirectory& dir = GetTeamAIDirectory();
    for (int team = 1; team < kFirstTeam + kSides; ++team) {
      std::unique_ptr<CTeamAI> ai = CreateTeamAI(team, nullptr);
      if (!ai) continue;
      // The directory gets a bare pointer while teamAIs owns the AI, so Teardown has to empty
      // both.
      dir.EnterTeam(team, ai.get(), nullptr);
      teamAIs.push_back(std::move(ai));
    }
    return true;
  }

  // Each duty runs the caller's function if there is one; for the selection, ReleaseFighters is
  // the fallback. The flag falls last, so IsPreFight still answers true while the duties run.
  void StartDuties() {
    if (duties.pfnSelectFighter)
      duties.pfnSelectFighter(-1);
    else
      ReleaseFighters();
    if (duties.pfnClearMatchNotStarted)
      duties.pfnClearMatchNotStarted();
    bMatchNotStarted = false;
  }

  // No player object drives a fighter here: the player's fighters that
  // have no control AI get one, so that every fighter runs under its own.
  void ReleaseFighters() {
    CSessionManager* session = GetSessionManager(world.get());
    CTeam* player = session ? session->GetTeam(1) : nullptr;
    for (size_t i = 0; player && i < player->GetMemberCount(); ++i) {
      auto* f = dynamic_cast<CSarvokAvatar*>(player->GetMember(i));
      // A fighter that already has a control AI keeps it.
      if (!f || GetControlAI(*f)) continue;
      auto* ai = new CZubControlAI();
      ai->SetFighterRecord(f);
      f->SetBehaviour(ai);
    }
  }

  // Counts the living by team and digests every fighter's state.
  void Survey() {
    GetTeamAIDirectory().CollectFighters(fighters);
    const int teams = GetTeamAIDirectory().GetRosterSize();
    // Entry i belongs to team i + 1, as team 0 is not counted: a roster of 4 gives three entries,
    // for teams 1 to 3.
    result.vLiving.assign(static_cast<size_t>(teams > 1 ? teams - 1 : 0), 0);
    uint64_t& h = result.uTraceDigest;
    for (const CSarvokAvatar* f : fighters) {
      bHadFighters = true;
      // The dead are digested too; only the count below asks whether a fighter is alive.
      MixFloat(h, f->transform.origin.x);
      MixFloat(h, f->transform.origin.y);
      MixFloat(h, f->fDamage);
      const int team = GetFighterTeamIndex(*f);
      if (team >= 1 && team < teams && f->IsAlive()) ++result.vLiving[static_cast<size_t>(team - 1)];
    }
  }

  // The number of the only team with living fighters; 0 for none, -1
  // while two or more fight on.
  int LastTeamStanding() const {
    int last = 0;
    for (size_t i = 0; i < result.vLiving.size(); ++i)
      if (result.vLiving[i] > 0) {
        if (last != 0) return -1;
        last = static_cast<int>(i) + 1;
      }
    return last;
  }

  void Teardown() {
    // The world goes first, while the team AIs, the directory and the links that its objects may
    // still call are in place. The links point to this Impl and must be cleared before it is
    // freed.
    world.reset();
    teamAIs.clear();
    GetTeamAIDirectory().Clear();
    ClearWorldNavGrid();
    SetMovementScriptFactory(MovementScriptFactory());
    SetFighterCombatHandler(nullptr);
    SetCombatMatchLink(nullptr);
    SetFighterWorldLink(nullptr);
    CGameRules::Get().ClearAll();
  }
};

CHeadlessMatch::CHeadlessMatch(const HeadlessMatchSettings& settings, const MatchStartDuties& duties)
    : p(std::make_unique<Impl>()) {
  p->settings = settings;
  p->duties = duties;
  p->result.uTraceDigest = 1469598103934665603ull;
  // Written as a negated comparison so that a step that is not a number is refused along with zero
  // and negative ones.
  if (settings.iTeamSize < 1 || settings.iTeamSize > 16 || !(settings.fStep > 0.0f)) {
    DebugPrintf("HeadlessMatch: team size %d or step %f refused.\n", settings.iTeamSize,
                static_cast<double>(settings.fStep));
    return;
  }
  p->bReady = p->Build();
  if (!p->bReady) DebugPrintf("HeadlessMatch: the match world could not be built.\n");
  if (p->bReady && settings.bStartDuties) p->StartDuties();
}

// Runs for a refused or failed match as well, so destroying any match clears the global rules and
// links.
CHeadlessMatch::~CHeadlessMatch() { p->Teardown(); }

bool CHeadlessMatch::IsReady() const { return p->bReady; }
// A match that never became ready counts as over, which ends a stepping loop at its first call.
bool CHeadlessMatch::IsOver() const { return p->bOver || !p->bReady; }
const HeadlessMatchResult& CHeadlessMatch::GetResult() const { return p->result; }

// A caller may run the two halves itself, to act between the AIs' decisions and the world's
// update; the AIs come first, so that their orders take effect in the same step.
bool CHeadlessMatch::Step() {
  if (IsOver()) return false;
  StepTeamAIs();
  return StepWorld();
}

void CHeadlessMatch::StepTeamAIs() {
  if (IsOver()) return;
  for (auto& ai : p->teamAIs) ai->Update(p->settings.fStep);
}

bool CHeadlessMatch::StepWorld() {
  if (IsOver()) return false;
  Impl& m = *p;
  const float dt = m.settings.fStep;
  m.world->dGameTime += dt;
  m.world->UpdateObjects(dt);
  ++m.result.iSteps;
  // Computed from the step count instead of summed up, so rounding errors do not pile up over a
  // long match.
  m.result.fSeconds = static_cast<float>(m.result.iSteps) * dt;
  m.Survey();
  const int last = m.LastTeamStanding();
  // Tested before the time limit, so a win in the last allowed step still counts. If the last
  // fighters die in the same step, the match ends with winner 0.
  if (m.bHadFighters && last != -1) {
    m.result.iWinningTeam = last;
    m.bOver = true;
  } else if (m.result.fSeconds >= m.settings.fTimeLimit) {
    m.bOver = true;
  }
  return !m.bOver;
}

HeadlessMatchResult RunHeadlessMatch(const HeadlessMatchSettings& settings) {
  CHeadlessMatch match(settings);
  while (match.Step()) {
  }
  // Returned by value, since the match and its result are destroyed here.
  return match.GetResult();
}

std::string DescribeMatchResult(const HeadlessMatchResult& r) {
  std::string living;
  // Joins the counts in team order, starting with team 1: 0, 3 and 1 living become "0/3/1".
  for (size_t i = 0; i < r.vLiving.size(); ++i) living += (i ? "/" : "") + std::to_string(r.vLiving[i]);
  char text[200];
  std::snprintf(text, sizeof text, "winner %d after %.1f s (%d steps), living %s, kills %zu, digest %016llx",
                r.iWinningTeam, static_cast<double>(r.fSeconds), r.iSteps, living.c_str(), r.vKills.size(),
                static_cast<unsigned long long>(r.uTraceDigest));
  return text;
}
