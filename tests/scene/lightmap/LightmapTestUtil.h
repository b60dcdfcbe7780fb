#pragma once
// A floor mesh and one point light for the light-map tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/render/RenderManager.h"

namespace lmtest {

// A side × side square at height 0 facing up, two faces, one texture.
inline MeshDescription Floor(float side = 4.0f, const std::string& name = "floor") {
  MeshDescription d;
  d.sName = name;
  d.vTextures.push_back({name + "_tex", 8, 8, 0xff808080u, {}});
  d.AddVertex(0, 0, 0);
  d.AddVertex(side, 0, 0);
  d.AddVertex(side, side, 0);
  d.AddVertex(0, side, 0);
  uint32_t u0 = d.AddUv(0, 0), u1 = d.AddUv(1, 0), u2 = d.AddUv(1, 1), u3 = d.AddUv(0, 1);
  // A face's normal is (c − a) × (b − a): these two face +z.
  d.AddFace(0, 2, 1, 0, u0, u2, u1);
  d.AddFace(0, 3, 2, 0, u0, u3, u2);
  d.bFaceGroups = true;
  return d;
}

inline std::unique_ptr<ShadedMesh> Build(const MeshDescription& d) {
  auto m = std::make_unique<ShadedMesh>();
  EXPECT_TRUE(BuildMesh(d, *m));
  return m;
}

// White light, inverse-square falloff (colour × cos / distance), with ranges
// far beyond the scene so that every point gets its full weight.
struct CLitScene {
  explicit CLitScene(const TVector3& at)
      : light(TVector3(1, 1, 1), at, lightflag::kOn | lightflag::kExplicitRanges, 1000.0f, 1000.0f, 2),
        lights(nullptr) {
    lights.AddLight(&light);
    rm.SetLightManager(&lights);
  }
  CPointLight light;
  CLightManager lights;
  CRenderManager rm;
};

inline void Init(CMeshInstance& inst, ShadedMesh* mesh) {
  ASSERT_TRUE(inst.InitFromMesh(mesh, false, false, false, 0.0f, 0.0f, nullptr, true, nullptr));
}

}  // namespace lmtest
