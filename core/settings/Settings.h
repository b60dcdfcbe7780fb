#pragma once
// The user's settings and their file settings.dat (the working directory's
// unless SetFileName names another; the program's is in the player's folder):
// display block, sound volumes, mouse and network values, key bindings.
//
// settings.dat, little-endian: i32 version, the 52-byte display block, the
// 32-byte control block, i32 action count N, N rows of six i32 codes; a
// derived class may append its own fields after the table.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "core/settings/InputBinding.h"

// Stored as 52 bytes in this field order.
struct DisplaySettings {
  float fDetail[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  uint32_t uFeatureBits = 0;  // 0x1, 0x2, 0x4 detail switches
  uint32_t uFullScreen = 0;
  uint32_t uWidth = 0;
  uint32_t uHeight = 0;
  uint32_t uBitsPerPixel = 0;
  int32_t iAdapter = 0;
  uint32_t uTextureOption = 0;  // 1: texture records skip decoding their pixels

  static constexpr size_t kStoredSize = 52;
  void Write(CByteWriter& w) const;
  void Read(CByteReader& r);
};

// Stored as 32 bytes in this field order.
struct ControlSettings {
  float fVolume[3] = {1.0f, 0.6f, 1.0f};  // the sound manager's three categories
  uint8_t uFlag12 = 1;
  uint8_t uInvertMouse = 1;
  float fMouseSensitivity = 0.5f;
  int32_t iNetByteRate = 100000;
  uint8_t uFlag24 = 0;
  float fScale = 1.0f;

  static constexpr size_t kStoredSize = 32;
  void Write(CByteWriter& w) const;
  void Read(CByteReader& r);
};

enum class RegistryRoot { LocalMachine, CurrentUser };

class CSettings {
public:
  static constexpr int kColumns = 6;
  static constexpr int kBaseActionCount = 50;
  static constexpr int kBaseVersion = 27;
  // No real table comes near this; a larger count marks a damaged file.
  static constexpr int kMaxActionCount = 4096;
  // The input manager's mouse range is 60 - 45 * sensitivity pixels; above
  // this it would shrink to nothing or below.
  static constexpr float kMaxMouseSensitivity = 1.3f;
  static constexpr const char* kRegistryKey = "Software\\Orvane\\Demo";

  CSettings() = default;
  virtual ~CSettings() = default;

  virtual void ApplyToInput(IInputBindingTarget& input);
  virtual int GetBinding(int column, int action) const;
  // exclusive: an action holding code in that column takes this action's
  // old code (the two swap). Code 0 unbinds and never swaps.
  virtual void SetBinding(int column, int action, int code, bool exclusive);
  virtual bool ProbeDirect3D();
  virtual void PerformanceTest();
  // Reads settings.dat; a missing, foreign or damaged file gives the
  // defaults, which are then saved. The arguments are unused.
  virtual void Load(RegistryRoot root, const char* keyPath);
  virtual std::optional<std::string> GetTargetDir();
  virtual std::optional<std::string> GetSourceDir();
  virtual bool DeleteRegistrySettings();
  virtual void SetDefaultBindings();
  // Writes settings.dat through a temporary and a rename, so a crash
  // mid-write keeps the old file. False, with the reason logged, when the
  // file could not be written: callers tell the player.
  virtual bool Save();
  virtual int GetVersion() const { return kBaseVersion; }
  virtual void LoadDefault();
  // False when the image is of another version or damaged (a count or size
  // that does not fit); the settings are then left as they were.
  virtual bool Deserialize(CByteReader& image);
  virtual void Serialize(CByteWriter& out) const;

  // The performance test's choice by machine class, split out so it can be
  // exercised with any memory size and test time.
  void ApplyMachineClass(uint64_t physicalMemoryBytes, int testMs);
  // Milliseconds taken by one formatting loop of the performance test.
  static int TimeTestLoop();
  // Total physical memory, or 0 when unknown.
  static uint64_t GetPhysicalMemory();

  void SetFileName(std::string name) { sFileName = std::move(name); }
  const std::string& GetFileName() const { return sFileName; }

  int iVersion = 0;
  DisplaySettings display;
  ControlSettings control;
  int iActionCount = 0;
  std::vector<int32_t> viBindings;  // iActionCount * kColumns, row by row

protected:
  void SetDefaults();
  // Sizes the table to count rows of zeros.
  void ResetBindings(int count);

private:
  std::string sFileName = "settings.dat";
};

void SetCurrentSettings(CSettings* settings);
CSettings* GetCurrentSettings();
