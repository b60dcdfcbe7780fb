#pragma once
// The whole sample data set (meshes, level files, sounds, music): which
// files are made, from what, and where.
#include <string>
#include <vector>

namespace gendata {

struct GenerateOptions {
  std::string sContentData;  // the hand-written tables (content/data)
  std::string sOutData;      // the game's data folder (build/run/data)
  // A file is remade when it is missing or older than this stamp (the
  // generator itself and the tables it reads); force remakes everything,
  // and so does a run that follows one that did not finish (a mesh and its
  // child files are several files: one interrupted between them must not
  // look up to date).
  std::string sGeneratorPath;
  bool bForce = false;
};

struct GenerateResult {
  int iWritten = 0;
  int iSkipped = 0;
  std::vector<std::string> vFailed;
  // Every mesh of the set, relative to the data folder, written or not.
  std::vector<std::string> vMeshes;
};

GenerateResult GenerateData(const GenerateOptions& options);

// Fighter body meshes, relative to the data folder: the four fighters, then
// the special opponents on the same body.
const std::vector<std::string>& FighterMeshPaths();

}  // namespace gendata
