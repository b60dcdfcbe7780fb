// Feeds arbitrary bytes to the rigid-body description builder: as a whole
// mesh image (its type-50 physics entry, point masses, spheres and hull
// point sets), or, with a first byte of 0, as a list of entries made
// directly {u8 type selector, u8 length, length bytes}.
#include <cstdint>
#include <vector>

#include "physics/rigid/RigidObjectDesc.h"
#include "scene/mesh/ShadedMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ShadedMesh mesh;
  if (data[0] != 0) {
    if (!mesh.ReadBody(data, size)) return 0;
  } else {
    static const int32_t kTypes[] = {RigidMeshEntry::kPointMass, RigidMeshEntry::kCollisionSphere,
                                     RigidMeshEntry::kPhysics, RigidMeshEntry::kHullPoints};
    size_t i = 1;
    while (i + 2 <= size && mesh.GetAttributeCount() < 32) {
      const int32_t type = kTypes[data[i] % 4];
      size_t n = data[i + 1];
      i += 2;
      if (n > size - i) n = size - i;
      TTransform t = TTransform::Identity();
      mesh.AddAttributeFromTransform(t, type, data + i, static_cast<uint32_t>(n));
      i += n;
    }
  }
  CRigidObjectDesc desc;
  desc.BuildFromMesh(&mesh);
  return 0;
}
