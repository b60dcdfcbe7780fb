// A label as the screens get it: drawn by spritepack, stored in a sprite
// set, loaded by the game's reader and blitted into the back buffer. Every
// pixel of it must lie between the text colour and the background, channel
// by channel (one step of the target's channel depth of slack): a palette in
// the wrong 5-5-5/5-6-5 form, or an edge keyed against the wrong colour,
// shows up as speckle outside that range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "scene/render/Draw2DTarget.h"
#include "tools/spritepack/GeneratedImages.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/SpriteLayout.h"
#include "ui/toolkit/sprite/SpriteSetWriter.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

namespace {

constexpr uint32_t kText = 0xF0DCA8, kBack = 0x3A4358;
constexpr int kW = 160, kH = 60;

// A button label blended onto its own background, and a bare label (its
// edges carried as alpha) over a fill of the same background.
const char* kLayout =
    "sprite Label\n"
    "frame\n"
    "image fill=160x60 color=FF3A4358 at=0,0\n"
    "image text=\"Instant Action\" size=16 bold color=FFF0DCA8 bg=FF3A4358 width=150 align=center at=5,4\n"
    "image text=\"Weapons\" size=16 bold color=FFF0DCA8 width=150 align=center at=5,32\n";

std::vector<uint8_t> BuildLabelSet() {
  GeneratedLayout generated;
  EXPECT_TRUE(ExpandGeneratedImages(kLayout, generated)) << generated.sError;
  SpriteLayoutResult layout;
  EXPECT_TRUE(ParseSpriteLayout(generated.sText, "", layout)) << layout.sError;
  PlaceGeneratedImages(generated, layout.vSprites);
  return BuildSpriteSetFile(layout.vSprites);
}

struct Rgb {
  int r, g, b;
};

// Channels in the target's own units (5 or 6 bits for 2-byte pixels, the
// top 5 bits of each byte for 32-bit ones, which the spans write), and
// the colour 0xRRGGBB in the same units.
struct Format {
  int bits;
  int redBits, greenBits, blueBits;
  Rgb Read(const uint8_t* p) const {
    if (bits == 32) return {p[2] >> 3, p[1] >> 3, p[0] >> 3};
    uint16_t v;
    std::memcpy(&v, p, 2);
    if (bits == 16) return {v >> 11, (v >> 5) & 63, v & 31};
    return {(v >> 10) & 31, (v >> 5) & 31, v & 31};
  }
  Rgb Of(uint32_t c) const {
    return {int((c >> 16) & 0xFF) >> (8 - redBits), int((c >> 8) & 0xFF) >> (8 - greenBits),
            int(c & 0xFF) >> (8 - blueBits)};
  }
};

bool Between(int v, int a, int b) { return v >= std::min(a, b) - 1 && v <= std::max(a, b) + 1; }

TEST(LayoutText, LabelEdgesBlendBetweenTextAndBackground) {
  const std::vector<uint8_t> file = BuildLabelSet();
  // The 32-bit case draws with the interface left at 5-6-5, as a front end
  // that started on a 16-bit mode leaves it: the palette must still come out
  // in the form the 32-bit spans read.
  for (const Format f : {Format{16, 5, 6, 5}, Format{15, 5, 5, 5}, Format{32, 5, 5, 5}}) {
    SCOPED_TRACE("target bits " + std::to_string(f.bits));
    SetUIPixelFormat(f.bits == 15 ? 15 : 16);
    CUISpriteSet set;
    ASSERT_TRUE(set.LoadFromMemory(file, "label.bin"));
    CSpriteAnimPlayer* label = set.FindSprite("Label");
    ASSERT_NE(label, nullptr);
    const int bytes = f.bits == 32 ? 4 : 2;
    std::vector<uint8_t> pixels(size_t(kW) * kH * size_t(bytes), 0);
    Draw2DTarget target;
    target.pPixels = pixels.data();
    target.uWidth = kW;
    target.uHeight = kH;
    target.iPitch = kW * bytes;
    target.uBitsPerPixel = uint32_t(f.bits);
    label->Draw(target, 0, 0, false);

    const Rgb text = f.Of(kText), back = f.Of(kBack);
    int outside = 0, textPixels = 0, edges = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Rgb c = f.Read(pixels.data() + (size_t(y) * kW + size_t(x)) * size_t(bytes));
        if (!Between(c.r, text.r, back.r) || !Between(c.g, text.g, back.g) || !Between(c.b, text.b, back.b)) {
          if (outside++ < 5)
            ADD_FAILURE() << "pixel " << x << "," << y << " is " << c.r << "," << c.g << "," << c.b
                          << ", outside text " << text.r << "," << text.g << "," << text.b << " .. background "
                          << back.r << "," << back.g << "," << back.b;
          continue;
        }
        const bool isText = std::abs(c.r - text.r) <= 1 && std::abs(c.g - text.g) <= 1 && std::abs(c.b - text.b) <= 1;
        const bool isBack = std::abs(c.r - back.r) <= 1 && std::abs(c.g - back.g) <= 1 && std::abs(c.b - back.b) <= 1;
        textPixels += isText;
        edges += !isText && !isBack;
      }
    EXPECT_EQ(outside, 0);
    // Both lines were drawn, and their edges are blends rather than a hard
    // cut between the two colours.
    EXPECT_GT(textPixels, 200);
    EXPECT_GT(edges, 100);
  }
  SetUIPixelFormat(15);
}

// What the generator tells of each frame it painted, for the checks of
// the screens' arrangement: every picture's kind, box and frame flags, a
// label line by line as the box of its glyphs, the pictures beneath
// included, and a sprite whose name came before left out as the sprite set
// leaves it unfound.
TEST(LayoutText, FramesListWhatTheyShow) {
  const char* layout =
      "sprite Box\n"
      "frame\n"
      "image panel=100x40 color=FF3A4358 edge=FFBEA679 at=10,20\n"
      "image panel=50x10 color=80101018 at=0,0\n"
      "image text=\"Top\\nBottom line\" size=12 bold color=FFF0DCA8 width=90 align=center at=15,22\n"
      "image frame=20x20 color=FFBEA679 at=5,5\n"
      "image frame=20x20 color=00000000 at=5,5\n"
      "frame\n"
      "image panel=30x20 color=FF3A4358 beneath at=0,0\n"
      "image text=\"Go\" size=12 color=FFF0DCA8 bg=panel width=30 height=20 at=0,0\n"
      "image art=nowhere fit=16x16 alt=\"x\" at=40,0\n"
      "sprite box\n"
      "frame\n"
      "image panel=5x5 at=0,0\n";
  GeneratedLayout generated;
  ASSERT_TRUE(ExpandGeneratedImages(layout, generated)) << generated.sError;
  ASSERT_EQ(generated.pictures.size(), 1u) << "a repeated name keeps its first sprite";
  const auto& frames = generated.pictures.at("Box");
  ASSERT_EQ(frames.size(), 2u);
  using K = LayoutPicture::Kind;
  const std::vector<LayoutPicture>& first = frames[0];
  ASSERT_EQ(first.size(), 5u) << "two panels, two lines, one outline (the clear one left out)";
  EXPECT_EQ(first[0].eKind, K::kPanel);
  EXPECT_EQ(first[0].rBox.left, 10);
  EXPECT_EQ(first[0].rBox.top, 20);
  EXPECT_EQ(first[0].rBox.right, 109);
  EXPECT_EQ(first[0].rBox.bottom, 59);
  EXPECT_TRUE(first[0].bRim && first[0].bOpaque);
  EXPECT_FALSE(first[1].bRim || first[1].bOpaque) << "edgeless and see-through";
  ASSERT_EQ(first[2].eKind, K::kText);
  ASSERT_EQ(first[3].eKind, K::kText);
  EXPECT_EQ(first[2].sText, "Top");
  EXPECT_EQ(first[3].sText, "Bottom line");
  // Each line's glyphs, centred in the label, the second under the first.
  for (const LayoutPicture* l : {&first[2], &first[3]}) {
    EXPECT_GT(l->rBox.left, 15);
    EXPECT_LT(l->rBox.right, 15 + 90);
    EXPECT_GE(l->rBox.top, 22);
  }
  EXPECT_GT(first[3].rBox.right - first[3].rBox.left, first[2].rBox.right - first[2].rBox.left);
  EXPECT_GT(first[3].rBox.top, first[2].rBox.bottom);
  EXPECT_EQ(first[4].eKind, K::kPanel);
  EXPECT_TRUE(first[4].bRim);
  EXPECT_FALSE(first[4].bOpaque) << "an outline hides nothing";
  const std::vector<LayoutPicture>& second = frames[1];
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0].eKind, K::kPanel) << "the panel beneath the label";
  EXPECT_EQ(second[1].eKind, K::kText);
  EXPECT_EQ(second[1].sText, "Go");
  EXPECT_EQ(second[2].eKind, K::kPicture) << "a baked picture, its stand-in text when it is missing";
  EXPECT_EQ(second[2].rBox.left, 40);
  EXPECT_EQ(second[2].rBox.right, 55);
}

}  // namespace
