// The first seconds of a season's match as a player meets them, on the real
// window: Start on the team selection loads the arena behind the loading
// screen, whose bar grows as the load goes on; the HUD comes with the
// arena's first frame, not over the loading screen; the opening fly-over
// shows the arena with the one pointer on it. And the maker's logo, left
// alone, plays its sound and stays up while it sounds.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/SoundFile.h"
#include "audio/SoundMan.h"
#include "core/resource/ResourceCache.h"
#include "device/cursor/SoftwareCursor.h"
#include "game/match/RootGameLogic.h"
#include "game/match/level/LevelHooks.h"
#include "game/match/team/TeamSpawn.h"
#include "objects/camera/MeshAnimatedCam.h"
#include "screens/frontend/SplashScreen.h"
#include "spatial/octree/Octree.h"
#include "support/ScreenshotCompare.h"
#include "support/SeasonScreens.h"

namespace {

// Screenshots asked for from inside the level load, at the presents of its
// first and of its late progress steps: the loader hooks are wrapped, the
// program's own ones still run.
LevelLoaderHooks gProgramHooks;
bool gWrapped = false;
std::string gFirstStepShot, gLateStepShot;

void ShotAtNextPresent(const std::string& file) {
  if (CD3DRasterizer* r = GetD3DRasterizer()) r->SetScreenshotFileName(file.c_str());
}
void DisplayModeThenShot() {
  if (gProgramHooks.pfnSetGameDisplayMode) gProgramHooks.pfnSetGameDisplayMode();
  ShotAtNextPresent(gFirstStepShot);
}
void ScriptsThenShot(const char* file) {
  if (gProgramHooks.pfnLoadScriptLibrary) gProgramHooks.pfnLoadScriptLibrary(file);
  ShotAtNextPresent(gLateStepShot);
}

bool Near(const uint8_t* p, int r, int g, int b, int tolerance) {
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

// The loading bar's length: the longest row of its fill colour.
int BarLength(const Shot& s) {
  int longest = 0;
  for (int y = 0; y < s.iHeight; ++y)
    for (int x = 0, run = 0; x < s.iWidth; ++x) {
      run = Near(&s.vRgb[(size_t(y) * size_t(s.iWidth) + size_t(x)) * 3], 0xB0, 0x40, 0x2C, 20) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  return longest;
}

// Pixels brighter than the loading screen's black in a corner rectangle.
int LitPixels(const Shot& s, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      int r, g, b;
      s.At(x, y, r, g, b);
      n += r + g + b > 24;
    }
  return n;
}

// The pointer's picture: every pixel of its image with its colour in each
// of its two frames (the body shades between them), as offsets from the
// image's top-left corner.
struct PointerPixel {
  int x, y;
  uint8_t a[3], b[3];
};
std::vector<PointerPixel> PointerPicture(const std::string& source) {
  const shotcmp::Image a = shotcmp::ReadTga(source + "/content/layouts/ui/global/mousecursor0.tga");
  const shotcmp::Image b = shotcmp::ReadTga(source + "/content/layouts/ui/global/mousecursor1.tga");
  std::vector<PointerPixel> out;
  if (!a.Ok() || a.iWidth != b.iWidth || a.iHeight != b.iHeight) return out;
  for (int y = 0; y < a.iHeight; ++y)
    for (int x = 0; x < a.iWidth; ++x) {
      const uint8_t* p = &a.vRgb[(size_t(y) * size_t(a.iWidth) + size_t(x)) * 3];
      const uint8_t* q = &b.vRgb[(size_t(y) * size_t(b.iWidth) + size_t(x)) * 3];
      if (p[0] == 0xFF && p[1] == 0 && p[2] == 0xFF) continue;  // the key: transparent
      out.push_back({x, y, {p[0], p[1], p[2]}, {q[0], q[1], q[2]}});
    }
  return out;
}

struct Found {
  int x, y;
};
// Every place of the picture where the pointer shows (nine in ten of its
// pixels, in either frame's colours).
std::vector<Found> FindPointers(const Shot& s, const std::vector<PointerPixel>& picture) {
  std::vector<Found> found;
  if (picture.empty()) return found;
  int w = 0, h = 0;
  for (const PointerPixel& p : picture) w = std::max(w, p.x + 1), h = std::max(h, p.y + 1);
  const size_t allowed = picture.size() / 10;
  for (int y = 0; y + h <= s.iHeight; ++y)
    for (int x = 0; x + w <= s.iWidth; ++x) {
      size_t missed = 0;
      for (const PointerPixel& p : picture) {
        const uint8_t* at = &s.vRgb[(size_t(y + p.y) * size_t(s.iWidth) + size_t(x + p.x)) * 3];
        if (!Near(at, p.a[0], p.a[1], p.a[2], 12) && !Near(at, p.b[0], p.b[1], p.b[2], 12) && ++missed > allowed)
          break;
      }
      if (missed <= allowed) found.push_back({x, y});
    }
  return found;
}

class MatchOpeningTest : public CSeasonScreensTest {
protected:
  void SetUp() override {
    CSeasonScreensTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string data = GeneratedGameData(sOldDir, sSource);
    ASSERT_FALSE(data.empty()) << "the game data could not be generated";
    ASSERT_TRUE(LinkIntoData(data)) << "the generated data could not be linked into the case's data";
  }
  void TearDown() override {
    UnwrapLoaderHooks();
    CSeasonScreensTest::TearDown();
  }
  void WrapLoaderHooks() {
    gProgramHooks = GetLevelLoaderHooks();
    gWrapped = true;
    GetLevelLoaderHooks().pfnSetGameDisplayMode = DisplayModeThenShot;
    GetLevelLoaderHooks().pfnLoadScriptLibrary = ScriptsThenShot;
  }
  static void UnwrapLoaderHooks() {
    if (gWrapped) GetLevelLoaderHooks() = gProgramHooks;
    gWrapped = false;
  }

  // The team selection of the first challenge with both fighters chosen.
  void ChooseTheFirstChallengesFighters() {
    SeasonTeam(0, 0);
    ReplaceAll(new CSelectTeamScreen);
    for (int i = 0; i < 2; ++i) {
      int x = 0, y = 0;
      CSelectTeamScreen::TogglePosition(i, x, y);
      Click(x + 40, y + 37);
    }
  }

  // The next frame presented (the frame clock may owe a step after a load).
  Shot TakeShot(const std::string& name) {
    const std::string path = dir.File(name + ".bmp");
    std::remove(path.c_str());
    ShotAtNextPresent(path);
    for (int i = 0; i < 3 && !plat::FileExists(path); ++i) Step(1);
    return ReadBmp(path);
  }
};

TEST_F(MatchOpeningTest, TheBarGrowsWhileTheArenaLoadsAndTheHudComesWithTheArena) {
  if (!bReal) GTEST_SKIP() << "no real window (no X server): nothing is presented";
  ChooseTheFirstChallengesFighters();
  gFirstStepShot = dir.File("first-step.bmp");
  gLateStepShot = dir.File("late-step.bmp");
  WrapLoaderHooks();
  int sx = 0, sy = 0;
  ASSERT_TRUE(SpriteCentre("SelectTeam/SelectTeam.bin", "Button_Start", sx, sy));
  synth::MouseButtonAt(sx, sy, true);
  Step(1);
  synth::MouseButtonAt(sx, sy, false);
  // The release starts the match: the whole load runs in one step.
  CSarvokWorld* world = GetShellWorld();
  CRootGameLogic* logic = nullptr;
  for (int i = 0; i < 4 && !(logic = world->GetCurrentGameLogic()); ++i) Step(1);
  UnwrapLoaderHooks();
  ASSERT_NE(logic, nullptr) << "no match took over; the top layer is " << TopName();

  // Drawn during the load: the first step's picture and a late one.
  const Shot first = ReadBmp(gFirstStepShot), late = ReadBmp(gLateStepShot);
  ASSERT_TRUE(first.Ok()) << "nothing was presented at the load's first step";
  ASSERT_TRUE(late.Ok()) << "nothing was presented at the load's late steps";
  EXPECT_GT(BarLength(first), 30) << "the first step shows no bar";
  EXPECT_GT(BarLength(late), 3 * BarLength(first)) << "the bar did not grow during the load";

  // The frame before the match's first step still shows the loading
  // screen, full, and no HUD on it.
  ASSERT_EQ(logic->bUpdated, 0) << "the match stepped before its first frame";
  const Shot waiting = TakeShot("before-first-step");
  ASSERT_TRUE(waiting.Ok());
  EXPECT_GE(BarLength(waiting), BarLength(late)) << "the loading screen's last picture is gone";
  const int h = waiting.iHeight;
  EXPECT_EQ(LitPixels(waiting, 0, h - 60, 120, 60), 0) << "the HUD is drawn over the loading screen";
  EXPECT_EQ(LitPixels(waiting, 0, 0, 120, 20), 0) << "the HUD is drawn over the loading screen";

  // With the match's first step the arena takes the whole picture and the
  // HUD stands on it.
  const Shot arena = TakeShot("first-arena-frame");
  ASSERT_TRUE(arena.Ok());
  EXPECT_NE(logic->bUpdated, 0);
  EXPECT_LT(BarLength(arena), 30) << "the loading bar still shows under the arena";
  EXPECT_GT(LitPixels(arena, 0, h - 60, 120, 60), 120 * 60 / 2) << "no HUD on the arena";
}

TEST_F(MatchOpeningTest, TheOpeningFlyOverShowsTheArenaWithOnePointer) {
  if (!bReal) GTEST_SKIP() << "no real window (no X server): nothing is presented";
  ChooseTheFirstChallengesFighters();
  ClickSprite("SelectTeam/SelectTeam.bin", "Button_Start");
  CSarvokWorld* world = GetShellWorld();
  ASSERT_NE(world->GetCurrentGameLogic(), nullptr) << "no match took over";
  CMeshAnimatedCam* opening = world->cameras.pOpening;
  ASSERT_NE(opening, nullptr) << "the arena has no opening fly-over";
  const TAabb level = world->GetOctree()->GetRoot()->box;
  CSoftwareCursor* cursor = world->GetSoftwareCursor();
  ASSERT_TRUE(cursor && cursor->HasImage()) << "the match shows no pointer of its own";
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the system's pointer shows beside the drawn one";
  const std::vector<PointerPixel> picture = PointerPicture(sSource);
  ASSERT_GT(picture.size(), 10u);

  // The pointer moves about over the flying picture: each frame shows the
  // arena from inside the level and the pointer once, where it is.
  const Found places[] = {{320, 240}, {100, 80}, {520, 120}, {200, 300}, {420, 200}};
  int flown = 0;
  for (const Found& p : places) {
    if (!IsOpeningCameraRunning(*world)) break;
    synth::MouseMoveTo(p.x, p.y);
    Step(2);
    const TVector3 eye = opening->view.view.origin;
    EXPECT_TRUE(eye.x >= level.min.x && eye.x <= level.max.x && eye.y >= level.min.y && eye.y <= level.max.y &&
                eye.z >= level.min.z && eye.z <= level.max.z)
        << "the fly-over looks from " << eye.x << "," << eye.y << "," << eye.z << ", outside the level";
    const Shot s = TakeShot("fly-over-" + std::to_string(flown++));
    ASSERT_TRUE(s.Ok());
    EXPECT_LT(BarLength(s), 30) << "the loading screen shows through the fly-over";
    const std::vector<Found> pointers = FindPointers(s, picture);
    ASSERT_EQ(pointers.size(), 1u) << "pointers drawn with the mouse at " << p.x << "," << p.y;
    EXPECT_LE(std::abs(pointers[0].x - p.x - cursor->GetSprite()->GetImageX()), 2);
    EXPECT_LE(std::abs(pointers[0].y - p.y - cursor->GetSprite()->GetImageY()), 2);
  }
  EXPECT_GE(flown, 3) << "the fly-over ended before the pointer had moved about";
}

TEST_F(MatchOpeningTest, TheLogoLeftAlonePlaysItsSoundAndStaysWhileItSounds) {
  ReplaceAll(new CSplashScreen);
  Click(320, 240);  // past the opening
  ASSERT_EQ(TopName(), "CSplashScreenLogic");
  CResourceCache* cache = GetShellWorld()->GetResourceCache();
  const char* kSound = "data/sounds/other/splash.wav";
  const int sound = cache->GetIndex(kSound);
  ASSERT_GE(sound, 0) << kSound;
  std::vector<uint8_t> bytes;
  CWaveFile wave;
  ASSERT_TRUE(plat::ReadWholeFile(kSound, bytes) && wave.Load(bytes.data(), bytes.size()));
  const int soundMs = int(uint64_t(wave.GetDataSize()) * 1000 / wave.GetFormat().nAvgBytesPerSec);

  int steps = 0, startedAt = -1;
  for (; steps < 300 && TopName() == "CSplashScreenLogic"; ++steps) {
    if (startedAt < 0 && CSoundMan::IsSourcePlaying(sound)) startedAt = steps;
    Step(1);
  }
  ASSERT_EQ(TopName(), "CMainScreen") << "the logo never ended by itself";
  ASSERT_GE(startedAt, 0) << "the logo ended before its sound started";
  EXPECT_NEAR(startedAt * 33, 2300, 100) << "the sound starts 2.3 s into the logo";
  EXPECT_GE((steps - startedAt) * 33, soundMs) << "the logo ended while its sound still played";
  EXPECT_LE(steps * 33, 5000) << "the logo keeps the player waiting";
}

}  // namespace
