/*
 * Checks how a sprite player steps through frames, moves, draws and answers hit tests, using small
 * sprites built in memory. The fixture loads one set at 16 bits, and every FindSprite returns a
 * new player at frame 0, so a test asks for the same name again instead of resetting a player. The
 * players stay with the set and no test deletes one. Times are in milliseconds, and frames last
 * 100 unless a sprite says otherwise.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/UITestSupport.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

using namespace uitest;

namespace {

// 0xF8 has its low three bits clear, so white loses nothing in 5-bit channels.
constexpr uint32_t kWhite = 0xFFF8F8F8;

// A digit n gives red 8 * n, the smallest step that stays distinct with 5 bits: '3' gives 0x18.
uint32_t PatternColour(char c) { return c == '#' ? kWhite : 0xFF000000 | (0x080000u * (c - '0')); }

class SpriteAnimPlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUIPixelFormat(16);
    std::vector<SpriteDesc> sprites;
    sprites.push_back(Sprite("Four", {kWhite, kWhite, kWhite, kWhite}));
    sprites.push_back(Sprite("Three", {kWhite, kWhite, kWhite}));
    // An L shape with a hole: pixel hits see the hole, bounds do not.
    SpriteDesc shape;
    shape.sName = "Shape";
    shape.vFrames.push_back(Frame(PatternImage({"#..", "#..", "###"}, PatternColour), 4, 2, 100.0f, true));
    sprites.push_back(shape);
    SpriteDesc noBounds = Sprite("NoBounds", {kWhite});
    // A left edge of -1 marks a frame without bounds, whatever the other edges say.
    noBounds.vFrames[0].rBounds = ImageRect{-1, 0, 100, 100};
    sprites.push_back(noBounds);
    SpriteDesc zero = Sprite("Zero", {kWhite, kWhite, kWhite}, 2, 2, 0, 0, 0.0f);
    sprites.push_back(zero);
    ASSERT_TRUE(set.LoadFromMemory(BuildSpriteSetFile(sprites), "anim"));
  }
  void TearDown() override { SetUIPixelFormat(15); }
  CUISpriteSet set;
};

TEST_F(SpriteAnimPlayerTest, AdvanceStepsFramesByTime) {
  CSpriteAnimPlayer* p = set.FindSprite("Four");
  p->Advance(250.0f);
  EXPECT_EQ(p->GetFrameIndex(), 2);
  // 250 uses up two frames of 100 and leaves 50 for the next call.
  EXPECT_FLOAT_EQ(p->GetAccumulator(), 50.0f);
  p->Advance(200.0f);  // 250: past frame 3, wraps to 0
  EXPECT_EQ(p->GetFrameIndex(), 0);

  CSpriteAnimPlayer* once = set.FindSprite("Four");
  once->bLoop = 0;
  once->Advance(1e7f);
  // Without looping the player stops at the last frame, and the accumulator may not pile up beyond
  // one frame's time.
  EXPECT_EQ(once->GetFrameIndex(), 3);
  EXPECT_LE(once->GetAccumulator(), 100.0f);
  // Taking 100 from 1e30 does not change a float, so stepping frame by frame would never end here.
  once->Advance(1e30f);
  EXPECT_EQ(once->GetFrameIndex(), 3);

  // Backwards with a negative speed.
  CSpriteAnimPlayer* back = set.FindSprite("Four");
  back->fSpeed = -1.0f;
  back->Advance(150.0f);
  // From frame 0, -150 steps back to frame 3 with -50 left and then to frame 2 with +50.
  EXPECT_EQ(back->GetFrameIndex(), 2);
  EXPECT_FLOAT_EQ(back->GetAccumulator(), 50.0f);

  CSpriteAnimPlayer* still = set.FindSprite("Four");
  still->bPlaying = 0;
  still->Advance(500.0f);
  EXPECT_EQ(still->GetFrameIndex(), 0);
}

// With a duration of 0 no step uses up time, so a plain loop over frames would not end. The three
// calls cover looping forwards, looping backwards and playing once; the test asks only that they
// return with a valid frame.
TEST_F(SpriteAnimPlayerTest, FramesWithoutDurationDoNotStallTheStep) {
  CSpriteAnimPlayer* p = set.FindSprite("Zero");
  p->Advance(10.0f);
  p->fSpeed = -1.0f;
  p->Advance(10.0f);
  p->bLoop = 0;
  p->fSpeed = 1.0f;
  p->Advance(10.0f);
  EXPECT_GE(p->GetFrameIndex(), 0);
  EXPECT_LT(p->GetFrameIndex(), 3);
}

TEST_F(SpriteAnimPlayerTest, SetFrameWrapsByTheLoopRule) {
  CSpriteAnimPlayer* p = set.FindSprite("Three");
  // Past either end a looping sprite goes to the opposite end, and one that plays once stays at
  // the near end. It is no modulo: 7 of 3 frames gives 0, not 1.
  struct {
    bool loop;
    int asked, got;
  } cases[] = {{true, -1, 2}, {false, -1, 0}, {true, 3, 0}, {false, 3, 2}, {true, 7, 0}, {false, 1, 1}};
  for (auto& c : cases) {
    p->bLoop = c.loop;
    p->SetFrame(c.asked);
    EXPECT_EQ(p->GetFrameIndex(), c.got) << c.loop << " " << c.asked;
  }
}

TEST_F(SpriteAnimPlayerTest, MovesWithVelocityAndAcceleration) {
  CSpriteAnimPlayer* p = set.FindSprite("Four");
  p->fVelocityX = 0.5f;
  p->fAccelerationY = 0.01f;
  p->Advance(10.0f);
  EXPECT_FLOAT_EQ(p->fX, 5.0f);
  // The position moves by the old velocity before the acceleration is added, so y is still 0 after
  // the first step. The second step moves it by 0.1 * 10 = 1.
  EXPECT_FLOAT_EQ(p->fY, 0.0f);
  EXPECT_FLOAT_EQ(p->fVelocityY, 0.1f);
  p->Advance(10.0f);
  EXPECT_FLOAT_EQ(p->fY, 1.0f);
}

TEST_F(SpriteAnimPlayerTest, DrawsGoldenPixelsClippedAndDoubled) {
  CSpriteAnimPlayer* p = set.FindSprite("Shape");
  CPixelBuffer16 buf(16, 12, 16);
  p->SetPosition(1.7f, 1.2f);  // truncated to (1, 1)
  p->Draw(buf.target, 2, 0, false);
  // Image at (4, 2) + (1, 1) + offset (2, 0) = (7, 3).
  EXPECT_EQ(buf.Picture(0, 6, 2, 5, 5), (std::vector<std::string>{".....", ".#...", ".#...", ".###.", "....."}));
  EXPECT_EQ(buf.At(7, 3), Pixel16(kWhite, 16));

  buf.Fill(0);
  p->Draw(buf.target, 0, 0, true);  // doubled from its top-left at (5, 3)
  // Each source pixel becomes a 2 x 2 block, so the 3 x 3 shape fills 6 x 6; the seventh column
  // shows that nothing runs over.
  EXPECT_EQ(buf.Picture(0, 5, 3, 7, 6), (std::vector<std::string>{"##.....", "##.....", "##.....", "##.....",
                                                                   "######.", "######."}));

  buf.Fill(0);
  p->rClip = ImageRect{0, 0, 6, 100};  // cuts the last two columns
  p->Draw(buf.target, 0, 0, false);
  // The image covers x 5 to 7. Column 6 is still drawn and column 7 is not, so the clip's right
  // edge counts as inside.
  EXPECT_EQ(buf.Picture(0, 5, 3, 3, 3), (std::vector<std::string>{"#..", "#..", "##."}));

  // A background other than 0 also reveals pixels drawn as black.
  buf.Fill(0x1234);
  p->rClip = ImageRect{100, 100, 200, 200};
  p->Draw(buf.target, 0, 0, false);
  EXPECT_EQ(buf.CountNot(0x1234), 0);

  // The clip is opened wide again, so only bVisible can stop this draw.
  p->rClip = ImageRect{0, 0, 1000000, 1000000};
  p->bVisible = 0;
  p->Draw(buf.target, 0, 0, false);
  EXPECT_EQ(buf.CountNot(0x1234), 0);
}

TEST_F(SpriteAnimPlayerTest, DrawsAtFifteenBitsInFifteenBitFormat) {
  // The set was loaded at 16 bits and is not reloaded; choosing 15 before the first draw is
  // enough.
  SetUIPixelFormat(15);
  CSpriteAnimPlayer* p = set.FindSprite("Shape");
  CPixelBuffer16 buf(16, 12, 15);
  p->Draw(buf.target, 0, 0, false);
  EXPECT_EQ(buf.At(4, 2), Pixel16(kWhite, 15));
}

TEST_F(SpriteAnimPlayerTest, HitTestsPixelsOrBounds) {
  CSpriteAnimPlayer* shape = set.FindSprite("Shape");
  shape->SetPosition(10.0f, 10.0f);
  EXPECT_TRUE(shape->HitTest(14.0f, 12.0f));
  // The point truncates to pixel (2, 2) of the image, which starts at 10 + 4 and 10 + 2.
  EXPECT_TRUE(shape->HitTest(16.9f, 14.5f));
  EXPECT_FALSE(shape->HitTest(15.0f, 12.0f));  // the hole
  EXPECT_TRUE(shape->HitTest(13.9f, 12.0f));  // -0.1 truncates to column 0
  EXPECT_FALSE(shape->HitTest(12.9f, 12.0f));

  CSpriteAnimPlayer* box = set.FindSprite("Four");  // bounds 0..3
  box->SetPosition(5.0f, 5.0f);
  EXPECT_TRUE(box->HitTest(5.0f, 5.0f));
  EXPECT_TRUE(box->HitTest(8.0f, 8.0f));
  EXPECT_FALSE(box->HitTest(9.0f, 8.0f));
  // Bounds are compared without truncation: 4.5 is -0.5 from the sprite and misses, where a pixel
  // test would take it as column 0.
  EXPECT_FALSE(box->HitTest(4.5f, 6.0f));

  CSpriteAnimPlayer* none = set.FindSprite("NoBounds");
  EXPECT_FALSE(none->HitTest(1.0f, 1.0f));
}

TEST_F(SpriteAnimPlayerTest, FarPositionsStayDefined) {
  CSpriteAnimPlayer* p = set.FindSprite("Shape");
  CPixelBuffer16 buf(8, 8, 16);
  // Converting a float this large to int is undefined in C++, so the player has to limit positions
  // before it computes rectangles.
  for (float v : {1e20f, -1e20f}) {
    p->SetPosition(v, v);
    p->Draw(buf.target, 0, 0, true);
    EXPECT_FALSE(p->HitTest(0.0f, 0.0f));
    p->GetScreenRect();
  }
  EXPECT_EQ(buf.CountNot(0), 0);
  p->SetPosition(std::numeric_limits<float>::quiet_NaN(), 0.0f);  // reads as 0
  p->Draw(buf.target, 0, 0, false);
  p->Advance(1.0f);
}

}  // namespace
