/*
 * Turns the picture statements of a sprite layout into encoded pixels. ExpandGeneratedImages walks
 * the layout line by line, paints each generated picture, stores its encoded form under a running
 * number and writes a plain fill of the same size in its place. PlaceGeneratedImages then puts the
 * stored data over those fills in the sprites, found by counting images in the same order, so both
 * must count alike. A Canvas keeps the painted layers of the current frame as background for text
 * and art, and a list of what each frame shows is gathered on the way.
 */
#include "GeneratedImages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

#include "PanelArt.h"
#include "platform/font/FontFace.h"
#include "ui/toolkit/sprite/SpriteSetWriter.h"

namespace {

// What the current frame has painted so far, so that a label or a baked
// picture can take the pixels it lies on as its background.
struct Painted {
  // The place is in frame coordinates; the pixels are iW by iH, row by row, with alpha in the top
  // byte.
  int iX = 0, iY = 0, iW = 0, iH = 0;
  std::vector<uint32_t> vPixels;
};

struct Canvas {
  // In the order of painting, so a later layer covers an earlier one.
  std::vector<Painted> vLayers;
  // The frame's pixels under the w by h box at x, y (clear where nothing
  // was painted).
  std::vector<uint32_t> Under(int x, int y, int w, int h) const {
    std::vector<uint32_t> out(size_t(w) * size_t(h), 0u);
    // Subtracting the box's corner turns frame coordinates into box coordinates: a layer at x 10
    // under a box at x 12 is composed at -2, so its first two columns fall outside.
    for (const Painted& p : vLayers) panelart::Compose(out, w, h, p.vPixels, p.iW, p.iH, p.iX - x, p.iY - y);
    return out;
  }
};

// Declared ahead because RenderText needs it before its definition.
void ReadAt(const std::string& line, int& x, int& y);

// The value of key= in a statement: quoted (with \n and \" escapes) or up
// to the next blank.
bool FindValue(const std::string& line, const std::string& key, std::string& out) {
  size_t at = 0;
  while ((at = line.find(key + "=", at)) != std::string::npos) {
    // A match counts only at the start of the line or after a blank, so at= is not found inside
    // format=.
    if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') break;
    at += key.size();
  }
  if (at == std::string::npos) return false;
  // The extra one steps over the equals sign.
  size_t i = at + key.size() + 1;
  out.clear();
  if (i < line.size() && line[i] == '"') {
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      // A backslash followed by n becomes a line break; before another character it is dropped and
      // that character kept, so quotes and backslashes can be written. A backslash that ends the
      // line stays as it is.
      if (line[i] == '\\' && i + 1 < line.size()) {
        ++i;
        out += line[i] == 'n' ? '\n' : line[i];
      } else {
        out += line[i];
      }
    }
    // Without a closing quote the value runs to the end of the line.
    return true;
  }
  size_t end = line.find_first_of(" \t", i);
  out = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
  return true;
}

// Compares whole words between blanks, so bold is not found in bolder.
bool HasWord(const std::string& line, const std::string& word) {
  std::istringstream in(line);
  std::string w;
  while (in >> w)
    if (w == word) return true;
  return false;
}

uint32_t Colour(const std::string& text) { return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16)); }

// Mixes each colour channel by a coverage of 0 (all bg) to 255 (all fg): 200 over 100 at coverage
// 51 gives (10200 + 20400) / 255 = 120. The result is always opaque, so callers that need another
// alpha put it in afterwards.
uint32_t Blend(uint32_t fg, uint32_t bg, int coverage) {
  auto ch = [&](int shift) {
    int f = (fg >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
    return static_cast<uint32_t>((f * coverage + b * (255 - coverage)) / 255) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// inkLines, when given, gets each line with the box of its glyphs within
// the picture (lines without a glyph left out).
bool RenderText(const std::string& line, const Canvas& canvas, int& w, int& h, std::vector<uint32_t>& px,
                std::string& error, std::vector<LayoutPicture>* inkLines = nullptr) {
  std::string text, value;
  FindValue(line, "text", text);
  const bool onPanel = FindValue(line, "bg", value) && value == "panel";
  int size = FindValue(line, "size", value) ? std::atoi(value.c_str()) : 14;
  uint32_t colour = FindValue(line, "color", value) ? Colour(value) : 0xFFFFFFFFu;
  // bg=panel counts as a background too, so its glyphs are blended into the pixels taken from the
  // canvas. The number read from the word is not used in the end, as px is replaced below.
  const bool hasBg = FindValue(line, "bg", value);
  uint32_t bg = hasBg ? Colour(value) : 0;
  const bool centred = FindValue(line, "align", value) && value == "center";
  int fixedWidth = FindValue(line, "width", value) ? std::atoi(value.c_str()) : 0;
  const int fixedHeight = FindValue(line, "height", value) ? std::atoi(value.c_str()) : 0;
  const bool hasBorder = FindValue(line, "border", value);
  const uint32_t border = hasBorder ? Colour(value) : 0;
  std::shared_ptr<plat::CFontFace> face = plat::CFontFace::Acquire("arial", size, HasWord(line, "bold"), false);
  if (!face->IsOpen()) {
    error = "no font to draw text with";
    return false;
  }
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // Empty text still makes one line, so the picture gets the height of a line.
  if (lines.empty()) lines.push_back("");
  auto widthOf = [&](const std::string& l) {
    int x = 0;
    for (unsigned char c : l) x += face->GetAdvance(c);
    return x;
  };
  w = fixedWidth;
  for (const std::string& l : lines) w = std::max(w, widthOf(l) + 2);
  const int lineHeight = face->GetLineHeight();
  const int textHeight = lineHeight * static_cast<int>(lines.size());
  h = std::max({1, textHeight, fixedHeight});
  // Spare height is split above and below: text 16 high in a picture of 30 starts at 7.
  const int top = (h - textHeight) / 2;
  px.assign(size_t(w) * size_t(h), hasBg ? (bg | 0xFF000000u) : 0u);
  if (onPanel) {
    int x = 0, y = 0;
    ReadAt(line, x, y);
    px = canvas.Under(x, y, w, h);
  }
  for (size_t n = 0; n < lines.size(); ++n) {
    int penX = centred ? (w - widthOf(lines[n])) / 2 : 1;
    const int baseline = top + static_cast<int>(n) * lineHeight + face->GetAscent();
    // The box starts inside out, so the first inked pixel sets all four sides. If right is still
    // -1 after the line, nothing was drawn and the line is left out of inkLines.
    ImageRect ink{w, h, -1, -1};
    for (unsigned char c : lines[n]) {
      const plat::GlyphCoverage& g = face->GetGlyph(c);
      for (int gy = 0; gy < g.iHeight; ++gy)
        for (int gx = 0; gx < g.iWidth; ++gx) {
          const int x = penX + g.iLeft + gx, y = baseline - g.iTop + gy;
          // Glyphs may reach past their advance or above the line, so pixels outside the picture
          // are skipped before px is indexed.
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          const int cov = g.vCoverage[size_t(gy) * size_t(g.iWidth) + size_t(gx)];
          if (cov > 0)
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
          uint32_t& p = px[size_t(y) * size_t(w) + size_t(x)];
          // Over a background the larger alpha stays: with alpha 128 beneath, coverage 60 keeps
          // 128 and coverage 255 makes the pixel opaque.
          if (hasBg) {
            // A translucent panel stays as see-through as it was.
            p = (Blend(colour, p, cov) & 0x00FFFFFFu) | uint32_t(std::max<int>(int(p >> 24), cov)) << 24;
          } else if (cov > 0) {
            // The edge keeps its coverage as alpha, so the glyph blends into
            // whatever it is drawn over; where glyphs overlap the larger wins.
            const uint32_t a = std::max<uint32_t>(p >> 24, static_cast<uint32_t>(cov));
            p = (a << 24) | (colour & 0x00FFFFFFu);
          }
        }
      penX += g.iAdvance;
    }
    if (inkLines && ink.right >= 0) inkLines->push_back(LayoutPicture{LayoutPicture::Kind::kText, ink, lines[n]});
  }
  // Drawn last, so the border lies over any glyph pixels at the rim.
  if (hasBorder)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) px[size_t(y) * size_t(w) + size_t(x)] = border | 0xFF000000u;
  return true;
}

// Fills each row with one colour between top and bottom. Without a bottom colour the whole picture
// has the top colour.
bool RenderGradient(const std::string& line, int& w, int& h, std::vector<uint32_t>& px, std::string& error) {
  std::string size, value;
  FindValue(line, "gradient", size);
  if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
    error = "gradient needs WxH";
    return false;
  }
  const uint32_t top = FindValue(line, "top", value) ? Colour(value) : 0xFF000000u;
  const uint32_t bottom = FindValue(line, "bottom", value) ? Colour(value) : top;
  px.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    // Runs from 0 in the first row to exactly 255 in the last: with 11 rows, row 5 gets 5 * 255 /
    // 10 = 127. A single row takes the top colour, which also avoids dividing by zero.
    const int t = h > 1 ? y * 255 / (h - 1) : 0;
    // Blend returns an opaque colour, so the alpha of top is put back for every row; the alpha of
    // bottom has no effect.
    const uint32_t c = (Blend(bottom, top, t) & 0x00FFFFFFu) | (top & 0xFF000000u);
    std::fill(px.begin() + size_t(y) * size_t(w), px.begin() + size_t(y + 1) * size_t(w), c);
  }
  if (HasWord(line, "grain")) panelart::AddBackdropGrain(w, h, px);
  return true;
}

// Accepts sizes from 1x1 to 4096x4096. On false, w and h may already have been changed, so callers
// must not use them then.
bool ReadSize(const std::string& line, const char* key, int& w, int& h) {
  std::string size;
  return FindValue(line, key, size) && std::sscanf(size.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 &&
         w <= 4096 && h <= 4096;
}

void ReadAt(const std::string& line, int& x, int& y) {
  std::string at;
  // A statement without at= lies at 0,0, and a missing second number leaves y at 0.
  x = y = 0;
  if (FindValue(line, "at", at)) std::sscanf(at.c_str(), "%d,%d", &x, &y);
}

bool RenderPanel(const std::string& line, int& w, int& h, std::vector<uint32_t>& px, std::string& error) {
  if (!ReadSize(line, "panel", w, h)) {
    error = "panel needs WxH";
    return false;
  }
  std::string value;
  const uint32_t base = FindValue(line, "color", value) ? Colour(value) : 0xFF3A4358u;
  const uint32_t edge = FindValue(line, "edge", value) ? Colour(value) : 0u;
  // sunken wins when both words are given; with neither the panel is raised.
  const panelart::Relief relief = HasWord(line, "sunken") ? panelart::Relief::kSunken
                                  : HasWord(line, "flat") ? panelart::Relief::kFlat
                                                          : panelart::Relief::kRaised;
  panelart::PaintPanel(w, h, base, edge, relief, px);
  return true;
}

bool RenderSkull(const std::string& line, int& w, int& h, std::vector<uint32_t>& px, std::string& error) {
  if (!ReadSize(line, "skull", w, h)) {
    error = "skull needs WxH";
    return false;
  }
  std::string value;
  panelart::PaintSkull(w, h, FindValue(line, "color", value) ? Colour(value) : 0xFFE0D8C0u, px);
  return true;
}

bool RenderMedal(const std::string& line, int& w, int& h, std::vector<uint32_t>& px, std::string& error) {
  if (!ReadSize(line, "medal", w, h)) {
    error = "medal needs WxH";
    return false;
  }
  std::string value;
  panelart::PaintMedal(w, h, FindValue(line, "color", value) ? Colour(value) : 0xFFD8B040u, px);
  return true;
}

// A baked picture fitted into its box over what the frame has there; its
// alt text in its place where the bake left no picture.
bool RenderArt(const std::string& line, const std::string& artFolder, const Canvas& canvas, int& w, int& h,
               std::vector<uint32_t>& px, std::string& error) {
  std::string name, value;
  FindValue(line, "art", name);
  if (!ReadSize(line, "fit", w, h)) {
    error = "art needs fit=WxH";
    return false;
  }
  int x = 0, y = 0;
  ReadAt(line, x, y);
  std::vector<uint32_t> art;
  const std::string path = artFolder.empty() ? std::string() : artFolder + "/" + name + ".tga";
  if (!panelart::LoadFittedArt(path, w, h, HasWord(line, "grey"), art)) {
    std::string alt;
    FindValue(line, "alt", alt);
    std::string size = FindValue(line, "size", value) ? value : "11";
    std::string colour = FindValue(line, "color", value) ? value : "FFF0DCA8";
    // The alt text goes through RenderText as a statement of its own. bg=panel with the same at=
    // makes it take its background from the place where the art would have lain.
    const std::string textLine = "image text=\"" + alt + "\" size=" + size + " color=" + colour +
                                 " bg=panel width=" + std::to_string(w) + " height=" + std::to_string(h) +
                                 " align=center" + (HasWord(line, "bold") ? " bold" : "") + " at=" +
                                 std::to_string(x) + "," + std::to_string(y);
    int tw = 0, th = 0;
    if (!RenderText(textLine, canvas, tw, th, px, error)) return false;
    // A long alt text can be wider or higher than the fit box, so the caller must get the size
    // that was really drawn.
    w = tw;
    h = th;
    return true;
  }
  // The result already contains the background: where the art is see-through, the layers below it
  // show in the finished pixels.
  px = canvas.Under(x, y, w, h);
  panelart::Compose(px, w, h, art, w, h, 0, 0);
  return true;
}

// A picture of w by h at x, y into the frame's list (none outside a frame
// or in a sprite whose name came before).
void Show(std::vector<LayoutPicture>* shown, LayoutPicture::Kind kind, int x, int y, int w, int h,
          const std::string& text = std::string(), bool rim = false, bool opaque = false) {
  // The box includes its right and bottom edge: x 10 and width 5 give 10 to 14.
  if (shown) shown->push_back(LayoutPicture{kind, ImageRect{x, y, x + w - 1, y + h - 1}, text, rim, opaque});
}

// The alpha of a statement's colour key (a colour of six digits or fewer
// is opaque).
uint32_t Alpha(const std::string& line, const char* key) {
  std::string value;
  if (!FindValue(line, key, value)) return 0;
  // 80FF0000 gives 0x80 and FF0000 gives 0xFF; a missing key gave 0 above.
  return value.size() > 6 ? Colour(value) >> 24 : 0xFFu;
}

// Plain outlines and fills are frames unless wholly clear.
void ShowPlainImage(std::vector<LayoutPicture>* shown, const std::string& line) {
  int w = 0, h = 0;
  // frame= is tried first, and fill= only if that gives no valid size, so a statement with both
  // counts as an outline.
  const bool outline = ReadSize(line, "frame", w, h);
  if (!outline && !ReadSize(line, "fill", w, h)) return;
  const uint32_t alpha = Alpha(line, "color");
  if (alpha == 0) return;
  int x = 0, y = 0;
  ReadAt(line, x, y);
  // An outline is listed with a rim and never as opaque, since its middle is open; a fill is
  // opaque only at full alpha.
  Show(shown, LayoutPicture::Kind::kPanel, x, y, w, h, std::string(), outline, !outline && alpha == 0xFFu);
}

}  // namespace

// Returns false at the first statement that cannot be painted or encoded, with its line number,
// counted from 1, in sError. sText is set only on success, while images and pictures may by then
// be partly filled.
bool ExpandGeneratedImages(const std::string& layout, GeneratedLayout& out, const std::string& artFolder) {
  std::istringstream in(layout);
  std::ostringstream text;
  size_t imageNumber = 0;
  int lineNumber = 0;
  Canvas canvas;
  // The current sprite's frames (null for a name given before) and the
  // current frame's pictures.
  std::vector<std::vector<LayoutPicture>>* frames = nullptr;
  std::vector<LayoutPicture>* shown = nullptr;
  std::set<std::string> named;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    size_t first = line.find_first_not_of(" \t");
    const bool isImage = first != std::string::npos && line.compare(first, 6, "image ") == 0;
    if (first != std::string::npos) {
      const std::string word = line.substr(first, line.find_first_of(" \t\r", first) - first);
      // A new frame starts with an empty canvas, or its text would take the pictures of the frame
      // before as background.
      if (word == "frame" || word == "sprite") canvas.vLayers.clear();
      if (word == "sprite") {
        std::istringstream words(line);
        std::string name;
        // The first read takes the word sprite, the second replaces it with the name.
        words >> name >> name;
        // The sprite set finds names without regard to case.
        std::string folded = name;
        for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Only the first sprite of a name gets a list. A repeat, also one differing just in case,
        // gets null, and its pictures are still painted but not listed.
        frames = named.insert(folded).second ? &out.pictures[name] : nullptr;
        // Pictures before the sprite's first frame line belong to no list.
        shown = nullptr;
      } else if (word == "frame" && frames) {
        frames->emplace_back();
        // emplace_back may move the earlier frames in memory, so the pointer is taken anew after
        // it.
        shown = &frames->back();
      }
    }
    if (!isImage) {
      text << line << '\n';
      continue;
    }
    // The number is taken before the kind is known, because plain images occupy a place in the
    // count too.
    const size_t number = imageNumber++;
    std::string value;
    const bool isText = FindValue(line, "text", value);
    const bool isGradient = !isText && FindValue(line, "gradient", value);
    const bool isPanel = FindValue(line, "panel", value);
    const bool isSkull = FindValue(line, "skull", value);
    const bool isArt = FindValue(line, "art", value);
    const bool isMedal = FindValue(line, "medal", value);
    if (!isText && !isGradient && !isPanel && !isSkull && !isArt && !isMedal) {
      // A plain image passes through unchanged. It is listed but does not become a canvas layer,
      // so later text and art do not pick it up as background.
      ShowPlainImage(shown, line);
      text << line << '\n';
      continue;
    }
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    std::vector<LayoutPicture> inkLines;
    std::string error;
    bool painted = false;
    // This order decides when a statement has several of the keys: art comes before text, then
    // panel, skull, medal and gradient.
    if (isArt)
      painted = RenderArt(line, artFolder, canvas, w, h, px, error);
    else if (isText)
      painted = RenderText(line, canvas, w, h, px, error, &inkLines);
    else if (isPanel)
      painted = RenderPanel(line, w, h, px, error);
    else if (isSkull)
      painted = RenderSkull(line, w, h, px, error);
    else if (isMedal)
      painted = RenderMedal(line, w, h, px, error);
    else
      painted = RenderGradient(line, w, h, px, error);
    if (!painted) {
      out.sError = "line " + std::to_string(lineNumber) + ": " + error;
      return false;
    }
    Painted layer;
    ReadAt(line, layer.iX, layer.iY);
    layer.iW = w;
    layer.iH = h;
    if (isArt || isSkull || isMedal) {
      Show(shown, LayoutPicture::Kind::kPicture, layer.iX, layer.iY, w, h);
    } else if (isText) {
      // The boxes of the lines are relative to the picture, so its place is added; the + 1 turns
      // inclusive edges back into a width and height.
      for (const LayoutPicture& l : inkLines)
        Show(shown, l.eKind, layer.iX + l.rBox.left, layer.iY + l.rBox.top, l.rBox.right - l.rBox.left + 1,
             l.rBox.bottom - l.rBox.top + 1, l.sText);
    } else if (isPanel) {
      // A panel keeps the alpha of its colour (opaque when none is given).
      const bool opaque = !FindValue(line, "color", value) || Alpha(line, "color") == 0xFFu;
      Show(shown, LayoutPicture::Kind::kPanel, layer.iX, layer.iY, w, h, std::string(), Alpha(line, "edge") > 0,
           opaque);
    } else {
      Show(shown, LayoutPicture::Kind::kPanel, layer.iX, layer.iY, w, h, std::string(), false,
           Alpha(line, "top") == 0xFFu);
    }
    // Such a picture leaves no line in the text, so its number goes back to the next one: of three
    // images with the second beneath, the others are stored as 0 and 1.
    if (HasWord(line, "beneath")) {
      // Only ground for the pictures after it: a frame the screens place by
      // its single picture stays a single picture.
      --imageNumber;
      layer.vPixels = std::move(px);
      canvas.vLayers.push_back(std::move(layer));
      continue;
    }
    std::vector<uint8_t> encoded;
    if (!EncodeSpriteImageArgb(px.data(), w, h, false, encoded)) {
      out.sError = "line " + std::to_string(lineNumber) + ": the picture could not be encoded";
      return false;
    }
    out.images[number] = std::move(encoded);
    // The pixels are moved only after the encoder has read them.
    layer.vPixels = std::move(px);
    canvas.vLayers.push_back(std::move(layer));
    // Only size and place have to survive, because PlaceGeneratedImages replaces the data of this
    // fill; the colour is just a filler.
    text << "image fill=" << w << 'x' << h << " color=FF000000";
    if (FindValue(line, "at", value)) text << " at=" << value;
    text << '\n';
  }
  out.sText = text.str();
  return true;
}

// The sprites must come from sText with their images in the order of its lines, since position in
// the count is the only link between the two.
void PlaceGeneratedImages(const GeneratedLayout& generated, std::vector<SpriteDesc>& sprites) {
  size_t number = 0;
  for (SpriteDesc& sprite : sprites)
    for (SpriteFrameDesc& frame : sprite.vFrames)
      for (SpriteImageDesc& image : frame.vImages) {
        // The count goes up for each image, found or not. One without an entry is a plain image
        // and keeps its own data.
        auto it = generated.images.find(number++);
        if (it != generated.images.end()) image.vData = it->second;
      }
}
