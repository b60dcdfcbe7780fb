#include "objects/camera/MeshAnimatedCam.h"

#include <cctype>

#include "objects/camera/CameraActions.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"

namespace {
bool ContainsNoCase(const char* text, const char* part) {
  if (!text || !part) return false;
  if (!*part) return true;
  for (; *text; ++text) {
    const char* a = text;
    const char* b = part;
    while (*a && *b && std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b))) {
      ++a;
      ++b;
    }
    if (!*b) return true;
  }
  return false;
}

CMeshInstance* FindNamedInstance(CMeshInstance* instance, const char* name) {
  if (!instance) return nullptr;
  if (instance->GetMesh() && ContainsNoCase(instance->GetMesh()->GetName(), name)) return instance;
  for (const MeshChildEntry& child : instance->GetChildren())
    if (CMeshInstance* found = FindNamedInstance(child.pInstance, name)) return found;
  return nullptr;
}
}  // namespace

const char* CMeshAnimatedCam::GetName() const { return "CMeshAnimatedCam"; }

void CMeshAnimatedCam::FollowNode() {
  if (pCameraNode) view.view = pCameraNode->GetWorldTransform();
}

bool CMeshAnimatedCam::AttachToMesh(CMeshInstance* instance, const char* name, float wideAngle) {
  pRootInstance = instance ? instance->GetRoot() : nullptr;
  pCameraNode = FindNamedInstance(instance, name);
  SetZoomAngles(wideAngle, fNarrowAngle);
  FollowNode();
  return pCameraNode != nullptr;
}

void CMeshAnimatedCam::PlayAnimation(const char* clipName, float startTime) {
  // An unknown clip leaves the instance as it was: the start time must not
  // land on whatever clip plays now.
  if (!pRootInstance || !pRootInstance->pClipTable || !pRootInstance->pClipTable->FindClip(clipName)) return;
  pRootInstance->PlayAnimationByName(clipName, true);
  pRootInstance->operations.SetClipTime(startTime);
  FollowNode();
}

void CMeshAnimatedCam::Update(float seconds) {
  if (!pCameraNode) return;
  // Only what the node itself owns: a clip started on the whole mesh
  // belongs to the mesh's root, which its owner advances once per step
  // (the level's meshes, a structure); advancing it here too would play
  // the fly-over at twice its speed.
  pCameraNode->AdvanceOperations(seconds);
  FollowNode();
}

void CMeshAnimatedCam::UpdateCamera(const TTransform&, float dt, CInputMan*, COctree*, CMeshInstance*,
                                    CBoundedObject*) {
  Update(dt);
}

void CMeshAnimatedCam::HandleInput(const InputEvent& event) {
  if (event.iAction > 0 && event.iAction != CameraAction::MouseX && event.iAction != CameraAction::MouseY) bHeld = 1;
}

bool CMeshAnimatedCam::IsAnimationFinished() const {
  if (!pRootInstance || bHeld) return true;
  return pRootInstance->operations.GetClipTime() >= pRootInstance->operations.GetClipLength();
}

float CMeshAnimatedCam::GetAnimationLength() const {
  return pRootInstance ? pRootInstance->operations.GetClipLength() : 0.0f;
}
