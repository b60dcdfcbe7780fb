// Feeds arbitrary bytes to the vehicle's and the pickup's readers: the
// first byte picks the reader (even: a vehicle of the test car's model,
// with a linked trailer when bit 1 is set; odd: a pickup, whose bit 1
// sends the rest to the level record reader instead), the rest is the
// message or record. A local world with one item type stands behind them.
#include <cstdint>
#include <memory>

#include "fuzz/support/MessageFuzz.h"
#include "objects/pickup/PickupItem.h"
#include "objects/vehicle/Vehicle.h"
#include "scene/mesh/MeshAttribute.h"
#include "spatial/octree/Octree.h"
#include "support/VehicleMeshes.h"
#include "world/GameWorld.h"

namespace {

struct Setting {
  CGameWorld world{nullptr, nullptr};
  std::unique_ptr<ShadedMesh> carMesh, pairMesh;
  CWheeledVehicleModel car, pair;
  Setting() {
    world.SetNetworkMode(NetworkMode::Local);
    world.GetOctree()->CreateRoot(TAabb{{-50, -50, -50}, {50, 50, 50}});
    RegisterItemType(3, new CFuzzItem);
    ClearFuzzItemTypesAtExit();
    carMesh = phystest::Build(vehtest::Car());
    car.SetupFromMesh(carMesh.get());
    MeshDescription d = vehtest::Car();
    MeshDescription trailer = vehtest::Car();
    trailer.sName = "trailer";
    d.vAttributes.push_back(phystest::Entry(50000, {-3.0f, 0, 0}, {}));
    d.vChildren.push_back(std::move(trailer));
    d.vChildAttachment.push_back(static_cast<uint32_t>(d.vAttributes.size() - 1));
    pairMesh = phystest::Build(d);
    pair.SetupFromMesh(pairMesh.get());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setting& s = *new Setting;
  return RunMessageFuzz(data, size, [](uint8_t selector, const uint8_t* msg, size_t n) {
    if (!(selector & 1)) {
      CVehicle v;
      v.SetupFromType(TTransform::Identity(), -1, false, (selector & 2) ? &s.pair : &s.car);
      if (selector & 4) v.SetFlags(v.GetFlags() | GameObjectFlags::PlayerControlled);
      v.HandleMessageBytes(0, msg, n);
      v.Update(1.0f / 30.0f);
      return;
    }
    if (selector & 2) {
      MeshAttribute a;
      a.iType = CPickupItem::kLevelRecordType;
      a.SetData(msg, n);
      CPickupItem p;
      p.SetupFromLevelRecord(a);
      return;
    }
    CPickupItem p;
    p.HandleMessageBytes(0, msg, n);
    p.Update(1.0f / 30.0f);
  });
}
