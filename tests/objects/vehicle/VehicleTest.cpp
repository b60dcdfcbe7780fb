#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/ByteStream.h"
#include "objects/items/Inventory.h"
#include "objects/pickup/PickupItem.h"
#include "objects/vehicle/Vehicle.h"
#include "physics/terrain/TerrainPolygons.h"
#include "physics/wheel/Wheel.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceCollision.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/Octree.h"
#include "support/VehicleMeshes.h"
#include "support/ItemTestWorld.h"
#include "support/RecordingRasterizer.h"
#include "support/WorldTestObjects.h"
#include "world/GameMessage.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

float Yaw(const CVehicle& v) { return std::atan2(v.body.transform.rot.rows[0].y, v.body.transform.rot.rows[0].x); }
float Forward(const CVehicle& v) { return v.body.transform.rot.rows[0].Dot(v.body.vVelocity); }

// A flat floor 60 units across and the car's model.
class VehicleWorld : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterMeshInstanceCollisionHooks();
    world.GetOctree()->CreateRoot(TAabb{{-40, -40, -40}, {40, 40, 40}});
    world.fStep = kDt;
    world.fInverseStep = 1.0f / kDt;
    floor.InitFromMesh(floorMesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    BuildTerrainPolygons(world.GetOctree(), &floor, floorSet, 7, nullptr, false, false);
  }
  void TearDown() override {
    CAvatarSession::pAvatar = nullptr;
    world.EnvironmentNuke();
    ClearItemTypeRegistry();
    floorSet.vBlocks.clear();
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CStubSessionManager; });
  }
  CVehicle* Place(CWheeledVehicleModel& model, const TVector3& at = {0, 0, 1.15f}) {
    auto* v = new CVehicle;
    TTransform t = TTransform::Identity();
    t.origin = at;
    EXPECT_TRUE(v->SetupFromType(t, -1, false, &model));
    EXPECT_NE(world.AddObject(v, -1), 0);
    v->OnAdded(true);
    return v;
  }
  // Lets the car settle on its wheels.
  void Settle(CVehicle* v, int steps = 60) {
    for (int i = 0; i < steps; ++i) v->Update(kDt);
  }
  bool Build(CWheeledVehicleModel& model, const VehicleParamBlock& p = {}) {
    meshes.push_back(phystest::Build(vehtest::Car(p)));
    return meshes.back() && model.SetupFromMesh(meshes.back().get());
  }
  // A rear-driven car with a modest engine, placed and settled; null (a
  // failure noted) when the model does not build.
  CVehicle* SettledRearCar(CWheeledVehicleModel& model) {
    VehicleParamBlock p;
    p.iDriveKind = VehicleDrive::kRear;
    p.torque[0].fTorque = 40.0f;
    if (!Build(model, p)) {
      ADD_FAILURE() << "the car model did not build";
      return nullptr;
    }
    CVehicle* car = Place(model);
    Settle(car);
    return car;
  }
  CWorldLog log;
  // The session stand-in first: the world makes it when it starts.
  bool bSession = [] {
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CAvatarSession; });
    return true;
  }();
  CProbeWorld world{log};
  std::unique_ptr<ShadedMesh> floorMesh = phystest::Build(phystest::Floor(30, 2.0f));
  CMeshInstance floor;
  CTerrainPolygonSet floorSet;
  std::vector<std::unique_ptr<ShadedMesh>> meshes;
};

TEST_F(VehicleWorld, ACarSettlesOnItsWheelsDrivesSteersAndBrakes) {
  CWheeledVehicleModel model;
  CVehicle* car = SettledRearCar(model);
  ASSERT_NE(car, nullptr);
  int grounded = 0;
  for (const CWheel& w : car->vWheels) grounded += w.pContactObject ? 1 : 0;
  EXPECT_EQ(grounded, 4);
  EXPECT_NEAR(car->body.vPosition.z, 1.1f, 0.1f);
  EXPECT_LT(car->body.vVelocity.Length(), 0.2f);

  // Drives: full throttle for 2 s straight ahead, along its heading.
  const float fuel = car->fFuel;
  const float startYaw = Yaw(*car);
  const TVector3 start = car->body.vPosition;
  for (int i = 0; i < 60; ++i) {
    car->fThrottle = 1.0f;
    car->Update(kDt);
  }
  EXPECT_GT(Forward(*car), 1.5f);
  const TVector3 moved = car->body.vPosition - start;
  EXPECT_GT(moved.Dot(car->body.transform.rot.rows[0]), 1.0f);
  EXPECT_LT(std::fabs(car->body.transform.rot.rows[1].Dot(car->body.vVelocity)), 0.2f * Forward(*car));
  EXPECT_LT(std::fabs(Yaw(*car) - startYaw), 0.1f);
  EXPECT_NEAR(car->fFuel, fuel - 2.0f, 0.05f);

  // Steers: the front wheels turned, it turns. A positive angle is to the
  // right (the Right key raises it), so the heading turns clockwise.
  const float yaw = Yaw(*car);
  for (int i = 0; i < 45; ++i) {
    car->fThrottle = 1.0f;
    car->fSteeringAngle = 0.5f;
    car->Update(kDt);
  }
  EXPECT_LT(Yaw(*car) - yaw, -0.3f);

  // Brakes: all four wheels locked stop it within 2 s.
  car->fSteeringAngle = 0.0f;
  const float speed = car->body.vVelocity.Length();
  ASSERT_GT(speed, 1.0f);
  for (int i = 0; i < 60; ++i) {
    car->fThrottle = 0.0f;
    car->bFrontLock = car->bRearLock = true;
    car->Update(kDt);
  }
  EXPECT_LT(car->body.vVelocity.Length(), 0.15f * speed);
  EXPECT_TRUE(car->IsAlive());
}

TEST_F(VehicleWorld, TheAIDrivesToAPointAndStopsThere) {
  VehicleParamBlock p;
  p.iDriveKind = VehicleDrive::kRear;
  p.torque[0].fTorque = 120.0f;
  // A handbrake turn sized for this 40 kg car: the block's default yaw
  // torque is a heavy vehicle's and spins it round within a step.
  p.fHandbrakeYaw = 40.0f;
  CWheeledVehicleModel model;
  ASSERT_TRUE(Build(model, p));
  // Ahead to either side, where it has to turn the right way, and behind.
  const TVector3 goals[] = {{8.0f, 4.0f, 0.0f}, {8.0f, -4.0f, 0.0f}, {-6.0f, 3.0f, 0.0f}};
  for (const TVector3& goal : goals) {
    SCOPED_TRACE(goal.y);
    CVehicle* car = Place(model);
    Settle(car);
    for (int i = 0; i < 400; ++i) {
      car->MoveToward(goal, kDt, 1.0f, 1.5f);
      car->Update(kDt);
    }
    TVector3 d = goal - car->body.vPosition;
    d.z = 0;
    EXPECT_LT(d.Length(), 2.5f);
    EXPECT_TRUE(car->bFrontLock && car->bRearLock);
    EXPECT_EQ(car->fThrottle, 0.0f);
    EXPECT_LT(car->body.vVelocity.Length(), 0.1f);
    world.DestroyObject(car->GetObjectId());
  }
}

TEST(Vehicle, DriveTorqueShareBoostAndFuel) {
  CVehicle v;
  // Default curve, thrust scale 1.0, full throttle.
  v.fThrottle = 1.0f;
  EXPECT_FLOAT_EQ(v.GetDriveTorque(0.0f), 3000.0f);
  v.bBoosting = true;
  EXPECT_FLOAT_EQ(v.GetDriveTorque(12.0f), 7500.0f);
  // Four-wheel drive: 0.1 of T to each front wheel at rest, 0.4 at 30/s.
  EXPECT_FLOAT_EQ(CVehicle::FrontShare(0.0f), 0.1f);
  EXPECT_NEAR(CVehicle::FrontShare(30.0f), 0.4f, 1e-4f);
  EXPECT_NEAR(CVehicle::FrontShare(60.0f), 0.4f, 1e-4f);
  EXPECT_FLOAT_EQ(CVehicle::FrontShare(-5.0f), 0.1f);

  // Boost starts at 4.0 and regains 0.08 a second up to the capacity.
  CVehicle b;
  b.fBoost = 4.0f;
  b.fBoostCapacity = 8.0f;
  b.fBoostRegain = 0.08f;
  for (int i = 0; i < 30; ++i) b.Steer(kDt);
  EXPECT_NEAR(b.fBoost, 4.08f, 1e-3f);
  b.fBoost = 7.99f;
  b.Steer(1.0f);
  EXPECT_FLOAT_EQ(b.fBoost, 8.0f);
  b.bBoosting = true;
  b.fBoost = 0.01f;
  b.Steer(1.0f);
  EXPECT_EQ(b.fBoost, 0.0f);
  EXPECT_FALSE(b.bBoosting);

  // Throttle 1 for 1 s at a fuel use of 1 burns 1; reverse adds fuel; an
  // empty tank stops the throttle.
  CVehicle f;
  f.fFuel = 5.0f;
  f.fFuelUse = 1.0f;
  f.fThrottle = 1.0f;
  for (int i = 0; i < 30; ++i) f.Engine(kDt);
  EXPECT_NEAR(f.fFuel, 4.0f, 1e-4f);
  f.fThrottle = -1.0f;
  f.Engine(1.0f);
  EXPECT_NEAR(f.fFuel, 5.0f, 1e-4f);
  f.fThrottle = 1.0f;
  f.Engine(6.0f);
  EXPECT_EQ(f.fFuel, 0.0f);
  EXPECT_EQ(f.fThrottle, 0.0f);
}

TEST_F(VehicleWorld, DamageDestroysFadesAndRemovesTheVehicle) {
  CWheeledVehicleModel model;
  ASSERT_TRUE(Build(model));
  CVehicle* car = Place(model);
  IntersectionHit hit;
  car->TakeDamage(hit, 8.0f);
  car->TakeDamage(hit, 4.0f);
  EXPECT_FLOAT_EQ(car->fDamage, 12.0f);
  EXPECT_FLOAT_EQ(car->GetHealthFraction(), 0.88f);
  car->SetOwnerId(77);
  car->TakeDamage(hit, 100.0f);
  EXPECT_FALSE(car->IsAlive());
  EXPECT_FLOAT_EQ(car->fDamage, car->fMaxDamage);
  EXPECT_FLOAT_EQ(car->fFadeTimer, 4.0f);
  EXPECT_EQ(car->fThrottle, 0.0f);
  for (int i = 0; i < 118; ++i) car->Update(kDt);
  EXPECT_FALSE(car->IsDead());
  EXPECT_NEAR(car->pMeshInstance->GetOpacity(), 2.0f * kDt * 0.25f, 1e-3f);
  for (int i = 0; i < 4; ++i) car->Update(kDt);
  EXPECT_TRUE(car->IsDead());
  EXPECT_EQ(car->GetOwnerId(), -1);
}

TEST_F(VehicleWorld, StateMessageRecreatesTheVehicleAndDamagedOnesAreRefused) {
  CWheeledVehicleModel model;
  ASSERT_TRUE(Build(model));
  CVehicle* car = Place(model, {2.0f, -1.0f, 1.15f});
  Settle(car, 20);
  car->fSteeringAngle = 0.3f;
  car->fDamage = 25.0f;
  GameMessage* m = car->MakeStateMessage(true);
  ASSERT_NE(m, nullptr);
  const size_t size = GetMessageSize(m);
  EXPECT_EQ(size, 80u + 12u * 4u);
  std::vector<uint8_t> bytes(MessageBytes(m), MessageBytes(m) + size);
  EXPECT_EQ(bytes[11], 4);

  // A copy made from it: the same pose, steering and damage; the model
  // comes from the message's type, so it is handed over first here.
  CVehicle copy;
  TTransform t = TTransform::Identity();
  ASSERT_TRUE(copy.SetupFromType(t, -1, false, &model));
  EXPECT_TRUE(copy.HandleMessageBytes(0, bytes.data(), bytes.size()));
  // The pose is taken at the next sweep.
  EXPECT_TRUE(copy.body.bPending);
  EXPECT_NEAR((copy.body.vPendingPosition - car->body.vPosition).Length(), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(copy.fSteeringAngle, 0.3f);
  EXPECT_FLOAT_EQ(copy.fDamage, 25.0f);
  EXPECT_FLOAT_EQ(copy.vWheels[2].fLength, car->vWheels[2].fLength);

  // Cut short, or claiming more than arrived: refused, nothing changed.
  copy.fSteeringAngle = 0.0f;
  EXPECT_FALSE(copy.HandleMessageBytes(0, bytes.data(), 79));
  EXPECT_FALSE(copy.HandleMessageBytes(0, bytes.data(), 100));
  // A body state that is not a number is refused.
  std::vector<uint8_t> bad = bytes;
  WriteF32(bad.data() + 28, std::nanf(""));
  EXPECT_FALSE(copy.HandleMessageBytes(0, bad.data(), bad.size()));
  EXPECT_TRUE(std::isfinite(copy.body.vPosition.x));

  // A control message is refused unless the vehicle is player-controlled.
  GameMessage* c = car->MakeControlMessage();
  ASSERT_NE(c, nullptr);
  std::vector<uint8_t> control(MessageBytes(c), MessageBytes(c) + GetMessageSize(c));
  EXPECT_FALSE(copy.HandleMessageBytes(0, control.data(), control.size()));
  copy.SetFlags(copy.GetFlags() | GameObjectFlags::PlayerControlled);
  EXPECT_TRUE(copy.HandleMessageBytes(0, control.data(), control.size()));
  EXPECT_FLOAT_EQ(copy.fSteeringAngle, 0.3f);

  // The short update carries the damage; a destroyed vehicle is not
  // brought back by a lower value.
  GameMessage* s = car->MakeShortUpdate();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(GetMessageSize(s), 16u);
  std::vector<uint8_t> shortUpdate(MessageBytes(s), MessageBytes(s) + 16);
  WriteF32(shortUpdate.data() + 12, 150.0f);
  EXPECT_TRUE(copy.HandleMessageBytes(0, shortUpdate.data(), 16));
  EXPECT_FALSE(copy.IsAlive());
  WriteF32(shortUpdate.data() + 12, 10.0f);
  copy.HandleMessageBytes(0, shortUpdate.data(), 16);
  EXPECT_FALSE(copy.IsAlive());
}

TEST_F(VehicleWorld, ALinkedVehicleIsHitchedBehindAndItsRecordIsReadOnlyWhenWhole) {
  MeshDescription d = vehtest::Car();
  MeshDescription trailer = vehtest::Car();
  trailer.sName = "trailer";
  trailer.vAttributes.push_back(phystest::Entry(VehicleMeshEntry::kHitch, {1.8f, 0, 0}, {}));
  d.vAttributes.push_back(phystest::Entry(50000, {-2.0f, 0, 0}, {}));
  d.vChildren.push_back(std::move(trailer));
  d.vChildAttachment.push_back(static_cast<uint32_t>(d.vAttributes.size() - 1));
  meshes.push_back(phystest::Build(d));
  CWheeledVehicleModel model;
  ASSERT_TRUE(meshes.back() && model.SetupFromMesh(meshes.back().get()));
  CVehicle* car = Place(model, {0, 0, 1.15f});
  ASSERT_NE(car->GetLinked(), nullptr);
  // The trailer's hitch marker lies on the parent's hitch point.
  EXPECT_NEAR(car->GetLinked()->body.vPosition.x, car->body.vPosition.x - 2.0f - 1.8f, 1e-3f);
  for (int i = 0; i < 90; ++i) {
    if (i >= 30) car->fThrottle = 1.0f;
    car->Update(kDt);
  }
  // The pair stays together.
  TVector3 gap = car->body.vPosition - car->GetLinked()->body.vPosition;
  EXPECT_NEAR(gap.Length(), 3.8f, 0.5f);
  GameMessage* m = car->MakeStateMessage(true);
  ASSERT_NE(m, nullptr);
  const size_t size = GetMessageSize(m);
  EXPECT_EQ(size, 2u * (80u + 48u));
  std::vector<uint8_t> bytes(MessageBytes(m), MessageBytes(m) + size);
  // Cut inside the trailer's record: the car's part is taken, the rest
  // not read past its end.
  const float trailerSteering = car->GetLinked()->fSteeringAngle;
  WriteF32(bytes.data() + 128 + 24, 0.25f);
  EXPECT_TRUE(car->HandleMessageBytes(0, bytes.data(), 128 + 40));
  EXPECT_FLOAT_EQ(car->GetLinked()->fSteeringAngle, trailerSteering);
  EXPECT_TRUE(car->HandleMessageBytes(0, bytes.data(), bytes.size()));
  EXPECT_FLOAT_EQ(car->GetLinked()->fSteeringAngle, 0.25f);
}

TEST_F(VehicleWorld, TheWheelNodesFollowTheSuspensionAndTheSteering) {
  CWheeledVehicleModel model;
  ASSERT_TRUE(Build(model));
  CVehicle* car = Place(model);
  Settle(car, 30);
  car->vWheels[0].fSteeringAngle = 0.5f;
  car->PlaceWheelNodes();
  ASSERT_NE(car->pMeshInstance, nullptr);
  const auto& children = car->pMeshInstance->GetChildren();
  const int32_t node = car->vWheels[0].params.iWheelNode;
  ASSERT_GE(node, 0);
  ASSERT_LT(static_cast<size_t>(node), children.size());
  ASSERT_NE(children[static_cast<size_t>(node)].pInstance, nullptr);
  const TTransform& t = children[static_cast<size_t>(node)].pInstance->GetBaseLocalTransform();
  const TVector3 centre = car->vWheels[0].GetCentreLocal();
  EXPECT_NEAR((t.origin - centre).Length(), 0.0f, 1e-5f);
  // Steered to the right, as the wheel's own transform is.
  EXPECT_NEAR(std::atan2(t.rot.rows[0].y, t.rot.rows[0].x), -0.5f, 1e-4f);
  car->vWheels[0].UpdateTransform(nullptr);
  TVector3 rolling;
  car->body.transform.InverseTransformVector(rolling, car->vWheels[0].wheelTransform.rot.rows[0]);
  EXPECT_NEAR(std::atan2(rolling.y, rolling.x), -0.5f, 1e-4f);
}

TEST_F(VehicleWorld, APropellerIsTurnedWhereItSitsEachTimeItIsDrawn) {
  MeshDescription d = vehtest::Car();
  d.vAttributes.push_back(phystest::Entry(50000, {0.2f, 0, 0.7f}, {}));
  d.vChildren.push_back(vehtest::MarkerChild("tail_propeller"));
  d.vChildAttachment.push_back(static_cast<uint32_t>(d.vAttributes.size() - 1));
  meshes.push_back(phystest::Build(d));
  CWheeledVehicleModel model;
  ASSERT_TRUE(meshes.back() && model.SetupFromMesh(meshes.back().get()));
  CVehicle* car = Place(model);
  ASSERT_EQ(car->vPropellers.size(), 1u);
  CMeshInstance* propeller = car->vPropellers[0];
  const TVector3 seat = propeller->GetBaseLocalTransform().origin;
  CRecordingRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  camera.near = 0.1f;
  camera.far = 1000.0f;
  rm.Attach(&raster, camera, nullptr, nullptr, 0);
  for (int frame = 0; frame < 2; ++frame) {
    rm.BeginScene(nullptr, nullptr, true);
    car->Render(&rm);
    rm.EndScene();
    EXPECT_NEAR((propeller->GetBaseLocalTransform().origin - seat).Length(), 0.0f, 1e-6f) << frame;
    // Turned by 3 radians about its own first axis, on top of its pose.
    const TMatrix& r = propeller->GetOffsetTransform().rot;
    EXPECT_NEAR(r.rows[1].y, std::cos(3.0f), 1e-5f) << frame;
    EXPECT_NEAR(r.rows[1].z, std::sin(3.0f), 1e-5f) << frame;
    EXPECT_NEAR(r.rows[0].x, 1.0f, 1e-5f) << frame;
  }
  TVector3 expected;
  car->pMeshInstance->GetWorldTransform().TransformPoint(expected, seat);
  EXPECT_NEAR((propeller->GetWorldTransform().origin - expected).Length(), 0.0f, 1e-5f);
}

TEST_F(VehicleWorld, ACarThatDrivesOverAPickupTakesItIntoItsInventory) {
  world.SetNetworkMode(NetworkMode::Local);
  auto* item = new CTestItem;
  RegisterItemType(3, item);
  CWheeledVehicleModel model;
  CVehicle* car = SettledRearCar(model);
  ASSERT_NE(car, nullptr);
  auto* pickup = new CPickupItem;
  TTransform at = TTransform::Identity();
  at.origin = car->body.vPosition + car->body.transform.rot.rows[0] * 4.0f;
  at.origin.z = 0.8f;
  pickup->SetupFromLevel(at, 20.0f, 4, 3, 0.5f, -1);
  ASSERT_NE(world.AddObject(pickup, -1), 0);
  pickup->OnAdded(true);
  for (int i = 0; i < 120 && pickup->IsActive(); ++i) {
    car->fThrottle = 1.0f;
    car->Update(kDt);
    pickup->Update(kDt);
  }
  EXPECT_FALSE(pickup->IsActive());
  EXPECT_EQ(car->GetInventory()->GetCount(3), 12);
}

TEST(Vehicle, TheCrashSoundMarksEachTenthOfDamage) {
  EXPECT_TRUE(CVehicle::CrashSoundDue(8.0f, 4.0f));
  EXPECT_FALSE(CVehicle::CrashSoundDue(12.0f, 6.0f));
  EXPECT_TRUE(CVehicle::CrashSoundDue(0.0f, 10.0f));
  EXPECT_FALSE(CVehicle::CrashSoundDue(0.0f, 9.9f));
}

TEST_F(VehicleWorld, TheLocalDriversSteeringFollowsItsInputAtItsRates) {
  CWheeledVehicleModel model;
  ASSERT_TRUE(Build(model));
  CVehicle* car = Place(model);
  CAvatarSession::pAvatar = car;
  // Full right for 1 s at rest: 5.0 a second, held at the maximum 0.78.
  car->fSteeringInput = 1.0f;
  for (int i = 0; i < 30; ++i) car->Steer(kDt);
  EXPECT_FLOAT_EQ(car->fSteeringAngle, 0.78f);
  EXPECT_FLOAT_EQ(car->vWheels[0].fSteeringAngle, 0.78f);
  EXPECT_EQ(car->vWheels[3].fSteeringAngle, 0.0f);
  // Let go: back to 0 at 8.0 a second without overshooting.
  car->fSteeringInput = 0.0f;
  car->Steer(0.05f);
  EXPECT_NEAR(car->fSteeringAngle, 0.38f, 1e-5f);
  car->Steer(0.1f);
  EXPECT_EQ(car->fSteeringAngle, 0.0f);
  // Only the local driver's input steers.
  CAvatarSession::pAvatar = nullptr;
  car->fSteeringInput = -1.0f;
  car->Steer(1.0f);
  EXPECT_EQ(car->fSteeringAngle, 0.0f);
}

TEST(Vehicle, InputEventsAndTriggerChannels) {
  CVehicle v;
  v.fBoost = 1.0f;
  InputEvent e;
  struct Case {
    int action;
    bool CVehicle::*flag;
    bool on;
  } cases[] = {{34, &CVehicle::bBoosting, true},  {-34, &CVehicle::bBoosting, false},
               {40, &CVehicle::bAction40, true},  {-40, &CVehicle::bAction40, false},
               {41, &CVehicle::bAction41, true},  {47, &CVehicle::bFireRequest, true},
               {-47, &CVehicle::bFireRequest, false}};
  for (const Case& c : cases) {
    e.iAction = c.action;
    v.HandleInput(e);
    EXPECT_EQ(v.*c.flag, c.on) << c.action;
  }
  e.iAction = 46;
  v.HandleInput(e);
  EXPECT_EQ(v.iFireType, 1);
  // Boost no larger than the step does not start.
  v.fBoost = 0.0f;
  e.iAction = 34;
  v.HandleInput(e);
  EXPECT_FALSE(v.bBoosting);
  v.fThrottle = -0.5f;
  EXPECT_EQ(v.GetTriggerValue(42), 1.0f);
  EXPECT_EQ(v.GetTriggerValue(41), 0.0f);
  EXPECT_EQ(v.GetTriggerValue(45), 1.0f);
  v.bRearLock = true;
  EXPECT_EQ(v.GetTriggerValue(43), 1.0f);
}

}  // namespace
