/*
 * Turns a family name into a font file, opens it through FreeType at one pixel height, and caches
 * what the text code asks for. Acquire hands out shared faces and opens new ones, and Open fixes
 * the line metrics. Advances and coverage bitmaps are then filled on first request, each in its
 * own table. A face without a file goes through the same paths and yields zeros and empty bitmaps.
 */
#include "platform/font/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/PlatformFile.h"

namespace plat {
namespace {

// One FreeType instance serves all faces. The static is set up on the first call, and a failure is
// remembered as null without a second try.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

// Code points of 0x80 to 0x9F in the Western code page; the rest of the
// upper half is Latin-1.
constexpr uint16_t kWesternHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Zero entries in the table are bytes with no character of their own. Byte 0x80 maps to 0x20AC,
// while 0xE9 passes through as it is.
uint32_t CodePoint(uint8_t c) {
  if (c >= 0x80 && c < 0xA0) return kWesternHigh[c - 0x80];
  return c;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const char* const kFontFolders[] = {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/"};

}  // namespace

// The order of the tests matters, as later matches override earlier ones. "MS Sans Serif" matches
// "serif" first and is put right by "sans", and a name with both "sans" and "mono" ends as the
// mono face.
std::string CFontFace::FindFontFile(const std::string& family, bool bold, bool italic) {
  std::string f = Lower(family);
  const char* base = "LiberationSans";
  if (f.find("times") != std::string::npos || f.find("serif") != std::string::npos ||
      f.find("georgia") != std::string::npos || f.find("roman") != std::string::npos)
    base = "LiberationSerif";
  if (f.find("sans") != std::string::npos) base = "LiberationSans";
  if (f.find("courier") != std::string::npos || f.find("mono") != std::string::npos) base = "LiberationMono";
  const char* style = bold && italic ? "-BoldItalic.ttf" : bold ? "-Bold.ttf" : italic ? "-Italic.ttf" : "-Regular.ttf";
  for (const char* folder : kFontFolders) {
    std::string path = std::string(folder) + base + style;
    if (FileExists(path)) return path;
  }
  return std::string();
}

std::shared_ptr<CFontFace> CFontFace::Acquire(const std::string& family, int pixelHeight, bool bold, bool italic) {
  // Weak pointers let a face close when its last user drops it, while the map entry stays behind
  // and is refilled on the next request.
  static std::map<std::pair<std::string, int>, std::weak_ptr<CFontFace>> faces;
  std::string file = FindFontFile(family, bold, italic);
  // Keying on the file found, not on the family asked for, lets two names that map to one file
  // share a face.
  auto key = std::make_pair(file, pixelHeight);
  auto it = faces.find(key);
  if (it != faces.end())
    if (std::shared_ptr<CFontFace> face = it->second.lock()) return face;
  std::shared_ptr<CFontFace> face(new CFontFace());
  if (!file.empty() && pixelHeight > 0) face->Open(file, pixelHeight);
  faces[key] = face;
  return face;
}

CFontFace::~CFontFace() {
  if (pFace) FT_Done_Face(static_cast<FT_Face>(pFace));
}

bool CFontFace::Open(const std::string& file, int pixelHeight) {
  FT_Library lib = Library();
  if (!lib) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, file.c_str(), 0, &face) != 0) return false;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
    // pFace is not set yet, so the destructor would not free this face.
    FT_Done_Face(face);
    return false;
  }
  pFace = face;
  sFile = file;
  iPixelHeight = pixelHeight;
  // Line metrics as the Windows rasteriser reports them: the OS/2 table's
  // Windows ascent and descent, each rounded to whole pixels.
  double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048.0;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // Without a usable Windows ascent both values come from the face's general metrics. FreeType
  // gives the descender as a negative number below the baseline, hence the sign change. An ascent
  // of 1854 units in an em of 2048 at 16 pixels is 14.48, stored as 14.
  double asc = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
  double desc = os2 && os2->usWinAscent ? os2->usWinDescent : -face->descender;
  iAscent = static_cast<int>(std::lround(asc * pixelHeight / upem));
  iDescent = static_cast<int>(std::lround(desc * pixelHeight / upem));
  return true;
}

void CFontFace::LoadMetrics(uint8_t c) {
  // Marked known before anything can fail, so a character that does not load is tried once and
  // then keeps advance 0.
  aAdvanceKnown[c] = true;
  aAdvance[c] = 0;
  if (!pFace || c == '\n' || c == '\r') return;
  auto face = static_cast<FT_Face>(pFace);
  FT_UInt index = FT_Get_Char_Index(face, CodePoint(c));
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return;
  // FreeType counts advances in 64ths of a pixel, and adding 32 rounds to the nearest: 500 gives
  // 532 >> 6 = 8.
  aAdvance[c] = static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

int CFontFace::GetAdvance(uint8_t c) {
  if (!aAdvanceKnown[c]) LoadMetrics(c);
  return aAdvance[c];
}

// The reference points into the face's own table, so it must not outlive the face, and
// ClearGlyphCache empties what it refers to.
const GlyphCoverage& CFontFace::GetGlyph(uint8_t c) {
  GlyphCoverage& g = aGlyphs[c];
  if (g.bReady) return g;
  g = GlyphCoverage();
  g.bReady = true;
  // Must come before the load below: LoadMetrics uses the same glyph slot of the face and would
  // replace the loaded outline.
  g.iAdvance = GetAdvance(c);
  if (!pFace || c == '\n' || c == '\r' || c == ' ') return g;
  auto face = static_cast<FT_Face>(pFace);
  FT_UInt index = FT_Get_Char_Index(face, CodePoint(c));
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return g;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
  g.iLeft = face->glyph->bitmap_left;
  g.iTop = face->glyph->bitmap_top;
  g.iWidth = static_cast<int>(bm.width);
  g.iHeight = static_cast<int>(bm.rows);
  g.vCoverage.resize(static_cast<size_t>(g.iWidth) * static_cast<size_t>(g.iHeight));
  // Scales other grey depths to 0 to 255: with 17 greys, levels is 16 and a value of 8 becomes
  // 127.
  int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
  for (int y = 0; y < g.iHeight; ++y) {
    // FreeType's row step may be wider than the bitmap or negative, while the kept copy is packed
    // without gaps.
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    uint8_t* dst = g.vCoverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.iWidth);
    for (int x = 0; x < g.iWidth; ++x) dst[x] = static_cast<uint8_t>(std::min(255, src[x] * 255 / levels));
  }
  return g;
}

void CFontFace::ClearGlyphCache() {
  // The measured advances stay, since they live in a separate table.
  for (GlyphCoverage& g : aGlyphs) g = GlyphCoverage();
}

}  // namespace plat
