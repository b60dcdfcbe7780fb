#pragma once
// The real program in this process for whole-program tests: on a real
// window of a private X display (or the null window where there is none,
// then without screenshots), driven by synthetic input events and a manual
// frame clock. Layouts are built from content/layouts by spritepack, once
// per test program.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "app/Shell.h"
#include "app/ShellState.h"
#include "core/settings/Settings.h"
#include "device/d3d/D3DDeviceHolder.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/d3d/DisplayModeSwitch.h"
#include "game/match/MatchStart.h"
#include "game/match/SarvokWorld.h"
#include "game/rules/season/TeamsFile.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFile.h"
#include "platform/gfx/GfxDevice.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/MainScreen.h"
#include "screens/frontend/NewTeamScreen.h"
#include "screens/season/HeadQuartersScreen.h"
#include "screens/frontend/OptionsScreen.h"
#include "screens/match/SelectTeamScreen.h"
#include "support/PrivateDisplay.h"
#include "support/ShellLayers.h"
#include "support/SyntheticInput.h"
#include "support/TempDir.h"
#include "support/UITestSupport.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/UITextField.h"
#include "world/GameActionLayer.h"
#include "ui/toolkit/layer/UIActionLayer.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "support/RequireAll.h"

namespace fs = std::filesystem;
struct Shot {
  int iWidth = 0, iHeight = 0;
  std::vector<uint8_t> vRgb;  // top row first
  bool Ok() const { return iWidth > 0; }
  void At(int x, int y, int& r, int& g, int& b) const {
    const uint8_t* p = &vRgb[(size_t(y) * iWidth + x) * 3];
    r = p[0], g = p[1], b = p[2];
  }
};

inline Shot ReadBmp(const std::string& path) {
  Shot s;
  std::vector<uint8_t> f;
  if (!plat::ReadWholeFile(path, f) || f.size() < 54 || f[0] != 'B' || f[1] != 'M') return s;
  auto u32 = [&](size_t at) { return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24; };
  const int w = int(u32(18)), h = int(u32(22));
  const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
  if (w <= 0 || h <= 0 || f.size() < 54 + row * h) return s;
  s.iWidth = w, s.iHeight = h;
  s.vRgb.resize(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &f[54 + (h - 1 - y) * row + x * 3];
      uint8_t* q = &s.vRgb[(size_t(y) * w + x) * 3];
      q[0] = p[2], q[1] = p[1], q[2] = p[0];
    }
  return s;
}

// The game's folder, laid out once for the whole test program: the
// content's data and every layout built by spritepack.
inline CTempDir& DataDir() {
  static CTempDir d;
  return d;
}

inline bool BuildData(const std::string& source, const std::string& pack) {
  static int built = 0;
  if (built) return built > 0;
  built = -1;
  CTempDir& d = DataDir();
  fs::copy(source + "/content/data", d.File("data"), fs::copy_options::recursive);
  for (const auto& e : fs::recursive_directory_iterator(source + "/content/layouts")) {
    if (e.path().extension() != ".txt") continue;
    fs::path out = fs::path(d.File("data")) / fs::relative(e.path(), source + "/content/layouts");
    out.replace_extension(".bin");
    fs::create_directories(out.parent_path());
    std::string cmd = pack + " '" + e.path().string() + "' '" + out.string() + "' >/dev/null";
    if (std::system(cmd.c_str()) != 0) return false;
  }
  built = 1;
  return true;
}

class FrontEndTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* src = std::getenv("SARVOK_SOURCE_DIR");
    sPack = fs::absolute("spritepack").string();
    if (!src || !fs::exists(sPack)) SARVOK_SKIP_OR_FAIL() << "needs the source folder and spritepack beside the tests";
    sSource = src;
    sOldDir = plat::GetWorkingDirectory();
    ASSERT_TRUE(BuildData(sSource, sPack)) << "the layouts could not be built";
    fs::copy(DataDir().File("data"), dir.File("data"), fs::copy_options::recursive);
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    ASSERT_TRUE(plat::SetWorkingDirectory(dir.Path()));
    OpenProgram();
  }
  // A click past the opening and a key past the logo.
  void SkipToTheMainMenu() {
    Step(2);
    Click(320, 240);
    Step(2);
    synth::Key(SDL_SCANCODE_SPACE, plat::VKey::Space);
    Step(3);
  }
  // The screens centre their panels in the client: the program opened at
  // the front end's size, whatever an earlier test left in the settings.
  // A window made anew reports no size: what an earlier test's display
  // change left in the shell would stand, so the client gets it too.
  void SetUpAtFrontEndSize() {
    if (CSettings* s = GetCurrentSettings()) {
      s->display.uWidth = 640;
      s->display.uHeight = 480;
    }
    FrontEndTest::SetUp();
    g_iClientWidth = 640;
    g_iClientHeight = 480;
  }
  void TearDown() override {
    if (sSource.empty()) return;
    CloseProgram();
    SetMatchStarter(nullptr);
    plat::SetWorkingDirectory(sOldDir);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }

  void OpenProgram() {
    bool real = false;
    const std::string& display = CPrivateDisplay::Get().Name();
    if (!display.empty()) {
      setenv("DISPLAY", display.c_str(), 1);
      unsetenv("SDL_VIDEODRIVER");
      real = true;
    }
    ASSERT_TRUE(plat::CreateMainWindow("Kelvane", 640, 480, !real));
    bReal = plat::GetWindowBackend() == plat::WindowBackend::Sdl;
    if (bReal) {
      SetD3DSystem(nullptr);
    } else {
      gfx::CNullScript script;
      SetD3DSystem(new gfx::CGfxSystem(script));
    }
    plat::SetClock(&clock);
    clock.Set(100000);
    InitGame(plat::GetMainWindowHandle(), plat::GetInstanceHandle(), "");
    // This test is the user, even on the null window.
    ScreenKit::SetExitAtMainMenu(false);
  }
  void CloseProgram() {
    ShutdownGame();
    SetD3DSystem(nullptr);
    plat::DestroyMainWindow();
    plat::SetClock(nullptr);
  }

  // Steps of the frame loop, each one 33 ms of the manual clock.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(33);
      FrameTick();
    }
  }
  // A left click on a point of the picture, where the window shows it.
  void Click(int x, int y) {
    synth::MouseButtonAt(x, y, true);
    Step(1);
    synth::MouseButtonAt(x, y, false);
    Step(3);
  }
  // The mouse off every element, so that no button shows its hover frame.
  void ParkMouse(int steps = 2) {
    synth::MouseMoveTo(2, 2);
    Step(steps);
  }
  // The layer made the only one under the message line.
  void ReplaceAll(CGameActionLayer* layer) {
    CSarvokWorld* w = GetShellWorld();
    for (CGameActionLayer* l : w->GetLayers())
      if (l != w->GetMessageLayer()) l->MarkForDeletion();
    w->InsertLayerAtBottom(layer);
    Step(2);
  }
  // The player's files, in the user folder the program chose at start.
  static std::string TeamsFile() { return GetShellWorld()->sTeamsFile; }
  static std::string SettingsFile() { return GetCurrentSettings()->GetFileName(); }
  CGameActionLayer* Top() const { return shelltest::TopLayer(); }
  std::string TopName() const { return shelltest::TopLayerName(); }
  // The centre of a sprite's first frame as its layout places it.
  bool SpriteCentre(const std::string& layout, const char* sprite, int& x, int& y) {
    CUISpriteSet set;
    if (!set.Load(("data/ui/" + layout).c_str())) return false;
    CSpriteAnimPlayer* p = set.FindSprite(sprite);
    if (!p) return false;
    p->SetFrame(0);
    const ImageRect& r = p->GetCurrentFrame()->rBounds;
    x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    return true;
  }
  // A click on the centre of a button's frame, the offset of the group it
  // is placed in (an open menu's corner) added.
  void ClickButton(const CUIButton* b, int dx = 0, int dy = 0) {
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->pPlayer, nullptr);
    if (!b->pPlayer->GetCurrentFrame()) b->pPlayer->SetFrame(0);
    ASSERT_NE(b->pPlayer->GetCurrentFrame(), nullptr);
    const ImageRect& r = b->pPlayer->GetCurrentFrame()->rBounds;
    Click(dx + b->iX + (r.left + r.right) / 2, dy + b->iY + (r.top + r.bottom) / 2);
  }
  // A click on the centre of a button of a layer, where the layer put it.
  void ClickElement(CGameActionLayer* layer, int id) {
    auto* ui = dynamic_cast<CUIActionLayer*>(layer);
    ASSERT_NE(ui, nullptr);
    auto* b = dynamic_cast<CUIButton*>(ui->GetUIManager()->FindById(id));
    ASSERT_NE(b, nullptr) << id;
    b->pPlayer->SetPosition(float(b->iX), float(b->iY));
    ClickButton(b);
  }
  void ClickSprite(const std::string& layout, const char* sprite) {
    int x = 0, y = 0;
    ASSERT_TRUE(SpriteCentre(layout, sprite, x, y)) << layout << " " << sprite;
    Click(x, y);
  }
  // A click on a sprite of a layout that its screen centres in the client
  // by its background panel.
  void ClickCentred(const std::string& layout, const char* background, const char* sprite) {
    int x = 0, y = 0;
    ASSERT_TRUE(SpriteCentre(layout, sprite, x, y)) << sprite;
    CUISpriteSet set;
    ASSERT_TRUE(set.Load(("data/ui/" + layout).c_str()));
    CSpriteAnimPlayer* bg = set.FindSprite(background);
    ASSERT_NE(bg, nullptr);
    Click(x + UIWorldInput::ClientWidth() / 2 - bg->GetWidth() / 2,
          y + UIWorldInput::ClientHeight() / 2 - bg->GetHeight() / 2);
  }

  // A screenshot of the next frame, checked for content and for the
  // layout's sprites where the layout puts them (sprites placed at 0, 0 by
  // their screens). Loose: most of each sprite's pixels must match.
  void CheckScreen(const std::string& name, const std::string& layout, const std::vector<const char*>& sprites) {
    if (!bReal) return;
    CD3DRasterizer* r = GetD3DRasterizer();
    ASSERT_NE(r, nullptr);
    const std::string path = dir.File(name + ".bmp");
    r->SetScreenshotFileName(path.c_str());
    Step(1);
    Shot shot = ReadBmp(path);
    ASSERT_TRUE(shot.Ok()) << name;
    if (const char* keep = std::getenv("SARVOK_SCREENSHOT_DIR")) fs::copy_file(path, std::string(keep) + "/" + name + ".bmp", fs::copy_options::overwrite_existing);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < shot.vRgb.size(); i += 3)
      colours.insert(uint32_t(shot.vRgb[i]) << 16 | uint32_t(shot.vRgb[i + 1]) << 8 | shot.vRgb[i + 2]);
    EXPECT_GT(colours.size(), 3u) << name << " looks blank";
    CUISpriteSet set;
    ASSERT_TRUE(set.Load(("data/ui/" + layout).c_str())) << layout;
    SetUIPixelFormat(16);
    for (const char* sprite : sprites) {
      CSpriteAnimPlayer* p = set.FindSprite(sprite);
      ASSERT_NE(p, nullptr) << layout << " " << sprite;
      // The sprite in any of its first frames (a button may be hovered).
      int bestMatching = 0, bestCovered = 1;
      for (int frame = 0; frame < std::min(3, p->GetFrameCount()); ++frame) {
      p->SetFrame(frame);
      // Drawn alone twice over different fills: the pixels it covers are
      // the ones equal in both.
      uitest::CPixelBuffer16 a(shot.iWidth, shot.iHeight, 16, 0x0001), b(shot.iWidth, shot.iHeight, 16, 0x0002);
      p->Draw(a.target, 0, 0, false);
      p->Draw(b.target, 0, 0, false);
      int covered = 0, matching = 0;
      for (int y = 0; y < shot.iHeight; y += 2)
        for (int x = 0; x < shot.iWidth; x += 2) {
          if (a.At(x, y) != b.At(x, y)) continue;
          ++covered;
          const uint16_t v = a.At(x, y);
          int sr, sg, sb;
          shot.At(x, y, sr, sg, sb);
          const int er = (v >> 11) << 3, eg = ((v >> 5) & 63) << 2, eb = (v & 31) << 3;
          if (std::abs(sr - er) <= 8 && std::abs(sg - eg) <= 8 && std::abs(sb - eb) <= 8) ++matching;
        }
      ASSERT_GT(covered, 0) << sprite;
      // Products of two pixel counts of a full screen pass the int range.
      if (int64_t(matching) * bestCovered > int64_t(bestMatching) * covered)
        bestMatching = matching, bestCovered = covered;
      }
      const int matching = bestMatching, covered = bestCovered;
      EXPECT_GE(matching * 2, covered) << name << ": sprite " << sprite << " is not where " << layout << " puts it ("
                                       << matching << " of " << covered << " pixels)";
    }
  }

  CTempDir dir;
  plat::CManualClock clock;
  std::string sSource, sPack, sOldDir;
  bool bReal = false;
};

