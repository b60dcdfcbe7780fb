// The level's meshes and what is derived from them: the terrain and its
// origin, the octree skeleton cache, fog, sky, lights, static vertex
// lighting and the texture budget.
#include <cfenv>
#include <cstring>

#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "core/ByteStream.h"
#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "core/settings/Settings.h"
#include "core/text/DefinitionReaders.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/d3d/DisplayModeSwitch.h"
#include "device/texcache/FixedTextureCache.h"
#include "game/match/SarvokWorld.h"
#include "game/match/level/LevelLoader.h"
#include "world/level/LevelFiles.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/LevelInfo.h"
#include "platform/PlatformFile.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/lighting/LightCubeMap.h"
#include "scene/lighting/StaticLightsFile.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/Fog.h"
#include "scene/shadow/ShadowManager.h"
#include "scene/texture/Texture.h"
#include "spatial/octree/Octree.h"

namespace {
constexpr uint32_t kAllNodes = 0;
constexpr int kSceneryDetail = 0;
constexpr int kShadowDetail = 2;
constexpr int kTextureDetail = 5;
constexpr uint32_t kLightMapBit = 0x1;

void LogMissing(const std::string& name) {
  DebugPrintf("Error Loading File: '%s' - Check Path and File Exists!\n", name.c_str());
  DebugPrintf("Current Working Directory: %s\n", plat::GetWorkingDirectory().c_str());
}

float Detail(int which) {
  const CSettings* s = GetCurrentSettings();
  return s ? s->display.fDetail[which] : 1.0f;
}

// The four words of the mesh's first reference marker, zeros without one.
void ReadLevelWords(const ShadedMesh* mesh, uint32_t out[4]) {
  std::memset(out, 0, 16);
  const int a = mesh ? mesh->FindAttributeByType(meshattr::kReference) : -1;
  if (a < 0) return;
  const MeshAttribute& attr = mesh->vAttributes[static_cast<size_t>(a)];
  for (int i = 0; i < 4; ++i) out[i] = attr.GetDataWord(static_cast<size_t>(4 * i));
}

TTransform LevelTransform(const TVector3& origin) {
  TTransform t = TTransform::Identity();
  t.origin = origin;
  return t;
}
}  // namespace

ShadedMesh* CSarvokLevelLoader::FetchMesh(const std::string& name) {
  CResourceCache* cache = world.GetResourceCache();
  if (!cache) return nullptr;
  const int index = cache->GetIndex(name.c_str());
  if (index < 0 || cache->GetResourceType(index) != kResourceTypeMesh) return nullptr;
  return static_cast<ShadedMesh*>(cache->GetResource(index));
}

void CSarvokLevelLoader::PlaceLevelMesh(ShadedMesh* mesh) {
  mesh->ApplyTransform(LevelTransform(vLevelOrigin));
  world.AddStaticMesh(mesh, TTransform::Identity(), false, true);
}

bool CSarvokLevelLoader::LoadTerrain() {
  DebugPrintf("Memory state before loading terrain\n");
  DebugPrintf("Init: Loading Terrain Mesh...\n");
  const std::string terrainName = LevelFile("terrain.mesh");
  ShadedMesh* terrain = FetchMesh(terrainName);
  if (!terrain) {
    // The platform has no message box: the text goes to the log. The end of
    // the run is the caller's: a direct start ends with a failure status, the
    // front end refuses the challenge on the map and plays on.
    CResourceCache* cache = world.GetResourceCache();
    const int index = cache ? cache->GetIndex(terrainName.c_str()) : -1;
    if (index >= 0 && cache->GetResourceType(index) == kResourceTypeMesh) {
      // There is a file: its reader refused it (its own line says why).
      DebugPrintf("Error: the terrain '%s' is damaged and was refused; the level cannot load.\n",
                  terrainName.c_str());
    } else if (index >= 0) {
      DebugPrintf("Error: '%s' is not a mesh; the level cannot load.\n", terrainName.c_str());
    } else {
      LogMissing(terrainName);
      DebugPrintf("Error: Environment not found in data subfolder.\n");
    }
    return false;
  }
  uint32_t levelWords[4];
  ReadLevelWords(terrain, levelWords);
  DebugPrintf("Init: Initializing World...\n");
  const TAabb authored = terrain->GetBoundingBox();
  vLevelOrigin = authored.min - TVector3{1000.0f, 1000.0f, 1000.0f};
  terrain->ApplyTransform(LevelTransform(vLevelOrigin));
  const TAabb box = terrain->GetBoundingBox();
  COctree* octree = world.GetOctree();
  report.bSkeletonFromCache = LoadSkeletonCache(levelWords, box);
  if (!report.bSkeletonFromCache) octree->Rebuild(box);
  LoadFog();
  world.AddStaticMesh(terrain, TTransform::Identity(), false, true);

  pStartPointMesh = nullptr;
  const int arena = world.matchSettings.uLevelSet;
  const int league = arena == 0 ? kLeaguePit : arena == 1 ? kLeagueMoroccan : kLeagueQuarn;
  const CSarvokTeamSettings* player = world.roster.FindTeam(1);
  const LevelInfo* challenge = player ? CGameRules::Get().GetLevel(league, player->record.uNextChallenge) : nullptr;
  if (challenge && !challenge->sStartPointMesh.empty()) {
    const std::string name = LevelFile(challenge->sStartPointMesh.c_str());
    pStartPointMesh = FetchMesh(name);
    if (pStartPointMesh) {
      PlaceLevelMesh(pStartPointMesh);
    } else if (world.GetResourceCache() && world.GetResourceCache()->GetIndex(name.c_str()) >= 0) {
      // A file that is there but refused leaves the teams without their
      // places: they would stand outside the arena and respawn for ever.
      DebugPrintf("Error: the start points '%s' of challenge '%s' are damaged and were refused; the level cannot load.\n",
                  name.c_str(), challenge->sName.c_str());
      report.bStartPointsRefused = true;
      return false;
    }
  }
  if (ShadedMesh* sounds = FetchMesh(LevelFile("sounds.mesh"))) PlaceLevelMesh(sounds);

  CreateAttachSources();
  PlaceTeamFlags(terrain);
  if (report.bSkeletonFromCache) {
    ComputeVisibility();
  } else {
    // The compaction is computed the same on every machine: at the
    // platform's own precision, with round-to-nearest.
    const int rounding = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const int before = octree->CountNodes(kAllNodes);
    octree->Compact(15);
    const int first = octree->CountNodes(kAllNodes);
    octree->Compact(15);
    const int second = octree->CountNodes(kAllNodes);
    octree->Compact(15);
    const int third = octree->CountNodes(kAllNodes);
    DebugPrintf("%i, %i, %i, %i Nodes.\n", before, first, second, third);
    std::fesetround(rounding);
    ComputeVisibility();
    report.bSkeletonWritten = SaveSkeletonCache(levelWords);
  }
  DebugPrintf("Memory state after loading terrain\n");
  return true;
}

bool SkeletonCacheMatches(const uint8_t* data, size_t size, const uint32_t levelWords[4], const TAabb& box) {
  if (!data || size < CSarvokLevelLoader::kSkeletonHeaderSize) return false;
  const float floats[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
  if (ReadU32(data) != CSarvokLevelLoader::kSkeletonVersion) return false;
  for (int i = 0; i < 4; ++i)
    if (ReadU32(data + 4 + 4 * i) != levelWords[i]) return false;
  for (int i = 0; i < 6; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &floats[i], 4);
    if (ReadU32(data + 20 + 4 * i) != bits) return false;
  }
  // The node count says how long the file must be; a cut or padded file is
  // not a skeleton of this level.
  const uint64_t nodes = ReadU32(data + CSarvokLevelLoader::kSkeletonCountAt);
  if (CSarvokLevelLoader::kSkeletonHeaderSize + 8 * nodes != size) {
    DebugPrintf("skeleton.bin: %zu bytes for %llu nodes; rebuilt.\n", size, static_cast<unsigned long long>(nodes));
    return false;
  }
  return true;
}

bool CSarvokLevelLoader::LoadSkeletonCache(const uint32_t levelWords[4], const TAabb& box) {
  const std::string name = LevelFile("skeleton.bin");
  size_t size = 0;
  uint8_t* data = LoadFileToBuffer(name.c_str(), &size);
  if (!data) return false;  // the missing-file lines are the reader's
  bool ok = SkeletonCacheMatches(data, size, levelWords, box);
  if (ok) ok = world.GetOctree()->LoadSkeleton(data, size);
  FreeFileBuffer(data);
  return ok;
}

bool CSarvokLevelLoader::SaveSkeletonCache(const uint32_t levelWords[4]) {
  size_t size = 0;
  uint8_t* image = world.GetOctree()->SaveSkeleton(levelWords, &size);
  if (!image) return false;
  const std::string name = LevelFile("skeleton.bin");
  bool ok = size >= kSkeletonHeaderSize;
  size_t length = 0;
  if (ok) {
    length = kSkeletonHeaderSize + 8 * static_cast<size_t>(ReadU32(image + kSkeletonCountAt));
    ok = length <= size;
  }
  if (ok) ok = plat::WriteWholeFileAtomic(name, image, length);
  if (!ok) DebugPrintf("Error Creating File: '%s' - Check Path and File Attributes!\n", name.c_str());
  delete[] image;
  return ok;
}

void CSarvokLevelLoader::LoadFog() {
  CFog* fog = world.GetFog();
  if (!fog) return;
  const std::string name = LevelFile("terrain.ini");
  size_t size = 0;
  uint8_t* data = LoadFileToBuffer(name.c_str(), &size);
  if (!data) {
    fog->bEnabled = false;
    return;
  }
  const char* text = reinterpret_cast<const char*>(data);
  const float scenery = Detail(kSceneryDetail);
  std::string block;
  bool found = false;
  if (scenery == 0.0f) found = ParseBlock(text, "lowfog", block);
  if (!found && scenery <= 0.5f) found = ParseBlock(text, "medfog", block);
  if (!found) found = ParseBlock(text, "fog", block);
  FreeFileBuffer(data);
  // A block cut before its "}" would read its missing keys as 0, and a
  // zero visibility distance fogs the whole arena: such a file is refused.
  const bool cut = found && (block.empty() || block.back() != '}');
  if (!found || cut) {
    DebugPrintf("LevelLoader: '%s' %s; the match has no fog.\n", name.c_str(),
                cut ? "is cut short (its fog block has no closing '}')"
                    : size == 0 ? "is empty" : "has no 'fog', 'medfog' or 'lowfog' block");
    fog->bEnabled = false;
    return;
  }
  FogSettings settings;
  settings.Read(block.c_str());
  // The fog moves with the level.
  settings.fStartElevation -= vLevelOrigin.z;
  settings.fEndElevation -= vLevelOrigin.z;
  fog->SetSettings(settings);
}

void CSarvokLevelLoader::LoadSky() {
  const std::string name = LevelFile("sky.mesh");
  ShadedMesh* sky = FetchMesh(name);
  if (!sky) {
    // A level may have no sky; a sky that is there but does not load is
    // named.
    if (plat::DirectoryExists(name))
      DebugPrintf("LevelLoader: '%s' is a folder, not a mesh; the level has no sky.\n", name.c_str());
    else if (plat::FileExists(name))
      DebugPrintf("LevelLoader: '%s' was refused; the level has no sky.\n", name.c_str());
    return;
  }
  sky->LoadTextures(true);
  sky->ApplyTransform(LevelTransform(vLevelOrigin));
  world.SetSkyMesh(sky);
}

void CSarvokLevelLoader::AddLights() {
  DebugPrintf("Init: Adding Lights...\n");
  CLightManager* lights = world.GetLightManager();
  for (CMeshInstance* instance : world.GetStaticMeshes())
    if (instance) instance->CreateAttributeLights(lights, true);
  if (lights->GetEntries().empty()) {
    DebugPrintf("Init: Adding Default Lights...\n");
    lights->ResetToDefault();
  }
}

void CSarvokLevelLoader::LoadStaticLighting() {
  DebugPrintf("Loading Static Vertex Lights.\n");
  const std::string name = LevelFile("vlights.bin");
  // The file in the arena folder serves every challenge played there: it
  // holds the arena's own meshes, and the challenge's start-point mesh is
  // lit at each load instead, so one challenge never finds the file of
  // another stale and writes it again.
  std::vector<CMeshInstance*> challengeRoots;
  for (CMeshInstance* instance : world.GetStaticMeshes())
    if (instance && pStartPointMesh && instance->pMesh == pStartPointMesh) challengeRoots.push_back(instance->GetRoot());
  COctree* octree = world.GetOctree();
  CLightManager* lights = world.GetLightManager();
  report.bLightsFromCache = LoadStaticLights(octree, name.c_str(), challengeRoots);
  if (!report.bLightsFromCache) {
    const bool existed = plat::FileExists(name);
    report.bLightsWritten = SaveStaticLights(octree, lights, name.c_str(), challengeRoots);
    if (report.bLightsWritten) LoadStaticLights(octree, name.c_str(), challengeRoots);
    // A missing file is simply made, as on a level's first load; one that
    // was there did not fit this level (the line above says why).
    if (existed)
      DebugPrintf("LevelLoader: '%s' did not fit this level; the static lighting was computed anew%s.\n",
                  name.c_str(), report.bLightsWritten ? " and the file rewritten" : " (the file could not be rewritten)");
  }
  for (CMeshInstance* root : challengeRoots) LightStaticRoot(root, lights);
}

TextureBudget ComputeTextureBudget(float shadowDetail, float textureDetail, bool glow, int lightMapTextures) {
  TextureBudget b;
  b.vStandard = {0, 0, 56, 86, 60, 60, 60, 60, 65};
  if (textureDetail > 0.0f) b.vStandard.push_back(4.0f);
  if (textureDetail == 1.0f) b.vStandard.push_back(4.0f);
  b.vProcedural.assign(9, 0);
  if (shadowDetail == 1.0f)
    b.vProcedural[7] += 10;
  else if (shadowDetail >= 0.3f)
    b.vProcedural[7] += 2;
  b.vShadows = b.vProcedural;
  if (glow && shadowDetail >= 0.3f) b.vGlow.push_back(128);
  if (textureDetail == 1.0f) {
    b.vProcedural[8] += 4;
    b.vProcedural[7] += 4;
  } else if (textureDetail >= 0.3f) {
    b.vProcedural[7] += 2;
  } else {
    b.vProcedural[6] += 2;
  }
  b.vProcedural[8] += lightMapTextures;
  return b;
}

void ConfigureTextureBudget() {
  CSarvokWorld* world = dynamic_cast<CSarvokWorld*>(GetGameWorld());
  CD3DRasterizer* r = GetD3DRasterizer();
  if (!world || !r || r->GetRenderMode() != 0) return;
  const float shadow = Detail(kShadowDetail);
  const float texture = Detail(kTextureDetail);
  bool glow = false;
  if (r->SupportsCubeMultiTexture() && shadow >= 0.3f) {
    CResourceCache* cache = world->GetResourceCache();
    const int index = cache ? cache->GetIndex("data/textures/glow.tga") : -1;
    auto* glowTexture = index >= 0 && cache->GetResourceType(index) == kResourceTypeTarga
                            ? static_cast<CTexture*>(cache->GetResource(index))
                            : nullptr;
    // Without its texture there is no glow; the shadows still come.
    if (glowTexture && world->GetLightCubeMap()) {
      world->GetLightCubeMap()->Init(world->GetRenderManager(), world->GetOctree(), glowTexture);
      glow = true;
    } else if (!glowTexture) {
      DebugPrintf("LevelLoader: data/textures/glow.tga is missing; no glow.\n");
    }
  }
  int lightMaps = 0;
  const CSettings* s = GetCurrentSettings();
  if (s && (s->display.uFeatureBits & kLightMapBit) && !world->GetStaticMeshes().empty() &&
      world->GetStaticMeshes()[0])
    lightMaps = static_cast<int>(world->GetStaticMeshes()[0]->vLightmapTextures.size());
  TextureBudget b = ComputeTextureBudget(shadow, texture, glow, 0);
  if (world->GetShadowManager())
    world->GetShadowManager()->Init(world->GetRenderManager(), world->GetOctree(), b.vShadows, 400.0f);
  b.vProcedural[8] += lightMaps;
  if (CFixedTextureCache* cache = r->TextureCache()) cache->Configure(400, 600, b.vStandard, b.vProcedural, b.vGlow);
}
