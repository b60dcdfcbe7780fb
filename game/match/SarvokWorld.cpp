/*
 * Keeps the match-level state on top of the engine world: arena folders, crowd, navigation grid,
 * fighter ids, match settings and the player's saved team. TickObjects is the gate for the object
 * pass: it hands the crowd its waiting flag first and then updates the objects unless the match is
 * paused. EnvironmentNuke drops what belongs to the loaded level, while the roster, the settings
 * and the player name stay. Fonts, the default fighter and the player's roster slot are made when
 * first asked for, so callers need no set-up call.
 */
#include "game/match/SarvokWorld.h"

#include <cstring>

#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "game/rules/season/TeamsFile.h"
#include "ui/shared/UIShared.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "game/match/RootGameLogic.h"
#include "game/match/audience/Audience.h"
#include "game/match/world/GameObjectFactory.h"
#include "platform/PlatformFile.h"
#include "platform/window/PlatformWindow.h"
#include "spatial/octree/BoundedObject.h"

// Level indices can share a folder: 0 and 3 both give ColosseumC, and 8 to 12 all give the Ortho
// folder, so a folder does not identify its level index.
CSarvokWorld::CSarvokWorld(void* window, void* instance)
    : CGameWorld(window, instance),
      vArenaFolders{"data/terrain/ColosseumC/",      "data/terrain/ColosseumB/",      "data/terrain/Colosseum/",
                    "data/terrain/ColosseumC/",      "data/terrain/ColosseumB/",      "data/terrain/Colosseum/",
                    "data/terrain/Colosseum/",       "data/terrain/Colosseum/",       "data/terrain/Colosseum/Ortho/",
                    "data/terrain/Colosseum/Ortho/", "data/terrain/Colosseum/Ortho/", "data/terrain/Colosseum/Ortho/",
                    "data/terrain/Colosseum/Ortho/"} {
  vFightMusic = {"data/sounds/music/music_fight_a.ogg",     "data/sounds/music/music_fight_b.ogg",
                  "data/sounds/music/music_fight_c.ogg",     "data/sounds/music/music_fight_d.ogg",
                  "data/sounds/music/music_fight_alt_a.ogg", "data/sounds/music/music_fight_alt_b.ogg",
                  "data/sounds/music/music_fight_alt_c.ogg", "data/sounds/music/music_fight_alt_d.ogg"};
  LayoutMessageLines();
}

const std::string* CSarvokWorld::GetArenaFolder(int index) const {
  // With the thirteen folders from the constructor, 0 to 12 are valid. The pointer leads into the
  // vector, so it must not be kept across a change to the list.
  if (index < 0 || index >= static_cast<int>(vArenaFolders.size())) return nullptr;
  return &vArenaFolders[static_cast<size_t>(index)];
}

CSarvokWorld::~CSarvokWorld() {
  // The logic is a layer the engine world deletes; nothing may reach it
  // through here while that happens.
  pCurrentGameLogic = nullptr;
  pNavGrid.reset();
  vLevelFigures.clear();
  // The world owns the job through a plain pointer, so whatever is stored there must come from
  // new; null is fine.
  delete pVisibilityJob;
}

// The speed-up repeats whole steps instead of stretching one: at 0.02 seconds the world advances
// 0.2 seconds in ten steps of 0.02, so no single step gets longer.
void CSarvokWorld::Tick(float seconds) {
  int runs = (g_bCheats && plat::IsKeyHeld(plat::VKey::Control) && plat::IsKeyHeld('W')) ? 10 : 1;
  for (int i = 0; i < runs; ++i) CGameWorld::Tick(seconds);
}

void CSarvokWorld::EnvironmentNuke() {
  // Out of the octree before its nodes go.
  vLevelFigures.clear();
  CGameWorld::EnvironmentNuke();
  // The camera list and the static meshes went with the engine's part.
  cameras = MatchCameraRefs{};
  iCurrentMusic = -1;
  pNavGrid.reset();
  bResultsReceived = 0;
  bMenuMusic = 0;
  bDirectControl = 0;
  bCollisionByte = 0;
  bDebugToggle = 0;
  bViewToggle = 0;
  vFighterIds.clear();
  // Only forgotten, not deleted, because the object table owns the crowd. If the pointer stayed,
  // CreateAudience would answer the old object instead of making one for the next level.
  pAudience = nullptr;
}

void CSarvokWorld::SetTeamFlagTransform(int team, const TTransform& transform) {
  if (team < 0 || team >= kTeamFlagCount) return;
  tTeamFlags[team] = transform;
}

const TTransform& CSarvokWorld::GetTeamFlagTransform(int team) const {
  // The method returns a reference, so the answer for a team outside 0 to 2 needs an object that
  // outlives the call.
  static const TTransform identity = TTransform::Identity();
  if (team < 0 || team >= kTeamFlagCount) return identity;
  return tTeamFlags[team];
}

void CSarvokWorld::AddFighterId(int32_t id) {
  if (id == -1) return;
  for (int32_t known : vFighterIds)
    if (known == id) return;
  vFighterIds.push_back(id);
}

void CSarvokWorld::Quit() {
  if (CSoundMan* sm = GetSoundManager()) sm->StopAllMusic();
  plat::WindowEvent quit;
  quit.type = plat::WindowEventType::Quit;
  // The quit is only posted, so control returns to the caller with the world still in place.
  plat::PostWindowEvent(quit);
}

void CSarvokWorld::TickObjects(float seconds) {
  // The crowd's clock stands still until the player's fighters take orders.
  if (pAudience) pAudience->SetMatchNotStarted(bMatchNotStarted != 0);
  if (!bPaused) UpdateObjects(seconds);
}

CAudience* CSarvokWorld::CreateAudience() {
  if (pAudience) return pAudience;
  // A local object: the world keeps it (and no id comes back) in every
  // network mode.
  pAudience = new CAudience();
  pAudience->SetNetworkFlags(true, true, true, false, false, false, false);
  // pAudience is set before this call, so code that runs while the object is being added already
  // finds the crowd through GetAudience.
  CreateObjectLocal(pAudience, -1);
  return pAudience;
}

void CSarvokWorld::PreloadFighterMeshes() { PreloadFighterMeshesNow(); }

CSarvokTeamSettings* CSarvokWorld::GetPlayerTeam() {
  roster.EnsureSlot(TeamRoster::kPlayerTeam);
  return roster.GetTeam(TeamRoster::kPlayerTeam);
}

// The leading :: picks the free function; without it the member of the same name would hide it.
int CSarvokWorld::FindSavedTeam(const char* name) { return ::FindSavedTeam(name, sTeamsFile.c_str()); }

bool CSarvokWorld::SaveTeam() {
  // Called for its side effect: the player's slot must exist before the roster is written.
  GetPlayerTeam();
  return SaveRosterTeam(roster, sTeamsFile.c_str());
}

bool CSarvokWorld::LoadSavedTeam(int record) {
  return record >= 0 && LoadSavedTeamIntoRoster(record, roster, sTeamsFile.c_str());
}

bool CSarvokWorld::DeleteSavedTeam(int record) { return record >= 0 && ::DeleteSavedTeam(record, sTeamsFile.c_str()); }

CSarvokFonts* CSarvokWorld::GetFonts() {
  if (!pFonts) {
    pFonts = std::make_unique<CSarvokFonts>(::GetUIResourceCache(this));
    pFonts->LoadFonts();
  }
  return pFonts.get();
}

CGameObject* CSarvokWorld::CreateObjectByType(int type) {
  // The game's makers are asked first, so a type known to both gets the game's object; the engine
  // handles the rest.
  if (GameObjectMaker make = GetGameObjectMaker(type)) return make();
  return CGameWorld::CreateObjectByType(type);
}

int CSarvokWorld::GetGameSettingsSize() { return MatchSettings::kStoredSize; }

void* CSarvokWorld::GetGameSettings() {
  CByteWriter w;
  matchSettings.Write(w);
  // Copies exactly kStoredSize bytes, so MatchSettings::Write must produce at least that many. The
  // caller gets the world's own buffer, which the next call overwrites; writing into it does not
  // change matchSettings, for which SetGameSettings is the way.
  std::memcpy(uSettingsImage, w.Buffer().data(), sizeof(uSettingsImage));
  return uSettingsImage;
}

bool CSarvokWorld::SetGameSettings(const void* settings, int size) {
  if (!settings || size != MatchSettings::kStoredSize) return false;
  CByteReader r(settings, static_cast<size_t>(size));
  return matchSettings.Read(r);
}


void CSarvokWorld::SetPlayerName(const std::string& name) { sPlayerName = name.substr(0, kPlayerNameLength); }

const FighterRecord& CSarvokWorld::GetDefaultFighter() {
  if (!pDefaultFighter) {
    pDefaultFighter = std::make_unique<FighterRecord>(FighterRecord::Make("Default Zub", 50, 50, 50, 100));
    pDefaultFighter->SetRating(FighterRecord::kRatingWorldDefault);
  }
  return *pDefaultFighter;
}
