#pragma once
// The arena folders: terrain.mesh (sand floor, wall ring with gates, tiers
// of stands, lights, the level stamp, the grid origin, each mode's markers,
// team start markers and the opening and exit camera nodes with their
// "Idle" fly-overs), sky.mesh, terrain.ini fog, and the challenges'
// start-point meshes.
#include <string>
#include <vector>

#include "scene/mesh/MeshWriter.h"
#include "tools/gendata/IniScan.h"

namespace gendata {

struct ArenaStyle {
  std::string sFolder;  // e.g. "ColosseumC"
  uint32_t uSand = 0xffc8a878;
  uint32_t uStone = 0xffa89880;
  uint32_t uFogColour = 0xffc8b8a0;
  float fWallRadius = 22.0f;
  uint32_t uStamp = 1;  // level words: identify the terrain for the caches
};

std::vector<ArenaStyle> ArenaStyles();

bool BuildTerrain(const ArenaStyle& style, MeshDescription& out);
// The terrain's level words (its reference attribute), which key the
// level caches (navflags.bin).
void LevelStampWords(const ArenaStyle& style, uint32_t out[4]);
bool BuildSky(const ArenaStyle& style, MeshDescription& out);
std::string TerrainIni(const ArenaStyle& style);
bool BuildStartPoints(const ArenaStyle& style, const ChallengeInfo& challenge, MeshDescription& out);

// The centre of team's cluster (1..11) of the wide ring of starts in the
// start-point meshes on the sand, and the place of weapon marker spot
// (0..5): the scripts' routes lead between them.
TVector3 TerrainTeamStart(const ArenaStyle& style, int team);
TVector3 TerrainWeaponSpot(const ArenaStyle& style, int spot);
// The top of the "camerabounds" box: the scrolling cameras' pan point may
// rise over the wall and the stands, not far above them.
constexpr float kCameraBoundsTop = 10.0f;

// The markers every terrain carries (text markers; start markers are
// counted apart).
const std::vector<std::string>& TerrainMarkerNames();

}  // namespace gendata
