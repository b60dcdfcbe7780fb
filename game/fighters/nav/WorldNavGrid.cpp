/*
 * Keeps the running level's grid in a single static owner and replaces it in a fixed order: clear
 * the old one, test for the marker file, lay out, allocate, then hand over.
 */
#include "game/fighters/nav/WorldNavGrid.h"

#include "core/DebugLog.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/scripts/ScriptLibrary.h"
#include "platform/PlatformFile.h"

namespace {

std::unique_ptr<CNavGrid>& Held() {
  // Created on first use, so it does not depend on static initialisation order.
  static std::unique_ptr<CNavGrid> grid;
  return grid;
}

}  // namespace

CNavGrid* GetWorldNavGrid() { return Held().get(); }

void SetWorldNavGrid(std::unique_ptr<CNavGrid> grid) { Held() = std::move(grid); }

void ClearWorldNavGrid() { Held().reset(); }

bool BuildNavGridForLevel(CGameWorld* world, std::string_view levelFolder) {
  // Cleared before any test, so a failure below leaves no grid instead of the previous level's.
  ClearWorldNavGrid();
  const std::string marker = std::string(levelFolder) + "navpath.bin";
  if (!plat::FileExists(marker)) return false;
  auto grid = std::make_unique<CNavGrid>(world);
  grid->InitFromLevel();
  if (!grid->AllocateNodes()) return false;
  SetWorldNavGrid(std::move(grid));
  return true;
}

bool LoadScriptLibraryForLevel(std::string_view levelFolder) {
  return GetScriptLibrary().Load(std::string(levelFolder) + "scriptlib.bin");
}

bool WriteNavPathFile(std::string_view fileName) {
  if (!plat::WriteWholeFileAtomic(fileName, "", 0)) {
    LogFileCreateError(fileName);
    return false;
  }
  return true;
}
