/*
 * Offers a set of random fighters for sale in a carousel, with the current one also shown large.
 * OnAdded rolls the candidates and makes one figure for each; from then on a null entry in
 * aFigures means that candidate is sold. Neighbour skips such entries, and moving, buying,
 * updating and drawing all go through it. iCurrent and pCurrent change together and become -1 and
 * null when nobody is left. Buy adds the fighter to the team and takes his price, and Done saves
 * the team if the match settings ask for it and returns to the headquarters.
 */
#include "screens/season/BuySlavesScreen.h"

#include <cstdio>

#include "game/match/SarvokWorld.h"
#include "game/rules/GameRules.h"
#include "platform/PlatformRandom.h"
#include "platform/input/VirtualKeys.h"
#include "screens/common/ScreenKit.h"
#include "screens/season/FighterPreview.h"
#include "screens/season/HeadQuartersScreen.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UITextField.h"

namespace {

// Keep the list as long as kNameCount: further names would not compile, and with fewer the rest
// would be null pointers that MarketName could hand out.
const char* const kNames[CBuySlavesScreen::kNameCount] = {
    "Appius",     "Aulus",       "Decimus",   "Gaius",       "Marcus",      "Gnaeus",      "Lucius",
    "Manius",     "Numerius",    "Publius",   "Quintus",     "Servius",     "Sextus",      "Spurius",
    "Tiberius",   "Titus",       "Vibius",    "Caius",       "Amulius",     "Camillius",   "Decius",
    "Drusus",     "Galus",       "Herius",    "Caeso",       "Oppius",      "Postumus",    "Secundus",
    "Tertius",    "Amandio",     "Antigonus", "Antius",      "Appolonius",  "Apthorus",    "Artemidorus",
    "Autobulus",  "Brocchus",    "Buccio",    "Caecina",     "Chilo",       "Cosmus",      "Diodotus",
    "Dioges",     "Diotimus",    "Epicydes",  "Fundanus",    "Glycon",      "Herclides",   "Hicesius",
    "Isidorus",   "Micon",       "Mithridates", "Narcissus", "Nicander",    "Nicia",       "Nicoteles",
    "Orthrus",    "Paetes",      "Parmenion", "Philadelphus", "Plocamus",   "Pyramus",     "Pythion",
    "Quartus",    "Scipio",      "Sophrus",   "Soterides",   "Tarautus",    "Thalamus",    "Theodorus",
    "Theodotus",  "Trophimus",   "Vassus",    "Vespillo",    "Abercius",    "Acalanthis",  "Acies",
    "Adauctus",   "Adauctus",    "Adamantius", "Afer",       "Agathyrsi",   "Albinius",    "Aleator",
    "Amandus",    "Ambrosius",   "Amor",      "Aper",        "Aquila",      "Arbiter",     "Arcadius",
    "Aries",      "Armiger",     "Arvinus",   "Asiani",      "Asina",       "Asprenus",    "Audax",
    "Aurilius",   "Auriga",      "Balbus",    "Ballio",      "Barbatus",    "Barbo",       "Barrus",
    "Bellator",   "Bellicus",    "Bellus",    "Bestia",      "Bibulus",     "Bithyni",     "Blandus",
    "Brutus",     "Bubo",        "Caecus",    "Caelistis",   "Caestius",    "Calidus",     "Callidus",
    "Calvus",     "Campanus",    "Candidianus", "Canis",     "Carnifex",    "Achilles",    "Hercules",
    "Jason",      "Theseus",     "Bellerophon", "Argus",     "Nestor",      "Cadmus",      "Castor",
    "Pollux",     "Romulus",     "Remus",     "Orestes",     "Paris",       "Agammemnon",  "Hector",
    "Menelaus",   "Ajax",        "Priam",     "Patroclus",   "Odysseus",    "Polyphemus",  "Orpheus",
    "Peleus",     "Laertes",     "Meleager",  "Asclepius",   "Aeneas",      "Ahala",       "Aruns",
    "Bocchus",    "Buteo",       "Camillus",  "Caratacus",
};

// Indexed by the weapon class number, so the order matters; WeaponClassName has the same length of
// 6 in its range check.
const char* const kWeaponClasses[6] = {"Knife", "Bow", "Mace", "Hammer", "Axe", "Spear"};

// The view rectangles of the figures: the large one and the carousel.
constexpr int kLarge[4] = {29, 81, 156, 272};
// Left, top, right, bottom. The side views are equal at 91 by 108 pixels and the middle one is 102
// by 121, so the current fighter stands out.
constexpr int kPrevView[4] = {229, 87, 320, 195};
constexpr int kCurrentView[4] = {351, 83, 453, 204};
constexpr int kNextView[4] = {480, 87, 571, 195};

// Accepts null and draws nothing, which covers the ends of the carousel and a market that is sold
// out. The member function of the same name hides this one, so it is called as ::Render.
void Render(CFighterPreviewStandIn* f, const int r[4], CRenderManager* rm, void** frameLockSlot) {
  if (f) f->RenderPreview(rm, frameLockSlot, r[0], r[1], r[2], r[3]);
}

}  // namespace

// An index outside the list gives the first name, so the result can go straight to SetName.
const char* CBuySlavesScreen::MarketName(int index) {
  return index >= 0 && index < kNameCount ? kNames[index] : kNames[0];
}

// Only six classes have starting weapons; any other number is named by
// the closest kind of fighter there is rather than left blank.
const char* CBuySlavesScreen::WeaponClassName(int weaponClass) {
  return weaponClass >= 0 && weaponClass < 6 ? kWeaponClasses[weaponClass] : "Other";
}

CBuySlavesScreen::CBuySlavesScreen() = default;

CBuySlavesScreen::~CBuySlavesScreen() {
  // The plate's sprite was looked up in pSpriteSet, a member of the base, which still exists while
  // this body runs.
  pPlate.reset();
  for (auto& f : aFigures) f.reset();
}

void CBuySlavesScreen::OnAdded(bool) {
  using namespace ScreenKit;
  pSpriteSet->Load(kLayoutFile);
  CSarvokTeamSettings* team = PlayerTeam();
  const int leaguesDone = team ? team->record.uLeaguesCompleted : 0;
  const int league = team ? team->record.uLeague : 0;
  // Multiplied before dividing, in whole numbers: 0, 1, 2 and 3 completed leagues give 0, 33, 66
  // and 100. Dividing first would give 0 for everything below three.
  const int level = 100 * leaguesDone / 3;
  for (FighterRecord& c : aCandidates) {
    c.MakeRandom(level, false);
    c.SetRating(FighterRecord::kRatingMarket);
    c.GiveStartingWeapon(league);
    // Each draw is independent, so two candidates may carry the same name.
    c.SetName(MarketName(plat::Rand() % kNameCount));
  }
  for (int i = 0; i < kCandidates; ++i) {
    aFigures[i] = std::make_unique<CFighterPreviewStandIn>(aCandidates[i]);
    aFigures[i]->PlayPreviewAnimation(false, true);
    aFigures[i]->bTurning = 0;
    // A step of zero runs every figure's update once, because Update later reaches just the
    // current one and its neighbours.
    aFigures[i]->UpdatePreview(0.0f);
  }
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();
  // The plate has a manager of its own so that Render can draw it by itself, beneath the large
  // figure.
  pPlate = std::make_unique<CUIManager>();
  AddSprite(pPlate.get(), s, "BGPlate", -1);
  AddSprite(m, s, "Background", 0);
  AddButton(m, s, "Button_Buy", kBuy, 'B', SpecialDownclick(), AltRollover());
  AddButton(m, s, "Button_Done", kDone, plat::VKey::Return, Downclick(), AltRollover());
  AddButton(m, s, "Button_Arrow_Left", kLeft, plat::VKey::Left, SpecialDownclick(), 0);
  AddButton(m, s, "Button_Arrow_Right", kRight, plat::VKey::Right, SpecialDownclick(), 0);
  CSarvokFonts* fonts = Fonts();
  CFont* bold12 = fonts ? fonts->pBold12 : nullptr;
  CFont* bold10 = fonts ? fonts->pBold10 : nullptr;
  CFont* white = GetFont("Arial", 12, 0xFFFFFF, true, true);
  pHeadline = AddLabel(m, bold12, 213, 270, 586, 381, 1, 0);
  AddLabel(m, bold12, 213, 285, 586, 396, 1, 0, "Stats:");
  pStats = AddLabel(m, bold10, 285, 285, 658, 396, 8, 0);
  AddLabel(m, bold12, 213, 350, 586, 461, 4, 0, "Special Attacks:");
  pSpecial1 = AddLabel(m, bold10, 213, 364, 586, 475, 1, 0);
  pSpecial1->bNoWrap = 1;
  pSpecial2 = AddLabel(m, bold10, 213, 375, 586, 486, 1, 0);
  pSpecial2->bNoWrap = 1;
  pPrice = AddLabel(m, white, 24, 317, 158, 342, 1, 1);
  pCash = AddLabel(m, white, 23, 374, 160, 398, 1, 1);
  pName = AddLabel(m, bold12, 24, 41, 160, 65, 1, 1);
  pName->bNoWrap = 1;
  char cash[32];
  std::snprintf(cash, sizeof(cash), "%ig", team ? static_cast<int>(team->record.iCash) : 0);
  SetLabel(pCash, cash);
  iCurrent = 0;
  pCurrent = aFigures[0].get();
  pCurrent->bTurning = 1;
  FillTexts();
}

// Walks from the current candidate in steps of -1 or 1 to the nearest one not yet sold. At 1 with
// 2 sold, a step of 1 gives 3 if he is still there. It does not wrap round, and -1 means there is
// nobody on that side.
int CBuySlavesScreen::Neighbour(int step) const {
  if (iCurrent < 0) return -1;
  for (int i = iCurrent + step; i >= 0 && i < kCandidates; i += step)
    if (aFigures[i]) return i;
  return -1;
}

void CBuySlavesScreen::FillTexts() {
  // All labels are emptied first, so they stay blank once the last candidate is sold, and a
  // missing special attack leaves no text of the previous fighter.
  for (CUITextField* f : {pHeadline, pStats, pSpecial1, pSpecial2, pPrice, pName}) ScreenKit::SetLabel(f, nullptr);
  if (iCurrent < 0 || !pCurrent) return;
  const FighterRecord& c = aCandidates[iCurrent];
  const auto* weapon = dynamic_cast<const CSarvokWeaponInfo*>(c.GetWornItemInfo(kEquipWeapon));
  char text[256];
  // Without a worn weapon the cast gives null, the text says "bare fist", and class -1 becomes
  // "Other".
  std::snprintf(text, sizeof(text), "%s, with a %s (%s class).", c.szName, weapon ? weapon->sName.c_str() : "bare fist",
                WeaponClassName(weapon ? weapon->iWeaponClass : -1));
  ScreenKit::SetLabel(pHeadline, text);
  CUITextField* specials[2] = {pSpecial1, pSpecial2};
  for (int k = 0; k < 2; ++k) {
    const int role = kAttackSpecial1 + k;
    // The special attacks sit at fixed places in the weapon's list, so its length is checked
    // first; a weapon with a shorter list leaves that line blank.
    const AttackInfo* a = weapon && static_cast<int>(weapon->vAttacks.size()) > role
                              ? CGameRules::Get().GetAttackType(weapon->vAttacks[static_cast<size_t>(role)].iAttackType)
                              : nullptr;
    if (!a) continue;
    std::snprintf(text, sizeof(text), "%s - %s", a->sName.c_str(), a->sDescription.c_str());
    ScreenKit::SetLabel(specials[k], text);
  }
  std::snprintf(text, sizeof(text), "Speed:%d    Agility:%d    Strength:%d    Health:%d", c.uStats[kStatSpeed],
                c.uStats[kStatAgility], c.uStats[kStatStrength], static_cast<int>(c.GetMaxHealth()));
  ScreenKit::SetLabel(pStats, text);
  std::snprintf(text, sizeof(text), "%ig", static_cast<int>(c.GetValue()));
  ScreenKit::SetLabel(pPrice, text);
  ScreenKit::SetLabel(pName, c.szName);
}

void CBuySlavesScreen::SelectCandidate(int index) {
  // Neighbour gives -1 at either end, so an arrow pressed there changes nothing.
  if (index < 0) return;
  if (pCurrent) {
    pCurrent->bTurning = 0;
    // The previous fighter usually remains in view beside the new one, so he is turned back to the
    // side heading instead of stopping wherever he was.
    pCurrent->fHeading = kSideHeading;
  }
  iCurrent = index;
  pCurrent = aFigures[index].get();
  if (pCurrent) pCurrent->bTurning = 1;
  FillTexts();
}

void CBuySlavesScreen::Buy() {
  CSarvokTeamSettings* team = ScreenKit::PlayerTeam();
  if (iCurrent < 0 || !pCurrent || !team) return;
  const FighterRecord& c = aCandidates[iCurrent];
  const float value = c.GetValue();
  if (team->record.uLiveFighters >= TeamRecord::kFighterSlots || value > static_cast<float>(team->record.iCash)) {
    ScreenKit::PlayRefusal();
    return;
  }
  // The team can still turn the fighter down here. The cash and the candidate are untouched up to
  // this point, so a refusal needs no undoing.
  if (!team->AddFighter(c)) {
    ScreenKit::PlayRefusal();
    return;
  }
  // The sum is done in float and the fraction dropped: 200 in cash less a value of 99.5 leaves
  // 100.5, stored as 100.
  team->record.iCash = static_cast<int32_t>(static_cast<float>(team->record.iCash) - value);
  char cash[32];
  std::snprintf(cash, sizeof(cash), "%ig", static_cast<int>(team->record.iCash));
  ScreenKit::SetLabel(pCash, cash);
  // Both neighbours are found while iCurrent still names the bought fighter, since the search
  // starts from there.
  const int next = Neighbour(1), prev = Neighbour(-1);
  // Emptying the entry is what marks the candidate as sold. pCurrent pointed at this figure, so it
  // is cleared straight after.
  aFigures[iCurrent].reset();
  pCurrent = nullptr;
  // Moves on to the next candidate, else back to the previous one. With 0, 1 and 2 left, buying 1
  // goes to 2, and buying 2 after that goes to 0; buying the last gives -1.
  const int to = next >= 0 ? next : prev;
  iCurrent = to;
  if (to >= 0) {
    pCurrent = aFigures[to].get();
    pCurrent->bTurning = 1;
  }
  FillTexts();
}

void CBuySlavesScreen::Update(float seconds) {
  if (pCurrent) pCurrent->UpdatePreview(seconds);
  // Together with the current figure this advances at most three, the ones Render draws; the
  // others hold their pose until they come into view.
  for (int step : {-1, 1}) {
    const int n = Neighbour(step);
    if (n >= 0) aFigures[n]->UpdatePreview(seconds);
  }
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  const int id = pManager->GetActivatedId();
  // Relies on the ids of the four buttons lying between kBuy and kRight; anything else, including
  // no activated button, ends the update here.
  if (id < kBuy || id > kRight) return;
  pManager->SetStateById(id, UIElementState::Off);
  switch (id) {
    case kBuy:
      pManager->SetStateById(kBuy, UIElementState::OffHovered);
      Buy();
      break;
    case kDone: {
      CSarvokWorld* w = ScreenKit::World();
      // The team is saved before the screen is replaced, and only when the SaveTeam flag is set.
      if (w && (w->matchSettings.uFlags & MatchFlags::SaveTeam)) ScreenKit::SaveTeam(w);
      ScreenKit::Replace(this, new CHeadQuartersScreen, true);
      break;
    }
    case kLeft:
      SelectCandidate(Neighbour(-1));
      break;
    case kRight:
      SelectCandidate(Neighbour(1));
      break;
    default:
      break;
  }
}

void CBuySlavesScreen::Render(CRenderManager* renderManager, void** frameLockSlot) {
  if (bPaused) return;
  // The plate first, on a cleared screen; the large figure over it; then
  // the screen's own elements and the carousel.
  std::swap(pManager, pPlate);
  bClear = 1;
  CUIActionLayer::Render(renderManager, frameLockSlot);
  // Clearing is for the first pass alone; left on, the second would wipe out the plate and the
  // large figure.
  bClear = 0;
  std::swap(pManager, pPlate);
  if (iCurrent != -1) ::Render(pCurrent, kLarge, renderManager, frameLockSlot);
  CUIActionLayer::Render(renderManager, frameLockSlot);
  // Drawn last, over the screen's own elements. The current figure is thus drawn twice in a frame,
  // large on the plate and again in the middle of the carousel.
  const int prev = Neighbour(-1), next = Neighbour(1);
  ::Render(prev >= 0 ? aFigures[prev].get() : nullptr, kPrevView, renderManager, frameLockSlot);
  ::Render(next >= 0 ? aFigures[next].get() : nullptr, kNextView, renderManager, frameLockSlot);
  ::Render(pCurrent, kCurrentView, renderManager, frameLockSlot);
}
