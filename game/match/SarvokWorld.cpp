#include "game/match/SarvokWorld.h"

#include <cstring>

#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "game/rules/season/TeamsFile.h"
#include "ui/shared/UIShared.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "game/match/RootGameLogic.h"
#include "platform/PlatformFile.h"
#include "platform/window/PlatformWindow.h"

CSarvokWorld::CSarvokWorld(void* window, void* instance)
    : CGameWorld(window, instance),
      vArenaFolders{"data/terrain/ColosseumC/",      "data/terrain/ColosseumB/",      "data/terrain/Colosseum/",
                    "data/terrain/ColosseumC/",      "data/terrain/ColosseumB/",      "data/terrain/Colosseum/",
                    "data/terrain/Colosseum/",       "data/terrain/Colosseum/",       "data/terrain/Colosseum/Ortho/",
                    "data/terrain/Colosseum/Ortho/", "data/terrain/Colosseum/Ortho/", "data/terrain/Colosseum/Ortho/",
                    "data/terrain/Colosseum/Ortho/"} {
  LayoutMessageLines();
}

const std::string* CSarvokWorld::GetArenaFolder(int index) const {
  if (index < 0 || index >= static_cast<int>(vArenaFolders.size())) return nullptr;
  return &vArenaFolders[static_cast<size_t>(index)];
}

CSarvokWorld::~CSarvokWorld() { delete pVisibilityJob; }

void CSarvokWorld::Tick(float seconds) {
  int runs = (g_bCheats && plat::IsKeyHeld(plat::VKey::Control) && plat::IsKeyHeld('W')) ? 10 : 1;
  for (int i = 0; i < runs; ++i) CGameWorld::Tick(seconds);
}

void CSarvokWorld::EnvironmentNuke() {
  CGameWorld::EnvironmentNuke();
  bMenuMusic = 0;
}

void CSarvokWorld::Quit() {
  if (CSoundMan* sm = GetSoundManager()) sm->StopAllMusic();
  plat::WindowEvent quit;
  quit.type = plat::WindowEventType::Quit;
  plat::PostWindowEvent(quit);
}

void CSarvokWorld::TickObjects(float seconds) {
  if (!bPaused) UpdateObjects(seconds);
}

void CSarvokWorld::PreloadFighterMeshes() {
  static bool logged = false;
  if (!logged) DebugPrintf("SarvokWorld: fighter meshes are not preloaded (no fighter bodies yet).\n");
  logged = true;
}

CSarvokTeamSettings* CSarvokWorld::GetPlayerTeam() {
  roster.EnsureSlot(TeamRoster::kPlayerTeam);
  return roster.GetTeam(TeamRoster::kPlayerTeam);
}

int CSarvokWorld::FindSavedTeam(const char* name) { return ::FindSavedTeam(name, sTeamsFile.c_str()); }

bool CSarvokWorld::SaveTeam() {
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

CGameObject* CSarvokWorld::CreateObjectByType(int type) { return CGameWorld::CreateObjectByType(type); }

int CSarvokWorld::GetGameSettingsSize() { return MatchSettings::kStoredSize; }

void* CSarvokWorld::GetGameSettings() {
  CByteWriter w;
  matchSettings.Write(w);
  std::memcpy(uSettingsImage, w.Buffer().data(), sizeof(uSettingsImage));
  return uSettingsImage;
}

bool CSarvokWorld::SetGameSettings(const void* settings, int size) {
  if (!settings || size != MatchSettings::kStoredSize) return false;
  CByteReader r(settings, static_cast<size_t>(size));
  return matchSettings.Read(r);
}

void CSarvokWorld::LayoutMessageLines() {}

void CSarvokWorld::SetPlayerName(const std::string& name) { sPlayerName = name.substr(0, kPlayerNameLength); }

void CRootGameLogic::Update(float seconds) {
  if (CGameWorld* w = GetGameWorld()) w->UpdateObjects(seconds);
}

const char* CRootGameLogic::GetName() const { return "CRootGameLogic"; }
