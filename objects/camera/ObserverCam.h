#pragma once
// The observer camera, also the world's view while no camera is current.
// It flies freely on keys and the mouse, or watches, follows or frames the
// instance it is handed each step.
#include <cstdint>

#include "objects/camera/CameraActions.h"
#include "world/camera/GenericCam.h"

namespace ObserverMode {
constexpr int Free = 0;
constexpr int Watch = 1;
constexpr int Follow = 2;   // keeps the offset it had when the mode began
constexpr int Frame = 3;    // watches and zooms to frame the target
constexpr int Count = 4;
}  // namespace ObserverMode

class CObserverCam : public CGenericCam {
public:
  static constexpr float kZoomInRate = 0.980392f;  // 1 / 1.02
  static constexpr float kZoomOutRate = 1.02f;
  static constexpr float kFastSpeed = 100.0f;  // Shift held
  static constexpr float kSlowSpeed = 3.0f;    // Ctrl held
  static constexpr float kSpeed = 30.0f;
  static constexpr float kMouseTurnRate = 4.0f;

  const char* GetName() const override;
  void HandleInput(const InputEvent& event) override;
  void UpdateCamera(const TTransform& target, float dt, CInputMan* input, COctree* octree,
                    CMeshInstance* targetInstance, CBoundedObject* targetObject) override;
  int GetViewMode() const override { return CameraViewMode::Observer; }

  void Setup(const TTransform& transform, int mode, float damping, bool mouseNeedsButton);

  TVector3 vVelocity{0, 0, 0};
  float fDamping = 0.0f;
  bool bMouseNeedsButton = false;
  int iMode = ObserverMode::Free;
  float fZoomFactor = 1.0f;
  float fZoomRate = 1.0f;
  TVector3 vOffset{0, 0, 0};

private:
  void Orient(const TTransform& target, float dt, CInputMan* input);
  void Steer(float dt, CInputMan* input);
  void UpdateFieldOfView(CMeshInstance* targetInstance);
};
