#pragma once
// The parameters of one suspended wheel: the 84-byte wheel block a vehicle
// mesh stores with each wheel (its type-53 entry), then the geometry found
// from the mesh's wheel, suspension, axle and drivetrain parts.
#include <cstddef>
#include <cstdint>

#include "core/math/Vector.h"
#include "spatial/rigid/SurfaceMaterial.h"

class ShadedMesh;

constexpr int32_t kWheelDataEntry = 53;

struct WheelParams {
  static constexpr size_t kBlockSize = 84;

  WheelParams();

  // The stored block laid over these values (at most 84 bytes; a short one
  // changes only what it covers). False (logged, nothing changed) when the
  // result has a damping below 0, or a stiffness or wheel mass that is not
  // above 0, or a value that is not a finite number.
  bool ReadBlock(const uint8_t* data, size_t length);
  void WriteBlock(uint8_t out[kBlockSize]) const;

  // wheelMesh is a child of mesh whose name holds "wheel" and its number.
  // False (logged) when the wheel's block is refused or its geometry gives
  // no axis or a radius that is not above 0; the defaults then stand where
  // the mesh gave nothing usable.
  bool SetupFromMesh(const ShadedMesh* wheelMesh, const ShadedMesh* mesh);

  float fDamping = 5000.0f;
  float fStiffness = 20000.0f;
  float fMass = 10.0f;
  float fLoadShare = 0.25f;
  SurfaceMaterial tyre;
  SurfaceMaterial skid;
  uint8_t bFlagA = 1;
  uint8_t bFlagB = 1;

  int32_t iWheelNode = -1;
  int32_t iSuspensionNode = -1;
  int32_t iAxleNode = -1;
  int32_t iDrivetrainNode = -1;
  TVector3 vMount{0, 0, 0};
  TVector3 vAxis{0, 0, -1};
  float fRestLength = 0.5f;
  float fRadius = 0.3f;
  float fInertia = 0.45f;
};
