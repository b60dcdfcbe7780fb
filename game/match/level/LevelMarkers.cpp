// The objects a level's mesh markers describe: attach sources, team flag
// places, triggers, attachments, paths, splines, clouds, the camera start,
// spawners, start positions and pickups.
#include <strings.h>

#include <cstring>

#include "core/DebugLog.h"
#include "effects/world/weather/CloudLayer.h"
#include "effects/world/weather/CloudRegion.h"
#include "game/match/SarvokWorld.h"
#include "game/match/level/LevelHooks.h"
#include "game/match/level/LevelLoader.h"
#include "game/match/level/LevelMarkerRecords.h"
#include "objects/path/PathGraph.h"
#include "objects/portal/PortalLevel.h"
#include "objects/spline/BezierSpline.h"
#include "objects/structure/StaticTerrainAttachment.h"
#include "objects/structure/StructureBody.h"
#include "objects/structure/StructureRecords.h"
#include "objects/trigger/Trigger.h"
#include "objects/types/ItemTypeRegistry.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/LightManager.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/ShadedMesh.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "spatial/octree/Octree.h"
#include "world/camera/GenericCam.h"

namespace {
// Null when the world has no session manager or one of another type, so callers test the result.
CSessionManager* Session(CSarvokWorld& world) { return dynamic_cast<CSessionManager*>(world.GetSessionManager()); }

// Null without a session or for a negative index, which lets a marker with a bad team word be
// dropped by a plain null test.
CTeam* SessionTeam(CSarvokWorld& world, int32_t index) {
  CSessionManager* s = Session(world);
  return s && index >= 0 ? s->GetTeam(index) : nullptr;
}
}  // namespace

void CSarvokLevelLoader::RegisterItemTypes() {
  // Cleared before the hook is looked up, so types from an earlier level do not remain when no
  // hook is set. The pickup markers read later take their item type modulo this registry's size,
  // so it has to be filled before CreateLevelObjects.
  ClearItemTypeRegistry();
  if (GetLevelLoaderHooks().pfnRegisterItemTypes) {
    GetLevelLoaderHooks().pfnRegisterItemTypes();
  } else {
    DebugPrintf("LevelLoader: no game item types registered; pickups carry nothing.\n");
  }
}

void CSarvokLevelLoader::CreateAttachSources() {
  // The list grows while structures are made; walk the level's own.
  const std::vector<CMeshInstance*> statics = world.GetStaticMeshes();
  for (CMeshInstance* instance : statics)
    if (instance) CreateAttachSourcesOf(instance);
}

// Handles the instance's own markers first, then calls itself for each child, so structures are
// made for the whole tree below a static mesh. An instance without a mesh has no markers here, but
// its children are still walked.
void CSarvokLevelLoader::CreateAttachSourcesOf(CMeshInstance* instance) {
  ShadedMesh* mesh = instance->GetMesh();
  const std::string dataRoot = LevelDataRoot(world.sLevelFolder);
  for (uint32_t i = 0; mesh && i < mesh->GetAttributeCount(); ++i) {
    const MeshAttribute& a = mesh->vAttributes[i];
    if (a.iType != kStructureRecord && a.iType != kUnfadedStructureRecord && a.iType != kArenaStructureRecord)
      continue;
    std::string checked;
    // The joined path is used just for this verdict: the structure is built from the raw block,
    // which holds the name again.
    if (!CheckAttachSourceName(a, world.sLevelFolder, dataRoot, checked)) continue;
    // The two roots given here must stay the same pair that CheckAttachSourceName tested for this
    // type, or the file opened would not be the file checked: arena records use the data root and
    // level folder, the others "data" and ".".
    CStructureBody* s = a.iType == kArenaStructureRecord
                            ? CreateStructureFromRecord(a.iType, a.transform, a.vData.data(), a.vData.size(),
                                                        dataRoot.c_str(), world.sLevelFolder.c_str())
                            : CreateStructureFromRecord(a.iType, a.transform, a.vData.data(), a.vData.size(), "data",
                                                        ".");
    // Just arena structures that came with a mesh instance go on to get cameras and lights from
    // that mesh's own markers.
    if (!s || a.iType != kArenaStructureRecord || !s->pMeshInstance) continue;
    CreateMeshCameras(s->pMeshInstance);
    s->pMeshInstance->CreateAttributeLights(world.GetLightManager(), true);
  }
  for (const MeshChildEntry& child : instance->GetChildren())
    if (child.pInstance) CreateAttachSourcesOf(child.pInstance);
}

void CSarvokLevelLoader::PlaceTeamFlags(ShadedMesh* terrain) {
  static const char* const kFlags[3] = {"string,flag,team=0", "string,flag,team=1", "string,flag,team=2"};
  for (uint32_t i = 0; terrain && i < terrain->GetAttributeCount(); ++i) {
    const MeshAttribute& a = terrain->vAttributes[i];
    if (a.iType != meshattr::kTextMarker) continue;
    const std::string text(a.GetText());
    // The whole text must match apart from case, so "String,Flag,Team=1" places the flag of team 1
    // while a trailing space makes the marker count for nothing. If two markers name the same
    // team, the later one is set last.
    for (int team = 0; team < 3; ++team)
      if (strcasecmp(text.c_str(), kFlags[team]) == 0) world.SetTeamFlagTransform(team, a.transform);
  }
}

void CSarvokLevelLoader::CreateEnvironmentObjects() {
  // A copy, because the sky is appended to it and must not enter the world's own list. The sky's
  // markers therefore count here, which requires the sky mesh to be set beforehand;
  // CreateLevelObjects does not look at them.
  std::vector<CMeshInstance*> instances = world.GetStaticMeshes();
  if (world.GetSky()) instances.push_back(world.GetSky());
  // Triggers get a pass of their own over every instance, so they have all been handled before the
  // first attachment, path or cloud is made, wherever the markers stand in the meshes.
  for (CMeshInstance* instance : instances) {
    ShadedMesh* mesh = instance ? instance->GetMesh() : nullptr;
    for (uint32_t i = 0; mesh && i < mesh->GetAttributeCount(); ++i)
      if (mesh->vAttributes[i].iType == levelmarker::kTrigger)
        CreateTriggersFromMarker(instance, static_cast<int>(i), nullptr);
  }
  CSessionManager* session = Session(world);
  COctree* octree = world.GetOctree();
  auto* clouds = dynamic_cast<CCloudLayerList*>(world.GetCloudLayers());
  for (CMeshInstance* instance : instances) {
    ShadedMesh* mesh = instance ? instance->GetMesh() : nullptr;
    for (uint32_t i = 0; mesh && i < mesh->GetAttributeCount(); ++i) {
      const MeshAttribute& a = mesh->vAttributes[i];
      switch (a.iType) {
        case levelmarker::kAttachment:
          CreateStaticTerrainAttachment(instance, static_cast<int>(i));
          break;
        case levelmarker::kCameraStart: {
          int32_t team = 0;
          // A block without the team word is skipped; going on would leave team at 0 and move the
          // camera of team 0's player.
          if (!ReadMarkerWord(a, 0, team)) break;
          CPlayer* player = session ? session->GetLocalPlayer() : nullptr;
          CTeam* t = SessionTeam(world, team);
          CGenericCam* camera = world.GetCurrentCamera();
          // Applies on the machine whose local player belongs to the marker's team. With several
          // such markers the last one walked sets the view.
          if (player && t && camera && player->GetOwnerTeam() == t) camera->view.view = a.transform;
          break;
        }
        case levelmarker::kPathGraph: {
          auto path = std::make_unique<C3DPath>();
          if (!path->LoadFromRecord(a.vData.data(), a.vData.size())) break;
          path->Translate(a.transform.origin);
          // The octree gets a bare pointer, and the world takes ownership once the insert
          // succeeds. When it fails, the unique_ptr frees the path at the end of this case, so
          // nothing is left behind.
          if (octree->Insert(path.get(), 7)) world.vLevelFigures.push_back(std::move(path));
          break;
        }
        case levelmarker::kSpline: {
          auto spline = std::make_unique<CBezierSpline>();
          if (!spline->LoadFromRecord(a.vData.data(), a.vData.size())) break;
          // A spline takes the marker's full transform, where a path above is moved by its origin
          // alone. Either must happen before the insert, so that the octree files the figure at
          // its final place.
          spline->Transform(a.transform);
          if (octree->Insert(spline.get(), 7)) world.vLevelFigures.push_back(std::move(spline));
          break;
        }
        case levelmarker::kCloudRegion: {
          CloudRegionRecord record;
          // The length must match exactly, so a longer block is refused as well as a short one.
          if (a.vData.size() != CloudRegionRecord::kSize || !record.Read(a.vData.data(), a.vData.size())) break;
          // The record's box is relative to the marker; the origin is added before Init sees it.
          record.box.min += a.transform.origin;
          record.box.max += a.transform.origin;
          auto* region = new CCloudRegion;
          region->Init(record);
          world.CreateObjectLocal(region, -1);
          break;
        }
        case levelmarker::kCloudLayer: {
          CloudLayerRecord record;
          // Without a cloud layer list in the world the marker is skipped before anything is
          // allocated.
          if (!clouds || a.vData.size() != CloudLayerRecord::kSize || !record.Read(a.vData.data(), a.vData.size()))
            break;
          record.box.min += a.transform.origin;
          record.box.max += a.transform.origin;
          auto* layer = new CCloudLayer;
          // Built from the record and the mesh that carries the marker, and handed to the list
          // when complete.
          layer->Build(record, mesh);
          clouds->Insert(layer);
          break;
        }
        default:
          break;
      }
    }
  }
}

void CSarvokLevelLoader::CreateLevelObjects() {
  // A client makes no portals, start positions or pickups from the markers; the other network
  // modes do.
  if (world.GetNetworkMode() == NetworkMode::Client) return;
  for (CMeshInstance* instance : world.GetStaticMeshes()) {
    ShadedMesh* mesh = instance ? instance->GetMesh() : nullptr;
    for (uint32_t i = 0; mesh && i < mesh->GetAttributeCount(); ++i) {
      const MeshAttribute& a = mesh->vAttributes[i];
      switch (a.iType) {
        case levelmarker::kSpawner:
          CreateLevelPortal(&world, a.transform.origin, a.vData.data(), a.vData.size());
          break;
        case levelmarker::kStartPosition: {
          int32_t team = 0;
          // The team is looked up only if the word was read, so a short block adds no start
          // position to team 0. A null team, from a missing session or a negative index, is
          // dropped the same way.
          if (CTeam* t = ReadMarkerWord(a, 0, team) ? SessionTeam(world, team) : nullptr)
            t->AddStartPosition(a.transform, 0);
          break;
        }
        case levelmarker::kPickup: {
          PickupSetup setup;
          // Read before the hook is tested, so a malformed pickup is logged even when no game code
          // is there to create it. A marker without data passes with the default setup.
          if (!ReadPickupMarker(a, GetItemTypeCount(), setup)) break;
          if (!GetLevelLoaderHooks().pfnCreatePickup) break;
          // The hook may return null to decline a pickup; nothing is then added to the world.
          if (CGameObject* pickup = GetLevelLoaderHooks().pfnCreatePickup(a, setup))
            world.CreateObjectLocal(pickup, -1);
          break;
        }
        default:
          break;
      }
    }
  }
}
