/*
 * Links objects into node lists with elements drawn from a shared free list that grows by whole
 * blocks. Erased elements go back to the free list, and the blocks are released only when the pool
 * itself is destroyed.
 */
#include "spatial/octree/ObjectList.h"

#include <vector>

namespace {
constexpr int kBlock = 1024;

struct CLinkPool {
  COctreeLink* pFree = nullptr;
  std::vector<COctreeLink*> vBlocks;
  ~CLinkPool() {
    for (COctreeLink* b : vBlocks) delete[] b;
  }
  COctreeLink* Take() {
    if (!pFree) {
      COctreeLink* block = new COctreeLink[kBlock];
      vBlocks.push_back(block);
      for (int i = 0; i < kBlock; ++i) {
        block[i].pNext = pFree;
        pFree = &block[i];
      }
    }
    COctreeLink* l = pFree;
    pFree = l->pNext;
    return l;
  }
  void Give(COctreeLink* l) {
    l->pObject = nullptr;
    l->pPrev = nullptr;
    l->pNext = pFree;
    pFree = l;
  }
};

CLinkPool& Pool() {
  static CLinkPool pool;
  return pool;
}
}  // namespace

COctreeLink* COctreeObjectList::PushFront(CBoundedObject* object) {
  COctreeLink* l = Pool().Take();
  l->pObject = object;
  l->pPrev = nullptr;
  l->pNext = pHead;
  if (pHead) pHead->pPrev = l;
  pHead = l;
  ++uCount;
  return l;
}

// Constant time, as no search is made. The link must belong to this list, whose head and count are
// adjusted, and must not be used afterwards.
void COctreeObjectList::Erase(COctreeLink* l) {
  if (l->pPrev)
    l->pPrev->pNext = l->pNext;
  else
    pHead = l->pNext;
  if (l->pNext) l->pNext->pPrev = l->pPrev;
  --uCount;
  Pool().Give(l);
}

int COctreeObjectList::EraseAll(const CBoundedObject* object) {
  int n = 0;
  for (COctreeLink* l = pHead; l;) {
    // Read before Erase, which reuses pNext to chain the element into the free list.
    COctreeLink* next = l->pNext;
    if (l->pObject == object) {
      Erase(l);
      ++n;
    }
    l = next;
  }
  return n;
}

bool COctreeObjectList::Contains(const CBoundedObject* object) const {
  for (COctreeLink* l = pHead; l; l = l->pNext)
    if (l->pObject == object) return true;
  return false;
}

void COctreeObjectList::Clear() {
  while (pHead) Erase(pHead);
}
