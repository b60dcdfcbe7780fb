#pragma once
// Cameras: game objects that carry a view. The world hands each step's input
// to the current camera; its view feeds the scene and the sound listener.
// The owner of the current camera moves it once per step with UpdateCamera,
// handing over what the camera follows.
#include <cstdint>

#include "core/math/CameraView.h"
#include "world/GameObject.h"

class CBoundedObject;
class CInputMan;
class CMeshInstance;
class COctree;

namespace CameraViewMode {
constexpr int Observer = 0;
constexpr int FirstPerson = 1;
constexpr int Chase = 2;
constexpr int Scripted = 3;
}  // namespace CameraViewMode

class CGenericCam : public CGameObject {
public:
  static constexpr float kDefaultWideAngle = 1.5707964f;    // π/2
  static constexpr float kDefaultNarrowAngle = 0.39269909f;  // π/8

  CGenericCam();
  ~CGenericCam() override;
  const char* GetName() const override;

  // The zoom range; the inverse span keeps its last value while the two
  // angles are equal (it would divide by zero).
  void SetZoomAngles(float wide, float narrow);

  // zoom 0..1. The plain camera has no zoom of its own.
  virtual void SetZoom(float zoom);
  // One step of the camera. Any of input, octree, targetInstance and
  // targetObject may be null. The plain camera stays where it is put: the
  // world's fallback view and tests place it by hand.
  virtual void UpdateCamera(const TTransform& target, float dt, CInputMan* input, COctree* octree,
                            CMeshInstance* targetInstance, CBoundedObject* targetObject);
  // One of CameraViewMode (the arena's overview camera answers 999).
  virtual int GetViewMode() const;

  CameraView view;
  float fWideAngle = kDefaultWideAngle;
  float fNarrowAngle = kDefaultNarrowAngle;
  float fInvZoomSpan = 1.0f / (kDefaultWideAngle - kDefaultNarrowAngle);
  // Cameras without it are passed over when cycling through the cameras.
  uint8_t bActive = 1;
};
