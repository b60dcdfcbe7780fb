/*
 * Keeps objects in an octree whose inner nodes can hold objects too. An insert derives a target
 * depth from the size of the box, then descends into every octant the box meets, so one object may
 * sit in several nodes. Ordinary objects record each node and link in a membership list, which
 * makes removal direct; single-node objects have none and are searched for by box. Teardown and
 * Compact delete heap nodes one by one but leave nodes with the Pool flag to their array.
 */
#include "spatial/octree/Octree.h"

#include <bit>
#include <cmath>

#include "core/DebugLog.h"
#include "spatial/octree/Intersection.h"

namespace {
COctree* gCurrentOctree = nullptr;

bool BoxIsFinite(const TAabb& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
         std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

bool Inside(const TAabb& outer, const TAabb& inner) {
  return !(inner.min.x < outer.min.x || inner.min.y < outer.min.y || inner.min.z < outer.min.z ||
           inner.max.x > outer.max.x || inner.max.y > outer.max.y || inner.max.z > outer.max.z);
}

// Bounds the number of cells of size c a box of size s can touch, with one extra per axis for its
// position. A box clearly smaller than a cell gives 2 * 2 * 2 = 8; one exactly as long as a cell
// on one axis gives 3 * 2 * 2 = 12.
float CellCount(const TVector3& s, const TVector3& c) {
  return (std::ceil(s.x / c.x + 0.001f) + 1.0f) * (std::ceil(s.y / c.y + 0.001f) + 1.0f) *
         (std::ceil(s.z / c.z + 0.001f) + 1.0f);
}
}  // namespace

// ---------------------------------------------------------------- nodes

COctreeNode::~COctreeNode() { delete pVisList; }

void COctreeNode::Init(const TAabb& nodeBox, COctreeNode* parent, int depth, uint32_t id) {
  box = nodeBox;
  centre = nodeBox.GetCentre();
  for (auto& c : pChildren) c = nullptr;
  pParent = parent;
  uVisitStamp = 0;
  uFlags = static_cast<uint32_t>(depth) | NodeFlags::NoChildren;
  uId = id;
}

TAabb COctreeNode::ChildBox(int octant) const {
  TVector3 half((box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f, (box.max.z - box.min.z) * 0.5f);
  TVector3 mn(box.min.x + ((octant & 4) ? half.x : 0.0f), box.min.y + ((octant & 2) ? half.y : 0.0f),
              box.min.z + ((octant & 1) ? half.z : 0.0f));
  return TAabb(mn, mn + half);
}

// Bit o stands for octant o, and each axis masks out the side the box does not reach. Above the
// centre in x, across it in y and below it in z gives 0xF0 & 0xFF & 0x55 = 0x50, octants 4 and 6.
// A maximum exactly on the centre still reaches the upper side.
uint32_t COctreeNode::OctantMask(const TAabb& b) const {
  uint32_t mx = 0xFF, my = 0xFF, mz = 0xFF;
  if (b.min.x >= centre.x)
    mx = 0xF0;
  else if (b.max.x < centre.x)
    mx = 0x0F;
  if (b.min.y >= centre.y)
    my = 0xCC;
  else if (b.max.y < centre.y)
    my = 0x33;
  if (b.min.z >= centre.z)
    mz = 0xAA;
  else if (b.max.z < centre.z)
    mz = 0x55;
  return mx & my & mz;
}

int COctreeNode::OctantOfPoint(const TVector3& p) const {
  return (p.x >= centre.x ? 4 : 0) | (p.y >= centre.y ? 2 : 0) | (p.z >= centre.z ? 1 : 0);
}

void COctreeNode::AddObject(CBoundedObject* object) {
  if (!pParent) DebugPrintf("Object added to root\n");
  COctreeLink* link = objects.PushFront(object);
  // The entry in renderables gets no stored link, so removal has to search for it.
  if (object->pNodeList) object->pNodeList->push_back({this, link});
  if (object->uObjectFlags & ObjectFlags::Renderable) renderables.PushFront(object);
}

COctreeNode* COctreeNode::CreateChild(int octant, COctreeNode* poolNode) {
  COctreeNode* child = poolNode ? poolNode : new COctreeNode;
  // The root has id 0, its children 1 to 8, and the children of node 1 have 9 to 16; GetNodeById
  // reverses this.
  child->Init(ChildBox(octant), this, GetDepth() + 1, uId * 8u + static_cast<uint32_t>(octant) + 1u);
  pChildren[octant] = child;
  uFlags &= ~NodeFlags::NoChildren;
  return child;
}

void COctreeNode::ClearVisLists() {
  delete pVisList;
  pVisList = nullptr;
  uFlags &= ~NodeFlags::HasVisList;
  for (COctreeNode* c : pChildren)
    if (c) c->ClearVisLists();
}

// ---------------------------------------------------------------- tree

COctree::COctree() { gCurrentOctree = this; }

// Destroying the nodes clears InOctree, so an object that outlives the tree does not try to leave
// it.
COctree::~COctree() {
  DestroyNodes();
  if (gCurrentOctree == this) gCurrentOctree = nullptr;
}

COctree* COctree::GetCurrent() { return gCurrentOctree; }

uint32_t COctree::NextStamp() {
  // The counter is never restarted while objects keep old stamps; on the
  // (very rare) wrap every stamp in the tree is cleared so none can match.
  if (++uQueryCounter == 0) {
    if (pRoot) ResetStamps(pRoot);
    uQueryCounter = 1;
  }
  return uQueryCounter;
}

void COctree::ResetStamps(COctreeNode* node) {
  node->uVisitStamp = 0;
  for (COctreeLink* l = node->objects.Head(); l; l = l->pNext) l->pObject->uQueryStamp = 0;
  for (COctreeNode* c : node->pChildren)
    if (c) ResetStamps(c);
}

void COctree::CreateRoot(const TAabb& rootBox) {
  DestroyNodes();
  pRoot = new COctreeNode;
  pRoot->Init(rootBox, nullptr, 0, 0);
  iMaxDepth = kDefaultMaxDepth;
  vResults.reserve(kResultReserve);
  pRoot->pVisList = new COctreeVisList;
}

void COctree::Rebuild(const TAabb& rootBox) {
  if (pPool) DebugPrintf("Warning! Deleting Octree Skeleton - Is This Intent?\n");
  std::vector<CBoundedObject*> all;
  QueryAll(&all, 0);
  DestroyNodes();
  CreateRoot(rootBox);
  for (CBoundedObject* o : all) Insert(o, kStandardStraddle);
}

void COctree::ClearNode(COctreeNode* node) {
  for (int i = 0; i < 8; ++i) {
    if (COctreeNode* c = node->pChildren[i]) {
      ClearNode(c);
      if ((c->uFlags & NodeFlags::Pool) == 0) delete c;
      node->pChildren[i] = nullptr;
    }
  }
  node->objects.Clear();
  node->renderables.Clear();
  delete node->pVisList;
  node->pVisList = nullptr;
}

// Membership lists are emptied before the nodes go, since they point at nodes and links that
// ClearNode releases.
void COctree::DestroyNodes() {
  if (!pRoot) return;
  std::vector<CBoundedObject*> all;
  QueryAll(&all, 0);
  for (CBoundedObject* o : all) {
    if (o->pNodeList) o->pNodeList->clear();
    o->uObjectFlags &= ~ObjectFlags::InOctree;
  }
  ClearNode(pRoot);
  if (pPool) {
    delete[] pPool;
    pPool = nullptr;
  } else {
    delete pRoot;
  }
  pRoot = nullptr;
  uPoolSize = 0;
}

// Matches the object's bookkeeping to SingleNode. An object already in the tree must be removed
// first, because nothing here takes it out of its nodes.
bool COctree::PrepareInsert(CBoundedObject* object) {
  if (!pRoot) return false;
  // A NaN or infinite box would spread over every octant; refuse it.
  if (!BoxIsFinite(object->box)) {
    DebugPrintf("COctree: refusing an object with a non-finite box\n");
    return false;
  }
  object->uObjectFlags |= ObjectFlags::InOctree;
  if (object->uObjectFlags & ObjectFlags::SingleNode) {
    delete object->pNodeList;
    object->pNodeList = nullptr;
  } else if (!object->pNodeList) {
    object->pNodeList = new std::vector<COctreeMembership>;
  }
  return true;
}

// Halves the cell until the box could touch more than 15 cells; k + 1 is the depth of the first
// cell size to fail, or iMaxDepth + 1 if none does. In a cubic root of side 1024, a cube of side
// 100 counts 8 at cells of 512, 256 and 128, then 27 at 64, so the target depth is 4 if iMaxDepth
// allows it.
bool COctree::Insert(CBoundedObject* object, int straddleLevel) {
  if (!PrepareInsert(object)) return false;
  TVector3 s = object->box.max - object->box.min;
  TVector3 c = (pRoot->box.max - pRoot->box.min) * 0.5f;
  int k = 0;
  while (k < iMaxDepth) {
    if (CellCount(s, c) > 15.0f) break;
    c *= 0.5f;
    ++k;
  }
  if (!Inside(pRoot->box, object->box)) {
    pRoot->AddObject(object);
    return true;
  }
  Place(pRoot, object, k + 1, straddleLevel);
  return true;
}

// Above the straddle depth missing children are created. From there on the object moves only into
// existing children, and stays here if one it needs is absent, so no part of its box goes
// uncovered.
void COctree::Place(COctreeNode* node, CBoundedObject* object, int targetDepth, int straddle) {
  int d = node->GetDepth();
  if (d >= targetDepth) {
    node->AddObject(object);
    return;
  }
  uint32_t mask = node->OctantMask(object->box);
  if (d >= straddle) {
    // The mask has 1, 2, 4 or 8 bits, so more than 4 means the box crosses the centre on all three
    // axes.
    bool stay = std::popcount(mask) > 4 || !node->HasChildren();
    for (int o = 0; o < 8 && !stay; ++o)
      if ((mask & (1u << o)) && !node->pChildren[o]) stay = true;
    if (stay) {
      node->AddObject(object);
      return;
    }
    for (int o = 0; o < 8; ++o)
      if (mask & (1u << o)) Place(node->pChildren[o], object, targetDepth, straddle);
    return;
  }
  for (int o = 0; o < 8; ++o) {
    if (!(mask & (1u << o))) continue;
    if (!node->pChildren[o]) node->CreateChild(o);
    Place(node->pChildren[o], object, targetDepth, straddle);
  }
}

bool COctree::InsertLimited(CBoundedObject* object, int maxLevels) {
  if (!PrepareInsert(object)) return false;
  TVector3 s = object->box.max - object->box.min;
  TVector3 c = (pRoot->box.max - pRoot->box.min) * 0.5f;
  int k = 0;
  while (maxLevels > 0) {
    if (CellCount(s, c) > 15.0f) break;
    c *= 0.5f;
    ++k;
    if (k >= maxLevels) break;
  }
  if (Inside(pRoot->box, object->box))
    PlaceLimited(pRoot, object, k);
  else
    pRoot->AddObject(object);
  return true;
}

// Depths 0 to 3 ignore levelsLeft: called on the root with 2, an object still goes down to depth
// 4, unless the pool rule below stops it.
void COctree::PlaceLimited(COctreeNode* node, CBoundedObject* object, int levelsLeft) {
  int d = node->GetDepth();
  if (levelsLeft <= 0 && d > 3) {
    node->AddObject(object);
    return;
  }
  uint32_t mask = node->OctantMask(object->box);
  if (d > 3 && std::popcount(mask) > 4) {
    node->AddObject(object);
    return;
  }
  // All needed octants are checked before any descent, so the object is never placed both here and
  // in some of the children.
  if (node->uFlags & NodeFlags::Pool) {
    for (int o = 0; o < 8; ++o) {
      if (!(mask & (1u << o))) continue;
      COctreeNode* c = node->pChildren[o];
      if (!c || (c->uFlags & NodeFlags::Pool) == 0) {
        node->AddObject(object);
        return;
      }
    }
  }
  // Ids are 32-bit: never subdivide past the deepest loadable level.
  if (d >= kMaxLoadableDepth) {
    node->AddObject(object);
    return;
  }
  for (int o = 0; o < 8; ++o) {
    if (!(mask & (1u << o))) continue;
    if (!node->pChildren[o]) node->CreateChild(o);
    PlaceLimited(node->pChildren[o], object, levelsLeft - 1);
  }
}

// Without subdivide the straddle depth equals the target, so Place stops at the target before its
// straddle rule can apply.
bool COctree::InsertAtDepth(CBoundedObject* object, int depth, bool subdivide) {
  if (!PrepareInsert(object)) return false;
  if (subdivide)
    PlaceLimited(pRoot, object, depth);
  else
    Place(pRoot, object, depth, depth);
  return true;
}

// If the new box is refused, the object stays out of the tree.
bool COctree::Move(CBoundedObject* object, int straddleLevel) {
  Remove(object);
  return Insert(object, straddleLevel);
}

void COctree::Remove(CBoundedObject* object) {
  object->uObjectFlags &= ~ObjectFlags::InOctree;
  if (!pRoot) return;
  if (object->pNodeList) {
    for (const COctreeMembership& m : *object->pNodeList) {
      m.pNode->objects.Erase(m.pLink);
      m.pNode->renderables.EraseAll(object);
      // This cannot free a node named later in the list, as that node still holds the object.
      PruneUpward(m.pNode);
    }
    object->pNodeList->clear();
    return;
  }
  // Single-node objects keep no memberships: find them by box.
  TAabb grown = object->box;
  // Only nodes this box meets are searched, so the object's box must still be near where it was
  // inserted.
  grown.Expand(TVector3(0.1f, 0.1f, 0.1f));
  // Nodes are visited once each, so they are cleaned as the walk meets them.
  vNodeScratch.clear();
  if (BoxesMeet(pRoot->box, grown)) {
    vNodeScratch.push_back(pRoot);
  } else {
    // Insert keeps objects that reach outside the root box on the root itself.
    pRoot->objects.EraseAll(object);
    pRoot->renderables.EraseAll(object);
  }
  while (!vNodeScratch.empty()) {
    COctreeNode* n = vNodeScratch.back();
    vNodeScratch.pop_back();
    n->objects.EraseAll(object);
    n->renderables.EraseAll(object);
    for (COctreeNode* c : n->pChildren)
      if (c && BoxesMeet(c->box, grown)) vNodeScratch.push_back(c);
  }
}

namespace {
bool HasChildPointers(const COctreeNode* n) {
  for (COctreeNode* c : n->pChildren)
    if (c) return true;
  return false;
}
}  // namespace

// The no-children flag is left clear by pruning, so the walk looks at the
// child pointers themselves.
void COctree::PruneUpward(COctreeNode* n) {
  while (n && (n->uFlags & NodeFlags::Pinned) == 0 && n->objects.Empty() && n->pParent &&
         (!n->pVisList || n->pVisList->Count() == 0) && !HasChildPointers(n)) {
    COctreeNode* parent = n->pParent;
    for (auto& c : parent->pChildren)
      if (c == n) c = nullptr;
    delete n;
    n = parent;
  }
}

void COctree::DeleteSubtree(COctreeNode* node) {
  for (auto& c : node->pChildren) {
    if (c) {
      DeleteSubtree(c);
      if ((c->uFlags & NodeFlags::Pool) == 0) delete c;
      c = nullptr;
    }
  }
}

void COctree::Compact(uint32_t minObjects) {
  if (pRoot) CompactNode(pRoot, minObjects);
}

// Children are finished first, since handing their objects up may empty them and let this node
// delete them. A node deeper than 3 with fewer than minObjects objects then hands its own to the
// parent.
void COctree::CompactNode(COctreeNode* node, uint32_t minObjects) {
  bool any = false;
  for (auto& c : node->pChildren) {
    if (!c) continue;
    CompactNode(c, minObjects);
    if (c->objects.Empty() && !c->HasChildren() && (c->uFlags & NodeFlags::Pool) == 0) {
      delete c;
      c = nullptr;
    } else {
      any = true;
    }
  }
  if (!any) node->uFlags |= NodeFlags::NoChildren;
  COctreeNode* parent = node->pParent;
  if (node->objects.Count() >= minObjects || node->GetDepth() <= 3 || !parent) return;

  std::vector<CBoundedObject*> copy;
  // Copied first, because the erasing below gives links of this very list back to the pool.
  for (COctreeLink* l = node->objects.Head(); l; l = l->pNext) copy.push_back(l->pObject);
  for (CBoundedObject* o : copy) {
    bool already = parent->objects.Contains(o);
    if (o->pNodeList) {
      auto& list = *o->pNodeList;
      float parentVolume = parent->box.Volume();
      for (size_t i = 0; i < list.size();) {
        COctreeNode* m = list[i].pNode;
        // Selects the nodes below the parent, siblings included. The centre alone would not do:
        // the grandparent's centre is a corner of the parent's box and counts as inside, so the
        // volume must be smaller too.
        bool inParent = PointInBox(parent->box, m->centre) && m->box.Volume() < parentVolume;
        if (inParent) {
          m->objects.Erase(list[i].pLink);
          m->renderables.EraseAll(o);
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          ++i;
        }
      }
    } else {
      std::vector<COctreeNode*> stack(1, parent);
      while (!stack.empty()) {
        COctreeNode* n = stack.back();
        stack.pop_back();
        if (n != parent) {
          n->objects.EraseAll(o);
          n->renderables.EraseAll(o);
        }
        for (COctreeNode* c : n->pChildren)
          if (c) stack.push_back(c);
      }
    }
    // An object the parent already held must not be listed there twice.
    if (!already) parent->AddObject(o);
  }
}

int COctree::CountNodes(uint32_t flagMask) const {
  std::vector<COctreeNode*> nodes;
  CollectNodes(nodes, flagMask);
  return static_cast<int>(nodes.size());
}

void COctree::CollectNodes(std::vector<COctreeNode*>& out, uint32_t flagMask) const {
  if (!pRoot) return;
  std::vector<COctreeNode*> stack(1, pRoot);
  while (!stack.empty()) {
    COctreeNode* n = stack.back();
    stack.pop_back();
    if ((n->uFlags & flagMask) == flagMask) out.push_back(n);
    // Pushed in reverse so that octant 0 is popped first.
    for (int o = 7; o >= 0; --o)
      if (n->pChildren[o]) stack.push_back(n->pChildren[o]);
  }
}

// Takes octants off the id from the deepest level up, then follows them backwards from the root.
// Id 10 gives octant (10 - 1) % 8 = 1 and parent id 1, which gives octant 0 and the root, so the
// path is octant 0, then 1. A missing node ends the search with null unless create is set.
COctreeNode* COctree::GetNodeById(uint32_t id, bool create) {
  if (!pRoot) return nullptr;
  int path[16];
  int len = 0;
  while (id > 0) {
    if (len >= kMaxLoadableDepth) return nullptr;
    path[len++] = static_cast<int>((id - 1) % 8);
    id = (id - 1) / 8;
  }
  COctreeNode* n = pRoot;
  for (int i = len - 1; i >= 0; --i) {
    COctreeNode* c = n->pChildren[path[i]];
    if (!c) {
      if (!create) return nullptr;
      c = n->CreateChild(path[i]);
    }
    n = c;
  }
  return n;
}
