#include <gtest/gtest.h>

#include <cmath>

#include "CreatureTestWorld.h"
#include "world/camera/GenericCam.h"

namespace {

// Without an eye marker the eye is the creature's own frame, pitched about
// its side axis; a camera already looking that way leaves the blend as it
// is, and nothing in the way leaves the position.
TEST_F(CreatureWorldTest, TheViewIsTheCreaturesFramePitched) {
  CCreature* c = AddCreature({3, 4, 5}, 0.6f);
  c->fPitch = 0.5f;
  CGenericCam* cam = world->GetCurrentCamera();
  ASSERT_NE(cam, nullptr);
  cam->view.view = *c->GetWorldTransform();
  cam->view.fov = 2.0f;  // the field of view of a full-weight blend
  CFirstPersonViewSource* source = c;
  TTransform eye;
  source->GetViewTransform(eye);
  EXPECT_TRUE(source->IsViewOwnerAlive());
  EXPECT_NEAR(eye.origin.x, 3.0f, 1e-4f);
  EXPECT_NEAR(eye.origin.z, 5.0f, 1e-4f);
  // The side axis stays; forward tips out of the horizontal by 0.5 × 0.8
  // of the way (the blend toward the camera weighs the eye 0.8 at most).
  EXPECT_NEAR(eye.rot.rows[1].x, -std::sin(0.6f), 1e-3f);
  EXPECT_NEAR(eye.rot.rows[1].y, std::cos(0.6f), 1e-3f);
  EXPECT_NEAR(std::fabs(eye.rot.rows[0].z), std::sin(0.5f * 0.8f), 0.02f);

  // Dead, the view owner is no longer alive for the chase camera.
  c->ApplyDamage(100.0f);
  EXPECT_FALSE(source->IsViewOwnerAlive());
}

}  // namespace
