// gendata CONTENT_DATA OUT_DATA [--force]
// gendata --preview MESH CLIP SECONDS OUT.ppm
// Writes the sample data set made by our own tools (fighters, arenas with
// their navigation files, items, sounds and music) into OUT_DATA, remaking
// only what is missing or older than the generator and the tables it reads.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/gendata/Generate.h"
#include "tools/gendata/Preview.h"

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "--preview") == 0) {
    if (gendata::WritePreview(argv[2], argv[3], float(std::atof(argv[4])), argv[5])) return 0;
    std::fprintf(stderr, "gendata: could not preview %s\n", argv[2]);
    return 1;
  }
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--force") != 0)) {
    std::fprintf(stderr, "usage: gendata CONTENT_DATA OUT_DATA [--force]\n");
    return 2;
  }
  gendata::GenerateOptions opt;
  opt.sContentData = argv[1];
  opt.sOutData = argv[2];
  opt.sGeneratorPath = "/proc/self/exe";
  opt.bForce = argc == 4;
  gendata::GenerateResult r = gendata::GenerateData(opt);
  for (const std::string& f : r.vFailed) std::fprintf(stderr, "gendata: could not write %s\n", f.c_str());
  std::printf("gendata: %d written, %d up to date\n", r.iWritten, r.iSkipped);
  return r.vFailed.empty() ? 0 : 1;
}
