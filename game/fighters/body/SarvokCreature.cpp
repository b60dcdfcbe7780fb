/*
 * Runs the fighter's body on top of the engine creature: clips by action id, timed event channels,
 * speeds per movement mode and the pointer marker. Spawning sets up the mesh and then binds the
 * clips, since binding reads the mesh instance's clip table. A step goes from a waiting follow-up
 * clip through the behaviour script, controls and animation choice to motion, then counts the
 * event timers down. The registered world link tells whether the fight has begun. The three marker
 * instances are owned here, while vActionClips only points at clips of the mesh instance's table.
 */
#include "game/fighters/body/SarvokCreature.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <strings.h>

#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "core/input/InputEvent.h"
#include "game/fighters/body/FighterWorldLink.h"
#include "objects/creature/CreatureShape.h"
#include "objects/items/Inventory.h"
#include "platform/input/KeyState.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/texture/DDTexture.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureBitmap.h"
#include "spatial/octree/ObjectFlags.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"
#include "scene/render/RenderManager.h"
#include "world/camera/GenericCam.h"

namespace {
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr const char* kRedPointerMesh = "data/Creatures/Pointers/pointer_red.MESH";
constexpr const char* kBluePointerMesh = "data/Creatures/Pointers/pointer_blue.MESH";
constexpr const char* kMarkerParticlesMesh = "DATA/CREATURES/Pointers/particles.MESH";

// The caller owns the result. A mesh file that fails to load gives null, so each use of a marker
// tests for it.
CMeshInstance* MakeMarkerInstance(const char* file) {
  auto* instance = new CMeshInstance;
  if (!instance->InitFromMeshFile(file, false, false, false, 0.0f, 0.0f, nullptr, true, nullptr)) {
    delete instance;
    return nullptr;
  }
  return instance;
}

void PlayIdleClip(CMeshInstance* instance) {
  if (instance) instance->PlayAnimationByName("Idle", true);
}
}  // namespace

CSarvokCreature::CSarvokCreature() = default;

CSarvokCreature::~CSarvokCreature() {
  delete pMarkerParticles;
  delete pRedPointer;
  delete pBluePointer;
  pMarkerParticles = pRedPointer = pBluePointer = nullptr;
}

bool CSarvokCreature::IsPreFight() const { return GetFighterWorldLink().IsPreFight(GetGameWorld()); }

// Two separate channel runs share one timer array: the first fills it from index 0, the second
// from index 14. Any other channel gives -1, which the callers take as not timed.
int CSarvokCreature::EventTimerIndex(int channel) {
  if (channel >= kFirstTimedChannel && channel <= kLastTimedChannelA) return channel - kFirstTimedChannel;
  if (channel >= kFirstTimedChannelB && channel <= kLastTimedChannelB) return channel - kFirstTimedChannelB + 14;
  return -1;
}

void CSarvokCreature::SetEventTimer(int channel, float seconds) {
  const int i = EventTimerIndex(channel);
  if (i >= 0) fEventTimers[i] = seconds;
}

void CSarvokCreature::UpdateEventTimers(float dt) {
  // A timer may stop a little below zero, which counts as run out: 0.3 s in steps of 0.25 s goes
  // to 0.05, then to -0.2, and stays there.
  for (float& t : fEventTimers)
    if (t > 0.0f) t -= dt;
  UpdateEffects(dt);
}

// A timed channel reads 1 while its timer is above zero and 0 afterwards, so SetEventTimer gives a
// pulse of the chosen length.
float CSarvokCreature::GetTriggerValue(int32_t channel) {
  const int i = EventTimerIndex(channel);
  if (i >= 0) return fEventTimers[i] > 0.0f ? 1.0f : 0.0f;
  // The fighter has no sneak stance: channel 82 reads the clip markers.
  if (channel == 82) return pMeshInstance ? pMeshInstance->operations.IsInClipMarker(channel) : 0.0f;
  return CCreature::GetTriggerValue(channel);
}

// ---------------------------------------------------------------- entering the world and spawning

void CSarvokCreature::FindPointerAttribute() {
  // The result is -1 without a mesh or a matching attribute, and DrawPointerMarker draws nothing
  // while it is negative.
  ShadedMesh* mesh = pMeshInstance ? pMeshInstance->GetMesh() : nullptr;
  iPointerAttribute = mesh ? mesh->FindAttributeContaining("string,pointer") : -1;
}

void CSarvokCreature::OnAdded(bool created) {
  CCreature::OnAdded(created);
  iCurrentAction = 0;
  bArmPendingClip = true;
  FindPointerAttribute();
  std::fill(std::begin(fEventTimers), std::end(fEventTimers), 0.0f);
  // The pointers are made once and kept until the destructor; one that failed to load is tried
  // again at the next entry.
  if (!pBluePointer) {
    pBluePointer = MakeMarkerInstance(kBluePointerMesh);
    PlayIdleClip(pBluePointer);
  }
  if (!pRedPointer) {
    pRedPointer = MakeMarkerInstance(kRedPointerMesh);
    PlayIdleClip(pRedPointer);
  }
}

void CSarvokCreature::SpawnVisuals(int meshResource, const TTransform& start) {
  SpawnVisualsWithMesh(meshResource, static_cast<ShadedMesh*>(GetResource(meshResource)), start);
}

void CSarvokCreature::SpawnVisualsWithMesh(int meshResource, ShadedMesh* mesh, const TTransform& start) {
  // The base call comes first: the home position is copied from the transform, and
  // BindActionAnimations needs the mesh instance's clip table.
  CCreature::SpawnWithMesh(meshResource, mesh, start);
  uObjectFlags &= ~ObjectFlags::NoCamaraPass;
  vHomePosition = transform.origin;
  fHeadingCentre = 0.0f;
  fIdleTime = 0.0f;
  bUseItem = false;
  // The marker particles are made only where a mesh file can be read; a
  // headless test world has none.
  if (!pMarkerParticles && GetGameWorld() && GetGameWorld()->GetResourceCache())
    pMarkerParticles = MakeMarkerInstance(kMarkerParticlesMesh);
  BindActionAnimations();
  iCurrentAction = 0;
}

void CSarvokCreature::BindActionAnimations() {
  // Sized before the loop because BindActionClip refuses ids past the end. It also drops the
  // pointers bound for an earlier mesh instance.
  vActionClips.assign(FighterAction::Count, nullptr);
  for (int id = 0; id < FighterAction::Count; ++id) BindActionClip(id, GetFighterActionName(id));
}

void CSarvokCreature::BindActionClip(int action, const char* name) {
  if (action < 0 || static_cast<size_t>(action) >= vActionClips.size()) return;
  vActionClips[static_cast<size_t>(action)] = nullptr;
  const AnimationClipTable* table = pMeshInstance ? pMeshInstance->pClipTable : nullptr;
  // An id with no table or an empty name stays null, and PlayAction then leaves the playing clip
  // alone.
  if (!table || !name || !name[0]) return;
  const AnimationClip* clip = table->FindClip(name);
  vActionClips[static_cast<size_t>(action)] = clip;
  // The id goes into the record's spare word: the id-or-count word is a
  // group's member count or a marker's id, which the engine plays by. Only
  // the instance's own parsed table is marked; one shared with others is
  // left as it is.
  AnimationClipTable* own = pMeshInstance->pOwnClipTable.get();
  // The clip's index is its distance from the start of the table. A clip shared by several ids
  // keeps the last one bound: BindActionAnimations goes upwards, so FstepL, used by 5, 7, 9 and
  // 13, ends marked 13, and GetClipActionId gives 13 for it.
  if (clip && own == table) own->vClips[static_cast<size_t>(clip - own->vClips.data())].iUserWord = action;
}

int CSarvokCreature::GetClipActionId(const AnimationClip* clip) { return clip ? clip->iUserWord : -1; }

// ---------------------------------------------------------------- step

void CSarvokCreature::CheckDebugChannelKeys() {
  const bool shift = (plat::GetAsyncKeyState(kVkShift) & plat::kKeyDownBit) != 0;
  const bool ctrl = (plat::GetAsyncKeyState(kVkControl) & plat::kKeyDownBit) != 0;
  if (!shift && !ctrl) return;
  // Key 0 is reached at i = 10, as 10 % 10 is 0. With shift it starts channel 129 for 0.3 s, with
  // control channel 150 for 2 s; shift wins when both are down, and a held key restarts the timer
  // each step.
  for (int i = 1; i <= 10; ++i) {
    if (!(plat::GetAsyncKeyState('0' + i % 10) & plat::kKeyDownBit)) continue;
    if (shift)
      SetEventTimer(119 + i, 0.3f);
    else
      SetEventTimer(140 + i, 2.0f);
  }
}

void CSarvokCreature::Update(float dt) {
  if (pMarkerParticles) pMarkerParticles->AdvanceOperations(dt);
  if (pRedPointer) pRedPointer->AdvanceOperations(dt);
  if (pBluePointer) pBluePointer->AdvanceOperations(dt);
  if (g_bGameDebugging) CheckDebugChannelKeys();

  // A follow-up queued before the fight does not outlive the countdown.
  if (bArmPendingClip && !IsPreFight()) {
    pendingClip = PendingClip{};
    bArmPendingClip = false;
  }
  // The follow-up waits for the current clip to finish and for the animation not to be held, and
  // is emptied once started so that it plays only once.
  if (pendingClip.pClip && !bAnimationHeld && pMeshInstance && pMeshInstance->operations.IsClipFinished()) {
    pMeshInstance->PlayAnimation(pendingClip.pClip, pendingClip.fStart, pendingClip.fBlend, true, nullptr,
                                 pendingClip.fSpeed);
    pendingClip = PendingClip{};
  }

  if (IsAlive()) {
    if (CAIActionScript* script = GetBehaviour()) {
      // The old steering is cleared before the script runs, so the script has to give it anew each
      // step.
      ClearSteering();
      script->Update(dt);
    }
  } else if (!bAnimationHeld) {
    const AnimationClip* clip = pMeshInstance ? pMeshInstance->operations.GetCurrentClip() : nullptr;
    // Knock-back clips carry their own motion to the end.
    if (!(clip && strncasecmp(clip->GetName(), "KBDIn", 5) == 0)) {
      ClearSteering();
      vVelocity.Set(0, 0, 0);
    }
  }
  // Controls come after the script, whose inputs they turn into desired speeds, and before
  // UpdateMotion, which works with those speeds.
  UpdateControls(dt);
  if (pInventory) pInventory->Update(dt);
  if (!bAnimationHeld) ChooseAnimation(dt);
  // A held animation blocks new clips, yet the clip already playing still advances.
  if (pMeshInstance) pMeshInstance->AdvanceOperations(dt * GetAnimationRate());
  UpdateMotion(dt);
  if (pMeshInstance && IsAlive()) {
    // The yaw is the mesh's offset on top of its placement at the upright
    // body, which drawing sets again (see CCreature::Update).
    TTransform yaw;
    yaw.rot = CreatureYawMatrix(fHeading);
    yaw.origin.Set(0, 0, 0);
    pMeshInstance->SetLocalTransform(transform, true);
    pMeshInstance->SetOffsetTransform(yaw, false);
  }
  UpdateEventTimers(dt);
  // Idle time grows only at exactly zero velocity with an inventory unused for more than 0.2 s.
  // Movement, a recent use or having no inventory sets it back to 0.
  const bool still = vVelocity.x == 0.0f && vVelocity.y == 0.0f && vVelocity.z == 0.0f;
  if (still && pInventory && pInventory->fSinceLastUse > 0.2f)
    fIdleTime += dt;
  else
    fIdleTime = 0.0f;
}

void CSarvokCreature::UpdateControls(float dt) {
  // The creature's turning and item use; the speeds are this class's.
  CCreature::UpdateControls(dt);
  // Called after the base so that these desired speeds are the ones UpdateMotion finds.
  UpdateSpeeds();
}

void CSarvokCreature::UpdateSpeeds() {
  float f = fForwardInput, s = fSideInput;
  LimitToUnitDisc(f, s);
  fDesiredSide = -(GetModeSpeed0() * s);
  // Forward and backward have speeds of their own, and a negative f keeps its sign: f = 0.5 at a
  // forward speed of 6 gives 3, f = -0.5 at a backward speed of 4 gives -2.
  fDesiredForward = f > 0.0f ? f * GetModeSpeed1() : f * GetModeSpeed2();
}

void CSarvokCreature::UpdateMotion(float dt) {
  if (!bExternalMotion) {
    CCreature::UpdateMotion(dt);
    return;
  }
  // Another object moves the body this step: keep its velocity.
  const TVector3 kept = vVelocity;
  const float forward = fDesiredForward, side = fDesiredSide;
  // Without desired speeds or accelerations the creature's step has no drive of its own to add to
  // the velocity the other object gave.
  fDesiredForward = fDesiredSide = 0.0f;
  const float accel = movementParams.fGroundAcceleration;
  const float air = movementParams.fAirAcceleration;
  movementParams.fGroundAcceleration = 0.0f;
  movementParams.fAirAcceleration = 0.0f;
  vVelocity = kept;
  CCreature::UpdateMotion(dt);
  // The movement parameters outlive the step: left at zero, they would keep the fighter from
  // accelerating once it moves by itself again.
  movementParams.fGroundAcceleration = accel;
  movementParams.fAirAcceleration = air;
  fDesiredForward = forward;
  fDesiredSide = side;
}

bool CSarvokCreature::IsGrounded() const { return bGroundCheck && CCreature::IsGrounded(); }

// In a mode's row, column 0 is forward, 1 backward and 2 sideways, as UpdateSpeeds uses them. The
// mask keeps the row within 0 to 3.
float CSarvokCreature::GetModeSpeed0() { return movementParams.speeds[iMovementMode & 3][2]; }
float CSarvokCreature::GetModeSpeed1() { return movementParams.speeds[iMovementMode & 3][0]; }
float CSarvokCreature::GetModeSpeed2() { return movementParams.speeds[iMovementMode & 3][1]; }

bool CSarvokCreature::IsSpecialAction(int action, float) { return IsFighterSpecialAction(action); }

// ---------------------------------------------------------------- animation

void CSarvokCreature::ChooseAnimation(float dt) {
  if (IsPreFight()) return;
  // No sneak clips: a body in mode 2 keeps what it plays.
  if (iMovementMode == CreatureMode::Sneak) return;
  CCreature::ChooseAnimation(dt);
}

void CSarvokCreature::PlayAction(int action, float startTime) {
  // Set before the checks, so an id without a clip still becomes the current action while the old
  // clip plays on.
  iCurrentAction = action;
  if (!pMeshInstance || action < 0 || static_cast<size_t>(action) >= vActionClips.size()) return;
  const AnimationClip* clip = vActionClips[static_cast<size_t>(action)];
  if (!clip) return;
  pMeshInstance->PlayAnimation(clip, startTime, 0.2f, true, nullptr, 1.0f);
}

void CSarvokCreature::PlayAnimationThen(const AnimationClip* clip, float start, float blend, float childInstances,
                                        const AnimationClip* next, float nextStart, float nextBlend,
                                        float nextSpeed) {
  if (clip && pMeshInstance) {
    pMeshInstance->PlayAnimation(clip, start, blend, childInstances != 0.0f, nullptr, 1.0f);
    DebugPrintf("seq = %s.\n", clip->GetName());
  }
  // Stored even when clip is null; a null next cancels a follow-up that is still waiting.
  pendingClip.pClip = next;
  pendingClip.fStart = nextStart;
  pendingClip.fBlend = nextBlend;
  pendingClip.fSpeed = nextSpeed;
}

void CSarvokCreature::ClearMovement() {
  bUseItem = false;
  fForwardInput = fSideInput = 0.0f;
  bJumpRequested = false;
}

void CSarvokCreature::LookLeft() {
  if (iMovementMode != CreatureMode::Crouch) PlayAction(FighterAction::LookLeft, 0.0f);
}

void CSarvokCreature::LookRight() {
  if (iMovementMode != CreatureMode::Crouch) PlayAction(FighterAction::LookRight, 0.0f);
}

// ---------------------------------------------------------------- input

void CSarvokCreature::HandleInput(const InputEvent& event) {
  // The fighter enters sneak only through a motion record.
  const int kind = event.iAction < 0 ? -event.iAction : event.iAction;
  // The sign was removed above, so 38 and -38 are both swallowed before the creature sees them.
  if (kind == 38) return;
  CCreature::HandleInput(event);
}

// ---------------------------------------------------------------- bounds and drawing

void CSarvokCreature::ComputeLocalBounds() {
  CSphereCollisionObject::ComputeLocalBounds();
  if (!pMeshInstance || !pMeshInstance->GetMesh()) return;
  float radius = 0.0f, low = 0.0f, high = 0.0f;
  if (!MeasureCreatureColumn(pMeshInstance, radius, low, high)) return;
  // The fighter's column is half as wide as the creature's.
  WidenBoxToColumn(localBox, 0.5f * radius, low, high);
}

// A fighter must never wait for its body texture to come back: it is kept
// loaded, on the device, and above every other texture in the cache.
void CSarvokCreature::PinFirstTexture(CRenderManager* rm) {
  ShadedMesh* mesh = pMeshInstance ? pMeshInstance->GetMesh() : nullptr;
  CTexture* texture = mesh ? mesh->GetFaceTexture(0) : nullptr;
  if (!texture) return;
  TextureBitmap* bitmap = texture->GetBitmap();
  // Pixels or a device copy are enough to skip loading. After a load the bitmap is fetched again,
  // as there may have been none before.
  if (!bitmap || (!bitmap->HasPixels() && !bitmap->pDeviceTexture)) {
    texture->Load(nullptr, true);
    bitmap = texture->GetBitmap();
  }
  if (!bitmap) return;
  CRasterizerInterface* rasterizer = rm ? rm->GetRasterizer() : nullptr;
  if (!bitmap->pDeviceTexture && rasterizer) rasterizer->PrepareTexture(texture);
  if (bitmap->pDeviceTexture) bitmap->pDeviceTexture->SetScale(FLT_MAX);
}

void CSarvokCreature::DrawPointerMarker(CRenderManager* rm) {
  // Kind 1 shows the blue pointer and 2 the red one; any other value shows neither pointer nor
  // particles.
  CMeshInstance* marker = iMarkerKind == 1 ? pBluePointer : iMarkerKind == 2 ? pRedPointer : nullptr;
  if (!rm || !marker || iPointerAttribute < 0 || !pMeshInstance) return;
  // Only the position is taken from the mesh attribute, so the marker stays upright however the
  // body is turned.
  TTransform upright = TTransform::Identity();
  if (!pMeshInstance->GetAttributePosition(iPointerAttribute, upright.origin)) return;
  marker->SetLocalTransform(upright, true);
  rm->DrawMesh(marker);
  if (pMarkerParticles) {
    pMarkerParticles->SetLocalTransform(upright, true);
    rm->DrawMesh(pMarkerParticles);
  }
}

void CSarvokCreature::Render(CRenderManager* rm) {
  CGameWorld* w = GetGameWorld();
  CGenericCam* cam = w ? w->GetCurrentCamera() : nullptr;
  // Returning here also skips the marker, inventory, effects and behaviour drawing. Once dead, the
  // player's own fighter is drawn even in first person.
  if (IsLocalPlayerAvatar() && IsAlive() && cam && cam->GetViewMode() == CameraViewMode::FirstPerson) return;
  DrawPointerMarker(rm);
  PinFirstTexture(rm);
  CSphereCollisionObject::Render(rm);
  if (bDrawInventory && pInventory) pInventory->Render(rm);
  DrawEffects(rm);
  if (GetFighterWorldLink().IsAIDisplay(w))
    if (CAIActionScript* script = GetBehaviour()) script->DebugRender(rm);
}
