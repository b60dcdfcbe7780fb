#pragma once
// The build path of the crowd sprite sets (the baker tool runs it; the
// match only loads): a spectator mesh rendered from twelve directions for
// every key frame that a crowd reaction's clip covers, cropped, packed into
// pages, palettized and written as the set of one crowd type.
#include <cstdint>
#include <string>

class CMeshInstance;
struct ReactionTable;

struct CrowdBakeReport {
  uint32_t uFrames = 0;
  uint32_t uPages = 0;
  std::string sFolder;
};

// True when the first key-track part of any reaction clip the model has
// covers the frame (start <= frame <= start + span).
bool IsFrameUsedByReactions(const CMeshInstance& instance, const ReactionTable& table, int frame);

// Bakes meshFile with skin (its "multitexture" frame) as crowd type type of
// the level. debugCopy leaves the last view as spritealpha.tga in the set's
// folder. False (logged) when the mesh cannot be read or a file written.
bool BakeCrowdSpriteSet(const std::string& level, const std::string& meshFile, int type, int skin, bool debugCopy,
                        CrowdBakeReport* report);
