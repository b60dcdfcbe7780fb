/*
 * Builds opaque square textures from a hash alone, with no shared state, so the same arguments
 * give the same pixels. A hash gives each lattice point a fixed value, Noise blends the four
 * points round a position, and MakeTexture turns that noise into a brightness and a pattern weight
 * for each texel. Mix then joins the two colours by that weight. TileNoise lends the same noise to
 * other code.
 */
#include "tools/gendata/Textures.h"

#include <algorithm>
#include <cmath>

namespace gendata {

namespace {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float Lattice(uint32_t x, uint32_t y, uint32_t seed) { return float(Hash(x, y, seed) & 0xffff) / 65535.0f; }

// Smooth value noise that wraps at period, so textures tile.
float Noise(float x, float y, uint32_t period, uint32_t seed) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - float(ix), fy = y - float(iy);
  auto at = [&](int a, int b) {
    // In C++ % keeps the dividend's sign, so the period is added and reduced again: with period 8,
    // -1 gives -1, then 7. The period must not be 0.
    return Lattice(uint32_t((a % int(period) + int(period)) % int(period)),
                   uint32_t((b % int(period) + int(period)) % int(period)), seed);
  };
  // The eased weights have zero slope at the lattice points, which hides creases between cells.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
  float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

uint32_t Mix(uint32_t a, uint32_t b, float t, float shade) {
  t = std::clamp(t, 0.0f, 1.0f);
  uint32_t out = 0xff000000u;
  for (int s = 0; s < 24; s += 8) {
    float ca = float((a >> s) & 0xff), cb = float((b >> s) & 0xff);
    float c = (ca + (cb - ca) * t) * shade;
    // Clamped before the shift, or a channel brightened past 255 would spill into its neighbour.
    out |= uint32_t(std::clamp(c, 0.0f, 255.0f)) << s;
  }
  return out;
}

}  // namespace

// Period 0 would divide by zero; 1 gives a constant value instead.
float TileNoise(float x, float y, uint32_t period, uint32_t seed) { return Noise(x, y, period ? period : 1, seed); }

MeshDescription::Texture MakeTexture(const std::string& name, uint32_t size, Pattern pattern, uint32_t base,
                                     uint32_t accent, float grain, uint32_t seed) {
  MeshDescription::Texture t;
  t.sName = name;
  t.uWidth = t.uHeight = size;
  t.uColor = base;
  t.vPixels.resize(size_t(size) * size);
  const float inv = 1.0f / float(size);
  for (uint32_t y = 0; y < size; ++y)
    for (uint32_t x = 0; x < size; ++x) {
      float u = float(x) * inv, v = float(y) * inv;
      // Each octave's period equals its frequency, so the right edge meets the left. The weights
      // sum to 1, keeping n in 0..1; a grain of 0.4 thus gives a shade of 0.8 to 1.2.
      float n = 0.6f * Noise(u * 8, v * 8, 8, seed) + 0.4f * Noise(u * 32, v * 32, 32, seed + 1);
      float shade = 1.0f + (n - 0.5f) * grain;
      float mixT = 0.0f;
      switch (pattern) {
        case Pattern::kNoise:
          mixT = Noise(u * 4, v * 4, 4, seed + 2) * 0.5f;
          break;
        case Pattern::kBricks: {
          float row = v * 8;
          // Odd rows shift by half a brick; eight rows, an even count, keep the bond intact across
          // tiles.
          float off = (int(row) % 2) ? 0.5f : 0.0f;
          float col = u * 4 + off;
          float fr = row - std::floor(row), fc = col - std::floor(col);
          mixT = (fr < 0.08f || fc < 0.04f) ? 1.0f : 0.0f;
          break;
        }
        case Pattern::kPlanks: {
          float col = u * 4;
          float fc = col - std::floor(col);
          mixT = fc < 0.05f ? 1.0f : Noise(u * 4, v * 32, 32, seed + 3) * 0.6f;
          break;
        }
        case Pattern::kStripes:
          mixT = (int(v * 8) % 2) ? 1.0f : 0.0f;
          break;
        case Pattern::kSkyRamp:
          // v = 0 at the zenith, 1 at the horizon; faint cloud streaks.
          mixT = v * v;
          // Replaces the common shade; this noise wraps in u but not in v.
          shade = 1.0f + (Noise(u * 16, v * 4, 16, seed) - 0.5f) * grain;
          break;
        case Pattern::kRings: {
          float dx = u - 0.5f, dy = v - 0.5f;
          float r = std::sqrt(dx * dx + dy * dy) * 2;
          mixT = (r > 0.8f && r < 0.95f) || r < 0.15f ? 1.0f : 0.0f;
          break;
        }
      }
      t.vPixels[size_t(y) * size + x] = Mix(base, accent, mixT, shade);
    }
  return t;
}

}  // namespace gendata
