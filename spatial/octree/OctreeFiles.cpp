// The octree's two caches: the skeleton (the node layout of a level, loaded
// as one pool) and the visibility data (per node, the nodes it can see).
// Both come from files, so every count and index is checked before use.
#include <cstring>
#include <functional>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "spatial/octree/Octree.h"

namespace {
// Thirteen 4-byte values: a leading word, the caller's four words, six box floats, the node count
// and the maximum depth.
constexpr size_t kSkeletonHeader = 52;
constexpr uint32_t kVisWordMask = COctreeVisList::kSeesSky;
// Bits a skeleton record may carry over from the file: the classification
// the offline computation made. Depth, child and pool bits are derived from
// the structure itself, and list bits come from the visibility data.
constexpr uint32_t kSkeletonDataBits =
    NodeFlags::BelowOccluder | NodeFlags::OpenSky | NodeFlags::HasOccluders | NodeFlags::Hidden | NodeFlags::Open;

// Parents come before their children, and children in octant order. The skeleton stores no node
// indices, so this order is part of the format: the loader numbers its records by the same walk.
void CollectPreOrder(COctreeNode* n, std::vector<COctreeNode*>& out) {
  out.push_back(n);
  for (COctreeNode* c : n->pChildren)
    if (c) CollectPreOrder(c, out);
}
}  // namespace

uint8_t* COctree::SaveSkeleton(const uint32_t words[4], size_t* outSize) const {
  if (outSize) *outSize = 0;
  if (!pRoot) return nullptr;
  std::vector<COctreeNode*> nodes;
  CollectPreOrder(pRoot, nodes);
  CByteWriter w;
  w.U32(1);
  for (int i = 0; i < 4; ++i) w.U32(words[i]);
  const TAabb& b = pRoot->box;
  w.F32(b.min.x);
  w.F32(b.min.y);
  w.F32(b.min.z);
  w.F32(b.max.x);
  w.F32(b.max.y);
  w.F32(b.max.z);
  w.U32(static_cast<uint32_t>(nodes.size()));
  w.U32(static_cast<uint32_t>(iMaxDepth));
  for (COctreeNode* n : nodes) {
    // Bit o stands for octant o. A root with children in octants 0 and 3 only gets the mask 0x09.
    uint32_t childMask = 0;
    for (int o = 0; o < 8; ++o)
      if (n->pChildren[o]) childMask |= 1u << o;
    w.U32(n->uFlags | NodeFlags::Pool);
    w.U32(childMask);
  }
  uint8_t* buf = new uint8_t[w.Size()];
  std::memcpy(buf, w.Buffer().data(), w.Size());
  if (outSize) *outSize = w.Size();
  return buf;
}

// Works in two stages: everything up to the dry run only reads the buffer, and only then are the
// old nodes replaced. A new check belongs in the first stage, or a refusal would leave the tree
// already destroyed.
bool COctree::LoadSkeleton(const uint8_t* buffer, size_t size) {
  if (!buffer || size < kSkeletonHeader) {
    DebugPrintf("COctree: skeleton too short (%zu bytes)\n", size);
    return false;
  }
  CByteReader r(buffer, size);
  // Passes over the leading word and the caller's four words, 5 * 4 = 20 bytes; none of them is
  // used here.
  r.Seek(20);
  TAabb rootBox;
  rootBox.min.x = r.F32();
  rootBox.min.y = r.F32();
  rootBox.min.z = r.F32();
  rootBox.max.x = r.F32();
  rootBox.max.y = r.F32();
  rootBox.max.z = r.F32();
  uint32_t n = r.U32();
  uint32_t maxDepth = r.U32();
  // The product is taken in 64 bits because a 32-bit one could wrap: 0x20000000 nodes times 8
  // would become 0, and a bare 52-byte header would match.
  if (n == 0 || static_cast<uint64_t>(n) * 8u + kSkeletonHeader != size) {
    DebugPrintf("COctree: skeleton size %zu does not match %u nodes\n", size, n);
    return false;
  }
  if (maxDepth > static_cast<uint32_t>(kMaxLoadableDepth)) {
    DebugPrintf("COctree: skeleton depth %u too large\n", maxDepth);
    return false;
  }
  // Validate the structure in a dry run: every child index within N, every
  // depth within the maximum, and the records exactly used up.
  std::vector<uint32_t> flags(n), masks(n);
  for (uint32_t i = 0; i < n; ++i) {
    flags[i] = r.U32();
    masks[i] = r.U32();
    if (masks[i] > 0xFF) {
      DebugPrintf("COctree: skeleton node %u has a bad child mask\n", i);
      return false;
    }
  }
  {
    uint32_t counter = 0;
    bool ok = true;
    // Replays the pre-order numbering, with counter as the last record handed out. With root mask
    // 0x09 and n = 3 the children take records 1 and 2, so counter + 1 equals n; with n = 4 a
    // record would be left over and the skeleton refused. The depth test also bounds the
    // recursion.
    std::function<void(uint32_t, uint32_t)> check = [&](uint32_t k, uint32_t depth) {
      if (!ok) return;
      if (depth > maxDepth) {
        ok = false;
        return;
      }
      for (int o = 0; o < 8 && ok; ++o) {
        if (!(masks[k] & (1u << o))) continue;
        if (++counter >= n) {
          ok = false;
          return;
        }
        check(counter, depth + 1);
      }
    };
    check(0, 0);
    if (!ok || counter + 1 != n) {
      DebugPrintf("COctree: skeleton structure is inconsistent\n");
      return false;
    }
  }

  // The objects must be gathered while the old nodes still exist. An include mask of 0 filters
  // nothing out, and the query stamp lists an object once even if several nodes hold it.
  std::vector<CBoundedObject*> all;
  QueryAll(&all, 0);
  DestroyNodes();
  iMaxDepth = static_cast<int>(maxDepth);
  uPoolSize = n;
  pPool = new COctreeNode[n];
  pRoot = &pPool[0];
  pRoot->Init(rootBox, nullptr, 0, 0);
  // Builds a node's whole flag word. A leaf at depth 2 whose record has Hidden set gets 0x2000 | 2
  // | 0x8000 | 0x1000 = 0xB002.
  auto recordFlags = [&](uint32_t k, int depth, bool hasChildren) {
    return (flags[k] & kSkeletonDataBits) | static_cast<uint32_t>(depth) | NodeFlags::Pool |
           (hasChildren ? 0u : NodeFlags::NoChildren);
  };
  pRoot->uFlags = recordFlags(0, 0, masks[0] != 0);
  pRoot->pVisList = new COctreeVisList;
  if (pRoot->uFlags & NodeFlags::Open) pRoot->pVisList->Append(pRoot);
  uint32_t counter = 0;
  // Must number nodes exactly as the dry run did; that is what keeps pPool[counter] within the n
  // allocated nodes.
  std::function<void(COctreeNode*, uint32_t)> build = [&](COctreeNode* node, uint32_t k) {
    for (int o = 0; o < 8; ++o) {
      if (!(masks[k] & (1u << o))) continue;
      ++counter;
      COctreeNode* child = node->CreateChild(o, &pPool[counter]);
      child->uFlags = recordFlags(counter, child->GetDepth(), masks[counter] != 0);
      build(child, counter);
    }
  };
  build(pRoot, 0);
  // Objects return only once the full layout stands, because below the straddle level they descend
  // only into children that exist.
  for (CBoundedObject* o : all) Insert(o, kStandardStraddle);
  return true;
}

// Counts 4 bytes for the record count, 16 per node and 4 per entry: two nodes with 3 and 0 entries
// need 4 + 32 + 12 = 48.
size_t COctree::GetVisDataSize() const {
  size_t size = 4;
  std::vector<COctreeNode*> nodes;
  CollectNodes(nodes, NodeFlags::HasVisList);
  for (COctreeNode* n : nodes) size += 16 + 4 * (n->pVisList ? n->pVisList->Count() : 0);
  return size;
}

// The buffer must hold at least GetVisDataSize() bytes, asked for with the tree unchanged since,
// as the copy below does not check its size.
void COctree::WriteVisData(uint8_t* buffer) const {
  std::vector<COctreeNode*> nodes;
  CollectNodes(nodes, NodeFlags::HasVisList);
  CByteWriter w;
  w.U32(static_cast<uint32_t>(nodes.size()));
  for (COctreeNode* n : nodes) {
    const COctreeVisList* v = n->pVisList;
    w.U32(n->GetId());
    w.U32(v ? v->uWord : COctreeVisList::kArrayForm);
    w.U32(v ? v->Count() : 0);
    // The storage word meant nothing outside the process that wrote it.
    w.U32(0);
    if (v)
      for (COctreeNode* m : v->vNodes) w.U32(m->GetId());
  }
  std::memcpy(buffer, w.Buffer().data(), w.Size());
}

bool COctree::ReadVisRecords(const uint8_t* buffer, size_t size, bool merge) {
  if (!pRoot || !buffer || size < 4) {
    DebugPrintf("COctree: visibility data too short (%zu bytes)\n", size);
    return false;
  }
  CByteReader r(buffer, size);
  uint32_t m = r.U32();
  // Check every record fits before changing anything.
  {
    CByteReader probe(buffer, size);
    probe.Skip(4);
    for (uint32_t i = 0; i < m; ++i) {
      if (!probe.Has(16)) {
        DebugPrintf("COctree: visibility record %u is cut short\n", i);
        return false;
      }
      probe.Skip(8);
      uint32_t k = probe.U32();
      probe.Skip(4);
      // Dividing the remaining bytes, rather than multiplying k by 4, keeps a huge count from
      // overflowing and slipping through.
      if (k > probe.Remaining() / 4) {
        DebugPrintf("COctree: visibility record %u claims %u entries\n", i, k);
        return false;
      }
      probe.Skip(4 * static_cast<size_t>(k));
    }
  }
  const uint32_t stamp = NextStamp();
  bool allOk = true;
  for (uint32_t i = 0; i < m; ++i) {
    uint32_t id = r.U32();
    uint32_t word = r.U32();
    uint32_t k = r.U32();
    r.Skip(4);
    COctreeNode* node = GetNodeById(id, true);
    if (!node) {
      DebugPrintf("COctree: visibility record names bad node id %u\n", id);
      // The entries of a refused record still have to be passed over, or the next record would be
      // read from the middle of this one. Records already applied stay in place; only the result
      // turns false.
      r.Skip(4 * static_cast<size_t>(k));
      allOk = false;
      continue;
    }
    node->uVisitStamp = stamp;
    // A plain load replaces each named node's list, so a later record for the same node wins. A
    // merge starts a new list only where there is none, and otherwise keeps the node's list and
    // its word.
    bool fresh = !merge || !node->pVisList;
    if (fresh) {
      delete node->pVisList;
      node->pVisList = new COctreeVisList;
      node->pVisList->uWord = (word & kVisWordMask) | COctreeVisList::kArrayForm;
      node->pVisList->vNodes.reserve(k);
      node->uFlags |= NodeFlags::HasVisList;
    }
    for (uint32_t e = 0; e < k; ++e) {
      uint32_t vid = r.U32();
      COctreeNode* seen = GetNodeById(vid, true);
      if (!seen) {
        allOk = false;
        continue;
      }
      if (!merge) seen->uFlags |= NodeFlags::Listed;
      // A fresh list takes its entries as they come, repeats included; only an existing list is
      // searched first.
      if (fresh || !node->pVisList->Contains(seen)) node->pVisList->Append(seen);
    }
  }
  return allOk;
}

bool COctree::LoadVisData(const uint8_t* buffer, size_t size) { return ReadVisRecords(buffer, size, false); }

bool COctree::MergeVisData(const uint8_t* buffer, size_t size) { return ReadVisRecords(buffer, size, true); }
