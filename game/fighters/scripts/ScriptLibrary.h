#pragma once
// The per-level table of predefined routes, read from the level folder's
// scriptlib.bin: three rows of routes, each row never empty (a cleared row
// holds one default route), so the pickers always have a first route to
// fall back on. One instance for the program (GetScriptLibrary).
//
// scriptlib.bin, little-endian: u32 version (2), then rows 0, 1, 2, each a
// u32 count and that many route records: u32 type, u32 mode, u32 queued
// mode (0xFFFFFFFF none), u32 P, u32 Q, P then Q points of three f32.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/fighters/scripts/ScriptRoute.h"

class CScriptLibrary {
public:
  static constexpr uint32_t kVersion = 2;
  static constexpr int kRowCount = 3;
  static constexpr size_t kRouteHeaderSize = 20;
  static constexpr size_t kPointSize = 12;

  CScriptLibrary() { Clear(); }

  // Version 2, every row holding one default route.
  void Clear();
  // Reads the file; false when it cannot be read or is refused, and the
  // library is then left cleared. A row stored with count 0 keeps its
  // default route.
  bool Load(std::string_view fileName);
  // The same on bytes already in memory (the file's contents).
  bool LoadFromMemory(const uint8_t* data, size_t size);

  // A route of the row by kind, with random draws; the row's first route
  // when none of the chosen kind exists. A row outside 0..2 gives a default
  // route.
  const ScriptRoute& PickRoute(int row, int wantedType) const;
  // The level pick over row 2's groups of five; null when the chosen kind
  // has fewer than five routes.
  const ScriptRoute* PickRouteForLevel(int wantedType) const;

  const std::vector<ScriptRoute>& GetRow(int row) const { return vRows[row]; }
  std::vector<ScriptRoute>& GetRow(int row) { return vRows[row]; }

  uint32_t uVersion = kVersion;
  std::vector<ScriptRoute> vRows[kRowCount];
};

CScriptLibrary& GetScriptLibrary();

// The bytes of scriptlib.bin for the library's rows as they stand (an empty
// row is written with count 0).
std::vector<uint8_t> WriteScriptLibrary(const CScriptLibrary& library);
// WriteScriptLibrary to a file through the atomic write; false (logged) when
// it cannot be written.
bool SaveScriptLibrary(const CScriptLibrary& library, std::string_view fileName);
