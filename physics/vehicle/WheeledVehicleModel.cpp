/*
 * Turns a loaded mesh into a vehicle description and hands it to the resource loader. SetupAt lays
 * the mesh's stored blocks over the built-in defaults and checks them, then builds the rigid body,
 * the wheels and at most one linked vehicle from the same mesh, calling itself for the linked
 * child. The order matters: the wheel spheres must be in the mesh before the rigid body is built
 * from it. The hooks at the end decide between a vehicle and a plain rigid description, and fix
 * who frees the mesh.
 */
#include "physics/vehicle/WheeledVehicleModel.h"

#include <cmath>
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "scene/mesh/MeshChildPlacement.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/MeshResource.h"
#include "scene/mesh/ShadedMesh.h"

namespace {

// A linked model inside a linked model inside ...: a hand-made file goes
// two deep at most; anything far deeper is a damaged file.
constexpr int kMaxLinkDepth = 8;

}  // namespace

// With the default count of one point, the curve gives 3000 at every speed.
VehicleParamBlock::VehicleParamBlock() { torque[0] = {0.0f, 3000.0f}; }

// The layout is the drive kind at 0, seven floats from 4, the point count at 32, eight speed and
// torque pairs from 36 and seventeen floats from 100, which ends at 168. All eight pairs are
// written whatever the count says. Overlay reads the same offsets, so the two must change
// together.
void VehicleParamBlock::Write(uint8_t out[kStoredSize]) const {
  WriteU32(out, static_cast<uint32_t>(iDriveKind));
  const float head[] = {fMaxSteering,    fSteerRateRest,     fCentringRateRest, fSteerRateFull,
                        fCentringRateFull, fUnused24,         fRearSteering};
  for (size_t i = 0; i < 7; ++i) WriteF32(out + 4 + 4 * i, head[i]);
  WriteU32(out + 32, uTorquePoints);
  for (uint32_t i = 0; i < kMaxTorquePoints; ++i) {
    WriteF32(out + 36 + 8 * i, torque[i].fSpeed);
    WriteF32(out + 40 + 8 * i, torque[i].fTorque);
  }
  const float tail[] = {fBoostCapacity,   fBoostStart,       fBoostRegain,       fBoostTorqueFactor, fBoostPush,
                        fHandbrakeYaw,    fThrustScale,      fJumpSpeed,         fThrottleRamp,      fAnalogMinShare,
                        fSteerResponseExp, fSensitivityExpRest, fSensitivityExpFull, fUnused152,      fFuelStart,
                        fFuelCapacity,    fFuelUse};
  for (size_t i = 0; i < 17; ++i) WriteF32(out + 100 + 4 * i, tail[i]);
}

// Starts from an image of the present values, so bytes the block lacks read back unchanged. A
// 40-byte block, for example, reaches the first point's speed (bytes 36 to 39) and leaves its
// torque as it was. Nothing is judged here; the caller runs Check afterwards.
void VehicleParamBlock::Overlay(const uint8_t* data, size_t length) {
  uint8_t image[kStoredSize];
  Write(image);
  if (data) std::memcpy(image, data, length < kStoredSize ? length : kStoredSize);
  iDriveKind = static_cast<int32_t>(ReadU32(image));
  float* head[] = {&fMaxSteering,    &fSteerRateRest, &fCentringRateRest, &fSteerRateFull,
                   &fCentringRateFull, &fUnused24,    &fRearSteering};
  for (size_t i = 0; i < 7; ++i) *head[i] = ReadF32(image + 4 + 4 * i);
  uTorquePoints = ReadU32(image + 32);
  for (uint32_t i = 0; i < kMaxTorquePoints; ++i) {
    torque[i].fSpeed = ReadF32(image + 36 + 8 * i);
    torque[i].fTorque = ReadF32(image + 40 + 8 * i);
  }
  float* tail[] = {&fBoostCapacity,   &fBoostStart,       &fBoostRegain,       &fBoostTorqueFactor, &fBoostPush,
                   &fHandbrakeYaw,    &fThrustScale,      &fJumpSpeed,         &fThrottleRamp,      &fAnalogMinShare,
                   &fSteerResponseExp, &fSensitivityExpRest, &fSensitivityExpFull, &fUnused152,      &fFuelStart,
                   &fFuelCapacity,    &fFuelUse};
  for (size_t i = 0; i < 17; ++i) *tail[i] = ReadF32(image + 100 + 4 * i);
}

bool VehicleParamBlock::Check() const {
  if (uTorquePoints < 1 || uTorquePoints > kMaxTorquePoints) {
    DebugPrintf("CWheeledVehicleModel: torque curve of %u points refused (1 to %u)\n", uTorquePoints,
                kMaxTorquePoints);
    return false;
  }
  uint8_t image[kStoredSize];
  Write(image);
  // Going through the stored image covers each float field without naming it. The drive kind at 0
  // and the count at 32 are integers and are passed over. Curve points beyond the count are tested
  // too, so a NaN in an unused point still refuses the block.
  for (size_t at = 4; at < kStoredSize; at += 4) {
    if (at == 32) continue;
    if (!std::isfinite(ReadF32(image + at))) {
      DebugPrintf("CWheeledVehicleModel: parameter at byte %u is not a number; refused\n",
                  static_cast<unsigned>(at));
      return false;
    }
  }
  // The handbrake turn and the AI steering divide by it.
  if (!(fMaxSteering > 0.0f)) {
    DebugPrintf("CWheeledVehicleModel: maximum steering angle %f refused\n", static_cast<double>(fMaxSteering));
    return false;
  }
  return true;
}

// Linear between neighbouring points and flat beyond both ends. With points (0, 3000) and (20,
// 1000), speed 5 gives t = 0.25 and a torque of 2500.
float VehicleParamBlock::EvaluateTorqueCurve(float speed) const {
  // The count is clamped here as well, so the indexing stays inside the array even for a block
  // that has not passed Check.
  const uint32_t n = uTorquePoints < 1 ? 1 : (uTorquePoints > kMaxTorquePoints ? kMaxTorquePoints : uTorquePoints);
  if (speed <= torque[0].fSpeed) return torque[0].fTorque;
  if (speed >= torque[n - 1].fSpeed) return torque[n - 1].fTorque;
  for (uint32_t i = 0; i + 1 < n; ++i) {
    if (speed < torque[i + 1].fSpeed) {
      const float span = torque[i + 1].fSpeed - torque[i].fSpeed;
      // Two points at one speed (or out of order): the later one holds.
      float t = span > 0.0f ? (speed - torque[i].fSpeed) / span : 1.0f;
      t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
      return torque[i].fTorque + (torque[i + 1].fTorque - torque[i].fTorque) * t;
    }
  }
  // A NaN speed fails each comparison above and ends here.
  return torque[n - 1].fTorque;
}

// Speeds below zero count as standing still and speeds above kFullSpeed as full speed, so the
// rates built on this never leave the range between their two ends.
float VehicleParamBlock::SpeedFraction(float speed) {
  const float f = speed / kFullSpeed;
  return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

// With the defaults 5 at rest and 0.2 at full speed, half of kFullSpeed gives 2.6.
float VehicleParamBlock::GetSteerRate(float speed) const {
  return fSteerRateRest + (fSteerRateFull - fSteerRateRest) * SpeedFraction(speed);
}

float VehicleParamBlock::GetCentringRate(float speed) const {
  return fCentringRateRest + (fCentringRateFull - fCentringRateRest) * SpeedFraction(speed);
}

// Works as the parameter overlay does: a 4-byte block replaces the maximum damage and keeps the
// other seven values.
void VehicleDamageBlock::Overlay(const uint8_t* data, size_t length) {
  uint8_t image[kStoredSize];
  for (size_t i = 0; i < 8; ++i) WriteF32(image + 4 * i, afValues[i]);
  if (data) std::memcpy(image, data, length < kStoredSize ? length : kStoredSize);
  for (size_t i = 0; i < 8; ++i) afValues[i] = ReadF32(image + 4 * i);
}

bool VehicleDamageBlock::Check() const {
  for (float v : afValues)
    if (!std::isfinite(v)) {
      DebugPrintf("CWheeledVehicleModel: damage block holds a value that is not a number; refused\n");
      return false;
    }
  // Written as a negated comparison so that zero and negative values both fail.
  if (!(afValues[0] > 0.0f)) {
    DebugPrintf("CWheeledVehicleModel: maximum damage %f refused\n", static_cast<double>(afValues[0]));
    return false;
  }
  return true;
}

// The words are carried as integers, so any bit pattern survives unchanged. This block has no
// Check; whatever is stored is accepted.
void VehicleFurtherBlock::Overlay(const uint8_t* data, size_t length) {
  uint8_t image[kStoredSize];
  for (size_t i = 0; i < 33; ++i) WriteU32(image + 4 * i, auWords[i]);
  if (data) std::memcpy(image, data, length < kStoredSize ? length : kStoredSize);
  for (size_t i = 0; i < 33; ++i) auWords[i] = ReadU32(image + 4 * i);
}

bool CWheeledVehicleModel::SetupFromMesh(ShadedMesh* mesh) { return SetupAt(mesh, 0); }

bool CWheeledVehicleModel::SetupAt(ShadedMesh* mesh, int depth) {
  if (!mesh) return false;
  // Held from the start, so that a refused model still frees a mesh it owns.
  pMesh = mesh;
  // The outermost mesh is depth 0, so depth 8 is still accepted and depth 9 is refused.
  if (depth > kMaxLinkDepth) {
    DebugPrintf("CWheeledVehicleModel: %s links vehicles more than %d deep; refused\n", mesh->GetName(),
                kMaxLinkDepth);
    return false;
  }
  // Gives null for a missing block, in which case the defaults stand.
  auto block = [&](int32_t type) -> const MeshAttribute* {
    const int i = mesh->FindAttributeByType(type);
    return i >= 0 ? &mesh->vAttributes[static_cast<size_t>(i)] : nullptr;
  };
  if (const MeshAttribute* a = block(VehicleMeshEntry::kParams)) paramBlock.Overlay(a->vData.data(), a->vData.size());
  if (const MeshAttribute* a = block(VehicleMeshEntry::kDamage)) damage.Overlay(a->vData.data(), a->vData.size());
  if (const MeshAttribute* a = block(VehicleMeshEntry::kFurther)) further.Overlay(a->vData.data(), a->vData.size());
  // Checked before the mesh is altered, so a refusal here leaves no wheel spheres behind.
  if (!paramBlock.Check() || !damage.Check()) {
    DebugPrintf("CWheeledVehicleModel: %s refused\n", mesh->GetName());
    return false;
  }

  // Each wheel is also a collision sphere of the body, so that what strikes
  // the vehicle strikes its wheels too. The sphere sits at the top of the
  // wheel's travel (its mount): one at the wheel's hanging place would
  // rest the body on the ground exactly where the tyre reaches it, and the
  // suspension would never carry the load. Without a mount the sphere is
  // at the wheel's place.
  std::vector<size_t> wheels;
  // A child counts as a wheel when "wheel" stands anywhere in its name, in lower case. Indices are
  // kept because the wheel list further down is filled in this same order.
  for (size_t i = 0; i < mesh->vChildren.size(); ++i) {
    const ShadedMesh* child = mesh->vChildren[i].get();
    if (!child || !std::strstr(child->GetName(), "wheel")) continue;
    wheels.push_back(i);
    WheelParams probe;
    probe.SetupFromMesh(child, mesh);
    TVector3 centre = probe.vMount;
    // Without a suspension node the centre is the wheel marker's origin, or the child's own origin
    // if it has no marker, carried into this mesh's space by the child's placement.
    if (probe.iSuspensionNode < 0) {
      TTransform placement = TTransform::Identity();
      ChildPlacement(mesh, i, placement);
      TVector3 local(0, 0, 0);
      const int marker = child->FindAttributeByType(kWheelDataEntry);
      if (marker >= 0) local = child->vAttributes[static_cast<size_t>(marker)].transform.origin;
      placement.TransformPoint(centre, local);
    }
    // Half the height of the child's box plus a small margin: a wheel 0.8 high gets a sphere of
    // radius 0.41.
    const float radius = 0.5f * (child->box.max.z - child->box.min.z) + 0.01f;
    uint8_t data[4];
    WriteF32(data, radius);
    TTransform at = TTransform::Identity();
    at.origin = centre;
    mesh->AddAttributeFromTransform(at, RigidMeshEntry::kCollisionSphere, data, sizeof data);
  }

  if (!BuildFromMesh(mesh)) {
    DebugPrintf("CWheeledVehicleModel: %s has no usable rigid body; refused\n", mesh->GetName());
    return false;
  }

  vWheels.assign(wheels.size(), WheelParams());
  // A wheel that cannot be read is logged but does not refuse the vehicle. It keeps its slot, so
  // wheel k remains the k-th wheel child.
  for (size_t k = 0; k < wheels.size(); ++k)
    if (!vWheels[k].SetupFromMesh(mesh->vChildren[wheels[k]].get(), mesh))
      DebugPrintf("CWheeledVehicleModel: wheel %u of %s keeps default values\n", static_cast<unsigned>(k),
                  mesh->GetName());

  // The first child with its own parameter block becomes the linked vehicle and later ones are not
  // looked at. If it is refused, the whole vehicle is refused. Its mesh stays in this mesh's child
  // list; only the outermost model is told to own its mesh.
  for (size_t i = 0; i < mesh->vChildren.size(); ++i) {
    ShadedMesh* child = mesh->vChildren[i].get();
    if (!child || child->FindAttributeByType(VehicleMeshEntry::kParams) < 0) continue;
    auto linked = std::make_unique<CWheeledVehicleModel>();
    if (!linked->SetupAt(child, depth + 1)) {
      DebugPrintf("CWheeledVehicleModel: linked vehicle %s of %s refused\n", child->GetName(), mesh->GetName());
      return false;
    }
    child->uFlags |= meshflag::kInternal;
    pLinked = std::move(linked);
    iLinkedChild = static_cast<int32_t>(i);
    break;
  }
  return true;
}

void* ConvertMeshToVehicleModel(void* object, uint32_t& typeWord) {
  auto* mesh = static_cast<ShadedMesh*>(object);
  if (!mesh || mesh->FindAttributeByType(VehicleMeshEntry::kParams) < 0) return ConvertMeshToRigidDesc(object, typeWord);
  auto* model = new CWheeledVehicleModel;
  // Ownership is set before the setup, because a failed setup must free the mesh along with the
  // model.
  model->SetOwnsMesh(true);
  if (!model->SetupFromMesh(mesh)) {
    DebugPrintf("CWheeledVehicleModel: %s refused as a vehicle\n", mesh->GetName());
    // The model owns the mesh from here: deleting it frees both.
    delete model;
    return nullptr;
  }
  // Only the low 16 bits hold the type; the upper bits are kept, so 0x00030001 becomes 0x00030005.
  typeWord = (typeWord & ~0xffffu) | 5u;
  return model;
}

void* CreateMeshOrVehicleResource(const char* fileName, uint32_t& typeWord) {
  void* mesh = CreateMeshResource(fileName, typeWord);
  return mesh ? ConvertMeshToVehicleModel(mesh, typeWord) : nullptr;
}

// The pointer must be one that ConvertMeshToVehicleModel returned with type 5, since the cast from
// void* checks nothing. Null is harmless.
void FreeVehicleModelResource(void* object) { delete static_cast<CWheeledVehicleModel*>(object); }
