// meshwriter DESCRIPTION.txt OUTPUT.mesh
// Writes a current-version mesh (with its children and material pack) from
// a text description; the statements are listed in scene/mesh/MeshText.cpp.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/PlatformFile.h"
#include "scene/mesh/MeshWriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: meshwriter DESCRIPTION.txt OUTPUT.mesh\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(argv[1], bytes)) {
    std::fprintf(stderr, "meshwriter: cannot read %s\n", argv[1]);
    return 1;
  }
  MeshDescription desc;
  std::string error;
  if (!ParseMeshDescription(std::string(bytes.begin(), bytes.end()), desc, error)) {
    std::fprintf(stderr, "meshwriter: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!WriteMesh(desc, argv[2])) {
    std::fprintf(stderr, "meshwriter: could not write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
