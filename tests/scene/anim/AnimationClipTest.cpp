/*
 * Checks how animation records turn time into frames, how they are found in a table, and how
 * tables are stored. The records come from C::Make and lie flat in vClips, where a group header's
 * last argument says how many of the following records belong to it. Lookups return pointers into
 * that vector, so the tests compare them with element addresses. The storage tests send a table
 * through CByteWriter and CByteReader, first intact and then with damaged bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scene/anim/AnimationClip.h"

namespace {

using C = AnimationClip;

// First frame and frame count stay 0, so the expected times follow from mode, length and rate
// alone.
C Clip(int32_t mode, float length, float rate) { return C::Make("c", C::kKeyTrackRange, mode, 0, 0, rate, length, 0); }

}  // namespace

TEST(AnimationClip, TimeModesAtAndPastTheEnds) {
  // Loop wraps both ways, and the end already belongs to the next pass: with length 2, time 2
  // gives 0 and -0.5 gives 1.5. Ping-pong folds back, so 1.25 over length 1 gives 2 - 1.25 = 0.75.
  // Reverse once at 1.95 would leave 0.05, less than the 0.1 a frame lasts at rate 10, so it holds
  // at 0.1. Mode numbers outside the known ones, here 7 and -1, are limited to 0 and the length
  // with no frame held back.
  struct Case {
    int32_t mode;
    float length, rate, t, expected;
  } cases[] = {
      // Clamp holds the start of the last frame, or the end without a rate.
      {C::kClamp, 2, 10, 5, 1.9f},
      {C::kClamp, 2, 10, 1, 1},
      {C::kClamp, 2, 10, -1, 0},
      {C::kClamp, 2, 0, 5, 2},
      {C::kLoop, 2, 10, 2.5f, 0.5f},
      {C::kLoop, 2, 10, 2, 0},
      {C::kLoop, 2, 10, -0.5f, 1.5f},
      {C::kPingPong, 1, 10, 0.25f, 0.25f},
      {C::kPingPong, 1, 10, 1.25f, 0.75f},
      {C::kPingPong, 1, 10, 2.25f, 0.25f},
      {C::kPingPong, 1, 10, 1, 1},
      {C::kPingPong, 1, 10, -0.25f, 0.25f},
      {C::kReverseLoop, 2, 10, 0.5f, 1.5f},
      {C::kReverseLoop, 2, 10, 0, 2},
      {C::kReverseLoop, 2, 10, 2.5f, 1.5f},
      // Reverse once stops a frame short of the start, or at 0 without a rate.
      {C::kReverseOnce, 2, 10, 0, 2},
      {C::kReverseOnce, 2, 10, 1.95f, 0.1f},
      {C::kReverseOnce, 2, 10, 3, 0.1f},
      {C::kReverseOnce, 2, 0, 3, 0},
      {C::kReverseOnce, 2, 10, -1, 2},
      {7, 2, 10, 5, 2},
      {-1, 2, 10, -3, 0},
  };
  for (const Case& c : cases) {
    C clip = Clip(c.mode, c.length, c.rate);
    EXPECT_NEAR(clip.MapTime(c.t), c.expected, 1e-5f) << "mode " << c.mode << " t " << c.t;
  }
}

TEST(AnimationClip, FrameAddressing) {
  C range = C::Make("r", C::kKeyTrackRange, C::kLoop, 20, 10, 10, 1, 0);
  EXPECT_NEAR(range.GetTrackTime(0.5f, 0.1f), 2.5f, 1e-5f);  // (0.5 × 10 + 20) × 0.1

  C frames = C::Make("v", C::kVertexFrames, C::kLoop, 4, 10, 10, 2, 0);
  // The result counts from the start of the whole animation, not of the clip, so time 0 gives the
  // clip's first frame, 4.
  EXPECT_EQ(frames.GetVertexFrame(0.0f), 4);
  EXPECT_EQ(frames.GetVertexFrame(1.0f), 9);

  // A texture channel stays inside both its own span and the animation.
  C tex = C::Make("t", C::kTextureAnimation, C::kLoop, 0, 10, 10, 2, 0);
  // The second argument is the channel's span. At 1.9 a span of 4 stops at frame 3, while a span
  // of 20 is held to the clip's own 10 frames and gives 9. Time -5 gives frame 0 even though the
  // clip loops; wrapped over length 2 it would have been time 1.
  EXPECT_EQ(tex.GetTextureFrame(0.5f, 8), 2);
  EXPECT_EQ(tex.GetTextureFrame(1.9f, 4), 3);
  EXPECT_EQ(tex.GetTextureFrame(1.9f, 20), 9);
  EXPECT_EQ(tex.GetTextureFrame(-5.0f, 8), 0);
}

TEST(AnimationClip, FindChildInGroupsAndPlainRecords) {
  AnimationClipTable table;
  // The header claims three members, which leaves "step" outside the group although it follows
  // directly. For a marker the last argument is its id instead of a count.
  table.vClips = {C::Make("walk", C::kGroupHeader, C::kLoop, 0, 30, 30, 1, 3),
                  C::Make("", C::kKeyTrackRange, C::kLoop, 0, 30, 30, 1, 0),
                  C::Make("", C::kEventMarker, C::kLoop, 5, 2, 0, 0, 1),
                  C::Make("", C::kEventMarker, C::kLoop, 20, 2, 0, 0, 2),
                  C::Make("step", C::kEventMarker, C::kLoop, 0, 1, 0, 0, 9)};
  const C* header = &table.vClips[0];
  // The number is a position among records of the wanted type, not an id: 1 picks the second
  // marker, whose id is 2.
  EXPECT_EQ(header->FindChild(C::kEventMarker, 1), &table.vClips[3]);
  EXPECT_EQ(header->FindChild(C::kEventMarker, 0), &table.vClips[2]);
  EXPECT_EQ(header->FindChild(C::kEventMarker, 2), nullptr);  // the record after the group is not a member
  EXPECT_EQ(header->FindChild(C::kKeyTrackRange, 0), &table.vClips[1]);
  // The search begins with the record it is called on, so a header can find itself. A plain
  // record, as below, has nothing but itself to offer.
  EXPECT_EQ(header->FindChild(C::kGroupHeader, 0), header);
  EXPECT_EQ(header->FindChild(C::kTextureAnimation, 0), nullptr);
  EXPECT_EQ(table.vClips[4].FindChild(C::kEventMarker, 0), &table.vClips[4]);
  EXPECT_EQ(table.vClips[4].FindChild(C::kEventMarker, 1), nullptr);
}

TEST(AnimationClip, FindClipIgnoresCase) {
  AnimationClipTable table;
  table.vClips = {C::Make("Idle", C::kGroupHeader, 0, 0, 1, 1, 1, 0), C::Make("Walk", 1, 0, 0, 1, 1, 1, 0),
                  C::Make("WALK", 1, 0, 0, 1, 1, 1, 0)};
  // Two records match when case is ignored, and the earlier one wins.
  EXPECT_EQ(table.FindClip("walk"), &table.vClips[1]);
  EXPECT_EQ(table.FindClip("IDLE"), &table.vClips[0]);
  // Names must match over their full length: neither a shorter nor a longer one is accepted.
  EXPECT_EQ(table.FindClip("Wal"), nullptr);
  EXPECT_EQ(table.FindClip("Walker"), nullptr);
  EXPECT_EQ(table.FindClip(nullptr), nullptr);
}

TEST(AnimationClip, MarkerIsActiveOverItsFramesAfterTheFirstMoments) {
  // 10 frames per time unit: the marker covers frames 5, 6 and 7.
  AnimationClipTable table;
  // The markers have no rate or length of their own, so time is read against the 10 frames per
  // unit and length 2 of the group.
  table.vClips = {C::Make("swing", C::kGroupHeader, C::kClamp, 0, 20, 10, 2, 4),
                  C::Make("", C::kKeyTrackRange, C::kClamp, 0, 20, 10, 2, 0),
                  C::Make("", C::kEventMarker, C::kClamp, 5, 3, 0, 0, 7),
                  C::Make("", C::kEventMarker, C::kClamp, 0, 2, 0, 0, 8),
                  C::Make("", C::kEventMarker, C::kLoop, 5, 3, 0, 0, 7)};
  const C* group = &table.vClips[0];
  // For id 7, 0.45 is frame 4, 0.55 frame 5, 0.75 frame 7 and 0.85 frame 8, so the marker is on
  // for the middle two. At 5.0 the clamped time is 1.9, frame 19, well past it. Id 8 begins at
  // frame 0 but is still off at 0.04 and on at 0.06. An id that no marker has gives 0.
  struct Case {
    int32_t id;
    float t, value;
  } cases[] = {{7, 0.45f, 0}, {7, 0.55f, 1}, {7, 0.75f, 1}, {7, 0.85f, 0}, {7, 5.0f, 0},
               {8, 0.04f, 0}, {8, 0.06f, 1}, {8, 0.25f, 0}, {99, 0.55f, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(AnimationClipTable::GetMarkerValue(group, c.id, c.t), c.value) << "id " << c.id << " t " << c.t;
  // Only the first marker of an id counts, with its own time mode: the
  // looping duplicate would be active again at 2.55.
  EXPECT_EQ(AnimationClipTable::GetMarkerValue(group, 7, 2.55f), 0.0f);
  EXPECT_EQ(AnimationClipTable::GetMarkerValue(nullptr, 7, 0.55f), 0.0f);
}

TEST(AnimationClipTable, WritesAndReadsRecordsAsStored) {
  AnimationClipTable table;
  table.vClips = {C::Make("run", C::kGroupHeader, C::kLoop, 3, 24, 24, 1, 1),
                  C::Make("", C::kKeyTrackRange, C::kPingPong, 3, 24, 24, 1, 0)};
  table.vClips[0].iUserWord = 0x1234;
  CByteWriter w;
  table.Write(w);
  const std::vector<uint8_t>& b = w.Buffer();
  ASSERT_EQ(b.size(), table.GetSerializedSize());
  // A 4-byte count is followed by two records of 100 bytes each.
  ASSERT_EQ(b.size(), 4u + 200u);
  // Copied out byte by byte because a position in the buffer carries no promise of alignment.
  auto i32 = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  EXPECT_EQ(i32(0), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 4), "run");
  EXPECT_EQ(i32(4 + 64), 0x1234);
  EXPECT_EQ(i32(4 + 68), C::kGroupHeader);
  EXPECT_EQ(i32(4 + 72), C::kLoop);
  EXPECT_EQ(i32(4 + 76), 3);
  EXPECT_EQ(i32(4 + 80), 24);
  EXPECT_EQ(i32(4 + 96), 1);
  // The second record starts at 104, so this would catch a wrong record size that the first record
  // can't reveal.
  EXPECT_EQ(i32(4 + 100 + 72), C::kPingPong);

  AnimationClipTable back;
  CByteReader r(b.data(), b.size());
  ASSERT_TRUE(back.Read(r));
  CByteWriter again;
  back.Write(again);
  // Comparing the bytes of a second write covers the stored fields without naming them one by one.
  EXPECT_EQ(again.Buffer(), b);
  EXPECT_EQ(back.FindClip("RUN"), &back.vClips[0]);
}

TEST(AnimationClipTable, DamagedTablesAreRefused) {
  AnimationClipTable good;
  good.vClips = {C::Make("a", C::kGroupHeader, 0, 0, 1, 1, 1, 1), C::Make("", C::kKeyTrackRange, 0, 0, 1, 1, 1, 0)};
  CByteWriter w;
  good.Write(w);
  // Four bytes at one offset are overwritten, and a length of 0 keeps the full 204 bytes. The last
  // case writes the count that was already there, so the cut to 150 bytes, inside the second
  // record, is its sole damage. Offset 4 + 96 is the header's member count: 2 claims one record
  // more than the table holds.
  struct Case {
    const char* what;
    size_t at;
    int32_t value;
    size_t length;
  } cases[] = {
      {"count past the end", 0, 3, 0},
      {"negative count", 0, -1, 0},
      {"group past the end", 4 + 96, 2, 0},
      {"cut short", 0, 2, 150},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = w.Buffer();
    std::memcpy(bad.data() + c.at, &c.value, 4);
    if (c.length) bad.resize(c.length);
    AnimationClipTable back;
    CByteReader r(bad.data(), bad.size());
    EXPECT_FALSE(back.Read(r)) << c.what;
    // A refused table must come out empty, not with the records read before the damage was met.
    EXPECT_EQ(back.GetCount(), 0) << c.what;
  }
}
