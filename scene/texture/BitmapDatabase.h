#pragma once
// The process-wide bitmap database: one shared TextureBitmap per checksum,
// so identical images in many material packs are decoded and held once.
// Main thread only.
#include <cstddef>
#include <cstdint>

struct TextureBitmap;

TextureBitmap* FindSharedBitmap(uint32_t checksum);
// Enters a bitmap under its checksum (ignored when that checksum is taken).
void AddSharedBitmap(TextureBitmap* bitmap);
// Removes the entry of the bitmap's checksum when it refers to this bitmap.
void RemoveSharedBitmap(TextureBitmap* bitmap);
bool IsSharedBitmap(const TextureBitmap* bitmap);
size_t SharedBitmapCount();

// A new bitmap with one reference, not in the database.
TextureBitmap* NewTextureBitmap();
// Drops one reference; at 0 the bitmap leaves the database and is freed.
// The pointer is cleared either way.
void ReleaseTextureBitmap(TextureBitmap*& bitmap);
