// Feeds bytes to the vlights.bin reader against a small level of two static
// meshes. An odd first byte takes the rest as (offset, value) pairs patched
// into a good image of that level, so that damage reaches past the header;
// an even one takes the rest as the whole file. Whatever matches may change
// corner colours; nothing may read outside the image.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/lighting/StaticLightsFile.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/Octree.h"

namespace {
struct CLevel {
  CLevel() : lights(&tree) {
    tree.CreateRoot(TAabb(TVector3(-64, -64, -64), TVector3(64, 64, 64)));
    ambient = std::make_unique<CAmbientLight>(TVector3(0.5f, 0.5f, 0.5f),
                                              TAabb(TVector3(-60, -60, -60), TVector3(60, 60, 60)), lightflag::kOn,
                                              0.0f);
    lights.AddLight(ambient.get());
    for (int i = 0; i < 2; ++i) {
      MeshDescription d;
      d.sName = i ? "floor_b" : "floor_a";
      d.AddVertex(0, 0, 0);
      d.AddVertex(4, 0, 0);
      d.AddVertex(4, 4, 0);
      d.AddVertex(0, 4, 0);
      uint32_t u = d.AddUv(0, 0);
      d.AddFace(0, 2, 1, -1, u, u, u);
      d.AddFace(0, 3, 2, -1, u, u, u);
      MeshDescription::Attribute stamp;
      stamp.iType = meshattr::kReference;
      stamp.vData.assign(16, static_cast<uint8_t>(i + 1));
      d.vAttributes.push_back(stamp);
      BuildMesh(d, meshes[i]);
      TMatrix4 m;
      TTransform t = TTransform::Identity();
      t.origin.Set(10.0f * float(i), 0, 0);
      t.ToMatrix4(m);
      instances[i].InitFromMesh(&meshes[i], false, false, true, 0.5f, 1.5f, &m, true, nullptr);
      objects[i].pMeshInstance = &instances[i];
      objects[i].uObjectFlags = ObjectFlags::StaticTerrain;
      instances[i].GetWorldBounds(objects[i].box, true);
      tree.Insert(&objects[i]);
    }
    BuildStaticLightsImage(&tree, &lights, good);
  }
  COctree tree;
  CLightManager lights;
  std::unique_ptr<CAmbientLight> ambient;
  ShadedMesh meshes[2];
  CMeshInstance instances[2];
  CBoundedObject objects[2];
  std::vector<uint8_t> good;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CLevel* level = new CLevel();
  if (size == 0) return 0;
  std::vector<uint8_t> image;
  if (data[0] & 1) {
    image = level->good;
    for (size_t i = 1; i + 2 < size; i += 3) {
      size_t at = (size_t(data[i]) | size_t(data[i + 1]) << 8) % (image.size() + 1);
      if (at == image.size())
        image.resize(data[i + 2] % 2 ? image.size() + 1 : image.size() / 2);
      else
        image[at] = data[i + 2];
    }
  } else {
    image.assign(data + 1, data + size);
  }
  ApplyStaticLightsImage(&level->tree, image.data(), image.size());
  return 0;
}
