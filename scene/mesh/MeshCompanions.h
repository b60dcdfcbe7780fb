#pragma once
// The companion files read beside a mesh: the .vxl grid cells (read and
// kept, used by nothing) and the .snds list of sounds that play when an
// animation clip passes a time, with the per-instance trigger state.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// ---- .vxl: u32 version, u32 cell counts A and B, four kept u32, then A × B
// cells {three u32, counts P, Q, R; P 16-byte records (8-byte in version 1);
// Q 32-byte records; R 12-byte {list, list count, list length} records;
// the lists; one byte per list}.
struct MeshGridRecord16 {
  uint16_t uA = 0, uPad0 = 0;
  uint32_t uB = 0, uC = 0;
  uint16_t uD = 0, uPad1 = 0;
};

struct MeshGridListRecord {
  uint32_t uList = 0, uListCount = 0, uListLength = 0;
};

struct MeshGridCell {
  uint32_t auValues[3] = {0, 0, 0xffffffff};
  std::vector<MeshGridRecord16> vRecords16;
  std::vector<std::array<uint8_t, 32>> vRecords32;
  std::vector<MeshGridListRecord> vListRecords;
  std::vector<std::vector<uint32_t>> vLists;
  std::vector<uint8_t> vListBytes;
  // Per list record: the list its first word names and that list's byte.
  std::vector<int32_t> vNamedList;
};

struct MeshGridData {
  uint32_t uVersion = 2;
  uint32_t uCountA = 0, uCountB = 0;
  uint32_t auKept[4] = {};
  std::vector<MeshGridCell> vCells;

  // False (logged) when a count does not fit the file or a record names a
  // list the cell does not have.
  bool Read(const uint8_t* data, size_t size);
};

// ---- .snds: u32 unread, u32 count, count × 796-byte records.
struct MeshSoundRecord {
  static constexpr size_t kPathSize = 260;
  static constexpr size_t kClipSize = 512;
  static constexpr size_t kRecordSize = 796;

  std::string sPath;
  std::string sClip;
  float fTriggerTime = 0.0f;
  uint8_t uLoop = 0;
  uint8_t uRangeSwitch = 0;  // 0: range 100000
  uint16_t uReserved = 0;
  float fVolume = 1.0f;
  float fOrthoRange = 0.0f;
  float fRange = 0.0f;

  // Cuts each path to start at its first "data" (any case).
  static void TrimPathToData(std::vector<MeshSoundRecord>& records);
  // False (logged) when the count does not fit the file.
  static bool ReadFile(const uint8_t* data, size_t size, std::vector<MeshSoundRecord>& out);
};

// The sound manager lives above the scene; the audio side registers these
// at start-up. Without them no sound counts as active.
struct MeshSoundHooks {
  bool (*pfnIsSoundActive)(int handle) = nullptr;
  void (*pfnStopSound)(int handle) = nullptr;
};
void SetMeshSoundHooks(const MeshSoundHooks& hooks);

struct MeshSoundTrigger {
  float fLastClipTime = -1.0f;
  const MeshSoundRecord* pRecord = nullptr;
  int iSoundHandle = -1;

  void Release();
  // True once when the clip passes the record's trigger time.
  bool Update(const char* clipName, float clipTime);
};
