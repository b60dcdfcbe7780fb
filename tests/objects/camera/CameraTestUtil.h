/*
 * Builds small meshes in memory, places instances of them and compares vectors, so that camera
 * tests need no model files. A description from Square, with Marker attributes added where wanted,
 * goes through Build; Init then binds an instance to the mesh and Place moves it. Build returns an
 * owning pointer while Init takes a raw one, so the test keeps the mesh.
 */
#pragma once
// Meshes for the camera tests, made with the mesh writer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/math/Matrix.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshWriter.h"

namespace camtest {

inline std::unique_ptr<ShadedMesh> Build(const MeshDescription& d) {
  auto m = std::make_unique<ShadedMesh>();
  EXPECT_TRUE(BuildMesh(d, *m));
  return m;
}

// A square of side 2 centred on (0, 0, depth) in the plane z = depth.
inline MeshDescription Square(const std::string& name, float depth = 0.0f) {
  MeshDescription d;
  d.sName = name;
  d.vTextures.push_back({name + "_tex", 8, 8, 0xff808080u, {}});
  d.AddVertex(1, 1, depth);
  d.AddVertex(-1, 1, depth);
  d.AddVertex(-1, -1, depth);
  d.AddVertex(1, -1, depth);
  uint32_t u0 = d.AddUv(0, 0), u1 = d.AddUv(1, 0), u2 = d.AddUv(1, 1), u3 = d.AddUv(0, 1);
  // Both triangles share the diagonal from 0 to 2 and run counter-clockwise seen from +z.
  d.AddFace(0, 1, 2, 0, u0, u1, u2);
  d.AddFace(0, 2, 3, 0, u0, u2, u3);
  return d;
}

inline MeshDescription::Attribute Marker(int32_t type, const TVector3& at, std::initializer_list<uint32_t> words = {}) {
  MeshDescription::Attribute a;
  a.iType = type;
  a.transform.origin = at;
  for (uint32_t w : words) {
    uint8_t b[4];
    std::memcpy(b, &w, 4);
    a.vData.insert(a.vData.end(), b, b + 4);
  }
  return a;
}

inline void Init(CMeshInstance& inst, ShadedMesh* mesh) {
  // A failed ASSERT leaves just this helper; the calling test carries on.
  ASSERT_TRUE(inst.InitFromMesh(mesh, false, false, false, 0.0f, 0.0f, nullptr, true, nullptr));
}

inline void Place(CMeshInstance& inst, const TVector3& at) {
  TTransform t = TTransform::Identity();
  t.origin = at;
  inst.SetLocalTransform(t, true);
}

inline TTransform At(const TVector3& origin, const TVector3& forward = {1, 0, 0}) {
  TTransform t = TTransform::Identity();
  t.origin = origin;
  // The forward vector should be horizontal and of unit length, or the other rows are not unit
  // vectors; straight up makes them zero. Forward (0, 1, 0) gives (-1, 0, 0) and (0, 0, 1).
  t.rot.rows[0] = forward;
  t.rot.rows[1] = Cross(TVector3(0, 0, 1), forward);
  t.rot.rows[2] = Cross(forward, t.rot.rows[1]);
  return t;
}

inline void ExpectNear(const TVector3& a, const TVector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace camtest
