/*
 * Checks that key tracks are stored in a fixed layout, come back unchanged, and are refused when
 * the bytes are damaged. MakeTrack builds tracks with chosen key counts, WriteSet turns a set into
 * bytes, and U32At reads single words from them. The offsets in the tests are worked out by hand
 * from those counts, so a change to the stored layout or to MakeTrack has to be followed there.
 * The refusal tests cut or overwrite good bytes and expect Read to fail with an empty set.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scene/anim/KeyTrack.h"

namespace {

// The counts are for position, rotation, matrix and scalar keys, and 0 leaves a list empty. Keys
// are spaced 0.5, 0.75, 1 and 0.25 apart, so the counts decide which list holds the latest key.
KeyTrack MakeTrack(const char* name, uint32_t id, int nP, int nR, int nM, int nS) {
  KeyTrack t;
  t.SetName(name);
  t.uNameId = id;
  t.uReserved = 0xA5A5F00Du;
  t.fFrameTime = 1.0f / 30.0f;
  for (int i = 0; i < nP; ++i) t.vPositionKeys.push_back({i * 0.5f, 0.0f, {float(i), -float(i), 0.25f}});
  for (int i = 0; i < nR; ++i) {
    TQuaternion q;
    q.FromAxisAngle(TVector3(0, 0, 1), 0.3f * i);
    t.vRotationKeys.push_back({i * 0.75f, 0.0f, q});
  }
  for (int i = 0; i < nM; ++i) {
    TMatrix m;
    m.Set(1 + i, 0.5f, 0, 0, 1, 0.125f, 0, 0, 2);
    t.vMatrixKeys.push_back({i * 1.0f, 0.0f, m});
  }
  for (int i = 0; i < nS; ++i) t.vScalarKeys.push_back({i * 0.25f, 0.0f, 0.1f * i, 0.1f * (i + 1)});
  // Has to come after the keys are in place, since the spans are worked out from them.
  t.RecomputeSpans();
  return t;
}

std::vector<uint8_t> WriteSet(KeyTrackSet& set) {
  CByteWriter w;
  set.Write(w);
  return w.Buffer();
}

// Doesn't check the range: the caller must leave four bytes from the offset on.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

}  // namespace

TEST(KeyTrackBlock, SerializedSizeFollowsTheCounts) {
  // 80 bytes run up to and including the position count, then two positions take 40, the rotation
  // count 4, one rotation 24, and the two empty lists 4 each for their counts: 156. With no keys
  // at all 92 remain.
  EXPECT_EQ(MakeTrack("a", 1, 2, 1, 0, 0).GetSerializedSize(), 156u);
  EXPECT_EQ(MakeTrack("a", 1, 0, 0, 0, 0).GetSerializedSize(), KeyTrack::kMinSerializedSize);
  KeyTrackSet set;
  set.vTracks = {MakeTrack("a", 1, 2, 1, 0, 0), MakeTrack("b", 2, 1, 1, 1, 1)};
  // The set adds 8 bytes for version and track count. The second track has one key of each kind
  // and takes 196, which makes 360 in all.
  EXPECT_EQ(set.GetSerializedSize(), 8u + 156u + 80u + 20u + 4u + 24u + 4u + 44u + 4u + 16u);
  EXPECT_EQ(WriteSet(set).size(), set.GetSerializedSize());
}

TEST(KeyTrackBlock, WriteThenReadIsByteForByte) {
  KeyTrackSet set;
  set.uVersion = 3;
  set.vTracks = {MakeTrack("Pelvis", 11, 3, 4, 2, 5), MakeTrack("opacity", 0, 0, 0, 0, 2)};
  const std::vector<uint8_t> first = WriteSet(set);

  // Stored layout: set header, then the first track's name, id, recomputed
  // duration (latest key: rotation at 2.25), reserved word and counts.
  EXPECT_EQ(U32At(first, 0), 3u);
  EXPECT_EQ(U32At(first, 4), 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(first.data() + 8), "Pelvis");
  EXPECT_EQ(U32At(first, 8 + 60), 11u);
  float duration;
  std::memcpy(&duration, first.data() + 8 + 64, 4);
  EXPECT_EQ(duration, 2.25f);
  EXPECT_EQ(U32At(first, 8 + 68), 0xA5A5F00Du);
  EXPECT_EQ(U32At(first, 8 + 76), 3u);
  // The rotation count has no fixed place: it follows the three position keys of 20 bytes each, at
  // 148.
  EXPECT_EQ(U32At(first, 8 + 80 + 3 * 20), 4u);

  KeyTrackSet back;
  CByteReader r(first.data(), first.size());
  ASSERT_TRUE(back.Read(r));
  EXPECT_EQ(r.Tell(), first.size());
  EXPECT_EQ(back.uVersion, 3u);
  ASSERT_EQ(back.GetCount(), 2u);
  EXPECT_STREQ(back.vTracks[0].GetName(), "Pelvis");
  EXPECT_EQ(back.vTracks[0].fFrameTime, 1.0f / 30.0f);
  EXPECT_EQ(WriteSet(back), first);
}

TEST(KeyTrackBlock, SingleTrackLeavesTheReaderAfterIt) {
  // A texture record carries one track followed by more of its own fields.
  KeyTrack t = MakeTrack("uv", 0, 2, 0, 1, 0);
  CByteWriter w;
  t.Write(w);
  // Stands for the fields that follow a track; a reader that stopped a byte early or late would
  // not return it intact.
  w.U32(0xDEADBEEFu);
  CByteReader r(w.Buffer().data(), w.Size());
  KeyTrack back;
  ASSERT_TRUE(back.Read(r));
  EXPECT_EQ(r.Tell(), t.GetSerializedSize());
  EXPECT_EQ(r.U32(), 0xDEADBEEFu);
  ASSERT_EQ(back.vMatrixKeys.size(), 1u);
  EXPECT_EQ(back.vMatrixKeys[0].mMatrix.rows[0].y, 0.5f);
}

TEST(KeyTrackBlock, EveryTruncationIsRefused) {
  KeyTrackSet set;
  set.vTracks = {MakeTrack("a", 1, 2, 2, 1, 1), MakeTrack("b", 2, 1, 0, 0, 3)};
  const std::vector<uint8_t> full = WriteSet(set);
  testing::internal::CaptureStderr();
  // The full set is 8 + 240 + 160 = 408 bytes, so lengths 0 to 407 are tried, including cuts that
  // fall exactly between two tracks.
  for (size_t len = 0; len < full.size(); ++len) {
    // An exact-size copy, so any read past the cut shows up under the sanitizer.
    std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len));
    CByteReader r(cut.data(), cut.size());
    KeyTrackSet back;
    // Starts with a track already present, so the check for an empty set proves that a failed read
    // clears old content.
    back.vTracks.resize(1);
    EXPECT_FALSE(back.Read(r)) << "length " << len;
    EXPECT_EQ(back.GetCount(), 0u);
    EXPECT_EQ(back.uVersion, 1u);
  }
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("KeyTrack: refusing damaged track block"), std::string::npos);
}

TEST(KeyTrackBlock, LyingCountsAreRefusedBeforeAllocating) {
  KeyTrackSet set;
  set.vTracks = {MakeTrack("a", 1, 2, 1, 1, 1)};
  const std::vector<uint8_t> good = WriteSet(set);
  // Some counts are chosen to defeat a size check done in 32 bits: 0x40000000 positions of 20
  // bytes and 0x10000000 scalars of 16 bytes both come to 0 there. Others are wrong by just one: a
  // second matrix needs 88 bytes where 64 are left.
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  } cases[] = {
      {"track count", 4, 0xFFFFFFFFu},
      {"track count one too many", 4, 2u},
      {"position count", 8 + 76, 0x40000000u},
      {"rotation count", 8 + 80 + 2 * 20, 0xFFFFFFFFu},
      {"matrix count", 8 + 80 + 40 + 4 + 24, 2u},
      {"scalar count", 8 + 80 + 40 + 4 + 24 + 4 + 44, 0x10000000u},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one false count from hiding the next.
    std::vector<uint8_t> bad = good;
    std::memcpy(bad.data() + c.at, &c.value, 4);
    CByteReader r(bad.data(), bad.size());
    KeyTrackSet back;
    EXPECT_FALSE(back.Read(r)) << c.what;
    EXPECT_EQ(back.GetCount(), 0u) << c.what;
  }
}
