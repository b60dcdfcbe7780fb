// Feeds arbitrary bytes to the vehicle's and the pickup's readers: the
// first byte picks the reader (even: a vehicle of the test car's model,
// with a linked trailer when bit 1 is set; odd: a pickup, whose bit 1
// sends the rest to the level record reader instead), the rest is the
// message or record. A local world with one item type stands behind them.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "objects/items/Item.h"
#include "objects/pickup/PickupItem.h"
#include "objects/types/ItemTypeRegistry.h"
#include "objects/vehicle/Vehicle.h"
#include "scene/mesh/MeshAttribute.h"
#include "spatial/octree/Octree.h"
#include "support/VehicleMeshes.h"
#include "world/GameWorld.h"

namespace {

class CFuzzItem : public CItem {
public:
  const char* GetSingularName() const override { return "item"; }
  const char* GetPluralName() const override { return "items"; }
  void Use(CGameObject*, CActiveCollisionObject*, const TTransform*, const TVector3*, int) override {}
};

struct Setting {
  CGameWorld world{nullptr, nullptr};
  std::unique_ptr<ShadedMesh> carMesh, pairMesh;
  CWheeledVehicleModel car, pair;
  Setting() {
    world.SetNetworkMode(NetworkMode::Local);
    world.GetOctree()->CreateRoot(TAabb{{-50, -50, -50}, {50, 50, 50}});
    RegisterItemType(3, new CFuzzItem);
    // The registry owns the item; it goes before the registry itself.
    std::atexit(ClearItemTypeRegistry);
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
  if (size < 1) return 0;
  const uint8_t selector = data[0];
  // An exact-size copy, so reading one byte past the received ones is
  // caught.
  std::vector<uint8_t> bytes(data + 1, data + size);
  const uint8_t* msg = bytes.data();
  const size_t n = bytes.size();
  if (!(selector & 1)) {
    CVehicle v;
    v.SetupFromType(TTransform::Identity(), -1, false, (selector & 2) ? &s.pair : &s.car);
    if (selector & 4) v.SetFlags(v.GetFlags() | GameObjectFlags::PlayerControlled);
    v.HandleMessageBytes(0, msg, n);
    v.Update(1.0f / 30.0f);
    return 0;
  }
  if (selector & 2) {
    MeshAttribute a;
    a.iType = CPickupItem::kLevelRecordType;
    a.SetData(msg, n);
    CPickupItem p;
    p.SetupFromLevelRecord(a);
    return 0;
  }
  CPickupItem p;
  p.HandleMessageBytes(0, msg, n);
  p.Update(1.0f / 30.0f);
  return 0;
}
