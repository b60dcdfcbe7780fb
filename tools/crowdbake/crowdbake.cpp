// crowdbake: bakes the crowd sprite sets of an arena from its spectator
// meshes, the build path the game's audience loads from.
//
//   crowdbake <level folder> [--types N] [--debug-copy]
//
// Reads <level>/audience/AudienceA.MESH .. AudienceD.MESH (as the game
// names them: N entries A, B, C, D, A, ... with N 12 by default; missing
// files are skipped, so type i is the i-th mesh found) and writes the set
// of type i into <level>/audience/sprites/<i>/. Every key frame that a crowd
// reaction's clip covers is drawn through the game's own device (OpenGL in
// a small window: it needs a display, a virtual one will do) from twelve
// directions, cropped and packed into 256 by 256 pages; the others get a
// 2 by 2 placeholder. The spectator stands at the centre of the octree root
// box a match in the level has (the level's terrain.mesh gives it), the
// cameras circling it. --debug-copy also leaves the last drawn view as
// spritealpha.tga in each set's folder.
//
// Exit codes: 0 all baked, 1 a mesh could not be baked, 2 bad arguments or
// no readable terrain.mesh, 3 no OpenGL device (nothing written).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/match/audience/CrowdBake.h"
#include "game/match/audience/CrowdBakeDevice.h"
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
  std::vector<CrowdBakeEntry> types;
  for (int n = 0; n < entries; ++n) {
    std::string meshFile = level + "audience/" + kMeshNames[n % 4];
    if (plat::FileExists(plat::ResolvePath(meshFile))) types.push_back({meshFile, n / 4});
  }
  if (types.empty()) {
    std::fprintf(stderr, "crowdbake: no spectator meshes in %saudience/\n", level.c_str());
    return 0;
  }

  TAabb rootBox;
  if (!ReadLevelRootBox(level, rootBox)) {
    std::fprintf(stderr, "crowdbake: %sterrain.mesh cannot be read: the level's octree box is unknown\n",
                 level.c_str());
    return 2;
  }

  CCrowdBakeDevice device;
  if (!device.OpenGl()) {
    std::fprintf(stderr, "crowdbake: no OpenGL device could be opened (a display is needed; Xvfb will do); "
                         "no sprite sets written\n");
    return 3;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<CrowdBakeReport> reports;
  if (!BakeCrowdSpriteSets(device.GetRenderManager(), level, types, rootBox, debugCopy, reports)) {
    std::fprintf(stderr, "crowdbake: the device gives no render target for the sprites\n");
    return 3;
  }
  int failed = 0;
  for (size_t i = 0; i < types.size(); ++i) {
    const CrowdBakeReport& r = reports[i];
    if (r.bBaked) {
      std::printf("%s: type %zu, %u frames, %u sprites, %u pages -> %s\n", types[i].sMeshFile.c_str(), i, r.uFrames,
                  r.uSprites, r.uPages, r.sFolder.c_str());
    } else {
      // The game still counts the mesh: its set stays missing.
      std::fprintf(stderr, "crowdbake: %s could not be baked\n", types[i].sMeshFile.c_str());
      ++failed;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("crowdbake: %zu types in %.1f s\n", types.size(), seconds);
  return failed ? 1 : 0;
}
