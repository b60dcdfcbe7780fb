/*
 * Checks the vehicle parameter block on its own, then the model that is built from a mesh carrying
 * such a block. The block is written to a byte image, changed or cut short there and overlaid on a
 * fresh block; Overlay only copies, and Check judges the result. The model tests build a car mesh,
 * add children to it and see which become wheels or the linked model. The last test passes meshes
 * through the resource hook, which reports the kind of object by changing the type it is given.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/ByteStream.h"
#include "physics/vehicle/WheeledVehicleModel.h"
#include "scene/mesh/MeshFlags.h"
#include "support/VehicleMeshes.h"

TEST(VehicleParamBlock, TheStoredBlockReadsBackAndAShortOneKeepsTheRest) {
  VehicleParamBlock p;
  p.iDriveKind = 2;
  p.fFuelUse = 3.5f;
  p.uTorquePoints = 2;
  p.torque[1] = {10.0f, 2000.0f};
  uint8_t image[VehicleParamBlock::kStoredSize];
  p.Write(image);
  VehicleParamBlock q;
  q.Overlay(image, sizeof image);
  EXPECT_EQ(q.iDriveKind, 2);
  EXPECT_FLOAT_EQ(q.fFuelUse, 3.5f);
  EXPECT_EQ(q.uTorquePoints, 2u);
  EXPECT_FLOAT_EQ(q.torque[1].fTorque, 2000.0f);
  // 40 bytes reach into the first torque point only: the curve keeps its
  // single default point.
  VehicleParamBlock first;
  first.iDriveKind = 2;
  first.torque[1] = {10.0f, 2000.0f};
  // The image carries the second torque point as well, but that lies past the 40 bytes overlaid
  // below and must not arrive.
  first.Write(image);
  VehicleParamBlock r;
  r.Overlay(image, 40);
  EXPECT_FLOAT_EQ(r.torque[1].fTorque, 0.0f);
  EXPECT_EQ(r.iDriveKind, 2);
  EXPECT_EQ(r.uTorquePoints, 1u);
  EXPECT_FLOAT_EQ(r.fFuelUse, 1.0f);
  EXPECT_TRUE(r.Check());
}

TEST(VehicleParamBlock, TorqueCurveAndRates) {
  VehicleParamBlock p;
  // With its single default point the curve is flat, giving 3000 at any of these speeds.
  for (float s : {0.0f, 12.0f, 100.0f}) EXPECT_FLOAT_EQ(p.EvaluateTorqueCurve(s), 3000.0f);
  p.uTorquePoints = 2;
  p.torque[0] = {0.0f, 1000.0f};
  p.torque[1] = {10.0f, 2000.0f};
  // Halfway between 1000 at speed 0 and 2000 at speed 10 lies 1500. Outside the points the curve
  // holds the nearest end's value instead of running on.
  EXPECT_FLOAT_EQ(p.EvaluateTorqueCurve(5.0f), 1500.0f);
  EXPECT_FLOAT_EQ(p.EvaluateTorqueCurve(20.0f), 2000.0f);
  EXPECT_FLOAT_EQ(p.EvaluateTorqueCurve(-1.0f), 1000.0f);
  // Two points at one speed divide by nothing.
  p.uTorquePoints = 3;
  p.torque[1] = {0.0f, 5000.0f};
  p.torque[2] = {10.0f, 2000.0f};
  // Only a finite result is asked for, as either torque could be given for the doubled speed.
  EXPECT_TRUE(std::isfinite(p.EvaluateTorqueCurve(0.0f)));
  EXPECT_FLOAT_EQ(p.GetSteerRate(0.0f), 5.0f);
  EXPECT_NEAR(p.GetSteerRate(100.0f), 0.2f, 1e-6f);
  EXPECT_NEAR(p.GetCentringRate(VehicleParamBlock::kFullSpeed * 0.5f), 4.1f, 1e-4f);
}

TEST(VehicleParamBlock, DamagedBlocksAreRefused) {
  // at is a byte offset into the stored image, and word the four bytes put there.
  struct Case {
    size_t at;
    uint32_t word;
  };
  float nan = std::nanf("");
  uint32_t nanWord;
  // The bits are copied unchanged because the damage is written as an integer word. A NaN fails
  // every ordered comparison, so a test such as x <= 0 alone would let it through.
  std::memcpy(&nanWord, &nan, 4);
  // Each case spoils one word of an otherwise default image, so that word alone brings the
  // refusal.
  const Case cases[] = {{32, 0}, {32, 9}, {32, 0xffffffffu}, {4, 0}, {124, nanWord}, {40, nanWord}};
  for (const Case& c : cases) {
    VehicleParamBlock p;
    uint8_t image[VehicleParamBlock::kStoredSize];
    p.Write(image);
    WriteU32(image + c.at, c.word);
    p.Overlay(image, sizeof image);
    EXPECT_FALSE(p.Check()) << c.at;
  }
  VehicleDamageBlock d;
  float zero = 0.0f;
  // Four bytes replace only the first value of the damage block, and a zero there is enough to
  // refuse it.
  d.Overlay(reinterpret_cast<const uint8_t*>(&zero), 4);
  EXPECT_FALSE(d.Check());
}

TEST(WheeledVehicleModel, WheelsAreTheChildrenNamedWheelAndBecomeCollisionSpheres) {
  VehicleParamBlock p;
  p.iDriveKind = 1;
  MeshDescription d = vehtest::Car(p);
  // A child spelt with a capital letter is not a wheel.
  d.vAttributes.push_back(phystest::Entry(50000, {0, 0, 0}, {}));
  d.vChildren.push_back(vehtest::WheelChild("Wheel9", 0.3f, WheelParams()));
  // Each child has an entry here naming the attribute it hangs on, so the two lists must grow
  // together. The index is that of the attribute just added.
  d.vChildAttachment.push_back(static_cast<uint32_t>(d.vAttributes.size() - 1));
  auto mesh = phystest::Build(d);
  ASSERT_TRUE(mesh);
  CWheeledVehicleModel model;
  ASSERT_TRUE(model.SetupFromMesh(mesh.get()));
  EXPECT_EQ(model.GetWheelCount(), 4u);
  EXPECT_EQ(model.paramBlock.iDriveKind, 1);
  EXPECT_EQ(model.further.GetInventoryCapacity(), 100u);
  EXPECT_FLOAT_EQ(model.damage.afValues[0], 100.0f);
  // Eight corner spheres and one per wheel.
  EXPECT_EQ(model.vSpheres.size(), 12u);
  // The collision sphere is 0.01 larger than the wheel's radius of 0.3.
  EXPECT_NEAR(model.vSpheres.back().fRadius, 0.31f, 1e-5f);
  // The wheel's sphere stands at its mount, above the wheel's travel, so
  // the tyre and not the sphere meets the ground.
  EXPECT_NEAR(model.vSpheres.back().centre.z, model.vWheels[3].vMount.z, 1e-4f);
  // The sphere reaches 0.31 below the mount, the tyre 0.5 + 0.3 = 0.8.
  EXPECT_GT(model.vSpheres.back().centre.z - 0.31f, model.vWheels[3].vMount.z - model.vWheels[3].fRestLength - 0.3f);
  EXPECT_NEAR(model.vWheels[0].fRestLength, 0.5f, 1e-4f);
  EXPECT_NEAR(model.vWheels[0].fRadius, 0.3f, 1e-5f);
  EXPECT_FLOAT_EQ(model.vWheels[0].fStiffness, 4000.0f);
  EXPECT_EQ(model.GetLinkedModel(), nullptr);
}

TEST(WheeledVehicleModel, AChildWithItsOwnParameterEntryIsTheHiddenLinkedModel) {
  MeshDescription d = vehtest::Car();
  MeshDescription trailer = vehtest::Car();
  trailer.sName = "trailer";
  trailer.vAttributes.push_back(phystest::Entry(VehicleMeshEntry::kHitch, {1.5f, 0, 0}, {}));
  d.vAttributes.push_back(phystest::Entry(50000, {-3.0f, 0, 0}, {}));
  d.vChildren.push_back(std::move(trailer));
  d.vChildAttachment.push_back(static_cast<uint32_t>(d.vAttributes.size() - 1));
  auto mesh = phystest::Build(d);
  ASSERT_TRUE(mesh);
  CWheeledVehicleModel model;
  ASSERT_TRUE(model.SetupFromMesh(mesh.get()));
  ASSERT_NE(model.GetLinkedModel(), nullptr);
  EXPECT_EQ(model.GetLinkedModel()->GetWheelCount(), 4u);
  // The linked model's wheels are counted by that model alone and do not add to these four.
  EXPECT_EQ(model.GetWheelCount(), 4u);
  // The index must not be negative, since it is cast to an unsigned subscript on the next line.
  ASSERT_GE(model.GetLinkedChild(), 0);
  EXPECT_TRUE(mesh->vChildren[static_cast<size_t>(model.GetLinkedChild())]->uFlags & meshflag::kInternal);
}

TEST(WheeledVehicleModel, TheResourceHookTypesVehiclesAndRefusesDamagedOnes) {
  auto good = phystest::Build(vehtest::Car());
  uint32_t type = 1;
  // release() hands the mesh to the hook, and the object returned is freed through the function
  // that belongs to its type.
  void* object = ConvertMeshToVehicleModel(good.release(), type);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(type & 0xffffu, 5u);
  FreeVehicleModelResource(object);

  VehicleParamBlock bad;
  bad.fMaxSteering = 0.0f;
  auto damaged = phystest::Build(vehtest::Car(bad));
  type = 1;
  // The mesh was released here too, so after a refusal the test holds nothing to free.
  EXPECT_EQ(ConvertMeshToVehicleModel(damaged.release(), type), nullptr);

  // Without the vehicle entry the rigid-body description stands.
  auto box = phystest::Build(phystest::BoxBody(0.5f, 0.1f, 10.0f));
  type = 1;
  object = ConvertMeshToVehicleModel(box.release(), type);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(type & 0xffffu, 4u);
  // The result is a type 4 object, so the rigid-body function frees it and not the vehicle one.
  FreeRigidResource(object);
}
