/*
 * Runs a wheeled vehicle: set-up from a model, the step of each frame, damage, sounds and drawing.
 * Update fades, reads the controls and steers; Step then collides, gathers forces, steps the
 * wheels and integrates, and the effects follow. Controls travel as plain fields: Steer turns them
 * into wheel angles, locks and boost, Engine into drive torque. A vehicle may own a second
 * CVehicle in pLinked, which it steps, fades and draws and which HitchForces holds to it. Forces
 * gather in the body until IntegrateEuler, so they must be added before that call.
 */
#include "objects/vehicle/Vehicle.h"

#include <cmath>
#include <cstring>

#include "audio/SoundDesc.h"
#include "audio/SoundMan.h"
#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "core/resource/ResourceCache.h"
#include "objects/WorldClock.h"
#include "objects/body/BodySounds.h"
#include "objects/creature/ControlRelease.h"
#include "objects/items/Inventory.h"
#include "objects/items/Item.h"
#include "objects/types/ItemTypeRegistry.h"
#include "physics/wheel/Wheel.h"
#include "platform/PlatformRandom.h"
#include "platform/input/KeyState.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "session/Radar.h"
#include "session/SessionManager.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"

namespace {

VehicleHooks g_hooks;
const VehicleParamBlock g_defaultParams;

constexpr float kFadeInTime = 2.0f;
constexpr float kMaxGroundSpeed = 45.0f;

// Prefers the world's stored value and otherwise inverts dt: 0.04 gives 25. A dt of 0 or less
// gives 0 instead of a division by zero.
float WorldInverseStep(float dt) {
  CGameWorld* w = GetGameWorld();
  if (w && w->fInverseStep > 0.0f) return w->fInverseStep;
  return dt > 0.0f ? 1.0f / dt : 0.0f;
}

// Matches three spellings only; "PropEller" is not found. A null name gives false.
bool NameHasPropeller(const char* name) {
  return name && (std::strstr(name, "propeller") || std::strstr(name, "Propeller") || std::strstr(name, "PROPELLER"));
}

}  // namespace

void SetVehicleHooks(const VehicleHooks& hooks) { g_hooks = hooks; }
const VehicleHooks& GetVehicleHooks() { return g_hooks; }

// The current fields are written to an image and the stored bytes laid over it, so a short block
// changes only what it reaches: 8 bytes replace fScale and uCondition and leave the other six
// fields alone. Null data changes nothing.
void VehicleActuator::Read(const uint8_t* data, size_t length) {
  uint8_t image[kStoredSize];
  WriteF32(image, fScale);
  WriteU32(image + 4, uCondition);
  WriteU32(image + 8, uEffect);
  WriteU32(image + 12, uKind);
  WriteF32(image + 16, fLowerBound);
  WriteF32(image + 20, fUpperBound);
  WriteF32(image + 24, fLiftOffset);
  WriteF32(image + 28, fThrottleOffLift);
  if (data) std::memcpy(image, data, length < kStoredSize ? length : kStoredSize);
  fScale = ReadF32(image);
  uCondition = ReadU32(image + 4);
  uEffect = ReadU32(image + 8);
  uKind = ReadU32(image + 12);
  fLowerBound = ReadF32(image + 16);
  fUpperBound = ReadF32(image + 20);
  fLiftOffset = ReadF32(image + 24);
  fThrottleOffLift = ReadF32(image + 28);
}

CVehicle::CVehicle() {
  SetNetworkFlags(true, false, true, true, true, true, false);
  inventoryRecord.iKind = kInventoryRecordKind;
  // The record points back at this vehicle, which therefore has to stay at its address.
  inventoryRecord.pObject = this;
  ClearControls();
}

CVehicle::~CVehicle() {
  vWheels.clear();
  pInventory.reset();
  CGameWorld* w = GetGameWorld();
  // The playing sound was given the address of body.vPosition in OnAdded, so it is stopped before
  // that memory goes.
  if (iEngineSound >= 0 && w && w->GetSoundManager()) w->GetSoundManager()->StopSound(iEngineSound);
  iEngineSound = -1;
  if (bRadarRegistered) {
    CSessionManager* sm = GetSessionManager(w);
    // The radar record holds pointers to this body's position and velocity and must not outlive
    // them.
    if (sm && sm->GetRadarMap()) sm->GetRadarMap()->Erase(static_cast<uint32_t>(GetObjectId()));
  }
  if (pLinked) {
    COctree* octree = GetOctree();
    // The octree was handed a raw pointer to the linked vehicle, so it is taken out before it is
    // freed.
    if (octree && (pLinked->uObjectFlags & ObjectFlags::InOctree)) octree->Remove(pLinked.get());
    pLinked.reset();
  }
  // The script drives this interface: it goes before the vehicle does.
  SetBehaviour(nullptr);
}

// Falls back to default parameters, so callers need no null test before set-up or when no model
// was found.
const VehicleParamBlock& CVehicle::Params() const { return pModel ? pModel->paramBlock : g_defaultParams; }

// Resets the control inputs only: the steering angle the wheels already have and the boost reserve
// stay as they are.
void CVehicle::ClearControls() {
  fThrottle = fAxis2122 = fAxis3536 = fSteeringInput = fSensitivity = 0.0f;
  fAxis2526 = fAxis2930 = fAxis2728 = 0.0f;
  bFrontLock = bRearLock = false;
  bCondition18 = false;
  bFireRequest = false;
  bBoosting = false;
  bAction40 = bAction41 = false;
}

// ---------------------------------------------------------------- set-up

bool CVehicle::SetupFromType(const TTransform& transform, int32_t vehicleType, bool isLinked,
                             CWheeledVehicleModel* model) {
  // Without a model from the caller, one is looked up by type; the recursive call for the linked
  // vehicle passes its own. A false result can still leave pModel set, when the model was found
  // but the body's set-up failed.
  vWheels.clear();
  iVehicleType = vehicleType;
  bLinked = isLinked;
  if (!model) {
    CGameWorld* w = GetGameWorld();
    CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
    // The type is checked first because the static_cast does no check of its own.
    if (cache && cache->GetResourceType(vehicleType) == kResourceTypeVehicle)
      model = static_cast<CWheeledVehicleModel*>(cache->GetResource(vehicleType));
    if (model && isLinked) model = model->GetLinkedModel();
  }
  pModel = model;
  if (!model) {
    DebugPrintf("CVehicle: no vehicle model for type %d\n", vehicleType);
    return false;
  }
  if (!CBody::SetupFromType(vehicleType, transform, {0, 0, 0}, {0, 0, 0}, 0.0f, model)) return false;
  float* fields[] = {&fMaxDamage,   &fImpactThreshold,  &fValue4,        &fValue5,
                     &fImpactFactor, &fContactThreshold, &fContactFactor, &fInvMaxDamage};
  // The list above follows the order of afValues. Inserting or moving an entry shifts the meaning
  // of those after it, and the count of 8 has to match.
  for (size_t i = 0; i < 8; ++i) *fields[i] = model->damage.afValues[i];

  pInventory = std::make_unique<CInventory>();
  pInventory->SetOwner(this, static_cast<float>(model->further.GetInventoryCapacity()));
  bool listed = false;
  // A repeated set-up of the same vehicle must not list the record twice.
  for (CollisionInfo* r : vReactions) listed = listed || r == &inventoryRecord;
  if (!listed) vReactions.push_back(&inventoryRecord);

  // Made in place, once: the wheels are stepped as one array.
  std::vector<CWheel>(model->vWheels.size()).swap(vWheels);
  // Wheel i takes entry i of the model, and the order matters later: wheels 0 and 1 are treated as
  // the front pair, the last two as the rear pair.
  for (size_t i = 0; i < vWheels.size(); ++i)
    vWheels[i].Attach(this, model->vWheels[i].fRestLength, 0.0f, model->vWheels[i]);

  vPropellers.clear();
  CollectPropellers(pMeshInstance);
  uObjectFlags |= ObjectFlags::CheckCollisionReaction;
  vActuators.clear();
  if (model->pMesh) model->pMesh->CollectAttributesByType(VehicleMeshEntry::kActuator, vActuators);

  const VehicleParamBlock& p = model->paramBlock;
  fBoostCapacity = p.fBoostCapacity;
  fBoost = p.fBoostStart;
  fBoostRegain = p.fBoostRegain;
  fFuel = p.fFuelStart;
  fFuelCapacity = p.fFuelCapacity;
  fFuelUse = p.fFuelUse;
  if (pMeshInstance)
    for (size_t i = 0; i < vWheels.size(); ++i) {
      // Hides the wheel nodes of wheels without bFlagA. PlaceWheelNodes skips the same wheels, so
      // their nodes are not moved either.
      const int node = vWheels[i].params.iWheelNode;
      const auto& children = pMeshInstance->GetChildren();
      if (!vWheels[i].params.bFlagA && node >= 0 && static_cast<size_t>(node) < children.size() &&
          children[static_cast<size_t>(node)].pInstance)
        children[static_cast<size_t>(node)].pInstance->bHidden = 1;
    }
  ClearControls();

  pLinked.reset();
  CWheeledVehicleModel* linked = model->GetLinkedModel();
  ShadedMesh* mesh = model->pMesh;
  const int32_t child = model->GetLinkedChild();
  if (linked && mesh && child >= 0 && static_cast<size_t>(child) < mesh->vChildAttachment.size()) {
    // The child entry names the attribute that places the linked vehicle; an index past the
    // attributes leaves the identity placement.
    const uint32_t a = mesh->vChildAttachment[static_cast<size_t>(child)];
    TTransform placement = TTransform::Identity();
    if (a < mesh->vAttributes.size()) placement = mesh->vAttributes[a].transform;
    vParentHitch = placement.origin;
    vChildHitch.Set(0, 0, 0);
    if (linked->pMesh) {
      const int hitch = linked->pMesh->FindAttributeByType(VehicleMeshEntry::kHitch);
      if (hitch >= 0) vChildHitch = linked->pMesh->vAttributes[static_cast<size_t>(hitch)].transform.origin;
    }
    TTransform at;
    body.transform.Compose(at, placement);
    // The linked vehicle's hitch marker lands on the parent's hitch point.
    TVector3 parentHitchWorld, childHitchWorld;
    body.transform.TransformPoint(parentHitchWorld, vParentHitch);
    at.TransformPoint(childHitchWorld, vChildHitch);
    // Only the origin shifts, the rotation stays. If the parent's hitch is at (0, 0, 1) and the
    // child's lands at (0, 0, 3), the linked vehicle moves by (0, 0, -2).
    at.origin = at.origin + (parentHitchWorld - childHitchWorld);
    pLinked = std::make_unique<CVehicle>();
    // A failed linked set-up drops only the linked vehicle; this one still reports success.
    if (!pLinked->SetupFromType(at, vehicleType, true, linked)) pLinked.reset();
  }
  return true;
}

// Searches the whole tree of children, also below an instance that matched. The pointers are
// borrowed from pMeshInstance, so the list has to be rebuilt when that instance changes, as
// SetupFromType does.
void CVehicle::CollectPropellers(CMeshInstance* instance) {
  if (!instance) return;
  for (const MeshChildEntry& c : instance->GetChildren()) {
    if (!c.pInstance) continue;
    ShadedMesh* m = c.pInstance->GetMesh();
    if (m && NameHasPropeller(m->GetName())) vPropellers.push_back(c.pInstance);
    CollectPropellers(c.pInstance);
  }
}

void CVehicle::OnAdded(bool created) {
  CGameObject::OnAdded(created);
  CGameWorld* w = GetGameWorld();
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  ShadedMesh* mesh = pModel ? pModel->pMesh : nullptr;
  const int names = mesh ? mesh->FindAttributeByType(VehicleMeshEntry::kSoundNames) : -1;
  if (names >= 0) {
    const auto& data = mesh->vAttributes[static_cast<size_t>(names)].vData;
    iEngineSound = FindNamedSound(data.data(), data.size(), "engine", cache);
    iCrashSound = FindNamedSound(data.data(), data.size(), "glass_break", cache);
    iSlideSoundId = FindNamedSound(data.data(), data.size(), "rubber_slide", cache);
    iJoltSound = FindNamedSound(data.data(), data.size(), "shock_jolt", cache);
  }
  CSoundMan* sm = w ? w->GetSoundManager() : nullptr;
  if (sm && cache) {
    // Default files stand in where the mesh named no sound. The slide sound has no default; while
    // it is negative, PlayOnce ignores it.
    if (iEngineSound < 0) iEngineSound = cache->GetIndex("data/sounds/biplane.wav");
    if (iCrashSound < 0) iCrashSound = cache->GetIndex("data/sounds/planecrash.wav");
    if (iJoltSound < 0) iJoltSound = cache->GetIndex("data/sounds/hit_wall.wav");
    if (iEngineSound >= 0 && !GetBehaviour()) {
      ActiveSoundDesc desc(&body.vPosition, nullptr, true, 500.0f, 0, 1.0f, 0);
      // Until here iEngineSound was a cache index; from now on it is what Play returned, the
      // number given to StopSound and GetSoundDesc. The other branches set -1 so that an index is
      // not taken for a playing sound. A vehicle with a behaviour gets no engine sound.
      iEngineSound = sm->Play(iEngineSound, desc);
    } else {
      iEngineSound = -1;
    }
  } else {
    iEngineSound = -1;
  }
  CSessionManager* session = GetSessionManager(w);
  if (RadarContactMap* map = session ? session->GetRadarMap() : nullptr) {
    RadarContactRecord record;
    record.iTeamId = GetTeamId();
    record.pPosition = &body.vPosition;
    record.pVelocity = &body.vVelocity;
    record.iKind = 4;
    record.iVisibility = 0;
    map->Insert(record, static_cast<uint32_t>(GetObjectId()));
    bRadarRegistered = true;
  }
  if (pLinked)
    if (COctree* octree = GetOctree()) octree->Insert(pLinked.get(), 3);
}

// ---------------------------------------------------------------- step

bool CVehicle::AnyWheelOnGround() const {
  for (const CWheel& w : vWheels)
    if (w.pContactObject) return true;
  return false;
}

// Averages the rim speed (spin rate times radius) of the driven wheels, drops the sign and caps it
// at 45. Rear wheels spinning at 20 and 30 with radius 0.5 give 10 and 15, so 12.5. Too few wheels
// for the drive kind give 0.
float CVehicle::GetGroundSpeed() const {
  const int32_t kind = Params().iDriveKind;
  const size_t n = vWheels.size();
  float sum = 0.0f;
  auto spin = [this](size_t i) { return vWheels[i].fSpinRate * vWheels[i].fRadius; };
  if (kind == VehicleDrive::kFront && n >= 2) {
    sum = 0.5f * (spin(0) + spin(1));
  } else if (kind == VehicleDrive::kRear && n >= 2) {
    sum = 0.5f * (spin(n - 2) + spin(n - 1));
  } else if (kind == VehicleDrive::kAll && n >= 4) {
    sum = 0.25f * (spin(0) + spin(1) + spin(n - 2) + spin(n - 1));
  }
  sum = std::fabs(sum);
  return sum > kMaxGroundSpeed ? kMaxGroundSpeed : sum;
}

// The curve is read at an unsigned speed; the direction comes from the throttle's sign, so forward
// and reverse share one curve.
float CVehicle::GetDriveTorque(float groundSpeed) const {
  const VehicleParamBlock& p = Params();
  float t = p.EvaluateTorqueCurve(groundSpeed) * p.fThrustScale * fThrottle;
  if (bBoosting) t *= p.fBoostTorqueFactor;
  return t;
}

// Share of the torque for each front wheel; each rear wheel gets 0.5 minus it, so the four add up
// to 1. Standing still gives 0.1 in front and 0.4 behind, a speed of 15 about 0.25 each, and from
// about 30 on 0.4 in front and 0.1 behind. Reversing counts as standing still.
float CVehicle::FrontShare(float forwardSpeed) {
  float q = forwardSpeed * 0.033333f;
  q = q < 0.0f ? 0.0f : (q > 1.0f ? 1.0f : q);
  return 0.5f * (0.6f * q + 0.2f);
}

void CVehicle::Update(float seconds) {
  fTimeSinceContactSound += seconds;
  FadeStep(seconds);
  if (pLinked) pLinked->FadeStep(seconds);
  if (pInventory) pInventory->Update(seconds);
  if (!IsAlive()) {
    // FadeStep has already run, so this sees the timer of the current frame.
    if (fFadeTimer < 0.0f && GetOwnerId() != -1) RemoveControl();
  } else {
    if (CAIActionScript* script = GetBehaviour()) script->Update(seconds);
    if (IsLocalPlayerAvatar()) {
      CGameWorld* w = GetGameWorld();
      ReadControls(w ? w->GetInputManager() : nullptr, seconds);
    }
    // Steering comes after the script and the input, so it works with this frame's controls.
    Steer(seconds);
  }
  // A destroyed vehicle is still stepped, so it goes on falling and colliding while it fades.
  Step(seconds);
  UpdateEffects(seconds);
  if (pLinked) pLinked->UpdateEffects(seconds);
  WheelEffects(seconds);
  COctree* octree = GetOctree();
  // Only the floor of the octree is checked, and the whole box must be below it: with the floor at
  // -100, a box top at -101 destroys the vehicle.
  if (IsAlive() && octree && octree->GetRoot() && box.max.z < octree->GetRoot()->box.min.z) {
    DebugPrintf("Vehicle: Vehicle ID=%d has exited environment bounds and will be destroyed!\n", GetObjectId());
    OnDestroyed();
  }
}

// One timer serves both fades. A living vehicle counts it up to 2 seconds as it appears; a
// destroyed one counts it down from the value OnDestroyed sets, until it is marked for deletion.
void CVehicle::FadeStep(float dt) {
  if (!IsAlive()) {
    fFadeTimer -= dt;
    if (!(fFadeTimer > 0.0f)) {
      if (!IsDead()) DebugPrintf("CVehicle: Removing Object Completely (ID = %d)!\n", GetObjectId());
      MarkForDeletion();
      return;
    }
    // Four seconds left is full opacity, one second a quarter.
    const float opacity = fFadeTimer * 0.25f;
    if (pMeshInstance) pMeshInstance->SetOpacity(opacity, true);
    for (CWheel& w : vWheels)
      if (w.pMeshInstance) w.pMeshInstance->SetOpacity(opacity, true);
    return;
  }
  if (fFadeTimer < kFadeInTime) {
    fFadeTimer += dt;
    const float opacity = fFadeTimer * 0.5f > 1.0f ? 1.0f : fFadeTimer * 0.5f;
    if (pMeshInstance) pMeshInstance->SetOpacity(opacity, true);
  }
}

void CVehicle::Steer(float dt) {
  const VehicleParamBlock& p = Params();
  // The reserve regains while boosting too, so boosting drains the difference: a regain of 0.25
  // costs 0.75 a second. An empty reserve ends the boost.
  fBoost += dt * fBoostRegain;
  if (bBoosting) fBoost -= dt;
  if (fBoost > fBoostCapacity) fBoost = fBoostCapacity;
  if (fBoost < 0.0f) {
    fBoost = 0.0f;
    bBoosting = false;
  }
  const float speed = ApproxLength(body.vVelocity);
  // Only the local player's steering angle is worked out here; other vehicles keep the angle they
  // have, and it is passed to the wheels below all the same.
  if (IsLocalPlayerAvatar()) {
    const float maxAngle = p.fMaxSteering;
    // Inputs of exactly -1, 1 and 0 turn the wheels gradually, at rates that depend on speed. Any
    // other value is an analogue position and sets the angle directly.
    if (fSteeringInput == -1.0f) {
      fSteeringAngle -= dt * p.GetSteerRate(speed);
      if (fSteeringAngle < -maxAngle) fSteeringAngle = -maxAngle;
    } else if (fSteeringInput == 1.0f) {
      fSteeringAngle += dt * p.GetSteerRate(speed);
      if (fSteeringAngle > maxAngle) fSteeringAngle = maxAngle;
    } else if (fSteeringInput == 0.0f) {
      // The step is limited to the angle left: 0.02 with a step of 0.05 ends at 0 and does not
      // swing to -0.03.
      const float step = dt * p.GetCentringRate(speed);
      if (fSteeringAngle > 0.0f)
        fSteeringAngle = fSteeringAngle > step ? fSteeringAngle - step : 0.0f;
      else if (fSteeringAngle < 0.0f)
        fSteeringAngle = -fSteeringAngle > step ? fSteeringAngle + step : 0.0f;
    } else {
      // The power is taken of the magnitude and the sign put back, since pow of a negative base
      // with a fractional exponent is not a number.
      const float g = std::copysign(std::pow(std::fabs(fSteeringInput), p.fSteerResponseExp), fSteeringInput);
      const float k = (fSensitivity + 1.0f) * 0.5f;
      // Forward speed clamped to 0..1 blends the two exponents, so the full one applies from a
      // speed of 1 on.
      float f = body.transform.rot.rows[0].Dot(body.vVelocity);
      f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
      const float e = p.fSensitivityExpRest + (p.fSensitivityExpFull - p.fSensitivityExpRest) * f;
      // Blends from g * maxAngle at k = 0 to g * fAnalogMinShare at k = 1. With g 0.5, maxAngle
      // 0.6, fAnalogMinShare 0.2, k 0.5 and e 1, the angle is 0.3 + 0.5 * (0.1 - 0.3) = 0.2.
      fSteeringAngle = g * maxAngle + std::pow(k, e) * (g * p.fAnalogMinShare - g * maxAngle);
    }
  }
  if (bFireRequest && iFireType != -1 && pInventory) {
    pInventory->UseItem(iFireType);
    const InventoryRecord* held = pInventory->FindRecord(iFireType);
    CItem* item = held ? GetItemType(iFireType) : nullptr;
    // The record is looked up after the use, so a type no longer held ends the request. An
    // automatic item keeps firing while the request stands; others fire once per request.
    bFireRequest = held && item && item->bAutomatic;
  }
  const size_t n = vWheels.size();
  if (n >= 2) {
    vWheels[0].SetLocked(bFrontLock);
    vWheels[1].SetLocked(bFrontLock);
    vWheels[n - 2].SetLocked(bRearLock);
    vWheels[n - 1].SetLocked(bRearLock);
  }
  // A torque about the forward axis, scaled by mass. It acts when the body is in contact or no
  // wheel touches the ground, so not in ordinary driving on the wheels.
  if (n >= 4 && fAxis2526 != 0.0f && (InContact() || !AnyWheelOnGround()))
    body.AddTorque(body.transform.rot.rows[0] * (body.fMass * fAxis2526 * 16.0f));
  if (n >= 1) vWheels[0].fSteeringAngle = fSteeringAngle;
  if (n >= 2) vWheels[1].fSteeringAngle = fSteeringAngle;
  if (n >= 4 && p.fRearSteering > 0.0f) {
    // The rear pair turns against the front: a share of 0.25 at an angle of 0.4 gives -0.1.
    vWheels[n - 2].fSteeringAngle = -p.fRearSteering * fSteeringAngle;
    vWheels[n - 1].fSteeringAngle = -p.fRearSteering * fSteeringAngle;
  }
}

void CVehicle::StepPhysics(float seconds) {
  // The wheels' suspensions read the body's force accumulator as their
  // load, so gravity and the contact go in first and the wheels are then
  // stepped phase by phase over all of them (each sweep leaves the body
  // out of its own candidates).
  ApplyGravityAndDrag(WorldInverseStep(seconds));
  ResolveContacts(seconds);
  StepWheels(vWheels.data(), vWheels.size(), GetOctree(), seconds);
  // Without the engine a destroyed vehicle still feels gravity, contacts and its wheels, but gets
  // no drive.
  if (IsAlive()) Engine(seconds);
}

void CVehicle::Engine(float dt) {
  const VehicleParamBlock& p = Params();
  CGameWorld* world = GetGameWorld();
  CSoundMan* sm = world ? world->GetSoundManager() : nullptr;
  fFuel -= fFuelUse * fThrottle * dt;
  // An empty tank cuts the throttle and skips actuators, boost push and drive. The engine sound
  // does not come back, since only OnAdded starts it.
  if (fFuel < 0.0f) {
    fFuel = 0.0f;
    fThrottle = 0.0f;
    if (iEngineSound >= 0 && sm) sm->StopSound(iEngineSound);
    iEngineSound = -1;
    return;
  }
  Actuators(dt);
  const float ground = GetGroundSpeed();
  const float torque = GetDriveTorque(ground);
  const TVector3& forward = body.transform.rot.rows[0];
  if (bBoosting) body.AddForce(forward * (p.fBoostPush * p.fThrustScale));
  const bool onGround = AnyWheelOnGround();
  // The handbrake adds yaw in proportion to the steering: half the maximum angle gives half of
  // fHandbrakeYaw.
  if (bRearLock && fSteeringAngle != 0.0f && onGround)
    body.AddTorque(body.transform.rot.rows[2] * -(p.fHandbrakeYaw * fSteeringAngle / p.fMaxSteering));
  // Target pitch of the engine sound. A ground speed of 10 gives 14000 with a wheel on the ground
  // and 16000 in the air under throttle; in the air without throttle it is 10000.
  int target = 10000;
  if (onGround)
    target = 10000 + 400 * static_cast<int>(ground);
  else if (fThrottle != 0.0f)
    target = 10000 + 600 * static_cast<int>(ground);
  // Closes a third of the gap on each call, whatever dt is: from 10000 towards 14000 the first
  // call reaches 11333. Integer division leaves a gap of less than 3 as it is.
  iEngineFrequency += (target - iEngineFrequency) / 3;
  if (iEngineSound >= 0 && sm)
    if (ActiveSoundDesc* desc = sm->GetSoundDesc(iEngineSound)) {
      desc->nFrequency = iEngineFrequency;
      sm->ApplyFrequency(*desc);
    }
  const size_t n = vWheels.size();
  switch (p.iDriveKind) {
    case VehicleDrive::kFront:
      if (n >= 2) {
        vWheels[0].ApplyDriveTorque(0.5f * torque, dt);
        vWheels[1].ApplyDriveTorque(0.5f * torque, dt);
      }
      break;
    case VehicleDrive::kRear:
      if (n >= 2) {
        vWheels[n - 2].ApplyDriveTorque(0.5f * torque, dt);
        vWheels[n - 1].ApplyDriveTorque(0.5f * torque, dt);
      }
      break;
    case VehicleDrive::kAll:
      if (n >= 4) {
        const float w = FrontShare(forward.Dot(body.vVelocity));
        vWheels[0].ApplyDriveTorque(w * torque, dt);
        vWheels[1].ApplyDriveTorque(w * torque, dt);
        vWheels[n - 2].ApplyDriveTorque((0.5f - w) * torque, dt);
        vWheels[n - 1].ApplyDriveTorque((0.5f - w) * torque, dt);
      }
      break;
    default:
      break;
  }
}

void CVehicle::Step(float dt) {
  const RigidPhysicsParams* params = pDesc ? &pDesc->params : nullptr;
  if (params && (AnyWheelOnGround() || InContact()) && fThrottle == 0.0f) {
    // Stops a slow vehicle from creeping without throttle. The vertical speed is kept, so the body
    // can still settle.
    if (body.vVelocity.LengthSquared() < params->fRestSpeedSquared) {
      body.vVelocity.x = 0.0f;
      body.vVelocity.y = 0.0f;
    }
    if (body.vAngularVelocity.LengthSquared() < params->vRestAngular.LengthSquared()) {
      body.vAngularMomentum.z = 0.0f;
      body.vAngularVelocity.z = 0.0f;
    }
  }
  COctree* octree = GetOctree();
  // The pair rests only when both bodies do. Resting skips the collision search alone; forces and
  // integration still run.
  const bool resting = body.bResting && (!pLinked || pLinked->body.bResting);
  if (!resting && octree) {
    CollideWithWorld(octree, dt);
    if (pLinked) pLinked->CollideWithWorld(octree, dt);
  }
  for (CWheel& w : vWheels) w.UpdateTransform(octree);
  StepPhysics(dt);
  if (pLinked) {
    pLinked->StepPhysics(dt);
    // Both bodies have their own forces by now and neither has been integrated, so the hitch
    // compares two poses of the same moment.
    HitchForces();
    pLinked->body.IntegrateEuler(dt);
    pLinked->body.ClearAccumulators();
    // Step is not called on the linked vehicle, so its wheels are brought up to date here; this
    // vehicle's own follow at its next Step.
    for (CWheel& w : pLinked->vWheels) w.UpdateTransform(octree);
  }
  body.IntegrateEuler(dt);
  // Forces count for one step only; left in place they would be applied again in the next one.
  body.ClearAccumulators();
}

void CVehicle::HitchForces() {
  // A damped spring between the two hitch points holds the pair together;
  // each body is then integrated on its own. Its stiffness follows the
  // pair's mobility at the hitch (both masses and both lever arms), so the
  // explicit step at the world's rate stays well inside its stable range.
  CRigidBody& a = body;
  CRigidBody& b = pLinked->body;
  TVector3 pa, pb;
  a.transform.TransformPoint(pa, vParentHitch);
  b.transform.TransformPoint(pb, vChildHitch);
  // The largest absolute entry stands in for the matrix, a cheap measure of how easily the body
  // turns.
  auto largest = [](const TMatrix& m) {
    float v = 0.0f;
    for (const TVector3& r : m.rows) v = std::fmax(v, std::fmax(std::fabs(r.x), std::fmax(std::fabs(r.y), std::fabs(r.z))));
    return v;
  };
  const float w = a.fInverseMass + b.fInverseMass + largest(a.mWorldInverseInertia) * (pa - a.vPosition).LengthSquared() +
                  largest(b.mWorldInverseInertia) * (pb - b.vPosition).LengthSquared();
  CGameWorld* world = GetGameWorld();
  const float dt = world && world->fStep > 0.0f ? world->fStep : 1.0f / 30.0f;
  // With no mobility at all there is nothing to move, and the stiffness below would divide by
  // zero.
  if (!(w > 0.0f)) return;
  // Scaled so that k * w * dt * dt is 0.1 and c * w * dt is 0.4. Two bodies of inverse mass 0.001
  // hitched at their centres give w = 0.002, and at a step of 1/30 about k = 45000 and c = 6000.
  const float k = 0.1f / (w * dt * dt), c = 0.4f / (w * dt);
  const TVector3 f = (pa - pb) * k + (a.GetPointVelocity(pa) - b.GetPointVelocity(pb)) * c;
  // The force pulls the linked vehicle's hitch point towards the parent's, and its opposite acts
  // on the parent, so the pair gains no momentum from the hitch.
  b.ApplyForceAtPoint(f, pb);
  a.ApplyForceAtPoint(f * -1.0f, pa);
}

void CVehicle::PlayOnce(int sound, const TVector3& at) {
  CGameWorld* w = GetGameWorld();
  CSoundMan* sm = w ? w->GetSoundManager() : nullptr;
  // A negative index means the sound was not found, so callers can pass their fields unchecked.
  if (!sm || sound < 0) return;
  ActiveSoundDesc desc = ActiveSoundDesc::ActiveSoundDescAtPoint(at, false, 50.0f, 0, 1.0f, 0);
  sm->Play(sound, desc, -1);
}

void CVehicle::WheelEffects(float dt) {
  CGameWorld* world = GetGameWorld();
  if (vWheels.empty() || !(body.vVelocity.LengthSquared() > 1.0f)) return;
  const bool effects = g_hooks.pfnSpawnRollingEffect || g_hooks.pfnSpawnSlidingEffect;
  // Without either hook the whole method ends here, slide and jolt sounds included.
  if (!effects) return;
  CSoundMan* sm = world ? world->GetSoundManager() : nullptr;
  const float n = static_cast<float>(vWheels.size());
  for (CWheel& w : vWheels) {
    if (!w.pContactObject) continue;
    const TVector3 v = w.GetContactPointVelocity();
    // A non-zero uReserved selects the rolling effect. On other ground the sliding effect needs a
    // contact speed above 1.5 and a movement that does not lead towards the body's centre, which
    // the dot product tests.
    if (w.pGroundMaterial && w.pGroundMaterial->uReserved != 0) {
      if (g_hooks.pfnSpawnRollingEffect) g_hooks.pfnSpawnRollingEffect(&w, v, w.GetSupportedMass(), dt);
    } else if (ApproxLength(v) > 1.5f && (body.vPosition - w.GetCentreWorld()).Dot(v) <= 0.0f) {
      if (g_hooks.pfnSpawnSlidingEffect) g_hooks.pfnSpawnSlidingEffect(&w, v, w.GetSupportedMass(), dt);
      if (sm) {
        // Only drawn with a sound manager: off the game's stream.
        const float draw = static_cast<float>(plat::CosmeticRand());
        // The wheel count makes each wheel's draw harder to pass and a longer dt makes it easier,
        // so the sound's rate depends little on either.
        if (draw * 0.000031f * n < dt) PlayOnce(iSlideSoundId, body.vPosition);
      }
    }
    // The jolt needs a suspension length above 85 percent of the rest length: 0.34 for a rest
    // length of 0.4.
    if (std::fabs(0.85f * w.params.fRestLength) < std::fabs(w.fLength) && sm) {
      const float draw = static_cast<float>(plat::CosmeticRand());
      if (draw * 0.000031f * n < 4.0f * dt) PlayOnce(iJoltSound, body.vPosition);
    }
  }
}

// ---------------------------------------------------------------- damage

void CVehicle::TakeDamage(const IntersectionHit& hit, float amount) {
  // Has to come before the base call, while fDamage is still the total without this hit.
  if (IsAlive() && CrashSoundDue(fDamage, amount)) PlayOnce(iCrashSound, hit.point);
  CBody::TakeDamage(hit, amount);
}

// True when the total passes a multiple of ten: 8 plus 3 does, 11 plus 5 does not. One hit of 25
// still gives a single sound.
bool CVehicle::CrashSoundDue(float damage, float amount) {
  return std::floor((damage + amount) / 10.0f) > std::floor(damage / 10.0f);
}

void CVehicle::OnDestroyed() {
  // Set here as well because destruction need not come from damage: Update also calls this for a
  // vehicle below the octree.
  fDamage = fMaxDamage;
  ClearControls();
  CGameWorld* w = GetGameWorld();
  if (iEngineSound >= 0 && w && w->GetSoundManager()) w->GetSoundManager()->StopSound(iEngineSound);
  iEngineSound = -1;
  fFadeTimer = kFadeOutTime;
  DebugPrintf("CVehicle: Destroying Vehicle! (vehicle ID = %d will remain for %d seconds).\n", GetObjectId(), 4);
}

// The leading :: selects the free function; the plain name would find this member, which takes no
// argument.
void CVehicle::RemoveControl() { ::RemoveControl(*this); }

bool CVehicle::AcceptsCollision(CCollisionObject* other) {
  if (g_hooks.pfnRefusesOwnObject && g_hooks.pfnRefusesOwnObject(other, GetObjectId())) return false;
  return true;
}

float CVehicle::GetTriggerValue(int32_t channel) {
  bool on = false;
  // Channels 40 to 45 are answered here and the rest by CBody. The numbers in bAction40 and
  // bAction41 are not channels: those flags answer 44 and 45.
  switch (channel) {
    case 40: on = bBoosting; break;
    case 41: on = fThrottle > 0.0f; break;
    case 42: on = fThrottle < 0.0f; break;
    case 43: on = bFrontLock || bRearLock; break;
    case 44: on = bAction40; break;
    case 45: on = bAction41; break;
    default: return CBody::GetTriggerValue(channel);
  }
  return on ? 1.0f : 0.0f;
}

// ---------------------------------------------------------------- render

void CVehicle::PlaceWheelNodes() {
  if (!pMeshInstance) return;
  const auto& children = pMeshInstance->GetChildren();
  // An index outside the children gives null, so a wheel without such a node is simply skipped.
  auto node = [&children](int32_t i) -> CMeshInstance* {
    return i >= 0 && static_cast<size_t>(i) < children.size() ? children[static_cast<size_t>(i)].pInstance : nullptr;
  };
  for (size_t i = 0; i < vWheels.size(); ++i) {
    const CWheel& w = vWheels[i];
    if (!w.params.bFlagA) continue;
    const TVector3 centre = w.GetCentreLocal();
    if (CMeshInstance* wheel = node(w.params.iWheelNode)) {
      // Steered about the vertical (a positive angle to the right, as the
      // wheel itself), spun about the axle (its second axis).
      const float cs = std::cos(w.fSteeringAngle), ss = std::sin(w.fSteeringAngle);
      const float cr = std::cos(w.fSpinAngle), sr = std::sin(w.fSpinAngle);
      TTransform steer = TTransform::Identity(), spin = TTransform::Identity();
      steer.rot.rows[0].Set(cs, -ss, 0);
      steer.rot.rows[1].Set(ss, cs, 0);
      spin.rot.rows[0].Set(cr, 0, -sr);
      spin.rot.rows[2].Set(sr, 0, cr);
      TTransform placed;
      steer.Compose(placed, spin);
      // Set after Compose, which writes the whole of placed.
      placed.origin = centre;
      wheel->SetLocalTransform(placed, true);
    }
    if (CMeshInstance* suspension = node(w.params.iSuspensionNode)) {
      TTransform look = TTransform::Identity();
      look.origin = w.params.vMount;
      // The suspension sits at its mount and is turned towards the wheel's centre, so it follows
      // the wheel up and down.
      look.LookAt(centre, false);
      suspension->SetLocalTransform(look, true);
    }
    // An axle joins the two wheels of a pair, tilted with the line between
    // their centres.
    if ((i & 1) == 0 && i + 1 < vWheels.size()) {
      // The even wheel of each pair (0 with 1, 2 with 3) places the axle; a last wheel without a
      // partner has none.
      if (CMeshInstance* axle = node(w.params.iAxleNode)) {
        const TVector3 other = vWheels[i + 1].GetCentreLocal();
        TVector3 side = centre - other;
        const float len = side.Length();
        // Coinciding centres give no direction, so the axle then keeps its pose.
        if (len > 0.0f) {
          side = side * (1.0f / len);
          TTransform t = TTransform::Identity();
          // For a level axle, side (0, 1, 0) gives up (0, 0, 1) and a first row of (1, 0, 0).
          TVector3 up = Cross(TVector3(1, 0, 0), side);
          t.rot.rows[1] = side;
          t.rot.rows[2] = up;
          t.rot.rows[0] = Cross(side, up);
          t.origin = (centre + other) * 0.5f;
          axle->SetLocalTransform(t, true);
        }
      }
    }
  }
}

void CVehicle::Render(CRenderManager* rm) {
  for (CMeshInstance* p : vPropellers) {
    TTransform local = p->GetLocalTransform();
    // A fixed 3 radians about the first axis, with no time step involved.
    const float c = std::cos(3.0f), s = std::sin(3.0f);
    TTransform turn = TTransform::Identity();
    turn.rot.rows[1].Set(0, c, s);
    turn.rot.rows[2].Set(0, -s, c);
    // The turn goes on top of the pose: the propeller keeps its place on
    // the body.
    TTransform out;
    local.Compose(out, turn);
    p->SetOffsetTransform(out, false);
    p->SetOpacityDivisor(10, true);
  }
  // The nodes have to be placed before CBody::Render so that the mesh is drawn with this frame's
  // wheels.
  PlaceWheelNodes();
  CBody::Render(rm);
  // The qualified name calls that base's version directly, not an override in CWheel.
  for (CWheel& w : vWheels) w.CActiveCollisionObject::Render(rm);
  if (pInventory) pInventory->Render(rm);
  if (pLinked) pLinked->Render(rm);
  if (g_bEngineDebugging) {
    const bool held = (plat::GetAsyncKeyState(0x10) & plat::kKeyDownBit) && (plat::GetAsyncKeyState(0x11) & plat::kKeyDownBit) &&
                      (plat::GetAsyncKeyState('M') & plat::kKeyDownBit);
    const float now = WorldClock();
    // Holding the keys flips the view at most once a second instead of on every frame.
    if (held && now - fLastDebugToggle >= 1.0f) {
      bDebugView = !bDebugView;
      fLastDebugToggle = now;
    }
    if (bDebugView && GetBehaviour()) GetBehaviour()->DebugRender(rm);
  }
}
