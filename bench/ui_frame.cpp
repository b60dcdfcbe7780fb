// One user-interface frame at 1024 by 768 in 16 bits: a full-screen
// background, 150 sprites and 30 lines of text drawn through the element
// manager; and the cost of a text line drawn for the first time (glyphs
// rasterised) against the same line drawn again (glyphs from the cache).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/font/FontFace.h"
#include "scene/render/Draw2DTarget.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/sprite/SpriteSetWriter.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UITextField.h"

namespace {

constexpr int kW = 1024, kH = 768;

// Turns w * h ARGB pixels, stored row by row without padding, into the sprite set's image bytes.
std::vector<uint8_t> Encode(const std::vector<uint32_t>& px, int w, int h) {
  std::vector<uint8_t> out;
  EncodeSpriteImageArgb(px.data(), w, h, false, out);
  return out;
}

// Wraps one encoded image into a sprite with a single frame. The bytes are taken by value and
// moved along, so a caller passing a temporary pays for no copy of the pixel data.
SpriteDesc OneImageSprite(const std::string& name, std::vector<uint8_t> data, int x, int y) {
  SpriteDesc s;
  s.sName = name;
  SpriteFrameDesc f;
  SpriteImageDesc im;
  im.vData = std::move(data);
  im.iX = x;
  im.iY = y;
  f.vImages.push_back(std::move(im));
  // The bounds are worked out from the frame, so its image must already be in place.
  f.rBounds = GetFramePlacementBounds(f);
  s.vFrames.push_back(std::move(f));
  return s;
}

// The layout: a background of many colours (stored as a plain block) and
// five round 32 by 32 sprites with transparent corners (coded rows).
std::vector<uint8_t> BuildLayout() {
  std::vector<SpriteDesc> sprites;
  std::vector<uint32_t> bg(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t k = uint32_t(x * 7 + y * 13) % 200;
      // The product is taken before the mask, which clears the low three bits of each channel. For
      // k = 100 the product is 0x652DF4, the mask leaves 0x6028F0, and the stored pixel is
      // 0xFF6028F0.
      bg[size_t(y) * kW + x] = 0xFF000000u | (k * 0x010305u & 0xF8F8F8u);
    }
  sprites.push_back(OneImageSprite("Background", Encode(bg, kW, kH), 0, 0));
  for (int k = 0; k < 5; ++k) {
    std::vector<uint32_t> px(32 * 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // 15.5 is the middle of pixels 0 to 31, so the disc is symmetric. A corner pixel has a
        // squared distance of 480.5 against the limit of 225 and becomes 0, fully transparent.
        float dx = x - 15.5f, dy = y - 15.5f;
        bool inside = dx * dx + dy * dy < 15.0f * 15.0f;
        // The colour stays within 24 bits: at k = 4 and x = 31 it is 0xA0F140 + 0x7C = 0xA0F1BC,
        // so nothing carries into the alpha byte.
        px[size_t(y) * 32 + x] = inside ? 0xFF000000u | (0x203040u * (k + 1) + uint32_t(x * 4)) : 0;
      }
    sprites.push_back(OneImageSprite("Ball" + std::to_string(k), Encode(px, 32, 32), 0, 0));
  }
  return BuildSpriteSetFile(sprites);
}

// Holds everything one frame needs, built once outside the timed loop. The target points into the
// pixels vector, so that vector must not be resized, nor the fixture copied, while the target is
// in use.
struct CFrameFixture {
  CFrameFixture() : pixels(size_t(kW) * kH, 0) {
    // Set before the sprites are loaded, and equal to the depth given to the target below.
    SetUIPixelFormat(16);
    set.LoadFromMemory(BuildLayout(), "bench");
    manager.AddElement(new CUISprite(0, set.FindSprite("Background"), 0, 0));
    // Lays the balls out in 15 columns and 10 rows. The last, i = 149, lands at (934, 668) and its
    // 32 pixels end at (966, 700), so all of them lie fully on screen.
    for (int i = 0; i < 150; ++i)
      manager.AddElement(new CUISprite(0, set.FindSprite(("Ball" + std::to_string(i % 5)).c_str()), (i % 15) * 66 + 10,
                                       (i / 15) * 72 + 20));
    font = std::make_unique<CTrueTypeFont>("arial", 12, 0xBEA679, false, false, false, 0, 0, 0);
    auto* field = new CUITextField(1, font.get(), nullptr, 40, 40, 700, 40 + 30 * 14 + 13, false);
    // Matches the 30 lines appended next; the field's height allows 14 pixels for each plus 13
    // spare.
    field->SetLineCapacity(30);
    for (int i = 0; i < 30; ++i)
      field->AppendText(("Line " + std::to_string(i) + ": Marcus the Thracian wins 1200g in the pit\n").c_str());
    manager.AddElement(field);
    target.pPixels = reinterpret_cast<uint8_t*>(pixels.data());
    target.uWidth = kW;
    target.uHeight = kH;
    // The pitch is in bytes, and a 16-bit pixel takes two: 2,048 for a row of 1,024.
    target.iPitch = 2 * kW;
    target.uBitsPerPixel = 16;
  }
  std::vector<uint16_t> pixels;
  CUISpriteSet set;
  CUIManager manager;
  std::unique_ptr<CTrueTypeFont> font;
  Draw2DTarget target;
};

void BM_UIFrame1024x768(benchmark::State& state) {
  CFrameFixture fx;
  for (auto _ : state) {
    fx.manager.Update(33.0f);
    fx.manager.Draw(fx.target, 0, 0);
    benchmark::DoNotOptimize(fx.pixels.data());
    benchmark::ClobberMemory();
  }
  // A 0 marks a run whose font found no face; its time should not be compared with a run that has
  // one.
  state.counters["has_font"] = fx.font->HasFace() ? 1 : 0;
}
BENCHMARK(BM_UIFrame1024x768)->Unit(benchmark::kMillisecond);

const char* const kLine = "The crowd roars as Varro lifts his shield";

// Times one line of text in both modes. They differ only in whether the face's glyph cache is
// emptied before each draw.
void TextLine(benchmark::State& state, bool cold) {
  std::vector<uint16_t> pixels(size_t(kW) * 64, 0);
  Draw2DTarget t;
  t.pPixels = reinterpret_cast<uint8_t*>(pixels.data());
  t.uWidth = kW;
  t.uHeight = 64;
  t.iPitch = 2 * kW;
  t.uBitsPerPixel = 16;
  CTrueTypeFont font("arial", 14, 0xFFFFFF, true, false, true, 0, 0, 0);
  // Checked before GetFace() is used. Leaving here reports the benchmark as skipped instead of
  // timing a draw without glyphs.
  if (!font.HasFace()) {
    state.SkipWithError("no font files installed");
    return;
  }
  // An untimed draw first, so that the cached mode finds its glyphs ready from the first iteration
  // on.
  font.DrawTextEx(t, 10, 10, kLine, ImageRect{0, 0, kW, 64}, -1);
  for (auto _ : state) {
    if (cold) {
      // Emptying the cache is kept off the clock. Pausing has a small cost of its own, which
      // weighs on the cold figure but not on the cached one.
      state.PauseTiming();
      font.GetFace()->ClearGlyphCache();
      state.ResumeTiming();
    }
    font.DrawTextEx(t, 10, 10, kLine, ImageRect{0, 0, kW, 64}, -1);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void BM_TextLineFirstDraw(benchmark::State& state) { TextLine(state, true); }
void BM_TextLineCachedDraw(benchmark::State& state) { TextLine(state, false); }
BENCHMARK(BM_TextLineFirstDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLineCachedDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
