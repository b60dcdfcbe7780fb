#pragma once
// One crowd type's sprite set: the spectator model pre-rendered from twelve
// directions for every frame of its key track, each sprite a rectangle on
// one of the set's 256 by 256 atlas pages. On disk a set is a folder of
// "Frames.dat" (frame count and the twelve direction vectors),
// "Direction0.dat" .. "Direction11.dat" (a 56-byte record per frame, no
// header) and "materials.mob" (a pack whose entry p is page p's palettized
// texture record). Every count, offset and page index is checked on load: a
// damaged set is refused as a whole (logged) and its crowd type draws no
// one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/CameraView.h"
#include "core/math/Matrix.h"
#include "core/math/Vector.h"

constexpr int kCrowdDirections = 12;
constexpr int kCrowdPageSize = 256;
// Seats are queued by page in this many queues per crowd type; a set whose
// records name a page at or past it is refused.
constexpr int kCrowdMaxPages = 50;
constexpr size_t kSpriteFrameRecordSize = 56;
constexpr size_t kFramesFileSize = 4 + kCrowdDirections * 12;
constexpr uint32_t kCrowdPackVersion = 1;

struct SpriteFrameRecord {
  uint32_t uPage = 0;
  float fTime = 0.0f;
  uint32_t auReserved[6] = {};
  float fX0 = 0.0f, fY0 = 0.0f, fX1 = 1.0f, fY1 = 1.0f;
  float fAnchorX = 0.0f, fAnchorY = 0.0f;

  void Read(const uint8_t* p);
  void Write(uint8_t* p) const;
};

// Where a page's record lies in the materials buffer.
struct CrowdPageEntry {
  uint32_t uOffset = 0;
  uint32_t uSize = 0;
};

struct CrowdSpriteSet {
  uint32_t uFrameCount = 0;
  TVector3 aDirections[kCrowdDirections] = {};
  std::vector<SpriteFrameRecord> avTables[kCrowdDirections];
  // The whole materials.mob and its checked page entries.
  std::vector<uint8_t> vMaterials;
  std::vector<CrowdPageEntry> vPages;
  // Where the pack came from: the pages' textures reload from its entries.
  std::string sMaterialsFile;

  bool IsEmpty() const { return uFrameCount == 0; }
  void Clear();
};

// The file images of one set, as read from or written to its folder.
struct CrowdSpriteFiles {
  std::vector<uint8_t> vFrames;
  std::vector<uint8_t> aDirections[kCrowdDirections];
  std::vector<uint8_t> vMaterials;
};

// The folder of crowd type i of a level ("<level>audience/sprites/<i>/").
std::string CrowdSpriteFolder(const std::string& levelFolder, int typeIndex);
std::string CrowdDirectionFileName(int direction);

// A whole file (max -1) or max bytes of it from offset; false (logged) for
// no name, a file that cannot be opened or an offset past its end.
bool LoadFileRange(const std::string& name, std::vector<uint8_t>& out, uint64_t offset = 0, int64_t max = -1);

// Checks and takes the images; false (logged, set left empty) when any part
// is missing or inconsistent.
bool ParseCrowdSpriteSet(const CrowdSpriteFiles& files, CrowdSpriteSet& out);
// Reads a set's folder; missing files log the missing-file lines.
bool ReadCrowdSpriteFiles(const std::string& folder, CrowdSpriteFiles& out);
bool LoadCrowdSpriteSet(const std::string& folder, CrowdSpriteSet& out);

// The file images of a set whose pages are already palettized records.
void SerializeCrowdSpriteSet(const CrowdSpriteSet& set, CrowdSpriteFiles& out);
// Builds the materials pack from page records; fills the set's buffer and
// entries.
void BuildCrowdMaterials(const std::vector<std::vector<uint8_t>>& pageRecords, CrowdSpriteSet& set);
// Creates the folder and writes every file (atomically); false when one
// could not be written (logged).
bool SaveCrowdSpriteFiles(const std::string& folder, const CrowdSpriteFiles& files);

// The record for a seat seen from a camera: the stored direction nearest to
// the seat's forward axis in the camera's frame (the lower index on a tie),
// the frame clamped to the set. The set must not be empty.
const SpriteFrameRecord& SelectSpriteFrame(const CrowdSpriteSet& set, const TTransform& seat, const CameraView& view,
                                           int frame);
int SelectSpriteDirection(const CrowdSpriteSet& set, const TVector3& forwardInView);
