// Combat text and health bars as the game's OpenGL device draws them over
// wounded fighters: the generator's glyph and bar sheets, written where the
// game looks for them and loaded through a resource cache as the game loads
// them, drawn by the fighters' own drawing, and read back by pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/resource/ResourceCache.h"
#include "device/d3d/D3DRasterizer.h"
#include "game/fighters/combat/FloatingText.h"
#include "game/fighters/render/FighterTextures.h"
#include "game/fighters/render/SarvokPresentation.h"
#include "game/match/audience/CrowdBakeDevice.h"
#include "platform/window/PlatformWindow.h"
#include "scene/texture/TextureResource.h"
#include "support/BakeDisplay.h"
#include "support/CombatTestWorld.h"
#include "support/RenderManagerAccess.h"
#include "support/TempDir.h"
#include "tools/gendata/Sprites.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640, kHeight = 480;
// Sand, as the arena floor behind the marks.
constexpr uint32_t kGround = 0xFFC0A878u;

struct Rgb {
  int r = 0, g = 0, b = 0;
};
bool IsRed(const Rgb& c) { return c.r > 150 && c.g < 100 && c.b < 100; }
bool IsBlue(const Rgb& c) { return c.b > 150 && c.r < 120 && c.g < 150; }
bool IsDark(const Rgb& c) { return c.r < 60 && c.g < 60 && c.b < 60; }
bool IsGround(const Rgb& c) {
  return std::abs(c.r - 0xC0) < 24 && std::abs(c.g - 0xA8) < 24 && std::abs(c.b - 0x78) < 24;
}

struct Point {
  float x = 0, y = 0;
};
Point Lerp(const Point& a, const Point& b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// One queued billboard of a sheet: its corners on the screen in the order
// +A+B, -A+B, +A-B, -A-B (A the quad's right axis, B its up axis).
struct Quad {
  Point corner[4];
  float depth[4];  // 1 / rhw
  // The screen point of (x, y) on the quad, 0..1 from its -A edge to its
  // +A edge and from its +B edge to its -B edge: the world's parallelogram
  // through the perspective.
  Point At(float x, float y) const {
    const float w[4] = {x * (1 - y), (1 - x) * (1 - y), x * y, (1 - x) * y};
    float sx = 0, sy = 0, sw = 0;
    for (int k = 0; k < 4; ++k) {
      sx += w[k] * depth[k] * corner[k].x, sy += w[k] * depth[k] * corner[k].y;
      sw += w[k] * depth[k];
    }
    return {sx / sw, sy / sw};
  }
};

// A drawn frame read back from the back buffer.
struct Frame {
  std::vector<Rgb> pixels;
  Rgb At(const Point& p) const {
    const int x = std::clamp(int(p.x), 0, kWidth - 1), y = std::clamp(int(p.y), 0, kHeight - 1);
    return pixels[size_t(y) * kWidth + size_t(x)];
  }
};

// The marks one fighter queued in a frame.
struct Marks {
  std::vector<Quad> text, bar;
};

class CombatMarksOnOpenGl : public combattest::CombatWorldTest {
public:
  void SetUp() override {
    CombatWorldTest::SetUp();
    // A window of the frame's size on the private display, which the
    // device then draws in.
    const std::string& name = CPrivateDisplay::Get().Name();
    if (name.empty()) GTEST_SKIP() << "no display for OpenGL";
    ::setenv("DISPLAY", name.c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
    if (plat::HasMainWindow()) plat::DestroyMainWindow();
    plat::CreateMainWindow("combat marks", kWidth, kHeight);
    if (!display.OpenGl(device)) GTEST_SKIP() << "no OpenGL on the display";
    InstallSarvokPresentation();
    RegisterTextureResourceTypes();
    previous = fs::current_path();
    fs::current_path(dir.Path());
    for (const gendata::TextureFile& f : gendata::TextureFiles())
      if ("data/" + f.sPath == FighterTextures::kHealthBar || "data/" + f.sPath == kFloatingTextTexture)
        dir.Write("data/" + f.sPath, gendata::EncodeTarga(gendata::MakeSprite(f.sPath, f.recipe)));
    cache = std::make_unique<CResourceCache>();
    world->SetResourceCache(cache.get());
    FighterTextures::LoadSelectionTextures(cache.get());
    ASSERT_NE(FighterTextures::Get().pHealthBar, nullptr);
    ASSERT_NE(FighterTextures::Get().pHitGlyphs, nullptr);
  }
  void TearDown() override {
    FighterTextures::Edit() = FighterTextures::Shared{};
    RemoveSarvokPresentation();
    CombatWorldTest::TearDown();
    // The textures leave the device before it closes.
    cache.reset();
    device.Close();
    if (plat::HasMainWindow()) plat::DestroyMainWindow();
    if (!previous.empty()) fs::current_path(previous);
  }

  // A fighter of the team standing at the point, facing -x, with the
  // given part of its health lost.
  CSarvokAvatar* Wounded(int team, const TVector3& at, float lost) {
    CSarvokAvatar* f = AddFighter(team, at, 3.14159265f, false, true);
    f->fDamage = lost * f->fMaxDamage;
    return f;
  }
  // A strike on the fighter that missed (or was dodged), its label risen
  // for 0.7 s: clear above the bar also as seen from above, and still
  // near opaque.
  void Miss(CSarvokAvatar* f, bool dodged) {
    PendingHit h;
    h.iTargetId = f->GetObjectId();
    h.bLanded = false;
    h.bDefended = dodged;
    f->ReceiveHit(h, false);
    ASSERT_FALSE(f->vFloatingTexts.empty());
    f->vFloatingTexts.back()->Update(0.7f);
  }

  // The fighters drawn from the eye toward the point, on the sand; what
  // each queued with the two sheets, and the frame.
  Frame Draw(const TVector3& eye, const TVector3& at, const std::vector<CSarvokAvatar*>& fighters,
             std::vector<Marks>& marks) {
    CRenderManager& rm = device.GetRenderManager();
    CameraView camera;
    camera.near = 0.1f;
    camera.far = 100.0f;
    camera.view = TTransform::Identity();
    camera.view.origin = eye;
    camera.view.LookAtWithUp(at, TVector3(0, 0, 1));
    camera.SetFov(0.7f);
    camera.SetAspect(float(kWidth) / float(kHeight));
    rm.SetCamera(camera, nullptr);
    Frame frame;
    marks.assign(fighters.size(), {});
    if (!rm.BeginScene(nullptr, nullptr, true)) return frame;
    rm.Clear(true, true, TColor(kGround));
    const FighterTextures::Shared& sheets = FighterTextures::Get();
    for (size_t i = 0; i < fighters.size(); ++i) {
      const size_t before = RM::Deferred(rm).size();
      fighters[i]->Render(&rm);
      const auto& verts = RM::DeferredVertices(rm);
      for (size_t d = before; d < RM::Deferred(rm).size(); ++d) {
        const DeferredPrimitive& p = RM::Deferred(rm)[d];
        if (p.uKind != DeferredKind::Quad || (p.pTexture1 != sheets.pHealthBar && p.pTexture1 != sheets.pHitGlyphs))
          continue;
        Quad q;
        for (int k = 0; k < 4; ++k) {
          const TLVertex& t = verts[size_t(p.iB + k)];
          q.corner[k] = {t.sx, t.sy};
          q.depth[k] = 1.0f / t.rhw;
        }
        (p.pTexture1 == sheets.pHealthBar ? marks[i].bar : marks[i].text).push_back(q);
      }
    }
    rm.FlushSortedPrimitives();
    rm.EndScene();
    CD3DRasterizer& r = *device.GetRasterizer();
    SurfaceDesc* d = r.LockBackBuffer();
    if (!d) return frame;
    EXPECT_EQ(d->uBytesPerPixel, 4u);
    if (d->uBytesPerPixel == 4 && d->uWidth >= uint32_t(kWidth) && d->uHeight >= uint32_t(kHeight)) {
      frame.pixels.resize(size_t(kWidth) * kHeight);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const uint8_t* p = d->pPixels + size_t(y) * size_t(d->iPitch) + size_t(x) * 4;
          frame.pixels[size_t(y) * kWidth + size_t(x)] = {p[2], p[1], p[0]};
        }
    }
    r.UnlockBackBuffer();
    return frame;
  }

  CBakeDisplayScope display;
  CCrowdBakeDevice device;
  CTempDir dir;
  fs::path previous;
  std::unique_ptr<CResourceCache> cache;
};

// How well the label's quad on the screen shows the text in red, read left
// to right and top to bottom on the screen: of the points where the font
// inks, the part drawn red, and of the points where it does not, the part
// not red. Points within 1.5 pixels of a glyph's edge are left out.
struct Reading {
  float fInk = 0, fClear = 0;
};
Reading Read(const Frame& frame, const Quad& q, const char* text) {
  const float w = std::hypot(q.corner[0].x - q.corner[1].x, q.corner[0].y - q.corner[1].y);
  const float h = std::hypot(q.corner[1].x - q.corner[3].x, q.corner[1].y - q.corner[3].y);
  const float ex = 1.5f / std::max(w, 1.0f), ey = 1.5f / std::max(h, 1.0f);
  int ink = 0, inkRed = 0, clear = 0, clearPlain = 0;
  constexpr int kAcross = 160, kDown = 40;
  for (int j = 0; j < kDown; ++j)
    for (int i = 0; i < kAcross; ++i) {
      const float x = (float(i) + 0.5f) / kAcross, y = (float(j) + 0.5f) / kDown;
      const bool inked = gendata::TextInk(text, x, y);
      bool edge = false;
      for (float dx : {-ex, ex})
        for (float dy : {-ey, ey}) edge = edge || gendata::TextInk(text, x + dx, y + dy) != inked;
      if (edge) continue;
      const bool red = IsRed(frame.At(q.At(x, y)));
      if (inked)
        ++ink, inkRed += red;
      else
        ++clear, clearPlain += !red;
    }
  Reading r;
  r.fInk = ink ? float(inkRed) / float(ink) : 0.0f;
  r.fClear = clear ? float(clearPlain) / float(clear) : 0.0f;
  return r;
}

// The screen axes of a label: its right axis to the right on the screen,
// its up axis up.
void ExpectUprightAxes(const Quad& q) {
  EXPECT_GT(q.corner[0].x, q.corner[1].x);
  EXPECT_GT(q.corner[2].x, q.corner[3].x);
  EXPECT_LT(q.corner[0].y, q.corner[2].y);
  EXPECT_LT(q.corner[1].y, q.corner[3].y);
}

// Along the middle row of the bar, from its left end: where the team's
// colour ends, as a part of the frame's length, and whether the frame's
// outline shows at the right end and the sand through its empty part.
struct BarReading {
  float fFillEnd = 0;
  bool bOutline = false, bEmptyClear = false;
  int iWrongColour = 0;
};
BarReading ReadBar(const Frame& frame, const Quad& frameQuad, bool (*teamColour)(const Rgb&), float health) {
  // The frame's +A edge is the left end (the camera's left axis).
  const Point left = Lerp(frameQuad.corner[0], frameQuad.corner[2], 0.5f);
  const Point right = Lerp(frameQuad.corner[1], frameQuad.corner[3], 0.5f);
  const float length = right.x - left.x;
  BarReading b;
  int last = -1;
  const int n = int(length);
  for (int i = 0; i < n; ++i) {
    const float s = (float(i) + 0.5f) / float(n);
    const Rgb c = frame.At(Lerp(left, right, s));
    if (teamColour(c)) {
      last = i;
      if (s > health + 2.0f / length) ++b.iWrongColour;
    } else if (s > 0.06f && s < health - 2.0f / length) {
      ++b.iWrongColour;  // a gap in the fill
    }
  }
  b.fFillEnd = float(last + 1) / float(n);
  b.bOutline = IsDark(frame.At(Lerp(left, right, 0.99f)));
  b.bEmptyClear = health > 0.9f || IsGround(frame.At(Lerp(left, right, 0.5f * (health + 0.97f))));
  return b;
}

TEST_F(CombatMarksOnOpenGl, TheBarsFillIsAsLongAsItsHealthInItsTeamsColour) {
  CSarvokAvatar* mine = Wounded(1, {0, 0.6f, 0}, 0.35f);
  CSarvokAvatar* theirs = Wounded(2, {0, -0.6f, 0}, 0.7f);
  std::vector<Marks> marks;
  const Frame frame = Draw({-3.2f, 0, 2.4f}, {0, 0, 2.4f}, {mine, theirs}, marks);
  ASSERT_FALSE(frame.pixels.empty());
  struct Case {
    const char* name;
    bool (*colour)(const Rgb&);
    float health;
  } cases[] = {{"the player's", IsBlue, 0.65f}, {"the enemy's", IsRed, 0.3f}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_EQ(marks[i].bar.size(), 2u);
    const Quad& frameQuad = marks[i].bar[0];
    ASSERT_GT(frameQuad.corner[1].x - frameQuad.corner[0].x, 80.0f) << "the bar is too small to read";
    const BarReading b = ReadBar(frame, frameQuad, cases[i].colour, cases[i].health);
    EXPECT_NEAR(b.fFillEnd, cases[i].health, 0.03f);
    EXPECT_EQ(b.iWrongColour, 0);
    EXPECT_TRUE(b.bOutline) << "no frame at the bar's right end";
    EXPECT_TRUE(b.bEmptyClear) << "the lost health does not show as empty";
  }
  // A full bar shows its colour end to end inside the frame's outline.
  mine->fDamage = 0.0f;
  const Frame full = Draw({-3.2f, 0, 2.4f}, {0, 0, 2.4f}, {mine}, marks);
  ASSERT_EQ(marks[0].bar.size(), 2u);
  const BarReading b = ReadBar(full, marks[0].bar[0], IsBlue, 1.0f);
  EXPECT_NEAR(b.fFillEnd, 0.97f, 0.03f);
  EXPECT_TRUE(b.bOutline);
}

// "MISS" over one fighter and "DODGE" over the other read the right way
// up and left to right from in front, from behind, from the steep match
// camera's height and from aside.
TEST_F(CombatMarksOnOpenGl, LabelsReadTheRightWayUpFromEveryAngle) {
  CSarvokAvatar* missed = Wounded(2, {0, 0.6f, 0}, 0.2f);
  CSarvokAvatar* dodged = Wounded(1, {0, -0.6f, 0}, 0.2f);
  Miss(missed, false);
  Miss(dodged, true);
  const TVector3 centre(0, 0, 2.7f);
  struct View {
    const char* name;
    TVector3 eye;
  } views[] = {{"in front", {-4.0f, 0, 2.8f}},
               {"behind", {4.0f, 0, 2.6f}},
               {"from above", {-2.2f, 0, 6.2f}},
               {"aside", {-2.9f, -2.9f, 3.4f}}};
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    std::vector<Marks> marks;
    const Frame frame = Draw(v.eye, centre, {missed, dodged}, marks);
    ASSERT_FALSE(frame.pixels.empty());
    const char* labels[2] = {"MISS", "DODGE"};
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(labels[i]);
      ASSERT_EQ(marks[i].text.size(), 1u);
      const Quad& q = marks[i].text[0];
      ExpectUprightAxes(q);
      const Reading r = Read(frame, q, labels[i]);
      EXPECT_GT(r.fInk, 0.9f);
      EXPECT_GT(r.fClear, 0.9f);
    }
  }
}

}  // namespace
