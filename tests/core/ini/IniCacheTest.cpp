#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "core/IniCache.h"
#include "core/ini/IniCacheStore.h"
#include "platform/PlatformFile.h"
#include "support/TempDir.h"

namespace {

class IniCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    cache().Reset();
    cache().SetCacheFile(dir.File("data/inicache.bin"));
    plat::CreateDirectory(dir.File("data"));
  }
  void TearDown() override {
    cache().Reset();
    cache().SetCacheFile("data/inicache.bin");
  }
  static CIniCache& cache() { return CIniCache::Instance(); }
  std::string Get(const std::string& file, const char* section, const char* key, const char* def = "dflt") {
    char buf[64];
    GetIniString(section, key, def, buf, sizeof(buf), file.c_str());
    return buf;
  }
  CTempDir dir;
};

TEST_F(IniCacheTest, FileIsReadOnceThenServedFromMemory) {
  std::string f = dir.WriteText("game.ini", "[Rules]\nGold=100\nTime=60\n");
  EXPECT_EQ(Get(f, "Rules", "Gold"), "100");
  dir.WriteText("game.ini", "[Rules]\nGold=999\n");
  EXPECT_EQ(Get(f, "Rules", "Gold"), "100");
  EXPECT_EQ(Get(f, "Rules", "Time"), "60");
  // A null default bypasses the cache and sees the edit.
  EXPECT_EQ(Get(f, "Rules", "Gold", nullptr), "999");
  EXPECT_EQ(Get(f, "Rules", "Time", nullptr), "");
}

TEST_F(IniCacheTest, LookupsIgnoreCaseOfEveryName) {
  std::string f = dir.WriteText("Game.ini", "[Rules]\nGoldPerWin=100\n");
  // Spellings that would hash to different buckets with a case-blind compare
  // only, so these fail unless the hash itself ignores case.
  EXPECT_EQ(Get(f, "RULES", "goldperwin"), "100");
  EXPECT_EQ(Get(f, "rules", "GOLDPERWIN"), "100");
  std::string upper = dir.File("GAME.INI");
  EXPECT_EQ(Get(upper, "Rules", "GoldPerWin"), "100");
  EXPECT_EQ(cache().FileCount(), 1u);
}

TEST_F(IniCacheTest, MissingFileAndCutValues) {
  EXPECT_EQ(Get(dir.File("none.ini"), "A", "B"), "dflt");
  EXPECT_EQ(cache().FileCount(), 1u);  // the entry exists, with no sections
  std::string f = dir.WriteText("long.ini", "[S]\nK=" + std::string(100, 'x') + "\n");
  char buf[10];
  GetIniString("S", "K", "", buf, sizeof(buf), f.c_str());
  EXPECT_EQ(std::string(buf), std::string(9, 'x'));
}

TEST_F(IniCacheTest, CacheFileRoundTripAndPrecedence) {
  std::string a = dir.WriteText("a.ini", "[S]\nK=1\nL=two words\n[T]\nM=3\n");
  std::string b = dir.WriteText("b.ini", "[X]\nY=\"q\"\n");
  EXPECT_EQ(Get(a, "S", "K"), "1");
  EXPECT_EQ(Get(b, "X", "Y"), "q");
  EXPECT_FALSE(cache().IsLoadedFromFile());
  ShutdownIniCache();
  ASSERT_TRUE(plat::FileExists(cache().GetCacheFile()));

  // Next run: the cache comes from its file, so ini edits do not show.
  dir.WriteText("a.ini", "[S]\nK=changed\n");
  EXPECT_EQ(Get(a, "S", "K"), "1");
  EXPECT_TRUE(cache().IsLoadedFromFile());
  EXPECT_EQ(Get(a, "T", "M"), "3");
  EXPECT_EQ(Get(a, "S", "L"), "two words");
  EXPECT_EQ(Get(b, "X", "Y"), "q");

  // Image -> tables -> image is stable.
  std::vector<uint8_t> image, again;
  ASSERT_TRUE(cache().BuildImage(image));
  CIniCache other;
  ASSERT_TRUE(other.LoadImage(image.data(), image.size()));
  ASSERT_TRUE(other.BuildImage(again));
  EXPECT_EQ(image, again);

  // A cache that came from its file is not written back.
  int64_t before = plat::GetFileSize(cache().GetCacheFile());
  Get(dir.WriteText("c.ini", "[C]\nD=4\n"), "C", "D");
  ShutdownIniCache();
  EXPECT_EQ(plat::GetFileSize(cache().GetCacheFile()), before);
}

std::vector<uint8_t> Image(const std::vector<std::string>& texts, const std::vector<uint32_t>& counts) {
  // file name, sections, section name, keys, key, value
  CByteWriter w;
  w.U32(counts[0]);
  auto text = [&](const std::string& s) {
    w.U32(static_cast<uint32_t>(s.size() + 1));
    w.Bytes(s.c_str(), s.size() + 1);
  };
  text(texts[0]);
  w.U32(counts[1]);
  text(texts[1]);
  w.U32(counts[2]);
  text(texts[2]);
  text(texts[3]);
  return w.Buffer();
}

TEST_F(IniCacheTest, DamagedCacheIsDiscardedAndRebuilt) {
  std::string f = dir.WriteText("r.ini", "[S]\nK=from ini\n");
  std::vector<uint8_t> good = Image({f, "S", "K", "from cache"}, {1, 1, 1});
  {
    CIniCache probe;
    ASSERT_TRUE(probe.LoadImage(good.data(), good.size()));
  }
  struct Damage {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Damage> damaged;
  damaged.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3)});
  damaged.push_back({"huge file count", Image({f, "S", "K", "v"}, {0x7fffffff, 1, 1})});
  damaged.push_back({"huge key count", Image({f, "S", "K", "v"}, {1, 1, 0xffffffff})});
  {
    std::vector<uint8_t> b = good;
    b[4] = 0xff;  // file name length far past the end
    b[7] = 0x7f;
    damaged.push_back({"long length", b});
  }
  {
    std::vector<uint8_t> b = good;
    b[4] = 0;  // zero length
    damaged.push_back({"zero length", b});
  }
  {
    std::vector<uint8_t> b = good;
    b[8 + f.size()] = 'x';  // the file name loses its NUL
    damaged.push_back({"no terminator", b});
  }
  damaged.push_back({"two bytes", {1, 0}});
  for (const Damage& d : damaged) {
    cache().Reset();
    dir.Write("data/inicache.bin", d.bytes);
    EXPECT_EQ(Get(f, "S", "K"), "from ini") << d.what;
    EXPECT_FALSE(cache().IsLoadedFromFile()) << d.what;
  }
  // The rebuilt cache replaces the damaged file at shutdown.
  ShutdownIniCache();
  EXPECT_EQ(Get(f, "S", "K"), "from ini");
  EXPECT_TRUE(cache().IsLoadedFromFile());

  // An intact image wins over the ini file; a zero count is an empty cache.
  cache().Reset();
  dir.Write("data/inicache.bin", good);
  EXPECT_EQ(Get(f, "S", "K"), "from cache");
  cache().Reset();
  dir.Write("data/inicache.bin", {0, 0, 0, 0});
  EXPECT_EQ(Get(f, "S", "K"), "from ini");
  EXPECT_TRUE(cache().IsLoadedFromFile());
}

TEST(IniHashTable, GrowsAlongPrimesAndKeepsFirstEntry) {
  CIniHashTable<int> t;
  EXPECT_EQ(t.BucketCount(), 193u);
  for (int i = 0; i < 500; ++i) t.Insert(("key" + std::to_string(i)).c_str()) = i;
  EXPECT_EQ(t.BucketCount(), 769u);
  bool inserted = true;
  t.Insert("KEY7", &inserted) = 7;
  EXPECT_FALSE(inserted);
  for (int i = 0; i < 500; ++i) {
    const int* v = t.Find(("KEY" + std::to_string(i)).c_str());
    ASSERT_NE(v, nullptr) << i;
    EXPECT_EQ(*v, i);
  }
  EXPECT_EQ(t.Count(), 500u);
}

}  // namespace
