#pragma once
// What triggers ask of the world around them: the current camera, the local
// player's avatar, portals, scripted cameras and moving rigid objects. The
// program's start-up fills these in from the camera, session and portal
// modules; a missing answer counts as "nothing there".
#include "core/math/Vector.h"

struct TriggerSenses {
  // Position of the current camera; false without one.
  bool (*pfnGetCameraPosition)(TVector3& out) = nullptr;
  // Box of the local player's current avatar; false without a local player,
  // an avatar, or when the avatar has no box.
  bool (*pfnGetLocalAvatarBox)(TAabb& out) = nullptr;
  // Units a portal has spawned and those of them still living; false when
  // no portal has that id.
  bool (*pfnGetPortalUnits)(int portalId, int& spawned, int& living) = nullptr;
  // Current time of the scripted camera with that id; false when none.
  bool (*pfnGetScriptCameraTime)(int cameraId, float& time) = nullptr;
  // True when a moving rigid object touches the sphere.
  bool (*pfnIsRigidObjectInSphere)(const TVector3& centre, float radius) = nullptr;
  // The world's time step, read by the units-destroyed check timer.
  float (*pfnGetTimeStep)() = nullptr;
};

void SetTriggerSenses(const TriggerSenses& senses);
const TriggerSenses& GetTriggerSenses();
