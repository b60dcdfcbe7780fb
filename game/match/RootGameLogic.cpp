/*
 * Runs a match as a layer of the world: each update steps level animations, objects, camera and
 * sound, and watches the session for its end. EndMatch ends the session, stores the fighters'
 * records and sends the results; later updates then wait for the exit camera before bringing up a
 * results screen once. Rendering starts only after a first update. HUD, menus and results screens
 * come through optional hooks, so each is checked before it is called, and the debug keys depend
 * on g_bGameDebugging or g_bCheats.
 */
#include "game/match/RootGameLogic.h"

#include <cstring>
#include <vector>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/input/InputMan.h"
#include "device/cursor/SoftwareCursor.h"
#include "scene/instance/MeshInstance.h"
#include "scene/lighting/LightCubeMap.h"
#include "scene/shadow/ShadowManager.h"
#include "ui/toolkit/sprite/CursorSprite.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "world/WorldServices.h"
#include "core/debug/DebugFlags.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/SarvokWorld.h"
#include "game/match/audience/Audience.h"
#include "audio/SoundMan.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/match/camera/FollowedCreature.h"
#include "game/match/camera/MatchCameraDirector.h"
#include "game/match/camera/MatchFarClip.h"
#include "objects/camera/MeshAnimatedCam.h"
#include "objects/items/Inventory.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "platform/input/WindowInput.h"
#include "platform/window/PlatformWindow.h"
#include "scene/render/RasterizerInterface.h"
#include "session/MessageManager.h"
#include "spatial/octree/Octree.h"
#include "world/debug/NodeDumpMode.h"
#include "scene/render/RenderManager.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/SessionMessages.h"
#include "session/Team.h"
#include "spatial/convex/CameraFrustum.h"
#include "world/GameMessage.h"
#include "world/camera/GenericCam.h"

namespace {
MatchLogicHooks gHooks;
bool gMatchLogicDrawn = false;
constexpr int kVkShift = 0x10, kVkControl = 0x11;

bool ChordHeld(int key) { return plat::IsKeyHeld(kVkControl) && plat::IsKeyHeld(kVkShift) && plat::IsKeyHeld(key); }
// Pressed since the last poll of that key (the poll clears the mark).
bool PressedSinceLastPoll(int key) { return (plat::GetAsyncKeyState(key) & plat::kKeyPressedBit) != 0; }

// u16 size, u32 target, u8 kind 13, the two team records, u16 result.
std::vector<uint8_t> BuildResultsMessage(const TeamRecord& player, const TeamRecord& opponent, int32_t result) {
  // The header takes 2 + 4 + 1 = 7 bytes, so the player's record starts at offset 7. The size
  // field is a constant rather than the buffer's length, so it has to follow a change in the
  // record layout.
  CByteWriter w;
  w.U16(static_cast<uint16_t>(CSarvokWorld::kMatchResultsSize));
  w.U32(0);
  w.U8(CSarvokWorld::kMatchResultsKind);
  player.Write(w);
  opponent.Write(w);
  w.U16(static_cast<uint16_t>(result));
  return w.Buffer();
}
}  // namespace

MatchLogicHooks& GetMatchLogicHooks() { return gHooks; }

bool HasMatchLogicDrawn() { return gMatchLogicDrawn; }

void CNoResultsScreenLayer::Update(float) {
  DebugPrintf("Results: no results screen wired; the match's results are in the roster.\n");
  MarkForDeletion();
}

CRootGameLogic::CRootGameLogic() { bActive = 1; }

CRootGameLogic::~CRootGameLogic() {
  gMatchLogicDrawn = false;
  // The world must not keep calling a logic that is gone (kill hooks).
  if (auto* w = dynamic_cast<CSarvokWorld*>(GetGameWorld()); w && w->GetCurrentGameLogic() == this)
    w->SetCurrentGameLogic(nullptr);
}

// Null when there is no world or it is of another class, which is why the callers test the result.
CSarvokWorld* CRootGameLogic::World() const { return dynamic_cast<CSarvokWorld*>(GetGameWorld()); }

const char* CRootGameLogic::GetName() const { return "CRootGameLogic"; }

void CRootGameLogic::OnAdded(bool) {
  bOpeningDone = bOpeningPlaying = bMatchOver = bUpdated = 0;
  iFollowedCreature = -1;
  bDecided = 0;
  iResultsPushed = 0;
  CSarvokWorld* w = World();
  if (!w) return;
  // The match draws its own pointer once the HUD is up; presses of J and L
  // made before the match must not reach its debug keys.
  ShowSoftwareCursor(false);
  PressedSinceLastPoll('J');
  PressedSinceLastPoll('L');
  w->CreateAudience();
  pCameras = std::make_unique<CMatchCameraDirector>(*w);
  pCameras->Begin();
  // Read back from the director after Begin, since it decides whether there is an opening; the
  // flag blocks match input until the phase changes.
  bOpeningPlaying = pCameras->GetPhase() == CMatchCameraDirector::Phase::Opening ? 1 : 0;
  if (gHooks.pfnMakeHud) {
    pHud = gHooks.pfnMakeHud(*w);
    if (pHud) w->PushLayer(pHud);
  }
  float base[SoundFade::kCategories] = {1, 1, 1};
  if (CSoundMan* sound = w->GetSoundManager())
    for (int i = 0; i < SoundFade::kCategories; ++i) base[i] = sound->GetCategoryVolume(i);
  fade.Begin(base);
}

// Reaches the animation player through the cursor's sprite; a missing link or another kind of
// sprite makes this do nothing.
void CRootGameLogic::ShowSoftwareCursor(bool shown) {
  CGameWorld* w = GetGameWorld();
  CSoftwareCursor* cursor = w ? w->GetSoftwareCursor() : nullptr;
  auto* sprite = cursor ? dynamic_cast<CUICursorSprite*>(cursor->GetSprite()) : nullptr;
  CSpriteAnimPlayer* player = sprite ? sprite->GetPlayer() : nullptr;
  if (!player) return;
  player->bLoop = player->bVisible = player->bPlaying = shown ? 1 : 0;
}

void CRootGameLogic::SuspendCommandInput(bool suspended) {
  CGameWorld* w = GetGameWorld();
  if (auto* input = w ? dynamic_cast<CInputMan*>(w->GetInputManager()) : nullptr) input->SetPaused(suspended);
}

void CRootGameLogic::AdvanceLevelAnimations(float dt) {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  // The level's own clips, the fly-overs' among them: a fly-over camera
  // only follows the node that this moves. The sky and the level meshes
  // move here and nowhere else, once per step and under the escape menu
  // too; the world's object pass leaves them alone.
  if (CMeshInstance* sky = w->GetSky()) sky->AdvanceOperations(dt);
  for (CMeshInstance* instance : w->GetStaticMeshes())
    if (instance) instance->AdvanceOperations(dt);
}

// Null without a session, a local player or an avatar, and also when the avatar is not a
// CSarvokCreature.
CSarvokCreature* CRootGameLogic::GetLocalAvatar() const {
  CSessionManager* session = GetSessionManager(GetGameWorld());
  CPlayer* player = session ? session->GetLocalPlayer() : nullptr;
  return player ? dynamic_cast<CSarvokCreature*>(player->GetCurrentAvatar()) : nullptr;
}

void CRootGameLogic::UpdateMatchCamera(float dt) {
  CSarvokWorld* w = World();
  if (!w || !pCameras) return;
  // The camera target is chosen in order: the creature followed by the debug keys, the local
  // avatar, then the fighter selected in the HUD. Direct control drops the followed creature
  // first. An id whose object is gone finds nothing and falls through to the avatar.
  if (w->bDirectControl) iFollowedCreature = -1;
  StepFollowedCreatureByKeys(dt);
  CSarvokCreature* target = nullptr;
  if (iFollowedCreature != -1) target = dynamic_cast<CSarvokCreature*>(w->FindObject(iFollowedCreature));
  if (!target) target = GetLocalAvatar();
  // Dropped before the hook below could be given a HUD that has closed itself.
  if (pHud && pHud->IsDead()) pHud = nullptr;
  if (!target && pHud && gHooks.pfnHudSelectedFighter) target = gHooks.pfnHudSelectedFighter(pHud);
  const TTransform at = target ? target->transform : TTransform::Identity();
  pCameras->Step(at, dt, target ? target->pMeshInstance : nullptr, target);
  if (bOpeningPlaying && pCameras->GetPhase() != CMatchCameraDirector::Phase::Opening) {
    bOpeningPlaying = 0;
    bOpeningDone = 1;
  }
  // The opening fly-over keeps the reach it was made with.
  CGenericCam* camera = w->GetCurrentCamera();
  if (camera && pCameras->GetPhase() != CMatchCameraDirector::Phase::Opening)
    camera->view.far = ComputeMatchFarClip(*w, camera->view.view.origin);
}

void CRootGameLogic::StepFollowedCreatureByKeys(float dt) {
  CSarvokWorld* w = World();
  fFollowTimer += dt;
  // The timer runs while no key is held too, so a press after a pause acts at once, and holding
  // the keys repeats the step each time kFollowStepSeconds has passed.
  if (!w || !g_bGameDebugging || fFollowTimer <= MatchDebug::kFollowStepSeconds) return;
  if (!plat::IsKeyHeld(kVkControl) || !plat::IsKeyHeld('A')) return;
  int32_t from = iFollowedCreature;
  if (from == -1)
    if (CSarvokCreature* local = GetLocalAvatar()) from = local->GetObjectId();
  iFollowedCreature = StepFollowedCreature(*w, from, plat::IsKeyHeld(kVkShift), vIdScratch);
  fFollowTimer = 0.0f;
}

// A process without a main window counts as active; otherwise a local match there would never
// advance.
bool CRootGameLogic::IsWindowActive() { return !plat::HasMainWindow() || plat::IsMainWindowForeground(); }

void CRootGameLogic::UpdateDebugKeys() {
  CSarvokWorld* w = World();
  if (!w) return;
  const bool control = plat::IsKeyHeld(kVkControl);
  // The poll stands left of the && so that it clears the mark even without Ctrl. With the order
  // turned round, a press made earlier would flip the toggle once Ctrl goes down.
  for (int n = 0; n < MatchDebug::kKeypadToggles; ++n)
    if (PressedSinceLastPoll(plat::VKey::Numpad0 + n) && control) bDebugToggles[n] = bDebugToggles[n] ? 0 : 1;
  if (PressedSinceLastPoll('L')) w->bDebugToggle = w->bDebugToggle ? 0 : 1;
  // The chord is true for as long as it is held, so the active check stops a second dump mode from
  // being pushed on the next update.
  if (ChordHeld('D') && !CNodeDumpMode::IsActive()) w->PushLayer(new CNodeDumpMode);
}

// The cursor is restored while this layer is still in place. RemoveAllLayers takes this layer off
// as well, so the code after it uses only w and globals, and Update returns right after the call.
void CRootGameLogic::ResetToMainMenu() {
  CSarvokWorld* w = World();
  if (!w) return;
  w->bFlaggedForNuking = 0;
  ShowSoftwareCursor(true);
  DebugPrintf("CRootGameLogic: We are flagged for nuking!\n");
  w->RemoveAllLayers();
  w->EnvironmentNuke();
  if (COctree* octree = w->GetOctree()) octree->QueryAll(nullptr, 0);
  w->Reset();
  w->LayoutMessageLines();
  if (gHooks.pfnMakeMainMenu)
    if (CGameActionLayer* menu = gHooks.pfnMakeMainMenu(*w)) w->PushLayer(menu);
  if (CMessageManager* lines = CMessageManager::GetInstance()) lines->SetLineText("Error joining game, aborting.\n", 0);
}

void CRootGameLogic::Update(float seconds) {
  CSarvokWorld* w = World();
  if (!w) return;
  // A local match freezes while its window is in the background; a network match keeps stepping.
  if (w->GetNetworkMode() == NetworkMode::Local && !IsWindowActive()) return;
  // A failed join ends the match here: the layers, this one too, go.
  if (w->bFlaggedForNuking) {
    ResetToMainMenu();
    return;
  }
  if (g_bGameDebugging) UpdateDebugKeys();
  bUpdated = 1;
  CSessionManager* session = GetSessionManager(w);
  const bool running = session && session->GetState() == SessionState::Running;
  const bool over = session && (session->GetState() == SessionState::GameOver ||
                                session->GetState() == SessionState::Ending);
  const bool menuOpen = gHooks.pfnIsEscapeMenuOpen && gHooks.pfnIsEscapeMenuOpen(*w);
  UpdateSoundFade(seconds, menuOpen);
  AdvanceLevelAnimations(seconds);
  if (menuOpen) {
    SuspendCommandInput(true);
    // A local match stands still under the escape menu; a network one runs on.
    if (w->GetNetworkMode() != NetworkMode::Local && running) {
      w->TickObjects(seconds);
      UpdateMatchCamera(seconds);
    }
  } else {
    SuspendCommandInput(false);
    if (running) {
      if (CWorldPart* effects = w->GetEffectManager()) effects->Update(seconds);
      w->TickObjects(seconds);
    }
    // With the menu closed this is called whether or not the session is running, so the exit
    // camera still moves after the game has ended.
    UpdateMatchCamera(seconds);
  }
  if (session && !over && IsMatchDecided()) {
    EndMatch();
    return;
  }
  if (!over) return;
  SuspendCommandInput(true);
  bDecided = 1;
  // bMatchOver marks the stretch between EndMatch and the results screen. During it the objects
  // are ticked here, because the running branch above no longer does so, and the exit camera is
  // waited for; clearing it at the end keeps a second screen from being pushed.
  if (!bMatchOver) return;
  w->TickObjects(seconds);
  if (pCameras && !pCameras->IsDone()) return;
  DebugPrintf("Creating results screen.\n");
  // The show hook may put the results up by itself and return true; otherwise a layer is made,
  // with the logging layer as the last resort.
  if (!gHooks.pfnShowResults || !gHooks.pfnShowResults(*w)) {
    CGameActionLayer* results = gHooks.pfnMakeResults ? gHooks.pfnMakeResults(*w) : nullptr;
    w->PushLayer(results ? results : new CNoResultsScreenLayer);
  }
  ++iResultsPushed;
  bMatchOver = 0;
}

void CRootGameLogic::UpdateSoundFade(float dt, bool menuOpen) {
  CSarvokWorld* w = World();
  CSessionManager* session = GetSessionManager(w);
  const bool ending = session && (session->GetState() == SessionState::GameOver ||
                                  session->GetState() == SessionState::Ending);
  const float exitSeconds = w && w->cameras.pExit ? w->cameras.pExit->GetAnimationLength() : 0.0f;
  if (!fade.Step(dt, menuOpen, bMatchOver != 0, ending, exitSeconds)) return;
  CSoundMan* sound = w ? w->GetSoundManager() : nullptr;
  if (!sound) return;
  sound->SetCategoryVolumes(fade.fVolume[0], fade.fVolume[1], fade.fVolume[2]);
  if (CGenericCam* camera = w->GetCurrentCamera()) sound->SetListener(2.0f, camera->view);
}

// Ends the match in a fixed order: the session fills the recap, the records go to the roster, and
// only then is the results message built from the roster. Building it earlier would send the
// records from before the match.
void CRootGameLogic::EndMatch() {
  CSarvokWorld* w = World();
  CSessionManager* session = GetSessionManager(w);
  if (!w || !session) return;
  if (pCameras) pCameras->PlayExit();
  bMatchOver = 1;
  if (pHud) {
    pHud->MarkForDeletion();
    pHud = nullptr;
  }
  uint8_t recap[SessionSize::Recap] = {};
  InitRecapMessage23(AsMessage(recap));
  session->EndGame(AsMessage(recap));
  // Each fighter's record goes back once, here; the avatar is marked so
  // that its destructor, after the results screen has rolled the match
  // up, does not write it again.
  for (size_t t = 0; t < session->GetTeamCount(); ++t) {
    CTeam* team = session->GetTeam(static_cast<int>(t));
    if (!team) continue;
    for (size_t m = 0; m < team->GetMemberCount(); ++m)
      if (auto* a = dynamic_cast<CSarvokAvatar*>(team->GetMember(m))) {
        a->StoreRecordInRoster();
        a->bRecordStored = true;
      }
  }
  OnRecordsStored();
  // In the recap the match result is the u32 at byte 7, followed by one u32 for each of teams 0 to
  // 2 at bytes 11, 15 and 19; just the low byte of those is kept.
  const int32_t result = static_cast<int32_t>(ReadU32(recap + 7));
  w->uLastMatchResult = static_cast<uint32_t>(result);
  for (int i = 0; i < 3; ++i) {
    w->roster.EnsureSlot(i);
    if (CSarvokTeamSettings* team = w->roster.GetTeam(i))
      team->record.uLastResult = static_cast<uint8_t>(ReadU32(recap + 11 + 4 * i) & 0xff);
  }
  w->bResultsReceived = 1;
  w->roster.EnsureSlot(2);
  const std::vector<uint8_t> message =
      BuildResultsMessage(w->roster.GetTeam(1)->record, w->roster.GetTeam(2)->record, result);
  w->SendMessage(0, AsMessage(message.data()), true, true);
}

// Besides answering, this writes the outcome: Ctrl+Shift with V makes team 1 the winner, with N
// team 2, and with T a draw. The states are set before returning true because Update calls
// EndMatch next. It needs cheats and a local match.
bool CRootGameLogic::IsMatchDecided() {
  CSarvokWorld* w = World();
  if (!w || !g_bCheats || w->GetNetworkMode() != NetworkMode::Local) return false;
  CSessionManager* session = GetSessionManager(w);
  if (!session) return false;
  int32_t first = 0, second = 0;
  if (ChordHeld('V')) {
    first = TeamState::Victorious, second = TeamState::Defeated;
  } else if (ChordHeld('N')) {
    first = TeamState::Defeated, second = TeamState::Victorious;
  } else if (ChordHeld('T')) {
    first = second = SessionResult::Draw;
  } else {
    return false;
  }
  if (CTeam* t = session->GetTeam(1)) t->iTeamState = first;
  if (CTeam* t = session->GetTeam(2)) t->iTeamState = second;
  session->iMatchResult = SessionResult::ByTime;
  bDecided = 1;
  return true;
}

void CRootGameLogic::OnFighterKilled(CSarvokAvatar*, CSarvokAvatar*) {}

// Events are dropped while the escape menu is open or the opening plays. Otherwise the switch acts
// first and the same event then goes on to the local player, including one handled here.
void CRootGameLogic::HandleInput(const InputEvent& event) {
  CSarvokWorld* w = World();
  if (!w) return;
  const bool menuOpen = gHooks.pfnIsEscapeMenuOpen && gHooks.pfnIsEscapeMenuOpen(*w);
  if (menuOpen || bOpeningPlaying) return;
  CSessionManager* session = GetSessionManager(w);
  CPlayer* player = session ? session->GetLocalPlayer() : nullptr;
  // A HUD that closed itself is gone from the stack.
  if (pHud && pHud->IsDead()) pHud = nullptr;
  switch (event.iAction) {
    case MatchAction::Escape:
      if (gHooks.pfnMakeEscapeMenu)
        if (CGameActionLayer* menu = gHooks.pfnMakeEscapeMenu(*w)) w->PushLayer(menu);
      break;
    case MatchAction::ReopenHud:
      if (player && !pHud && gHooks.pfnMakeHud) {
        pHud = gHooks.pfnMakeHud(*w);
        if (pHud) w->PushLayer(pHud);
      }
      break;
    case MatchAction::NextCamera:
      if (g_bGameDebugging && plat::IsKeyHeld(kVkControl)) w->SelectNextCamera();
      break;
    case MatchAction::PreviousCamera:
      if (g_bGameDebugging) w->SelectPreviousCamera();
      break;
    case MatchAction::View:
      // The cycle has three steps and the toggle two, so after three presses iViewCycle is back
      // where it began but bViewToggle is flipped; they line up again after six.
      iViewCycle = (iViewCycle + 1) % 3;
      w->bViewToggle = w->bViewToggle ? 0 : 1;
      break;
    default:
      break;
  }
  if (player) player->HandleInput(event);
}

void CRootGameLogic::Render(CRenderManager* renderManager, void** frameLockSlot) {
  CGameWorld* world = GetGameWorld();
  if (!world || !renderManager) return;
  CRasterizerInterface* rasterizer = renderManager->GetRasterizer();
  // Releases a back buffer lock handed in by the caller and clears the slot, so that the lock is
  // not released twice.
  if (frameLockSlot && *frameLockSlot && rasterizer) {
    rasterizer->UnlockBackBuffer();
    *frameLockSlot = nullptr;
  }
  // The step is not asked for inside the frame (the world's tick-now byte):
  // it would run before the frame's input is pumped, and a click pressed in
  // one frame and released in the next activated a button twice.
  // Before the first step there is nothing to draw.
  if (!bUpdated) return;
  // The frustum is built from this frame's camera, not the last one's: the
  // scene pass takes the camera's placement but keeps the volume it finds.
  CameraView& camera = renderManager->GetCamera();
  if (CGenericCam* current = world->GetCurrentCamera()) camera.Assign(current->view);
  BuildFrustum(camera, camera.orthographic);
  if (g_bGameDebugging && ChordHeld('F') && rasterizer) rasterizer->SetDebugOption(true);
  if (CAudience* audience = World() ? World()->GetAudience() : nullptr) audience->Render(renderManager);
  // Shadows and the light cube map are refreshed before RenderScene, and only in render mode 0.
  if (rasterizer && rasterizer->GetRenderMode() == 0) {
    if (CShadowManager* shadows = world->GetShadowManager()) shadows->Update();
    if (CLightCubeMap* glow = world->GetLightCubeMap()) glow->Update();
  }
  world->RenderScene(renderManager, frameLockSlot);
  // Follows the scene pass, so the selected item is drawn over the finished scene.
  RenderFirstPersonView(renderManager);
  if (bDebugToggles[MatchDebug::kNavGridToggle])
    if (CNavGrid* grid = GetWorldNavGrid()) grid->DebugRender(renderManager);
  gMatchLogicDrawn = true;
}

void CRootGameLogic::RenderFirstPersonView(CRenderManager* renderManager) {
  CGenericCam* current = GetGameWorld() ? GetGameWorld()->GetCurrentCamera() : nullptr;
  if (!current || current->GetViewMode() != CameraViewMode::FirstPerson) return;
  CSarvokCreature* avatar = GetLocalAvatar();
  // With no living avatar there is no item to show; the camera gets the fixed kNoAvatarAngle for
  // zoom and field of view.
  if (!avatar || !avatar->IsAlive()) {
    current->SetZoomAngles(MatchView::kNoAvatarAngle, MatchView::kNoAvatarAngle);
    current->view.SetFov(MatchView::kNoAvatarAngle);
    return;
  }
  CInventory* inventory = avatar->GetInventory();
  if (!inventory) return;
  // The item is drawn up close with its own depth range; the scene's comes
  // back for whatever draws next.
  CameraView& drawn = renderManager->GetCamera();
  // Both the render camera and the world's current camera are changed, so both pairs are saved.
  // The code up to the restore must not return early, or the item's depth range would stay in both
  // cameras.
  const float nearWas = drawn.near, farWas = drawn.far;
  const float cameraNear = current->view.near, cameraFar = current->view.far;
  drawn.near = current->view.near = MatchView::kItemNear;
  drawn.far = current->view.far = MatchView::kItemFar;
  inventory->RenderSelectedItemView(renderManager);
  drawn.near = nearWas;
  drawn.far = farWas;
  current->view.near = cameraNear;
  current->view.far = cameraFar;
}
