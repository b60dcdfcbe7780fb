/*
 * Runs a walking creature step by step, from steering input to velocity, collision, animation and
 * drawing. Player input, behaviour scripts and network records write the same input fields;
 * UpdateControls turns these into a heading and desired speeds, UpdateMotion turns the speeds into
 * movement, and ChooseAnimation then picks a clip from the result. The clip feeds back, since a
 * locked action drives the velocity in the next step. The air time, drop and jump time together
 * decide whether the creature counts as grounded, which gates walking, jumping and landing. A
 * creature has to be spawned before it has a mesh, an inventory or an action table.
 */
#include "objects/creature/Creature.h"

#include <algorithm>
#include <cmath>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "core/input/ControlInterface.h"
#include "core/input/InputEvent.h"
#include "core/resource/ResourceCache.h"
#include "core/settings/Settings.h"
#include "objects/items/Inventory.h"
#include "platform/input/KeyState.h"
#include "scene/render/RenderManager.h"
#include "objects/creature/ControlRelease.h"
#include "objects/creature/CreatureShape.h"
#include "objects/items/Item.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "session/Player.h"
#include "session/Radar.h"
#include "session/SessionManager.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "spatial/sweep/SweptQueries.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr int32_t kSpawnOffsetMarker = 55;
constexpr int32_t kEyeMarker = 102;
constexpr int32_t kDeathViewMarker = 103;
constexpr float kWorldBoxMax = 10000.0f;

// n × (v × n), rescaled to the speed v had.
TVector3 ProjectOntoSurface(const TVector3& v, const TVector3& n) {
  const float speed = v.Length();
  TVector3 p = Cross(n, Cross(v, n));
  const float len = p.Length();
  // The cross products strip the part of v along n, which shortens it, so the speed is restored: v
  // (3, 0, 0) on n (0.6, 0, 0.8) gives (1.92, 0, -1.44), then (2.4, 0, -1.8), again of length 3. A
  // v parallel to n leaves almost nothing, and the test avoids dividing by it.
  if (len > 1e-6f) p = p * (speed / len);
  return p;
}

// Caps the length and keeps the direction: (6, 8, 0) with a limit of 5 becomes (3, 4, 0).
TVector3 ShortenTo(const TVector3& v, float most) {
  const float len = v.Length();
  return len > most && len > 0.0f ? v * (most / len) : v;
}

CreatureMeshEffectsHook gMeshEffects = nullptr;

bool InsideBox(const TVector3& p, const TAabb& box) {
  return p.x >= box.min.x && p.y >= box.min.y && p.z >= box.min.z && p.x <= box.max.x && p.y <= box.max.y &&
         p.z <= box.max.z;
}
}  // namespace

// The hook is shared by the whole program and read during a spawn, so creatures spawned before it
// is set don't get its effects.
void SetCreatureMeshEffectsHook(CreatureMeshEffectsHook hook) { gMeshEffects = hook; }

void DrawBoxWireframe(CRenderManager* rm, const TAabb& b, TColor color) {
  const TVector3& lo = b.min;
  const TVector3& hi = b.max;
  // Bits 0, 1 and 2 of k pick the high side in x, y and z: corner 5 is (hi.x, lo.y, hi.z).
  auto corner = [&](int k) { return TVector3(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z); };
  // The twelve edges: the corners one bit apart.
  for (int k = 0; k < 8; ++k)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(k & bit)) rm->DrawLine(corner(k), corner(k | bit), color);
}

CCreature::CCreature() {
  SetNetworkFlags(true, true, true, false, true, true, false);
  inventoryRecord.iKind = kInventoryRecordKind;
  inventoryRecord.pObject = this;
}

CCreature::~CCreature() {
  if (CSessionManager* sm = GetSessionManager(GetGameWorld())) {
    // The radar record holds the addresses of this creature's position and velocity, so it has to
    // leave the map before those members are gone.
    if (bRadarRegistered && sm->GetRadarMap()) sm->GetRadarMap()->Erase(static_cast<uint32_t>(GetObjectId()));
  }
  delete pInventory;
  pInventory = nullptr;
  RemoveControl(*this);
  vActionClips.clear();
}

float CCreature::WorldTime() {
  CGameWorld* w = GetGameWorld();
  return w ? static_cast<float>(w->dGameTime) : 0.0f;
}

// ---------------------------------------------------------------- spawning

void CCreature::Spawn(int meshResource, const TTransform& start) {
  // The cast does no check, so the resource id has to name a mesh.
  SpawnWithMesh(meshResource, static_cast<ShadedMesh*>(GetResource(meshResource)), start);
}

void CCreature::SpawnWithMesh(int meshResource, ShadedMesh* mesh, const TTransform& start) {
  iMeshResource = meshResource;
  TVector3 at = start.origin;
  if (mesh) {
    const int marker = mesh->FindAttributeByType(kSpawnOffsetMarker);
    // Shifts the body so that the marker, not the mesh origin, lands on the start point: a start
    // at z 10 with the marker at z 1 puts the origin at z 9. Yaw plays no part in the shift.
    if (marker >= 0) at = at - mesh->vAttributes[static_cast<size_t>(marker)].transform.origin;
  }
  // A repeated spawn keeps the inventory it has, which also keeps inventoryRecord from being
  // listed twice in vReactions.
  if (!pInventory) {
    pInventory = new CInventory;
    pInventory->SetOwner(this, 100.0f);
    inventoryRecord.pForward = nullptr;
    vReactions.push_back(&inventoryRecord);
  }
  // Only the yaw of the start placement survives, taken from where its first row points in the
  // ground plane; a row of (0, 1, 0) gives a heading of pi / 2. The body itself is set upright.
  fHeading = std::atan2(start.rot.rows[0].y, start.rot.rows[0].x);
  TTransform body = TTransform::Identity();
  body.origin = at;
  // The z of a unit normal is the cosine of the slope angle, so this yields rise over run: 0.7071
  // means 45 degrees and a slope of 1.
  const float slope = std::tan(std::acos(movementParams.fWalkableNormalZ));
  Init(body, TVector3(0, 0, 0), -1.0f, mesh, 0.001f, 0.0f, slope, 100.0f);

  fPitch = 0.0f;
  iMovementMode = 0;
  fForwardInput = fSideInput = fTurnRate = fPitchRate = 0.0f;
  fDesiredForward = fDesiredSide = 0.0f;
  bJumpRequested = bUseItem = false;
  // With -1, IsGrounded can hold even at world time 0, as 0 - (-1) exceeds 0.4, and the jump and
  // landing triggers stay silent until a real time is stored.
  fJumpTime = fLandingTime = -1.0f;
  fStuckTime = 0.0f;
  fDeathTime = FLT_MAX;
  vLastPosition.Set(0, 0, 0);
  // Starts the creature as if it had long been falling, so it isn't grounded until a first contact
  // sets fAirTime to zero.
  fAirTime = 10.0f;
  fMaxDrop = 10.0f;
  fFallStartHeight = transform.origin.z + 10.0f;
  BuildActionTable();
  if (gMeshEffects && pMeshInstance) {
    gMeshEffects(*this, pMeshInstance);
    // The effects may have added child instances with clips of their own.
    BuildActionTable();
  }
}

void CCreature::BuildActionTable() {
  vActionClips.clear();
  const AnimationClipTable* table = pMeshInstance ? pMeshInstance->pClipTable : nullptr;
  // The index in the table is the action id, so an action without a clip still takes a slot,
  // holding null.
  for (int id = 0; id < CreatureAction::Count; ++id)
    vActionClips.push_back(table ? table->FindClip(GetCreatureActionName(id)) : nullptr);
}

void CCreature::SetMovementMode(int mode) {
  // The mode indexes the speed table, so a value out of range is ignored and the old mode stays.
  if (mode >= 0 && mode < CreatureMode::Count) iMovementMode = mode;
}

// ---------------------------------------------------------------- step

void CCreature::Update(float dt) {
  // A dead creature gets no script or control step but still goes through the motion below, so it
  // can go on falling.
  if (IsAlive()) {
    if (CAIActionScript* script = GetBehaviour()) {
      // Scripts have to repeat their commands each step; one that gives none leaves the creature
      // without steering input.
      ClearSteering();
      script->Update(dt);
    }
    UpdateControls(dt);
  }
  if (pInventory) pInventory->Update(dt);
  UpdateMotion(dt);
  // The body stays upright; the mesh carries the yaw as its offset, on top
  // of its placement. Drawing places the mesh at the upright body again: a
  // yaw written into the placement would be lost at every frame, the body
  // drawn facing one way and steered by a heading it has not got.
  if (pMeshInstance) {
    TTransform yaw;
    yaw.rot = CreatureYawMatrix(fHeading);
    yaw.origin.Set(0, 0, 0);
    pMeshInstance->SetLocalTransform(transform, true);
    pMeshInstance->SetAnimatedTransform(yaw, false);
  }
  // Runs after the motion so that it sees this step's velocity and ground contact. SteerVelocity
  // therefore works with the clip chosen one step earlier.
  ChooseAnimation(dt);
  if (pMeshInstance) pMeshInstance->AdvanceOperations(dt);
  UpdateEffects(dt);
}

void CCreature::UpdateControls(float dt) {
  CGameWorld* w = GetGameWorld();
  // For other creatures the inputs and rates stay as a script or a network record left them; the
  // heading and speed code below is shared.
  if (w && IsLocalPlayerAvatar()) {
    CControlInterface* input = w->GetInputManager();
    if (input && input->IsPaused()) {
      fForwardInput = fSideInput = 0.0f;
      fTurnRate = fPitchRate = 0.0f;
    } else if (input) {
      float turn = input->GetActionValue(30) - input->GetActionValue(29);
      float pitch = input->GetActionValue(27) - input->GetActionValue(28);
      const CSettings* settings = GetCurrentSettings();
      if (settings && settings->control.uInvertMouse) pitch = -pitch;
      const float e = movementParams.fLookExponent;
      // The power is taken of the magnitude and the sign put back, because a negative base with a
      // fractional exponent gives NaN. With an exponent of 2, -0.5 becomes -0.25, so small
      // movements turn more gently.
      if (e != 1.0f) {
        turn = std::copysign(std::pow(std::fabs(turn), e), turn);
        pitch = std::copysign(std::pow(std::fabs(pitch), e), pitch);
      }
      // Limits how far the rates may move towards the input in one step: with a slew of 10 and dt
      // of 0.02, a rate of 0 reaches at most 0.2.
      const float turnStep = movementParams.fTurnSlew * dt, pitchStep = movementParams.fPitchSlew * dt;
      fTurnRate += std::clamp(turn - fTurnRate, -turnStep, turnStep);
      fPitchRate += std::clamp(pitch - fPitchRate, -pitchStep, pitchStep);
    }
  }
  fHeading -= fTurnRate * movementParams.fTurnSpeed * dt;
  // The range is applied to the unwrapped heading; only afterwards is it brought into 0 to 2 pi.
  fHeading = std::clamp(fHeading, fHeadingCentre - fHeadingHalfRange, fHeadingCentre + fHeadingHalfRange);
  // fmod keeps the sign of its input, so whole turns are added first: -0.1 ends up as about 6.18.
  if (fHeading < 0.0f) fHeading += 10.0f * kTwoPi;
  fHeading = std::fmod(fHeading, kTwoPi);
  fPitch = std::clamp(fPitch + fPitchRate * movementParams.fPitchSpeed * dt, movementParams.fMinPitch,
                      movementParams.fMaxPitch);
  UpdateSpeeds();
  if (bUseItem && pInventory && pInventory->GetSelectedItem()) {
    pInventory->UseSelectedItem();
    // The selection is read again because using an item may change it. An automatic item keeps the
    // request alive for the next step; another kind is used once per press.
    CItem* item = pInventory->GetSelectedItem();
    bUseItem = item && item->bAutomatic;
  } else {
    bUseItem = false;
  }
}

void CCreature::UpdateSpeeds() {
  float f = fForwardInput, s = fSideInput;
  // Without this limit, full forward and full side input together would move faster than either
  // alone.
  LimitToUnitDisc(f, s);
  const float* speeds = movementParams.speeds[iMovementMode];
  // Side input is positive to the right while the desired side speed is positive to the left,
  // hence the minus: input 1 at speed 4 gives -4. Forward and backward have speeds of their own in
  // slots 0 and 1.
  fDesiredSide = -s * speeds[2];
  fDesiredForward = f > 0.0f ? f * speeds[0] : f * speeds[1];
}

bool CCreature::IsGrounded() const {
  // Contact may be lost for under 0.02 s, or over a height change under 0.05, without the creature
  // counting as airborne, which bridges small bumps. For 0.4 s after a jump the answer is false
  // even on contact, or the walking code would cancel the upward speed.
  return (fMaxDrop < 0.05f || fAirTime < 0.02f) && WorldTime() - fJumpTime > 0.4f;
}

void CCreature::UpdateMotion(float dt) {
  const TVector3 d = transform.origin - vLastPosition;
  // Counts as moved once it is 0.01 units from the last stored position. That position is updated
  // only then, so a slow creep adds up instead of reading as stuck.
  if (Dot(d, d) >= 0.0001f) {
    fStuckTime = 0.0f;
    vLastPosition = transform.origin;
  } else {
    fStuckTime += dt;
  }
  SteerVelocity(dt);
  ApplyAcceleration(TVector3(0, 0, -1), movementParams.fGravity, dt);
  const bool wasGrounded = IsGrounded();
  // Has to be read before the collision, since a contact resets fAirTime to zero below and the
  // length of the fall would be lost.
  const bool longAir = fAirTime >= kLongAirTime;
  if (COctree* octree = GetOctree()) {
    CollideWithWorld(octree, dt);
  } else {
    transform.origin += vVelocity * dt;
    pContactObject = nullptr;
  }
  const bool contact = pContactObject != nullptr;
  // Ground too steep to walk on takes steering away, but only until the creature has been stuck
  // for kStuckSlideTime; after that it may steer and jump its way out.
  bSliding = contact && contactHit.normal.z < movementParams.fWalkableNormalZ && fStuckTime < kStuckSlideTime;
  if (contact) {
    fAirTime = 0.0f;
  } else {
    // Zero air time here means the previous step had contact, so this is the step that leaves the
    // ground and the measurement starts from this height.
    if (fAirTime == 0.0f) {
      fFallStartHeight = transform.origin.z;
      fMaxDrop = 0.0f;
    }
    fAirTime += dt;
    // Height gained counts as well as height lost: rising 2 units above the starting point records
    // 2.
    fMaxDrop = std::max(fMaxDrop, std::fabs(fFallStartHeight - transform.origin.z));
  }
  // The landing is stamped only on the change from airborne to grounded, after both a long time in
  // the air and a large enough height change.
  if (!wasGrounded && IsGrounded() && longAir && fMaxDrop > kHardLandingDrop) fLandingTime = WorldTime();
}

void CCreature::SteerVelocity(float dt) {
  // Leaves before the jump code too, so a sliding creature neither steers nor jumps.
  if (bSliding) return;
  float most = movementParams.fGroundAcceleration * dt;
  // Starting from the present velocity means that when no case below applies, as in falling, the
  // difference is zero and steering changes nothing.
  TVector3 target = vVelocity;
  const int action = GetCurrentAction();
  const float clipTime = GetCurrentClipTime();
  const TMatrix yaw = CreatureYawMatrix(fHeading);
  const TVector3 local(fDesiredForward, fDesiredSide, 0.0f);
  const TVector3 world = yaw.rows[0] * local.x + yaw.rows[1] * local.y;
  // A locked action replaces the player's or script's wishes with its own velocity, still reached
  // within the ground acceleration limit.
  if (IsSpecialAction(action, clipTime)) {
    GetActionDisplacement(target, action, clipTime);
    if (!ActionSetsVerticalSpeed(action, clipTime)) target.z = vVelocity.z;
  } else if (IsGrounded()) {
    target = pContactObject ? ProjectOntoSurface(world, contactHit.normal) : world;
    // Walking aims along the ground but not upwards: (2.4, 0, 1.8) becomes (2.4, 0, 0). Downhill
    // the negative z stays, so the creature keeps to the slope.
    if (target.z > 0.0f) target.z = 0.0f;
  } else if (vVelocity.z >= 0.0f && movementParams.bAirControl && (fDesiredForward != 0.0f || fDesiredSide != 0.0f)) {
    // Air control applies only while rising and with some input; the vertical speed is carried
    // over so that steering doesn't alter the arc's height.
    most = movementParams.fAirAcceleration * dt;
    target = world;
    target.z = vVelocity.z;
  }
  vVelocity += ShortenTo(target - vVelocity, most);

  if (!bJumpRequested) return;
  // An early return leaves the request set, so a jump asked for in the air happens on landing
  // unless the key is released first. A creature stuck long enough may jump without ground.
  if (!IsGrounded() && fStuckTime <= kStuckSlideTime) return;
  if (IsSpecialAction(action, clipTime) || !IsAlive()) return;
  bJumpRequested = false;
  // This stamp makes IsGrounded false at once, which stops a second jump in the next step.
  fJumpTime = WorldTime();
  const float jump = movementParams.fJumpSpeed;
  // A rising creature is topped up to the jump speed, others get it added. With a jump speed of 5,
  // 2 becomes 5, 7 stays 7 and -1 becomes 4.
  vVelocity.z += vVelocity.z > 0.0f ? std::max(0.0f, jump - vVelocity.z) : jump;
}

bool CCreature::IsSpecialAction(int action, float) { return IsLockedCreatureAction(action); }

// Answering false would make SteerVelocity keep the current vertical speed during a locked action
// instead of the action's own.
bool CCreature::ActionSetsVerticalSpeed(int, float) { return true; }

void CCreature::GetActionDisplacement(TVector3& out, int action, float clipTime) {
  out.Set(0, 0, 0);
  // The result is a velocity. Locked actions other than the two rolls hold the creature still.
  if (action != CreatureAction::RollLeft && action != CreatureAction::RollRight) return;
  const AnimationClip* clip = vActionClips.size() > static_cast<size_t>(action) ? vActionClips[action] : nullptr;
  // Without a clip the factor is 0, so t is 0, k is 1 and the roll speed comes out as zero.
  const float inv = clip ? clip->fInvLength : 0.0f;
  const float t = std::clamp(clipTime * inv, 0.0f, 1.0f);
  // k runs from 1 to -1 over the clip, so the speed starts and ends at zero and peaks halfway. At
  // a quarter of the clip k is 0.5 and the speed is 1 - 0.0625 = 0.9375 of the crouching side
  // speed.
  const float k = 2.0f * (0.5f - t);
  const float speed = (1.0f - k * k * k * k) * movementParams.speeds[CreatureMode::Crouch][2];
  const TMatrix yaw = CreatureYawMatrix(fHeading);
  const TVector3 world = yaw.rows[1] * (action == CreatureAction::RollLeft ? speed : -speed);
  out = pContactObject ? ProjectOntoSurface(world, contactHit.normal) : world;
}

// ---------------------------------------------------------------- animation

int CCreature::GetCurrentAction() {
  if (!pMeshInstance) return 0;
  const AnimationClip* clip = pMeshInstance->operations.GetCurrentClip();
  if (!clip) return 0;
  // The action is recognised by its clip, so if two actions share one, the lower id is reported.
  // No match reads as action 0.
  for (size_t i = 0; i < vActionClips.size(); ++i)
    if (vActionClips[i] == clip) return static_cast<int>(i);
  return 0;
}

float CCreature::GetCurrentClipTime() { return pMeshInstance ? pMeshInstance->operations.GetClipTime() : 0.0f; }

float CCreature::GetActionClipLength(int action) {
  if (action < 0 || static_cast<size_t>(action) >= vActionClips.size() || !vActionClips[action]) return 0.0f;
  return vActionClips[action]->fLength;
}

void CCreature::PlayAction(int action, float startTime) {
  // Ids also arrive in network records, so a bad id or a missing clip is ignored and the current
  // animation goes on.
  if (!pMeshInstance || action < 0 || static_cast<size_t>(action) >= vActionClips.size()) return;
  const AnimationClip* clip = vActionClips[action];
  if (!clip) return;
  pMeshInstance->PlayAnimation(clip, startTime, 0.2f, true, nullptr, 1.0f);
}

void CCreature::ChooseAnimation(float) {
  const int current = GetCurrentAction();
  const float clipTime = GetCurrentClipTime();
  const bool finished = clipTime >= GetActionClipLength(current);
  auto playing = [&](int a) { return current == a; };
  if (IsSpecialAction(current, clipTime) && !finished) return;
  const float planar = std::fabs(vVelocity.x) + std::fabs(vVelocity.y);
  const bool inAirClip = current >= 24 && current <= 27;
  if (!IsGrounded()) {
    if (!inAirClip && vVelocity.z > 0.0f) {
      PlayAction(planar > 2.0f ? CreatureAction::Jump : CreatureAction::JumpStand, 0.0f);
      return;
    }
    // Clips 24 and 25 run to their end before a fall clip replaces them; 26 and 27 hold until the
    // ground is reached.
    if (((current == 24 || current == 25) && !finished) || current == 26 || current == 27) return;
    PlayAction(planar > 2.0f ? CreatureAction::Fall : CreatureAction::FallStand, 0.0f);
    return;
  }
  enum { kNone, kLeft, kRight, kForward, kBack, kTurnLeft, kTurnRight } dir = kNone;
  if (fDesiredForward != 0.0f || fDesiredSide != 0.0f) {
    // On a tie the side movement wins, so an exact diagonal shows a sidestep.
    if (std::fabs(fDesiredSide) >= std::fabs(fDesiredForward))
      dir = fDesiredSide > 0.0f ? kLeft : kRight;
    else
      dir = fDesiredForward > 0.0f ? kForward : kBack;
  } else if (fTurnRate > 0.5f) {
    dir = kTurnLeft;
  } else if (fTurnRate < -0.5f) {
    dir = kTurnRight;
  }
  // Being grounded with an in-air clip still running marks the landing, which takes priority over
  // gait and crouch.
  if (inAirClip) {
    PlayAction(planar > 2.0f ? CreatureAction::Land : CreatureAction::LandStand, 0.0f);
    return;
  }
  bool skipToMode = false;
  if (current >= 19 && current <= 22 && iMovementMode != CreatureMode::Crouch) {
    if (dir != kNone) {
      skipToMode = true;
    } else {
      // If the crouch was still going down, getting up begins at the mirrored point: 0.3 s into a
      // 0.8 s crouch clip starts at 0.5 s, so the body rises from about where it was.
      const float start =
          current == CreatureAction::Crouch ? GetActionClipLength(CreatureAction::Crouch) - clipTime : 0.0f;
      PlayAction(CreatureAction::GetUp, start);
      return;
    }
  }
  if (!skipToMode && (current == 23 || current == 28 || current == 29) && !finished) return;
  if ((current == 67 || current == 68) && !finished) return;
  if (clipTime < 0.0f) return;
  // A new gait takes over the clip time of the old one, which keeps the stride from restarting on
  // every change of direction or speed. Standing and turning clips start from zero.
  auto gait = [&](int a) {
    if (!playing(a)) PlayAction(a, clipTime);
  };
  auto still = [&](int a) {
    if (!playing(a)) PlayAction(a, 0.0f);
  };
  if (iMovementMode == CreatureMode::Crouch) {
    if (current < 19 || current > 22) {
      const float start =
          current == CreatureAction::GetUp ? GetActionClipLength(CreatureAction::GetUp) - clipTime : 0.0f;
      PlayAction(CreatureAction::Crouch, start);
    } else if (dir == kLeft || dir == kRight) {
      const int roll = dir == kLeft ? CreatureAction::RollLeft : CreatureAction::RollRight;
      // Holding the side input repeats the roll, since a finished clip is started again.
      if (!playing(roll) || finished) PlayAction(roll, 0.0f);
    } else if (!(current == CreatureAction::Crouch && !finished)) {
      still(CreatureAction::CrouchIdle);
    }
    return;
  }
  // Rows are the movement modes 0 to 2, columns forward, back, left and right. Crouch has returned
  // above, so it doesn't need a row.
  static const int kGaits[3][4] = {{3, 4, 5, 6}, {11, 12, 13, 14}, {15, 16, 17, 18}};
  const int* g = kGaits[iMovementMode];
  switch (dir) {
    case kNone: still(CreatureAction::Idle); break;
    case kForward: gait(g[0]); break;
    case kBack: gait(g[1]); break;
    case kLeft: gait(g[2]); break;
    case kRight: gait(g[3]); break;
    case kTurnLeft: still(CreatureAction::TurnLeft); break;
    case kTurnRight: still(CreatureAction::TurnRight); break;
  }
}

// ---------------------------------------------------------------- placement and view

void CCreature::PlaceAt(const TTransform& t) {
  fHeading = std::atan2(t.rot.rows[0].y, t.rot.rows[0].x);
  TTransform upright = t;
  upright.rot.SetIdentity();
  SetTransform(upright);
  // As after a spawn, the creature counts as airborne until it touches something, so contact from
  // the old place doesn't carry over.
  fAirTime = 10.0f;
  fMaxDrop = 10.0f;
  fFallStartHeight = t.origin.z + 10.0f;
}

void CCreature::ClearMovement() {
  bUseItem = false;
  fForwardInput = fSideInput = 0.0f;
  bJumpRequested = false;
}

TTransform* CCreature::GetWorldTransform() {
  if (pMeshInstance) {
    // Callers get a pointer to one shared cache that the next call overwrites; copy the value to
    // keep it.
    tWorldCache = pMeshInstance->GetWorldTransform();
  } else {
    tWorldCache.rot = CreatureYawMatrix(fHeading);
    tWorldCache.origin = transform.origin;
  }
  return &tWorldCache;
}

TVector3* CCreature::GetPosition(TVector3* out) {
  *out = GetWorldTransform()->origin;
  return out;
}

void CCreature::GetViewTransform(TTransform& out) {
  out = *GetWorldTransform();
  ShadedMesh* mesh = pMeshInstance ? pMeshInstance->GetMesh() : nullptr;
  int eye = mesh ? mesh->FindAttributeByType(kEyeMarker) : -1;
  if (eye >= 0) {
    pMeshInstance->GetWorldTransform().Compose(out, mesh->vAttributes[static_cast<size_t>(eye)].transform);
  } else if (pMeshInstance) {
    // If the creature's own mesh has no eye marker, the first child mesh that has one supplies the
    // eye.
    for (const MeshChildEntry& child : pMeshInstance->GetChildren()) {
      CMeshInstance* instance = child.pInstance;
      ShadedMesh* m = instance ? instance->GetMesh() : nullptr;
      const int a = m ? m->FindAttributeByType(kEyeMarker) : -1;
      if (a < 0) continue;
      instance->GetWorldTransform().Compose(out, m->vAttributes[static_cast<size_t>(a)].transform);
      break;
    }
  }
  // Pitch about the eye's own side axis.
  TMatrix pitched;
  TMatrix::AxisAngleMatrix(pitched, out.rot.rows[1], fPitch);
  const TMatrix eyeRot = out.rot;
  eyeRot.MultiplyInto(out.rot, pitched);

  CGameWorld* w = GetGameWorld();
  CGenericCam* cam = w ? w->GetCurrentCamera() : nullptr;
  if (cam) {
    // The weight is the share of the eye's own rotation; the rest stays with the camera's present
    // one. A field of view at half of fViewBlendFov halves the weight, so a zoomed view follows
    // more slowly and smoothly.
    const float weight = std::clamp(cam->view.fov / movementParams.fViewBlendFov, 0.0f, 1.0f) *
                         movementParams.fViewBlendWeight;
    const TMatrix mine = out.rot;
    InterpolateRotation(out.rot, cam->view.view.rot, mine, weight);
  }
  const int death = mesh ? mesh->FindAttributeByType(kDeathViewMarker) : -1;
  if (!IsAlive() && death >= 0) {
    TTransform deathView;
    pMeshInstance->GetWorldTransform().Compose(deathView, mesh->vAttributes[static_cast<size_t>(death)].transform);
    // The seconds since death serve directly as the angle in radians, so the death view keeps
    // circling about z.
    const float since = WorldTime() - fDeathTime;
    deathView.rot.RotateAboutZ(since);
    deathView.rot.RotateAxisAngle(deathView.rot.rows[1], -0.4f);
    if (since >= 1.0f) {
      out = deathView;
    } else {
      // During the first second the view slides from the eye to the death view: after 0.25 s it is
      // a quarter of the way there.
      const float k = std::max(0.0f, since);
      const TMatrix from = out.rot;
      InterpolateRotation(out.rot, from, deathView.rot, k);
      out.origin = out.origin + (deathView.origin - out.origin) * k;
    }
  }
  COctree* octree = GetOctree();
  if (octree && cam) {
    // Sweeps from a point 1.25 above the mesh origin to the eye and, on a hit with terrain or a
    // collider, pulls the eye back to it. A hit at 0.6 leaves the eye at 60 percent of the way, on
    // the creature's side of the wall.
    TVector3 from;
    (pMeshInstance ? pMeshInstance->GetWorldTransform() : *GetWorldTransform())
        .TransformPoint(from, TVector3(0, 0, 1.25f));
    BeamInfo sweep(from, out.origin, 1.4f * cam->view.near);
    if (octree->IntersectNearest(sweep, nullptr, ObjectFlags::StaticTerrain | ObjectFlags::ColliderObject) &&
        sweep.hit.t >= 0.0f && sweep.hit.t <= 1.0f)
      out.origin = from + (out.origin - from) * sweep.hit.t;
  }
}

// ---------------------------------------------------------------- AI commands

void CCreature::ClearSteering() {
  // The desired speeds are cleared as well here, while Stop leaves them for UpdateSpeeds to
  // recompute from the zeroed inputs.
  fDesiredForward = fDesiredSide = 0.0f;
  fForwardInput = fSideInput = 0.0f;
  fTurnRate = fPitchRate = 0.0f;
}

void CCreature::Stop() { fForwardInput = fSideInput = fTurnRate = fPitchRate = 0.0f; }

void CCreature::LookLeft() {
  if (iMovementMode != CreatureMode::Crouch) PlayAction(CreatureAction::LookLeft, 0.0f);
}

void CCreature::LookRight() {
  if (iMovementMode != CreatureMode::Crouch) PlayAction(CreatureAction::LookRight, 0.0f);
}

void CCreature::MoveToward(const TVector3& point, float, float speedFactor, float tolerance) {
  float d = std::fabs(point.x - transform.origin.x) + std::fabs(point.y - transform.origin.y);
  // Arrival needs the point inside the creature's box too, so a point close in plan but on another
  // floor doesn't count.
  if (d < tolerance && InsideBox(point, box)) {
    fForwardInput = fSideInput = 0.0f;
    return;
  }
  // Below one unit the divisor stays at 1, which avoids a division by zero and makes the input
  // fade as the point gets near.
  d = std::max(d, 1.0f);
  TVector3 local;
  GetWorldTransform()->InverseTransformPoint(local, point);
  fForwardInput = local.x * speedFactor / d;
  // Local y grows to the left, side input to the right. Facing a point 3 ahead and 4 to the left
  // along the world axes, d is 7 and the inputs are 3/7 and -4/7 at factor 1.
  fSideInput = -local.y * speedFactor / d;
}

void CCreature::MoveBy(const TVector3& offset, float, float speedFactor) {
  TVector3 local;
  GetWorldTransform()->InverseTransformVector(local, offset);
  fForwardInput = local.x * speedFactor;
  fSideInput = local.y * speedFactor;
}

void CCreature::TurnToward(const TVector3& point, float) {
  TVector3 local;
  GetWorldTransform()->InverseTransformPoint(local, point);
  // A point straight above or below has no bearing, so the turn rate stays as it was.
  if (local.x == 0.0f && local.y == 0.0f) return;
  // A positive rate lowers the heading, hence the negative factor: a point directly to the left is
  // at pi / 2 and gives -0.5 times the gain. The rate shrinks as the creature comes to face the
  // point.
  fTurnRate = std::atan2(local.y, local.x) * fTurnGain * (-1.0f / kPi);
}

bool CCreature::UseItemAt(int32_t itemType, const TVector3& point) {
  if (!pInventory) return false;
  // The aim is stored first because the item reads it through the inventory when used.
  pInventory->vAimPoint = point;
  pInventory->bAimValid = 1;
  return pInventory->UseItem(itemType) != 0;
}

// ---------------------------------------------------------------- input

void CCreature::HandleInput(const InputEvent& event) {
  const int action = event.iAction;
  // A release arrives as the negated action number, so both signs lead to the same case below.
  const bool press = action >= 0;
  const float v = event.fValue;
  switch (press ? action : -action) {
    case 19:
      // A release clears the input only if it still points this way. Pressing back while forward
      // is held and then letting go of forward keeps the creature going back.
      if (press) fForwardInput = v;
      else if (fForwardInput > 0.0f) fForwardInput = 0.0f;
      break;
    case 20:
      if (press) fForwardInput = -v;
      else if (fForwardInput < 0.0f) fForwardInput = 0.0f;
      break;
    case 21:
      if (press) fSideInput = -v;
      else if (fSideInput < 0.0f) fSideInput = 0.0f;
      break;
    case 22:
      if (press) fSideInput = v;
      else if (fSideInput > 0.0f) fSideInput = 0.0f;
      break;
    case 31:
      if (bCanJump) bJumpRequested = press;
      break;
    case 37:
    case 38:
    case 39: {
      // Releasing a mode key returns to mode 0 only if that mode is still active: with crouch
      // pressed during a run, letting go of run leaves the crouch in place.
      const int mode = 40 - (press ? action : -action);  // 37 crouch, 38 sneak, 39 run
      if (press) iMovementMode = mode;
      else if (iMovementMode == mode) iMovementMode = 0;
      break;
    }
    case 42: bUseItem = press; break;
    case 43:
      if (press && pInventory) pInventory->SelectNext();
      break;
    case 44:
      if (press && pInventory) pInventory->SelectPrevious();
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- events, damage, drawing

float CCreature::GetTriggerValue(int32_t channel) {
  // Despite its name this is true while the creature moves on the ground: UpdateMotion zeroes
  // fStuckTime in a step that covered at least 0.01 units.
  const bool standing = fStuckTime == 0.0f && IsGrounded();
  switch (channel) {
    case 0: return 1.0f;
    case 80: return iMovementMode == 0 && standing ? 1.0f : 0.0f;
    case 81: return iMovementMode == 1 && standing ? 1.0f : 0.0f;
    case 82: return iMovementMode == 2 && standing ? 1.0f : 0.0f;
    case 85: return iMovementMode == 3 && standing ? 1.0f : 0.0f;
    // The jump and landing channels stay on for 0.2 s after their stamp; a negative stamp means it
    // hasn't happened since the spawn.
    case 83: return fJumpTime >= 0.0f && WorldTime() - fJumpTime <= 0.2f ? 1.0f : 0.0f;
    case 84: return fLandingTime >= 0.0f && WorldTime() - fLandingTime <= 0.2f ? 1.0f : 0.0f;
    default: return pMeshInstance ? pMeshInstance->operations.IsInClipMarker(channel) : 0.0f;
  }
}

// GetViewTransform times the move to the death view from this stamp.
void CCreature::OnDestroyed() { fDeathTime = WorldTime(); }

void CCreature::ApplyDamage(float damage) {
  // After death only a value of at least fMaxDamage is taken, so a lower one arriving late in a
  // message is dropped.
  if (!IsAlive() && !(damage >= fMaxDamage)) return;
  SetDamage(damage);
}

void CCreature::Render(CRenderManager* rm) {
  CGameWorld* w = GetGameWorld();
  CGenericCam* cam = w ? w->GetCurrentCamera() : nullptr;
  // The local player's own body would block a first-person view. The return also skips the
  // inventory, the effects and the debug drawing.
  if (IsLocalPlayerAvatar() && IsAlive() && cam && cam->GetViewMode() == CameraViewMode::FirstPerson) return;
  // The step placed the mesh with the yaw; the collision body's upright
  // placement would turn it back to heading 0 until the next step.
  CCollisionObject::Render(rm);
  if (pInventory) pInventory->Render(rm);
  DrawEffects(rm);
  if (!g_bEngineDebugging || !rm) return;
  if (plat::GetAsyncKeyState('O') & plat::kKeyPressedBit) bDebugWireframe = !bDebugWireframe;
  if (!bDebugWireframe) return;
  DrawBoxWireframe(rm, box, TColor(0xFFFF00FFu));
  if (CAIActionScript* script = GetBehaviour()) script->DebugRender(rm);
}

void CCreature::ComputeLocalBounds() {
  CSphereCollisionObject::ComputeLocalBounds();
  if (!pMeshInstance || !pMeshInstance->GetMesh()) return;
  float radius = 0.0f, low = 0.0f, high = 0.0f;
  // Without a mesh or a usable measurement the box from the collision spheres stands; otherwise it
  // is widened to cover the drawn body.
  if (!MeasureCreatureColumn(pMeshInstance, radius, low, high)) return;
  WidenBoxToColumn(localBox, radius, low, high);
}

void CCreature::OnAdded(bool created) {
  CGameObject::OnAdded(created);
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  RadarContactMap* map = sm ? sm->GetRadarMap() : nullptr;
  if (!map) return;
  RadarContactRecord record;
  record.iTeamId = GetOwnerTeamId();
  // The record keeps addresses, not copies, so the radar follows the creature without further
  // updates. The destructor relies on bRadarRegistered to know that the entry must be erased.
  record.pPosition = &transform.origin;
  record.pVelocity = &vVelocity;
  record.iKind = 4;
  record.iVisibility = iRadarMode;
  map->Insert(record, static_cast<uint32_t>(GetObjectId()));
  bRadarRegistered = true;
}

float CCreature::GetUpdatePriority(int32_t viewingPlayerId) {
  CGameWorld* w = GetGameWorld();
  auto* viewer = w ? dynamic_cast<CPlayer*>(w->FindObject(viewingPlayerId)) : nullptr;
  if (!viewer) return 0.0f;
  const TVector3 d = transform.origin - viewer->vViewPosition;
  // Grows with the summed axis distances from the viewer: offsets of 100, 60 and 40 add up to 200
  // and give 1.0.
  return (std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z)) * 0.005f;
}

// ---------------------------------------------------------------- messages

CreatureMotionRecord CCreature::MakeMotionRecord() {
  CreatureMotionRecord r;
  r.vPosition = transform.origin;
  const TVector3& p = r.vPosition;
  // Only logs; the record is still filled and returned. Written as a negated test, it catches NaN
  // as well as positions outside the box.
  if (!(p.x >= 0.0f && p.y >= 0.0f && p.z >= 0.0f && p.x <= kWorldBoxMax && p.y <= kWorldBoxMax &&
        p.z <= kWorldBoxMax))
    DebugPrintf("%s: Error In Current Position! (%f,%f,%f)\n", GetLogName(), p.x, p.y, p.z);
  r.vVelocity = vVelocity;
  r.fHeading = fHeading;
  r.uMode = static_cast<uint8_t>(iMovementMode);
  r.uAction = static_cast<uint8_t>(GetCurrentAction());
  r.fClipTime = GetCurrentClipTime();
  r.fForwardInput = fForwardInput;
  r.fSideInput = fSideInput;
  r.fFallStartHeight = fFallStartHeight;
  r.fMaxDrop = fMaxDrop;
  r.fAirTime = fAirTime;
  return r;
}

void CCreature::ApplyMotionRecord(const CreatureMotionRecord& r) {
  COctree* octree = GetOctree();
  TVector3 at = transform.origin;
  // A position outside the octree's root box is refused and the current one kept, but the rest of
  // the record still applies.
  if (octree && octree->GetRoot() && InsideBox(r.vPosition, octree->GetRoot()->box)) {
    at = r.vPosition;
  } else if (octree) {
    DebugPrintf("CCreature: Error In Position Update! (%f,%f,%f)\n", r.vPosition.x, r.vPosition.y, r.vPosition.z);
  } else {
    at = r.vPosition;
  }
  TTransform placed = transform;
  placed.origin = at;
  // TestPlacement answers whether the spheres there would overlap a mover.
  if (!octree || !TestPlacement(placed, octree)) {
    // PlaceAt takes the heading from the rotation, so the received heading has to be written there
    // first.
    placed.rot = CreatureYawMatrix(r.fHeading);
    PlaceAt(placed);
  } else {
    DebugPrintf("Warning: Inconsistency in position - cannot update right now.\n");
  }
  fHeading = r.fHeading;
  iMovementMode = r.uMode;
  PlayAction(r.uAction, r.fClipTime);
  fForwardInput = r.fForwardInput;
  fSideInput = r.fSideInput;
  vVelocity = r.vVelocity;
  // These follow PlaceAt on purpose, since it resets the fall state to its airborne defaults and
  // would overwrite the received values.
  fFallStartHeight = r.fFallStartHeight;
  fMaxDrop = r.fMaxDrop;
  fAirTime = r.fAirTime;
}

bool CCreature::HandleMessage(int32_t senderConnection, const GameMessage* message) {
  if (!message) return false;
  return HandleMessageBytes(senderConnection, MessageBytes(message), GetMessageSize(message));
}

bool CCreature::HandleMessageBytes(int32_t senderConnection, const uint8_t* bytes, size_t received) {
  // The size is checked before the kind byte is read, so a message that is too short is refused
  // untouched.
  if (!bytes || received < GameMessageLayout::kMinSize) return false;
  const uint8_t kind = bytes[GameMessageLayout::kKind];
  // The inventory's own reader judges its messages; the kinds are ours
  // either way.
  if (kind == 6) {
    if (pInventory) pInventory->HandleUseRequest(senderConnection, bytes, received);
    return true;
  }
  if (kind == 7) {
    if (pInventory) pInventory->ApplyStateRecord(bytes, received);
    return true;
  }
  if (kind < 2 || kind > 5) return false;
  CGameWorld* w = GetGameWorld();
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  CreatureMessageView view;
  if (!ReadCreatureMessage(bytes, received, cache ? cache->GetEntryCount() : 0, view)) return false;
  if (view.uKind == 2 || view.uKind == 3) {
    // The first full state message builds the creature from its mesh id and owner; later ones find
    // collision spheres and only update it.
    if (!HasCollisionSpheres()) {
      TTransform start = TTransform::Identity();
      start.origin = view.motion.vPosition;
      Spawn(view.iMeshResource, start);
      SetOwnerId(view.iOwnerId);
    }
  }
  if (view.bHasMotion) ApplyMotionRecord(view.motion);
  // Damage comes after motion, so a fatal update has already put the body in its final place.
  if (view.bHasDamage) ApplyDamage(view.fDamage);
  return true;
}

GameMessage* CCreature::MakeStateMessage(bool) {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(CreatureMessage::kStateSize) : nullptr;
  if (!m) return nullptr;
  // Carries the owner and mesh id besides motion and damage, which lets a receiver without the
  // creature spawn it.
  WriteCreatureState(MessageBytes(m), GetObjectId(), static_cast<uint32_t>(w->iUpdateCount), GetOwnerId(),
                     iMeshResource, MakeMotionRecord(), fDamage);
  return m;
}

GameMessage* CCreature::MakeControlMessage() {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(CreatureMessage::kControlSize) : nullptr;
  if (!m) return nullptr;
  // Motion only, with no owner, mesh id or damage, so it suits a creature the receiver already
  // has.
  WriteCreatureControl(MessageBytes(m), GetObjectId(), static_cast<uint32_t>(w->iUpdateCount), MakeMotionRecord());
  return m;
}

GameMessage* CCreature::MakeShortUpdate() { return BuildShortUpdate(GetObjectId(), fDamage); }
