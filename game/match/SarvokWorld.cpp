#include "game/match/SarvokWorld.h"

#include <cstring>

#include "core/debug/DebugFlags.h"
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

void CSarvokWorld::EnvironmentNuke() { CGameWorld::EnvironmentNuke(); }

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
