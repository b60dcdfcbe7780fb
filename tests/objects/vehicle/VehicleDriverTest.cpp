#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/input/ControlInterface.h"
#include "objects/vehicle/Vehicle.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

class CActions : public CControlInterface {
public:
  void Poll() override {}
  void GetEvents(std::vector<InputEvent>&) override {}
  void EndFrame() override {}
  float GetActionValue(int action) override {
    auto it = values.find(action);
    return it == values.end() ? 0.0f : it->second;
  }
  std::map<int, float> values;
};

// A free body of 10 kg at the origin with the default parameters.
struct CFreeVehicle : CVehicle {
  CFreeVehicle() {
    body.fMass = 10.0f;
    body.fInverseMass = 0.1f;
    body.transform = TTransform::Identity();
  }
};

}  // namespace

TEST(VehicleDriver, TheThrottleKeyHoldsFullThenRampsAndReverseAtSpeedBrakes) {
  CFreeVehicle v;
  CActions input;
  input.values[19] = 1.0f;
  v.fThrottleHoldTime = 0.0f;
  v.ReadControls(&input, kDt);
  EXPECT_FALSE(v.bAnalogThrottle);
  EXPECT_EQ(v.fThrottle, 1.0f);
  // Past 0.5 s held the throttle ramps from where it stands.
  v.fThrottle = 0.2f;
  v.fThrottleHoldTime = 0.6f;
  v.ReadControls(&input, 0.1f);
  EXPECT_NEAR(v.fThrottle, 0.3f, 1e-5f);
  // The analog axis takes over when no key is down.
  input.values.clear();
  input.values[23] = 1.0f;
  v.ReadControls(&input, 1.0f);
  EXPECT_TRUE(v.bAnalogThrottle);
  EXPECT_NEAR(v.fThrottle, 1.0f, 1e-5f);
  // Reverse while rolling forward faster than 5: the rear wheels lock and
  // the throttle stays forward.
  input.values.clear();
  input.values[20] = 1.0f;
  input.values[22] = 1.0f;
  input.values[33] = 1.0f;
  v.body.vVelocity.Set(6.0f, 0, 0);
  v.ReadControls(&input, kDt);
  EXPECT_TRUE(v.bRearLock);
  EXPECT_EQ(v.fThrottle, 1.0f);
  EXPECT_TRUE(v.bFrontLock);
  EXPECT_EQ(v.fSteeringInput, 1.0f);
}

TEST(VehicleDriver, ActuatorsPushAndDampFromTheirMarkers) {
  CFreeVehicle v;
  TTransform marker = TTransform::Identity();
  marker.origin.Set(0, 1, 0);
  VehicleActuator a;
  a.fScale = 2.0f;
  a.uCondition = 1;  // throttle forward
  a.uEffect = 0;     // force along the marker's first axis at the marker
  v.fThrottle = 0.5f;
  const float s = v.ActuatorStrength(a, marker);
  EXPECT_FLOAT_EQ(s, 0.5f);
  v.ActuatorEffect(a, marker, s, kDt);
  EXPECT_NEAR(v.body.vForce.x, 1.0f, 1e-6f);
  // Off the centre line: it turns the body too.
  EXPECT_NE(v.body.vTorque.z, 0.0f);
  v.fThrottle = -0.5f;
  EXPECT_EQ(v.ActuatorStrength(a, marker), 0.0f);
  a.uCondition = 2;
  EXPECT_FLOAT_EQ(v.ActuatorStrength(a, marker), 0.5f);
  // Never, and unknown conditions.
  for (uint32_t c : {13u, 21u, 99u}) {
    a.uCondition = c;
    EXPECT_EQ(v.ActuatorStrength(a, marker), 0.0f) << c;
  }
  // The one-way term only takes motion against its axis away, no more than
  // that motion and no more than its strength.
  v.body.ClearAccumulators();
  a.uEffect = 4;
  a.fScale = 1000.0f;
  v.body.vVelocity.Set(-1.0f, 0, 0);
  v.ActuatorEffect(a, marker, 1.0f, kDt);
  EXPECT_NEAR(v.body.vForce.x, 10.0f / kDt, 1e-2f);
  v.body.ClearAccumulators();
  v.body.vVelocity.Set(1.0f, 0, 0);
  v.ActuatorEffect(a, marker, 1.0f, kDt);
  EXPECT_EQ(v.body.vForce.x, 0.0f);
  // Drag: capped by its strength, against the motion.
  a.uEffect = 6;
  a.fScale = 3.0f;
  v.ActuatorEffect(a, marker, 1.0f, kDt);
  EXPECT_NEAR(v.body.vForce.x, -3.0f, 1e-5f);
}

TEST(VehicleDriver, ACraftSteersThroughItsChannelsAndStopsAgainstItsMotion) {
  CFreeVehicle v;
  VehicleParamBlock p;
  p.iDriveKind = VehicleDrive::kCraft;
  CWheeledVehicleModel model;
  model.paramBlock = p;
  v.pModel = &model;
  v.MoveToward({30, 10, -5}, kDt, 0.8f, 1.0f);
  EXPECT_FLOAT_EQ(v.fThrottle, 0.8f);
  EXPECT_FLOAT_EQ(v.fAxis2122, -0.8f);
  EXPECT_FLOAT_EQ(v.fAxis3536, -0.8f);
  EXPECT_NEAR(v.fAxis2930, -std::atan2(10.0f, 30.0f), 1e-5f);
  // Near the point it goes at half speed.
  v.MoveToward({-5, 0, 1}, kDt, 0.8f, 1.0f);
  EXPECT_FLOAT_EQ(v.fThrottle, -0.4f);
  v.body.vVelocity.Set(1, -1, 1);
  v.Stop();
  EXPECT_FLOAT_EQ(v.fThrottle, -0.3f);
  EXPECT_FLOAT_EQ(v.fAxis2122, -0.3f);
  EXPECT_FLOAT_EQ(v.fAxis3536, -0.3f);
  // A negative drive kind leaves the AI operations without effect.
  model.paramBlock.iDriveKind = -1;
  v.fThrottle = 0.0f;
  v.MoveToward({30, 0, 0}, kDt, 1.0f, 1.0f);
  EXPECT_EQ(v.fThrottle, 0.0f);
}
