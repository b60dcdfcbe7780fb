#include "app/Shell.h"

#include <string>

#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "app/Composition.h"
#include "app/FrameTick.h"
#include "app/PlayerFiles.h"
#include "app/ShellState.h"
#include "core/input/InputMan.h"
#include "core/math/CameraView.h"
#include "core/resource/ResourceCache.h"
#include "core/timing/TimingFunction.h"

#include "device/cursor/SoftwareCursor.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/d3d/DisplayModeSwitch.h"
#include "game/rules/GameRules.h"
#include "game/rules/season/SarvokSettings.h"
#include "game/rules/season/TeamsFile.h"
#include "game/match/MatchStart.h"
#include "game/match/RootGameLogic.h"
#include "game/match/level/LevelLoader.h"
#include "game/match/SarvokWorld.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformRandom.h"
#include "platform/PlatformRegistry.h"
#include "platform/input/KeyState.h"
#include "platform/instance/SingleInstance.h"
#include "scene/render/RenderManager.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/SplashScreen.h"
#include "session/SessionManager.h"
#include "world/level/LevelFiles.h"

int g_iClientWidth = 640;
int g_iClientHeight = 480;
bool g_bWindowActive = false;
bool g_bMatchDisplayMode = false;
bool g_bSafeMode = false;
int g_iScreenColorDepth = 16;
int g_iLastTypedKey = 0;
uint32_t g_uLastTypedKeyTime = 0;

namespace {

constexpr const char* kInstallKey = "Software\\Orvane\\Sarvok";
// The render flags every display switch attaches with.
constexpr uint32_t kAttachFlags = 31;

CSarvokWorld* gWorld = nullptr;
CResourceCache* gResourceCache = nullptr;
CRenderManager* gRenderManager = nullptr;
uint32_t gLastTickTime = 0;
CommandLineOptions gOptions;
plat::CSingleInstance* gInstanceLock = nullptr;

CSoundMan& SoundMan() {
  static CSoundMan s;
  return s;
}

CInputMan& InputMan() {
  static CInputMan s;
  return s;
}

class CShellFrame : public IFrameShell {
public:
  CGameWorld* GetWorld() override { return gWorld; }
  bool IsWindowActive() override { return g_bWindowActive; }
  CRenderManager* GetRenderManager() override { return gRenderManager; }
  void PumpMessages() override {
    plat::WindowEvent e;
    while (plat::PeekWindowEvent()) {
      if (!plat::PollWindowEvent(e)) break;
      if (e.type == plat::WindowEventType::Quit) {
        ShutdownGame();
        break;
      }
      WndProc(e);
    }
  }
  void Shutdown() override { ShutdownGame(); }
  bool IsDeviceReady() override {
    CRasterizerInterface* r = GetD3DRasterizer();
    return r && r->IsDeviceReady();
  }
  void SetTitle(const char* title) override { plat::SetWindowTitle(title); }
};

void StartLocalSession(CSarvokWorld* w) {
  w->Reset();
  w->LayoutMessageLines();
  w->SetNetworkMode(NetworkMode::Local);
  if (CSessionManager* sm = GetSessionManager(w)) {
    SessionSettings s;
    s.iTeamCount = 3;
    s.iMaxPlayers = 1;
    s.bAcceptingJoins = true;
    s.bAutoTeam = true;
    sm->StartSession(s);
  }
}

}  // namespace

CSarvokWorld* GetShellWorld() { return gWorld; }
const CommandLineOptions& GetCommandLineOptions() { return gOptions; }

void RecordInstallDirectory() {
  // The folder comes from the executable itself, not from a cut of the
  // command line, which breaks on paths with quotes or blanks.
  std::string dir = plat::GetExecutableDirectory();
  if (dir.empty()) return;
  plat::SetWorkingDirectory(dir);
  plat::RegistrySetString(kInstallKey, "InstallDirectory", dir);
}

void OnActivateApp(bool active, bool minimized) {
  g_bWindowActive = active && !minimized;
  DebugPrintf("Twiddling all volumes.\n");
  SoundMan().MuteAll();
  if (g_bWindowActive && gRenderManager)
    if (CRasterizerInterface* r = GetD3DRasterizer()) r->ShowBlankFrame();
}

void PostKeyMessage(int virtualKey, int character) {
  // The hooks already gave the input manager the key itself; this posts
  // with code 0, so the step only sees an empty character event.
  InputMan().PostDeviceInput(1, 0, false, static_cast<float>(virtualKey), static_cast<float>(character), 1.0f);
  if (virtualKey != 0) {
    g_iLastTypedKey = virtualKey;
    g_uLastTypedKeyTime = plat::GetTimeMs();
  }
}

void PostMouseMessage(const plat::WindowEvent& e) {
  if (!gWorld) return;
  using plat::WindowEventType;
  if (e.type == WindowEventType::ButtonDown || e.type == WindowEventType::ButtonUp)
    gWorld->OnMouseButton(e.iButton, e.type == WindowEventType::ButtonDown, e.iX, e.iY);
  if (e.type == WindowEventType::Wheel) gWorld->OnMouseWheel(e.iWheel);
}

void WndProc(const plat::WindowEvent& e) {
  using plat::WindowEventType;
  switch (e.type) {
    case WindowEventType::Size:
      g_iClientWidth = e.iWidth;
      g_iClientHeight = e.iHeight;
      break;
    case WindowEventType::Activate:
      OnActivateApp(e.bActive, e.bMinimized);
      break;
    case WindowEventType::Close:
    case WindowEventType::Destroy:
      ShutdownGame();
      break;
    case WindowEventType::KeyDown:
      PostKeyMessage(e.iKey, 0);
      break;
    case WindowEventType::Char:
      PostKeyMessage(0, e.iChar);
      break;
    case WindowEventType::ButtonDown:
    case WindowEventType::ButtonUp:
    case WindowEventType::Wheel:
    case WindowEventType::MouseMove:
      PostMouseMessage(e);
      break;
    default:
      break;
  }
}

namespace {
// The view the render manager is attached with while the game has set none
// of its own: made once, so every switch hands over the same camera.
const CameraView& DefaultCamera() {
  static CameraView view;
  return view;
}

// (Re)attaches the render manager to the rasterizer after a mode switch and
// takes the interface's colour depth from the new back buffer.
void AttachRenderManager() {
  CD3DRasterizer* rasterizer = GetD3DRasterizer();
  if (!gRenderManager || !rasterizer) return;
  gRenderManager->fLodScale = 1.0f;
  gRenderManager->Attach(rasterizer, DefaultCamera(), gWorld ? gWorld->GetFog() : nullptr,
                         gWorld ? gWorld->GetLightManager() : nullptr, kAttachFlags);
  g_iScreenColorDepth = GetInterfacePixelFormat();
  // Only a 5-6-5 screen wants 5-6-5 palettes; 24 and 32-bit spans read 5-5-5.
  SetUIPixelFormat(g_iScreenColorDepth == 16 ? 16 : 15);
  // The font sprite sets belong to no layer, so no screen reloads them for
  // the new pixel format; fonts not made yet load in it anyway.
  if (CSarvokFonts* fonts = gWorld ? gWorld->GetLoadedFonts() : nullptr) fonts->ReloadImages();
}

// "-l<index>": the arena's first challenge as a real match for the
// player's team (a one-fighter team of its own when it has none). False
// when there is no such challenge or its level did not load.
bool StartDirectMatch(int index) {
  if (!gWorld || !CGameRules::Get().GetLevel(index, 0)) {
    DebugPrintf("Direct start: no challenge for level %d; the plain match logic runs it.\n", index);
    return false;
  }
  CSarvokTeamSettings* player = gWorld->GetPlayerTeam();
  if (!player) return false;
  player->record.uLeague = static_cast<uint8_t>(index);
  player->record.uNextChallenge = 0;
  // The challenge's teams come in full: the one-fighter limit is the
  // plain direct start's.
  gWorld->matchSettings.uFlags = static_cast<uint16_t>(gWorld->matchSettings.uFlags & ~MatchFlags::DirectLevel);
  MatchStartRequest request;
  request.iLevelSet = index;
  request.iChallenge = 0;
  request.pTeam = player;
  return StartMatch(*gWorld, request);
}
}  // namespace

void SetFrontEndDisplayMode() {
  if (!g_bMatchDisplayMode) return;
  CSettings* s = GetCurrentSettings();
  if (s && !SwitchDisplayMode(s->display, true, g_bSafeMode)) DebugPrintf("Shell: the display mode could not be set.\n");
  AttachRenderManager();
  g_bMatchDisplayMode = false;
}

void SetGameDisplayMode() {
  if (!GetD3DRasterizer() || g_bMatchDisplayMode) return;
  CSettings* s = GetCurrentSettings();
  if (s && !SwitchDisplayMode(s->display, false, g_bSafeMode)) DebugPrintf("Shell: the display mode could not be set.\n");
  AttachRenderManager();
  g_bMatchDisplayMode = true;
}

void InitGame(void* window, void* instance, const char* arguments) {
  InstallServices();
  // A Print Screen pressed before start must not count as pressed later.
  plat::GetAsyncKeyState(plat::VKey::Snapshot);
  CGameRules::Load();
  SetProcessCommandLine(arguments ? arguments : "");
  gOptions = ParseCommandLine(GetProcessCommandLine());
  g_bSafeMode = gOptions.bSafeMode;

  // The visibility precompute is a tool run in the game folder: it leaves
  // a player's files there alone.
  if (gOptions.IsVisibilityPrecompute()) SetGameFolderFilesLeft(true);
  const PlayerFilePaths playerFiles = PreparePlayerFiles();
  CSarvokSettings& settings = CSarvokSettings::Get();
  settings.SetFileName(playerFiles.sSettings);
  settings.LoadDefault();
  SetCurrentSettings(&settings);

  gRenderManager = new CRenderManager;
  gWorld = new CSarvokWorld(window, instance);
  gWorld->sTeamsFile = playerFiles.sTeams;
  MatchSettings& m = gWorld->matchSettings;
  if (gOptions.bClearFlag4)
    m.uFlags = static_cast<uint16_t>(m.uFlags & ~MatchFlags::Flag4);
  else
    m.uFlags = static_cast<uint16_t>(m.uFlags | MatchFlags::Flag4);
  if (gOptions.bHasName) gWorld->SetPlayerName(gOptions.sName);

  // The timing functions' noise table is drawn now, before the game's
  // generator is seeded, so that a particle system compiled later in a
  // match takes nothing from the game's stream.
  TimingFunction::InitNoise();
  plat::SRand(plat::GetTimeMs());

  if (plat::IsKeyHeld(plat::VKey::F12)) settings.display.uFullScreen = settings.display.uFullScreen ? 0 : 1;
  if (gOptions.IsVisibilityPrecompute()) settings.display.uFullScreen = 0;
  if (settings.display.uFullScreen) plat::SetWindowPopup(true);

  // Told once the first screen can show it.
  const bool settingsSaved = settings.Save();

  gResourceCache = new CResourceCache;
  ScanDataFiles(*gResourceCache);

  m.uReserved = 0;
  InputMan().Init(instance, window);
  InputMan().SetFreeCursor(true);
  SoundMan().Init(gResourceCache, window, &settings);
  settings.ApplyToInput(InputMan());
  gWorld->SetResourceCache(gResourceCache);
  gWorld->SetInputManager(&InputMan());
  gWorld->SetSoundManager(&SoundMan());
  gWorld->SetRenderManager(gRenderManager);

  g_bMatchDisplayMode = true;
  SetFrontEndDisplayMode();

  gLastTickTime = plat::GetTimeMs();
  plat::ShowSystemCursor(false);

  // What saves killed mid-write left behind; a running copy's are spared.
  RemoveInterruptedSaves(gWorld->sTeamsFile.c_str());
  plat::RemoveDeadTemporaries(settings.GetFileName());

  if (gOptions.iLevelIndex >= 0) {
    m.uFlags = static_cast<uint16_t>((m.uFlags | MatchFlags::DirectLevel) & ~MatchFlags::SaveTeam);
    m.uLevelSet = static_cast<uint8_t>(gOptions.iLevelIndex);
    m.uBlueBots = 1;
    m.uRedBots = 0;
    if (gOptions.IsVisibilityPrecompute()) {
      // Level indices run to 19 but the folder list is shorter: an index
      // without a folder has no caches to clear.
      if (const std::string* folder = gWorld->GetArenaFolder(gOptions.iLevelIndex)) {
        plat::DeleteFile(*folder + "skeleton.bin");
        plat::DeleteFile(*folder + "navflags.bin");
      } else {
        DebugPrintf("No arena folder for level %d.\n", gOptions.iLevelIndex);
      }
      delete gWorld->pVisibilityJob;
      VisibilityJob* job = new VisibilityJob;
      job->bBatch = gOptions.bBatch ? 1 : 0;
      job->iLevelIndex = gOptions.iLevelIndex;
      job->iDepth = gOptions.iPvsDepth;
      job->iRays = gOptions.iPvsRays;
      job->iChunkA = gOptions.iChunkA;
      job->iChunkB = gOptions.iChunkB;
      job->pWindow = window;
      gWorld->pVisibilityJob = job;
    }
    StartLocalSession(gWorld);
    gWorld->roster.MakeNetworkTeams(m.uBlueBots, m.uRedBots);
    bool loaded = false;
    if (!gOptions.IsVisibilityPrecompute()) loaded = StartDirectMatch(gOptions.iLevelIndex);
    // A challenge the match start refused stays refused: the plain level
    // start is for an arena without a challenge.
    if (!loaded && gWorld->lastRefusal.eReason == ChallengeRefusal::kNone) {
      CSarvokLevelLoader loader(*gWorld);
      loaded = loader.Load(m);
      // A level without a challenge still runs, with the plain match logic.
      if (loaded) gWorld->InsertLayerAtBottom(new CRootGameLogic);
    }
    if (!loaded) {
      DebugPrintf("Level %d could not be loaded.\n", gOptions.iLevelIndex);
      // An index without an arena folder is a bad command line; a missing
      // data folder has already asked for the end with its own status; any
      // other failure (a refused terrain or challenge among them) ends the
      // run with a failure too.
      if (!gWorld->GetArenaFolder(gOptions.iLevelIndex))
        gWorld->RequestExit(2);
      else if (CGameWorld::GetRequestedExitCode() == 0)
        gWorld->RequestExit(kExitLevelNotLoaded);
    }
  } else if (gOptions.bConnect || gOptions.bHost) {
    gWorld->bNetworkStart = 1;
    m.uFlags = static_cast<uint16_t>(m.uFlags & ~(MatchFlags::DirectLevel | MatchFlags::SaveTeam));
    StartLocalSession(gWorld);
    if (!gOptions.bConnect) m.SetHostFlag(true);
  } else {
    // The front end starts with the splash screen. Without a display no one
    // can use the menu, so the program then ends when the menu is reached.
    ScreenKit::SetExitAtMainMenu(plat::GetWindowBackend() != plat::WindowBackend::Sdl);
    gWorld->InsertLayerAtBottom(new CSplashScreen);
  }
  gWorld->previousMatchSettings = gWorld->matchSettings;
  if (!settingsSaved) ScreenKit::TellSettingsNotSaved();
}

void ResetFrameClock() { gLastTickTime = plat::GetTimeMs(); }

int FrameTick() {
  CShellFrame shell;
  return FrameTick(shell, gLastTickTime);
}

void ShutdownGame() {
  if (!gWorld) return;
  gWorld->RemoveAllLayers();
  if (CRasterizerInterface* r = GetD3DRasterizer()) r->ReleaseTextureCache();
  SoundMan().UnloadAllSounds();
  delete gWorld;
  gWorld = nullptr;
  // The sound manager reads its sources through the cache: it lets go of
  // them before the cache is deleted rather than keep a dangling pointer.
  SoundMan().Shutdown();
  delete gResourceCache;
  gResourceCache = nullptr;
  DestroyD3DRasterizer();
  delete gRenderManager;
  gRenderManager = nullptr;
  DebugPrintf("Program should quit normally now...\n");
  plat::ShowSystemCursor(true);
  plat::WindowEvent quit;
  quit.type = plat::WindowEventType::Quit;
  plat::PostWindowEvent(quit);
}

void SetInstanceLock(plat::CSingleInstance* lock) { gInstanceLock = lock; }

int RunMainLoop() {
  if (FrameTick() == 0) return CGameWorld::GetRequestedExitCode();
  for (;;) {
    plat::WindowEvent e;
    if (plat::PeekWindowEvent() && plat::PollWindowEvent(e)) {
      if (e.type == plat::WindowEventType::Quit) {
        ShutdownGame();
        return CGameWorld::GetRequestedExitCode();
      }
      WndProc(e);
    }
    InputMan().PumpJoysticks();
    if (FrameTick() == 0) return CGameWorld::GetRequestedExitCode();
    if (gInstanceLock && gInstanceLock->PollRaiseRequest()) plat::RaiseMainWindow();
    // Between steps the loop waits for the next event or the next step's
    // due time, whichever comes first, rather than spinning.
    if (!plat::PeekWindowEvent()) {
      uint32_t wait = MsUntilNextStep(gLastTickTime);
      // A joystick is read every 20 ms, steps or not.
      if (InputMan().IsJoystickPolling() && wait > CInputMan::kJoystickPeriodMs) wait = CInputMan::kJoystickPeriodMs;
      plat::WaitWindowEvent(wait);
    }
  }
}
