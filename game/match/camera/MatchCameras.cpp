// The cameras of a match: the first-person, chase, flying and overview
// cameras at the level's centre, and the level's opening and exit
// fly-overs.
#include "core/DebugLog.h"
#include "game/match/SarvokWorld.h"
#include "game/match/camera/ArenaCameras.h"
#include "game/match/level/LevelLoader.h"
#include "game/match/level/LevelMarkerRecords.h"
#include "objects/camera/MeshAnimatedCam.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "spatial/octree/Octree.h"

namespace {
constexpr float kAspect = 1.33333f;
constexpr float kFieldOfView = 1.39626f;  // 80°
constexpr float kNarrowAngle = 0.0279253f;  // 1.6°

// The first team start of team 0 in the mesh; (0, 0, 0) without one.
TVector3 FindObserverFocus(const ShadedMesh* mesh) {
  // The size test guards the read of the team word; markers of other teams are passed over.
  for (uint32_t i = 0; mesh && i < mesh->GetAttributeCount(); ++i) {
    const MeshAttribute& a = mesh->vAttributes[i];
    int32_t team = 0;
    if (a.iType == levelmarker::kStartPosition && a.vData.size() >= 4 && (team = static_cast<int32_t>(a.GetDataWord(0))) == 0)
      return a.transform.origin;
  }
  return {0, 0, 0};
}
}  // namespace

// Needs the terrain loaded, since the bounds, the ground point and the fly-over cameras all come
// from mesh markers. Without an octree the level box is zero and the cameras start at the world
// origin.
void CSarvokLevelLoader::CreateCameras() {
  COctree* octree = world.GetOctree();
  const TAabb level = octree && octree->GetRoot() ? octree->GetRoot()->box : TAabb{{0, 0, 0}, {0, 0, 0}};
  TTransform start = TTransform::Identity();
  start.origin = level.min + (level.max - level.min) * 0.5f;
  const ShadedMesh* terrain =
      !world.GetStaticMeshes().empty() && world.GetStaticMeshes()[0] ? world.GetStaticMeshes()[0]->GetMesh() : nullptr;

  auto* main = new CSarvokCam;
  main->view.view = start;
  main->view.SetAspect(kAspect);
  world.cameras.pMain = main;
  world.AddCamera(main);

  auto* chase = new CSarvokChaseCam;
  chase->Init(start, TVector3{-3.0f, 0.0f, 3.0f}, 250.0f, TVector3{0.0f, 0.0f, 1.0f}, 140.0f, 2.0f, false);
  // This level's bounds, whichever world is the process's current one.
  chase->bounds = FindCameraBounds(level, terrain);
  // Starts the pan at the level's centre; left at zero, the chase camera would put off seeding its
  // smoothed eye.
  chase->tPanFrame.origin = start.origin;
  chase->view.view.origin = start.origin;
  chase->view.SetAspect(kAspect);
  chase->view.SetFov(kFieldOfView);
  world.cameras.pChase = chase;
  world.AddCamera(chase);

  auto* flying = new CSarvokFlyingCam;
  flying->SetStartTransform(start, 0, 0.9f, false);
  flying->view.SetAspect(kAspect);
  flying->view.SetFov(kFieldOfView);
  // Has to follow SetStartTransform, which puts the default angles back. The update derives the
  // field of view from these angles, so the SetFov above holds only until then.
  flying->SetZoomAngles(kFieldOfView, kNarrowAngle);
  world.AddCamera(flying);

  auto* observer = new CSarvokObserverCam;
  const TVector3 focus = FindObserverFocus(pStartPointMesh ? pStartPointMesh : terrain);
  // The overview turns about the place where its view ray meets this point's height, so it must be
  // set before the first update applies a heading.
  observer->SetGroundPoint(focus.x, focus.y, focus.z);
  observer->Setup(start, 0, 0.95f, false, level, terrain);
  observer->view.SetOrthographic();
  observer->view.SetOrthographicSize(10.0f);
  world.cameras.pObserver = observer;
  world.AddCamera(observer);

  const std::vector<CMeshInstance*> statics = world.GetStaticMeshes();
  for (CMeshInstance* instance : statics)
    if (instance) CreateMeshCameras(instance);
  // The first-person camera is current until CMatchCameraDirector::Begin picks the opening or the
  // chase camera.
  world.SetCurrentCamera(main);
}

// Makes a camera for each fly-over marker of the mesh and then does the same for the child
// instances. If several markers attach under the same name, all are added to the world but the
// last one is the one the director plays.
void CSarvokLevelLoader::CreateMeshCameras(CMeshInstance* instance) {
  ShadedMesh* mesh = instance->GetMesh();
  for (uint32_t i = 0; mesh && i < mesh->GetAttributeCount(); ++i) {
    float zoom = 0.0f;
    if (!ReadFlyOverCamera(mesh->vAttributes[i], zoom)) continue;
    auto* camera = new CMeshAnimatedCam;
    // The marker does not say which fly-over it belongs to, so the opening name is tried first and
    // the exit name only when that fails. A camera that fits neither was never added to the world
    // and is deleted here.
    if (camera->AttachToMesh(instance, "OpeningCamera", zoom)) {
      world.AddCamera(camera);
      world.cameras.pOpening = camera;
      // Only the opening starts here; the exit clip waits for PlayExit.
      camera->PlayAnimation("Idle", 0.0f);
    } else if (camera->AttachToMesh(instance, "ExitCamera", zoom)) {
      world.AddCamera(camera);
      world.cameras.pExit = camera;
    } else {
      delete camera;
    }
  }
  for (const MeshChildEntry& child : instance->GetChildren())
    if (child.pInstance) CreateMeshCameras(child.pInstance);
}
