// The grid's layout from the level: the "string,GridOrigin" marker of the
// first static mesh, or the default square around the arena.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/DebugLog.h"
#include "core/text/TextTokenizer.h"
#include "game/fighters/nav/NavGrid.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "world/GameWorld.h"

namespace {

constexpr int kWidthToken = 7;
constexpr int kHeightToken = 11;

// A decimal integer as the marker writes it; false for anything else,
// including values past 64 bits.
bool ParseInteger(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || end == text.c_str() || *end != '\0') return false;
  out = v;
  return true;
}

}  // namespace

bool ReadGridMarkerSize(std::string_view text, int64_t& width, int64_t& height) {
  // The tokenizer reads up to a NUL: the text is copied to end in one.
  const std::string copy(text.data(), text.size());
  CTextTokenizer tokens(copy.c_str(), ",=", "//", 256);
  std::string widthText, heightText;
  const char* t = tokens.NextToken();
  while (*t && tokens.LastWasDelimiter()) t = tokens.NextToken();
  for (int n = 1; *t; ++n, t = tokens.NextToken()) {
    if (n == kWidthToken) widthText = t;
    if (n == kHeightToken) {
      heightText = t;
      break;
    }
  }
  width = height = 0;
  if (ParseInteger(widthText, width) && ParseInteger(heightText, height)) return true;
  width = height = 0;
  return false;
}

namespace {

// The height of the first team start marker numbered other than 0 on the
// terrain mesh; 0 without one.
float DefaultGroundHeight(CMeshInstance* terrain) {
  const ShadedMesh* mesh = terrain ? terrain->GetMesh() : nullptr;
  if (!mesh) return 0.0f;
  for (size_t a = 0; a < mesh->vAttributes.size(); ++a) {
    const MeshAttribute& attribute = mesh->vAttributes[a];
    if (attribute.iType != CNavGrid::kStartMarkerType || attribute.GetDataWord(0) == 0) continue;
    TVector3 at;
    if (terrain->GetAttributePosition(static_cast<int>(a), at)) return at.z;
  }
  return 0.0f;
}

}  // namespace

void CNavGrid::InitFromLevel() {
  fCellSizeX = fCellSizeY = 1.0f;
  CMeshInstance* terrain = nullptr;
  if (pWorld && !pWorld->GetStaticMeshes().empty()) terrain = pWorld->GetStaticMeshes().front();
  const ShadedMesh* mesh = terrain ? terrain->GetMesh() : nullptr;
  const int marker = mesh ? mesh->FindAttributeContaining(kOriginMarker) : -1;
  const TVector3 defaultOrigin{kDefaultOrigin, kDefaultOrigin, DefaultGroundHeight(terrain)};
  vOrigin = defaultOrigin;
  iWidth = iHeight = kDefaultSide;
  if (marker < 0) return;

  TTransform at;
  TVector3 origin = defaultOrigin;
  if (terrain->GetAttributeTransform(marker, at)) origin = at.origin;
  const std::string_view text = mesh->vAttributes[static_cast<size_t>(marker)].GetText();
  int64_t width = 0, height = 0;
  if (!ReadGridMarkerSize(text, width, height)) {
    DebugPrintf("CNavGrid: The grid marker '%.*s' gives no size; using %d by %d.\n", static_cast<int>(text.size()),
                text.data(), kDefaultSide, kDefaultSide);
  } else if (SetLayout(origin, width, height)) {
    return;
  }
  // A bad size keeps a good origin; a bad origin falls back to the default
  // square altogether.
  if (!SetLayout(origin, kDefaultSide, kDefaultSide)) SetLayout(defaultOrigin, kDefaultSide, kDefaultSide);
}
