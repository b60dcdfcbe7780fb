// Screenshots of the front end, of the season's two hub screens and of a
// match, kept as
// test artefacts (test-artefacts/ in the build folder) and compared loosely
// with the references in tests/app/reference/. The comparison works on
// thumbnails, so a font's hinting or another GL driver does not fail it,
// while a missing panel, a wrong background or a blank screen does.
//
// Making the references anew, after a deliberate change of a screen: run
// with SARVOK_UPDATE_REFERENCES=1; the thumbnails are written into the
// source tree instead of compared. Look at them before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/match/SarvokWorld.h"
#include "game/match/team/TeamSpawn.h"
#include "screens/match/SelectTeamScreen.h"
#include "screens/season/MapScreen.h"
#include "support/ScreenshotCompare.h"
#include "support/SeasonScreens.h"
#include "support/PrivateDisplay.h"
#include "support/RequireAll.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// 640 by 480 reduces to 160 by 120: small files, and a few pixels of text
// drift average out.
constexpr int kThumbnailFactor = 4;

class ScreenshotReferenceTest : public CSeasonScreensTest {
protected:
  void SetUp() override {
    // Before the program's window opens: the baker's own window would take
    // the focus from it, and an inactive window draws nothing.
    const std::string art = BakedArt();
    CSeasonScreensTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!bReal) GTEST_SKIP() << "no real window (no X server): no screenshots to compare";
    ASSERT_FALSE(art.empty()) << "the interface pictures could not be baked";
    UseArt(art);
  }

  // The interface pictures baked as make-data.sh bakes them (the
  // generator's meshes drawn by artbake on the private display), once for
  // the program; empty when they cannot be.
  static std::string BakedArt() {
    static CTempDir bake;
    static int baked = 0;  // 1 baked, -1 failed
    if (!baked) {
      baked = -1;
      const std::string here = fs::current_path().string();
      const std::string gendata = here + "/gendata", artbake = here + "/artbake";
      const char* source = std::getenv("SARVOK_SOURCE_DIR");
      const std::string& display = CPrivateDisplay::Get().Name();
      const std::string make = "'" + gendata + "' '" + (source ? source : "") + "/content/data' '" +
                               bake.File("data") + "' >/dev/null 2>&1 && DISPLAY=" + display +
                               " ASAN_OPTIONS=detect_leaks=0 env -u SDL_VIDEODRIVER '" + artbake + "' '" + bake.Path() + "' '" + bake.File("art") +
                               "' >/dev/null 2>&1";
      if (source && !display.empty() && fs::exists(gendata) && fs::exists(artbake) &&
          std::system(make.c_str()) == 0)
        baked = 1;
    }
    return baked > 0 ? bake.File("art") : std::string();
  }

  // The layouts that show baked pictures built anew with them.
  void UseArt(const std::string& art) {
    const fs::path layouts = sSource + "/content/layouts";
    for (const auto& e : fs::recursive_directory_iterator(layouts)) {
      if (e.path().extension() != ".txt") continue;
      std::ifstream in(e.path());
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (text.find(" art=") == std::string::npos) continue;
      fs::path out = fs::path("data") / fs::relative(e.path(), layouts);
      out.replace_extension(".bin");
      const std::string cmd =
          "'" + sPack + "' '" + e.path().string() + "' '" + out.string() + "' --art '" + art + "' >/dev/null";
      ASSERT_EQ(std::system(cmd.c_str()), 0) << e.path();
    }
  }

  // The mouse off every element, so that no button shows its hover frame.
  void ParkMouse() {
    synth::MouseMoveTo(2, 2);
    Step(2);
  }

  // Takes the next frame as name.bmp (whole) and name.tga (thumbnail) among
  // the artefacts and compares the thumbnail with the stored reference. Flat
  // 2D screens keep the default tolerance; a shaded 3D view wants a wider one.
  void CompareWithReference(const std::string& name, const shotcmp::Tolerance& tolerance = {}) {
    const std::string artefacts = sOldDir + "/test-artefacts";
    fs::create_directories(artefacts);
    CD3DRasterizer* r = GetD3DRasterizer();
    ASSERT_NE(r, nullptr);
    const std::string bmp = artefacts + "/" + name + ".bmp";
    std::remove(bmp.c_str());
    r->SetScreenshotFileName(bmp.c_str());
    Step(1);
    const Shot shot = ReadBmp(bmp);
    ASSERT_TRUE(shot.Ok()) << name << ": no screenshot was written to " << bmp;
    const shotcmp::Image thumb = shotcmp::Reduce(shot.vRgb.data(), shot.iWidth, shot.iHeight, kThumbnailFactor);
    ASSERT_TRUE(thumb.Ok()) << name;
    ASSERT_TRUE(shotcmp::WriteTga(artefacts + "/" + name + ".tga", thumb)) << name;

    const std::string reference = sSource + "/tests/app/reference/" + name + ".tga";
    if (std::getenv("SARVOK_UPDATE_REFERENCES")) {
      fs::create_directories(fs::path(reference).parent_path());
      ASSERT_TRUE(shotcmp::WriteTga(reference, thumb)) << reference;
      std::printf("reference written: %s\n", reference.c_str());
      return;
    }
    const shotcmp::Image expected = shotcmp::ReadTga(reference);
    ASSERT_TRUE(expected.Ok()) << "no readable reference " << reference
                               << " (SARVOK_UPDATE_REFERENCES=1 writes one from this run)";
    const shotcmp::Result result = shotcmp::Compare(thumb, expected, tolerance);
    EXPECT_TRUE(result.bMatch) << name << " differs from its reference: " << result.sWhy << "; see " << bmp;
  }
};

TEST_F(ScreenshotReferenceTest, MainMenu) {
  Step(2);
  Click(320, 240);  // past the opening
  Step(2);
  synth::Key(SDL_SCANCODE_SPACE, plat::VKey::Space);  // past the logo
  Step(3);
  ASSERT_EQ(TopName(), "CMainScreen");
  ParkMouse();
  CompareWithReference("main_menu");
}

TEST_F(ScreenshotReferenceTest, SeasonHeadquarters) {
  SeasonTeam(0, 0);
  ReplaceAll(new CHeadQuartersScreen);
  ASSERT_EQ(TopName(), "CHeadQuartersScreen");
  ParkMouse();
  CompareWithReference("headquarters");
}

// Two challenges won: their medals and the next challenge's texts show.
TEST_F(ScreenshotReferenceTest, SeasonMapWithMedals) {
  SeasonTeam(0, 2);
  ReplaceAll(new CMapScreen);
  ASSERT_EQ(TopName(), "CMapScreen");
  ParkMouse();
  CompareWithReference("map");
}

// The team selection's Start on the first arena, a few seconds played:
// the arena under its light, the fighters and the HUD over them. The
// arenas come from the data generator beside the tests.
TEST_F(ScreenshotReferenceTest, MatchOnTheFirstArena) {
  const std::string generator = sOldDir + "/gendata";
  if (!fs::exists(generator)) SARVOK_SKIP_OR_FAIL() << "needs the data generator beside the tests";
  const std::string cmd = "'" + generator + "' '" + sSource + "/content/data' data >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "the arenas could not be generated";
  CSarvokTeamSettings* team = SeasonTeam(0, 0);
  ReplaceAll(new CSelectTeamScreen);
  ASSERT_EQ(TopName(), "CSelectTeamScreen");
  for (int i = 0; i < 2; ++i) {
    int x = 0, y = 0;
    CSelectTeamScreen::TogglePosition(i, x, y);
    Click(x + 40, y + 37);
  }
  ClickSprite("SelectTeam/SelectTeam.bin", "Button_Start");
  ASSERT_EQ(team->SelectedFighters.size(), 2u);
  ASSERT_NE(GetShellWorld()->GetCurrentGameLogic(), nullptr) << "no match took over";
  ParkMouse();
  // Past the loading panel and the opening fly-over (bounded), then half a
  // second under the chase camera, the fighters still in view.
  auto* world = dynamic_cast<CSarvokWorld*>(GetShellWorld());
  ASSERT_NE(world, nullptr);
  Step(30);
  for (int i = 0; i < 900 && IsOpeningCameraRunning(*world); ++i) Step(1);
  EXPECT_FALSE(IsOpeningCameraRunning(*world)) << "the opening fly-over never ended";
  Step(15);
  ASSERT_EQ(TopName(), "CTacticsScreen");
  // Shaded 3D with moving fighters: wider than the flat screens.
  shotcmp::Tolerance loose;
  loose.fMeanPerChannel = 16.0;
  loose.fCellPerChannel = 48.0;
  CompareWithReference("match", loose);
}

}  // namespace
