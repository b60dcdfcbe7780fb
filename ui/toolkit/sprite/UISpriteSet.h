#pragma once
// One sprite-set file in memory (read whole, or mapped copy-on-write) and
// the players handed out for its sprites. The file image is always a
// private copy: drawing converts image palettes in place to the back
// buffer's format, so the set re-reads the file when that format changes.
// A file that fails its checks is refused whole and leaves the set empty:
// every FindSprite then answers null.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformFile.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/SpriteSetFile.h"

class CUISpriteSet {
public:
  static constexpr size_t kChunkSize = 0x80000;

  CUISpriteSet() = default;
  ~CUISpriteSet();
  CUISpriteSet(const CUISpriteSet&) = delete;
  CUISpriteSet& operator=(const CUISpriteSet&) = delete;

  // Reads the whole file in 512 KiB chunks. False for a null name, a file
  // that cannot be opened or one that fails its checks.
  bool Load(const char* fileName);
  bool LoadMapped(const char* fileName);
  // Takes a file image made in memory (tests and tools); the name is kept
  // for log lines only, so the set never re-reads it.
  bool LoadFromMemory(std::vector<uint8_t> bytes, const char* name);

  // A new player for the first sprite of that name (case ignored), owned
  // by the set; null when there is none or nothing is loaded.
  CSpriteAnimPlayer* FindSprite(const char* name);
  // -2 idle, 100 down to 0 while reading, -1 loaded.
  int GetLoadProgress() const { return iProgress; }
  // Re-reads the file when the UI pixel format differs from the one the
  // set was loaded for, and rebinds every player. When the file cannot be
  // read again, or now fails its checks or lacks a sprite a player shows,
  // the set keeps the image it had.
  void ReloadIfFormatChanged();
  // Unmaps a mapped image; its players are left without frames.
  void Close();

  bool IsLoaded() const { return pImage != nullptr; }
  int GetLoadedPixelFormat() const { return iLoadedFormat; }
  const CSpriteSetIndex& GetIndex() const { return index; }
  const std::string& GetFileName() const { return sFileName; }
  size_t GetPlayerCount() const { return vPlayers.size(); }

private:
  // Reads a file whole into out; false when it cannot be opened.
  bool ReadChunked(const char* fileName, std::vector<uint8_t>& out);
  // Makes a parsed image current when it passes the checks (and, with
  // players out, still holds every sprite they show).
  bool Adopt(std::vector<uint8_t>* buffer, std::unique_ptr<plat::CMappedFile> map, const char* name);
  void Forget();

  std::vector<uint8_t> vBuffer;
  std::unique_ptr<plat::CMappedFile> pMap;
  uint8_t* pImage = nullptr;
  size_t uFileSize = 0;
  int iProgress = -2;
  std::vector<std::unique_ptr<CSpriteAnimPlayer>> vPlayers;
  std::vector<int> vPlayerSprites;
  std::string sFileName;
  bool bFromFile = false;
  int iLoadedFormat = 15;
  size_t uReadOffset = 0;
  CSpriteSetIndex index;
};
