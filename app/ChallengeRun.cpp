/*
 * Plays one challenge without a player at the screen and reports how it ended. RunChallenge opens
 * the program, readies the player's team, starts the match and ticks the world until the mode
 * decides, a close signal arrives or the time limit is reached. After each tick the fighters are
 * hashed into a digest; at intervals idle fighters may get orders and a trace may be printed.
 * Survivors and winner are read before the program closes, so the result holds plain values that
 * outlive the world.
 */
#include "app/ChallengeRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/NullProgram.h"
#include "app/Shell.h"
#include "audio/SoundMan.h"
#include "core/settings/Settings.h"
#include "core/DebugLog.h"
#include "device/d3d/D3DDeviceHolder.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/match/MatchStart.h"
#include "game/match/RootGameLogic.h"
#include "game/match/SarvokWorld.h"
#include "game/match/team/TeamSpawn.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/ItemInfo.h"
#include "game/rules/season/TeamRecord.h"
#include "game/rules/tables/LevelInfo.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFile.h"
#include "platform/gfx/GfxDevice.h"
#include "platform/window/PlatformWindow.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "game/rules/season/TeamRoster.h"
#include "game/fighters/ai/GridMovementScripts.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "screens/common/ScreenKit.h"
#include "screens/tactics/FighterOrders.h"

namespace {

constexpr float kStep = 0.033f;  // the frame tick's step

// The program opened in a game folder for one run, closed on leaving.
struct COpenProgram {
  explicit COpenProgram(const std::string& folder) {
    // Start is skipped when the folder cannot be entered, so callers have to test IsOpen before
    // they use the world.
    if (program.Enter(folder, false)) program.Start();
  }
  bool IsOpen() const { return program.IsOpen(); }
  CNullProgram program;
};

// A team with a fighter in slot 0 keeps its own name and roster; only an empty one is filled with
// made-up fighters. The selection is rebuilt either way and stops at the first empty slot, so
// asking for 4 from a saved team of 2 selects 0 and 1.
void MakePlayerTeam(CSarvokTeamSettings& team, int fighters) {
  team.SelectedFighters.clear();
  if (team.GetFighter(0) == nullptr) {
    team.record.SetName("Headless");
    for (int i = 0; i < fighters; ++i) {
      char name[24];
      std::snprintf(name, sizeof name, "Headless %d", i);
      team.AddFighter(FighterRecord::Make(name, 10, 10, 10, 10));
    }
  }
  for (int i = 0; i < fighters && team.GetFighter(i); ++i) team.SelectedFighters.push_back(i);
}

// Slot team - 1 holds a team's count. The list grows before the life check, so a team whose
// fighters are all dead still shows 0. If team 1 is dead, team 2 absent and team 3 has two alive,
// the list is 0, 0, 2.
void CountLiving(CSarvokWorld& world, std::vector<int>& living, float& playerTravel) {
  living.clear();
  playerTravel = 0.0f;
  for (int32_t id : world.GetFighterIds()) {
    auto* f = dynamic_cast<CSarvokAvatar*>(world.FindObject(id));
    if (!f) continue;
    const int team = GetFighterTeamIndex(*f);
    if (team < 1) continue;
    if (team == 1) {
      TVector3 d = f->transform.origin - f->vHomePosition;
      // Height is dropped, so a fall or climb does not count. What remains is the straight
      // distance from home, not the length of the path walked.
      d.z = 0.0f;
      playerTravel = std::max(playerTravel, d.Length());
    }
    if (static_cast<size_t>(team) > living.size()) living.resize(static_cast<size_t>(team), 0);
    if (f->IsAlive()) ++living[static_cast<size_t>(team - 1)];
  }
}

// An enemy a click could still hurt (a switch whose gate has opened sinks
// into the ground and takes no more hits).
bool IsTarget(CSarvokAvatar* f, const CSarvokTeamSettings* player) {
  // Callers pass dynamic_cast results straight in, so null has to be tested first.
  if (!f || !f->IsAlive() || !f->bInPlay || !f->TakesHits()) return false;
  const int team = GetFighterTeamIndex(*f);
  // Without player settings there are no alliances to ask about, and every team above 1 counts as
  // an enemy.
  return team > 1 && !(player && player->IsAllied(team));
}

// What a player does for each fighter without an order, or whose target
// has fallen: a right click on an enemy (its target while that one can
// still be hurt, else the nearest), then the enemy menu's Attack, through
// the tactics screen's own order calls. The attack repeats until its target
// falls, so a fighter is ordered once per target.
void OrderIdleFighters(CSarvokWorld& world) {
  const CSarvokTeamSettings* player = world.GetRoster().FindTeam(1);
  for (int32_t id : world.GetFighterIds()) {
    auto* f = dynamic_cast<CSarvokAvatar*>(world.FindObject(id));
    if (!f || !f->IsAlive() || GetFighterTeamIndex(*f) != 1) continue;
    CZubControlAI* ai = GetControlAI(*f);
    if (!ai) continue;
    // An id that no longer finds a fighter gives null here, which IsTarget reports as not
    // standing.
    CSarvokAvatar* best = dynamic_cast<CSarvokAvatar*>(world.FindObject(ai->GetAttackTarget()));
    const bool standing = IsTarget(best, player);
    // Both tests are needed. A fighter with a standing target but no command (-1) is ordered onto
    // that same target again; one whose target has fallen goes on to the search even if a command
    // is still set.
    if (standing && f->GetCurrentCommand() != -1) continue;
    if (!standing) {
      best = nullptr;
      float bestD2 = 0.0f;
      for (int32_t other : world.GetFighterIds()) {
        auto* e = dynamic_cast<CSarvokAvatar*>(world.FindObject(other));
        if (!IsTarget(e, player)) continue;
        const float d2 = (e->transform.origin - f->transform.origin).LengthSquared();
        // Squared distances sort like real ones and save the square root. The strict comparison
        // keeps the enemy listed first when two are equally near.
        if (!best || d2 < bestD2) best = e, bestD2 = d2;
      }
      if (!best) continue;
    }
    FighterOrders::TargetEnemy(*f, best->GetObjectId());
    FighterOrders::Attack(*f, 0);
  }
}

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void HashBytes(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  // FNV-1a mixes the byte in before multiplying; the other order would be a different hash.
  // Unsigned overflow wraps and is part of the method.
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * kFnvPrime;
}

// The raw bits of the floats are hashed, so even a difference in the last bit of a position shows
// in the digest. Order counts too: the same fighters listed in another order give another value.
void HashStep(CSarvokWorld& world, uint64_t& h) {
  for (int32_t id : world.GetFighterIds()) {
    auto* f = dynamic_cast<CSarvokAvatar*>(world.FindObject(id));
    if (!f) continue;
    HashBytes(h, &id, sizeof id);
    HashBytes(h, &f->transform.origin.x, sizeof(float));
    HashBytes(h, &f->transform.origin.y, sizeof(float));
    HashBytes(h, &f->transform.origin.z, sizeof(float));
    HashBytes(h, &f->fDamage, sizeof f->fDamage);
  }
}

void Silence(CSarvokWorld& world) {
  CSettings* s = GetCurrentSettings();
  if (!s) return;
  // The settings are changed first because the sound manager takes its volumes from them below.
  for (float& v : s->control.fVolume) v = 0.0f;
  if (CSoundMan* sound = world.GetSoundManager()) sound->SetCategoryVolumes(*s);
}

// Missing parts are printed as placeholders instead of ending the trace, such as session -1 or
// logic (none).
void Trace(CSarvokWorld& world, float seconds) {
  CSessionManager* session = GetSessionManager(&world);
  CRootGameLogic* logic = world.GetCurrentGameLogic();
  std::fprintf(stderr, "-- %.1f s: session %d, not started %d, paused %d, logic %s\n", static_cast<double>(seconds),
               session ? static_cast<int>(session->GetState()) : -1, world.bMatchNotStarted, world.bPaused,
               logic ? logic->GetName() : "(none)");
  if (CNavGrid* grid = GetWorldNavGrid()) {
    int walkable = 0;
    for (int i = 0; i < grid->GetNodeCount(); ++i) walkable += grid->GetNode(i)->IsWalkable() ? 1 : 0;
    std::fprintf(stderr, "   grid %dx%d at %.1f %.1f %.1f, %d walkable\n", grid->GetWidth(), grid->GetHeight(),
                 static_cast<double>(grid->GetOrigin().x), static_cast<double>(grid->GetOrigin().y),
                 static_cast<double>(grid->GetOrigin().z), walkable);
  } else {
    std::fprintf(stderr, "   no grid\n");
  }
  for (int32_t id : world.GetFighterIds()) {
    auto* f = dynamic_cast<CSarvokAvatar*>(world.FindObject(id));
    if (!f) continue;
    CZubControlAI* ai = GetControlAI(*f);
    const CSarvokWeaponInfo* weapon = f->GetWeaponInfo();
    std::fprintf(stderr, "   weapon %s attacks %d command %d engagement %d\n", weapon ? weapon->sName.c_str() : "(none)",
                 f->iAttacksMade, f->GetCurrentCommand(), ai ? ai->GetCombat().iEngagementState : -1);
    std::fprintf(stderr, "   fighter %d team %d %s at %.2f %.2f %.2f damage %.1f/%.1f", id, GetFighterTeamIndex(*f),
                 f->IsAlive() ? "alive" : "dead", static_cast<double>(f->transform.origin.x),
                 static_cast<double>(f->transform.origin.y), static_cast<double>(f->transform.origin.z),
                 static_cast<double>(f->fDamage), static_cast<double>(f->fMaxDamage));
    std::fprintf(stderr, " action %d fwd %.2f vel %.2f %.2f %.2f ext %d ground %d", f->iCurrentAction,
                 static_cast<double>(f->fDesiredForward), static_cast<double>(f->vVelocity.x),
                 static_cast<double>(f->vVelocity.y), static_cast<double>(f->vVelocity.z), f->bExternalMotion ? 1 : 0,
                 f->IsGrounded() ? 1 : 0);
    std::fprintf(stderr, " contact %p n %.2f %.2f %.2f t %.3f gc %d", static_cast<void*>(f->pContactObject),
                 static_cast<double>(f->contactHit.normal.x), static_cast<double>(f->contactHit.normal.y),
                 static_cast<double>(f->contactHit.normal.z), static_cast<double>(f->contactHit.t),
                 f->bGroundCheck ? 1 : 0);
    // Only a grid script has a path to print. For another kind the cast gives null, and the state
    // and path show as -1.
    auto* nav = ai ? dynamic_cast<CGridNavScript*>(&ai->GetNav()) : nullptr;
    // The prints above leave the fighter's line open, so both branches must end it with a newline.
    if (ai)
      std::fprintf(stderr, " ai mode %d target %d search mode %d ordered %d script %s nav %d path %d/%d\n", ai->iMode,
                   ai->GetAttackTarget(), ai->GetSearch().GetMode(), ai->GetSearch().IsOrdered() ? 1 : 0,
                   ai->GetSearchScript() ? "grid" : "plain", nav ? nav->GetGridScript().iState : -1,
                   nav ? nav->GetGridScript().iPathPosition : -1,
                   nav ? static_cast<int>(nav->GetGridScript().viPath.size()) : -1);
    else
      std::fprintf(stderr, " no ai\n");
  }
}

// The teams the mode declared winners, by name; the player's team as such.
std::string DescribeWinners(CSarvokWorld& world) {
  // Several victorious teams are joined, as in: the player and 'Tavern Louts'. Without a session
  // the loop is skipped and the answer is nobody.
  CSessionManager* session = GetSessionManager(&world);
  std::string winners;
  for (size_t i = 1; session && i < session->GetTeamCount(); ++i) {
    CTeam* team = session->GetTeam(static_cast<int>(i));
    if (!team || team->iTeamState != TeamState::Victorious) continue;
    if (!winners.empty()) winners += " and ";
    if (i == static_cast<size_t>(TeamRoster::kPlayerTeam)) {
      winners += "the player";
    } else {
      const CSarvokTeamSettings* t = world.GetRoster().FindTeam(static_cast<int>(i));
      winners += "'" + std::string(t ? t->record.szTeamName : "?") + "'";
    }
  }
  if (!winners.empty()) return winners;
  // Some modes only mark the player's team: its defeat is its opponents' win.
  CTeam* player = session ? session->GetTeam(TeamRoster::kPlayerTeam) : nullptr;
  return player && player->iTeamState == TeamState::Defeated ? "the player's opponents" : "nobody";
}

}  // namespace

// Each early return hands back what was filled in so far, with bStarted still false. The level's
// name and type are set before the match start so that a refusal can be reported with them.
ChallengeRunResult RunChallenge(const std::string& gameFolder, const ChallengeRunSettings& settings) {
  ChallengeRunResult result;
  // Its destructor closes the program on every return path, so nothing taken from the world may be
  // kept by pointer in the result.
  COpenProgram program(gameFolder);
  if (!program.IsOpen()) return result;
  CSarvokWorld& world = *GetShellWorld();
  if (settings.bSilent) Silence(world);
  const LevelInfo* level = CGameRules::Get().GetLevel(settings.iLevelSet, settings.iChallenge);
  if (!level) {
    DebugPrintf("ChallengeRun: no challenge %d in level set %d.\n", settings.iChallenge, settings.iLevelSet);
    return result;
  }
  result.sLevelName = level->sName;
  result.iGameType = level->iGameType;
  CSarvokTeamSettings* player = world.GetPlayerTeam();
  if (!player) return result;
  // A positive setting wins, then the level's maximum, then 1. With a setting of 0, a maximum of 3
  // gives three fighters and a maximum of 0 gives one.
  const int fighters = settings.iPlayerFighters > 0 ? settings.iPlayerFighters
                                                    : (level->iMaxPlayerSarvoks > 0 ? level->iMaxPlayerSarvoks : 1);
  MakePlayerTeam(*player, fighters);
  player->record.uLeague = static_cast<uint8_t>(settings.iLevelSet);
  player->record.uNextChallenge = static_cast<uint8_t>(settings.iChallenge);
  MatchStartRequest request;
  request.iLevelSet = settings.iLevelSet;
  request.iChallenge = settings.iChallenge;
  request.pTeam = player;
  if (!StartMatch(world, request)) {
    // The stored refusal is used only if it is about this very challenge. Otherwise sRefusal stays
    // empty and the run is described as not started.
    if (world.lastRefusal.Refuses(settings.iLevelSet, settings.iChallenge))
      result.sRefusal = world.lastRefusal.eReason == ChallengeRefusal::kUnknownGameType
                            ? "no match logic plays its game type"
                            : "its level did not load";
    return result;
  }
  result.bStarted = true;
  // What the tactics screen does once the fighters are up in a window.
  StartLocalFighters(world);
  // Set only once the match has started, so a run that never starts keeps a digest of 0.
  result.uTraceDigest = kFnvOffset;
  while (result.fSeconds < settings.fTimeLimit) {
    // Tested between ticks, so an interrupted run still ends on a whole step that has been hashed
    // and counted.
    if ((result.iCloseSignal = plat::GetCloseSignal()) != 0) break;
    world.Tick(kStep);
    HashStep(world, result.uTraceDigest);
    ++result.iSteps;
    // Multiplied from the step count rather than summed, so rounding errors do not pile up over a
    // long run.
    result.fSeconds = static_cast<float>(result.iSteps) * kStep;
    // Orders go out on steps 1, 11, 21 and so on: right after the first tick, then about every
    // 0.33 simulated seconds.
    if (settings.bPlayerOrders && result.iSteps % 10 == 1) OrderIdleFighters(world);
    // True on the step that crosses a multiple of fTraceEvery. With 1.0, step 30 ends at 0.99 s
    // and still truncates to 0, while step 31 ends at 1.023 s and truncates to 1, so step 31
    // prints.
    if (settings.fTraceEvery > 0.0f &&
        static_cast<int>(result.fSeconds / settings.fTraceEvery) !=
            static_cast<int>((result.fSeconds - kStep) / settings.fTraceEvery))
      Trace(world, result.fSeconds);
    CRootGameLogic* logic = world.GetCurrentGameLogic();
    // Checked after the hash and the count, so the deciding step is part of both.
    if (logic && logic->bDecided) {
      result.bDecided = true;
      break;
    }
  }
  CountLiving(world, result.vLiving, result.fPlayerTravel);
  if (result.bDecided) result.sWinner = DescribeWinners(world);
  return result;
}

int CountChallenges(const std::string& gameFolder, int levelSet) {
  COpenProgram program(gameFolder);
  if (!program.IsOpen()) return -1;
  // 0 means that the program opened but the set came back empty, unlike the -1 above.
  return static_cast<int>(CGameRules::Get().GetLevelSet(levelSet).size());
}

std::string DescribeChallengeRun(const ChallengeRunSettings& settings, const ChallengeRunResult& r) {
  std::string living;
  for (size_t i = 0; i < r.vLiving.size(); ++i) living += (i ? "/" : "") + std::to_string(r.vLiving[i]);
  // snprintf cuts longer text to fit and still terminates it, so very long names can cost the end
  // of the line, where the digest stands.
  char text[320];
  // Tested before bStarted, which is false for a refused run as well.
  if (!r.sRefusal.empty())
    std::snprintf(text, sizeof text, "level set %d challenge %d '%s' (type %d): refused, %s", settings.iLevelSet,
                  settings.iChallenge, r.sLevelName.c_str(), r.iGameType, r.sRefusal.c_str());
  else if (!r.bStarted)
    std::snprintf(text, sizeof text, "level set %d challenge %d: not started", settings.iLevelSet, settings.iChallenge);
  else
    std::snprintf(text, sizeof text,
                  "level set %d challenge %d '%s' (type %d): %s after %.1f s, living %s%s%s, trace %016llx",
                  settings.iLevelSet, settings.iChallenge, r.sLevelName.c_str(), r.iGameType,
                  r.bDecided ? "decided" : r.iCloseSignal ? "interrupted" : "undecided", static_cast<double>(r.fSeconds),
                  living.c_str(),
                  r.bDecided ? ", won by " : "", r.bDecided ? r.sWinner.c_str() : "",
                  static_cast<unsigned long long>(r.uTraceDigest));
  return text;
}

// Callers that step the world themselves choose how often to call this; fighters still busy with a
// standing target are passed over.
void GivePlayerOrders(CSarvokWorld& world) { OrderIdleFighters(world); }

void TraceFighters(CSarvokWorld& world, float seconds) { Trace(world, seconds); }
