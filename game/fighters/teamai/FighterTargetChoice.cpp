// The weighted choice of an enemy fighter that the team AIs use.
#include <cfloat>
#include <cmath>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "platform/PlatformRandom.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

namespace {

// A fighter whose maximum damage is not positive counts as having no health, which also avoids a
// division by zero.
float HealthFraction(const CSarvokAvatar& f) { return f.fMaxDamage > 0.0f ? 1.0f - f.fDamage / f.fMaxDamage : 0.0f; }

int32_t OrderedTarget(CSarvokAvatar& f) {
  CZubControlAI* ai = GetControlAI(f);
  return ai ? ai->GetAttackTarget() : -1;
}

}  // namespace

// Scores every living fighter in play on the listed teams and returns the best score with its
// fighter in chosen. When nobody qualifies, chosen is null and the score is -FLT_MAX.
float CSarvokAvatar::ChooseTargetByWeights(CSarvokAvatar*& chosen, const std::vector<int>* teams,
                                           const float weights[8], const TVector3& point) {
  chosen = nullptr;
  CSessionManager* session = GetSessionManager(GetGameWorld());
  const CTeamAIDirectory& dir = GetTeamAIDirectory();
  const int own = GetFighterTeamIndex(*this);
  float sum = 0.0f;
  for (int k = 0; k < 8; ++k) sum += std::fabs(weights[k]);
  // All weights 0 would divide by zero: no candidate can score.
  if (!(sum > 0.0f) || !session) return -FLT_MAX;
  float w[8];
  // Dividing by the sum of absolute values keeps the signs: weights 2, -1 and 1 become 0.5, -0.25
  // and 0.25, and a negative weight turns its term into a penalty.
  for (int k = 0; k < 8; ++k) w[k] = weights[k] / sum;

  int defaults[64];
  int defaultCount = 0;
  if (!teams) {
    const int count = static_cast<int>(session->GetTeamCount());
    for (int i = 1; i < count && defaultCount < 64; ++i)
      if (i != own && !dir.IsAllied(i, own) && !dir.IsAvoided(i)) defaults[defaultCount++] = i;
  }
  // A list from the caller is used as it stands; the own, allied and avoided teams are left out
  // only of the default list.
  const int listed = teams ? static_cast<int>(teams->size()) : defaultCount;
  const bool truce = dir.HasPlayerTruce(own);
  const int32_t me = GetObjectId();
  float best = -FLT_MAX;
  for (int n = 0; n < listed; ++n) {
    const int index = teams ? (*teams)[static_cast<size_t>(n)] : defaults[n];
    CTeam* team = session->GetTeam(index);
    if (!team) continue;
    for (size_t m = 0; m < team->GetMemberCount(); ++m) {
      CSarvokAvatar* c = AsFighter(team->GetMember(m));
      if (!c || !c->IsAlive() || !c->bInPlay) continue;
      const int cTeam = GetFighterTeamIndex(*c);
      if (cTeam == 1 && truce) continue;
      const int32_t ordered = OrderedTarget(*c);
      float t[8];
      // Falls with distance: 1 at 0 units, 0.5 at 5 and 0.2 at 20.
      t[0] = 1.0f / (1.0f + 0.2f * (c->transform.origin - transform.origin).Length());
      t[1] = 1.0f - HealthFraction(*c);
      // Drawn for each candidate even when its weight is 0, so the weights do not change how many
      // random numbers are used up.
      t[2] = static_cast<float>(plat::Rand()) * (1.0f / 32767.0f);
      t[3] = cTeam == 1 ? 1.0f : 0.0f;
      t[4] = ordered == me ? 1.0f : 0.0f;
      CSarvokAvatar* victim = FindFighter(ordered);
      // Rates a candidate higher the more hurt the teammate is that it has been ordered to attack.
      t[5] = victim && GetFighterTeamIndex(*victim) == own ? 1.0f - HealthFraction(*victim) : 0.0f;
      t[6] = ordered != c->GetObjectId() ? 1.0f : 0.0f;
      t[7] = w[7] > 0.0f ? 1.0f / (1.0f + 0.2f * (c->transform.origin - point).Length()) : 0.0f;
      float score = 0.0f;
      for (int k = 0; k < 8; ++k) score += t[k] * w[k];
      // On equal scores the earlier candidate stays.
      if (score > best) {
        best = score;
        chosen = c;
      }
    }
  }
  return best;
}
