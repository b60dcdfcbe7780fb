#include "tools/gendata/LevelFiles.h"

#include <algorithm>
#include <cmath>

namespace gendata {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kTerrainTeams = 11;

// A walk of mode 1; at its end the fighter holds the node it reached. The
// side list keeps the way back to where it started.
ScriptRoute Walk(int type, const std::vector<TVector3>& points) {
  ScriptRoute r;
  r.iType = type;
  r.iMode = 1;
  r.iQueuedMode = -1;
  r.vFirstPoints = points;
  if (!points.empty()) r.vSecondPoints.push_back(points.front());
  return r;
}

// Points between a and b, every few metres, so the route's nodes are near
// each other on the grid. The ends are copies: a is often out.back().
void Line(std::vector<TVector3>& out, const TVector3 a, const TVector3 b) {
  const float length = (b - a).Length();
  const int steps = std::max(1, int(length / 4.0f));
  for (int i = out.empty() ? 0 : 1; i <= steps; ++i) out.push_back(a + (b - a) * (float(i) / float(steps)));
}

std::vector<TVector3> Straight(const ArenaStyle& st, int team) {
  std::vector<TVector3> p;
  Line(p, TerrainTeamStart(st, team), TVector3(0, 0, 0));
  return p;
}

// By the weapon spot nearest the start.
std::vector<TVector3> ByWeapon(const ArenaStyle& st, int team) {
  const TVector3 start = TerrainTeamStart(st, team);
  int best = 0;
  for (int w = 1; w < 6; ++w)
    if ((TerrainWeaponSpot(st, w) - start).LengthSquared() < (TerrainWeaponSpot(st, best) - start).LengthSquared())
      best = w;
  std::vector<TVector3> p;
  Line(p, start, TerrainWeaponSpot(st, best));
  Line(p, p.back(), TVector3(0, 0, 0));
  return p;
}

// A quarter of the way round the arena inside the wall, then to the centre.
std::vector<TVector3> RoundTheArena(const ArenaStyle& st, int team) {
  const TVector3 start = TerrainTeamStart(st, team);
  const float r = st.fWallRadius * 0.7f;
  const float a0 = std::atan2(start.y, start.x);
  std::vector<TVector3> p;
  for (int k = 0; k <= 6; ++k) {
    const float a = a0 + 0.5f * kPi * float(k) / 6.0f;
    p.push_back(TVector3(r * std::cos(a), r * std::sin(a), 0.0f));
  }
  Line(p, p.back(), TVector3(0, 0, 0));
  return p;
}

}  // namespace

CScriptLibrary BuildScriptLibrary(const ArenaStyle& st) {
  CScriptLibrary lib;
  for (auto& row : lib.vRows) row.clear();
  for (int team = 1; team <= kTerrainTeams; ++team) {
    lib.vRows[0].push_back(Walk((team - 1) % 3, Straight(st, team)));
    lib.vRows[1].push_back(Walk((team - 1) % 3, ByWeapon(st, team)));
  }
  // The level pick reads positions 1, 6, 11 of row 2 and skips the first
  // route in its counts: a hold at the centre, then the groups of five.
  ScriptRoute hold;
  hold.vFirstPoints.push_back(TVector3(0, 0, 0));
  lib.vRows[2].push_back(hold);
  for (int type = 0; type < 3; ++type)
    for (int k = 0; k < 5; ++k) {
      const int team = 1 + (k * 2 + type) % kTerrainTeams;
      lib.vRows[2].push_back(Walk(type, type == 0   ? Straight(st, team)
                                        : type == 1 ? ByWeapon(st, team)
                                                    : RoundTheArena(st, team)));
    }
  return lib;
}

}  // namespace gendata
