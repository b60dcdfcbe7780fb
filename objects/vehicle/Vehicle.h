#pragma once
// A body that is driven or flown: wheels on suspension with tyres, an
// engine with a torque curve, fuel and boost, steering with a handbrake,
// actuators that push and turn it from marker points of its mesh, spinning
// propellers, an inventory, engine and crash sounds, and optionally a
// linked second vehicle hitched behind it. The local player drives it
// through the input actions, a behaviour script through its AI control
// interface. Its description is a CWheeledVehicleModel.
#include <cstdint>
#include <memory>
#include <vector>

#include "objects/body/Body.h"
#include "physics/vehicle/WheeledVehicleModel.h"
#include "physics/wheel/Wheel.h"
#include "world/interfaces/AIControlInterface.h"
#include "world/interfaces/ControllableObject.h"

class CControlInterface;
class CInventory;
class CMeshInstance;

// What vehicles ask of the effects layer above them; without an answer the
// wheel effects are skipped.
struct VehicleHooks {
  // A wheel rolling on a rolling surface, and a wheel sliding.
  void (*pfnSpawnRollingEffect)(CActiveCollisionObject* wheel, const TVector3& velocity, float supportedMass,
                                float dt) = nullptr;
  void (*pfnSpawnSlidingEffect)(CActiveCollisionObject* wheel, const TVector3& velocity, float supportedMass,
                                float dt) = nullptr;
  // True for an object of the vehicle's own that it must not collide with
  // (its projectiles, its mines while unarmed).
  bool (*pfnRefusesOwnObject)(CCollisionObject* other, int32_t vehicleId) = nullptr;
};
void SetVehicleHooks(const VehicleHooks& hooks);
const VehicleHooks& GetVehicleHooks();

// The 32-byte data of a type-106 actuator marker.
struct VehicleActuator {
  static constexpr size_t kStoredSize = 32;
  float fScale = 0.0f;
  uint32_t uCondition = 13;  // never
  uint32_t uEffect = 0;
  uint32_t uKind = 0;
  float fLowerBound = 0.0f;
  float fUpperBound = 0.0f;
  float fLiftOffset = 0.0f;
  float fThrottleOffLift = 0.0f;
  // A short block keeps the values it does not reach.
  void Read(const uint8_t* data, size_t length);
};

class CVehicle : public CBody, public CControllableObject, public CAIControlInterface {
public:
  static constexpr int kObjectType = 4;
  static constexpr int32_t kInventoryRecordKind = 11;
  static constexpr float kFadeOutTime = 4.0f;
  // Message kinds.
  static constexpr uint8_t kShortUpdateKind = 4;
  static constexpr uint8_t kControlKind = 5;
  static constexpr size_t kHeaderSize = 80;
  static constexpr size_t kWheelStateSize = 12;

  CVehicle();
  ~CVehicle() override;

  // ---- game object
  void OnAdded(bool created) override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  bool HandleMessageBytes(int32_t senderConnection, const uint8_t* bytes, size_t received);
  GameMessage* MakeStateMessage(bool full) override;
  void Update(float seconds) override;
  void HandleInput(const InputEvent& event) override;
  const char* GetName() const override { return "<Vehicle>"; }
  void TakeDamage(const IntersectionHit& hit, float amount) override;
  void StepPhysics(float seconds) override;

  // ---- rigid part, damage, carrier
  void Render(CRenderManager* rm) override;
  bool AcceptsCollision(CCollisionObject* other) override;
  void OnDestroyed() override;
  float GetTriggerValue(int32_t channel) override;

  // ---- controllable
  GameMessage* MakeControlMessage() override;
  GameMessage* MakeShortUpdate() override;

  // ---- AI control interface
  CInventory* GetInventory() override { return pInventory.get(); }
  TTransform* GetWorldTransform() override { return &body.transform; }
  TVector3* GetPosition(TVector3* out) override {
    *out = body.vPosition;
    return out;
  }
  int32_t GetTeamId() override { return GetOwnerTeamId(); }
  float GetHealthFraction() override { return 1.0f - fDamage / fMaxDamage; }
  float GetRadius() override { return pDesc ? pDesc->sphereTree.radius : 0.0f; }
  TVector3* GetVelocity(TVector3* out) override {
    *out = body.vVelocity;
    return out;
  }
  void Stop() override;
  void MoveToward(const TVector3& target, float seconds, float speedFactor, float tolerance) override;
  void TurnToward(const TVector3& target, float seconds) override;
  bool UseItemAt(int32_t itemType, const TVector3& target) override;
  void HandleCommand(const InputEvent* event) override {
    if (event) HandleInput(*event);
  }

  // model null: the resource of the type (its linked model when isLinked).
  // False (logged) when there is no model or the body refuses it.
  bool SetupFromType(const TTransform& transform, int32_t vehicleType, bool isLinked,
                     CWheeledVehicleModel* model = nullptr);
  void ClearControls();
  void ReadControls(CControlInterface* input, float dt);
  void Steer(float dt);
  void Engine(float dt);
  void Actuators(float dt);
  void Step(float dt);
  // The wheel, suspension and axle child instances follow the wheels.
  void PlaceWheelNodes();
  // Gives up the controlling player: it drops the vehicle, owner id -1.
  void RemoveControl();

  bool AnyWheelOnGround() const;
  float GetGroundSpeed() const;
  // The drive torque of this step before it is split between the wheels.
  float GetDriveTorque(float groundSpeed) const;
  // The share of the drive torque the first two wheels get each (the rear
  // two get 0.5 minus it) for the four-wheel drive at a forward speed.
  static float FrontShare(float forwardSpeed);
  // True when damage + amount reaches a higher multiple of 10 than damage.
  static bool CrashSoundDue(float damage, float amount);
  float ActuatorStrength(const VehicleActuator& a, const TTransform& marker) const;
  void ActuatorEffect(const VehicleActuator& a, const TTransform& marker, float s, float dt);

  CAIActionScript* GetScript() const { return GetBehaviour(); }
  CWheeledVehicleModel* GetModel() const { return pModel; }
  const VehicleParamBlock& Params() const;
  CVehicle* GetLinked() const { return pLinked.get(); }

  CollisionInfo inventoryRecord;
  int32_t iVehicleType = -1;
  CWheeledVehicleModel* pModel = nullptr;
  // Made once per set-up and never resized: StepWheels takes them as one
  // array.
  std::vector<CWheel> vWheels;
  std::vector<int> vActuators;
  std::vector<CMeshInstance*> vPropellers;
  std::unique_ptr<CInventory> pInventory;
  float fBoostCapacity = 0.0f, fBoostRegain = 0.0f, fBoost = 0.0f;
  float fFuel = 0.0f, fFuelCapacity = 0.0f, fFuelUse = 0.0f;
  float fThrottleHoldTime = 100.0f;
  float fThrottle = 0.0f;
  float fAxis2122 = 0.0f;
  float fAxis3536 = 0.0f;
  float fSteeringInput = 0.0f;
  float fSensitivity = 0.0f;
  float fAxis2526 = 0.0f;
  float fAxis2930 = 0.0f;
  float fAxis2728 = 0.0f;
  bool bFrontLock = false, bRearLock = false;
  bool bCondition18 = false;
  bool bFireRequest = false;
  int32_t iFireType = -1;
  bool bBoosting = false;
  bool bAction40 = false, bAction41 = false;
  bool bAnalogThrottle = true;
  float fSteeringAngle = 0.0f;
  int iEngineSound = -1, iCrashSound = -1, iSlideSoundId = -1, iJoltSound = -1;
  int iEngineFrequency = 10000;
  std::unique_ptr<CVehicle> pLinked;
  TVector3 vParentHitch{0, 0, 0};
  TVector3 vChildHitch{0, 0, 0};
  float fLastHeading = 0.0f;
  bool bLinked = false;
  bool bDebugView = false;
  float fLastDebugToggle = -10.0f;

private:
  void CollectPropellers(CMeshInstance* instance);
  void FadeStep(float dt);
  void WheelEffects(float dt);
  void PlayOnce(int sound, const TVector3& at);
  void HitchForces();
  size_t StateSize() const;
  void WriteBodyAndWheels(uint8_t* p) const;
  // Writes a message's fields after the common header of one record: `v` is
  // the vehicle the record is of (this one or the linked one).
  using RecordFields = void (*)(uint8_t* record, const CVehicle& self, const CVehicle& v);
  // A message of this vehicle's record and the linked one's, each with the
  // common header of the kind, its own fields and its body and wheels.
  GameMessage* MakeRecordMessage(uint8_t kind, RecordFields fields);
  bool ReadBodyAndWheels(const uint8_t* p, size_t room);
  bool ApplyState(const uint8_t* bytes, size_t received);
  bool ApplyControl(const uint8_t* bytes, size_t received);
  bool bRadarRegistered = false;
};
