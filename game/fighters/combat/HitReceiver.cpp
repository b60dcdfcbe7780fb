/*
 * Applies damage to fighters along two paths and shows the result. Strikes already resolved enter
 * through ReceiveHit, which picks sounds, texts and clips; touches by harming objects enter
 * through OnCollision and go on to TakeDamage, which plays numbered actions and does the knock-out
 * bookkeeping. Both hand the new damage total to the fighter's ApplyDamage and then ask IsAlive
 * which reaction fits. The handler has no fields of its own: timers, counters and the list of
 * floating texts live on the fighter. Texts are allocated in AddFloatingText and deleted in
 * UpdateHitDisplay or ReleaseHitDisplay.
 */
#include "game/fighters/combat/HitReceiver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/SoundDesc.h"
#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "core/text/TextTokenizer.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/body/FighterWorldLink.h"
#include "game/fighters/combat/CombatLinks.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/combat/PendingHit.h"
#include "game/rules/GameRules.h"
#include "objects/items/Inventory.h"
#include "platform/PlatformRandom.h"
#include "game/rules/tables/ItemInfo.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/ShadedMesh.h"
#include "session/Player.h"
#include "session/Radar.h"
#include "session/SessionManager.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {

constexpr int kRangedTriggerFirst = 122;
constexpr int kRangedTriggerCount = 6;
constexpr float kTriggerTime = 0.3f;
constexpr float kTextHeight = 1.9f;
constexpr float kTextRise = 0.7f;
constexpr float kTextLifetime = 2.0f;
constexpr float kAxisScale = 0.1f;
constexpr int kDefendCommand = 2;
constexpr int kActionHit = 43;
constexpr int kActionKnockedOut = 51;
constexpr int kActionHitWhileDown = 58;
constexpr int kTagOutKind = 19;
constexpr size_t kTagOutSize = 18;

// Gates the hit and knock-out actions in TakeDamage; in other movement modes the damage still
// counts but no action is started.
bool InReactionMode(const CSarvokAvatar& f) {
  return f.iMovementMode == 0 || f.iMovementMode == 1 || f.iMovementMode == 3;
}

void PlayLayeredClip(CSarvokAvatar& fighter, const AnimationClip* clip) {
  if (!clip || !fighter.pMeshInstance) return;
  static const std::vector<float> kCurve = {0.95f, 0.75f, 0.5f, 0.25f, 0.0f};
  fighter.pMeshInstance->PlayAnimationWithCurve(clip, 0.0f, 1.0f, clip->fLength, kCurve, true, nullptr, -1);
}

// Packs an 18-byte message by hand: size at 0, player ID at 2 and again at 8, kind at 6, a float
// at 13 and the attacker's team index at 17. Bytes 7 and 12 stay zero from the memset. The fields
// are copied with memcpy because offsets such as 13 are not aligned for their types.
void SendTagOutMessage(CSessionManager& session, CSarvokAvatar& victim, CSarvokAvatar& attacker) {
  CGameWorld* world = GetGameWorld();
  CPlayer* player = session.FindPlayerByAvatar(victim.GetObjectId());
  if (!world || !player) return;
  GameMessage* m = world->AllocMessage(kTagOutSize);
  if (!m) return;
  uint8_t* b = MessageBytes(m);
  std::memset(b, 0, kTagOutSize);
  uint16_t size = kTagOutSize;
  int32_t id = player->GetObjectId();
  float value = 10.0f;
  std::memcpy(b + 0, &size, 2);
  std::memcpy(b + 2, &id, 4);
  b[6] = kTagOutKind;
  std::memcpy(b + 8, &id, 4);
  std::memcpy(b + 13, &value, 4);
  b[17] = static_cast<uint8_t>(GetFighterTeamIndex(attacker));
  bool connected = player->iConnectionId != CPlayer::kNoConnection && player->iConnectionId != -1;
  // In local mode the message goes out as reliable even when the player has no connection ID.
  bool reliable = connected || world->GetNetworkMode() == NetworkMode::Local;
  world->SendMessage(player->iConnectionId, m, reliable, false);
}

}  // namespace

// Takes the token right after the key, skipping delimiters: "hp = 7.9" gives 7. A token that isn't
// a number reads as 0 and still returns true; without a key or a following token, value is left
// untouched.
bool ReadHitPointValue(std::string_view text, int& value) {
  // A string_view need not end in a null character, which the tokenizer's C string does need.
  std::string copy(text);
  CTextTokenizer tokens(copy.c_str(), ",=: \t\r\n", "", 64);
  bool keySeen = false;
  for (const char* t = tokens.NextToken(); *t; t = tokens.NextToken()) {
    if (tokens.LastWasDelimiter()) continue;
    if (keySeen) {
      // Truncated toward zero and held inside the int range: the text is
      // the mesh file's.
      double v = std::strtod(t, nullptr);
      // NaN passes both range tests below, and converting it to int is undefined, so it becomes 0
      // first.
      if (!(v == v)) v = 0.0;
      v = v > 2147483647.0 ? 2147483647.0 : (v < -2147483648.0 ? -2147483648.0 : v);
      value = static_cast<int>(v);
      return true;
    }
    keySeen = TokenEqualsNoCase(t, "hp");
  }
  return false;
}

void CHitFloatingText::Draw(CRenderManager* renderManager) { text.Draw(renderManager, pTexture); }

void CSarvokHitHandler::AddFloatingText(CSarvokAvatar& fighter, FloatingTextKind kind, int value, uint32_t colour) {
  auto* t = new CHitFloatingText();
  CGameWorld* world = GetGameWorld();
  CResourceCache* cache = world ? world->GetResourceCache() : nullptr;
  t->pTexture = cache ? static_cast<CTexture*>(cache->GetResourceByName(kFloatingTextTexture)) : nullptr;
  const TTransform& xf = *fighter.GetWorldTransform();
  FloatingText& text = t->text;
  text.fLifetime = kTextLifetime;
  // The scaled axes set the glyph size: with unit rows, a glyph of height 1 is 0.1 world units
  // tall. The right length is stored separately because Draw turns the right vector towards the
  // camera and needs the length to restore its scale.
  text.vUp = xf.rot.rows[2] * kAxisScale;
  text.fUpLength = text.vUp.Length();
  text.vRight = xf.rot.rows[1] * kAxisScale;
  text.fRightLength = text.vRight.Length();
  text.vPosition = xf.origin + TVector3(0, 0, kTextHeight);
  text.vVelocity = TVector3(0, 0, kTextRise);
  text.Set(kind, value, colour);
  // The fighter's list owns the text from here on.
  fighter.vFloatingTexts.push_back(t);
}

void CSarvokHitHandler::ReceiveHit(CSarvokAvatar& fighter, const PendingHit& hit, bool playReaction) {
  // A fighter already down ignores further strikes, so its counters don't move and its death clip
  // isn't restarted.
  if (!fighter.IsAlive()) return;
  FloatingTextKind kind = FloatingTextKind::None;
  CSarvokAvatar* attacker = FindFighter(hit.iAttackerId);
  if (hit.bLanded) {
    fighter.bHitFlag = true;
    if (hit.fDamage > 0.0f) {
      if (hit.bRanged) {
        // Starts one channel picked from 122 to 127.
        fighter.SetEventTimer(kRangedTriggerFirst + plat::CosmeticRand() % kRangedTriggerCount, kTriggerTime);
      } else if (attacker) {
        const CSarvokWeaponInfo* w = attacker->GetWeaponInfo();
        // The command comes with the hit and indexes the weapon the attacker holds now, so it is
        // checked against that weapon's attack list.
        if (w && hit.iCommand >= 0 && static_cast<size_t>(hit.iCommand) < w->vAttacks.size())
          for (int channel : w->vAttacks[static_cast<size_t>(hit.iCommand)].viParticleTriggers)
            fighter.SetEventTimer(channel, kTriggerTime);
      }
      fighter.PlayHitSound(hit);
      kind = FloatingTextKind::Number;
    }
    if (attacker) ++attacker->iHitsLanded;
    ++fighter.iHitsTaken;
    // Damage that rounds to zero shows no number: 0.4 still counts as a hit, plays its sound and
    // is applied, but a "0" never appears.
    if (kind == FloatingTextKind::Number && std::floor(hit.fDamage + 0.5f) == 0.0f) kind = FloatingTextKind::None;
  } else {
    fighter.PlayMissSound(hit);
    kind = hit.bShieldBlocked ? FloatingTextKind::ShieldBlock
                              : (hit.bDefended ? FloatingTextKind::Dodge : FloatingTextKind::Miss);
  }
  if (kind != FloatingTextKind::None) AddFloatingText(fighter, kind, DamageDisplayValue(hit.fDamage), 0);

  // Only a strike that landed does damage: a missed killing move still
  // carries the killing damage as its mark.
  if (hit.bLanded) fighter.ApplyDamage(fighter.fDamage + hit.fDamage);
  // Death returns before the reaction below, so no hit clip is layered over the death clip.
  if (!fighter.IsAlive()) {
    fighter.PlayDeathAnimation(hit.iAttackerId, hit.iCommand);
    return;
  }
  if (!playReaction || IsPerformingKillingBlow(fighter)) return;
  const CSarvokWeaponInfo* own = fighter.GetWeaponInfo();
  if (!own) return;
  // Stays null for a plain miss, which PlayLayeredClip ignores. A landed hit with damage takes the
  // fighter's own hit reaction, and a dodge or block takes the animation of its own attack entry
  // 2, if the weapon has that many.
  const AnimationClip* clip = nullptr;
  if (hit.bLanded && hit.fDamage > 0.0f)
    clip = FindFighterClip(fighter, own->sHitReactionAnimationName.c_str());
  else if ((hit.bDefended || hit.bShieldBlocked) && own->vAttacks.size() > kDefendCommand)
    clip = FindFighterClip(fighter, own->vAttacks[kDefendCommand].sAnimation.c_str());
  PlayLayeredClip(fighter, clip);
}

// Later choices override earlier ones: the victim's own death clip, then the one named by the
// attacker's attack, then the weapon's kill intro if the attack type is a killing move. Empty
// names don't override, so the victim's clip remains the fallback.
void CSarvokHitHandler::PlayDeathAnimation(CSarvokAvatar& fighter, int32_t attackerId, int command) {
  const CSarvokWeaponInfo* own = fighter.GetWeaponInfo();
  std::string name = own ? own->sDeathAnimationName : std::string();
  CSarvokAvatar* attacker = FindFighter(attackerId);
  if (attacker && command != -1) {
    const CSarvokWeaponInfo* w = attacker->GetWeaponInfo();
    if (w && command >= 0 && static_cast<size_t>(command) < w->vAttacks.size()) {
      const WeaponAttack& wa = w->vAttacks[static_cast<size_t>(command)];
      if (!wa.sDeathAnimation.empty()) name = wa.sDeathAnimation;
      const AttackInfo* type = CGameRules::Get().GetAttackType(wa.iAttackType);
      if (type && type->bKillingMove && !w->sKillBlowDeathIntroAnim.empty()) name = w->sKillBlowDeathIntroAnim;
    }
  }
  PlayFighterClip(fighter, FindFighterClip(fighter, name.c_str()), 0.0f, 0.25f);
}

// The order matters beyond the list itself: a marker's place in it is the offset TakeDamage adds
// to an action number. Markers without a readable value are skipped and take no place.
void CSarvokHitHandler::CollectHitPoints(CSarvokAvatar& fighter, std::vector<HitPoint>& out) {
  out.clear();
  CMeshInstance* instance = fighter.pMeshInstance;
  ShadedMesh* mesh = instance ? instance->GetMesh() : nullptr;
  if (!mesh) return;
  for (size_t i = 0; i < mesh->vAttributes.size(); ++i) {
    const MeshAttribute& a = mesh->vAttributes[i];
    if (a.iType != meshattr::kTextMarker) continue;
    HitPoint p;
    if (!ReadHitPointValue(a.GetText(), p.iValue)) continue;
    TTransform t;
    // If the transform can't be had, the marker is still listed, at the origin, so the places of
    // the others don't shift.
    if (instance->GetAttributeTransform(static_cast<int>(i), t)) p.vPosition = t.origin;
    // Inserting after equal values keeps them in mesh order.
    auto at = std::upper_bound(out.begin(), out.end(), p.iValue,
                               [](int v, const HitPoint& e) { return v < e.iValue; });
    out.insert(at, p);
  }
}

// Returns the marker's place in the sorted list, not its value. With values 10, 20 and 30 and the
// touch nearest to 20, the result is 1, and a knock-out plays action 51 + 1 = 52. Without markers
// the result is 0, the same as for the first marker; on a tie the earlier one wins. The static
// buffer is shared between calls.
int CSarvokHitHandler::FindNearestHitPoint(CSarvokAvatar& fighter, const TVector3& point) {
  static std::vector<HitPoint> points;
  CollectHitPoints(fighter, points);
  int best = 0;
  float bestDistance = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    float d = (points[i].vPosition - point).LengthSquared();
    if (i == 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

void CSarvokHitHandler::CountKill(CSarvokAvatar& fighter) {
  ++fighter.record.uMatchKills;
  ++fighter.record.iTotalKills;
}

// The voice comes before the client check, so clients play it too, while damage, actions and
// counters are left to the other network modes. The voice is skipped when this damage would bring
// the fighter to its maximum.
void CSarvokHitHandler::TakeDamage(CSarvokAvatar& fighter, const TVector3& point, float amount, int32_t attackerId) {
  CGameWorld* world = GetGameWorld();
  float now = CCreature::WorldTime();
  // A touch that does no damage is no hit to cry out at: it leaves the
  // voice's timer for the next real one.
  if (world && world->GetSoundManager() && amount > 0.0f && now - fighter.fLastHitVoiceTime > kHitVoiceInterval &&
      fighter.fDamage + amount < fighter.fMaxDamage) {
    CResourceCache* cache = world->GetResourceCache();
    int index = cache ? cache->GetIndex(kHitVoice) : -1;
    if (index != -1) {
      TVector3 p;
      fighter.GetPosition(&p);
      ActiveSoundDesc desc = ActiveSoundDesc::ActiveSoundDescAtPoint(p, false, 50.0f, 0, 1.0f, 0);
      world->GetSoundManager()->Play(index, desc, fighter.iVoiceSet);
    }
    // Stamped even when no sound was found, so a missing sound is looked up once per interval and
    // not at every touch.
    fighter.fLastHitVoiceTime = now;
  }
  if (fighter.GetNetworkMode() == NetworkMode::Client) return;
  // A touch on a fighter already down only plays an action, 58 plus the marker's place; no damage
  // or death is counted again.
  if (!fighter.IsAlive()) {
    fighter.PlayAction(kActionHitWhileDown + FindNearestHitPoint(fighter, point), 0.0f);
    return;
  }
  fighter.ApplyDamage(fighter.fDamage + amount);
  if (fighter.IsAlive()) {
    if (InReactionMode(fighter)) fighter.PlayAction(kActionHit, 0.0f);
    return;
  }
  if (InReactionMode(fighter)) fighter.PlayAction(kActionKnockedOut + FindNearestHitPoint(fighter, point), 0.0f);
  CSarvokAvatar* attacker = FindFighter(attackerId);
  auto* session = world ? dynamic_cast<CSessionManager*>(world->FindObject(CGameWorld::kSessionManagerId)) : nullptr;
  // A kill is announced and credited only against another team. A knock-out by a teammate, by the
  // fighter itself or by an attacker that can't be found still adds to the victim's deaths below.
  if (attacker && attacker->GetTeamId() != fighter.GetTeamId()) {
    if (session) {
      char text[160];
      std::snprintf(text, sizeof text, "%s got tagged out by %s\n", fighter.record.GetName().c_str(),
                    attacker->record.GetName().c_str());
      session->SendTextMessage(-1, 2, text);
      SendTagOutMessage(*session, fighter, *attacker);
    }
    CountKill(*attacker);
  }
  ++fighter.record.uMatchDeaths;
  ++fighter.record.iTotalDeaths;
  // The radar entry is keyed by the fighter's object ID and goes with the knock-out.
  if (session && session->GetRadarMap()) session->GetRadarMap()->Erase(static_cast<uint32_t>(fighter.GetObjectId()));
}

void CSarvokHitHandler::OnDestroyed(CSarvokAvatar& fighter) {
  // Carried flags go down with the fighter whatever put it out: a strike, a
  // harming object or damage over time.
  if (fighter.GetNetworkMode() == NetworkMode::Client) return;
  fighter.DropCarriedFlags();
  if (CInventory* inventory = fighter.GetInventory()) {
    inventory->SetItemCount(4, 0, false);
    inventory->SetItemCount(3, 0, false);
    inventory->SetItemCount(2, 0, true);
  }
}

bool CSarvokHitHandler::AcceptsCollision(CSarvokAvatar& fighter, CCollisionObject* other) {
  // Objects the fighter owns (its thrown grenade among them) never hit it.
  auto* object = dynamic_cast<CGameObject*>(other);
  if (object && object->GetOwnerId() == fighter.GetObjectId()) return false;
  return true;
}

// The return value tells whether the record's kind was handled here; for other kinds result is
// left as it came. The kind is tested before each static_cast, since it is what tells the record
// types apart.
bool CSarvokHitHandler::OnCollision(CSarvokAvatar& fighter, CollisionInfo* partner, const IntersectionHit& hit,
                                    bool& result) {
  if (!partner) return false;
  if (partner->iKind == HarmingObjectRecord::kKind) {
    result = true;
    const auto* harm = static_cast<const HarmingObjectRecord*>(partner);
    // An invulnerable or freshly spawned fighter still reports the touch as handled, but takes no
    // damage and plays no reaction.
    if (fighter.IsLocalPlayerAvatar() && GetCombatMatchLink().IsInvulnerable()) return true;
    if (fighter.fTimeSinceSpawn < CSarvokAvatar::kSpawnProtection) return true;
    if (harm->iTeamId == fighter.GetTeamId()) {
      DebugPrintf("Encountering Friendly Fire!\n");
      bool allowed = (GetFighterWorldLink().GetMatchFlags(GetGameWorld()) & 0x10u) != 0;
      // With the flag off, a teammate's touch still goes through TakeDamage with amount 0: there
      // is no voice and no added damage, but the hit action can play.
      TakeDamage(fighter, hit.point, allowed ? 1.0f : 0.0f, harm->iAttackerId);
    } else {
      TakeDamage(fighter, hit.point, 1.0f, harm->iAttackerId);
    }
    return true;
  }
  if (partner->iKind == WeaponPowerupRecord::kKind) {
    result = true;
    const auto* power = static_cast<const WeaponPowerupRecord*>(partner);
    FighterRecord& r = fighter.record;
    // The worn weapon has to come off before slot 0 is overwritten, because it may be the item in
    // that slot. The new item is then worn from slot 0, and the changed record is applied to the
    // fighter last.
    int worn = r.GetWornSlot(kEquipWeapon);
    if (worn >= 0) r.TakeOffItem(worn);
    r.iInventory[0] = power->iItemId;
    r.WearItem(0);
    fighter.ApplyFighterRecord(&r, false);
    fighter.iAttacksMade = 0;
    return true;
  }
  return false;
}

// A fighter without a control AI is never in a killing blow.
bool CSarvokHitHandler::IsPerformingKillingBlow(CSarvokAvatar& fighter) {
  CZubControlAI* ai = GetControlAI(fighter);
  return ai && ai->IsKillBlowActive();
}

// Gathers small damage into one number instead of a text per tick. Display time runs until the
// last damage is more than 3.2 seconds old, and past 3 seconds the gathered sum is shown and
// cleared: 2.6 appears as a green -3. Sums under 0.5 would round to zero, so they wait for more
// damage or are dropped once the quiet time is over.
void CSarvokHitHandler::UpdateHitDisplay(CSarvokAvatar& fighter, float dt) {
  fighter.fTimeSinceDamage += dt;
  if (fighter.fTimeSinceDamage > 3.2f) {
    fighter.fDisplayDamage = 0.0f;
    fighter.fDisplayTime = 0.0f;
  } else {
    fighter.fDisplayTime += dt;
  }
  if (fighter.fDisplayTime > 3.0f && fighter.fDisplayDamage >= 0.5f) {
    AddFloatingText(fighter, FloatingTextKind::Number, DamageDisplayValue(fighter.fDisplayDamage), kFloatingTextGreen);
    fighter.fDisplayDamage = 0.0f;
    fighter.fDisplayTime = 0.0f;
  }
  auto& texts = fighter.vFloatingTexts;
  // Compacts the list in place, keeping the order: if the second of three texts has expired, the
  // third moves to index 1 and kept ends at 2.
  size_t kept = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i]->Update(dt))
      texts[kept++] = texts[i];
    else
      delete texts[i];
  }
  // Cuts off the leftover pointers at the end, which were moved forward or deleted; kept in the
  // list, they would be used and deleted again.
  texts.resize(kept);
}

// Deletes the texts that have not yet run out; clearing the list keeps a second call from deleting
// them twice.
void CSarvokHitHandler::ReleaseHitDisplay(CSarvokAvatar& fighter) {
  for (CFighterFloatingText* t : fighter.vFloatingTexts) delete t;
  fighter.vFloatingTexts.clear();
}

void InstallFighterHitHandler() {
  // Static, so the registered pointer stays valid after this function returns. One instance serves
  // all fighters, as each call is given its fighter.
  static CSarvokHitHandler handler;
  SetFighterCombatHandler(&handler);
}
