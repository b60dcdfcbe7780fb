/*
 * Owns the teams of a match by roster index and fills them either from the player's current
 * challenge or with network bots. Teams are created on demand, and SetTeam replaces one and links
 * it to its index and roster. After a match, RollUpMatchStats adds the fighters' match counters to
 * their totals and advances the player's season, so the match result must be in the record before
 * it is called.
 */
#include "game/rules/season/TeamRoster.h"

#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "game/rules/GameRules.h"

namespace {

// Limits instead of truncating: 300 becomes 255, where a plain cast would give 44.
uint8_t ToByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

void TeamRoster::EnsureSlot(int index) {
  // kMaxTeams itself is a valid index, so the list can hold kMaxTeams + 1 entries. Growing it
  // leaves team pointers valid, because the vector moves only the owning pointers.
  if (index < 0 || index > kMaxTeams) return;
  while (static_cast<int>(vTeams.size()) <= index) {
    vTeams.push_back(std::make_unique<CSarvokTeamSettings>());
    vTeams.back()->pRoster = this;
  }
}

CSarvokTeamSettings* TeamRoster::GetTeam(int index) {
  EnsureSlot(index);
  return FindTeam(index);
}

CSarvokTeamSettings* TeamRoster::FindTeam(int index) const {
  if (index < 0 || index >= static_cast<int>(vTeams.size())) return nullptr;
  return vTeams[static_cast<size_t>(index)].get();
}

// Takes ownership in every case, so a refused team is deleted and the caller must not use it
// again. A null team empties the slot, and GetTeam then returns null for it.
CSarvokTeamSettings* TeamRoster::SetTeam(int index, CSarvokTeamSettings* team) {
  if (index < 0 || index > kMaxTeams) {
    DebugPrintf("TeamRoster: team index %d refused.\n", index);
    delete team;
    return nullptr;
  }
  EnsureSlot(index);
  std::unique_ptr<CSarvokTeamSettings>& held = vTeams[static_cast<size_t>(index)];
  // Resetting the holder with the pointer it already owns would delete the team being stored.
  if (held.get() != team) held.reset(team);
  if (team) {
    team->iRosterIndex = index;
    team->pRoster = this;
  }
  return team;
}

void TeamRoster::Clear() { vTeams.clear(); }

void TeamRoster::Destroy() {
  vTeams.clear();
  vTeams.shrink_to_fit();
}

bool TeamRoster::MakeChallengeTeams() {
  CSarvokTeamSettings* player = GetTeam(kPlayerTeam);
  const CGameRules& rules = CGameRules::Get();
  const LevelInfo* level = rules.GetLevel(player->record.uLeague, player->record.uNextChallenge);
  if (!level) {
    DebugPrintf("TeamRoster: no challenge %d in league %d; no computer teams made.\n",
                player->record.uNextChallenge, player->record.uLeague);
    // The computer teams already held stay as they are.
    return false;
  }
  // One work record serves every member, so base stats, counters and skill
  // points stay at their defaults.
  FighterRecord work;
  for (size_t t = 0; t < level->vTeams.size(); ++t) {
    const LevelTeamInfo& info = *level->vTeams[t];
    auto team = std::make_unique<CSarvokTeamSettings>();
    for (const auto& member : info.vOpponents) {
      // Only a member with stats may be cast to CSarvokOpponentInfo below.
      if (!member->HasStats()) continue;
      const auto& o = static_cast<const CSarvokOpponentInfo&>(*member);
      // The work record still holds the previous member's items; without this they would pile up
      // in its 12 slots.
      work.ClearEquipment();
      work.AddItem(rules.GetItem(kEquipWeapon, o.iWeapon), true);
      work.AddItem(rules.GetItem(kEquipHelm, o.iHelm), true);
      work.AddItem(rules.GetItem(kEquipNeck, o.iNeckWear), true);
      work.AddItem(rules.GetItem(kEquipArm, o.iArmWear), true);
      work.AddItem(rules.GetItem(kEquipLeg, o.iLegWear), true);
      work.AddItem(rules.GetItem(kEquipShield, o.iShield), true);
      work.AddItem(rules.GetItem(kEquipBody, o.iArmor), true);
      work.uBodyModel = static_cast<uint8_t>(o.iSarvokModel >= 0 && o.iSarvokModel <= 3 ? o.iSarvokModel : 0);
      work.uStats[kStatSpeed] = ToByte(o.iSpeed);
      work.uStats[kStatAgility] = ToByte(o.iAgility);
      work.uStats[kStatStrength] = ToByte(o.iStrength);
      work.uStats[kStatHealth] = ToByte(o.iHealth);
      // One skill value from the rules fills all seven weapon classes.
      std::memset(work.uWeaponSkills, ToByte(o.iWeaponSkill), sizeof work.uWeaponSkills);
      work.SetName(o.sName.c_str());
      team->AddFighter(work);
    }
    // This link makes IsAllied use the alliance list. It points into the rules' level data, which
    // must outlive the team.
    team->pLevelTeam = &info;
    team->record.SetName(info.sTeamName.c_str());
    SetTeam(kFirstChallengeTeam + static_cast<int>(t), std::move(team));
  }
  return true;
}

void TeamRoster::MakeNetworkTeams(int blueCount, int redCount) {
  // Every team is destroyed here, so pointers from GetTeam or FindTeam are dead afterwards.
  Clear();
  FighterRecord blue[kMaxBots], red[kMaxBots];
  for (int i = 0; i < kMaxBots; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Bluebot %d", i + 1);
    blue[i] = FighterRecord::Make(name, 70, 70, 20, 0);
    blue[i].SetRating(FighterRecord::kRatingNetworkBot);
    std::snprintf(name, sizeof name, "Redbot %d", i + 1);
    red[i] = FighterRecord::Make(name, 70, 70, 20, 0);
    red[i].SetRating(FighterRecord::kRatingNetworkBot);
  }
  auto build = [](const FighterRecord* bots, int count, const char* name) {
    auto team = std::make_unique<CSarvokTeamSettings>();
    // A count above kMaxBots is cut to it, and zero or less gives an empty team. Neither team gets
    // a level link, so IsAllied is true only for a team's own index.
    for (int i = 0; i < count && i < kMaxBots; ++i) team->AddFighter(bots[i]);
    team->record.SetName(name);
    return team;
  };
  SetTeam(kPlayerTeam, build(blue, blueCount, "Network Blue"));
  SetTeam(kFirstChallengeTeam, build(red, redCount, "Network Red"));
}

bool TeamRoster::RollUpMatchStats() {
  CSarvokTeamSettings* team = GetTeam(kPlayerTeam);
  for (int n = 0; n < team->record.uLiveFighters; ++n) {
    FighterRecord* f = team->GetNthFighter(n);
    if (!f) break;
    f->iTotalKills += f->uMatchKills;
    f->iTotalDeaths += f->uMatchDeaths;
    f->iTotalThird += f->uMatchThird;
    // The match counters are cleared once added, so that the next match does not count them again.
    f->uMatchKills = 0;
    f->uMatchDeaths = 0;
    f->uMatchThird = 0;
    ++f->uMatchesPlayed;
  }
  ++team->record.iMatchesPlayed;
  bool completed = team->record.AdvanceSeason();
  // The reset must follow AdvanceSeason, which has just counted the final win: it leaves the
  // league counter but stays in the total.
  if (completed) ResetLeagueCounters();
  return completed;
}

void TeamRoster::ResetLeagueCounters() {
  TeamRecord& r = GetTeam(kPlayerTeam)->record;
  r.uLeagueWins = 0;
  r.uLeagueLosses = 0;
  r.uLeagueDraws = 0;
  // Call this once per completed league; at 3, AdvanceSeason stops reporting completions.
  ++r.uLeaguesCompleted;
}
