#pragma once
// A small car for the vehicle tests, made with the mesh writer: the box
// body of the physics meshes with a vehicle parameter entry, and four wheel
// children ("wheel1" .. "wheel4") hanging from markers at the corners, each
// with its wheel block and contact marker, and a suspension child per wheel
// giving its mount.
#include <cstring>
#include <vector>

#include "physics/vehicle/WheeledVehicleModel.h"
#include "support/PhysicsMeshes.h"

namespace vehtest {

inline std::vector<uint8_t> ParamEntry(const VehicleParamBlock& p, size_t length = VehicleParamBlock::kStoredSize) {
  std::vector<uint8_t> out(VehicleParamBlock::kStoredSize);
  p.Write(out.data());
  out.resize(length);
  return out;
}

// A wheel of radius r: a flat square standing in the x-z plane.
inline MeshDescription WheelChild(const char* name, float r, const WheelParams& block) {
  MeshDescription d;
  d.sName = name;
  d.AddVertex(-r, 0, -r);
  d.AddVertex(r, 0, -r);
  d.AddVertex(0, 0, r);
  d.AddUv(0, 0);
  d.AddFace(0, 1, 2, -1, 0, 0, 0);
  std::vector<uint8_t> data(WheelParams::kBlockSize);
  block.WriteBlock(data.data());
  d.vAttributes.push_back(phystest::Entry(kWheelDataEntry, {0, 0, 0}, data));
  return d;
}

inline MeshDescription MarkerChild(const char* name) {
  MeshDescription d;
  d.sName = name;
  d.AddVertex(0, 0, 0);
  d.AddVertex(0.01f, 0, 0);
  d.AddVertex(0, 0.01f, 0);
  d.AddUv(0, 0);
  d.AddFace(0, 2, 1, -1, 0, 0, 0);
  return d;
}

// Body half-size 0.5 and 80 kg; wheels at x ±1.0, y ±0.6, 0.8 below a mount
// 0.3 under the body's centre (rest length 0.5), radius 0.3.
inline MeshDescription Car(const VehicleParamBlock& params = {}, float mass = 40.0f) {
  MeshDescription d = phystest::BoxBody(0.5f, 0.1f, mass);
  d.sName = "car";
  d.vAttributes.push_back(phystest::Entry(VehicleMeshEntry::kParams, {0, 0, 0}, ParamEntry(params)));
  WheelParams block;
  block.fStiffness = 4000.0f;
  block.fDamping = 800.0f;
  for (int i = 0; i < 4; ++i) {
    const float x = i < 2 ? 1.0f : -1.0f, y = (i & 1) ? -0.6f : 0.6f;
    const std::string n = std::to_string(i + 1);
    d.vAttributes.push_back(phystest::Entry(50000, {x, y, -0.8f}, {}));
    d.vChildren.push_back(WheelChild(("wheel" + n).c_str(), 0.3f, block));
    d.vChildAttachment.push_back(static_cast<uint32_t>(d.vAttributes.size() - 1));
    d.vAttributes.push_back(phystest::Entry(50000, {x, y, -0.3f}, {}));
    d.vChildren.push_back(MarkerChild(("suspension" + n).c_str()));
    d.vChildAttachment.push_back(static_cast<uint32_t>(d.vAttributes.size() - 1));
  }
  return d;
}

}  // namespace vehtest
