#pragma once
// Small meshes with markers for the tests of what rides on mesh
// instances: a square with n one-colour textures, markers added by type and
// data, built through the mesh writer and bound to an instance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/MeshWriter.h"

namespace testmesh {

// A square of side 2 in the plane x = 0 with textureCount textures (the
// faces use the first).
inline MeshDescription Square(const std::string& name = "square", int textureCount = 1) {
  MeshDescription d;
  d.sName = name;
  for (int i = 0; i < textureCount; ++i) d.vTextures.push_back({name + "_tex" + std::to_string(i), 8, 8, 0xff808080u, {}});
  d.AddVertex(0, 1, 1);
  d.AddVertex(0, -1, 1);
  d.AddVertex(0, -1, -1);
  d.AddVertex(0, 1, -1);
  uint32_t u0 = d.AddUv(0, 0), u1 = d.AddUv(1, 0), u2 = d.AddUv(1, 1), u3 = d.AddUv(0, 1);
  int32_t texture = textureCount > 0 ? 0 : -1;
  d.AddFace(0, 1, 2, texture, u0, u1, u2);
  d.AddFace(0, 2, 3, texture, u0, u2, u3);
  return d;
}

// Appends an attribute; its index.
inline int AddAttribute(MeshDescription& d, int32_t type, const std::vector<uint8_t>& data,
                        const TVector3& at = {0, 0, 0}) {
  MeshDescription::Attribute a;
  a.iType = type;
  a.transform.origin = at;
  a.vData = data;
  d.vAttributes.push_back(a);
  return static_cast<int>(d.vAttributes.size()) - 1;
}

// A texture animation of the face texture over the given slots.
inline std::vector<uint8_t> TextureAnimation(const char* name, uint32_t faceTexture,
                                             const std::vector<uint32_t>& slots) {
  std::vector<uint8_t> data(meshattr::kTexAnimFramesAt + 4 * slots.size(), 0);
  for (size_t i = 0; name[i] && i < 63; ++i) data[i] = static_cast<uint8_t>(name[i]);
  auto put = [&](size_t at, uint32_t v) {
    for (int b = 0; b < 4; ++b) data[at + b] = static_cast<uint8_t>(v >> (8 * b));
  };
  put(meshattr::kTexAnimFrameCountAt, static_cast<uint32_t>(slots.size()));
  put(meshattr::kTexAnimFaceTextureAt, faceTexture);
  for (size_t i = 0; i < slots.size(); ++i) put(meshattr::kTexAnimFramesAt + 4 * i, slots[i]);
  return data;
}

inline std::unique_ptr<ShadedMesh> Build(const MeshDescription& d) {
  auto m = std::make_unique<ShadedMesh>();
  EXPECT_TRUE(BuildMesh(d, *m));
  return m;
}

inline bool Bind(CMeshInstance& instance, ShadedMesh* mesh) {
  return instance.InitFromMesh(mesh, false, false, false, 0.0f, 0.0f, nullptr, true, nullptr);
}

}  // namespace testmesh
