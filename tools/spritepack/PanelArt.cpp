/*
 * Paints into vectors of 0xAARRGGBB pixels with straight alpha, row by row. Grain comes from a
 * hash of the pixel position, so the same arguments give the same picture on every run. Shade
 * applies light as a factor on the colour and leaves alpha alone, while Mix blends two colours.
 * The panel, skull, medal and art functions size the buffer themselves; AddBackdropGrain and
 * Compose work on one that must already hold its full width times height.
 */
#include "PanelArt.h"

#include <algorithm>
#include <cmath>

#include "image/GenericImage.h"
#include "image/TargaImport.h"
#include "platform/PlatformFile.h"

namespace panelart {

namespace {

// Negative coordinates and products too large for 32 bits wrap, which is well defined for unsigned
// arithmetic. Nothing here depends on earlier calls.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float Lattice(int x, int y, uint32_t seed) { return float(Hash(x, y, seed) & 0xFFFF) / 65535.0f; }

// Smooth value noise, 0..1, with cells of the given size.
float ValueNoise(int x, int y, int cell, uint32_t seed) {
  // With cell 9, x = 10 lies in cell 1 at fraction 1/9. Coordinates must not be negative, since
  // division and remainder round towards zero and the fraction would fall below 0.
  const int cx = x / cell, cy = y / cell;
  float fx = float(x % cell) / float(cell), fy = float(y % cell) / float(cell);
  // The smoothstep curve has zero slope at 0 and 1, so neighbouring cells meet without a visible
  // crease.
  fx = fx * fx * (3.0f - 2.0f * fx);
  fy = fy * fy * (3.0f - 2.0f * fy);
  const float a = Lattice(cx, cy, seed), b = Lattice(cx + 1, cy, seed);
  const float c = Lattice(cx, cy + 1, seed), d = Lattice(cx + 1, cy + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// The look's grain: mottled at two scales with a fine speckle, -1..1.
float Grain(int x, int y) {
  // Each term lies in -0.5..0.5, so the weights 1.1, 0.6 and 0.3 add up to a largest swing of
  // exactly 1. Changing one changes the range the callers scale. The separate seeds keep the three
  // patterns from lining up.
  const float coarse = ValueNoise(x, y, 9, 11u) - 0.5f;
  const float mid = ValueNoise(x, y, 3, 23u) - 0.5f;
  const float fine = Lattice(x, y, 37u) - 0.5f;
  return coarse * 1.1f + mid * 0.6f + fine * 0.3f;
}

int Clamp255(float v) { return v <= 0.0f ? 0 : v >= 255.0f ? 255 : int(v + 0.5f); }

// Each colour channel times f (alpha kept).
uint32_t Shade(uint32_t c, float f) {
  // Channels clamp one by one, so a strong factor can shift the hue: 128, 64, 32 times 2 gives
  // 255, 128, 64.
  const int r = Clamp255(float((c >> 16) & 0xFF) * f), g = Clamp255(float((c >> 8) & 0xFF) * f),
            b = Clamp255(float(c & 0xFF) * f);
  return (c & 0xFF000000u) | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Blends alpha like the other channels; t = 0 gives a and t = 1 gives b. PaintSkull and Compose
// discard the blended alpha and set their own.
uint32_t Mix(uint32_t a, uint32_t b, float t) {
  auto ch = [&](int s) {
    const float x = float((a >> s) & 0xFF), y = float((b >> s) & 0xFF);
    return uint32_t(Clamp255(x + (y - x) * t)) << s;
  };
  return ch(24) | ch(16) | ch(8) | ch(0);
}

}  // namespace

void PaintPanel(int w, int h, uint32_t base, uint32_t edge, Relief relief, std::vector<uint32_t>& px) {
  px.assign(size_t(w) * size_t(h), base);
  // The shorter side decides: 40 by 16 gets a two-pixel bevel, 40 by 15 a single one.
  const int bevel = relief == Relief::kFlat ? 0 : std::min(w, h) >= 16 ? 2 : 1;
  const float light = relief == Relief::kSunken ? -1.0f : 1.0f;
  for (int y = 0; y < h; ++y) {
    // Light falls from the top; a sunken well is lit from below instead.
    const float fall = h > 1 ? 0.5f - float(y) / float(h - 1) : 0.0f;
    for (int x = 0; x < w; ++x) {
      // The fall runs from 0.5 in the top row to -0.5 in the bottom one, so a raised panel goes
      // from 1.08 to 0.92 before grain, and a sunken one the other way.
      float f = 1.0f + 0.09f * Grain(x, y) + 0.16f * fall * light;
      const int fromLeft = x, fromTop = y, fromRight = w - 1 - x, fromBottom = h - 1 - y;
      if (bevel > 0) {
        // Comparing the distances to the two pairs of sides cuts the bevel diagonally where light
        // meets shadow. Ties count as lit: the top right corner pixel is lit, the one below it is
        // in shadow.
        const bool lit = std::min(fromLeft, fromTop) < bevel && std::min(fromLeft, fromTop) <= std::min(fromRight, fromBottom);
        const bool shadow = !lit && std::min(fromRight, fromBottom) < bevel;
        if (lit) f *= light > 0 ? 1.35f : 0.6f;
        if (shadow) f *= light > 0 ? 0.55f : 1.3f;
      }
      px[size_t(y) * size_t(w) + size_t(x)] = Shade(base, f);
    }
  }
  // The rim replaces the outermost pixels instead of blending with them, so an edge that is partly
  // clear leaves the panel partly clear there.
  if (!(edge >> 24)) return;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (x != 0 && y != 0 && x != w - 1 && y != h - 1) continue;
      // The rim catches the light along its top and left.
      const float f = (y == 0 || x == 0) ? 1.12f : 0.72f;
      px[size_t(y) * size_t(w) + size_t(x)] = Shade(edge, f * (1.0f + 0.06f * Grain(x * 3, y * 3)));
    }
}

void AddBackdropGrain(int w, int h, std::vector<uint32_t>& px) {
  const float cx = float(w - 1) * 0.5f, cy = float(h - 1) * 0.5f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The added 1 keeps the divisor above zero for a picture one pixel wide or high.
      const float dx = (float(x) - cx) / (cx + 1.0f), dy = (float(y) - cy) / (cy + 1.0f);
      // Near a corner the sum passes 1 and is capped, leaving a factor of 0.65; halfway along the
      // left side it is about 0.7, leaving roughly 0.75.
      const float vignette = 1.0f - 0.35f * std::min(1.0f, dx * dx * 0.7f + dy * dy * 0.9f);
      uint32_t& p = px[size_t(y) * size_t(w) + size_t(x)];
      p = Shade(p, vignette * (1.0f + 0.12f * Grain(x, y)));
    }
}

void PaintSkull(int w, int h, uint32_t bone, std::vector<uint32_t>& px) {
  px.assign(size_t(w) * size_t(h), 0u);
  // Supersampled 4 by 4 for smooth edges; shapes in the unit square.
  auto inside = [](float u, float v, bool& hole) {
    auto ellipse = [](float u2, float v2, float cx, float cy, float rx, float ry) {
      const float a = (u2 - cx) / rx, b = (v2 - cy) / ry;
      return a * a + b * b <= 1.0f;
    };
    // Two eye sockets, a nose that widens downwards, and gaps between the teeth. Within the u
    // limits the remainder test holds at 0.40 to 0.435 and 0.60 to 0.635, which makes two gaps.
    hole = ellipse(u, v, 0.33f, 0.47f, 0.12f, 0.11f) || ellipse(u, v, 0.67f, 0.47f, 0.12f, 0.11f) ||
           (v > 0.58f && v < 0.70f && std::fabs(u - 0.5f) < 0.06f * (v - 0.56f) / 0.14f + 0.01f) ||
           (v > 0.80f && v < 0.95f && std::fmod(u * 10.0f, 2.0f) < 0.35f && u > 0.28f && u < 0.72f);
    const bool cranium = ellipse(u, v, 0.5f, 0.42f, 0.45f, 0.40f);
    const bool jaw = u > 0.24f && u < 0.76f && v >= 0.6f && v < 0.96f;
    return cranium || jaw;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int cover = 0, dark = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const float u = (float(x) + (float(sx) + 0.5f) / 4.0f) / float(w);
          const float v = (float(y) + (float(sy) + 0.5f) / 4.0f) / float(h);
          bool hole = false;
          if (inside(u, v, hole)) {
            ++cover;
            dark += hole;
          }
        }
      if (!cover) continue;
      const float v = (float(y) + 0.5f) / float(h);
      uint32_t c = Shade(bone, (1.1f - 0.35f * v) * (1.0f + 0.08f * Grain(x * 2, y * 2)));
      // Darkness is a share of the covered samples only, so a hole at the outline stays fully dark
      // while alpha alone softens the edge.
      c = Mix(c, 0xFF201810u, float(dark) / float(cover));
      const uint32_t alpha = uint32_t(255 * cover / 16);
      px[size_t(y) * size_t(w) + size_t(x)] = (c & 0x00FFFFFFu) | alpha << 24;
    }
}

void PaintMedal(int w, int h, uint32_t metal, std::vector<uint32_t>& px) {
  px.assign(size_t(w) * size_t(h), 0u);
  const float kPiF = 3.14159265f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int cover = 0;
      float light = 0.0f;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const float u = ((float(x) + (float(sx) + 0.5f) / 4.0f) / float(w)) * 2.0f - 1.0f;
          const float v = ((float(y) + (float(sy) + 0.5f) / 4.0f) / float(h)) * 2.0f - 1.0f;
          const float r = std::sqrt(u * u + v * v);
          if (r > 0.96f) continue;
          ++cover;
          // The dome's slope towards the light, a rim standing proud of
          // it, and a five-pointed star raised in the middle.
          float l = -(u + v) * 0.35f;
          if (r > 0.78f) l = -(u + v) / (r + 1e-3f) * (r > 0.87f ? -0.45f : 0.45f);
          const float a = std::atan2(v, u) + kPiF / 2.0f;
          // Five periods round the circle, 0 at a star point and 1 midway between points, so the
          // star's radius runs from 0.55 down to 0.25. The quarter turn added to the angle puts
          // one point at the top, and 100.5 keeps the remainder's argument positive.
          const float spike = std::fabs(std::fmod(a * 5.0f / (2.0f * kPiF) + 100.5f, 1.0f) - 0.5f) * 2.0f;
          if (r < 0.25f + 0.3f * (1.0f - spike)) l += 0.25f - (u + v) * 0.2f;
          light += l;
        }
      if (!cover) continue;
      // Whole pixels only: a medal lies over whatever the map shows there,
      // and a half-clear rim would take that colour into its own.
      if (cover < 8) continue;
      px[size_t(y) * size_t(w) + size_t(x)] = Shade(metal, 1.0f + light / float(cover)) | 0xFF000000u;
    }
}

// Each failure returns before px is assigned, so the caller's buffer is left as it was. A picture
// without an alpha plane counts as a failure.
bool LoadFittedArt(const std::string& path, int w, int h, bool grey, std::vector<uint32_t>& px) {
  std::vector<uint8_t> bytes;
  if (path.empty() || !plat::FileExists(path) || !plat::ReadWholeFile(path, bytes)) return false;
  ImageHandle handle = ImportTarga(bytes.data(), bytes.size());
  if (!handle) return false;
  auto* src = static_cast<CGenericImage*>(handle.GetImage());
  const int sw = src->Dib().Width(), sh = src->Dib().Height();
  const uint8_t* alpha = src->GetAlphaPlane();
  if (sw <= 0 || sh <= 0 || !alpha) return false;
  // The largest box of the picture's aspect inside w by h.
  const float scale = std::min(float(w) / float(sw), float(h) / float(sh));
  // A 256 by 128 picture in a 64 by 64 box gets scale 0.25, becomes 64 by 32 and starts at row 16.
  // The minimum of 1 keeps a very thin picture from vanishing.
  const int fw = std::max(1, int(float(sw) * scale)), fh = std::max(1, int(float(sh) * scale));
  const int ox = (w - fw) / 2, oy = (h - fh) / 2;
  px.assign(size_t(w) * size_t(h), 0u);
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      // Area average of the source texels under the target pixel, weighted
      // by their alpha so the clear surround does not darken the rim.
      const int x0 = x * sw / fw, x1 = std::max(x0 + 1, (x + 1) * sw / fw);
      const int y0 = y * sh / fh, y1 = std::max(y0 + 1, (y + 1) * sh / fh);
      float r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int sy = y0; sy < y1 && sy < sh; ++sy) {
        const uint8_t* row = src->Dib().Row(sy);
        for (int sx = x0; sx < x1 && sx < sw; ++sx, ++n) {
          const float t = float(alpha[size_t(sy) * size_t(sw) + size_t(sx)]);
          b += float(row[3 * sx]) * t;
          g += float(row[3 * sx + 1]) * t;
          r += float(row[3 * sx + 2]) * t;
          a += t;
        }
      }
      if (a <= 0.0f || n == 0) continue;
      // Colour is divided by the summed alpha but alpha by the texel count: one opaque red texel
      // beside a clear one gives pure red at alpha 128.
      float R = r / a, G = g / a, B = b / a;
      if (grey) {
        const float l = (R * 0.3f + G * 0.59f + B * 0.11f) * 0.55f;
        R = G = B = l;
      }
      const uint32_t A = uint32_t(Clamp255(a / float(n)));
      px[size_t(oy + y) * size_t(w) + size_t(ox + x)] =
          A << 24 | uint32_t(Clamp255(R)) << 16 | uint32_t(Clamp255(G)) << 8 | uint32_t(Clamp255(B));
    }
  return true;
}

void Compose(std::vector<uint32_t>& dst, int dw, int dh, const std::vector<uint32_t>& src, int sw, int sh, int x,
             int y) {
  for (int j = 0; j < sh; ++j)
    for (int i = 0; i < sw; ++i) {
      const int tx = x + i, ty = y + j;
      // Clipping is per pixel, so x and y may be negative or src may reach past dst.
      if (tx < 0 || ty < 0 || tx >= dw || ty >= dh) continue;
      const uint32_t s = src[size_t(j) * size_t(sw) + size_t(i)];
      uint32_t& d = dst[size_t(ty) * size_t(dw) + size_t(tx)];
      const float a = float(s >> 24) / 255.0f;
      if (a <= 0.0f) continue;
      // The larger alpha wins, so drawing a soft edge over an opaque pixel leaves it opaque.
      const uint32_t da = std::max(d >> 24, s >> 24);
      d = (Mix(d, s, a) & 0x00FFFFFFu) | da << 24;
    }
}

}  // namespace panelart
