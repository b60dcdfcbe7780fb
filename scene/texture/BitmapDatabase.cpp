/*
 * Maps checksums to bitmaps without holding a reference of its own: a lookup leaves uRefCount as
 * it is, so a caller that keeps the bitmap must count itself. The release that reaches 0 takes the
 * entry out before deleting the bitmap, so the map keeps no pointer to it.
 */
#include "scene/texture/BitmapDatabase.h"

#include <unordered_map>

#include "core/DebugLog.h"
#include "scene/texture/DDTexture.h"
#include "scene/texture/TextureBitmap.h"

namespace {
std::unordered_map<uint32_t, TextureBitmap*>& Database() {
  static std::unordered_map<uint32_t, TextureBitmap*> db;
  return db;
}
}  // namespace

TextureBitmap* FindSharedBitmap(uint32_t checksum) {
  auto it = Database().find(checksum);
  return it == Database().end() ? nullptr : it->second;
}

void AddSharedBitmap(TextureBitmap* bitmap) {
  auto& db = Database();
  if (bitmap->bInDatabase || db.count(bitmap->uChecksum)) return;
  if (db.empty()) DebugPrintf("CTexture: Adding First Bitmap to Bitmap Database!\n");
  db.emplace(bitmap->uChecksum, bitmap);
  bitmap->bInDatabase = true;
  // Removal uses this saved key, so the entry is still found if uChecksum changes later.
  bitmap->uDatabaseKey = bitmap->uChecksum;
}

void RemoveSharedBitmap(TextureBitmap* bitmap) {
  if (!bitmap->bInDatabase) return;
  auto& db = Database();
  bitmap->bInDatabase = false;
  auto it = db.find(bitmap->uDatabaseKey);
  // The entry is erased only if it points to this very bitmap.
  if (it == db.end() || it->second != bitmap) return;
  db.erase(it);
  if (db.empty()) DebugPrintf("CTexture: Last Bitmap Removed from the Bitmap Database!\n");
}

bool IsSharedBitmap(const TextureBitmap* bitmap) {
  return bitmap && bitmap->bInDatabase;
}

size_t SharedBitmapCount() { return Database().size(); }

TextureBitmap* NewTextureBitmap() {
  auto* b = new TextureBitmap;
  b->uRefCount = 1;
  return b;
}

void ReleaseTextureBitmap(TextureBitmap*& bitmap) {
  if (!bitmap) return;
  if (bitmap->uRefCount > 0) --bitmap->uRefCount;
  if (bitmap->uRefCount == 0) {
    RemoveSharedBitmap(bitmap);
    // The device copy is owned by the bitmap and goes with it.
    delete bitmap->pDeviceTexture;
    delete bitmap;
  }
  bitmap = nullptr;
}
