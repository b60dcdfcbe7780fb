#pragma once
// The doubly linked object lists of octree nodes. Elements come from one
// process-wide free list, so moving objects through the tree every step
// allocates nothing once the pool has grown to the working set.
#include <cstdint>

class CBoundedObject;

struct COctreeLink {
  CBoundedObject* pObject;
  COctreeLink* pPrev;
  COctreeLink* pNext;
};

class COctreeObjectList {
public:
  COctreeObjectList() = default;
  COctreeObjectList(const COctreeObjectList&) = delete;
  COctreeObjectList& operator=(const COctreeObjectList&) = delete;
  ~COctreeObjectList() { Clear(); }

  COctreeLink* PushFront(CBoundedObject* object);
  void Erase(COctreeLink* link);
  // Erases every element holding the object; returns how many.
  int EraseAll(const CBoundedObject* object);
  bool Contains(const CBoundedObject* object) const;
  void Clear();

  COctreeLink* Head() const { return pHead; }
  uint32_t Count() const { return uCount; }
  bool Empty() const { return uCount == 0; }

private:
  COctreeLink* pHead = nullptr;
  uint32_t uCount = 0;
};
