// spritepack: builds a sprite-set file (.bin) for the user interface from a
// layout description (see ui/toolkit/sprite/SpriteLayout.h).
//
//   spritepack layout.txt out.bin [--art FOLDER]
//
// FOLDER holds the pictures artbake baked from the meshes.
#include <cstdio>
#include <string>
#include <vector>

#include "GeneratedImages.h"
#include "platform/PlatformFile.h"
#include "ui/toolkit/sprite/SpriteLayout.h"

// Exit code 2 means wrong arguments, 1 a stage that failed after its message went to the error
// stream. The output is written only once the stages before it have succeeded.
int main(int argc, char** argv) {
  std::string artFolder;
  if (argc == 5 && std::string(argv[3]) == "--art") artFolder = argv[4];
  // An empty folder after --art ends here too, because artFolder then stays empty.
  if (argc != 3 && artFolder.empty()) {
    std::fprintf(stderr, "usage: spritepack layout.txt out.bin [--art FOLDER]\n");
    return 2;
  }
  std::string layoutPath = argv[1];
  std::vector<uint8_t> text;
  if (!plat::ReadWholeFile(layoutPath, text)) {
    std::fprintf(stderr, "spritepack: cannot read %s\n", layoutPath.c_str());
    return 1;
  }
  // Both separators are accepted: "data/ui.txt" gives "data", and a bare file name gives an empty
  // folder.
  size_t slash = layoutPath.find_last_of("/\\");
  std::string folder = slash == std::string::npos ? std::string() : layoutPath.substr(0, slash);
  GeneratedLayout generated;
  if (!ExpandGeneratedImages(std::string(text.begin(), text.end()), generated, artFolder)) {
    std::fprintf(stderr, "spritepack: %s: %s\n", layoutPath.c_str(), generated.sError.c_str());
    return 1;
  }
  SpriteLayoutResult layout;
  if (!ParseSpriteLayout(generated.sText, folder, layout)) {
    std::fprintf(stderr, "spritepack: %s: %s\n", layoutPath.c_str(), layout.sError.c_str());
    return 1;
  }
  // Must run between parsing and writing. Placeholders are matched by statement order, so the
  // sprites must not be reordered or removed before this call.
  PlaceGeneratedImages(generated, layout.vSprites);
  if (!WriteSpriteSetFile(argv[2], layout.vSprites)) {
    std::fprintf(stderr, "spritepack: cannot write %s\n", argv[2]);
    return 1;
  }
  size_t frames = 0;
  for (const SpriteDesc& s : layout.vSprites) frames += s.vFrames.size();
  std::printf("%s: %zu sprites, %zu frames, %lld bytes\n", argv[2], layout.vSprites.size(), frames,
              static_cast<long long>(plat::GetFileSize(argv[2])));
  return 0;
}
