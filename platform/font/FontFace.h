#pragma once
// TrueType faces for the user interface, through FreeType: a face is opened
// by family name and pixel height (the em height, as a negative GDI height
// asks for), gives line metrics and per-character advances, and rasterises
// each character once into an 8-bit coverage bitmap that it keeps. Faces
// are shared per file and height, so fonts that differ only in colour share
// one glyph cache. Characters are single bytes of the Windows Western code
// page. Without a font file the face stays closed: it measures 0 and draws
// nothing, so everything runs headless.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct GlyphCoverage {
  int iLeft = 0;     // pixels from the pen position to the bitmap's left
  int iTop = 0;      // pixels from the baseline up to the bitmap's top row
  int iWidth = 0;
  int iHeight = 0;
  int iAdvance = 0;  // whole pixels
  std::vector<uint8_t> vCoverage;  // iWidth x iHeight, 0 to 255
  bool bReady = false;
};

class CFontFace {
public:
  ~CFontFace();
  CFontFace(const CFontFace&) = delete;
  CFontFace& operator=(const CFontFace&) = delete;

  // The shared face for a family ("arial", "times new roman", ...; unknown
  // families get the sans face) and em height in pixels. Never null; a
  // closed face when no file fits or FreeType refuses it.
  static std::shared_ptr<CFontFace> Acquire(const std::string& family, int pixelHeight, bool bold, bool italic);
  // The font file a family maps to, empty when none is installed.
  static std::string FindFontFile(const std::string& family, bool bold, bool italic);

  bool IsOpen() const { return pFace != nullptr; }
  int GetAscent() const { return iAscent; }
  int GetDescent() const { return iDescent; }
  // Ascent plus descent: the height of one line.
  int GetLineHeight() const { return iAscent + iDescent; }
  int GetAdvance(uint8_t character);
  // The rendered character (rasterised on first use, then kept).
  const GlyphCoverage& GetGlyph(uint8_t character);
  // Forgets every rasterised character (the text benchmark's cold start).
  void ClearGlyphCache();
  const std::string& GetFile() const { return sFile; }

private:
  CFontFace() = default;
  bool Open(const std::string& file, int pixelHeight);
  void LoadMetrics(uint8_t character);

  void* pFace = nullptr;  // FT_Face
  std::string sFile;
  int iPixelHeight = 0;
  int iAscent = 0;
  int iDescent = 0;
  int aAdvance[256] = {};
  bool aAdvanceKnown[256] = {};
  GlyphCoverage aGlyphs[256];
};

}  // namespace plat
