/*
 * Moves a match through its camera phases by switching the world's current camera. Begin and
 * PlayExit start a fly-over, and Step, called once per frame, notices its end and moves the phase
 * on.
 */
#include "game/match/camera/MatchCameraDirector.h"

#include "core/input/InputMan.h"
#include "game/match/SarvokWorld.h"
#include "objects/camera/MeshAnimatedCam.h"

namespace {
constexpr const char* kFlyOverClip = "Idle";
}

void CMatchCameraDirector::Begin() {
  if (CMeshAnimatedCam* opening = world.cameras.pOpening) {
    opening->PlayAnimation(kFlyOverClip, 0.0f);
    world.SetCurrentCamera(opening);
    phase = Phase::Opening;
    return;
  }
  if (world.cameras.pChase) world.SetCurrentCamera(world.cameras.pChase);
  phase = Phase::Match;
}

bool CMatchCameraDirector::PlayExit() {
  CMeshAnimatedCam* exit = world.cameras.pExit;
  if (!exit) {
    phase = Phase::Done;
    return false;
  }
  exit->PlayAnimation(kFlyOverClip, 0.0f);
  world.SetCurrentCamera(exit);
  phase = Phase::Exit;
  return true;
}

void CMatchCameraDirector::Step(const TTransform& target, float dt, CMeshInstance* targetInstance,
                                CBoundedObject* targetObject) {
  CGenericCam* camera = world.GetCurrentCamera();
  auto* input = dynamic_cast<CInputMan*>(world.GetInputManager());
  if (camera) camera->UpdateCamera(target, dt, input, world.GetOctree(), targetInstance, targetObject);
  // Checked after the camera's update, so the chase camera gets its first update on the next Step.
  // A fly-over camera that is gone counts as finished, so the phase cannot hang.
  if (phase == Phase::Opening && (!world.cameras.pOpening || world.cameras.pOpening->IsAnimationFinished())) {
    if (world.cameras.pChase) world.SetCurrentCamera(world.cameras.pChase);
    phase = Phase::Match;
  } else if (phase == Phase::Exit && (!world.cameras.pExit || world.cameras.pExit->IsAnimationFinished())) {
    // The exit camera stays current, and later steps keep updating it.
    phase = Phase::Done;
  }
}
