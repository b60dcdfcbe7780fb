#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input/InputHooks.h"
#include "platform/input/WindowInput.h"
#include "platform/window/PictureFit.h"
#include "platform/window/PlatformWindow.h"
#include "support/DisplayEnv.h"

namespace {

TEST(PictureFit, ScalesToFitCentredBetweenBars) {
  struct Case {
    int ww, wh, pw, ph;
    plat::PictureRect want;
  } cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},     // shown as it is
      {800, 600, 640, 480, {0, 0, 800, 600}},     // same aspect: no bars
      {1000, 600, 640, 480, {100, 0, 800, 600}},  // bars left and right
      {800, 700, 640, 480, {0, 50, 800, 600}},    // bars above and below
      {1920, 1080, 640, 480, {240, 0, 1440, 1080}},
      {801, 600, 640, 480, {0, 0, 800, 600}},     // an odd pixel goes to the right bar
      {320, 200, 640, 480, {27, 0, 266, 200}},    // shrunk
      {0, 600, 640, 480, {0, 0, 0, 0}},
      {800, 600, 0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const plat::PictureRect r = plat::FitPicture(c.ww, c.wh, c.pw, c.ph);
    EXPECT_EQ((std::vector<int>{r.iX, r.iY, r.iWidth, r.iHeight}),
              (std::vector<int>{c.want.iX, c.want.iY, c.want.iWidth, c.want.iHeight}))
        << c.ww << "x" << c.wh << " around " << c.pw << "x" << c.ph;
  }
}

TEST(PictureFit, EveryPicturePixelComesBackFromTheWindowPixelShowingIt) {
  const int pw = 640, ph = 480;
  for (auto [ww, wh] : {std::pair{640, 480}, std::pair{1000, 600}, std::pair{800, 700}, std::pair{1366, 768}}) {
    const plat::PictureRect fit = plat::FitPicture(ww, wh, pw, ph);
    for (int p = 0; p < pw; ++p) {
      int x = p, y = p % ph;
      plat::PicturePointToWindow(fit, pw, ph, x, y);
      ASSERT_GE(x, fit.iX);
      ASSERT_LT(x, fit.iX + fit.iWidth);
      plat::WindowPointToPicture(fit, pw, ph, x, y);
      ASSERT_EQ(x, p) << ww << "x" << wh;
      ASSERT_EQ(y, p % ph) << ww << "x" << wh;
    }
  }
}

TEST(PictureFit, BarsAndOutsideReadAsTheNearestEdge) {
  const plat::PictureRect fit = plat::FitPicture(1000, 600, 640, 480);  // bars 100 wide
  struct Case {
    int wx, wy, px, py;
  } cases[] = {
      {0, 0, 0, 0},        {99, 300, 0, 240},    {100, 300, 0, 240},  {899, 599, 639, 479},
      {900, 300, 639, 240}, {-50, -50, 0, 0},    {5000, 5000, 639, 479}, {500, 300, 320, 240},
  };
  for (const Case& c : cases) {
    int x = c.wx, y = c.wy;
    plat::WindowPointToPicture(fit, 640, 480, x, y);
    EXPECT_EQ(x, c.px) << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.py) << c.wx << "," << c.wy;
  }
}

std::vector<std::string> gHooked;
void RecordMouse(void*, int button, bool released, int x, int y) {
  gHooked.push_back(std::to_string(button) + (released ? "u@" : "d@") + std::to_string(x) + "," + std::to_string(y));
}

// A window of 1000 x 600 showing a 640 x 480 picture: scaled by 1.25 with
// bars 100 pixels wide at either side.
class LetterboxedWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(plat::CreateMainWindow("Kelvane", 1000, 600, true));
    plat::SetWindowPicture(640, 480);
    plat::WindowEvent e;
    while (plat::PollWindowEvent(e)) {
    }
    gHooked.clear();
    iHook = plat::InstallMouseHook(&RecordMouse, nullptr);
  }
  void TearDown() override {
    plat::RemoveInputHook(iHook);
    plat::DestroyMainWindow();
  }
  int iHook = 0;
};

TEST_F(LetterboxedWindow, AClickWhereAButtonIsShownLandsOnIt) {
  // A button of the picture, and where the window shows its middle: the
  // picture starts 100 pixels in and every pixel is 1.25 window pixels.
  const int left = 500, top = 400, right = 560, bottom = 440;
  const int wx = 100 + (left + right) / 2 * 5 / 4, wy = (top + bottom) / 2 * 5 / 4;
  ASSERT_EQ(wx, 762);
  ASSERT_EQ(wy, 525);
  plat::InjectMouseMove(wx, wy);
  plat::InjectMouseButton(1, true, wx, wy);
  plat::InjectMouseButton(1, false, wx, wy);

  // The hooks, the window procedure's records and the cursor query all
  // give the point inside the button.
  ASSERT_EQ(gHooked.size(), 2u);
  EXPECT_EQ(gHooked[0], "1d@530,420");
  EXPECT_EQ(gHooked[1], "1u@530,420");
  plat::WindowEvent e;
  int seen = 0;
  while (plat::PollWindowEvent(e)) {
    ASSERT_TRUE(e.type == plat::WindowEventType::MouseMove || e.type == plat::WindowEventType::ButtonDown ||
                e.type == plat::WindowEventType::ButtonUp);
    EXPECT_TRUE(e.iX >= left && e.iX <= right && e.iY >= top && e.iY <= bottom) << e.iX << "," << e.iY;
    ++seen;
  }
  EXPECT_EQ(seen, 3);
  int x = 0, y = 0;
  ASSERT_TRUE(plat::GetCursorClientPos(x, y));
  EXPECT_EQ(x, 530);
  EXPECT_EQ(y, 420);
}

TEST_F(LetterboxedWindow, TheProgramSeesThePictureAsItsClientArea) {
  int w = 0, h = 0;
  plat::GetClientSize(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  plat::GetWindowPixelSize(w, h);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 600);

  // Over a bar the cursor stands at the picture's edge.
  plat::InjectMouseMove(20, 599);
  int x = -1, y = -1;
  plat::GetCursorClientPos(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 479);

  // Setting the cursor puts the pointer where the window shows that point,
  // so reading it back gives the same point (centring the mouse).
  plat::SetCursorClientPos(320, 240);
  plat::GetCursorClientPos(x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  int wx = 320, wy = 240;
  plat::ClientToWindow(wx, wy);
  EXPECT_EQ(wx, 500);
  EXPECT_EQ(wy, 300);

  // The picture follows the window's size as the window reports it.
  plat::WindowEvent size;
  size.type = plat::WindowEventType::Size;
  size.iWidth = 640;
  size.iHeight = 480;
  plat::PostWindowEvent(size);
  plat::WindowEvent e;
  while (plat::PollWindowEvent(e)) {
  }
  plat::InjectMouseMove(20, 479);
  plat::GetCursorClientPos(x, y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 479);

  // Without a picture the window's own pixels are the client's.
  plat::SetWindowPicture(0, 0);
  plat::InjectMouseMove(700, -5);
  plat::GetCursorClientPos(x, y);
  EXPECT_EQ(x, 700);
  EXPECT_EQ(y, -5);
}

// The program lays itself out by the sizes it is told: the picture's
// while one is shown, whatever the window's own size.
TEST_F(LetterboxedWindow, SizeEventsTellTheClientArea) {
  auto sizes = [] {
    std::vector<std::pair<int, int>> out;
    plat::WindowEvent e;
    while (plat::PollWindowEvent(e))
      if (e.type == plat::WindowEventType::Size) out.push_back({e.iWidth, e.iHeight});
    return out;
  };
  plat::WindowEvent resize;
  resize.type = plat::WindowEventType::Size;
  resize.iWidth = 1200;
  resize.iHeight = 600;
  plat::PostWindowEvent(resize);
  EXPECT_EQ(sizes(), (std::vector<std::pair<int, int>>{{640, 480}}));
  int w = 0, h = 0;
  plat::GetWindowPixelSize(w, h);
  EXPECT_EQ(w, 1200);

  plat::SetWindowPicture(800, 600);  // a display switch to a larger mode
  plat::SetWindowPicture(800, 600);  // no change, no event
  EXPECT_EQ(sizes(), (std::vector<std::pair<int, int>>{{800, 600}}));
  plat::SetWindowPicture(0, 0);
  EXPECT_EQ(sizes(), (std::vector<std::pair<int, int>>{{1200, 600}}));
}

}  // namespace

// A display that does not answer leaves the program on the null window,
// said in the log, never on SDL's invisible off-screen window.
TEST(MainWindow, ADisplayThatDoesNotAnswerGivesTheNullWindowAndSaysSo) {
  const CScopedDisplayEnv env;
  unsetenv("SDL_VIDEODRIVER");
  // A display number no server here listens on.
  setenv("DISPLAY", ":32761", 1);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(plat::CreateMainWindow("Kelvane", 640, 480, false));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(plat::GetWindowBackend(), plat::WindowBackend::Null);
  EXPECT_NE(log.find("Window: the X display :32761 did not answer"), std::string::npos) << log;
  plat::DestroyMainWindow();
}
