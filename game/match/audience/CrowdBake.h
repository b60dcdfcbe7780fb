#pragma once
// The build path of the crowd sprite sets (the baker tool runs it; the
// match only loads): each spectator mesh drawn through the render manager
// and the device from twelve directions for every key frame that a crowd
// reaction's clip covers, cropped, packed into pages, palettized and
// written as the set of its crowd type.
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector.h"

class CMeshInstance;
class CRenderManager;
struct ReactionTable;

struct CrowdBakeEntry {
  std::string sMeshFile;
  int iSkin = 0;  // the frame of the mesh's "multitexture" animation
};

struct CrowdBakeReport {
  bool bBaked = false;
  uint32_t uFrames = 0;
  uint32_t uPages = 0;
  uint32_t uSprites = 0;  // views packed (unused frames and empty views not counted)
  std::string sFolder;
};

// True when the first key-track part of any reaction clip the model has
// covers the frame (start <= frame <= start + span).
bool IsFrameUsedByReactions(const CMeshInstance& instance, const ReactionTable& table, int frame);

// The octree root box a match in the level has: the terrain's box once the
// level is moved so that the box begins at (1000, 1000, 1000), as the level
// loader moves it. False (logged) when "<level>terrain.mesh" cannot be read.
bool ReadLevelRootBox(const std::string& level, TAabb& out);

// Bakes entry i as crowd type i of the level, drawing through the render
// manager's rasterizer with the model standing at the centre of the
// level's octree root box, the cameras circling it. debugCopy leaves
// each set's last view as spritealpha.tga in its folder. False (logged)
// when the build cannot start on the device; a type whose mesh cannot be
// read or whose files cannot be written is reported unbaked and the others
// go on.
bool BakeCrowdSpriteSets(CRenderManager& renderManager, const std::string& level,
                         const std::vector<CrowdBakeEntry>& entries, const TAabb& rootBox, bool debugCopy,
                         std::vector<CrowdBakeReport>& reports);
