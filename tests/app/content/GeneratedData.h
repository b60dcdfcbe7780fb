/*
 * Runs the data generator once per test suite and gives its tests access to the files written.
 * Suite setup fills two static pointers, the temporary folder and the run's result; Path and Load
 * go through that folder, so they work only between setup and teardown.
 */
#pragma once
// The sample data set generated once into a temporary folder, shared by the
// tests of this folder.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "scene/mesh/ShadedMesh.h"
#include "support/TempDir.h"
#include "tools/gendata/Generate.h"

namespace gendatatest {

inline std::string ContentSource() {
  const char* src = std::getenv("SARVOK_SOURCE_DIR");
  // With the variable unset, paths start at the working directory: ContentData gives
  // "./content/data".
  return std::string(src ? src : ".");
}

inline std::string ContentData() { return ContentSource() + "/content/data"; }

inline std::string Lower(std::string s) {
  // A negative char other than EOF is undefined input for tolower, hence the cast.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class GeneratedData : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new CTempDir();
    gendata::GenerateOptions opt;
    opt.sContentData = ContentData();
    opt.sOutData = dir->File("data");
    opt.bForce = true;
    testing::internal::CaptureStderr();
    result = new gendata::GenerateResult(gendata::GenerateData(opt));
    testing::internal::GetCapturedStderr();
  }
  static void TearDownTestSuite() {
    delete result;
    delete dir;
    result = nullptr;
    dir = nullptr;
  }

  static std::string Path(const std::string& rel) { return dir->File("data/" + rel); }

  // Loads with textures, as the resource cache does; the log of the load
  // goes to log.
  static std::unique_ptr<ShadedMesh> Load(const std::string& rel, std::string* log = nullptr) {
    auto mesh = std::make_unique<ShadedMesh>();
    // gtest allows one stderr capture at a time, so callers must not hold their own open here.
    testing::internal::CaptureStderr();
    bool ok = mesh->Load(Path(rel).c_str(), nullptr, 0, false, true, false);
    std::string out = testing::internal::GetCapturedStderr();
    if (log) *log = out;
    // A failed load returns null, with its log already handed over.
    if (!ok) mesh.reset();
    return mesh;
  }

  // Returns ascending indices into vAttributes; case is ignored, so "string,hp=" also matches
  // "String,HP=3".
  static std::vector<int> TextAttributes(const ShadedMesh& m, const char* prefix) {
    std::vector<int> out;
    for (size_t i = 0; i < m.vAttributes.size(); ++i)
      if (m.vAttributes[i].iType == meshattr::kTextMarker &&
          Lower(std::string(m.vAttributes[i].GetText())).rfind(Lower(prefix), 0) == 0)
        out.push_back(int(i));
    return out;
  }

  static CTempDir* dir;
  static gendata::GenerateResult* result;
};

}  // namespace gendatatest
