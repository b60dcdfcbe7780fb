#pragma once
// The game's folder for whole-program tests: the tables, every layout made
// into its sprite set and the generated sample data, in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/content/GeneratedData.h"
#include "platform/PlatformFile.h"
#include "support/TempDir.h"
#include "tools/gendata/Generate.h"
#include "tools/spritepack/GeneratedImages.h"
#include "ui/toolkit/sprite/SpriteLayout.h"
#include "ui/toolkit/sprite/SpriteSetWriter.h"

namespace gendatatest {

class CGameFolder {
public:
  bool Build() {
    namespace fs = std::filesystem;
    const std::string data = dir.File("data");
    std::error_code ec;
    fs::copy(ContentData(), data, fs::copy_options::recursive, ec);
    if (ec) return false;
    const fs::path root = ContentSource() + "/content/layouts";
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (e.path().extension() != ".txt") continue;
      std::vector<uint8_t> text;
      if (!plat::ReadWholeFile(e.path().string(), text)) return false;
      GeneratedLayout generated;
      if (!ExpandGeneratedImages(std::string(text.begin(), text.end()), generated)) return false;
      SpriteLayoutResult layout;
      if (!ParseSpriteLayout(generated.sText, e.path().parent_path().string(), layout)) return false;
      PlaceGeneratedImages(generated, layout.vSprites);
      fs::path out = fs::path(data) / fs::relative(e.path(), root);
      out.replace_extension(".bin");
      fs::create_directories(out.parent_path());
      if (!WriteSpriteSetFile(out.string(), layout.vSprites)) return false;
    }
    gendata::GenerateOptions opt;
    opt.sContentData = ContentData();
    opt.sOutData = data;
    opt.bForce = true;
    return gendata::GenerateData(opt).vFailed.empty();
  }
  // Build without its log lines in the test's output.
  bool BuildQuietly() {
    testing::internal::CaptureStderr();
    const bool built = Build();
    testing::internal::GetCapturedStderr();
    return built;
  }
  CTempDir dir;
};

// A test suite over one game folder, built once before its first test and
// removed after its last. Base is the suite's own gtest fixture.
template <class Base>
class CGameFolderSuite : public Base {
protected:
  static void SetUpTestSuite() {
    folder = new CGameFolder;
    bBuilt = folder->BuildQuietly();
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  static inline CGameFolder* folder = nullptr;
  static inline bool bBuilt = false;
};

}  // namespace gendatatest
