// The resource cache over a scratch folder, with stand-in creation hooks that
// record what they were asked to make: registration and name spellings,
// numbered families, loading on first use, the purge, the type a creation
// reports, and the start-up scan of the data folders.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "platform/PlatformFile.h"
#include "support/TempDir.h"

namespace {

// An object of the stand-in hooks: the file it was made from.
struct FakeObject {
  std::string sFile;
  // The type word after any override by the hook, which FreeFake compares with the type it was
  // registered for.
  int iCreatedAs;
};

struct HookLog {
  int creates = 0;
  int live = 0;
  // Counts frees by the hook that performed them, so a test can tell which type an object was
  // released as.
  std::map<int, int> freesByType;
  // Creations refused before the hooks start answering.
  int refuseNext = 0;
  // When set, a creation reports this type in place of the one it was given.
  uint32_t reportType = 0;
};
HookLog gLog;

void* MakeFake(const char* fileName, uint32_t& typeWord) {
  // Refused attempts count too, so creates measures how often the cache asked, while live measures
  // what it was given.
  ++gLog.creates;
  if (gLog.refuseNext > 0) {
    --gLog.refuseNext;
    return nullptr;
  }
  // typeWord is both input and output: it arrives as the type the cache asks for, and whatever is
  // left in it is the type the cache must record.
  if (gLog.reportType) typeWord = gLog.reportType;
  ++gLog.live;
  return new FakeObject{fileName, static_cast<int>(typeWord)};
}

// The type is a template argument because the hook receives only the object pointer. Each
// registered type thus gets its own function, which can notice an object handed to the wrong one.
template <int Type>
void FreeFake(void* object) {
  auto* f = static_cast<FakeObject*>(object);
  EXPECT_EQ(f->iCreatedAs, Type) << f->sFile;
  ++gLog.freesByType[Type];
  --gLog.live;
  delete f;
}

const FakeObject* Fake(void* p) { return static_cast<const FakeObject*>(p); }

class ResourceCacheTest : public testing::Test {
protected:
  void SetUp() override {
    // The log and the type table are global and outlive a test, so both are reset before the hooks
    // are registered again.
    gLog = HookLog{};
    ClearResourceTypes();
    RegisterResourceType(kResourceTypeMesh, MakeFake, FreeFake<kResourceTypeMesh>);
    RegisterResourceType(kResourceTypeRigidBody, MakeFake, FreeFake<kResourceTypeRigidBody>);
    RegisterResourceType(kResourceTypeVehicle, MakeFake, FreeFake<kResourceTypeVehicle>);
    // No hook is registered for .psys files; the test of types without a hook relies on that gap.
    RegisterResourceType(kResourceTypeWav, MakeFake, FreeFake<kResourceTypeWav>);
  }
  void TearDown() override {
    ClearResourceTypes();
    // The caches are locals of the test bodies and are already destroyed here, so a nonzero count
    // means a creation without its matching free.
    EXPECT_EQ(gLog.live, 0) << "objects left when the cache went away";
  }
  std::string Touch(const std::string& name) { return dir.WriteText(name, "x"); }

  CTempDir dir;
};

TEST_F(ResourceCacheTest, SlashSpellingsAndCaseGiveOneEntry) {
  Touch("data/Sounds/Boom.wav");
  CResourceCache cache;
  std::string back = dir.Path() + "\\data\\Sounds\\Boom.wav";
  // This call needs a writable, null-terminated buffer, because GetIndex turns the backslashes
  // into slashes inside the caller's own text.
  std::vector<char> text(back.begin(), back.end());
  text.push_back('\0');
  int a = cache.GetIndex(text.data());
  ASSERT_EQ(a, 0);
  EXPECT_EQ(std::string(text.data()), dir.Path() + "/data/Sounds/Boom.wav");  // rewritten in place
  EXPECT_EQ(cache.GetIndex((dir.Path() + "/data/Sounds/Boom.wav").c_str()), a);
  // No file was written under this spelling, so on a case-sensitive disk the match has to come
  // from the entry already registered.
  EXPECT_EQ(cache.GetIndex((dir.Path() + "/DATA\\sounds/BOOM.WAV").c_str()), a);
  EXPECT_EQ(cache.GetEntryCount(), 1);
  EXPECT_STREQ(cache.GetResourceName(a), text.data());
  EXPECT_EQ(cache.GetResourceType(a), kResourceTypeWav);

  EXPECT_EQ(cache.GetIndex((dir.Path() + "/data/Sounds/missing.wav").c_str()), -1);
  EXPECT_EQ(cache.GetIndex(static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(cache.GetIndex(""), -1);
  EXPECT_EQ(cache.GetEntryCount(), 1);
  EXPECT_EQ(gLog.creates, 0) << "registration loads nothing";
}

TEST(ResourceTypes, ExtensionsAreComparedWithoutCaseAfterTheLastDot) {
  // The whole text after the last dot must match. "a.mesh.bak" is judged by "bak", "dir.wav/file"
  // by "wav/file" and "x.meshes" by "meshes", so all three give 0.
  const std::pair<const char*, int> cases[] = {
      {"a/b.mesh", 1},       {"A/B.MESH", 1}, {"x.Tex", 2},        {"x.tga", 3},       {"x.WAV", 6},
      {"x.psys", 7},         {"x.ogg", 8},    {"x.txt", 0},        {"noext", 0},       {"a.mesh.bak", 0},
      {"dir.wav/file", 0},   {"crowd*.wav", 6}, {"x.", 0},         {"x.meshes", 0},
  };
  for (auto& [name, type] : cases) EXPECT_EQ(ResourceTypeFromName(name), type) << name;
  EXPECT_EQ(ResourceTypeFromName(nullptr), 0);
}

TEST_F(ResourceCacheTest, WildcardTakesTheNumberedFilesInNumberOrder) {
  // Only crowd1, crowd2 and crowd10 belong to the family: crowdx has no number, crowd.wav has
  // nothing in place of the star, and crowd3 has another extension. A plain text sort would put
  // crowd10 before crowd2.
  for (const char* f : {"crowd1.wav", "crowd10.wav", "crowd2.wav", "crowdx.wav", "crowd.wav", "crowd3.ogg"})
    Touch(std::string("sfx/") + f);
  CResourceCache cache;
  int i = cache.GetIndex((dir.Path() + "\\sfx\\crowd*.wav").c_str());
  ASSERT_GE(i, 0);
  EXPECT_EQ(cache.GetFlagWord(i), kResourceWildcard | kResourceTypeWav);
  EXPECT_FALSE(cache.IsLoaded(i));
  // Asking for the count is already a use and loads the whole family. The array and GetResource
  // calls that follow reuse those three objects.
  ASSERT_EQ(cache.GetResourceCount(i), 3);
  void** objects = cache.GetResourceArray(i);
  ASSERT_NE(objects, nullptr);
  const std::string folder = dir.Path() + "/sfx/";
  EXPECT_EQ(Fake(objects[0])->sFile, folder + "crowd1.wav");
  EXPECT_EQ(Fake(objects[1])->sFile, folder + "crowd2.wav");
  EXPECT_EQ(Fake(objects[2])->sFile, folder + "crowd10.wav");
  EXPECT_EQ(cache.GetResource(i), objects[0]);
  EXPECT_EQ(gLog.creates, 3) << "loaded once";

  // The folder part is kept as written (up to its last separator).
  std::vector<std::string> direct = FindNumberedFiles((dir.Path() + "\\sfx\\crowd*.wav").c_str());
  ASSERT_EQ(direct.size(), 3u);
  EXPECT_EQ(direct[2], dir.Path() + "\\sfx\\crowd10.wav");
  EXPECT_TRUE(FindNumberedFiles((dir.Path() + "/sfx/none*.wav").c_str()).empty());
  EXPECT_TRUE(FindNumberedFiles(nullptr).empty());
}

TEST_F(ResourceCacheTest, AWildcardWithoutNumberedFilesStaysUnloaded) {
  Touch("sfx/crowdx.wav");
  CResourceCache cache;
  // Registering and loading apply different tests: crowdx.wav fits the pattern, so an index is
  // given, but it carries no number, so there is nothing to load.
  int i = cache.GetIndex((dir.Path() + "/sfx/crowd*.wav").c_str());
  ASSERT_GE(i, 0) << "a file answers the pattern, so the entry exists";
  EXPECT_EQ(cache.GetResource(i), nullptr);
  EXPECT_EQ(cache.GetResourceCount(i), 0);
  EXPECT_EQ(cache.GetResourceArray(i), nullptr);
  EXPECT_FALSE(cache.IsLoaded(i));
}

TEST_F(ResourceCacheTest, AFailedLoadIsTriedAgainOnTheNextUse) {
  std::string f = Touch("a.wav");
  CResourceCache cache;
  int i = cache.GetIndex(f.c_str());
  // Traces the creation count: the refused GetResource is 1, the retry inside GetResourceCount is
  // 2, and the reload after UnloadResource is 3. The calls in between must not add to it.
  gLog.refuseNext = 1;
  EXPECT_EQ(cache.GetResource(i), nullptr);
  EXPECT_FALSE(cache.IsLoaded(i));
  EXPECT_EQ(cache.GetResourceCount(i), 1);  // second try succeeds
  EXPECT_TRUE(cache.IsLoaded(i));
  EXPECT_EQ(gLog.creates, 2);
  EXPECT_EQ(Fake(cache.GetResource(i))->sFile, f);
  // A single file is exposed as an array of one, so callers can treat it like a numbered family.
  EXPECT_EQ(*cache.GetResourceArray(i), cache.GetResource(i));
  cache.UnloadResource(i);
  EXPECT_FALSE(cache.IsLoaded(i));
  EXPECT_EQ(cache.GetResourceName(i), f) << "the entry stays";
  EXPECT_NE(cache.GetResource(i), nullptr);
  EXPECT_EQ(gLog.creates, 3);
}

TEST_F(ResourceCacheTest, PurgeKeepsPersistentEntriesAndNamesThem) {
  std::string keep = Touch("keep.wav");
  std::string drop = Touch("drop.mesh");
  CResourceCache cache;
  int k = cache.GetIndex(keep.c_str());
  int d = cache.GetIndex(drop.c_str());
  ASSERT_NE(cache.GetResource(k), nullptr);
  ASSERT_NE(cache.GetResource(d), nullptr);
  cache.SetPersistent(k, true);
  EXPECT_EQ(cache.GetFlagWord(k), kResourcePersistent | kResourceTypeWav);

  // Only the purge is captured, so the log holds nothing from the loading before it. The kept
  // entry must be named there and the dropped one must not.
  testing::internal::CaptureStderr();
  cache.PurgeNonPersistent();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Mininuke: Skipping Persistent Object: " + keep + "\n"), std::string::npos) << log;
  EXPECT_EQ(log.find(drop), std::string::npos) << log;
  EXPECT_TRUE(cache.IsLoaded(k));
  EXPECT_FALSE(cache.IsLoaded(d));
  EXPECT_EQ(gLog.freesByType[kResourceTypeMesh], 1);
  // The purge frees objects but keeps their entries, so an index stored by a caller stays valid
  // and can load again.
  EXPECT_EQ(cache.GetIndex(drop.c_str()), d) << "indices survive the purge";

  cache.SetPersistent(k, false);
  cache.PurgeNonPersistent();
  EXPECT_FALSE(cache.IsLoaded(k));
}

TEST_F(ResourceCacheTest, ACreationThatChangesTheTypeKeepsThePersistentMark) {
  std::string car = Touch("car.mesh");
  Touch("rock1.mesh");
  Touch("rock2.mesh");
  CResourceCache cache;
  int single = cache.GetIndex(car.c_str());
  int family = cache.GetIndex((dir.Path() + "/rock*.mesh").c_str());
  // The marks are set before anything is loaded, so the load itself has to carry them over when it
  // rewrites the type.
  cache.SetPersistent(single, true);
  cache.SetPersistent(family, true);
  EXPECT_EQ(cache.GetResourceType(single), kResourceTypeMesh);

  gLog.reportType = kResourceTypeVehicle;
  ASSERT_NE(cache.GetResource(single), nullptr);
  // The flag word holds the type and the mark bits together. A creation that reports another type
  // replaces only the type part; the persistent bit, and the wildcard bit for the family below,
  // remain.
  EXPECT_EQ(cache.GetFlagWord(single), kResourcePersistent | kResourceTypeVehicle);

  gLog.reportType = kResourceTypeRigidBody;
  ASSERT_EQ(cache.GetResourceCount(family), 2);
  EXPECT_EQ(cache.GetFlagWord(family), kResourcePersistent | kResourceWildcard | kResourceTypeRigidBody);

  // Each object is freed as the type it was made as.
  cache.UnloadResource(single);
  cache.UnloadResource(family);
  EXPECT_EQ(gLog.freesByType[kResourceTypeVehicle], 1);
  EXPECT_EQ(gLog.freesByType[kResourceTypeRigidBody], 2);
  // The files are named .mesh, yet the mesh hook is never used to free them: the reported type
  // decides, not the extension.
  EXPECT_EQ(gLog.freesByType[kResourceTypeMesh], 0);
}

TEST_F(ResourceCacheTest, IndicesOutsideTheTableAreHarmless) {
  std::string f = Touch("a.wav");
  CResourceCache cache;
  ASSERT_EQ(cache.GetIndex(f.c_str()), 0);
  // With one entry only index 0 is valid. -1 is what GetIndex returns on failure, so its result
  // can be passed on unchecked; 1 is the first index past the end.
  for (int bad : {-1, 1, 1000}) {
    EXPECT_EQ(cache.GetResource(bad), nullptr) << bad;
    EXPECT_EQ(cache.GetResourceType(bad), 0) << bad;
    EXPECT_EQ(cache.GetResourceCount(bad), 0) << bad;
    EXPECT_EQ(cache.GetResourceArray(bad), nullptr) << bad;
    EXPECT_EQ(cache.GetResourceName(bad), nullptr) << bad;
    EXPECT_EQ(cache.GetFlagWord(bad), 0u) << bad;
    EXPECT_FALSE(cache.IsLoaded(bad)) << bad;
    EXPECT_FALSE(cache.LoadEntry(bad)) << bad;
    // These two calls return nothing to check; the test is that they come back and, as the entry
    // count shows below, add no entry.
    cache.SetPersistent(bad, true);
    cache.UnloadResource(bad);
  }
  EXPECT_EQ(cache.GetResourceByName(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(cache.GetEntryCount(), 1);
}

TEST_F(ResourceCacheTest, ATypeWithoutAHookLoadsNothingAndSaysSoOnce) {
  std::string a = Touch("a.psys");
  std::string b = Touch("b.psys");
  std::string c = Touch("c.txt");
  CResourceCache cache;
  int ia = cache.GetIndex(a.c_str());
  int ib = cache.GetIndex(b.c_str());
  int ic = cache.GetIndex(c.c_str());
  ASSERT_GE(ic, 0) << "files of no known type are registered too";
  testing::internal::CaptureStderr();
  // Two entries of type 7 are each used three times, yet the message may appear once: it is tied
  // to the type, not to the entry or the attempt.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(cache.GetResource(ia), nullptr);
    EXPECT_EQ(cache.GetResource(ib), nullptr);
    EXPECT_EQ(cache.GetResource(ic), nullptr);
  }
  std::string log = testing::internal::GetCapturedStderr();
  size_t first = log.find("resource type 7");
  // The second search starts one character past the first hit, so it finds only a repeat.
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("resource type 7", first + 1), std::string::npos) << log;
  EXPECT_EQ(log.find("resource type 0"), std::string::npos) << "type 0 never loads, by design";
}

TEST_F(ResourceCacheTest, TheCacheFreesWhatItHoldsWhenItGoes) {
  Touch("a.wav");
  Touch("n1.wav");
  Touch("n2.wav");
  {
    // The inner scope destroys the cache before the last check. The three live objects are one
    // single file and a family of two.
    CResourceCache cache;
    EXPECT_NE(cache.GetResourceByName((dir.Path() + "/a.wav").c_str()), nullptr);
    EXPECT_NE(cache.GetResourceByName((dir.Path() + "/n*.wav").c_str()), nullptr);
    EXPECT_EQ(gLog.live, 3);
  }
  EXPECT_EQ(gLog.live, 0);
}

// The scan runs from the working directory, as at start-up.
class ScanDataFilesTest : public ResourceCacheTest {
protected:
  void SetUp() override {
    // The base runs first to reset the log and hooks. The old directory is saved before the
    // switch, so TearDown has a path to return to even if the ASSERT stops the test.
    ResourceCacheTest::SetUp();
    sOldDir = plat::GetWorkingDirectory();
    ASSERT_TRUE(plat::SetWorkingDirectory(dir.Path()));
  }
  void TearDown() override {
    // The process leaves the scratch folder before the fixture deletes it, because some platforms
    // refuse to remove the current directory.
    plat::SetWorkingDirectory(sOldDir);
    ResourceCacheTest::TearDown();
  }
  std::string sOldDir;
};

TEST_F(ScanDataFilesTest, RegistersTheDataFoldersInCaseBlindOrderAndLoadsNothing) {
  // The files to be skipped are the one under .svn, the two .txt files and the mesh in data/other.
  // Text files are registered when asked for by name, but the scan passes them over.
  for (const char* f : {"data/textures/b.tga", "data/textures/A.tga", "data/textures/sub/c.tga",
                        "data/textures/.svn/hidden.tga", "data/textures/notes.txt", "data/textures/particles/p.psys",
                        "data/textures/particles/spark.tga", "data/sounds/Zap.wav", "data/sounds/deep/hum.wav",
                        "data/items/Sword.mesh", "data/bodies/readme.txt", "data/other/x.mesh"})
    Touch(f);
  CResourceCache cache;
  ScanDataFiles(cache);
  std::vector<std::string> names;
  for (int i = 0; i < cache.GetEntryCount(); ++i) {
    names.push_back(cache.GetResourceName(i));
    EXPECT_FALSE(cache.IsLoaded(i));
  }
  // Case-blind order puts deep/hum.wav before Zap.wav; a plain byte compare would place the
  // capital Z first. p.psys is listed although no hook is registered for its type.
  const std::vector<std::string> expected = {
      "data/items/Sword.mesh",         "data/sounds/deep/hum.wav",
      "data/sounds/Zap.wav",           "data/textures/A.tga",
      "data/textures/b.tga",           "data/textures/particles/p.psys",
      "data/textures/particles/spark.tga", "data/textures/sub/c.tga",
  };
  EXPECT_EQ(names, expected);
  EXPECT_EQ(gLog.creates, 0);
  // A rule's spelling of a scanned file finds the scanned entry.
  EXPECT_EQ(cache.GetIndex("DATA\\Sounds\\zap.wav"), 2);

  // A second scan registers nothing new.
  ScanDataFiles(cache);
  EXPECT_EQ(cache.GetEntryCount(), static_cast<int>(expected.size()));
}

TEST_F(ScanDataFilesTest, MissingDataFoldersGiveAnEmptyCache) {
  CResourceCache cache;
  // The scratch folder is still empty here, so the scan must accept that none of its folders
  // exist.
  ScanDataFiles(cache);
  EXPECT_EQ(cache.GetEntryCount(), 0);
}

}  // namespace
