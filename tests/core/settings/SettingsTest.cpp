/*
 * Loading, saving and applying settings are checked here against real files in a temporary folder.
 * The usual path is to name a file, call LoadDefault, which reads it or falls back to defaults and
 * writes those out, and then compare either the fields or the raw bytes. The bytes expected are a
 * 4-byte version, display fields from 4, control fields from 56, the action count at 88 and
 * 24-byte action rows from 92. SetFileName comes before LoadDefault and Save, because both work on
 * the named path. The later tests cover machine classes, the current-settings pointer and the
 * registry value.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "core/settings/Settings.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformRegistry.h"
#include "support/TempDir.h"

namespace {

// Keeps what ApplyToInput sends, in order of arrival, so that a test can compare rows and
// sensitivities afterwards. Clearing drops the rows but leaves the last sensitivity in place.
struct RecordingInput : IInputBindingTarget {
  void ClearBindings() override { rows.clear(); }
  void SetSensitivity(float x, float y) override {
    sx = x;
    sy = y;
  }
  void AddBinding(const InputBinding& b) override { rows.push_back(b); }
  std::vector<InputBinding> rows;
  float sx = 0, sy = 0;
};

// A derived settings class the way the game extends the base: its own
// version and a name after the table.
class CNamedSettings : public CSettings {
public:
  // This differs from the base version 27, so a file written by plain CSettings is refused when
  // this class loads it.
  int GetVersion() const override { return 35; }
  // The base part is read first, which leaves the reader standing on the 64 name bytes. The name
  // is assigned after both checks, so a failed read leaves sName as it was.
  bool Deserialize(CByteReader& r) override {
    if (!CSettings::Deserialize(r)) return false;
    if (!r.Has(64)) return false;
    const char* p = reinterpret_cast<const char*>(r.Current());
    // The assignment below copies up to the first NUL, so one must lie within the 64 bytes or the
    // copy would run on into whatever follows.
    if (!std::memchr(p, 0, 64)) return false;
    sName = p;
    r.Skip(64);
    return true;
  }
  // Must mirror Deserialize: base part first, then a name field of exactly 64 bytes.
  void Serialize(CByteWriter& w) const override {
    CSettings::Serialize(w);
    w.FixedString(sName, 64);
  }
  std::string sName = "Average";
};

class SettingsTest : public ::testing::Test {
protected:
  std::string Path() const { return dir.File("settings.dat"); }
  std::vector<uint8_t> FileBytes() const {
    std::vector<uint8_t> b;
    plat::ReadWholeFile(Path(), b);
    return b;
  }
  // The offset counts bytes from the start of the file, so 88 gives the action count.
  static int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
    CByteReader r(b.data(), b.size());
    r.Seek(at);
    return r.I32();
  }
  // Builds a valid version 27 image with three values that tell it from the defaults, such as 66
  // instead of 32 in slot 1 of action 5. LoadDefault also leaves a defaults file at Path() when
  // none is there, so callers write the returned bytes over it.
  std::vector<uint8_t> CustomFile() {
    CSettings s;
    s.SetFileName(Path());
    s.LoadDefault();
    s.display.uWidth = 1024;
    s.control.fMouseSensitivity = 0.75f;
    s.SetBinding(1, 5, 66, false);
    CByteWriter w;
    s.Serialize(w);
    return w.Buffer();
  }
  CTempDir dir;
};

TEST_F(SettingsTest, DefaultsAreSavedWithTheStoredLayout) {
  CSettings s;
  s.SetFileName(Path());
  s.LoadDefault();  // no file: defaults, written at once
  std::vector<uint8_t> b = FileBytes();
  // 92 + 24 * 50 is 1292 bytes. A row is six 4-byte codes, one for each slot from 0 to 5. The size
  // is asserted because the checks below index straight into the bytes.
  ASSERT_EQ(b.size(), 92u + 24u * 50u);
  EXPECT_EQ(I32At(b, 0), 27);
  EXPECT_EQ(I32At(b, 4 + 28), 1);     // full screen
  EXPECT_EQ(I32At(b, 4 + 32), 640);   // width
  EXPECT_EQ(I32At(b, 4 + 36), 480);   // height
  EXPECT_EQ(I32At(b, 4 + 40), 16);    // bits per pixel
  EXPECT_EQ(b[56 + 12], 1);           // control flag
  EXPECT_EQ(b[56 + 13], 1);           // invert mouse
  EXPECT_EQ(I32At(b, 56 + 20), 100000);
  EXPECT_EQ(I32At(b, 88), 50);
  // Row 19 starts at 92 + 456 = 548, and slot 1 lies 4 bytes further, at 552.
  EXPECT_EQ(I32At(b, 92 + 19 * 24 + 4 * 1), 38);  // action 19: Up, right button, R axis
  EXPECT_EQ(I32At(b, 92 + 19 * 24 + 4 * 3), 2);
  EXPECT_EQ(I32At(b, 92 + 19 * 24 + 4 * 4), 39);
  EXPECT_EQ(I32At(b, 92 + 0 * 24 + 4 * 1), 0);    // action 0 unbound
}

TEST_F(SettingsTest, RoundTripKeepsEveryField) {
  std::vector<uint8_t> image = CustomFile();
  dir.Write("settings.dat", image);
  CSettings s;
  s.SetFileName(Path());
  s.LoadDefault();
  EXPECT_EQ(s.display.uWidth, 1024u);
  EXPECT_FLOAT_EQ(s.control.fMouseSensitivity, 0.75f);
  EXPECT_EQ(s.GetBinding(1, 5), 66);
  EXPECT_EQ(s.GetBinding(1, 31), 32);
  CByteWriter w;
  s.Serialize(w);
  // Comparing whole images also catches a field that the checks above don't name.
  EXPECT_EQ(w.Buffer(), image);
}

// A stored rate of 0 or below would have every join refused, the local
// one included; it reads as the default, other fields kept.
TEST_F(SettingsTest, ANetworkRateOfZeroOrBelowReadsAsTheDefault) {
  // 0 and -5 must come back as 100000, while 1 is the smallest rate that is kept.
  for (int32_t stored : {0, -5, 1}) {
    CSettings written;
    written.SetFileName(Path());
    // From the second pass on this loads the file of the pass before. That does no harm, as both
    // fields under test are set again below.
    written.LoadDefault();
    written.display.uWidth = 800;
    written.control.iNetByteRate = stored;
    CByteWriter w;
    written.Serialize(w);
    dir.Write("settings.dat", w.Buffer());
    CSettings s;
    s.SetFileName(Path());
    s.LoadDefault();
    EXPECT_EQ(s.control.iNetByteRate, stored > 0 ? stored : 100000) << stored;
    EXPECT_EQ(s.display.uWidth, 800u) << stored;
  }
}

TEST_F(SettingsTest, DamagedFilesFallBackToDefaults) {
  std::vector<uint8_t> good = CustomFile();
  // Changes the count alone and leaves the 50 stored rows as they are, so count and file length
  // disagree.
  auto withCount = [&](int32_t n) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + 88, &n, 4);
    return b;
  };
  // The cut at 60 bytes ends 4 bytes into the control fields, and dropping 10 bytes damages the
  // last row. A count of 0x40000000 times 24 is a multiple of 2^32, so a size worked out in 32
  // bits would wrap to 0 and seem to fit. A count of 51 needs just one row more than the file
  // holds.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"version only", {27, 0, 0, 0}},
      {"other version", [&] {
         std::vector<uint8_t> b = good;
         b[0] = 26;
         return b;
       }()},
      {"cut in the blocks", std::vector<uint8_t>(good.begin(), good.begin() + 60)},
      {"cut in the table", std::vector<uint8_t>(good.begin(), good.end() - 10)},
      {"negative count", withCount(-3)},
      {"huge count", withCount(0x40000000)},
      {"count past the end", withCount(51)},
  };
  for (const Case& c : cases) {
    dir.Write("settings.dat", c.bytes);
    CSettings s;
    s.SetFileName(Path());
    s.LoadDefault();
    EXPECT_EQ(s.iActionCount, 50) << c.what;
    EXPECT_EQ(s.display.uWidth, 640u) << c.what;
    // 32 and not 66: a damaged file is dropped as a whole, and no part of it that was still
    // readable is kept.
    EXPECT_EQ(s.GetBinding(1, 5), 32) << c.what;
    EXPECT_EQ(FileBytes().size(), 92u + 24u * 50u) << c.what;  // rewritten whole
  }
}

// A save the disk refuses answers false and logs why; the file that was
// there stays whole. As root a read-only folder still takes writes, so a
// path under a plain file stands in for it there.
TEST_F(SettingsTest, AFailedSaveSaysWhyAndKeepsTheFileThatWasThere) {
  CSettings s;
  s.SetFileName(Path());
  s.LoadDefault();
  s.display.uWidth = 1024;
  struct Case {
    std::string file;
    int code;
  };
  std::vector<Case> cases;
  dir.WriteText("blocker", "x");
  // A plain file used as a folder fails with ENOTDIR for root as well, so this case runs for any
  // user.
  cases.push_back({dir.File("blocker/settings.dat"), ENOTDIR});
  const std::string locked = dir.File("locked");
  ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
  s.SetFileName(locked + "/settings.dat");
  // This save has to succeed before the folder is locked, so that there is a file whose bytes the
  // failed save could harm.
  ASSERT_TRUE(s.Save());
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  if (::geteuid() != 0) cases.push_back({locked + "/settings.dat", EACCES});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<uint8_t> before;
    plat::ReadWholeFile(c.file, before);
    s.SetFileName(c.file);
    // Differs from the 1024 stored in the locked folder, so a write that got through would change
    // the bytes compared below.
    s.display.uWidth = 800;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.Save());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Error Creating File: '" + c.file + "'"), std::string::npos) << log;
    EXPECT_NE(log.find(c.file + " was not written: " + std::strerror(c.code)), std::string::npos) << log;
    std::vector<uint8_t> after;
    plat::ReadWholeFile(c.file, after);
    EXPECT_EQ(after, before);
  }
  ::chmod(locked.c_str(), 0755);
  // The one entry is the settings.dat saved before the folder was locked.
  EXPECT_EQ(plat::ListDirectory(locked + "/*").size(), 1u) << "no temporary is left";
}

// Killed at any moment of its saves, the game leaves a settings file that
// loads as written.
TEST_F(SettingsTest, ASaveKilledAtAnyMomentLeavesAFileThatLoads) {
  CSettings s;
  s.SetFileName(Path());
  s.LoadDefault();
  // The fixed seed repeats the same delays in each run, though where in a save the kill lands
  // still depends on the machine.
  std::mt19937 random(58);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it can't return into the test runner and carry on
      // with the tests a second time. The changing width gives successive saves different bytes.
      for (uint32_t width = 1;; ++width) {
        s.display.uWidth = width;
        s.Save();
      }
    }
    // Up to 3 milliseconds, so the kill can fall before the first save, within one or between two.
    // A kill before the first save still finds the file from LoadDefault or from the round before.
    usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
    kill(child, SIGKILL);
    // The child must be gone before the clean-up and the checks, or it could still be changing the
    // folder while they look at it.
    waitpid(child, nullptr, 0);
    plat::RemoveDeadTemporaries(Path());
    EXPECT_EQ(plat::ListDirectory(dir.Path() + "/*").size(), 1u);
    CSettings back;
    std::vector<uint8_t> bytes = FileBytes();
    CByteReader r(bytes.data(), bytes.size());
    // Reads with Deserialize and not LoadDefault, which would hide a damaged file by falling back
    // to defaults.
    EXPECT_TRUE(back.Deserialize(r));
  }
}

TEST_F(SettingsTest, ShortActionTableIsPadded) {
  std::vector<uint8_t> good = CustomFile();
  // Keeps rows 0 to 9, 332 bytes in all, so action 5 is still in the file and action 19 is not.
  std::vector<uint8_t> b(good.begin(), good.begin() + 92 + 24 * 10);
  int32_t n = 10;
  // The count has to shrink with the table; left at 50 the file would count as cut off and be
  // dropped whole.
  std::memcpy(b.data() + 88, &n, 4);
  dir.Write("settings.dat", b);
  CSettings s;
  s.SetFileName(Path());
  s.LoadDefault();
  EXPECT_EQ(s.iActionCount, 50);
  EXPECT_EQ(s.GetBinding(1, 5), 66);   // kept from the file
  EXPECT_EQ(s.GetBinding(1, 19), 38);  // default for a row the file lacks
  EXPECT_EQ(s.display.uWidth, 1024u);
}

TEST_F(SettingsTest, DerivedSettingsReplaceABaseFile) {
  dir.Write("settings.dat", CustomFile());  // version 27
  CNamedSettings s;
  s.SetFileName(Path());
  s.LoadDefault();
  EXPECT_EQ(s.iVersion, 35);
  // The file held 1024, so 640 shows that the version mismatch discarded its fields too.
  EXPECT_EQ(s.display.uWidth, 640u);
  std::vector<uint8_t> b = FileBytes();
  ASSERT_EQ(b.size(), 92u + 24u * 50u + 64u);
  EXPECT_EQ(I32At(b, 0), 35);

  s.sName = "Tester";
  s.Save();
  CNamedSettings t;
  t.SetFileName(Path());
  t.LoadDefault();
  EXPECT_EQ(t.sName, "Tester");

  // A name without its NUL is a damaged file.
  b = FileBytes();
  // The name is the last 64 bytes of the file, and filling them leaves no NUL for Deserialize to
  // find.
  std::memset(b.data() + b.size() - 64, 'x', 64);
  dir.Write("settings.dat", b);
  CNamedSettings u;
  u.SetFileName(Path());
  u.LoadDefault();
  EXPECT_EQ(u.sName, "Average");
}

TEST_F(SettingsTest, SetBindingSwapsAndUnbinds) {
  CSettings s;
  s.SetDefaultBindings();
  ASSERT_EQ(s.GetBinding(1, 31), 32);
  // With swapping on, other actions holding the new code in that slot get the target's old code.
  // Here old and new are both 32, so action 31 keeps 32 and the next call finds two holders to
  // move.
  s.SetBinding(1, 5, 32, true);  // Space to action 5, which held Space too
  EXPECT_EQ(s.GetBinding(1, 5), 32);
  s.SetBinding(1, 4, 32, true);  // Space to action 4 (End): its holders get End
  EXPECT_EQ(s.GetBinding(1, 4), 32);
  EXPECT_EQ(s.GetBinding(1, 5), 35);
  EXPECT_EQ(s.GetBinding(1, 31), 35);
  // Unbinding must not hand the old key to every unbound action.
  s.SetBinding(1, 4, 0, true);
  EXPECT_EQ(s.GetBinding(1, 4), 0);
  // Actions 0 and 8 already hold code 0, so a plain swap would treat them as holders of the new
  // code and give them 32.
  EXPECT_EQ(s.GetBinding(1, 0), 0);
  EXPECT_EQ(s.GetBinding(1, 8), 0);
  // Out-of-range slots are ignored.
  s.SetBinding(6, 1, 5, false);
  s.SetBinding(1, 50, 5, false);
  // Slots run from 0 to 5 and actions from 0 to 49. Reading outside them gives 0, the same as an
  // unbound slot.
  EXPECT_EQ(s.GetBinding(6, 1), 0);
  EXPECT_EQ(s.GetBinding(1, -1), 0);
}

TEST_F(SettingsTest, ApplyToInputBuildsRowsInActionOrder) {
  CSettings s;
  s.SetDefaultBindings();
  RecordingInput in;
  in.rows.resize(3);  // emptied first
  s.ApplyToInput(in);
  size_t nonZero = 0;
  // A code of 0 means unbound and must produce no row, so the row count equals the number of
  // nonzero codes.
  for (int32_t c : s.viBindings) nonZero += c != 0;
  ASSERT_EQ(in.rows.size(), nonZero);
  for (size_t i = 1; i < in.rows.size(); ++i) {
    const InputBinding& a = in.rows[i - 1];
    const InputBinding& b = in.rows[i];
    // The order is strict, by action and then device, so a repeated pair fails as well.
    EXPECT_TRUE(a.iAction < b.iAction || (a.iAction == b.iAction && a.iDevice < b.iDevice));
  }
  // Action 0 is unbound by default, so the first row belongs to action 1.
  EXPECT_EQ(in.rows[0].iAction, 1);
  EXPECT_EQ(in.rows[0].iDevice, 1);
  EXPECT_EQ(in.rows[0].iCode, 27);
  EXPECT_FLOAT_EQ(in.sx, 0.5f);
  EXPECT_FLOAT_EQ(in.sy, -0.5f);  // inverted mouse

  s.control.uInvertMouse = 0;
  s.control.fMouseSensitivity = 5.0f;  // would make the mouse range negative
  s.ApplyToInput(in);
  EXPECT_FLOAT_EQ(in.sx, CSettings::kMaxMouseSensitivity);
  EXPECT_FLOAT_EQ(in.sy, CSettings::kMaxMouseSensitivity);
  // The range stays positive while sensitivity is below 4/3; the 5.0 set above would give 60 - 225
  // = -165.
  EXPECT_GT(60.0f - 45.0f * in.sx, 0.0f);
}

TEST(SettingsMachineClass, DetailByMemoryAndSpeed) {
  // The weaker of the two measures decides: 64 MB at 2 ms and 128 MB at 4 ms both land in the
  // middle class, while 32 MB at 0 ms and 128 MB at 6 ms land in the lowest. Just the last case,
  // 128 MB at 3 ms, reaches the top.
  struct Case {
    uint64_t memory;
    int ms;
    float detail0;
    bool feature1;
    float volume1;
  } cases[] = {
      {64u << 20, 2, 0.5f, false, 1.0f},  {32u << 20, 0, 0.0f, false, 0.0f}, {128u << 20, 6, 0.0f, false, 0.0f},
      {128u << 20, 4, 0.5f, false, 1.0f}, {128u << 20, 3, 1.0f, true, 1.0f},
  };
  for (const Case& c : cases) {
    CSettings s;
    // Bit 0 starts clear, so finding it set afterwards proves that the machine class turned it on.
    s.display.uFeatureBits = 0x6;
    s.ApplyMachineClass(c.memory, c.ms);
    EXPECT_FLOAT_EQ(s.display.fDetail[0], c.detail0) << c.memory << " " << c.ms;
    EXPECT_FLOAT_EQ(s.display.fDetail[1], 1.0f);
    EXPECT_EQ((s.display.uFeatureBits & 1) != 0, c.feature1);
    EXPECT_FLOAT_EQ(s.control.fVolume[0], c.volume1);
  }
}

// /proc/meminfo reports a size of 0, so this reads the real file the way a
// first start does; a reader that trusts the size sees no memory at all.
TEST(SettingsMachineClass, RealMemoryIsReadAndPicksTheTopClassOnAFastMachine) {
  struct sysinfo si {};
  ASSERT_EQ(sysinfo(&si), 0);
  // totalram counts units of mem_unit bytes, and widening it first keeps the product from
  // overflowing where the field is narrower.
  const uint64_t total = static_cast<uint64_t>(si.totalram) * si.mem_unit;
  const uint64_t read = CSettings::GetPhysicalMemory();
  const uint64_t page = 4096;
  // The smaller value is taken from the larger because an unsigned difference would wrap below
  // zero.
  EXPECT_LE(read > total ? read - total : total - read, page) << read << " vs " << total;

  ASSERT_GE(read, 70000000u) << "this machine is below the top class's memory";
  CSettings s;
  s.display.uFeatureBits = 0x6;
  s.ApplyMachineClass(read, 0);
  for (float f : s.display.fDetail) EXPECT_FLOAT_EQ(f, 1.0f);
  EXPECT_EQ(s.display.uFeatureBits & 1u, 1u);
  EXPECT_GT(s.control.fVolume[0], 0.0f);
  EXPECT_GT(s.control.fVolume[1], 0.0f);
}

TEST(SettingsCurrent, SetAndGet) {
  CSettings s;
  CSettings* before = GetCurrentSettings();
  SetCurrentSettings(&s);
  EXPECT_EQ(GetCurrentSettings(), &s);
  // The earlier pointer is put back because s ends with this test and would leave the global one
  // dangling.
  SetCurrentSettings(before);
}

}  // namespace

// The stored "Settings" value goes and its neighbours stay; deleting what
// is not there fails with the log line.
TEST(SettingsRegistry, DeleteRemovesTheSettingsValueAndLogsAFailure) {
  CTempDir dir;
  plat::SetRegistryFile(dir.File("registry.txt"));
  ASSERT_TRUE(plat::RegistrySetString(CSettings::kRegistryKey, "Settings", "stored"));
  // A second value under the same key shows whether the delete takes more than the one it was
  // meant for.
  ASSERT_TRUE(plat::RegistrySetString(CSettings::kRegistryKey, "TARGETDIR", "C:\\Games"));
  CSettings s;
  EXPECT_TRUE(s.DeleteRegistrySettings());
  std::string value;
  EXPECT_FALSE(plat::RegistryGetString(CSettings::kRegistryKey, "Settings", value));
  EXPECT_EQ(s.GetTargetDir().value_or(""), "C:\\Games");

  // Capturing starts after the successful delete, so the message found below comes from the second
  // call.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(s.DeleteRegistrySettings());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not delete registry key value!\n"), std::string::npos);
  plat::SetRegistryFile("");
}
