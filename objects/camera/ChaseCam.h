#pragma once
// The chase camera: follows a target from behind on a damped spring. The
// chase frame leads the target (its velocity plus a strong pull along its
// forward axis); the camera's point in that frame is sprung towards, never
// reached at once, and kept within a stretch of the point looked at. The
// mouse orbits and zooms while a button is held; a short click swings the
// orbit back behind the target.
#include <cstdint>
#include <memory>

#include "spatial/rigid/SecondOrderSolution.h"
#include "world/camera/GenericCam.h"

// Mesh attribute types the chase camera reads.
namespace CameraMarker {
constexpr int32_t Mount = 103;
constexpr int32_t LookPoint = 104;
constexpr int32_t ChaseOffset = 107;  // used when its data begins with the integer 1
}  // namespace CameraMarker

class CChaseCam : public CGenericCam {
public:
  static constexpr float kMaxTargetSpeed = 10.0f;
  static constexpr float kForwardLead = 20.0f;
  static constexpr float kMinZoom = 0.2f;
  static constexpr float kZoomRate = 2.0f;
  static constexpr float kOrbitReturnRate = 5.0f;
  static constexpr float kOrbitRest = 0.001f;
  static constexpr int kLongestClick = 4;  // drag frames

  CChaseCam();
  ~CChaseCam() override;
  const char* GetName() const override;
  void SetZoom(float zoom) override;
  void UpdateCamera(const TTransform& target, float dt, CInputMan* input, COctree* octree,
                    CMeshInstance* targetInstance, CBoundedObject* targetObject) override;
  int GetViewMode() const override { return CameraViewMode::Chase; }

  void Setup(const TVector3& position, const TVector3& chaseOffset, const TVector3& lookOffset, float stiffness,
             float damping, float maxStretch, bool mouseOrbit);
  void UpdateOrbit(CInputMan* input, float dt);

  // The chase frame's first axis: where the target is led.
  const TVector3& GetLeadDirection() const { return tChaseFrame.rot.rows[0]; }

  TVector3 vChaseOffset{-6.0f, 0.0f, 1.5f};
  TVector3 vLookOffset{2.0f, 0.0f, 1.0f};
  TTransform tChaseFrame = TTransform::Identity();
  TVector3 vTargetHistory[3] = {};  // this update first
  TVector3 vTargetVelocity{0, 0, 0};
  TVector3 vPrevChasePoint{0, 0, 0};
  TVector3 vCameraVelocity{0, 0, 0};
  std::unique_ptr<CSecondOrderGeneralSolution> pSpring;
  float fStiffness = 0.0f;
  float fDamping = 0.0f;
  float fMaxStretch = 1.0f;
  bool bMouseOrbit = false;
  float fOrbitYaw = 0.0f;
  float fOrbitPitch = 0.0f;
  float fZoom = 1.0f;
  float fOrbitLimit = 1.5707964f;
  float fSensitivity = 1.0f;
  float fOffsetScale = 1.0f;
  int32_t iDragFrames = 0;
  float fDragSumX = 0.0f;
  float fDragSumY = 0.0f;
  bool bReturning = false;

private:
  // True when the target lent its own eye (the chase is skipped).
  bool TakeCreatureView(CInputMan* input, COctree* octree, CBoundedObject* targetObject);
  void ReadOffsets(CMeshInstance* targetInstance);
  void LeadTarget(const TTransform& target, float dt);
  TVector3 Spring(const TVector3& chasePoint, const TVector3& chasePointVelocity, float dt);
  void ReturnOrbit(float dt);
};
