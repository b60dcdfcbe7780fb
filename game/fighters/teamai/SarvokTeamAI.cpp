/*
 * Gives each member of an ordinary team a target, a queued command and, when it is losing, a
 * helper. Retarget first walks the members, marking who is in trouble and who is free, then pairs
 * the troubled with free members through FindRescuer, and last lets HandleHelpPairs override the
 * targets of both halves of a pair. The pairs outlive a pass, so the next one sees who already
 * helps whom.
 */
#include <algorithm>
#include <cmath>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/teamai/StandardTeamAIs.h"
#include "game/rules/tables/ItemInfo.h"
#include "platform/PlatformRandom.h"

namespace {

float HealthLeft(const CSarvokAvatar* f) { return f->fMaxDamage - f->fDamage; }

float HealthFraction(const CSarvokAvatar* f) {
  // A maximum of zero counts as no health left, which avoids a division by zero.
  return f->fMaxDamage > 0.0f ? 1.0f - f->fDamage / f->fMaxDamage : 0.0f;
}

bool IsGone(const CSarvokAvatar* f) { return !f || f->IsDead(); }

}  // namespace

float CSarvokTeamAI::GetTargetCost(CSarvokAvatar* member, const TVector3& memberPosition, CSarvokAvatar* enemy,
                                   int32_t currentTargetId) {
  if (!member || !enemy) return kNoCandidate;
  const float r = member->fReactionDistance;
  // The reach is measured from the member's home, not from where it stands, so a chase cannot draw
  // it ever further out. A negative distance means no limit.
  if (r >= 0.0f && (enemy->transform.origin - member->vHomePosition).LengthSquared() > r * r) return kNoCandidate;
  float cost = (enemy->transform.origin - memberPosition).Length();
  // The bonus keeps members from switching back and forth: a current target 9 units away costs 5
  // and still beats a new one at 6.
  if (enemy->GetObjectId() == currentTargetId) cost -= kCurrentTargetBonus;
  return cost + kCrowdPenalty * static_cast<float>(CountOtherAttackers(member, enemy));
}

int CSarvokTeamAI::CountRescuers(int32_t rescuedId) const {
  int n = 0;
  for (const HelpPair& p : vHelpPairs)
    if (p.iRescuedId == rescuedId) ++n;
  return n;
}

bool CSarvokTeamAI::IsRescuer(int32_t id) const {
  for (const HelpPair& p : vHelpPairs)
    if (p.iRescuerId == id) return true;
  return false;
}

int32_t CSarvokTeamAI::FindRescuer(int32_t rescuedId) {
  CSarvokAvatar* rescued = FindFighter(rescuedId);
  if (!IsLiving(rescued)) return -1;
  int32_t best = -1;
  float bestD2 = 0.0f;
  for (const TeamMemberRecord& r : vMembers) {
    if (!r.bFreeToHelp || r.iFighterId == rescuedId) continue;
    CSarvokAvatar* f = FindFighter(r.iFighterId);
    if (!IsLiving(f)) continue;
    const float d2 = (f->transform.origin - rescued->transform.origin).LengthSquared();
    if (best == -1 || d2 < bestD2) {
      best = r.iFighterId;
      bestD2 = d2;
    }
  }
  if (best != -1) vHelpPairs.push_back({best, rescuedId});
  return best;
}

void CSarvokTeamAI::ChooseCommand(CSarvokAvatar* member, float targetHealth, bool outnumbered) {
  int c = 0;
  if (const CSarvokWeaponInfo* w = member->GetWeaponInfo()) {
    // Commands 3 and 4 need a weapon with at least five attacks. They come up about one time in
    // eight, split evenly.
    if (plat::Rand() < 4095 && w->vAttacks.size() >= 5) c = (plat::Rand() & 1) ? 3 : 4;
    if (targetHealth < 0.2f && plat::Rand() < 3276) c = 1;
  }
  // Being outnumbered overrides both random picks, and it applies without a weapon too.
  if (outnumbered) c = 2;
  member->DropCommands();
  member->QueueCommand(c);
}

void CSarvokTeamAI::Retarget() {
  viNeedHelp.clear();
  for (TeamMemberRecord& r : vMembers) {
    CSarvokAvatar* f = FindFighter(r.iFighterId);
    CZubControlAI* ai = IsLiving(f) ? GetControlAI(*f) : nullptr;
    if (!ai) {
      r.bInTrouble = false;
      r.bFreeToHelp = false;
      continue;
    }
    const int32_t t = ChooseTarget(f, r);
    // Unlike the base, this passes on -1 as well, so a member without a candidate loses its old
    // order.
    ai->SetAttackTarget(t);
    CSarvokAvatar* target = FindFighter(t);
    if (!target) continue;
    const float ht = HealthLeft(target);
    float ha = 0.0f;
    for (int32_t id : r.viAttackers)
      if (CSarvokAvatar* a = FindFighter(id)) ha += HealthLeft(a);
    const float hm = HealthLeft(f);
    // With 40 of 100 health left and two attackers at 40 each, 0.6 * 80 = 48 exceeds 40, so the
    // member is in trouble.
    const bool inTrouble = HealthFraction(f) < 0.5f && 0.6f * ha > hm;
    bool outnumbered = false;
    r.bInTrouble = inTrouble;
    r.bFreeToHelp = false;
    if (inTrouble) {
      if (CountRescuers(r.iFighterId) == 0)
        viNeedHelp.push_back(r.iFighterId);
      else if (r.viAttackers.size() > 2)
        outnumbered = true;
    } else if (r.viAttackers.empty()) {
      r.bFreeToHelp = !IsRescuer(r.iFighterId) && CountRescuers(r.iFighterId) == 0;
    }
    if (f->bAttackAttempt || f->lCommandQueue.empty()) ChooseCommand(f, ht, outnumbered);
  }
  // Rescuers are sought only after the walk, when the free flags of all members are up to date.
  for (int32_t id : viNeedHelp) FindRescuer(id);
  HandleHelpPairs();
}

void CSarvokTeamAI::HandleHelpPairs() {
  // Dropped pairs are only marked during the walk and erased after it.
  for (HelpPair& p : vHelpPairs) {
    CSarvokAvatar* rescued = FindFighter(p.iRescuedId);
    CSarvokAvatar* rescuer = FindFighter(p.iRescuerId);
    TeamMemberRecord* record = IsGone(rescued) || IsGone(rescuer) ? nullptr : FindMemberRecord(p.iRescuedId);
    CSarvokAvatar* weakest = nullptr;
    if (record)
      for (int32_t id : record->viAttackers) {
        CSarvokAvatar* a = FindFighter(id);
        if (IsGone(a)) continue;
        if (!weakest || HealthLeft(a) < HealthLeft(weakest)) weakest = a;
      }
    // A pair ends when either fighter is gone or the rescued one has no living attacker on record.
    if (!weakest) {
      p.iRescuerId = p.iRescuedId = -1;
      continue;
    }
    // This must follow the normal choice of targets, since it replaces it: both fighters turn on
    // the attacker with the least health left.
    if (CZubControlAI* ai = GetControlAI(*rescued)) ai->SetAttackTarget(weakest->GetObjectId());
    if (CZubControlAI* ai = GetControlAI(*rescuer)) ai->SetAttackTarget(weakest->GetObjectId());
  }
  vHelpPairs.erase(std::remove_if(vHelpPairs.begin(), vHelpPairs.end(),
                                  [](const HelpPair& p) { return p.iRescuedId == -1; }),
                   vHelpPairs.end());
}
