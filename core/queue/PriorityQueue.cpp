#include "core/queue/PriorityQueue.h"

// Both sifts move a hole instead of swapping pairs: each node passed over
// is written once, and the moving node once at the end. The order of moves
// is that of pairwise swaps, so ties resolve the same way.
void CPriorityQueue::SiftUp(CQueueableObject* node) {
  CQueueableObject** heap = vHeap.data();
  int32_t i = node->heapIndex;
  while (i != 0) {
    int32_t pi = (i - 1) / 2;
    CQueueableObject* parent = heap[pi];
    if (parent->HasPriorityOver(*node)) break;
    heap[i] = parent;
    parent->heapIndex = i;
    i = pi;
  }
  heap[i] = node;
  node->heapIndex = i;
}

void CPriorityQueue::SiftDown(CQueueableObject* node) {
  CQueueableObject** heap = vHeap.data();
  const size_t n = vHeap.size();
  size_t i = static_cast<size_t>(node->heapIndex);
  for (;;) {
    size_t li = 2 * i + 1;
    if (li >= n) break;
    CQueueableObject* c = heap[li];
    size_t ci = li;
    if (li + 1 < n) {
      CQueueableObject* r = heap[li + 1];
      // The better child, the right one when neither beats the other. For a
      // strict weak order, beating that child means beating both.
      if (!c->HasPriorityOver(*r)) {
        c = r;
        ci = li + 1;
      }
    }
    if (node->HasPriorityOver(*c)) break;
    heap[i] = c;
    c->heapIndex = static_cast<int32_t>(i);
    i = ci;
  }
  heap[i] = node;
  node->heapIndex = static_cast<int32_t>(i);
}

void CPriorityQueue::SiftDownFromTop(CQueueableObject* node) {
  // The node that replaces the top usually belongs near the bottom, so the
  // hole runs down the path of better children first (one comparison per
  // level) and the node then rises while it beats the parent. For a strict
  // weak order this ends where the plain sift would, ties included.
  CQueueableObject** heap = vHeap.data();
  const size_t n = vHeap.size();
  size_t i = 0;
  for (;;) {
    size_t li = 2 * i + 1;
    if (li >= n) break;
    CQueueableObject* c = heap[li];
    size_t ci = li;
    if (li + 1 < n && !c->HasPriorityOver(*heap[li + 1])) {
      c = heap[li + 1];
      ci = li + 1;
    }
    heap[i] = c;
    c->heapIndex = static_cast<int32_t>(i);
    i = ci;
  }
  while (i > 0) {
    size_t pi = (i - 1) / 2;
    CQueueableObject* parent = heap[pi];
    if (!node->HasPriorityOver(*parent)) break;
    heap[i] = parent;
    parent->heapIndex = static_cast<int32_t>(i);
    i = pi;
  }
  heap[i] = node;
  node->heapIndex = static_cast<int32_t>(i);
}

bool CPriorityQueue::Holds(const CQueueableObject* node) const {
  return node->heapIndex >= 0 && static_cast<size_t>(node->heapIndex) < vHeap.size() &&
         vHeap[static_cast<size_t>(node->heapIndex)] == node;
}

void CPriorityQueue::Push(CQueueableObject* node) {
  if (!node) return;
  // Pushing a node that is already queued here would list it twice.
  if (Holds(node)) {
    Update(node);
    return;
  }
  node->heapIndex = static_cast<int32_t>(vHeap.size());
  vHeap.push_back(node);
  SiftUp(node);
}

CQueueableObject* CPriorityQueue::Pop() {
  if (vHeap.empty()) return nullptr;
  CQueueableObject* top = vHeap[0];
  top->heapIndex = -1;
  if (vHeap.size() > 1) {
    CQueueableObject* last = vHeap.back();
    vHeap.pop_back();
    vHeap[0] = last;
    last->heapIndex = 0;
    SiftDownFromTop(last);
  } else {
    vHeap.clear();
  }
  return top;
}

void CPriorityQueue::Update(CQueueableObject* node) {
  if (!node || !Holds(node)) return;
  if (node->heapIndex != 0 && !vHeap[static_cast<size_t>((node->heapIndex - 1) / 2)]->HasPriorityOver(*node))
    SiftUp(node);
  else
    SiftDown(node);
}

void CPriorityQueue::Clear() {
  for (CQueueableObject* n : vHeap) n->heapIndex = -1;
  vHeap.clear();
}
