/*
 * Extends the engine's settings with the game's default key bindings and a fixed-size player name
 * stored behind the binding table. Serialize writes the base data and then the name; Deserialize
 * reads them back in that order, after checking that the image is long enough for both. Setting
 * the defaults also resets the name, so Deserialize keeps a second copy that Load puts back once
 * the base class has finished.
 */
#include "game/rules/season/SarvokSettings.h"

#include "core/DebugLog.h"
#include "platform/input/VirtualKeys.h"

namespace {

namespace VKey = plat::VKey;

struct DefaultBinding {
  int iAction;
  int iKeyboard;
  int iMouse;
  int iJoystick;
};

enum : int { kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 3, kMouseMinusY = 8, kMousePlusY = 9 };

// Actions without a row here keep what ResetBindings gives them. One key may serve several
// actions, as 'S' does for 27 and 57. The highest action, 70, fits the last of the 71 rows.
constexpr DefaultBinding kDefaults[] = {
    {1, VKey::Escape, 0, 0},          {4, VKey::End, 0, 0},             {6, VKey::Escape, 0, 0},
    {7, VKey::Tab, 0, 0},             {9, 'I', 0, 0},                   {12, VKey::Add, 0, 0},
    {13, VKey::Subtract, 0, 0},       {15, VKey::Next, 0, 0},           {16, VKey::Prior, 0, 0},
    {17, VKey::Numpad0 + 1, kMouseMiddle, 0}, {18, 'Z', 0, 0},         {19, VKey::Up, kMouseRight, 0},
    {20, VKey::Down, 0, 0},           {21, 'A', 0, 0},                  {22, 'D', 0, 0},
    {27, 'S', kMousePlusY, 35},       {28, 'W', kMouseMinusY, 36},      {29, VKey::Left, 0, 33},
    {30, VKey::Right, 0, 34},         {31, VKey::Space, 0, 0},          {37, VKey::Control, 0, 0},
    {38, VKey::Delete, 0, 0},         {39, VKey::Shift, 0, 0},          {42, VKey::Numpad0, kMouseLeft, 0},
    {45, '1', 0, 0},                  {46, '2', 0, 0},                  {47, '3', 0, 0},
    {48, '4', 0, 0},                  {49, '5', 0, 0},                  {50, 'G', 0, 0},
    {51, 'R', 0, 0},                  {53, VKey::Numpad0 + 2, 0, 0},    {54, 'C', 0, 0},
    {55, 'T', 0, 0},                  {56, VKey::Return, 0, 0},         {57, 'S', 0, 0},
    {58, VKey::Home, 0, 0},           {59, VKey::Tab, 0, 0},            {60, 'N', 0, 0},
    {61, 'B', 0, 0},                  {62, VKey::Insert, 0, 0},         {65, 'M', 0, 0},
    {66, 'P', 0, 0},                  {67, 'D', 0, 0},                  {68, 'A', 0, 0},
    {69, 'F', 0, 0},                  {70, VKey::Back, 0, 0},
};

}  // namespace

CSarvokSettings& CSarvokSettings::Get() {
  static CSarvokSettings settings;
  return settings;
}

void CSarvokSettings::Load(RegistryRoot root, const char* keyPath) {
  bNameLoaded = false;
  CSettings::Load(root, keyPath);
  // The flag is cleared before the base load, so a name from an earlier load is never restored
  // when this one reads no file.
  if (bNameLoaded) sPlayerName = sLoadedName;
}

void CSarvokSettings::SetPlayerName(const std::string& name) { sPlayerName = name.substr(0, kPlayerNameSize - 1); }

void CSarvokSettings::SetDefaultBindings() {
  ResetBindings(kActionCount);
  SetPlayerName("Average Zub");
  for (const DefaultBinding& d : kDefaults) {
    // The table is flat, one run of kColumns values per action: action 27 puts 'S' at row + 1, the
    // mouse code 9 at row + 3 and 35 at row + 4. Columns 0 and 2 stay as ResetBindings left them.
    size_t row = static_cast<size_t>(d.iAction) * kColumns;
    viBindings[row + 1] = d.iKeyboard;
    viBindings[row + 3] = d.iMouse;
    viBindings[row + 4] = d.iJoystick;
  }
}

bool CSarvokSettings::Deserialize(CByteReader& r) {
  // The name follows the table, so the whole length is known once the
  // count is read; check it before the base takes anything.
  const size_t head = 4 + DisplaySettings::kStoredSize + ControlSettings::kStoredSize;
  size_t start = r.Tell();
  if (r.Has(head + 4)) {
    // A second reader looks ahead, so r has not moved when the base class starts reading.
    CByteReader peek(r.Current(), r.Remaining());
    int32_t version = peek.I32();
    peek.Skip(DisplaySettings::kStoredSize + ControlSettings::kStoredSize);
    int32_t count = peek.I32();
    // A wrong version or an implausible count skips this length test and leaves the decision to
    // the base class. The range test on count also keeps the size product from being computed with
    // a negative number.
    if (version == GetVersion() && count >= 0 && count <= kMaxActionCount &&
        !r.Has(head + 4 + static_cast<size_t>(count) * kColumns * 4 + kPlayerNameSize)) {
      DebugPrintf("Settings file '%s' is too short for its table and name; using defaults\n",
                  GetFileName().c_str());
      return false;
    }
  }
  if (!CSettings::Deserialize(r)) {
    r.Seek(start);
    return false;
  }
  sPlayerName = r.FixedString(kPlayerNameSize);
  // A name field without a terminator can fill all 64 bytes; cutting it to 63 leaves room for the
  // zero on the next save.
  if (sPlayerName.size() >= kPlayerNameSize) sPlayerName.resize(kPlayerNameSize - 1);
  sLoadedName = sPlayerName;
  bNameLoaded = true;
  return true;
}

void CSarvokSettings::Serialize(CByteWriter& w) const {
  CSettings::Serialize(w);
  w.FixedString(sPlayerName, kPlayerNameSize);
}
