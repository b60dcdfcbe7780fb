/*
 * Lets partners take turns in the fight and swaps them when the one in play is losing. A losing
 * fighter runs home in state 3; once its route is done, Tag swaps the bInPlay marks and puts both
 * partners back in state 0, where one looks for a target and the other is sent home. State 3 means
 * leaving for a fighter in play and healing for one that is not.
 */
#include <algorithm>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/teamai/scripted/ScriptedTeamAIs.h"

namespace {
const float kNearestWeakest[7] = {1.0f, 0.3f, 0.1f, 0, 0, 0, 0};
const float kPartnerWeights[7] = {1.0f, 1.0f, 0.5f, 0, 1.0f, 0, 0};
}  // namespace

int CTagTeamAI::CountLivingMembers() const {
  int n = 0;
  for (int i = 0; i < GetSlotCount(); ++i)
    if (IsAliveFighter(GetSlotFighter(i))) ++n;
  return n;
}

int CTagTeamAI::SlotOf(const CSarvokAvatar* f) const {
  for (int i = 0; i < GetSlotCount(); ++i)
    if (GetSlotFighter(i) == f) return i;
  return -1;
}

void CTagTeamAI::Tag() {
  CSarvokAvatar* out = nullptr;
  CSarvokAvatar* in = nullptr;
  for (int i = 0; i < GetSlotCount(); ++i) {
    CSarvokAvatar* f = GetSlotFighter(i);
    if (!IsAliveFighter(f)) continue;
    if (f->bInPlay && !out) out = f;
    if (!f->bInPlay && !in) in = f;
  }
  // Without a living fighter on both sides of the swap nothing changes, states included.
  if (!out || !in) return;
  out->bInPlay = false;
  in->bInPlay = true;
  // The partners' states are kept by member slot.
  SetMemberState(0, SlotOf(out));
  SetMemberState(0, SlotOf(in));
  // Sets how far the outgoing fighter can heal: with a maximum of 100, leaving at 80 damage gives
  // 55, and leaving at 10 gives 0 rather than -15.
  fTagDamage = std::max(0.0f, out->fDamage - 0.25f * out->fMaxDamage);
}

void CTagTeamAI::UpdateMember(CSarvokAvatar* f, int slot) {
  CZubControlAI* ai = GetControlAI(*f);
  switch (State()) {
    case 0:
      if (f->bInPlay) {
        if (Target(f, kNearestWeakest)) {
          SetState(1);
          f->iAttacksMade = 0;
        }
      } else {
        const int node = NearestNode(f->vHomePosition);
        SetOutFor(f, node);
      }
      break;
    case 1: {
      CSarvokAvatar* t = GetTarget(f);
      if (!t || f->iAttacksMade > 0) {
        f->iAttacksMade = 0;
        Target(f, kPartnerWeights);
      } else if (!t->bInPlay) {
        ai->SetAttackTarget(-1);
      } else if (IsLosing(f)) {
        bool sent = false;
        for (int i = 0; i < GetSlotCount() && !sent; ++i) {
          CSarvokAvatar* partner = GetSlotFighter(i);
          // The partner only has to be alive and above 30% health; the walk below is f's own, to
          // its own home.
          if (i == slot || !IsAliveFighter(partner) || !(HealthFraction(partner) > 0.3f)) continue;
          const int node = NearestNode(f->vHomePosition);
          if (node == -1) continue;
          Sprint(f);
          WalkTo(f, node);
          SetState(3);
          sent = true;
        }
        if (!sent) QueueIfIdle(f, 0);
      } else {
        QueueIfIdle(f, 0);
      }
      break;
    }
    case 3:
      if (f->bInPlay) {
        if (IsRouteDone(f)) Tag();
        break;
      }
      // Resting: the damage heals toward the tag damage; SetDamage reports
      // a death should it ever carry the fighter to its maximum.
      f->SetDamage(f->fDamage + (fTagDamage - f->fDamage) * kHealRate);
      // The last living member returns to play from its rest, so the team is not left without a
      // fighter.
      if (CountLivingMembers() == 1 && IsAliveFighter(f)) {
        f->bInPlay = true;
        SetState(0);
      }
      break;
    default: break;
  }
}
