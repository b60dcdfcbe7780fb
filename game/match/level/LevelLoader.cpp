/*
 * Loads a level in one pass, from the arena folder and terrain to cameras, objects, teams and
 * music, redrawing a progress bar between stages. Load fixes the order, because later stages read
 * what earlier ones stored in the world. Work owned by other modules goes through the hook table,
 * where a null entry is skipped. The network mode decides who builds teams: a server and a local
 * game do, a client does not.
 */
#include "game/match/level/LevelLoader.h"

#include <algorithm>
#include <cstring>

#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "core/settings/Settings.h"
#include "game/match/SarvokWorld.h"
#include "game/match/level/LevelHooks.h"
#include "game/match/team/SarvokPlayer.h"
#include "platform/PlatformRandom.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "world/level/LevelFiles.h"

LevelLoaderHooks& GetLevelLoaderHooks() {
  // Created on the first call, so modules can fill in their hooks during static initialisation in
  // any order.
  static LevelLoaderHooks hooks;
  return hooks;
}

CSarvokLevelLoader::CSarvokLevelLoader(CSarvokWorld& w) : world(w) {}

CSarvokLevelLoader::~CSarvokLevelLoader() = default;

void CSarvokLevelLoader::OnAdded(bool) { MarkForDeletion(); }

// Plain joining, so the level folder must already end in a separator.
std::string CSarvokLevelLoader::LevelFile(const char* name) const { return world.sLevelFolder + name; }

// Returns false when the arena folder, the level data file or the terrain is missing; other stages
// do not stop the load. bLoaded is set last, so after a failure the report still says not loaded.
bool CSarvokLevelLoader::Load(const MatchSettings& settings) {
  report = LevelLoadReport{};
  // The caller may pass the world's own settings, which need no copy.
  if (&settings != &world.matchSettings) world.matchSettings = settings;
  // "-l" takes indices up to 19 but the list is shorter: an index past it
  // would read beyond the list.
  const std::string* folder = world.GetArenaFolder(world.matchSettings.uLevelSet);
  if (!folder) {
    DebugPrintf("LevelLoader: no arena folder for level %d; nothing loaded.\n", world.matchSettings.uLevelSet);
    return false;
  }
  const std::string arena = *folder;
  if (!FindLevelDataFile(arena.c_str(), "SARVOK", "SETUP\\MED\\")) return false;
  ShowLoadingScreen();
  if (GetLevelLoaderHooks().pfnSetGameDisplayMode) GetLevelLoaderHooks().pfnSetGameDisplayMode();
  ShowProgress(0);
  StartFightMusic();
  // CreateMeshCameras writes these only when it finds a fly-over, so without the reset a level
  // that has none would keep the previous level's pointers.
  world.cameras.pOpening = nullptr;
  world.cameras.pExit = nullptr;
  if (!LoadTerrain()) return false;
  ConfigureTextureBudget();
  ShowProgress(1);
  LoadSky();
  ShowProgress(2);
  AddLights();
  ShowProgress(3);
  LoadStaticLighting();
  // Comes after LoadTerrain, whose meshes carry the camera markers.
  CreateCameras();
  world.LoadNavigationPath(nullptr);
  RegisterItemTypes();
  ShowProgress(4);
  CreateEnvironmentObjects();
  CreateLevelObjects();
  LoadScriptsAndTeams();
  CopyTeamNames();
  ShowProgress(5);
  ConfigureTextureBudget();
  world.PreloadLevelTextures();
  world.OnLevelLoaded(world.GetRenderManager(), nullptr, 0);
  // The server's session starts running only now, with the level, the teams and their names in
  // place.
  if (world.GetNetworkMode() == NetworkMode::Server) {
    if (auto* session = dynamic_cast<CSessionManager*>(world.GetSessionManager())) session->EnterRunning();
  }
  ShowProgress(6);
  report.bLoaded = true;
  return true;
}

void CSarvokLevelLoader::ShowLoadingScreen() {
  bClear = 1;
  if (!pSpriteSet->Load(kLoadingLayout)) {
    DebugPrintf("LevelLoader: no loading screen (%s); the load goes on.\n", kLoadingLayout);
    return;
  }
  CSpriteAnimPlayer* bar = pSpriteSet->FindSprite("Progress");
  if (!bar) return;
  bar->SetFrame(0);
  bar->bLoop = 0;
  bar->bVisible = 1;
  // The bar does not play by itself; ShowProgress picks its frame.
  bar->bPlaying = 0;
  // A bar larger than the screen is placed at 0 instead of a negative position: 640 and 256 give
  // 192, 200 and 256 give 0.
  const int x = std::max(0, world.GetScreenWidth() - bar->GetWidth()) / 2;
  const int y = std::max(0, world.GetScreenHeight() - bar->GetHeight()) / 2;
  pManager->AddElement(new CUISprite(kProgressElementId, bar, x, y));
}

// Records the step even when there is no bar or rasterizer, so the report shows how far the load
// came.
void CSarvokLevelLoader::ShowProgress(int step) {
  report.iProgressShown = step;
  if (auto* element = dynamic_cast<CUISprite*>(pManager->FindById(kProgressElementId))) {
    CSpriteAnimPlayer* bar = element->GetPlayer();
    // The bar does not loop: a step past its frames shows the last one.
    bar->SetFrame(std::min(step, std::max(0, bar->GetFrameCount() - 1)));
    // Centred anew at each step from the client area, as the window may differ from the screen
    // size used at first.
    element->iX = std::max(0, world.GetClientWidth() - bar->GetWidth()) / 2;
    element->iY = std::max(0, world.GetClientHeight() - bar->GetHeight()) / 2;
  }
  CRenderManager* rm = world.GetRenderManager();
  CRasterizerInterface* r = rm ? rm->GetRasterizer() : nullptr;
  if (!r) return;
  // Both buffers of the swap chain show the step.
  for (int i = 0; i < 2; ++i) {
    void* slot = nullptr;
    Render(rm, &slot);
    // Unlocks only when Render handed back a locked buffer; the frame is ended either way.
    if (slot) r->UnlockBackBuffer();
    r->EndFrame();
  }
}

void CSarvokLevelLoader::StartFightMusic() {
  CSoundMan* sound = world.GetSoundManager();
  if (!sound) return;
  // Sounds stop even when no music follows, so muted music still silences whatever was playing.
  sound->StopAllSounds();
  const CSettings* settings = GetCurrentSettings();
  if (!settings || settings->control.fVolume[1] == 0.0f || world.vFightMusic.empty()) return;
  // Drawn only when music is heard: cosmetic, so muting it changes no match.
  const int pick = plat::CosmeticRand() % static_cast<int>(world.vFightMusic.size());
  CResourceCache* cache = world.GetResourceCache();
  const int index = cache ? cache->GetIndex(world.vFightMusic[static_cast<size_t>(pick)].c_str()) : -1;
  // A track that the cache does not know leaves iCurrentMusic as it was.
  if (index < 0) return;
  world.iCurrentMusic = sound->PlayMusic(index, true, 1.0f);
}

// The roster must be filled before SpawnTeams, so each mode builds its teams first. A client stops
// after the script library and creates no teams of its own.
void CSarvokLevelLoader::LoadScriptsAndTeams() {
  LevelLoaderHooks& hooks = GetLevelLoaderHooks();
  if (hooks.pfnLoadScriptLibrary) hooks.pfnLoadScriptLibrary(LevelFile("scriptlib.bin").c_str());
  const int mode = world.GetNetworkMode();
  if (mode == NetworkMode::Client) return;
  if (mode == NetworkMode::Server) {
    world.roster.MakeNetworkTeams(world.matchSettings.uBlueBots, world.matchSettings.uRedBots);
  } else {
    // A local game joins its own session before the teams are made; 100000 stands in for the byte
    // rate when there are no settings.
    if (auto* session = dynamic_cast<CSessionManager*>(world.GetSessionManager())) {
      const CSettings* settings = GetCurrentSettings();
      session->SendJoinRequest(world.sPlayerName.c_str(),
                               static_cast<uint32_t>(settings ? settings->control.iNetByteRate : 100000), 0);
    }
    world.roster.MakeChallengeTeams();
  }
  world.SpawnTeams();
  if (mode == NetworkMode::Server) {
    auto* session = dynamic_cast<CSessionManager*>(world.GetSessionManager());
    auto* player = session ? dynamic_cast<CSarvokPlayer*>(session->GetLocalPlayer()) : nullptr;
    // Sent after the spawn, unless the match flags turn the server's record off.
    if (player && !(world.matchSettings.uFlags & MatchFlags::NoServerRecord)) player->SendFighterRecord(nullptr);
    return;
  }
  // Reached only in the local mode, since client and server have returned by now.
  if (hooks.pfnPrepareLocalFighters) hooks.pfnPrepareLocalFighters(world);
}

void CSarvokLevelLoader::CopyTeamNames() {
  if (world.GetNetworkMode() == NetworkMode::Client) return;
  auto* session = dynamic_cast<CSessionManager*>(world.GetSessionManager());
  if (!session || world.roster.Count() < 2) return;
  // Starts at team 1, so a roster of fewer than two entries has nothing to copy.
  for (int i = 1; i < world.roster.Count(); ++i) {
    world.roster.EnsureSlot(i);
    CSarvokTeamSettings* team = world.roster.GetTeam(i);
    CTeam* sessionTeam = session->GetTeam(i);
    if (!team || !sessionTeam) continue;
    char name[33] = {};
    // Copies at most 32 characters into 33 zeroed bytes, so even a name that fills the record ends
    // in a terminator.
    std::strncpy(name, team->record.szTeamName, 32);
    sessionTeam->SetTeamName(name);
    // Adds the changed flag and keeps the team's other flags.
    sessionTeam->SetFlags(sessionTeam->GetFlags() | GameObjectFlags::Changed);
  }
}
