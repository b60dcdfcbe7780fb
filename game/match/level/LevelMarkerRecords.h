#pragma once
// Reading the level markers' data blocks. A marker's words are read only
// when its block holds them: a short block is logged and the marker
// skipped, never read as zeros (which would name team 0 or item type 0).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/math/Vector.h"
#include "game/match/level/LevelHooks.h"

struct MeshAttribute;

namespace levelmarker {
constexpr int32_t kCameraMarker = 107;
constexpr int32_t kSpawner = 60;
constexpr int32_t kTrigger = 61;
constexpr int32_t kAttachment = 62;
constexpr int32_t kStartPosition = 1001;
constexpr int32_t kPickup = 1002;
constexpr int32_t kCameraStart = 1006;
constexpr int32_t kPathGraph = 1013;
constexpr int32_t kSpline = 1014;
constexpr int32_t kCloudRegion = 10002;
constexpr int32_t kCloudLayer = 10003;
// Data word 0 of a camera marker that makes a fly-over camera.
constexpr int32_t kFlyOverCamera = 3;
constexpr size_t kPickupDataSize = 20;
// A camera-bounds marker (type 50003): a name in the first 64 bytes
// (NUL-terminated inside them), then the box as six floats, minimum first.
constexpr size_t kCameraNameSize = 64;
constexpr size_t kCameraBoxAt = 64;
constexpr size_t kCameraBoundsSize = 88;
}  // namespace levelmarker

// Word n of the block as a signed integer; false (logged) when the block is
// too short for it.
bool ReadMarkerWord(const MeshAttribute& marker, size_t word, int32_t& out);
// A pickup marker: no data gives the defaults; otherwise five words, the
// item type taken modulo the registry's slots. False (logged) for a block
// of another length, a negative item type or an empty registry.
bool ReadPickupMarker(const MeshAttribute& marker, size_t itemTypeCount, PickupSetup& out);
// The file an attach-source marker (1017, 1018, 1020) names, checked: its
// name terminated inside the block and the file inside the data root
// (1017 and 1018 relative to the working directory's "data", 1020 to the
// level folder under dataRoot). False (logged) otherwise.
bool CheckAttachSourceName(const MeshAttribute& marker, const std::string& levelFolder, const std::string& dataRoot,
                           std::string& out);
// The data root of a level folder: the folder up to and including its last
// part named "data" (any case), else the folder itself.
std::string LevelDataRoot(const std::string& levelFolder);
// A fly-over camera marker's zoom angle; false for another marker kind or a
// block too short for its two words.
bool ReadFlyOverCamera(const MeshAttribute& marker, float& zoomAngle);
// A "camerabounds" marker's box moved by its node's position; false for
// another marker or a short block.
bool ReadCameraBounds(const MeshAttribute& marker, TAabb& out);
