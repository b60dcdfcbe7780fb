// Screenshots of the front end, of the season's two hub screens and of a
// match, kept as
// test artefacts (test-artefacts/ in the build folder) and compared loosely
// with the references in tests/app/reference/. The comparison works on
// thumbnails, so a font's hinting or another GL driver does not fail it,
// while a missing panel, a wrong background or a blank screen does.
//
// Making the references anew, after a deliberate change of a screen: run
// with SARVOK_UPDATE_REFERENCES=1; the thumbnails are written into the
// source tree instead of compared. Look at them before committing. Every
// run also lays the thumbnails side by side into one picture for a person
// to look at: screenshots-contact-sheet.ppm in the build folder (and .png
// beside it where ImageMagick is installed).
//
// Beside the loose comparison every full-size screenshot is held to an
// exact rule: no pixel shows the transparency key colour (magenta), which
// only appears where a picture's palette or key went wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/combat/HitReceiver.h"
#include "game/match/SarvokWorld.h"
#include "game/match/team/TeamSpawn.h"
#include "game/match/audience/Audience.h"
#include "game/rules/season/TeamsFile.h"
#include "screens/frontend/CreditsScreen.h"
#include "screens/frontend/NewTeamScreen.h"
#include "screens/frontend/OptionsScreen.h"
#include "screens/frontend/RulesScreen.h"
#include "screens/frontend/WinScreen.h"
#include "screens/match/MatchOutcome.h"
#include "screens/match/ResultsScreen.h"
#include "screens/season/ArmoryScreen.h"
#include "screens/season/BuySlavesScreen.h"
#include "screens/season/EquipTeamScreen.h"
#include "screens/season/SellSarvoksScreen.h"
#include "screens/season/TrainingScreen.h"
#include "screens/frontend/SavedSeasonScreen.h"
#include "screens/match/SelectTeamScreen.h"
#include "screens/tactics/TacticsScreen.h"
#include "screens/season/MapScreen.h"
#include "support/ScreenshotCompare.h"
#include "support/SeasonScreens.h"
#include "support/SyntheticInput.h"
#include "support/PrivateDisplay.h"
#include "support/RequireAll.h"
#include "support/TempDir.h"
#include "support/UITestSupport.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/layer/UIActionLayer.h"
#include "world/camera/GenericCam.h"

namespace fs = std::filesystem;

namespace {

// 640 by 480 reduces to 160 by 120: small files, and a few pixels of text
// drift average out.
constexpr int kThumbnailFactor = 4;

// The key colour as it comes back from any 16 or 32-bit target: full red
// and blue (to the top five bits), no green.
bool IsKeyColour(const uint8_t* p) { return p[0] >= 0xF8 && p[1] <= 0x07 && p[2] >= 0xF8; }

// The crowd of an arena folder baked by crowdbake through the OpenGL device
// on an X server of its own (as the game folder's script bakes it), so that
// its window never takes the focus from the program's: an inactive window
// holds the match still. False when no server or no OpenGL device came up;
// the baker's output goes to the log. The system's graphics libraries keep
// allocations a leak check would count against a sanitized baker.
bool BakeCrowd(const std::string& baker, const std::string& arena, const std::string& log) {
  const std::string display = log + ".display";
  const std::string script =
      "rm -f '" + display + "'; "
      "Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>'" + display + "' >/dev/null 2>&1 & x=$!; "
      "i=0; while [ ! -s '" + display + "' ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done; "
      "[ -s '" + display + "' ] || { kill $x 2>/dev/null; exit 3; }; "
      "DISPLAY=:$(cat '" + display + "') ASAN_OPTIONS=detect_leaks=0 env -u SDL_VIDEODRIVER '" + baker + "' '" +
      arena + "' --types 1 >'" + log + "' 2>&1; s=$?; kill $x 2>/dev/null; wait $x 2>/dev/null; exit $s";
  return std::system(script.c_str()) == 0;
}

// The last lines of a text file, for a failure message.
std::string Tail(const std::string& file, size_t lines) {
  std::ifstream in(file);
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);) all.push_back(line);
  std::string out;
  for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += all[i] + "\n";
  return out;
}

// The generator's arenas, copied once for the program into a folder of
// its own, with one crowd type baked in the first arena and its sprite sets
// linked into the others (as the game folder's script shares them). Each
// case links them into its own data folder. A copy, not links: the bake
// writes into the arenas, and the program's other cases take the
// generator's data without a crowd. sFolder is empty when the generator is
// missing or failed; bBaked tells whether the crowd was baked.
struct GeneratedArenas {
  CTempDir dir;
  std::string sFolder;
  bool bBaked = false;
  std::string sBakeLog;
};

const GeneratedArenas& MakeArenas(const std::string& tools, const std::string& source) {
  static GeneratedArenas made;
  static bool tried = false;
  if (tried) return made;
  tried = true;
  const std::string generated = GeneratedGameData(tools, source), baker = tools + "/crowdbake";
  if (generated.empty()) return made;
  const std::string data = made.dir.File("data");
  const std::string copy = "cp -a '" + generated + "' '" + data + "'";
  if (std::system(copy.c_str()) != 0) return made;
  made.sFolder = data;
  const fs::path first = fs::path(data) / "terrain" / "ColosseumC";
  made.sBakeLog = made.dir.File("crowdbake.log");
  made.bBaked = fs::exists(baker) && BakeCrowd(baker, first.string(), made.sBakeLog);
  if (!made.bBaked) return made;
  std::vector<fs::path> others;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(data) / "terrain"))
    if (e.is_directory() && fs::exists(e.path() / "audience" / "AudienceA.MESH") && e.path() != first)
      others.push_back(e.path() / "audience");
  for (const fs::path& audience : others) {
    const std::string link = "cp -al '" + (first / "audience" / "sprites").string() + "' '" + audience.string() + "/'";
    if (std::system(link.c_str()) != 0) made.bBaked = false;
  }
  return made;
}

// The season's arenas in the order of its leagues (a league's level set
// picks its arena folder).
struct SeasonArena {
  int iLeague;
  const char* sFolder;
};
constexpr SeasonArena kSeasonArenas[] = {{0, "ColosseumC"}, {1, "ColosseumB"}, {2, "Colosseum"}};

// Thumbnails of this run in the order they were taken, for the contact
// sheet.
std::vector<shotcmp::Image>& SheetImages() {
  static std::vector<shotcmp::Image> images;
  return images;
}
// Where the sheet goes: the folder the tests started in (the build folder).
std::string& SheetFolder() {
  static std::string folder;
  return folder;
}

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

  // The thumbnails side by side, four to a row, on a dark ground.
  static void TearDownTestSuite() {
    const std::vector<shotcmp::Image>& images = SheetImages();
    if (images.empty()) return;
    constexpr int kColumns = 4, kGap = 4;
    int cellW = 0, cellH = 0;
    for (const shotcmp::Image& i : images) {
      cellW = std::max(cellW, i.iWidth);
      cellH = std::max(cellH, i.iHeight);
    }
    const int rows = (int(images.size()) + kColumns - 1) / kColumns;
    shotcmp::Image sheet;
    sheet.iWidth = kColumns * (cellW + kGap) + kGap;
    sheet.iHeight = rows * (cellH + kGap) + kGap;
    sheet.vRgb.assign(size_t(sheet.iWidth) * size_t(sheet.iHeight) * 3, 40);
    for (size_t n = 0; n < images.size(); ++n) {
      const shotcmp::Image& i = images[n];
      const int ox = kGap + int(n % kColumns) * (cellW + kGap), oy = kGap + int(n / kColumns) * (cellH + kGap);
      for (int y = 0; y < i.iHeight; ++y)
        std::copy_n(&i.vRgb[size_t(y) * size_t(i.iWidth) * 3], size_t(i.iWidth) * 3,
                    &sheet.vRgb[(size_t(oy + y) * size_t(sheet.iWidth) + size_t(ox)) * 3]);
    }
    // Binary PPM: every viewer and converter reads it the right way up.
    const std::string ppm = SheetFolder() + "/screenshots-contact-sheet.ppm";
    std::string bytes = "P6\n" + std::to_string(sheet.iWidth) + " " + std::to_string(sheet.iHeight) + "\n255\n";
    bytes.append(reinterpret_cast<const char*>(sheet.vRgb.data()), sheet.vRgb.size());
    if (!plat::WriteWholeFileAtomic(ppm, bytes.data(), bytes.size())) return;
    const std::string png = SheetFolder() + "/screenshots-contact-sheet.png";
    const std::string cmd = "command -v convert >/dev/null 2>&1 && convert '" + ppm + "' '" + png + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) std::printf("contact sheet: %s\n", png.c_str());
    SheetImages().clear();
  }

  // Every shown button of the manager and the groups in it, drawn alone over
  // two different fills: the pixels it covers are those equal in both. A
  // button that fills its rectangle with one colour is a blank bar.
  static void CollectBlankButtons(CUIManager& manager, int w, int h, std::vector<std::string>& blank) {
    for (int i = 0; i < manager.GetCount(); ++i) {
      CUIElement* e = manager.GetChild(i);
      if (auto* group = dynamic_cast<CUIManager*>(e)) {
        CollectBlankButtons(*group, w, h, blank);
        continue;
      }
      auto* button = dynamic_cast<CUIButton*>(e);
      if (!button || button->GetState() == UIElementState::Hidden || !button->GetPlayer()) continue;
      uitest::CPixelBuffer16 a(w, h, 16, 0x0001), b(w, h, 16, 0x0002);
      button->Draw(a.target, 0, 0);
      button->Draw(b.target, 0, 0);
      int covered = 0, left = w, top = h, right = -1, bottom = -1;
      uint16_t first = 0;
      bool varied = false;
      for (int y = 0; y < h && !varied; ++y)
        for (int x = 0; x < w; ++x) {
          if (a.At(x, y) != b.At(x, y)) continue;
          if (covered++ == 0) first = a.At(x, y);
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
          if (a.At(x, y) != first) {
            varied = true;
            break;
          }
        }
      // One colour filling its whole rectangle; a selection outline is not a
      // bar.
      const bool solid = covered > 0 && covered == (right - left + 1) * (bottom - top + 1);
      if (!varied && solid) blank.push_back(button->GetPlayer()->GetSpriteName());
    }
  }

  void ExpectNoBlankButton(const std::string& name, int w, int h) {
    auto* layer = dynamic_cast<CUIActionLayer*>(Top());
    if (!layer || !layer->GetUIManager()) return;
    std::vector<std::string> blank;
    CollectBlankButtons(*layer->GetUIManager(), w, h, blank);
    for (const std::string& sprite : blank) ADD_FAILURE() << name << ": button " << sprite << " shows a blank bar";
  }

  bool HasGenerator() const { return fs::exists(sOldDir + "/gendata"); }
  // The generated arenas linked into this case's data folder; false when
  // they cannot be had.
  bool UseGeneratedArenas(bool& baked) {
    const GeneratedArenas& arenas = MakeArenas(sOldDir, sSource);
    EXPECT_FALSE(arenas.sFolder.empty()) << "the arenas could not be generated";
    if (arenas.sFolder.empty()) return false;
    EXPECT_TRUE(LinkIntoData(arenas.sFolder)) << "the arenas could not be linked into the case's data";
    // The program's window is real here: an X server and OpenGL are at hand.
    baked = arenas.bBaked;
    EXPECT_TRUE(baked) << "the crowd could not be baked:\n" << Tail(arenas.sBakeLog, 12);
    return true;
  }

  // The first challenge of a league started from the team selection, as a
  // player starts it, then the opening fly-over waited out (bounded) and a
  // half second under the match camera as the match opens it. The lowest texture detail seats the one baked
  // crowd type alone (the machine's own class would seat all twelve).
  CSarvokWorld* StartLeagueMatch(int league) {
    if (CSettings* s = GetCurrentSettings()) s->display.fDetail[5] = 0.0f;
    CSarvokTeamSettings* team = SeasonTeam(league, 0);
    ReplaceAll(new CSelectTeamScreen);
    EXPECT_EQ(TopName(), "CSelectTeamScreen");
    for (int i = 0; i < 2; ++i) {
      int x = 0, y = 0;
      CSelectTeamScreen::TogglePosition(i, x, y);
      Click(x + 40, y + 37);
    }
    ClickSprite("SelectTeam/SelectTeam.bin", "Button_Start");
    EXPECT_EQ(team->SelectedFighters.size(), 2u);
    EXPECT_NE(GetShellWorld()->GetCurrentGameLogic(), nullptr) << "no match took over";
    ParkMouse();
    auto* world = dynamic_cast<CSarvokWorld*>(GetShellWorld());
    if (!world || !GetShellWorld()->GetCurrentGameLogic()) return nullptr;
    Step(30);
    for (int i = 0; i < 900 && IsOpeningCameraRunning(*world); ++i) Step(1);
    EXPECT_FALSE(IsOpeningCameraRunning(*world)) << "the opening fly-over never ended";
    Step(15);
    // A mode's own layer may sit over the tactics screen.
    bool tactics = false;
    for (CGameActionLayer* l : world->GetLayers()) tactics = tactics || dynamic_cast<CTacticsScreen*>(l);
    EXPECT_TRUE(tactics) << "no tactics screen; the top layer is " << TopName();
    return world;
  }

  // The crowd from the match camera: seats in the picture, and spectators
  // drawn on at least half of them, as counted by the audience's own
  // drawing of the last frame. The camera the match opens with looks
  // steeply down on the fighters, the stands above its picture; it is
  // zoomed out (the HUD's Zoom Out, as a player would) until they come in.
  void ExpectCrowdInView(CSarvokWorld& world, const char* arena) {
    const CAudience* audience = world.GetAudience();
    ASSERT_NE(audience, nullptr) << arena;
    int steps = 0;
    // Out until a few rows of the far stands are in: a first seat or two
    // at the picture's edge is no crowd to look at yet.
    for (; steps < 16 && audience->GetSeatsInView() < 24; ++steps) {
      Click(604, 358);  // Zoom Out on a 640-wide HUD
      Step(4);
    }
    ParkMouse();
    Step(2);
    std::printf("crowd in %s: %d of %d seats in view drawn, %d steps out\n", arena, audience->GetSpectatorsDrawn(),
                audience->GetSeatsInView(), steps);
    EXPECT_GT(audience->GetSeatsInView(), 0) << arena << ": no seat in the match camera's picture";
    EXPECT_GE(2 * audience->GetSpectatorsDrawn(), audience->GetSeatsInView())
        << arena << ": spectators on fewer than half of the seats in view";
  }

  // A fight, ordered as a player orders it: each of the player's fighters
  // picked by its hot key, a right click on the enemy nearest the first of
  // them and Attack (F1), given again to a fighter that stands without an
  // order; played on until fighters of both sides in the picture have lost
  // part of their health and a fresh combat text hangs over one of them.
  void PlayToAFight(CSarvokWorld& world) {
    std::vector<CSarvokAvatar*> mine, theirs;
    for (int32_t id : world.GetFighterIds())
      if (auto* f = dynamic_cast<CSarvokAvatar*>(world.FindObject(id)))
        (GetFighterTeamIndex(*f) == 1 ? mine : theirs).push_back(f);
    ASSERT_EQ(mine.size(), 2u);
    ASSERT_FALSE(theirs.empty());
    const TVector3 at = mine[0]->transform.origin;
    CSarvokAvatar* enemy = *std::min_element(theirs.begin(), theirs.end(), [&](CSarvokAvatar* a, CSarvokAvatar* b) {
      return (a->transform.origin - at).LengthSquared() < (b->transform.origin - at).LengthSquared();
    });
    CGenericCam* camera = world.GetCurrentCamera();
    ASSERT_NE(camera, nullptr);
    // Where a point shows, when it is in the picture above the HUD.
    auto shown = [&](const TVector3& p, int& x, int& y) {
      TVector3 s;
      camera->view.WorldToScreen(s, p, 640.0f, 480.0f);
      x = int(s.x), y = int(s.y);
      return s.x > 40 && s.x < 600 && s.y > 30 && s.y < 340;
    };
    // The fighter's hot key, the enemy menu at the enemy, Attack, and the
    // mouse off the HUD and away from the picture's edges, which scroll
    // the camera.
    auto orderAttack = [&](int i) {
      int x = 0, y = 0;
      if (!shown(enemy->transform.origin + TVector3(0, 0, 1.0f), x, y)) return false;
      synth::Key(i == 0 ? SDL_SCANCODE_1 : SDL_SCANCODE_2, '1' + i);
      Step(2);
      synth::MouseButtonAt(x, y, true, 2);
      Step(1);
      synth::MouseButtonAt(x, y, false, 2);
      Step(2);
      synth::Key(SDL_SCANCODE_F1, plat::VKey::F1);
      synth::MouseMoveTo(320, 60);
      return true;
    };
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(orderAttack(i)) << "the enemy is not in the picture";
    auto woundedInView = [&](const std::vector<CSarvokAvatar*>& side) {
      return std::any_of(side.begin(), side.end(), [&](CSarvokAvatar* f) {
        int x, y;
        return f->IsAlive() && f->fDamage * f->fInvMaxDamage > 0.15f && shown(f->transform.origin, x, y);
      });
    };
    // A text in its first fifth, still opaque, in the picture.
    auto freshText = [&]() {
      for (const std::vector<CSarvokAvatar*>* side : {&mine, &theirs})
        for (CSarvokAvatar* f : *side)
          for (CFighterFloatingText* t : f->vFloatingTexts) {
            auto* hit = dynamic_cast<CHitFloatingText*>(t);
            int x, y;
            if (hit && hit->text.fAge < 0.3f && shown(hit->text.vPosition, x, y)) return true;
          }
      return false;
    };
    auto ready = [&]() { return woundedInView(mine) && woundedInView(theirs) && freshText(); };
    int steps = 0;
    for (; steps < 1200 && !ready() && enemy->IsAlive(); ++steps) {
      Step(1);
      if (steps % 30 == 0)
        for (int i = 0; i < 2; ++i)
          if (mine[size_t(i)]->IsAlive() && mine[size_t(i)]->lCommandQueue.empty()) orderAttack(i);
    }
    ASSERT_TRUE(ready()) << "no fight to show after " << steps << " steps";
  }

  // Shaded 3D with moving fighters: wider than the flat screens.
  static shotcmp::Tolerance ShadedTolerance() {
    shotcmp::Tolerance loose;
    loose.fMeanPerChannel = 16.0;
    loose.fCellPerChannel = 48.0;
    return loose;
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
    int keyPixels = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < shot.iHeight; ++y)
      for (int x = 0; x < shot.iWidth; ++x)
        if (IsKeyColour(&shot.vRgb[(size_t(y) * size_t(shot.iWidth) + size_t(x)) * 3]) && keyPixels++ == 0) {
          firstX = x;
          firstY = y;
        }
    EXPECT_EQ(keyPixels, 0) << name << ": the key colour shows, first at " << firstX << "," << firstY << "; see "
                            << bmp;
    ExpectNoBlankButton(name, shot.iWidth, shot.iHeight);
    const shotcmp::Image thumb = shotcmp::Reduce(shot.vRgb.data(), shot.iWidth, shot.iHeight, kThumbnailFactor);
    SheetImages().push_back(thumb);
    SheetFolder() = sOldDir;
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

// The other front-end and season screens, each shown on its own for a team
// of two fighters in the first league.
TEST_F(ScreenshotReferenceTest, FrontEndAndSeasonScreens) {
  struct Screen {
    const char* sName;
    const char* sClass;
    CGameActionLayer* (*pfnMake)();
  };
  const Screen screens[] = {
      {"options", "COptionsScreen", [] () -> CGameActionLayer* { return new COptionsScreen; }},
      {"credits", "CCreditsScreen", [] () -> CGameActionLayer* { return new CCreditsScreen; }},
      {"rules", "CRulesScreen", [] () -> CGameActionLayer* { return new CRulesScreen; }},
      {"new_team", "CNewTeamScreen", [] () -> CGameActionLayer* { return new CNewTeamScreen; }},
      {"saved_seasons", "CContinueSavedSeasonScreen",
       [] () -> CGameActionLayer* { return new CContinueSavedSeasonScreen; }},
      {"buy_fighters", "CBuySlavesScreen", [] () -> CGameActionLayer* { return new CBuySlavesScreen; }},
      {"sell_fighters", "CSellSarvoksScreen", [] () -> CGameActionLayer* { return new CSellSarvoksScreen; }},
      {"equip_team", "CEquipTeamScreen", [] () -> CGameActionLayer* { return new CEquipTeamScreen(0); }},
      {"training", "CDistributeSkillPoints", [] () -> CGameActionLayer* { return new CDistributeSkillPoints; }},
      {"armory", "CArmoryScreen", [] () -> CGameActionLayer* { return new CArmoryScreen(0, false); }},
      {"choose_fighters", "CSelectTeamScreen", [] () -> CGameActionLayer* { return new CSelectTeamScreen; }},
      {"season_won", "CWinScreen", [] () -> CGameActionLayer* { return new CWinScreen(true); }},
  };
  DressFighters(SeasonTeam(0, 1));
  // Two saved teams, so that Saved Seasons shows its list with the first
  // name selected; the teams file is put back as it was afterwards.
  const fs::path teams = kTeamsFileName, kept = std::string(kTeamsFileName) + ".kept";
  std::error_code ec;
  fs::remove(kept, ec);
  if (fs::exists(teams)) fs::rename(teams, kept);
  for (const char* name : {"Iron Wolves", "Sand Vipers"}) {
    TeamRecord saved;
    saved.SetName(name);
    ASSERT_TRUE(SaveTeam(saved));
  }
  struct Restore {
    fs::path teams, kept;
    ~Restore() {
      std::error_code e;
      fs::remove(teams, e);
      if (fs::exists(kept)) fs::rename(kept, teams, e);
    }
  } restore{teams, kept};
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.sName);
    ReplaceAll(screen.pfnMake());
    ASSERT_EQ(TopName(), screen.sClass);
    ParkMouse();
    CompareWithReference(screen.sName);
  }
  // The question the selling screen asks before a sale, over it.
  ReplaceAll(new CSellSarvoksScreen);
  ClickSprite("Sell_Sarvoks/SellSarvoks.bin", "Button_Sell");
  ASSERT_EQ(TopName(), "CYesNoDialog");
  ParkMouse();
  CompareWithReference("sell_question");
}

// The results of a won match, with a crowd that roared once.
TEST_F(ScreenshotReferenceTest, MatchResults) {
  CAudience crowd;
  ASSERT_TRUE(ShowMatchResults(WonMatch(SeasonTeam(0, 0), crowd)));
  Step(2);
  ASSERT_EQ(TopName(), "CResultsScreen");
  ParkMouse();
  CompareWithReference("results");
}

// The team selection's Start on the first arena, a few seconds played:
// the arena under its light, the fighters and the HUD over them, zoomed
// out until the stands and their crowd are at the top of the picture. The arenas come from
// the data generator beside the tests.
TEST_F(ScreenshotReferenceTest, MatchOnTheFirstArena) {
  if (!HasGenerator()) SARVOK_SKIP_OR_FAIL() << "needs the data generator beside the tests";
  bool baked = false;
  ASSERT_TRUE(UseGeneratedArenas(baked));
  CSarvokWorld* world = StartLeagueMatch(kSeasonArenas[0].iLeague);
  ASSERT_NE(world, nullptr);
  if (baked) ExpectCrowdInView(*world, kSeasonArenas[0].sFolder);
  CompareWithReference("match", ShadedTolerance());
}

// The first arena's match zoomed in a step from its start and played to a
// fight: combat text over the fighters, their health bars shortened.
TEST_F(ScreenshotReferenceTest, FightWithCombatTextAndWoundedBars) {
  if (!HasGenerator()) SARVOK_SKIP_OR_FAIL() << "needs the data generator beside the tests";
  bool baked = false;
  ASSERT_TRUE(UseGeneratedArenas(baked));
  CSarvokWorld* world = StartLeagueMatch(kSeasonArenas[0].iLeague);
  ASSERT_NE(world, nullptr);
  Click(606, 398);  // Zoom In on a 640-wide HUD
  Step(4);
  PlayToAFight(*world);
  if (HasFatalFailure()) return;
  CompareWithReference("fight", ShadedTolerance());
}

// The crowd from the match camera of the season's other arenas (the first
// one is the case above).
class SeasonArenaCrowdTest : public ScreenshotReferenceTest, public ::testing::WithParamInterface<SeasonArena> {};

TEST_P(SeasonArenaCrowdTest, SpectatorsOnTheSeatsInView) {
  if (!HasGenerator()) SARVOK_SKIP_OR_FAIL() << "needs the data generator beside the tests";
  bool baked = false;
  ASSERT_TRUE(UseGeneratedArenas(baked));
  ASSERT_TRUE(baked);
  const SeasonArena& arena = GetParam();
  CSarvokWorld* world = StartLeagueMatch(arena.iLeague);
  ASSERT_NE(world, nullptr);
  const std::string* folder = world->GetArenaFolder(world->matchSettings.uLevelSet);
  ASSERT_NE(folder, nullptr);
  EXPECT_NE(folder->find(std::string("/") + arena.sFolder + "/"), std::string::npos) << *folder;
  ExpectCrowdInView(*world, arena.sFolder);
}

INSTANTIATE_TEST_SUITE_P(OtherArenas, SeasonArenaCrowdTest, ::testing::Values(kSeasonArenas[1], kSeasonArenas[2]),
                         [](const ::testing::TestParamInfo<SeasonArena>& info) {
                           return std::string(info.param.sFolder);
                         });

}  // namespace
