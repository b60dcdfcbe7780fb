// matchsim [--seed N] [--size 1-16] [--limit seconds] [--no-grid] [--kills]
// Plays a headless match of two computer teams and prints the outcome and
// the trace digest; the same seed always prints the same line. Without
// --size it plays a 2-against-2 and then a 5-against-5 match.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/fighters/teamai/HeadlessMatch.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: matchsim [--seed N] [--size 1-16] [--limit seconds] [--no-grid] [--kills]\n");
  return 2;
}

bool ReadInt(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  HeadlessMatchSettings s;
  s.uSeed = 1;
  s.iTeamSize = 0;
  bool kills = false;
  for (int i = 1; i < argc; ++i) {
    long v = 0;
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--seed") && hasValue && ReadInt(argv[i + 1], 0, 0xFFFFFFFFl, v)) {
      s.uSeed = static_cast<uint32_t>(v);
      ++i;
    } else if (!std::strcmp(argv[i], "--size") && hasValue && ReadInt(argv[i + 1], 1, 16, v)) {
      s.iTeamSize = static_cast<int>(v);
      ++i;
    } else if (!std::strcmp(argv[i], "--limit") && hasValue && ReadInt(argv[i + 1], 1, 36000, v)) {
      s.fTimeLimit = static_cast<float>(v);
      ++i;
    } else if (!std::strcmp(argv[i], "--no-grid")) {
      s.bNavGrid = false;
    } else if (!std::strcmp(argv[i], "--kills")) {
      kills = true;
    } else {
      return Usage();
    }
  }
  int status = 0;
  for (int size : {2, 5}) {
    if (s.iTeamSize != 0 && size != 2) break;
    HeadlessMatchSettings one = s;
    if (one.iTeamSize == 0) one.iTeamSize = size;
    CHeadlessMatch match(one);
    if (!match.IsReady()) {
      std::fprintf(stderr, "matchsim: the match could not be set up\n");
      return 1;
    }
    while (match.Step()) {
    }
    const HeadlessMatchResult& r = match.GetResult();
    if (kills)
      for (const std::string& k : r.vKills) std::printf("kill %s\n", k.c_str());
    std::printf("seed %u size %d: %s\n", one.uSeed, one.iTeamSize, DescribeMatchResult(r).c_str());
    if (r.iWinningTeam == 0) status = 3;
  }
  return status;
}
