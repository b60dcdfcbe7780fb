/*
 * Holds the fixed positions, ids, hot keys and sprite names that the tactics HUD is built from,
 * together with the lookups into them. The screen asks FindHudLayout for the table of its display
 * width and walks the rows by index, while FindSpecialAttackIndex turns a weapon's sprite name
 * into the index shared by the special sprites. The tables are constant, so pointers into them
 * stay valid for the whole run.
 */
#include "screens/tactics/HudLayout.h"

#include <cctype>
#include <cstring>

// The order matters: the first 18 names, Cave to Suspend, are built at the first special's height
// with its id and hot key, and BackFist onwards take the second's. The screen adds Base, Bar or
// Button to a name to find its sprites.
const char* const SpecialAttackNames[kSpecialAttackCount] = {
    "Cave",     "CrissCross", "DoubleChop",   "DoubleNudge", "DoublePoke",  "Entangle",    "Fear",
    "Flog",     "HomeRun",    "Incapacitate", "ObliterateShield", "PoisonBlade", "QuickShot", "Rip",
    "Snipe",    "SpikedBall", "SplitArmor",   "Suspend",     "BackFist",    "Blind",       "BlindSwing",
    "BloodLust", "Carve",     "Disembowel",   "EarthQuake",  "Grinder",     "HelmetSweep", "HitAndRun",
    "Intimidate", "PierceArmor", "PoisonArrow", "PoisonBall", "Slam",       "Taunt",       "Toro",
    "Wail"};

namespace {

constexpr int kNone = -1;

// Build addresses the rows by number: 0 to 3 turn and zoom, 4 pauses, 5 to 7 are attack, defend
// and move, 8 to 10 have a gauge as well. A new width must keep that order.
const HudLayout kLayouts[] = {
    {640,
     {{"RotateLeft", 572, 362, kNone, 15, "Rotate Map Left"},
      {"RotateRight", 572, 388, kNone, 16, "Rotate Map Right"},
      {"ZoomOut", 596, 350, kNone, 18, "Zoom Out"},
      {"ZoomIn", 596, 388, kNone, 17, "Zoom In"},
      {"PauseButton", 622, 429, 32, 20, "Pause / Unpause Game"},
      {"AttackButton", 0, 361, 112, 200, "Normal Attack"},
      {"DefendButton", 0, 375, 113, 201, "Defensive Mode"},
      {"MoveButton", 0, 389, 114, 202, "Move"},
      {"SprintButton", 0, 402, 115, 203, "Sprint"},
      {"KillBlowButton", 0, 416, 116, 204, "Kill Blow"},
      {"PumpCrowdButton", 0, 429, 117, 205, "Stoke the crowd"}},
     181, 42, 10, 41, 7, 20, 5,
     443, 456,
     {161, 380}, {145, 380}, {140, 445}, {78, 365}, {90, 376}, {69, 11}, {69, 19}, {6, 0}, {12, 7},
     7,
     "data/ui/InGame1024/InGame640.bin", "data/ui/InGame1024/SpecialCommands640.bin",
     "data/ui/InGame1024/PopUp640.bin"},
    {800,
     {{"RotateLeft", 715, 452, kNone, 15, "Rotate Map Left"},
      {"RotateRight", 715, 485, kNone, 16, "Rotate Map Right"},
      {"ZoomOut", 745, 438, kNone, 18, "Zoom Out"},
      {"ZoomIn", 745, 485, kNone, 17, "Zoom In"},
      {"PauseButton", 777, 536, 32, 20, "Pause / Unpause Game"},
      {"AttackButton", 0, 453, 112, 200, "Normal Attack"},
      {"DefendButton", 0, 469, 113, 201, "Defensive Mode"},
      {"MoveButton", 0, 486, 114, 202, "Move"},
      {"SprintButton", 0, 503, 115, 203, "Sprint"},
      {"KillBlowButton", 0, 520, 116, 204, "Kill Blow"},
      {"PumpCrowdButton", 0, 537, 117, 205, "Stoke the crowd"}},
     227, 53, 12, 52, 9, 25, 7,
     553, 571,
     {201, 475}, {182, 475}, {175, 556}, {97, 457}, {112, 470}, {86, 14}, {86, 24}, {7, 0}, {15, 9},
     8,
     "data/ui/InGame1024/InGame800.bin", "data/ui/InGame1024/SpecialCommands800.bin",
     "data/ui/InGame1024/PopUp800.bin"},
    {1024,
     {{"RotateLeft", 915, 579, kNone, 15, "Rotate Map Left"},
      {"RotateRight", 915, 621, kNone, 16, "Rotate Map Right"},
      {"ZoomOut", 954, 560, kNone, 18, "Zoom Out"},
      {"ZoomIn", 953, 621, kNone, 17, "Zoom In"},
      {"PauseButton", 995, 686, 32, 20, "Pause / Unpause Game"},
      {"AttackButton", 0, 579, 112, 200, "Normal Attack"},
      {"DefendButton", 0, 601, 113, 201, "Defensive Mode"},
      {"MoveButton", 0, 623, 114, 202, "Move"},
      {"SprintButton", 0, 645, 115, 203, "Sprint"},
      {"KillBlowButton", 0, 667, 116, 204, "Kill Blow"},
      {"PumpCrowdButton", 0, 689, 117, 205, "Stoke the crowd"}},
     291, 68, 16, 67, 12, 32, 9,
     709, 731,
     {258, 609}, {233, 609}, {224, 712}, {125, 585}, {144, 602}, {111, 18}, {111, 31}, {10, 0}, {20, 12},
     11,
     "data/ui/InGame1024/InGame1024.bin", "data/ui/InGame1024/SpecialCommands.bin",
     "data/ui/InGame1024/PopUp1024.bin"},
};

// The last comparison is true only when both strings end together, so Slam does not match a longer
// name that starts with it.
bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

}  // namespace

const HudLayout* FindHudLayout(int width) {
  for (const HudLayout& l : kLayouts)
    if (l.iWidth == width) return &l;
  return nullptr;
}

int FindSpecialAttackIndex(const char* spriteName) {
  if (!spriteName) return -1;
  for (int k = 0; k < kSpecialAttackCount; ++k)
    if (EqualNoCase(SpecialAttackNames[k], spriteName)) return k;
  return -1;
}

// Returns a pointer into s itself, so subtracting s gives the offset: Button in AttackButton is
// found at 6.
const char* FindTextNoCase(const char* s, const char* text) {
  if (!s || !text) return nullptr;
  const size_t n = std::strlen(text);
  for (; *s; ++s) {
    size_t i = 0;
    while (i < n && s[i] &&
           std::tolower(static_cast<unsigned char>(s[i])) == std::tolower(static_cast<unsigned char>(text[i])))
      ++i;
    if (i == n) return s;
  }
  // Empty text matches at once in the loop, but an empty s skips the loop and gets the same answer
  // here.
  return n == 0 ? s : nullptr;
}
