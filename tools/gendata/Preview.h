#pragma once
// A quick look at a generated mesh without the game: the mesh posed at a
// time of one of its clips, drawn flat-shaded from the side and from the
// front into a PPM image, through the engine's own mesh instance (so the
// skinning and the clip evaluation are the game's).
#include <string>

namespace gendata {

bool WritePreview(const std::string& meshFile, const std::string& clip, float time, const std::string& outPpm);

}  // namespace gendata
