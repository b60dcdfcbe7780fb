/*
 * Tests the octree's stored forms: the binary skeleton of its nodes, the visibility lists and the
 * text dump. Skeleton and VisRecord produce the bytes, one by saving a real tree and the other by
 * hand, and IdsAndDepths reduces a tree to a map that can be compared after its nodes were
 * reallocated. Damaged input is made by cutting good data or changing single bytes, and the
 * loaders must refuse it without changing the tree's nodes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "OctreeFixture.h"
#include "core/ByteStream.h"
#include "platform/PlatformFile.h"
#include "spatial/octree/OctreeDump.h"
#include "spatial/octree/VisibilityFile.h"
#include "support/TempDir.h"

namespace {
const uint32_t kWords[4] = {11, 22, 33, 44};

std::map<uint32_t, int> IdsAndDepths(const COctree& t) {
  std::vector<COctreeNode*> nodes;
  t.CollectNodes(nodes, 0);
  std::map<uint32_t, int> m;
  for (auto* n : nodes) m[n->GetId()] = n->GetDepth();
  return m;
}

std::vector<uint8_t> Skeleton(const COctree& t) {
  size_t n = 0;
  // SaveSkeleton hands over an array that the caller must free with delete[], so the bytes are
  // copied into a vector first.
  uint8_t* b = t.SaveSkeleton(kWords, &n);
  std::vector<uint8_t> v(b, b + n);
  delete[] b;
  return v;
}

// Writes a record count, then for each record 16 bytes (id, flag word, number of seen ids, storage
// word) followed by the seen ids. One record with two ids takes 4 + 16 + 8 = 28 bytes.
std::vector<uint8_t> VisRecord(std::vector<std::pair<uint32_t, std::vector<uint32_t>>> recs) {
  CByteWriter w;
  w.U32(static_cast<uint32_t>(recs.size()));
  for (auto& [id, seen] : recs) {
    w.U32(id);
    w.U32(0x6);
    w.U32(static_cast<uint32_t>(seen.size()));
    // A conspicuous value for the storage word, which loading must not depend on; writing puts 0
    // there.
    w.U32(0xdeadbeef);
    for (uint32_t s : seen) w.U32(s);
  }
  return w.Buffer();
}
}  // namespace

TEST(OctreeSkeleton, RootOnlyIsSixtyBytes) {
  COctree t;
  t.CreateRoot(Box(0, 0, 0, 8, 8, 8));
  auto s = Skeleton(t);
  // 52 bytes of header and 8 for the single node. Offset 44 holds the node count and 48 the
  // maximum depth; the node's record is its flags and then its child bits, 0 for a leaf.
  ASSERT_EQ(s.size(), 60u);
  CByteReader r(s.data(), s.size());
  EXPECT_EQ(r.U32(), 1u);
  r.Seek(44);
  EXPECT_EQ(r.U32(), 1u);
  EXPECT_EQ(r.U32(), 5u);
  EXPECT_EQ(r.U32(), 0x1000u | 0x8000u);
  EXPECT_EQ(r.U32(), 0u);
}

TEST(OctreeSkeleton, RoundTripKeepsIdsAndDepthsAsAPool) {
  CRandomScene scene(500);
  auto before = IdsAndDepths(scene.tree);
  auto bytes = Skeleton(scene.tree);
  // Loads into the tree that still holds the objects, so the query below also proves that they
  // were carried over to the new nodes.
  ASSERT_TRUE(scene.tree.LoadSkeleton(bytes.data(), bytes.size()));
  EXPECT_EQ(IdsAndDepths(scene.tree), before);
  std::vector<COctreeNode*> nodes;
  scene.tree.CollectNodes(nodes, 0);
  for (auto* n : nodes) EXPECT_TRUE(n->uFlags & NodeFlags::Pool);
  EXPECT_EQ(scene.tree.QueryAll(nullptr, 0), scene.objects.size());
  // Rebuilding a pooled tree gives separately allocated nodes again.
  scene.tree.Rebuild(Box(0, 0, 0, 1000, 1000, 1000));
  EXPECT_EQ(scene.tree.GetPoolSize(), 0u);
  EXPECT_EQ(scene.tree.QueryAll(nullptr, 0), scene.objects.size());
}

TEST(OctreeSkeleton, CorruptFilesAreRefusedAndTheTreeKept) {
  CRandomScene scene(200);
  auto good = Skeleton(scene.tree);
  auto nodesBefore = IdsAndDepths(scene.tree);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  // The header still promises nodes, but no record follows it.
  cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 52)});
  cases.push_back({"cut record", std::vector<uint8_t>(good.begin(), good.end() - 3)});
  auto bigCount = good;
  // The top byte of the little-endian node count, which now claims more than a billion nodes.
  bigCount[44 + 3] = 0x40;
  cases.push_back({"lying node count", bigCount});
  auto deep = good;
  deep[48] = 200;
  cases.push_back({"absurd depth", deep});
  auto extraChild = good;
  extraChild[good.size() - 4] = 0x01;  // the last record claims a child past N
  cases.push_back({"children past N", extraChild});
  auto shallowMax = good;
  shallowMax[48] = 1;  // nodes deeper than the stated maximum
  cases.push_back({"depth beyond maximum", shallowMax});
  // All cases run against the same tree, so damage done by one refused file would show up in the
  // map comparison.
  for (auto& c : cases) {
    EXPECT_FALSE(scene.tree.LoadSkeleton(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_EQ(IdsAndDepths(scene.tree), nodesBefore) << c.what;
  }
  EXPECT_EQ(scene.tree.QueryAll(nullptr, 0), scene.objects.size());
}

TEST(OctreeVisData, LoadMergeAndWrite) {
  COctree t;
  t.CreateRoot(Box(0, 0, 0, 8, 8, 8));
  // Clearing first means that the list found at the root afterwards must come from the loaded
  // data.
  t.GetRoot()->ClearVisLists();
  auto data = VisRecord({{0, {1, 9, 10}}, {8, {}}});
  ASSERT_TRUE(t.LoadVisData(data.data(), data.size()));
  COctreeNode* root = t.GetRoot();
  ASSERT_NE(root->pVisList, nullptr);
  EXPECT_EQ(root->pVisList->Count(), 3u);
  EXPECT_EQ(root->pVisList->uWord, 0x6u);
  // The tree began as a bare root, so loading has also made nodes for the ids it names, including
  // those that are merely seen.
  EXPECT_TRUE(t.GetNodeById(9, false)->uFlags & NodeFlags::Listed);
  COctreeNode* n8 = t.GetNodeById(8, false);
  // An empty list is not the same as none: node 8 sees nothing, yet is marked as having a list.
  EXPECT_EQ(n8->pVisList->Count(), 0u);
  EXPECT_TRUE(n8->uFlags & NodeFlags::HasVisList);

  auto chunk = VisRecord({{0, {1, 2}}, {3, {4}}});
  ASSERT_TRUE(t.MergeVisData(chunk.data(), chunk.size()));
  // Merging the same chunk twice must change nothing the second time. Id 1 was already in the
  // root's list and 2 is new, so the count goes from 3 to 4 and stays there.
  ASSERT_TRUE(t.MergeVisData(chunk.data(), chunk.size()));
  EXPECT_EQ(root->pVisList->Count(), 4u);  // 1, 9, 10, 2
  EXPECT_EQ(t.GetNodeById(3, false)->pVisList->Count(), 1u);
  // Unlike loading, which marked node 9, merging does not mark the nodes that a list names.
  EXPECT_FALSE(t.GetNodeById(4, false)->uFlags & NodeFlags::Listed);

  std::vector<uint8_t> out(t.GetVisDataSize());
  t.WriteVisData(out.data());
  // Three records: the root with four ids (32 bytes), node 8 with none (16) and node 3 with one
  // (20), 72 bytes with the count.
  EXPECT_EQ(out.size(), 4u + (16 + 16) + (16 + 0) + (16 + 4));
  CByteReader r(out.data(), out.size());
  EXPECT_EQ(r.U32(), 3u);
  EXPECT_EQ(r.U32(), 0u);
  // Passes over the flag word and the number of ids to reach the storage word.
  r.Skip(8);
  EXPECT_EQ(r.U32(), 0u) << "the storage word is written as 0";
}

TEST(OctreeVisData, BadCountsAreRefused) {
  COctree t;
  t.CreateRoot(Box(0, 0, 0, 8, 8, 8));
  auto data = VisRecord({{0, {1, 2}}});
  // Ends in the middle of the last seen id.
  std::vector<uint8_t> cut(data.begin(), data.end() - 2);
  EXPECT_FALSE(t.LoadVisData(cut.data(), cut.size()));
  auto lying = data;
  // Skips the record count, the id and the flag word to hit the top byte of the number of seen
  // ids.
  lying[4 + 8 + 3] = 0x7f;
  EXPECT_FALSE(t.LoadVisData(lying.data(), lying.size()));
  auto manyRecords = data;
  manyRecords[3] = 0x10;
  EXPECT_FALSE(t.MergeVisData(manyRecords.data(), manyRecords.size()));
  // Refused data must not leave behind nodes for the ids it named.
  EXPECT_EQ(t.CountNodes(0), 1);
}

TEST(OctreeVisData, ChunkFileName) {
  // The last two arguments are written side by side without a separator, so 1 and 7 read as 17.
  EXPECT_EQ(VisibilityChunkFileName(3, 5, 200, 1, 7), "visnodes_map3_depth5_rays200_Nodes17.bin");
}

TEST(OctreeDump, FreshRootAndListedNodes) {
  CTempDir dir;
  COctree t;
  t.CreateRoot(Box(0, 0, 0, 8, 8, 8));
  std::FILE* a = std::fopen(dir.File("n.txt").c_str(), "w");
  std::FILE* b = std::fopen(dir.File("l.txt").c_str(), "w");
  WriteOctreeDump(t, a, b);
  // Closing flushes the text; reading the files back earlier could miss some of it.
  std::fclose(a);
  std::fclose(b);
  std::vector<uint8_t> nodes, layers;
  plat::ReadWholeFile(dir.File("n.txt"), nodes);
  plat::ReadWholeFile(dir.File("l.txt"), layers);
  EXPECT_EQ(std::string(nodes.begin(), nodes.end()),
            "======================\nLayer 0 has 1 Nodes\n======================\n\n"
            "----------------------\nNode Number 0 has 0 objects\n----------------------\n"
            "This node is set as not able to see the sky.\n"
            "This node can see the following nodes by number...\n\n\n");
  EXPECT_EQ(std::string(layers.begin(), layers.end()),
            "======================\nLayer 0 has 1 Nodes\n======================\n\n");

  t.GetRoot()->pVisList->uWord |= COctreeVisList::kSeesSky;
  // Passing true creates the nodes that do not exist yet. They hold nothing, which brings out the
  // dump's line about empty nodes checked at the end.
  for (uint32_t id : {1u, 9u, 10u}) t.GetRoot()->pVisList->Append(t.GetNodeById(id, true));
  auto o = MakeObject(Box(1, 1, 1, 1.5f, 1.5f, 1.5f), ObjectFlags::Renderable | ObjectFlags::TacticsViewRender);
  t.Insert(o.get());
  a = std::fopen(dir.File("n.txt").c_str(), "w");
  b = std::fopen(dir.File("l.txt").c_str(), "w");
  WriteOctreeDump(t, a, b);
  std::fclose(a);
  std::fclose(b);
  plat::ReadWholeFile(dir.File("n.txt"), nodes);
  plat::ReadWholeFile(dir.File("l.txt"), layers);
  std::string ns(nodes.begin(), nodes.end()), ls(layers.begin(), layers.end());
  EXPECT_NE(ns.find("This node can see the following nodes by number...\n1 9 10 \n"), std::string::npos);
  EXPECT_NE(ns.find("1 Walkable\n"), std::string::npos);
  EXPECT_NE(ls.find("1 Tactics View Render\n"), std::string::npos);
  EXPECT_NE(ns.find("THIS NODE HAS NO OBJECTS NO DATA AND NO CHILDREN!!!!!!!"), std::string::npos);
}

