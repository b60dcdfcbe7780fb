#pragma once
// The arena's own cameras on the engine's: the first-person camera, the
// chase camera that hovers over a pan point and scrolls at the screen
// edges, the orthographic overview that scrolls the same way, and the free
// flying camera. The two scrolling cameras stay inside the level's camera
// bounds: the octree's root box, or the box of the terrain's last
// "camerabounds" marker.
#include <cstdint>

#include "objects/camera/ChaseCam.h"
#include "objects/camera/ObserverCam.h"
#include "world/camera/GenericCam.h"

class CSarvokWorld;
class ShadedMesh;

namespace ArenaCameraMode {
constexpr int Overview = 999;
}

// The camera bounds for a level: the box, replaced by each "camerabounds"
// marker of the mesh in turn (the last wins).
TAabb FindCameraBounds(const TAabb& levelBox, const ShadedMesh* terrain);

class CSarvokCam : public CGenericCam {
public:
  const char* GetName() const override { return "CSarvokCam"; }
  void HandleInput(const InputEvent& event) override;
  void SetZoom(float zoom) override;
  void UpdateCamera(const TTransform& target, float dt, CInputMan* input, COctree* octree,
                    CMeshInstance* targetInstance, CBoundedObject* targetObject) override;
  int GetViewMode() const override { return CameraViewMode::FirstPerson; }

  float fZoom = 0.0f;
  float fZoomRate = 0.0f;
};

class CSarvokChaseCam : public CChaseCam {
public:
  static constexpr float kMinDistance = 0.5f;
  static constexpr float kMaxDistance = 6.0f;
  static constexpr float kHeadingStepAngle = 0.3926991f;  // π/8

  const char* GetName() const override { return "CSarvokChaseCam"; }
  void HandleInput(const InputEvent& event) override;
  void UpdateCamera(const TTransform& target, float dt, CInputMan* input, COctree* octree,
                    CMeshInstance* targetInstance, CBoundedObject* targetObject) override;

  void Init(const TTransform& transform, const TVector3& chaseOffset, float stiffness, const TVector3& lookOffset,
            float damping, float maxStretch, bool mouseOrbit);
  void ScaleDistance(float factor);
  // Moves the pan point for the normalised cursor (x across -1..1, y
  // across -0.75..0.75 on a 4:3 screen) and keeps it inside the bounds.
  void Pan(float cursorX, float cursorY, float dt, int headingStep);

  TVector3 vFollowOffset{-3.0f, 0.0f, 3.0f};
  TVector3 vSmoothedLook{0, 0, 0};
  TVector3 vPreviousEye{0, 0, 0};
  float fDistanceFactor = 2.0f;
  float fLookSmoothing = 0.5f;
  bool bFirstUpdate = true;
  TTransform tPanFrame = [] {
    TTransform t = TTransform::Identity();
    t.origin = {0, 0, 0};
    return t;
  }();
  TAabb bounds{{0, 0, 0}, {0, 0, 0}};
};

class CSarvokObserverCam : public CObserverCam {
public:
  static constexpr float kDownAngle = -1.22173f;  // 70° down
  static constexpr float kScrollSpeed = 70.0f;

  const char* GetName() const override { return "CSarvokObserverCam"; }
  void UpdateCamera(const TTransform& target, float dt, CInputMan* input, COctree* octree,
                    CMeshInstance* targetInstance, CBoundedObject* targetObject) override;
  int GetViewMode() const override { return ArenaCameraMode::Overview; }

  void SetGroundPoint(float x, float y, float z) { vGroundPoint = {x, y, z}; }
  // levelBox is the octree's root box; the bounds come from it and the
  // terrain's markers.
  void Setup(const TTransform& transform, int mode, float damping, bool mouseNeedsButton, const TAabb& levelBox,
             const ShadedMesh* terrain);
  bool ApplyHeading(int headingStep);
  TVector3 FindGroundPoint(const TVector3& p) const;
  void KeepLevelInFront();
  void ClampToBounds();
  // One scroll step for the cursor at the edges (each -1, 0 or 1).
  void Scroll(int edgeX, int edgeY, float dt);

  TVector3 vLookPoint{1000.0f, 1000.0f, 1000.0f};
  TVector3 vGroundPoint{0, 0, 0};
  int32_t iLastHeadingStep = -1;
  TAabb bounds{{0, 0, 0}, {0, 0, 0}};
  TAabb levelBox{{0, 0, 0}, {0, 0, 0}};
};

class CSarvokFlyingCam : public CObserverCam {
public:
  const char* GetName() const override { return "CSarvokFlyingCam"; }
  // Keys and the mouse are polled in the update; no event moves it.
  void HandleInput(const InputEvent&) override {}
  void UpdateCamera(const TTransform& target, float dt, CInputMan* input, COctree* octree,
                    CMeshInstance* targetInstance, CBoundedObject* targetObject) override;

  void SetStartTransform(const TTransform& transform, int mode, float damping, bool mouseNeedsButton);

  float fFlyZoom = 1.0f;
};
