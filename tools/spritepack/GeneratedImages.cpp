#include "GeneratedImages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/font/FontFace.h"
#include "ui/toolkit/sprite/SpriteSetWriter.h"

namespace {

// The value of key= in a statement: quoted (with \n and \" escapes) or up
// to the next blank.
bool FindValue(const std::string& line, const std::string& key, std::string& out) {
  size_t at = 0;
  while ((at = line.find(key + "=", at)) != std::string::npos) {
    if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') break;
    at += key.size();
  }
  if (at == std::string::npos) return false;
  size_t i = at + key.size() + 1;
  out.clear();
  if (i < line.size() && line[i] == '"') {
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        ++i;
        out += line[i] == 'n' ? '\n' : line[i];
      } else {
        out += line[i];
      }
    }
    return true;
  }
  size_t end = line.find_first_of(" \t", i);
  out = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
  return true;
}

bool HasWord(const std::string& line, const std::string& word) {
  std::istringstream in(line);
  std::string w;
  while (in >> w)
    if (w == word) return true;
  return false;
}

uint32_t Colour(const std::string& text) { return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16)); }

uint32_t Blend(uint32_t fg, uint32_t bg, int coverage) {
  auto ch = [&](int shift) {
    int f = (fg >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
    return static_cast<uint32_t>((f * coverage + b * (255 - coverage)) / 255) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

bool RenderText(const std::string& line, int& w, int& h, std::vector<uint32_t>& px, std::string& error) {
  std::string text, value;
  FindValue(line, "text", text);
  int size = FindValue(line, "size", value) ? std::atoi(value.c_str()) : 14;
  uint32_t colour = FindValue(line, "color", value) ? Colour(value) : 0xFFFFFFFFu;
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
  const int top = (h - textHeight) / 2;
  px.assign(size_t(w) * size_t(h), hasBg ? (bg | 0xFF000000u) : 0u);
  for (size_t n = 0; n < lines.size(); ++n) {
    int penX = centred ? (w - widthOf(lines[n])) / 2 : 1;
    const int baseline = top + static_cast<int>(n) * lineHeight + face->GetAscent();
    for (unsigned char c : lines[n]) {
      const plat::GlyphCoverage& g = face->GetGlyph(c);
      for (int gy = 0; gy < g.iHeight; ++gy)
        for (int gx = 0; gx < g.iWidth; ++gx) {
          const int x = penX + g.iLeft + gx, y = baseline - g.iTop + gy;
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          const int cov = g.vCoverage[size_t(gy) * size_t(g.iWidth) + size_t(gx)];
          uint32_t& p = px[size_t(y) * size_t(w) + size_t(x)];
          if (hasBg) {
            p = Blend(colour, p, cov);
          } else if (cov > 0) {
            // The edge keeps its coverage as alpha, so the glyph blends into
            // whatever it is drawn over; where glyphs overlap the larger wins.
            const uint32_t a = std::max<uint32_t>(p >> 24, static_cast<uint32_t>(cov));
            p = (a << 24) | (colour & 0x00FFFFFFu);
          }
        }
      penX += g.iAdvance;
    }
  }
  if (hasBorder)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) px[size_t(y) * size_t(w) + size_t(x)] = border | 0xFF000000u;
  return true;
}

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
    const int t = h > 1 ? y * 255 / (h - 1) : 0;
    const uint32_t c = (Blend(bottom, top, t) & 0x00FFFFFFu) | (top & 0xFF000000u);
    std::fill(px.begin() + size_t(y) * size_t(w), px.begin() + size_t(y + 1) * size_t(w), c);
  }
  return true;
}

}  // namespace

bool ExpandGeneratedImages(const std::string& layout, GeneratedLayout& out) {
  std::istringstream in(layout);
  std::ostringstream text;
  size_t imageNumber = 0;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    size_t first = line.find_first_not_of(" \t");
    const bool isImage = first != std::string::npos && line.compare(first, 6, "image ") == 0;
    if (!isImage) {
      text << line << '\n';
      continue;
    }
    const size_t number = imageNumber++;
    std::string value;
    const bool isText = FindValue(line, "text", value);
    const bool isGradient = !isText && FindValue(line, "gradient", value);
    if (!isText && !isGradient) {
      text << line << '\n';
      continue;
    }
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    std::string error;
    if (!(isText ? RenderText(line, w, h, px, error) : RenderGradient(line, w, h, px, error))) {
      out.sError = "line " + std::to_string(lineNumber) + ": " + error;
      return false;
    }
    std::vector<uint8_t> encoded;
    if (!EncodeSpriteImageArgb(px.data(), w, h, false, encoded)) {
      out.sError = "line " + std::to_string(lineNumber) + ": the picture could not be encoded";
      return false;
    }
    out.images[number] = std::move(encoded);
    text << "image fill=" << w << 'x' << h << " color=FF000000";
    if (FindValue(line, "at", value)) text << " at=" << value;
    text << '\n';
  }
  out.sText = text.str();
  return true;
}
