/*
 * Turns layout text into sprite descriptions with their image data already encoded. Each line
 * holds one statement: a sprite opens a new entry, a frame joins the latest sprite and an image
 * joins that sprite's latest frame, so their order in the text sets the nesting. Automatic bounds
 * wait until a sprite is complete, because its images follow the frame line. The first error stops
 * the parse, empties the sprite list and leaves a message with the line number.
 */
#include "ui/toolkit/sprite/SpriteLayout.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "image/GenericImage.h"
#include "image/TargaImport.h"
#include "platform/PlatformFile.h"

namespace {

// Wants exactly n numbers. The last part takes the whole rest of the string, so "1,2,3" read as
// two numbers fails at the second comma. The range test also refuses numbers too long for strtol,
// which returns its limits for them. On failure, out may already hold the first values.
bool ParseInts(const std::string& v, char sep, int* out, int n) {
  size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    size_t end = i + 1 < n ? v.find(sep, pos) : v.size();
    if (end == std::string::npos) return false;
    std::string part = v.substr(pos, end - pos);
    char* stop = nullptr;
    long x = std::strtol(part.c_str(), &stop, 10);
    if (part.empty() || *stop != '\0' || x < -1000000 || x > 1000000) return false;
    out[i] = static_cast<int>(x);
    pos = end + 1;
  }
  return true;
}

bool ParseColour(const std::string& v, uint32_t& out) {
  char* stop = nullptr;
  unsigned long c = std::strtoul(v.c_str(), &stop, 16);
  if (v.empty() || *stop != '\0') return false;
  out = static_cast<uint32_t>(c);
  // Up to six digits carry no alpha and become opaque: "FF8000" gives 0xFFFF8000, while "80FF8000"
  // keeps its alpha of 0x80.
  if (v.size() <= 6) out |= 0xFF000000u;
  return true;
}

}  // namespace

bool ParseSpriteLayout(const std::string& text, const std::string& baseFolder, SpriteLayoutResult& out) {
  out = SpriteLayoutResult();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  std::vector<bool> autoBounds;  // per frame of the current sprite
  auto fail = [&](const std::string& why) {
    out.sError = "line " + std::to_string(lineNo) + ": " + why;
    out.vSprites.clear();
    return false;
  };
  // Works out the bounds of frames left on auto from their images. It acts on the last sprite in
  // the list, so it has to run before the next one is pushed.
  auto finishSprite = [&]() {
    if (out.vSprites.empty()) return;
    SpriteDesc& s = out.vSprites.back();
    for (size_t f = 0; f < s.vFrames.size() && f < autoBounds.size(); ++f)
      if (autoBounds[f]) s.vFrames[f].rBounds = GetFramePlacementBounds(s.vFrames[f]);
    autoBounds.clear();
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // The cut is made anywhere in the line, even inside a value, so a name or path cannot contain
    // '#'.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    std::vector<std::pair<std::string, std::string>> args;
    for (std::string w; words >> w;) {
      size_t eq = w.find('=');
      // A word without '=' becomes a key with an empty value, which is how sprite names and the
      // bare word pack arrive. Only the first '=' splits, so later ones stay in the value.
      args.emplace_back(w.substr(0, eq), eq == std::string::npos ? std::string() : w.substr(eq + 1));
    }
    if (kind == "sprite") {
      finishSprite();
      if (args.size() != 1 || !args[0].second.empty() || args[0].first.empty()) return fail("sprite wants one name");
      if (args[0].first.size() > 63) return fail("sprite name longer than 63 characters");
      out.vSprites.push_back(SpriteDesc{args[0].first, {}});
    } else if (kind == "frame") {
      if (out.vSprites.empty()) return fail("frame before any sprite");
      SpriteFrameDesc f;
      bool autoB = true;
      for (auto& [k, v] : args) {
        if (k == "duration") {
          char* stop = nullptr;
          f.fDuration = std::strtof(v.c_str(), &stop);
          // Written as a negated comparison so that NaN, which strtof accepts as text, is refused
          // along with zero and negative numbers.
          if (v.empty() || *stop != '\0' || !(f.fDuration > 0.0f)) return fail("duration wants a positive number");
        } else if (k == "bounds") {
          int r[4];
          if (v == "auto") {
            autoB = true;
          } else if (v == "none") {
            autoB = false;
            f.rBounds = ImageRect{-1, -1, -1, -1};
          } else if (ParseInts(v, ',', r, 4)) {
            autoB = false;
            f.rBounds = ImageRect{r[0], r[1], r[2], r[3]};
          } else {
            return fail("bounds wants auto, none or L,T,R,B");
          }
        } else if (k == "hit") {
          if (v != "pixels" && v != "bounds") return fail("hit wants pixels or bounds");
          f.bPixelHit = v == "pixels";
        } else {
          return fail("unknown frame setting '" + k + "'");
        }
      }
      out.vSprites.back().vFrames.push_back(std::move(f));
      autoBounds.push_back(autoB);
    } else if (kind == "image") {
      if (out.vSprites.empty() || out.vSprites.back().vFrames.empty()) return fail("image before any frame");
      SpriteImageDesc im;
      std::string tga, fill, outline;
      uint32_t colour = 0xFFFFFFFF;
      // Negative means no key was given; a parsed key is masked to 24 bits and so is never
      // negative.
      long key = -1;
      bool pack = false;
      for (auto& [k, v] : args) {
        int r[4];
        if (k == "tga") {
          tga = v;
        } else if (k == "fill") {
          fill = v;
        } else if (k == "frame") {
          outline = v;
        } else if (k == "color") {
          if (!ParseColour(v, colour)) return fail("color wants AARRGGBB or RRGGBB");
        } else if (k == "key") {
          uint32_t c;
          if (!ParseColour(v, c)) return fail("key wants RRGGBB");
          // Drops the alpha that ParseColour adds: "FF00FF" comes back as 0xFFFF00FF and is kept
          // as 0xFF00FF.
          key = c & 0xFFFFFF;
        } else if (k == "at") {
          if (!ParseInts(v, ',', r, 2)) return fail("at wants X,Y");
          im.iX = r[0];
          im.iY = r[1];
        } else if (k == "source") {
          if (!ParseInts(v, ',', r, 4)) return fail("source wants L,T,R,B");
          im.rSource = ImageRect{r[0], r[1], r[2], r[3]};
        } else if (k == "pack") {
          pack = true;
        } else {
          return fail("unknown image setting '" + k + "'");
        }
      }
      // When several sources are given, tga wins over fill, and fill over frame.
      if (!tga.empty()) {
        std::string path = baseFolder.empty() ? tga : baseFolder + "/" + tga;
        std::vector<uint8_t> bytes;
        if (!plat::ReadWholeFile(path, bytes)) return fail("cannot read " + path);
        ImageHandle src = ImportTarga(bytes.data(), bytes.size());
        if (!src) return fail(path + " is not a 24 or 32-bit Targa picture");
        // The key has to be set before the picture is encoded below, since only the encoded bytes
        // are kept.
        if (key >= 0) src->SetColorKey(static_cast<uint32_t>(key));
        if (!EncodeSpriteImage(*static_cast<CGenericImage*>(src.GetImage()), pack, im.vData))
          return fail("cannot convert " + path);
      } else if (!fill.empty() || !outline.empty()) {
        int wh[2];
        // The 4096 limit on each side keeps the buffer to at most 16,777,216 pixels, or 64 MiB.
        if (!ParseInts(fill.empty() ? outline : fill, 'x', wh, 2) || wh[0] <= 0 || wh[1] <= 0 || wh[0] > 4096 ||
            wh[1] > 4096)
          return fail("size wants WxH");
        std::vector<uint32_t> px(size_t(wh[0]) * size_t(wh[1]), colour);
        // An outline starts as a full block and has its inside set to 0, leaving a border one
        // pixel wide. For 4x3 that clears x 1 and 2 of row 1, and 10 of the 12 pixels keep the
        // colour.
        if (fill.empty())
          for (int y = 0; y < wh[1]; ++y)
            for (int x = 0; x < wh[0]; ++x)
              if (x > 0 && y > 0 && x < wh[0] - 1 && y < wh[1] - 1) px[size_t(y) * size_t(wh[0]) + size_t(x)] = 0;
        if (!EncodeSpriteImageArgb(px.data(), wh[0], wh[1], pack, im.vData)) return fail("cannot encode the image");
      } else {
        return fail("image wants tga=, fill= or frame=");
      }
      out.vSprites.back().vFrames.back().vImages.push_back(std::move(im));
    } else {
      return fail("unknown statement '" + kind + "'");
    }
  }
  // No further sprite statement follows the last sprite, so its automatic bounds are worked out
  // here.
  finishSprite();
  return true;
}
