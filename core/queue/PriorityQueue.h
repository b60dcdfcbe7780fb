#pragma once
// The open list of the best-first searches: a binary heap of nodes that
// know their own heap position, so a queued node whose cost changed is
// repositioned in place. The queue never owns its nodes.
//
// Ties: a node moves past one of equal priority (a new node rises above an
// equal parent, a sinking node goes below an equal child, the right one of
// two equal children), so among equal costs the latest pushed tends to come
// out first.
#include <cstddef>
#include <cstdint>
#include <vector>

class CQueueableObject {
public:
  CQueueableObject() = default;
  virtual ~CQueueableObject() = default;

  // True when this node must leave the queue before other. Must be a strict
  // weak order (as "cost is less" is), which the sifts rely on.
  virtual bool HasPriorityOver(const CQueueableObject& other) const = 0;

  bool IsQueued() const { return heapIndex >= 0; }
  int32_t GetHeapIndex() const { return heapIndex; }

private:
  friend class CPriorityQueue;
  int32_t heapIndex = -1;
};

class CPriorityQueue {
public:
  void Push(CQueueableObject* node);
  // Null when empty; the node leaves with heap index -1.
  CQueueableObject* Pop();
  CQueueableObject* Top() const { return vHeap.empty() ? nullptr : vHeap[0]; }
  // Restores the order after a queued node's priority changed; a node that
  // is not in this queue is left alone.
  void Update(CQueueableObject* node);
  // Every queued node gets heap index -1; the capacity is kept.
  void Clear();

  size_t Size() const { return vHeap.size(); }
  bool Empty() const { return vHeap.empty(); }
  void Reserve(size_t n) { vHeap.reserve(n); }
  // Node at a heap position (for checks of the heap order).
  CQueueableObject* At(size_t i) const { return vHeap[i]; }

private:
  // True when node sits in this queue (a node of another queue also has
  // a heap index).
  bool Holds(const CQueueableObject* node) const;
  void SiftUp(CQueueableObject* node);
  void SiftDown(CQueueableObject* node);
  void SiftDownFromTop(CQueueableObject* node);

  std::vector<CQueueableObject*> vHeap;
};
