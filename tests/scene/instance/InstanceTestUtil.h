#pragma once
// Meshes for the instance tests, made with the mesh writer, and a settable
// game clock for the drawing's relight timing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceHooks.h"
#include "scene/mesh/MeshWriter.h"

namespace insttest {

inline std::unique_ptr<ShadedMesh> Build(const MeshDescription& d) {
  auto m = std::make_unique<ShadedMesh>();
  EXPECT_TRUE(BuildMesh(d, *m));
  return m;
}

inline MeshDescription::Attribute FloatAttribute(int32_t type, float value, const TVector3& at = {0, 0, 0}) {
  MeshDescription::Attribute a;
  a.iType = type;
  a.transform.origin = at;
  a.vData.resize(4);
  std::memcpy(a.vData.data(), &value, 4);
  return a;
}

// A square of side 2 in the plane x = depth, facing −x (the camera at the
// origin looking along +x sees its front), one texture, four vertices.
inline MeshDescription Square(const std::string& name = "square", float depth = 10.0f, uint32_t colour = 0xff808080u) {
  MeshDescription d;
  d.sName = name;
  d.vTextures.push_back({name + "_tex", 8, 8, colour, {}});
  d.AddVertex(depth, 1, 1);    // 0 top left (y is left)
  d.AddVertex(depth, -1, 1);   // 1 top right
  d.AddVertex(depth, -1, -1);  // 2 bottom right
  d.AddVertex(depth, 1, -1);   // 3 bottom left
  uint32_t u0 = d.AddUv(0, 0), u1 = d.AddUv(1, 0), u2 = d.AddUv(1, 1), u3 = d.AddUv(0, 1);
  d.AddFace(0, 1, 2, 0, u0, u1, u2);
  d.AddFace(0, 2, 3, 0, u0, u2, u3);
  return d;
}

// Two bones, "root" at the mesh origin and "tip" under it; vertices 0 and 3
// follow the root alone, 1 and 2 are weighted half to each bone.
inline MeshDescription SkinnedSquare() {
  MeshDescription d = Square("skinned");
  SkinBone root, tip;
  std::strcpy(root.szName, "root");
  std::strcpy(tip.szName, "tip");
  tip.iParent = 0;
  d.vBones = {root, tip};
  d.vWeights.push_back({0, 0, 1.0f, {-1, 0, 0}});
  d.vWeights.push_back({3, 0, 1.0f, {-1, 0, 0}});
  for (uint32_t v : {1u, 2u}) {
    d.vWeights.push_back({v, 0, 0.5f, {-1, 0, 0}});
    d.vWeights.push_back({v, 1, 0.5f, {-1, 0, 0}});
  }
  return d;
}

// A root with levels of detail of the given thresholds.
inline MeshDescription WithLevels(std::initializer_list<float> thresholds) {
  MeshDescription d = Square("body");
  int n = 1;
  for (float t : thresholds) {
    d.vAttributes.push_back(FloatAttribute(9, t));
    MeshDescription child = Square("body_LOD" + std::to_string(n++));
    child.vTextures.clear();
    for (auto& f : child.vFaces) f.iTexture = 0;
    d.vChildren.push_back(std::move(child));
    d.vChildAttachment.push_back(uint32_t(d.vAttributes.size() - 1));
  }
  return d;
}

inline void Init(CMeshInstance& inst, ShadedMesh* mesh, bool singlePoint = false) {
  ASSERT_TRUE(inst.InitFromMesh(mesh, false, singlePoint, false, 0.0f, 0.0f, nullptr, true, nullptr));
}

// The game clock the instance hooks report.
inline double& Clock() {
  static double t = 0.0;
  return t;
}
struct CClockHooks {
  CClockHooks() {
    MeshInstanceHooks h;
    h.pfnGetGameTime = [] { return Clock(); };
    SetMeshInstanceHooks(h);
    Clock() = 0.0;
  }
  ~CClockHooks() { SetMeshInstanceHooks(MeshInstanceHooks{}); }
};

}  // namespace insttest
