#pragma once
// The shared description of one kind of vehicle: a rigid-body description
// of the vehicle mesh (its type-51 entry marks it as a vehicle) with the
// vehicle parameters, its damage values, further values, one wheel block per
// child mesh named "wheel...", and the model of a linked vehicle (a trailer
// or second hull) when a child mesh carries its own type-51 entry.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/rigid/RigidObjectDesc.h"
#include "physics/wheel/WheelParams.h"

class ShadedMesh;

namespace VehicleMeshEntry {
constexpr int32_t kParams = 51;
constexpr int32_t kDamage = 52;
constexpr int32_t kSoundNames = 57;
constexpr int32_t kFurther = 59;
constexpr int32_t kActuator = 106;
constexpr int32_t kHitch = 50002;
}  // namespace VehicleMeshEntry

// The drive kinds of the parameter block.
namespace VehicleDrive {
constexpr int32_t kFront = 0;
constexpr int32_t kRear = 1;
constexpr int32_t kAll = 2;
constexpr int32_t kCraft = 3;
}  // namespace VehicleDrive

struct VehicleParamBlock {
  static constexpr size_t kStoredSize = 168;
  static constexpr uint32_t kMaxTorquePoints = 8;
  // Speed at which the rate interpolations reach their full-speed values.
  static constexpr float kFullSpeed = 27.77f;

  struct TorquePoint {
    float fSpeed = 0.0f;
    float fTorque = 0.0f;
  };

  VehicleParamBlock();

  void Write(uint8_t out[kStoredSize]) const;
  // The stored bytes laid over these values, at most kStoredSize of them;
  // a short block keeps the remaining values.
  void Overlay(const uint8_t* data, size_t length);
  // False (logged) for values a vehicle cannot run on: a torque point count
  // outside 1..8, a maximum steering angle not above 0, or a value that is
  // not a finite number.
  bool Check() const;

  float EvaluateTorqueCurve(float speed) const;
  float GetSteerRate(float speed) const;
  float GetCentringRate(float speed) const;
  static float SpeedFraction(float speed);

  int32_t iDriveKind = 0;
  float fMaxSteering = 0.78f;
  float fSteerRateRest = 5.0f;
  float fCentringRateRest = 8.0f;
  float fSteerRateFull = 0.2f;
  float fCentringRateFull = 0.2f;
  float fUnused24 = 0.4f;
  float fRearSteering = 0.0f;
  uint32_t uTorquePoints = 1;
  TorquePoint torque[kMaxTorquePoints];
  float fBoostCapacity = 8.0f;
  float fBoostStart = 4.0f;
  float fBoostRegain = 0.08f;
  float fBoostTorqueFactor = 2.5f;
  float fBoostPush = 0.0f;
  float fHandbrakeYaw = 10000.0f;
  float fThrustScale = 1.0f;
  float fJumpSpeed = 10.0f;
  float fThrottleRamp = 1.0f;
  float fAnalogMinShare = 0.02f;
  float fSteerResponseExp = 1.0f;
  float fSensitivityExpRest = 1.0f;
  float fSensitivityExpFull = 1.0f;
  float fUnused152 = 40.0f;
  float fFuelStart = 50.0f;
  float fFuelCapacity = 50.0f;
  float fFuelUse = 1.0f;
};

// The damage values in the order of the damage carrier's fields 2 to 9.
struct VehicleDamageBlock {
  static constexpr size_t kStoredSize = 32;
  float afValues[8] = {100.0f, 256.0f, 300.0f, 4.0f, 0.2f, 30000.0f, 0.0001f, 0.01f};
  void Overlay(const uint8_t* data, size_t length);
  // False (logged) when a value is not a finite number or the maximum
  // damage is not above 0.
  bool Check() const;
};

struct VehicleFurtherBlock {
  static constexpr size_t kStoredSize = 132;
  uint32_t auWords[33] = {100, 400, 16};
  void Overlay(const uint8_t* data, size_t length);
  uint32_t GetInventoryCapacity() const { return auWords[0]; }
};

class CWheeledVehicleModel : public CRigidObjectDesc {
public:
  CWheeledVehicleModel() = default;
  ~CWheeledVehicleModel() = default;

  // False (logged) when the mesh's blocks are refused or its rigid
  // description cannot be built; the model is then not to be used. The
  // mesh gains one collision sphere per wheel.
  bool SetupFromMesh(ShadedMesh* mesh);

  size_t GetWheelCount() const { return vWheels.size(); }
  const CWheeledVehicleModel* GetLinkedModel() const { return pLinked.get(); }
  CWheeledVehicleModel* GetLinkedModel() { return pLinked.get(); }
  // Index of the linked model's child mesh in this mesh, -1 when none.
  int32_t GetLinkedChild() const { return iLinkedChild; }

  VehicleParamBlock paramBlock;
  VehicleDamageBlock damage;
  VehicleFurtherBlock further;
  std::vector<WheelParams> vWheels;

private:
  bool SetupAt(ShadedMesh* mesh, int depth);
  std::unique_ptr<CWheeledVehicleModel> pLinked;
  int32_t iLinkedChild = -1;
};

// Resource hooks of types 1, 4 and 5: a mesh with a type-51 entry loads as
// its vehicle model (type word 5), one with a physics entry as a rigid-body
// description (type word 4), any other as the mesh.
void* CreateMeshOrVehicleResource(const char* fileName, uint32_t& typeWord);
void FreeVehicleModelResource(void* object);
// The type-1 hook result turned into a vehicle model when the mesh carries
// a type-51 entry (null, the mesh freed, when the model is refused), else
// as ConvertMeshToRigidDesc.
void* ConvertMeshToVehicleModel(void* mesh, uint32_t& typeWord);
