#include "game/match/modes/ThunderdomeGameLogic.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "core/DebugLog.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/special/WeaponPowerup.h"
#include "game/match/SarvokWorld.h"
#include "game/match/modes/ModeSupport.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/ShadedMesh.h"
#include "session/SessionManager.h"
#include "session/Team.h"

namespace {
void Reapply(CSarvokAvatar& fighter) {
  const FighterRecord copy = fighter.record;
  fighter.ApplyFighterRecord(&copy, false);
}
}  // namespace

void CThunderdomeGameLogic::OnAdded(bool created) {
  CTeamEliminationGameLogic::OnAdded(created);
  bRestored = false;
  CSarvokWorld* w = World();
  CSessionManager* session = GetSessionManager(w);
  if (!w || !session) return;
  // The markers are the terrain's own: other static meshes (the start
  // points, the sounds) place no weapons.
  const std::vector<CMeshInstance*>& statics = w->GetStaticMeshes();
  if (CMeshInstance* instance = statics.empty() ? nullptr : statics[0]) {
    ShadedMesh* mesh = instance->GetMesh();
    for (uint32_t i = 0; mesh && i < mesh->GetAttributeCount(); ++i) {
      const MeshAttribute& a = mesh->vAttributes[i];
      if (a.iType != meshattr::kTextMarker) continue;
      const std::string text(a.GetText());
      const bool ordinary = strcasecmp(text.c_str(), "string,weapon") == 0;
      const bool powerful = strcasecmp(text.c_str(), "string,powerfulweapon") == 0;
      if (!ordinary && !powerful) continue;
      TTransform at = a.transform;
      instance->GetAttributePosition(static_cast<int>(i), at.origin);
      auto* p = new CWeaponPowerup(powerful);
      p->Place(at, powerful);
      vPowerups.push_back(Placed{p, at.origin, powerful});
    }
  }
  if (vPowerups.empty()) DebugPrintf("CThunderdomeGameLogic: the level has no weapon markers.\n");
  StripFirstFighter(*session);
}

bool CThunderdomeGameLogic::StripFirstFighter(CSessionManager& session) {
  // Only the first fighter starts bare; the team's other fighters keep
  // what they bought.
  CSarvokAvatar* first = modes::FirstFighter(session, 1);
  if (!first) {
    DebugPrintf("CThunderdomeGameLogic: the player's team has no first fighter to strip.\n");
    return false;
  }
  savedRecord = first->record;
  bHaveSavedRecord = true;
  vOtherKits.clear();
  if (CTeam* team = modes::TeamAt(session, 1))
    for (size_t i = 1; i < team->GetMemberCount(); ++i) {
      SavedKit kit{};
      if (auto* f = dynamic_cast<CSarvokAvatar*>(team->GetMember(i))) {
        std::memcpy(kit.aiInventory, f->record.iInventory, sizeof kit.aiInventory);
        std::memcpy(kit.auWorn, f->record.uWorn, sizeof kit.auWorn);
      }
      vOtherKits.push_back(kit);
    }
  for (int slot = 0; slot < FighterRecord::kInventorySlots; ++slot) {
    first->record.TakeOffItem(slot);
    first->record.iInventory[slot] = -1;
  }
  Reapply(*first);
  return true;
}

bool CThunderdomeGameLogic::WearOut(CSarvokAvatar& fighter) {
  if (fighter.iHitsLanded <= kWearOutHits || fighter.record.iInventory[0] == -1) return false;
  // A fighter under the player's direct control has no control AI and
  // keeps its weapon.
  CZubControlAI* control = GetControlAI(fighter);
  // The special-attack charge is the fighting script's attack timer: it runs
  // down by the step times the fighter's two attack-rate factors, so a
  // fighter whose second factor is raised gets back to striking (and wears
  // its weapon out) sooner.
  if (!control || control->GetCombat().GetAttackTimer() > 0.0f) return false;
  // Nothing may stay worn from the emptied slot: a worn field left on it
  // would read as a weapon the armory and the equipping screen cannot
  // replace, and the record outlives the match.
  for (uint8_t& worn : fighter.record.uWorn)
    if (worn == 0) worn = FighterRecord::kNotWorn;
  fighter.record.iInventory[0] = -1;
  Reapply(fighter);
  return true;
}

void CThunderdomeGameLogic::Update(float seconds) {
  CTeamEliminationGameLogic::Update(seconds);
  CSarvokWorld* w = World();
  if (!w) return;
  for (int32_t id : w->GetFighterIds())
    if (auto* fighter = dynamic_cast<CSarvokAvatar*>(w->FindObject(id))) WearOut(*fighter);
}

int CThunderdomeGameLogic::FindNearestPowerup(const TVector3& at, bool powerful) const {
  int best = -1;
  float bestDistance = 0.0f;
  for (size_t i = 0; i < vPowerups.size(); ++i) {
    const Placed& p = vPowerups[i];
    if (p.bPowerful != powerful || !p.pPowerup || !p.pPowerup->bAvailable) continue;
    const float d = (p.vAt - at).LengthSquared();
    if (best < 0 || d < bestDistance) best = static_cast<int>(i), bestDistance = d;
  }
  return best;
}

int CThunderdomeGameLogic::FindNearestWeapon(float x, float y, float z, bool allowPowerful) const {
  const TVector3 at(x, y, z);
  int found = FindNearestPowerup(at, false);
  if (found < 0 && allowPowerful) found = FindNearestPowerup(at, true);
  const CNavGrid* grid = GetWorldNavGrid();
  if (found < 0 || !grid) return -1;
  return grid->FindNearestNode(vPowerups[static_cast<size_t>(found)].vAt);
}

void CThunderdomeGameLogic::RestoreRecord() {
  if (CSessionManager* session = GetSessionManager(GetGameWorld())) RestoreRecord(*session);
}

void CThunderdomeGameLogic::RestoreRecord(CSessionManager& session) {
  CSarvokAvatar* first = modes::FirstFighter(session, 1);
  if (!first || !bHaveSavedRecord || bRestored) return;
  bRestored = true;
  std::memcpy(first->record.uWorn, savedRecord.uWorn, sizeof savedRecord.uWorn);
  std::memcpy(first->record.iInventory, savedRecord.iInventory, sizeof savedRecord.iInventory);
  Reapply(*first);
  CTeam* team = modes::TeamAt(session, 1);
  for (size_t i = 0; team && i < vOtherKits.size() && i + 1 < team->GetMemberCount(); ++i) {
    auto* f = dynamic_cast<CSarvokAvatar*>(team->GetMember(i + 1));
    if (!f) continue;
    const SavedKit& kit = vOtherKits[i];
    if (std::memcmp(f->record.iInventory, kit.aiInventory, sizeof kit.aiInventory) == 0 &&
        std::memcmp(f->record.uWorn, kit.auWorn, sizeof kit.auWorn) == 0)
      continue;
    std::memcpy(f->record.iInventory, kit.aiInventory, sizeof kit.aiInventory);
    std::memcpy(f->record.uWorn, kit.auWorn, sizeof kit.auWorn);
    Reapply(*f);
  }
}

bool CThunderdomeGameLogic::IsMatchDecided() {
  if (!CTeamEliminationGameLogic::IsMatchDecided()) return false;
  RestoreRecord();
  return true;
}
