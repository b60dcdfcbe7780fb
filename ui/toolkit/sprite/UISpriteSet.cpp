/*
 * Loads a sprite-set file, keeps its bytes and hands out players that point into them. The three
 * loaders end in Adopt, which parses the new bytes aside and swaps them in only when they pass,
 * then rebinds the players. A failed load or reload therefore leaves the previous image and its
 * players as they were. FindSprite records the sprite index beside each player, so that Adopt can
 * tell whether a new file still has it.
 */
#include "ui/toolkit/sprite/UISpriteSet.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "platform/PlatformClock.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"

CUISpriteSet::~CUISpriteSet() {
  Close();
  // The index is declared last and so destroyed first; clearing the players here ends them before
  // the index and buffer they were given.
  vPlayers.clear();
}

void CUISpriteSet::Forget() {
  index.Clear();
  vBuffer.clear();
  pMap.reset();
  pImage = nullptr;
  uFileSize = 0;
}

bool CUISpriteSet::ReadChunked(const char* fileName, std::vector<uint8_t>& out) {
  plat::CFile file;
  if (!file.Open(fileName, plat::FileMode::Read)) return false;
  int64_t size = file.Size();
  if (size < 0 || size > INT32_MAX) {
    DebugPrintf("CUISpriteSet: '%s' is too large to be a sprite set\n", fileName);
    return false;
  }
  out.assign(static_cast<size_t>(size), 0);
  iProgress = 100;
  uReadOffset = 0;
  while (uReadOffset < out.size()) {
    size_t n = std::min(kChunkSize, out.size() - uReadOffset);
    if (file.Read(out.data() + uReadOffset, n) != static_cast<int64_t>(n)) {
      // A busy disc or network share: one more try after a pause; the
      // checks that follow refuse what still did not arrive.
      plat::SleepMs(50);
      file.Seek(static_cast<int64_t>(uReadOffset));
      file.Read(out.data() + uReadOffset, n);
    }
    // Advances by a whole chunk even after a short last one, so the offset can pass the size. For
    // 600000 bytes progress goes to 13, then to -74, which the clamp makes 0.
    uReadOffset += kChunkSize;
    iProgress = std::max<int>(0, 100 - static_cast<int>((uint64_t(uReadOffset) * 100) / (uint64_t(size) + 1)));
  }
  return true;
}

bool CUISpriteSet::Adopt(std::vector<uint8_t>* buffer, std::unique_ptr<plat::CMappedFile> map, const char* name) {
  uint8_t* data = buffer ? buffer->data() : map->Data();
  size_t size = buffer ? buffer->size() : map->Size();
  CSpriteSetIndex parsed;
  if (!parsed.Parse(data, size, name)) return false;
  // Players keep their sprite by number, so a file with fewer sprites would leave one out of
  // range.
  for (int s : vPlayerSprites)
    if (static_cast<size_t>(s) >= parsed.GetSpriteCount()) {
      DebugPrintf("CUISpriteSet: '%s' no longer holds every sprite in use; keeping the loaded one\n", name);
      return false;
    }
  Forget();
  index = std::move(parsed);
  if (buffer) {
    vBuffer = std::move(*buffer);
    // Taken after the move, from the vector that now owns the bytes.
    pImage = vBuffer.data();
  } else {
    pMap = std::move(map);
    pImage = pMap->Data();
  }
  uFileSize = size;
  iProgress = -1;
  iLoadedFormat = GetUIPixelFormat();
  // The index keeps its address, but the image has moved, so players need the new pointer before
  // they next draw.
  for (auto& p : vPlayers) p->Rebind(&index, pImage);
  return true;
}

bool CUISpriteSet::Load(const char* fileName) {
  if (!fileName) return false;
  sFileName = fileName;
  bFromFile = true;
  std::vector<uint8_t> bytes;
  if (!ReadChunked(fileName, bytes)) {
    LogFileLoadError(fileName);
    iProgress = -2;
    return false;
  }
  if (!Adopt(&bytes, nullptr, fileName)) {
    iProgress = -2;
    return false;
  }
  return true;
}

bool CUISpriteSet::LoadMapped(const char* fileName) {
  if (!fileName) return false;
  DebugPrintf("Memory mapping %s.\n", fileName);
  sFileName = fileName;
  bFromFile = true;
  auto map = std::make_unique<plat::CMappedFile>();
  if (!map->Map(fileName, true)) return false;
  return Adopt(nullptr, std::move(map), fileName);
}

bool CUISpriteSet::LoadFromMemory(std::vector<uint8_t> bytes, const char* name) {
  sFileName = name ? name : "";
  bFromFile = false;
  return Adopt(&bytes, nullptr, sFileName.c_str());
}

CSpriteAnimPlayer* CUISpriteSet::FindSprite(const char* name) {
  if (!pImage) return nullptr;
  int s = index.FindSprite(name);
  if (s < 0) return nullptr;
  // Each call adds a player, even for a name asked for before. They are held by unique_ptr, so
  // pointers already handed out survive the vector's growth.
  vPlayers.push_back(std::make_unique<CSpriteAnimPlayer>(&index, pImage, s));
  vPlayerSprites.push_back(s);
  return vPlayers.back().get();
}

void CUISpriteSet::ReloadIfFormatChanged() {
  if (GetUIPixelFormat() == iLoadedFormat) return;
  // Recorded before the read, so a file that cannot be read is not tried again on every call, only
  // at the next format change.
  iLoadedFormat = GetUIPixelFormat();
  if (!bFromFile || sFileName.empty()) return;
  if (pMap) {
    auto map = std::make_unique<plat::CMappedFile>();
    if (map->Map(sFileName, true)) Adopt(nullptr, std::move(map), sFileName.c_str());
    return;
  }
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(sFileName, bytes)) return;
  Adopt(&bytes, nullptr, sFileName.c_str());
}

void CUISpriteSet::Close() {
  // A set held in a buffer is left alone, and its players go on working.
  if (!pMap) return;
  // Players point into the mapping: they are left with an empty sprite, not
  // with pointers into pages that are gone.
  index.Clear();
  pMap.reset();
  pImage = nullptr;
  for (auto& p : vPlayers) p->Rebind(&index, nullptr);
}
