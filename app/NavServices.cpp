/*
 * Registers the navigation link and a threat source that reads the current world's roster at each
 * query.
 */
#include "app/NavServices.h"

#include "game/fighters/nav/FighterNavGridLink.h"
#include "game/fighters/nav/FighterThreats.h"
#include "game/match/SarvokWorld.h"
#include "world/GameWorld.h"

namespace {

// The roster is the current game world's, looked up at each search.
class CWorldRosterThreats : public CNavThreatSource {
public:
  void CollectThreats(int32_t searcherId, std::vector<NavThreat>& out) override {
    auto* world = dynamic_cast<CSarvokWorld*>(GetGameWorld());
    if (!world) return;
    // Set again on each call, because the world and its roster may have changed since the last
    // search.
    threats.SetRoster(&world->GetRoster());
    threats.CollectThreats(searcherId, out);
  }

private:
  CFighterThreatSource threats;
};

}  // namespace

void InstallNavServices() {
  static CFighterNavGridLink link;
  static CWorldRosterThreats threats;
  SetFighterNavLink(&link);
  SetNavThreatSource(&threats);
}
