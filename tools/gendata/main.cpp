// gendata CONTENT_DATA OUT_DATA [--force]
// Writes the sample data set made by our own tools (fighters, arenas,
// items) into OUT_DATA, remaking only what is missing or older than the
// generator and the tables it reads.
#include <cstdio>
#include <cstring>

#include "tools/gendata/Generate.h"

int main(int argc, char** argv) {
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
