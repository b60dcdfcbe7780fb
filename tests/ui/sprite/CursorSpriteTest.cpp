// Our cursor layout played through the device's cursor contract.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "device/cursor/SoftwareCursor.h"
#include "scene/render/Draw2DTarget.h"
#include "ui/toolkit/sprite/CursorSprite.h"
#include "ui/toolkit/sprite/SpriteLayout.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"

namespace {
// Turns the text description into a set without a binary file on disk: the parsed sprites are
// built into file bytes in memory and loaded from there. A parse error is reported as a test
// failure with its message, and a null result means that either step failed.
std::unique_ptr<CUISpriteSet> LoadLayout(const std::string& folder, const std::string& file) {
  std::ifstream in(folder + "/" + file);
  std::stringstream text;
  text << in.rdbuf();
  SpriteLayoutResult r;
  if (!ParseSpriteLayout(text.str(), folder, r)) {
    ADD_FAILURE() << r.sError;
    return nullptr;
  }
  auto set = std::make_unique<CUISpriteSet>();
  if (!set->LoadFromMemory(BuildSpriteSetFile(r.vSprites), "mousecursor")) return nullptr;
  return set;
}
}  // namespace

TEST(CursorSprite, OurLayoutPlaysAsTheCursor) {
  SetUIPixelFormat(32);
  // The variable names the source root when the tests run from another directory; without it the
  // current directory has to be the root.
  const char* source = std::getenv("SARVOK_SOURCE_DIR");
  auto set = LoadLayout(std::string(source ? source : ".") + "/content/layouts/ui/global", "mousecursor.txt");
  ASSERT_NE(set, nullptr);
  // The sprite takes over the set, so the local pointer is null from here on.
  std::unique_ptr<CUICursorSprite> sprite(CUICursorSprite::CreateFromSet(std::move(set)));
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->IsVisible());
  EXPECT_EQ(sprite->GetWidth(), 13);
  EXPECT_EQ(sprite->GetHeight(), 17);
  EXPECT_EQ(sprite->GetImageX(), 0);  // the tip is the hot spot
  EXPECT_EQ(sprite->GetImageY(), 0);
  std::vector<uint32_t> pixels(32 * 32, 0xFF000080u);
  Draw2DTarget target;
  target.pPixels = reinterpret_cast<uint8_t*>(pixels.data());
  target.uWidth = target.uHeight = 32;
  // The pitch is in bytes, four for each pixel.
  target.iPitch = 32 * 4;
  target.uBitsPerPixel = 32;
  sprite->DrawImageAt(target, 4, 5);
  // The background has 0x80 in its low byte, so a value under 0x20 proves that something was drawn
  // here.
  EXPECT_LT(pixels[5 * 32 + 4] & 0xFF, 0x20u);               // outline at the tip
  // Compares the three colour channels with a tolerance of 8 each and leaves alpha out.
  auto near = [](uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(int(a >> s & 255) - int(b >> s & 255)) > 8) return false;
    return true;
  };
  EXPECT_TRUE(near(pixels[(5 + 6) * 32 + 4 + 2], 0xF4EEDCu));  // body
  EXPECT_EQ(pixels[5 * 32 + 4 + 5], 0xFF000080u);            // right of the tip stays clear
  // The second frame shades the body differently.
  sprite->Advance(650.0f);
  sprite->DrawImageAt(target, 4, 5);
  EXPECT_TRUE(near(pixels[(5 + 6) * 32 + 4 + 2], 0xE8D9A8u));
  EXPECT_FALSE(CUICursorSprite::Create("no/such/file.bin"));
  SetUIPixelFormat(15);
}

TEST(CursorSprite, TheRegisteredFactoryFeedsTheDeviceCursor) {
  RegisterCursorSprites();
  EXPECT_NE(GetCursorServices().pfnCreateSprite, nullptr);
  // A file that cannot be loaded leaves the device cursor without an image.
  CSoftwareCursor missing("no/such/file.bin");
  EXPECT_FALSE(missing.HasImage());
  // The services are shared by the whole process, so the registration is undone for later tests.
  GetCursorServices() = CursorServices();
}
