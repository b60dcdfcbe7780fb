// crowdbake: bakes the crowd sprite sets of an arena from its spectator
// meshes, the build path the game's audience loads from.
//
//   crowdbake <level folder> [--types N] [--debug-copy]
//
// Reads <level>/audience/AudienceA.MESH .. AudienceD.MESH (as the game
// names them: N entries A, B, C, D, A, ... with N 12 by default; missing
// files are skipped, so type i is the i-th mesh found) and writes the set
// of type i into <level>/audience/sprites/<i>/. Every key frame that a crowd
// reaction's clip covers is rendered from twelve directions, cropped and
// packed into 256 by 256 pages; the others get a 2 by 2 placeholder.
// --debug-copy also leaves the last rendered view as spritealpha.tga in
// each set's folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/match/audience/CrowdBake.h"
#include "platform/PlatformFile.h"

namespace {
constexpr const char* kMeshNames[4] = {"AudienceA.MESH", "AudienceB.MESH", "AudienceC.MESH", "AudienceD.MESH"};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: crowdbake <level folder> [--types N] [--debug-copy]\n");
    return 2;
  }
  std::string level(argv[1][0] ? argv[1] : ".");
  if (level.back() != '/' && level.back() != '\\') level += '/';
  int entries = 12;
  bool debugCopy = false;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--types") && i + 1 < argc)
      entries = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--debug-copy"))
      debugCopy = true;
  }
  if (entries < 1 || entries > 12) {
    std::fprintf(stderr, "crowdbake: --types takes 1 to 12\n");
    return 2;
  }
  int type = 0, failed = 0;
  for (int n = 0; n < entries; ++n) {
    std::string meshFile = level + "audience/" + kMeshNames[n % 4];
    if (!plat::FileExists(plat::ResolvePath(meshFile))) continue;
    CrowdBakeReport report;
    if (BakeCrowdSpriteSet(level, meshFile, type, n / 4, debugCopy, &report)) {
      std::printf("%s: type %d, %u frames, %u pages -> %s\n", meshFile.c_str(), type, report.uFrames, report.uPages,
                  report.sFolder.c_str());
      ++type;
    }
    else {
      std::fprintf(stderr, "crowdbake: %s could not be baked\n", meshFile.c_str());
      ++failed;
      ++type;  // the game still counts the mesh: its set stays missing
    }
  }
  if (type == 0) std::fprintf(stderr, "crowdbake: no spectator meshes in %saudience/\n", level.c_str());
  return failed ? 1 : 0;
}
