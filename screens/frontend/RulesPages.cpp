// The help text of the rules screen.
#include <string>

#include "game/rules/GameRules.h"
#include "screens/frontend/RulesScreen.h"

namespace {

struct Page {
  const char* szTitle;
  const char* szBody;
};

const Page kPages[CRulesScreen::kPageCount] = {
    {"General Instructions",
     "You run a school of sarvoks, arena fighters bought at the market and trained for the games. A season is a "
     "ladder of challenges in three arenas: the Pit, Morocco and at last Quarn.\n\nBetween matches you work from "
     "your headquarters: buy fighters, train their skills, equip them and sell the ones you no longer need. When "
     "you are ready, choose who fights and enter the next challenge. Winning pays prize money and opens the next "
     "challenge; losing costs you time, and on the hard setting it may cost you fighters."},
    {"MOVING",
     "Click one of your sarvoks to select it, or drag a box around several. Right-click the ground to send the "
     "selection there; the fighters find their own way around walls and pits.\n\nHold Shift while you give an "
     "order to queue it after the current one. A sprinting fighter moves much faster but tires; its sprint meter "
     "fills again while it walks or stands."},
    {"FIGHTING",
     "Right-click an enemy to attack it. Your fighter closes in and strikes on its own, choosing its moment by its "
     "speed and agility. Every strike is rolled: it can miss, be blocked by a shield or be dodged.\n\nDamage "
     "depends on the weapon, the attacker's strength and the armour where the blow lands. A fighter whose health "
     "runs out falls to the sand and can no longer fight in this match."},
    {"KILLING BLOWS",
     "A fallen enemy can be finished with a killing blow. Select a fighter next to the fallen one and give the "
     "killing blow order. The crowd loves it and your popularity rises.\n\nOn the hard setting the computer's "
     "fighters deal killing blows to yours as well; a sarvok killed that way is lost unless you pay to resurrect "
     "it after the match."},
    {"DEFENDING",
     "A defending fighter stands its ground, raises its shield and strikes back only at those who come close. Use "
     "it to hold a doorway, to protect a wounded friend or to wait for the enemy to come to you.\n\nShields block "
     "a share of the blows that would hit; larger shields block more but not every weapon can be carried with "
     "one."},
    {"PUMPING UP THE CROWD",
     "The crowd watches every move. Pumping up the crowd makes your fighter raise its arms and call for applause. "
     "A roaring crowd pays bonuses at the end of the match and keeps your school popular.\n\nThe crowd meter fills "
     "again slowly, so choose the moment: right after a fine hit or a killing blow the cheering lasts longest."},
    {"HINTS and TIPS",
     "Fight together: two fighters on one enemy end the fight quickly and take less damage than two duels. Keep "
     "archers behind the melee fighters and out of reach of the enemy's charge.\n\nWatch the health of your "
     "fighters and pull a wounded one back before it falls. A live fighter heals between matches; a dead one "
     "costs gold."},
    {"HINTS and TIPS continued",
     "Spend your first gold on two or three fighters rather than one expensive one. Train the skill of the weapon "
     "a fighter carries before its raw stats.\n\nRead each challenge before you start: some forbid ranged weapons, "
     "some limit the number of fighters you may bring, and some are won by holding a place rather than by "
     "defeating every enemy."},
    {"CAMERA CONTROL",
     "Move the mouse to the edge of the screen to move the view across the arena, or use the arrow keys. Turn the "
     "wheel to come closer or draw back.\n\nThe number keys jump to the fixed cameras of the arena; press the same "
     "key again to return to the free camera. Double-click a fighter's portrait to centre the view on it."},
    {"PAUSE PLAY",
     "Press Space to pause the match at any time. While the match stands still you can look around, select "
     "fighters and give them orders; they carry them out as soon as you press Space again.\n\nPausing often is no "
     "weakness: plan each clash, then let it run and watch your orders at work."},
    {"BONUSES",
     "At the end of a match the prize is paid to the winner. On top of it come bonuses: for the crowd's favour, "
     "for killing blows, for fighters who survived and for a quick win.\n\nThe results screen lists every bonus. "
     "Gold pays for new fighters, training, equipment and the resurrection of fallen sarvoks."},
    {"SKILLS",
     "Every sarvok has four stats, speed, agility, strength and health, and one skill for each weapon class. "
     "Skill points are earned in matches and spent in training.\n\nSpeed makes a fighter strike and move faster, "
     "agility helps it dodge, strength adds damage and health lets it take more blows. A weapon skill raises the "
     "chance to hit with that class of weapon."},
    {"WEAPONS",
     "Weapons come in six classes: blades, bows, maces, hammers, axes and spears. Each deals its own mix of "
     "piercing, slashing and blunt damage and has its own reach and speed.\n\nSome two-handed weapons leave no "
     "room for a shield. Every weapon has two special attacks of its own, listed on the pages that follow."},
    {"ARMOR",
     "Helms, neck guards, arm and leg guards and body armour each protect one part of the body. Armour lowers the "
     "damage of the blows that land there, with different strengths against piercing, slashing and blunt "
     "damage.\n\nHeavy armour is expensive. Buy it at the armory and fit it to your fighters on the equip screen."},
    {"SPECIAL ATTACKS",
     "Every weapon has two special attacks, stronger or stranger than its normal strike. Each draws on a meter that "
     "fills over time; the higher the fighter's weapon skill, the faster it fills.\n\nGive the order from the "
     "fighter's context menu or with its hot key. The next pages list the special attacks weapon by weapon."},
    {"BLADES SPECIAL ATTACKS", nullptr},
    {"RANGE SPECIAL ATTACKS", nullptr},
    {"MACE SPECIAL ATTACKS", nullptr},
    {"HAMMER SPECIAL ATTACKS", nullptr},
    {"AXE SPECIAL ATTACKS", nullptr},
    {"SPEAR SPECIAL ATTACKS", nullptr},
};

constexpr int kFirstWeaponPage = 15;

const char* const kClassIntro[6] = {
    "Knives and swords are quick and strike often; their specials catch an enemy off guard.",
    "Bows strike from afar and cannot be answered in kind by a melee fighter; their specials cover a wide area.",
    "Maces crush armour; their specials stun and drive the enemy back.",
    "Hammers are slow and heavy; their specials knock enemies to the ground.",
    "Axes cleave through shields; their specials wound several enemies at once.",
    "Spears keep the enemy at a distance; their specials thrust and sweep.",
};

std::string SpecialName(const CSarvokWeaponInfo& weapon, int role) {
  if (static_cast<int>(weapon.vAttacks.size()) <= role) return "none";
  const AttackInfo* a = CGameRules::Get().GetAttackType(weapon.vAttacks[static_cast<size_t>(role)].iAttackType);
  return a ? a->sName : std::string("none");
}

std::string WeaponPage(int weaponClass) {
  std::string body = kClassIntro[weaponClass];
  body += "\n\n";
  bool any = false;
  for (const auto& w : CGameRules::Get().vWeapons) {
    if (!w || w->iWeaponClass != weaponClass) continue;
    body += w->sName + ": " + SpecialName(*w, kAttackSpecial1) + ", " + SpecialName(*w, kAttackSpecial2) + "\n";
    any = true;
  }
  if (!any) body += "No weapon of this class is on sale this season.\n";
  return body;
}

}  // namespace

const char* CRulesScreen::GetPageTitle(int page) {
  return page >= 0 && page < kPageCount ? kPages[page].szTitle : "";
}

std::string CRulesScreen::GetPageBody(int page) {
  if (page < 0 || page >= kPageCount) return std::string();
  if (page >= kFirstWeaponPage) return WeaponPage(page - kFirstWeaponPage);
  return kPages[page].szBody;
}
