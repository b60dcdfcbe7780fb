// The help text of the rules screen.
#include <string>

#include "game/rules/GameRules.h"
#include "screens/frontend/RulesScreen.h"

namespace {

// One help page. A null body marks a page whose text is put together by WeaponPage when it is
// asked for, so szBody must not be turned into a string without checking the page number first.
struct Page {
  const char* szTitle;
  const char* szBody;
};

// The position in this table is the page number. Pages 0 to 14 carry their own text and pages 15
// to 20 only a title. The array size is fixed by kPageCount: one row too many does not compile,
// but a missing row does, and leaves a last page with a null title. Change the count together with
// the rows.
const Page kPages[CRulesScreen::kPageCount] = {
    {"General Instructions",
     "You run a school of sarvoks, arena fighters bought at the market and trained for the games. A season is a "
     "ladder of challenges in three arenas: the Pit, Morocco and at last Quarn.\n\nBetween matches you work from "
     "your headquarters: buy fighters, train their skills, equip them and sell the ones you no longer need. When "
     "you are ready, choose who fights and enter the next challenge. Winning pays prize money and opens the next "
     "challenge; losing costs you time, and on the hard setting it may cost you fighters."},
    {"MOVING",
     "Click one of your sarvoks or its portrait to select it; the number keys 1 to 9 and 0 select the fighters "
     "in the portraits' order, and Tab selects the next one waiting for orders. Right-click the ground to open the "
     "move menu and choose Move or Sprint, or press Move (F3) or Sprint (F4) and then right-click the ground; "
     "the fighter finds its own way around walls and pits.\n\nHold Ctrl while you give a move to queue it after "
     "the route being walked. A sprint lasts longer the faster the fighter, and its gauge must recharge before the "
     "next one."},
    {"FIGHTING",
     "Right-click an enemy: your selected fighter takes it as its target and the enemy menu opens, with the normal "
     "attack (F1), the killing blow (F5) and the weapon's special attacks (F7 and F8). Your fighter closes in and "
     "strikes on its own, choosing its moment by its speed and agility. A strike can miss or be blocked by a "
     "shield.\n\nDamage depends on the weapon, the attacker's strength and the armour where the blow lands. A "
     "fighter whose health runs out falls to the sand and can no longer fight in this match."},
    {"KILLING BLOWS",
     "A fallen enemy can be finished with a killing blow: right-click it and choose the killing blow, or press F5. "
     "Every killing blow of a won match pays a bonus.\n\nOn the hard setting a sarvok killed by a killing blow "
     "is lost unless you pay to bring it back after the match. On the easy setting no sarvok is lost for good."},
    {"DEFENDING",
     "Right-click one of your own fighters to open its menu and order it to defend (or press F2): for a few "
     "moments it guards itself and is harder to hit. Use it when a fighter is caught by "
     "several enemies or must wait for help.\n\nShields block a share of the blows that would hit; larger "
     "shields block more, but not every weapon can be carried with one."},
    {"PUMPING UP THE CROWD",
     "The crowd watches every move. Stoke the crowd from your fighter's own menu or with F6: the fighter raises "
     "its arms and calls for applause. The crowd's favour pays the crowd bonus of a won match.\n\nThe command "
     "recharges slowly, so choose the moment: right after a fine hit or a killing blow."},
    {"HINTS and TIPS",
     "Fight together: two fighters on one enemy end the fight quickly and take less damage than two duels. Keep "
     "archers behind the melee fighters and out of reach of the enemy's charge.\n\nWatch the health of your "
     "fighters and pull a wounded one back before it falls. On the hard setting a fighter lost to a killing blow "
     "costs gold to bring back."},
    {"HINTS and TIPS continued",
     "Spend your first gold on two or three fighters rather than one expensive one. Train the skill of the weapon "
     "a fighter carries before its raw stats.\n\nRead each challenge before you start: some forbid ranged weapons, "
     "some limit the number of fighters you may bring, and some are won by holding a place rather than by "
     "defeating every enemy."},
    {"CAMERA CONTROL",
     "Move the mouse to the edge of the screen to move the view across the arena. The Left and Right arrow keys, "
     "or the two rotate buttons beside the map, turn the view around the arena; the zoom buttons bring it closer "
     "or draw it back.\n\nThe number keys do not move the camera: they select your fighters."},
    {"PAUSE PLAY",
     "The match begins with your first order. Press Space, or the pause button, to pause it at any time. While "
     "the match stands still you can select fighters and give them orders; they carry them out as soon as you "
     "press Space again.\n\nPress Escape for the match menu: resume, abort the match (it counts as lost) or quit "
     "the game."},
    {"BONUSES",
     "Only a won match pays. The results screen lists the victory purse of the challenge, the crowd bonus for the "
     "audience's favour, and the bonuses for special attacks, hits and killing blows; the total also counts the "
     "enemies knocked out.\n\nGold pays for new fighters, training, equipment and the resurrection of fallen "
     "sarvoks."},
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

// Number of the first row with a null body. GetPageBody subtracts it to get the weapon class, so
// page 17 is class 2, the maces. A text page put in before the weapon pages moves them all by one,
// and this number has to grow with it; otherwise the new last text page would be taken for class
// 0.
constexpr int kFirstWeaponPage = 15;

// The pages of special attacks by weapon class; the blades' page also
// lists the swords, which train a skill of their own.
constexpr int kSwordClass = 6;

// Indexed by weapon class, 0 to 5, in the order of the six weapon page titles. The same number is
// compared with iWeaponClass in WeaponPage, so reordering the texts alone would put an
// introduction above the wrong weapons. Class 6 has no entry here, as its weapons are listed under
// class 0.
const char* const kClassIntro[6] = {
    "Knives and swords are quick and strike often; their specials strike where the enemy is open, bleed it "
    "or cut at all who stand close.",
    "Bows strike from afar and cannot be answered in kind by a melee fighter; their specials loose a quick "
    "flight of arrows or slow the enemy down.",
    "Maces crush armour; their specials stun and drive the enemy back.",
    "Hammers are slow and heavy; their specials send enemies flying and break their shields.",
    "Axes bite deep; their specials wound several enemies at once and dent the armour they meet.",
    "Spears keep the enemy at a distance; their specials reach further than expected and blunt the enemy's "
    "weapon.",
};

// Gives the name of the attack at position role in the weapon's list, or "none" when the list is
// too short or the rules return no such attack type. A list of two attacks has positions 0 and 1,
// so role 2 already gives "none". The role must not be negative: only the upper end is checked.
std::string SpecialName(const CSarvokWeaponInfo& weapon, int role) {
  if (static_cast<int>(weapon.vAttacks.size()) <= role) return "none";
  const AttackInfo* a = CGameRules::Get().GetAttackType(weapon.vAttacks[static_cast<size_t>(role)].iAttackType);
  return a ? a->sName : std::string("none");
}

// Builds the page from the rule tables on each call and keeps nothing, so the list follows the
// tables as they are at that moment. The rules screen asks for its body on every update, which
// makes this a per-frame cost. The class must be 0 to 5 because it indexes kClassIntro unchecked;
// GetPageBody ensures that by limiting the page to 20, and 20 - 15 = 5.
std::string WeaponPage(int weaponClass) {
  std::string body = kClassIntro[weaponClass];
  body += "\n\n";
  bool any = false;
  for (const auto& w : CGameRules::Get().vWeapons) {
    // The table may hold empty entries, which are passed over before anything is read from them.
    if (!w) continue;
    // Swords join only the page of class 0. A weapon of class 6 is therefore listed once, beside
    // the blades, and on none of the other five pages.
    const bool listed = w->iWeaponClass == weaponClass || (weaponClass == 0 && w->iWeaponClass == kSwordClass);
    if (!listed) continue;
    // One line per weapon, in table order: its name, a colon and the two specials. A weapon
    // without specials still gets its line, ending in "none, none".
    body += w->sName + ": " + SpecialName(*w, kAttackSpecial1) + ", " + SpecialName(*w, kAttackSpecial2) + "\n";
    any = true;
  }
  // A separate flag is needed because the body already holds the introduction and is not empty
  // even when no weapon matched.
  if (!any) body += "No weapon of this class is on sale this season.\n";
  return body;
}

}  // namespace

// The text belongs to the static table, so the caller may keep the pointer and must not free it. A
// page outside 0 to 20 gives an empty title instead of reading past the table.
const char* CRulesScreen::GetPageTitle(int page) {
  return page >= 0 && page < kPageCount ? kPages[page].szTitle : "";
}

// Returns a string by value because the weapon pages exist nowhere in finished form. A caller that
// needs a plain pointer may use c_str() on the result only within the same full expression, or has
// to keep the string.
std::string CRulesScreen::GetPageBody(int page) {
  if (page < 0 || page >= kPageCount) return std::string();
  // Must come before the table is read: the rows from here on have a null body, and building a
  // std::string from a null pointer is undefined.
  if (page >= kFirstWeaponPage) return WeaponPage(page - kFirstWeaponPage);
  return kPages[page].szBody;
}
