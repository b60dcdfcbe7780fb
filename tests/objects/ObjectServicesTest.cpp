#include <gtest/gtest.h>

#include <memory>

#include "objects/ObjectServices.h"
#include "world/GameWorld.h"
#include "world/ObjectTypes.h"
#include "world/WorldServices.h"
#include "world/camera/GenericCam.h"

// What start-up gives the world from this layer: types 4 to 6 in the
// factory and the observer camera as the view while no camera is current.
TEST(ObjectServices, FactoryTypesAndDefaultCamera) {
  RegisterEngineObjectTypes();
  WorldServices services;
  FillObjectServices(services);
  SetWorldServices(services);
  struct Case {
    int type;
    const char* name;
  } cases[] = {{4, "<Vehicle>"}, {5, "<Creature>"}, {6, "<Game Object>"}};
  for (const Case& c : cases) {
    std::unique_ptr<CGameObject> o(CreateEngineObject(c.type));
    ASSERT_NE(o, nullptr) << c.type;
    EXPECT_STREQ(o->GetName(), c.name);
  }
  EXPECT_EQ(CreateEngineObject(7), nullptr);
  EXPECT_EQ(CreateEngineObject(-1), nullptr);
  EXPECT_EQ(CreateEngineObject(100000), nullptr);

  CGameWorld world(nullptr, nullptr);
  EXPECT_STREQ(world.GetCurrentCamera()->GetName(), "CObserverCam");
  SetWorldServices(WorldServices{});
}
