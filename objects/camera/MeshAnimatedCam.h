#pragma once
// A scripted camera that rides an animated node of a mesh instance: the
// opening and exit fly-overs. The node is a child instance named for the
// camera; the clip plays on the whole instance and the view follows the
// node. The clip belongs to the mesh's root and its owner advances it; the
// camera advances only what its own node owns. Any key the player presses
// ends the fly-over early.
#include <cstdint>

#include "world/camera/GenericCam.h"

class CXFormNode;

class CMeshAnimatedCam : public CGenericCam {
public:
  const char* GetName() const override;
  void Update(float seconds) override;
  void HandleInput(const InputEvent& event) override;
  // Runs Update with the step time; the rest of the arguments are unused.
  void UpdateCamera(const TTransform& target, float dt, CInputMan* input, COctree* octree,
                    CMeshInstance* targetInstance, CBoundedObject* targetObject) override;
  int GetViewMode() const override { return CameraViewMode::Scripted; }

  // Finds the node depth-first from instance: the first instance whose mesh
  // name contains name, ignoring case. The view takes the node's world
  // transform when there is one; without it the view is left as it was.
  bool AttachToMesh(CMeshInstance* instance, const char* name, float wideAngle);
  void PlayAnimation(const char* clipName, float startTime);
  // True without a mesh, once the player skipped, or once the clip's time
  // has reached its length.
  bool IsAnimationFinished() const;
  float GetAnimationLength() const;

  CXFormNode* pCameraNode = nullptr;
  CMeshInstance* pRootInstance = nullptr;
  uint8_t bHeld = 0;

private:
  void FollowNode();
};
