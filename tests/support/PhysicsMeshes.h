#pragma once
// Meshes for the physics tests and benchmarks, made with the mesh writer: a
// floor grid, a box body with corner spheres and point masses, hull point
// sets, and the stored physics-parameter entry.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "physics/rigid/RigidObjectDesc.h"
#include "scene/mesh/MeshWriter.h"

namespace phystest {

inline std::unique_ptr<ShadedMesh> Build(const MeshDescription& d) {
  auto m = std::make_unique<ShadedMesh>();
  if (!BuildMesh(d, *m)) return nullptr;
  return m;
}

inline std::vector<uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<uint8_t> out(values.size() * 4);
  size_t i = 0;
  for (float f : values) std::memcpy(out.data() + 4 * i++, &f, 4);
  return out;
}

inline MeshDescription::Attribute Entry(int32_t type, const TVector3& at, std::vector<uint8_t> data) {
  MeshDescription::Attribute a;
  a.iType = type;
  a.transform.origin = at;
  a.vData = std::move(data);
  return a;
}

// cells × cells squares of the given size centred on the origin at height
// z, facing up (2 × cells² faces). texture −1 leaves it untextured.
inline MeshDescription Floor(uint32_t cells, float size, float z = 0.0f, int32_t texture = -1) {
  MeshDescription d;
  d.sName = "floor";
  d.AddGrid(cells, size, texture, z);
  return d;
}

inline std::vector<uint8_t> PhysicsEntry(const RigidPhysicsParams& p) {
  std::vector<uint8_t> out(RigidPhysicsParams::kStoredSize);
  p.Write(out.data());
  return out;
}

// A box of half-size h: a sphere of radius r at each corner pulled in by r,
// a point mass of mass / 8 at each corner, and the physics entry.
inline MeshDescription BoxBody(float h, float r, float mass, const RigidPhysicsParams& params = {}) {
  MeshDescription d;
  d.sName = "box";
  d.AddVertex(-h, -h, -h);
  d.AddVertex(h, -h, -h);
  d.AddVertex(-h, h, -h);
  d.AddFace(0, 2, 1, -1, 0, 0, 0);
  d.AddUv(0, 0);
  for (int k = 0; k < 8; ++k) {
    const TVector3 c((k & 1) ? h - r : r - h, (k & 2) ? h - r : r - h, (k & 4) ? h - r : r - h);
    d.vAttributes.push_back(Entry(RigidMeshEntry::kCollisionSphere, c, Floats({r})));
    d.vAttributes.push_back(Entry(RigidMeshEntry::kPointMass, c * (1.0f / (h - r)) * h, Floats({mass / 8, r})));
  }
  d.vAttributes.push_back(Entry(RigidMeshEntry::kPhysics, {0, 0, 0}, PhysicsEntry(params)));
  return d;
}

// The eight corners of a box of half-size h as a hull point set.
inline MeshDescription::Attribute BoxHull(float h) {
  std::vector<float> pts;
  for (int k = 0; k < 8; ++k) {
    pts.push_back((k & 1) ? h : -h);
    pts.push_back((k & 2) ? h : -h);
    pts.push_back((k & 4) ? h : -h);
  }
  std::vector<uint8_t> data(pts.size() * 4);
  std::memcpy(data.data(), pts.data(), data.size());
  return Entry(RigidMeshEntry::kHullPoints, {0, 0, 0}, data);
}

}  // namespace phystest
