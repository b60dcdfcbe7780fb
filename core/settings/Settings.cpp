/*
 * Keeps the player's settings in memory, moves them to and from a little-endian file, and picks
 * defaults to suit the machine. Load reads the whole file and passes it to Deserialize; an
 * unreadable or rejected file leads to SetDefaults, which times the machine, fills the binding
 * table and saves the result. Read and Write of each block must name the same fields in the same
 * order, since the file carries no field names. ApplyToInput then hands the bindings and mouse
 * sensitivity to the input manager. Most steps are virtual, so a derived class can change the
 * version, the defaults or the stored fields.
 */
#include "core/settings/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformRegistry.h"

namespace {
// Borrowed pointer: nothing here deletes it, so the owner must reset it before destroying the
// settings.
CSettings* gCurrentSettings = nullptr;

// A code of 0 leaves that column unbound. SetDefaultBindings writes these rows without a range
// check, so iAction must stay below kBaseActionCount.
struct DefaultRow {
  int iAction;
  int iKeyboard;  // column 1
  int iMouse;     // column 3
  int iJoystick;  // column 4
};

// Windows virtual-key codes; mouse and joystick codes of the input manager.
constexpr DefaultRow kBaseDefaults[] = {
    {1, 27, 0, 0},   {2, 80, 0, 0},   {3, 79, 0, 0},    {4, 35, 0, 0},   {5, 32, 0, 0},   {6, 27, 0, 0},
    {7, 9, 0, 0},    {9, 73, 0, 0},   {12, 107, 0, 0},  {13, 109, 0, 0}, {14, 106, 0, 0}, {15, 34, 0, 0},
    {16, 33, 0, 0},  {17, 97, 3, 0},  {18, 90, 0, 0},   {19, 38, 2, 39}, {20, 40, 0, 40}, {21, 37, 0, 33},
    {22, 39, 0, 34}, {23, 71, 0, 0},  {24, 84, 0, 0},   {25, 88, 0, 8},  {26, 90, 0, 7},  {27, 83, 9, 35},
    {28, 87, 8, 36}, {29, 65, 6, 33}, {30, 68, 7, 34},  {31, 32, 0, 4},  {32, 17, 0, 10}, {33, 16, 0, 1},
    {34, 45, 0, 9},  {35, 17, 0, 0},  {36, 16, 0, 0},   {37, 17, 0, 0},  {38, 46, 0, 0},  {39, 16, 0, 0},
    {40, 75, 0, 2},  {41, 76, 0, 5},  {42, 13, 1, 1},   {43, 221, 0, 0}, {44, 219, 0, 0}, {45, 49, 0, 2},
    {46, 50, 0, 3},  {47, 51, 0, 4},  {48, 52, 0, 5},
};

// The mode every machine can show: 640x480, 16 bits, full screen, first
// adapter, textures decoded.
void SetBaseDisplayMode(DisplaySettings& d) {
  d.iAdapter = 0;
  d.uBitsPerPixel = 16;
  d.uFullScreen = 1;
  d.uWidth = 640;
  d.uHeight = 480;
  d.uTextureOption = 0;
}

float ClampSensitivity(float s) {
  // NaN needs its own test: it compares false with the maximum and would pass through. At the
  // maximum of 1.3 the mouse range is still 60 - 58.5 = 1.5 pixels.
  if (std::isnan(s)) return 0.5f;
  return s > CSettings::kMaxMouseSensitivity ? CSettings::kMaxMouseSensitivity : s;
}
// Peers refuse a join that announces a rate of 0, and a negative rate
// would do the same through its unsigned form: such a stored value would
// keep this machine out of every session, its own included.
int32_t CheckNetByteRate(int32_t rate) {
  if (rate > 0) return rate;
  DebugPrintf("Settings: network byte rate %d replaced by %d.\n", rate, ControlSettings{}.iNetByteRate);
  return ControlSettings{}.iNetByteRate;
}
}  // namespace

void SetCurrentSettings(CSettings* settings) { gCurrentSettings = settings; }
CSettings* GetCurrentSettings() { return gCurrentSettings; }

void DisplaySettings::Write(CByteWriter& w) const {
  for (float f : fDetail) w.F32(f);
  w.U32(uFeatureBits);
  w.U32(uFullScreen);
  w.U32(uWidth);
  w.U32(uHeight);
  w.U32(uBitsPerPixel);
  w.I32(iAdapter);
  w.U32(uTextureOption);
}

void DisplaySettings::Read(CByteReader& r) {
  for (float& f : fDetail) f = r.F32();
  uFeatureBits = r.U32();
  uFullScreen = r.U32();
  uWidth = r.U32();
  uHeight = r.U32();
  uBitsPerPixel = r.U32();
  iAdapter = r.I32();
  uTextureOption = r.U32();
}

void ControlSettings::Write(CByteWriter& w) const {
  for (float f : fVolume) w.F32(f);
  w.U8(uFlag12);
  w.U8(uInvertMouse);
  // Padding that brings the block to 32 bytes: 12 + 1 + 1 + 2 + 4 + 4 + 1 + 3 + 4. Read skips the
  // same gaps.
  w.Zeros(2);
  w.F32(fMouseSensitivity);
  w.I32(iNetByteRate);
  w.U8(uFlag24);
  w.Zeros(3);
  w.F32(fScale);
}

void ControlSettings::Read(CByteReader& r) {
  for (float& f : fVolume) f = r.F32();
  uFlag12 = r.U8();
  uInvertMouse = r.U8();
  r.Skip(2);
  fMouseSensitivity = r.F32();
  iNetByteRate = r.I32();
  uFlag24 = r.U8();
  r.Skip(3);
  fScale = r.F32();
}

void CSettings::ResetBindings(int count) {
  iActionCount = count < 0 ? 0 : count;
  viBindings.assign(static_cast<size_t>(iActionCount) * kColumns, 0);
}

int CSettings::GetBinding(int column, int action) const {
  // Out of range gives the same 0 as an unbound slot.
  if (column < 0 || column >= kColumns || action < 0 || action >= iActionCount) return 0;
  return viBindings[static_cast<size_t>(action) * kColumns + static_cast<size_t>(column)];
}

void CSettings::SetBinding(int column, int action, int code, bool exclusive) {
  if (column < 0 || column >= kColumns || action < 0 || action >= iActionCount) return;
  int32_t& slot = viBindings[static_cast<size_t>(action) * kColumns + static_cast<size_t>(column)];
  // Unbinding (code 0) must not hand the old key to every unbound action.
  if (exclusive && code != 0) {
    // Every other holder of the code gets this action's old one. With the defaults, giving action
    // 19 (key 38) key 32 leaves both 5 and 31 on 38. The slot is a reference into the table, so it
    // must keep its old code until the loop ends.
    for (int a = 0; a < iActionCount; ++a) {
      int32_t& other = viBindings[static_cast<size_t>(a) * kColumns + static_cast<size_t>(column)];
      if (a != action && other == code) other = slot;
    }
  }
  slot = code;
}

void CSettings::ApplyToInput(IInputBindingTarget& input) {
  input.ClearBindings();
  // Clamped again because control is public and may have changed since loading.
  float s = ClampSensitivity(control.fMouseSensitivity);
  input.SetSensitivity(s, control.uInvertMouse ? -s : s);
  for (int a = 0; a < iActionCount; ++a)
    for (int c = 0; c < kColumns; ++c) {
      // Asks through the virtual GetBinding, so an override decides what the input manager
      // receives.
      int code = GetBinding(c, a);
      if (code == 0) continue;
      InputBinding row;
      row.iDevice = c;
      row.iCode = code;
      row.iAction = a;
      input.AddBinding(row);
    }
}

void CSettings::SetDefaultBindings() {
  // Zeroes the whole table first, so actions without a default row (0, 8, 10, 11 and 49) and
  // columns 0, 2 and 5 end up unbound.
  ResetBindings(kBaseActionCount);
  for (const DefaultRow& d : kBaseDefaults) {
    size_t row = static_cast<size_t>(d.iAction) * kColumns;
    viBindings[row + 1] = d.iKeyboard;
    viBindings[row + 3] = d.iMouse;
    viBindings[row + 4] = d.iJoystick;
  }
}

bool CSettings::ProbeDirect3D() {
  // The display backend takes any adapter in 16 bits, so the first one
  // always qualifies.
  SetBaseDisplayMode(display);
  return true;
}

int CSettings::TimeTestLoop() {
  uint64_t freq = plat::GetPerformanceFrequency();
  uint64_t start = plat::GetPerformanceCounter();
  char buf[128];
  for (int i = 0; i < 200; ++i) std::snprintf(buf, sizeof(buf), "Timer Ctr = %i, %f", i, i * 0.357);
  uint64_t ticks = plat::GetPerformanceCounter() - start;
  // Whole milliseconds, rounded down: 2900 ticks at 1000000 per second give 2. A frequency of 0
  // gives 0 instead of dividing by it.
  return freq ? static_cast<int>(ticks * 1000 / freq) : 0;
}

uint64_t CSettings::GetPhysicalMemory() {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile("/proc/meminfo", bytes)) return 0;
  // The file's bytes carry no terminator, and strstr and sscanf need one.
  bytes.push_back(0);
  const char* p = std::strstr(reinterpret_cast<const char*>(bytes.data()), "MemTotal:");
  unsigned long long kb = 0;
  if (!p || std::sscanf(p, "MemTotal: %llu", &kb) != 1) return 0;
  return static_cast<uint64_t>(kb) * 1024;
}

void CSettings::ApplyMachineClass(uint64_t memory, int testMs) {
  // Either limit alone lowers the class: ample memory with a 4 ms test lands in the middle one, 6
  // ms in the lowest. An unknown memory size of 0 also counts as lowest.
  if (memory < 36000000 || testMs > 5) {
    const float levels[6] = {0, 1.0f, 0, 0, 0, 0};
    std::memcpy(display.fDetail, levels, sizeof(levels));
    display.uFeatureBits &= ~0x7u;
    control.fVolume[0] = 0;
    control.fVolume[1] = 0;
  } else if (memory < 70000000 || testMs > 3) {
    const float levels[6] = {0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f};
    std::memcpy(display.fDetail, levels, sizeof(levels));
    display.uFeatureBits &= ~0x7u;
  } else {
    for (float& f : display.fDetail) f = 1.0f;
    // Only bit 0x1 is set here; 0x2 and 0x4 keep the state the caller gave them, which
    // PerformanceTest has set beforehand.
    display.uFeatureBits |= 0x1u;
  }
}

void CSettings::PerformanceTest() {
  SetBaseDisplayMode(display);
  display.uFeatureBits = (display.uFeatureBits & ~0x1u) | 0x2u | 0x4u;
  display.fDetail[0] = 0;

  // This run's time is discarded, so first-call costs stay out of the ten measured runs.
  TimeTestLoop();
  int results[10];
  for (int& r : results) r = TimeTestLoop();
  // Drop the two slowest runs; the first of equal maxima goes first.
  bool dropped[10] = {};
  for (int pass = 0; pass < 2; ++pass) {
    int worst = -1;
    for (int i = 0; i < 10; ++i)
      if (!dropped[i] && (worst < 0 || results[i] > results[worst])) worst = i;
    dropped[worst] = true;
  }
  int sum = 0;
  for (int i = 0; i < 10; ++i)
    if (!dropped[i]) sum += results[i];
  // Eight runs remain, and the division rounds down: a sum of 31 gives 3, which does not exceed
  // the 3 ms limit.
  int testMs = sum / 8;
  DebugPrintf("%i ms for performance test.  \n", testMs);
  ApplyMachineClass(GetPhysicalMemory(), testMs);
}

void CSettings::SetDefaults() {
  iVersion = GetVersion();
  // Must come before PerformanceTest, which may silence two of the volumes; resetting afterwards
  // would undo that.
  control = ControlSettings();
  display.uFullScreen = 1;
  PerformanceTest();
  SetDefaultBindings();
  Save();
}

void CSettings::Load(RegistryRoot, const char*) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(sFileName, bytes)) {
    LogFileLoadError(sFileName);
    SetDefaults();
    return;
  }
  CByteReader r(bytes.data(), bytes.size());
  if (!Deserialize(r) || iVersion != GetVersion()) {
    SetDefaults();
    return;
  }
  // A table from a build with fewer actions keeps its rows; the actions it
  // lacks get their default bindings.
  std::vector<int32_t> loaded = viBindings;
  // SetDefaultBindings replaces both the table and its count, so the loaded ones are set aside
  // first.
  int loadedCount = iActionCount;
  SetDefaultBindings();
  if (iActionCount > loadedCount) {
    // With 40 stored rows and 50 defaults, the 240 loaded codes overwrite the first 240 of 300,
    // and actions 40 to 49 keep their defaults. An equal or larger table is taken whole below.
    std::copy(loaded.begin(), loaded.end(), viBindings.begin());
  } else {
    viBindings = std::move(loaded);
    iActionCount = loadedCount;
  }
}

void CSettings::LoadDefault() { Load(RegistryRoot::LocalMachine, kRegistryKey); }

bool CSettings::Deserialize(CByteReader& r) {
  if (!r.Has(4)) {
    DebugPrintf("Settings file '%s' is too short; using defaults\n", sFileName.c_str());
    return false;
  }
  int32_t version = r.I32();
  if (version != GetVersion()) {
    DebugPrintf("Settings file '%s' has version %d, expected %d; using defaults\n", sFileName.c_str(), version,
                GetVersion());
    return false;
  }
  // 52 + 32 + 4 = 88 bytes, checked at once so that the reads up to the action count need no tests
  // of their own.
  if (!r.Has(DisplaySettings::kStoredSize + ControlSettings::kStoredSize + 4)) {
    DebugPrintf("Settings file '%s' is too short; using defaults\n", sFileName.c_str());
    return false;
  }
  DisplaySettings d;
  ControlSettings c;
  d.Read(r);
  c.Read(r);
  int32_t count = r.I32();
  // The sign and limit are tested before the cast to size_t, where a negative count would turn
  // huge. The size test precedes the allocation: 50 rows need 50 * 6 * 4 = 1200 bytes.
  if (count < 0 || count > kMaxActionCount ||
      !r.Has(static_cast<size_t>(count) * kColumns * sizeof(int32_t))) {
    DebugPrintf("Settings file '%s' has a bad action count %d; using defaults\n", sFileName.c_str(), count);
    return false;
  }
  std::vector<int32_t> table(static_cast<size_t>(count) * kColumns);
  for (int32_t& code : table) code = r.I32();
  c.fMouseSensitivity = ClampSensitivity(c.fMouseSensitivity);
  c.iNetByteRate = CheckNetByteRate(c.iNetByteRate);
  // Members change only from here on, after the last check, so a rejected image leaves no
  // half-loaded state.
  iVersion = version;
  display = d;
  control = c;
  iActionCount = count;
  viBindings = std::move(table);
  return true;
}

void CSettings::Serialize(CByteWriter& w) const {
  // Writes the member, not GetVersion(). A new object holds 0 until Load or SetDefaults sets it,
  // and Deserialize refuses a file with that version.
  w.I32(iVersion);
  display.Write(w);
  control.Write(w);
  w.I32(iActionCount);
  for (int32_t code : viBindings) w.I32(code);
}

bool CSettings::Save() {
  CByteWriter w;
  Serialize(w);
  // An override of Serialize that writes nothing counts as success and leaves the existing file
  // alone.
  if (w.Size() == 0) return true;
  if (!plat::WriteWholeFileAtomic(sFileName, w.Buffer().data(), w.Size())) {
    // Taken before the logging calls, which may change errno.
    const int code = errno;
    LogFileCreateError(sFileName);
    DebugPrintf("Settings: %s was not written: %s.\n", sFileName.c_str(), std::strerror(code));
    return false;
  }
  return true;
}

namespace {
std::optional<std::string> ReadRegistryValue(const char* value) {
  std::string out;
  if (!plat::RegistryGetString(CSettings::kRegistryKey, value, out)) {
    DebugPrintf("Registry value '%s' not found\n", value);
    return std::nullopt;
  }
  return out;
}
}  // namespace

std::optional<std::string> CSettings::GetTargetDir() { return ReadRegistryValue("TARGETDIR"); }

std::optional<std::string> CSettings::GetSourceDir() {
  // No drive letters or volume labels here, so only the stored value counts.
  return ReadRegistryValue("SOURCEDIR");
}

bool CSettings::DeleteRegistrySettings() {
  if (plat::RegistryDeleteValue(kRegistryKey, "Settings")) return true;
  DebugPrintf("Could not delete registry key value!\n");
  return false;
}
