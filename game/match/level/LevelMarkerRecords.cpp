/*
 * Turns the raw data blocks of mesh markers into typed values for the code that builds the level.
 * The readers share no state: each checks the block's length or type before it touches a byte, and
 * answers false when the marker cannot be used, so a caller just skips it. CheckAttachSourceName
 * builds on the others, taking its name offset through ReadMarkerWord and its root from what
 * LevelDataRoot returned.
 */
#include "game/match/level/LevelMarkerRecords.h"

#include <strings.h>

#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "objects/structure/StructureRecords.h"
#include "scene/mesh/MeshAttribute.h"
#include "scene/mesh/MeshFlags.h"

bool ReadMarkerWord(const MeshAttribute& marker, size_t word, int32_t& out) {
  // Word n ends at byte 4 * (n + 1), so word 2 needs a block of at least 12 bytes. On failure out
  // keeps the caller's value.
  if (marker.vData.size() < 4 * (word + 1)) {
    DebugPrintf("LevelLoader: marker %d of %zu bytes has no word %zu; skipped.\n", marker.iType,
                marker.vData.size(), word);
    return false;
  }
  out = static_cast<int32_t>(ReadU32(marker.vData.data() + 4 * word));
  return true;
}

bool ReadPickupMarker(const MeshAttribute& marker, size_t itemTypeCount, PickupSetup& out) {
  out = PickupSetup{};
  // An empty block succeeds before the registry is looked at, so a bare marker gives the defaults
  // even with no item types.
  if (marker.vData.empty()) return true;
  if (marker.vData.size() != levelmarker::kPickupDataSize) {
    DebugPrintf("LevelLoader: pickup marker of %zu bytes (not %zu); skipped.\n", marker.vData.size(),
                levelmarker::kPickupDataSize);
    return false;
  }
  const uint8_t* d = marker.vData.data();
  const int32_t type = static_cast<int32_t>(ReadU32(d + 4));
  // The zero test also guards the modulo below against division by zero.
  if (type < 0 || itemTypeCount == 0) {
    DebugPrintf("LevelLoader: pickup marker with item type %d in %zu slots; skipped.\n", type, itemTypeCount);
    return false;
  }
  out.iMode = static_cast<int32_t>(ReadU32(d));
  // Wraps a type beyond the registry instead of refusing it: type 7 with 5 slots becomes 2.
  out.iItemType = static_cast<int32_t>(static_cast<size_t>(type) % itemTypeCount);
  out.iPassedValue = static_cast<int32_t>(ReadU32(d + 8));
  out.fCountFraction = ReadF32(d + 12);
  out.fRespawnTime = ReadF32(d + 16);
  return true;
}

std::string LevelDataRoot(const std::string& levelFolder) {
  size_t end = std::string::npos;
  size_t start = 0;
  // Runs one step past the end so that the last part, which has no separator after it, is tested
  // too. For "game/data/levels/pit" the part from 5 to 9 matches and the result is "game/data"; a
  // later "data" part would replace it.
  for (size_t i = 0; i <= levelFolder.size(); ++i) {
    if (i == levelFolder.size() || levelFolder[i] == '/' || levelFolder[i] == '\\') {
      if (i - start == 4 && strncasecmp(levelFolder.c_str() + start, "data", 4) == 0) end = i;
      start = i + 1;
    }
  }
  return end == std::string::npos ? levelFolder : levelFolder.substr(0, end);
}

bool CheckAttachSourceName(const MeshAttribute& marker, const std::string& levelFolder, const std::string& dataRoot,
                           std::string& out) {
  const uint8_t* d = marker.vData.data();
  const size_t n = marker.vData.size();
  size_t at = 0;
  if (marker.iType == 1020) {
    int32_t offset = 0;
    if (!ReadMarkerWord(marker, 2, offset)) return false;
    // The unsigned cast turns a negative offset into a huge one, which the bounds test below
    // refuses.
    at = static_cast<uint32_t>(offset);
  }
  // The offset is tested first, so an empty block never reaches memchr. Past this line the name
  // can be used as a C string.
  if (at >= n || !std::memchr(d + at, '\0', n - at)) {
    DebugPrintf("LevelLoader: attach source %d names no terminated file; skipped.\n", marker.iType);
    return false;
  }
  const char* name = reinterpret_cast<const char*>(d + at);
  const bool inside = marker.iType == 1020 ? JoinInsideDataRoot(dataRoot.c_str(), levelFolder.c_str(), name, out)
                                           : JoinInsideDataRoot("data", ".", name, out);
  if (!inside) {
    DebugPrintf("LevelLoader: attach source \"%s\" lies outside the data folder; skipped.\n", name);
    return false;
  }
  return true;
}

bool ReadFlyOverCamera(const MeshAttribute& marker, float& zoomAngle) {
  if (marker.iType != levelmarker::kCameraMarker || marker.vData.size() < 8) return false;
  if (static_cast<int32_t>(ReadU32(marker.vData.data())) != levelmarker::kFlyOverCamera) return false;
  zoomAngle = ReadF32(marker.vData.data() + 4);
  return true;
}

bool ReadCameraBounds(const MeshAttribute& marker, TAabb& out) {
  if (marker.iType != meshattr::kCamera || marker.vData.size() < levelmarker::kCameraBoundsSize) return false;
  const char* name = reinterpret_cast<const char*>(marker.vData.data());
  // The length is capped at the name field, so a name without a NUL cannot run on into the box
  // floats.
  const size_t length = strnlen(name, levelmarker::kCameraNameSize);
  bool named = false;
  // Matches the word anywhere in the name, in any case; a name under 12 characters never enters
  // the loop.
  for (size_t i = 0; i + 12 <= length && !named; ++i) named = strncasecmp(name + i, "camerabounds", 12) == 0;
  if (!named) return false;
  const uint8_t* b = marker.vData.data() + levelmarker::kCameraBoxAt;
  TAabb box;
  box.min = {ReadF32(b), ReadF32(b + 4), ReadF32(b + 8)};
  box.max = {ReadF32(b + 12), ReadF32(b + 16), ReadF32(b + 20)};
  // The box is shifted by the marker's origin alone; its rotation is not applied.
  box.min += marker.transform.origin;
  box.max += marker.transform.origin;
  out = box;
  return true;
}
