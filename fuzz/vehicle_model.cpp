// Feeds arbitrary bytes to the wheeled-vehicle model. A first byte that is
// even: the rest is split into the car's parameter, damage, further and
// first wheel entries (each {u8 length, bytes}) of a car made in code; odd:
// the rest is a whole mesh image whose type-51 entry makes it a vehicle.
#include <cstdint>
#include <vector>

#include "physics/vehicle/WheeledVehicleModel.h"
#include "scene/mesh/ShadedMesh.h"
#include "support/VehicleMeshes.h"

namespace {
std::vector<uint8_t> Take(const uint8_t*& p, const uint8_t* end) {
  if (p >= end) return {};
  size_t n = *p++;
  if (n > static_cast<size_t>(end - p)) n = static_cast<size_t>(end - p);
  std::vector<uint8_t> out(p, p + n);
  p += n;
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto mesh = std::make_unique<ShadedMesh>();
  if (data[0] & 1) {
    if (!mesh->ReadBody(data + 1, size - 1)) return 0;
  } else {
    MeshDescription d = vehtest::Car();
    const uint8_t* p = data + 1;
    const uint8_t* end = data + size;
    for (auto& a : d.vAttributes)
      if (a.iType == VehicleMeshEntry::kParams) a.vData = Take(p, end);
    d.vAttributes.push_back(phystest::Entry(VehicleMeshEntry::kDamage, {0, 0, 0}, Take(p, end)));
    d.vAttributes.push_back(phystest::Entry(VehicleMeshEntry::kFurther, {0, 0, 0}, Take(p, end)));
    d.vChildren[0].vAttributes[0].vData = Take(p, end);
    if (!BuildMesh(d, *mesh)) return 0;
  }
  uint32_t type = 1;
  void* object = ConvertMeshToVehicleModel(mesh.release(), type);
  if (!object) return 0;
  if ((type & 0xffffu) == 5) {
    auto* model = static_cast<CWheeledVehicleModel*>(object);
    for (float s : {-1.0f, 0.0f, 3.0f, 50.0f}) (void)model->paramBlock.EvaluateTorqueCurve(s);
    FreeVehicleModelResource(object);
  } else if ((type & 0xffffu) == 4) {
    FreeRigidResource(object);
  } else {
    delete static_cast<ShadedMesh*>(object);
  }
  return 0;
}
