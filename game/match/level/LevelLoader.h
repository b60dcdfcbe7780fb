#pragma once
// Loads the arena of a match into the world behind a loading screen: the
// level's meshes with their caches (skeleton.bin, vlights.bin), fog, sky,
// lights, cameras, navigation data, the objects its markers describe, the
// script library and the teams. Made on the caller's stack for one Load;
// it never stays on the layer stack.
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector.h"
#include "ui/toolkit/layer/UIActionLayer.h"

class CSarvokWorld;
class CMeshInstance;
class ShadedMesh;
struct MatchSettings;
struct TAabb;

// What a load did, for the caller and the tests.
struct LevelLoadReport {
  bool bLoaded = false;          // the terrain is in the world
  bool bSkeletonFromCache = false;
  bool bSkeletonWritten = false;
  bool bLightsFromCache = false;
  bool bLightsWritten = false;
  bool bVisibilityLoaded = false;
  // The challenge's start-point mesh is there but its reader refused it.
  bool bStartPointsRefused = false;
  int iProgressShown = -1;       // the last progress step presented
};

class CSarvokLevelLoader : public CUIActionLayer {
public:
  static constexpr const char* kLoadingLayout = "data/ui/LOADINGSCREEN/LoadingScreen.bin";
  static constexpr int kProgressElementId = 1;
  static constexpr uint32_t kSkeletonVersion = 1;
  static constexpr size_t kSkeletonHeaderSize = 52;
  static constexpr size_t kSkeletonCountAt = 44;

  explicit CSarvokLevelLoader(CSarvokWorld& world);
  ~CSarvokLevelLoader() override;

  // A loader added to the world would delete itself at once.
  void OnAdded(bool created) override;
  const char* GetName() const override { return "CSarvokLevelLoader"; }

  // The whole load. False when the arena index names no folder or the
  // terrain is missing: the program is then asked to end (the missing-data
  // prompt or the "Environment not found" box came first). False too when
  // the challenge's start points are refused: the log names the file, the
  // level is left half made and the caller takes the world back.
  bool Load(const MatchSettings& settings);

  void ShowLoadingScreen();
  void ShowProgress(int step);
  void StartFightMusic();
  void LoadScriptsAndTeams();
  void CopyTeamNames();

  // ---- terrain and caches (LevelTerrain.cpp)
  bool LoadTerrain();
  bool LoadSkeletonCache(const uint32_t levelWords[4], const TAabb& box);
  bool SaveSkeletonCache(const uint32_t levelWords[4]);
  void LoadFog();
  void LoadSky();
  void AddLights();
  void LoadStaticLighting();

  // ---- markers (LevelMarkers.cpp)
  void RegisterItemTypes();
  void CreateAttachSources();
  void CreateAttachSourcesOf(CMeshInstance* instance);
  void PlaceTeamFlags(ShadedMesh* terrain);
  void CreateEnvironmentObjects();
  void CreateLevelObjects();

  // ---- cameras (game/match/camera/MatchCameras.cpp)
  void CreateCameras();
  void CreateMeshCameras(CMeshInstance* instance);

  // ---- visibility (game/match/visibility/LevelVisibility.cpp)
  void ComputeVisibility();

  // The level folder followed by the name.
  std::string LevelFile(const char* name) const;

  CSarvokWorld& world;
  TVector3 vLevelOrigin{0, 0, 0};
  ShadedMesh* pStartPointMesh = nullptr;
  LevelLoadReport report;

private:
  ShadedMesh* FetchMesh(const std::string& name);
  void PlaceLevelMesh(ShadedMesh* mesh);
};

// True when a skeleton.bin image is of this level: version 1, the level
// words and the terrain box bit for bit, and exactly as long as its node
// count says (52 + 8 per node).
bool SkeletonCacheMatches(const uint8_t* data, size_t size, const uint32_t levelWords[4], const TAabb& box);

// The texture budget of the match for the settings and the device: the
// share of memory per size class, the run-time slots per class and the
// glow's sizes. Split from the device so it can be checked on its own.
struct TextureBudget {
  std::vector<float> vStandard;
  // The shadow manager's pools: the run-time slots before the texture
  // detail and the light maps add theirs.
  std::vector<int> vShadows;
  std::vector<int> vProcedural;
  std::vector<int> vGlow;
};
TextureBudget ComputeTextureBudget(float shadowDetail, float textureDetail, bool glow, int lightMapTextures);
// Applies the budget to the current rasterizer (nothing without one or in
// another render mode).
void ConfigureTextureBudget();
