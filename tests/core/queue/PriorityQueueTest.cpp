/*
 * Tests a binary heap that holds pointers to caller-owned nodes, with each node recording its own
 * slot so that it can be moved after its cost changes. A test pushes nodes, edits a cost and calls
 * Update, then checks the pop order or, through ExpectHeap, the heap's structure. Ties are covered
 * twice: by small hand-made cases and by running ReferenceHeap in step with the queue on the same
 * input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/queue/PriorityQueue.h"
#include "platform/PlatformRandom.h"

namespace {

struct Node : CQueueableObject {
  explicit Node(float c = 0, int i = 0) : cost(c), id(i) {}
  // The comparison is strict, so of two nodes with equal cost neither has priority over the other.
  // The tie order then depends on how the heap moves them.
  bool HasPriorityOver(const CQueueableObject& other) const override {
    return cost < static_cast<const Node&>(other).cost;
  }
  float cost;
  int id;
};

// Pop gives null on an empty queue and the cast keeps it null, which is what ends the while loops
// that drain the queue.
Node* PopNode(CPriorityQueue& q) { return static_cast<Node*>(q.Pop()); }

// Every node sits where its index says, and no child beats its parent.
void ExpectHeap(const CPriorityQueue& q) {
  // A failed ASSERT leaves only this helper; the calling test carries on. Slot 0 has no parent,
  // and (i - 1) would wrap around there because i is unsigned.
  for (size_t i = 0; i < q.Size(); ++i) {
    ASSERT_EQ(q.At(i)->GetHeapIndex(), static_cast<int32_t>(i));
    if (i > 0) {
      ASSERT_FALSE(q.At(i)->HasPriorityOver(*q.At((i - 1) / 2))) << i;
    }
  }
}

TEST(PriorityQueue, EmptyQueue) {
  CPriorityQueue q;
  EXPECT_EQ(q.Pop(), nullptr);
  EXPECT_EQ(q.Top(), nullptr);
}

TEST(PriorityQueue, PopsInCostOrder) {
  Node n[4] = {Node(5), Node(3), Node(4), Node(1)};
  CPriorityQueue q;
  for (Node& x : n) q.Push(&x);
  EXPECT_EQ(q.Top(), &n[3]);
  std::vector<float> order;
  while (Node* x = PopNode(q)) {
    order.push_back(x->cost);
    EXPECT_EQ(x->GetHeapIndex(), -1);
    EXPECT_FALSE(x->IsQueued());
  }
  EXPECT_EQ(order, (std::vector<float>{1, 3, 4, 5}));
}

TEST(PriorityQueue, UpdateMovesBothWays) {
  std::vector<Node> n = {Node(1), Node(2), Node(3), Node(9), Node(5), Node(6)};
  CPriorityQueue q;
  for (Node& x : n) q.Push(&x);
  // The cost is changed first and Update called after, since the queue learns of the change only
  // through that call. Here the node rises from slot 3 to the root; with cost 100 it sinks again.
  n[3].cost = 0;
  q.Update(&n[3]);
  EXPECT_EQ(q.Top(), &n[3]);
  EXPECT_EQ(n[3].GetHeapIndex(), 0);
  ExpectHeap(q);
  n[3].cost = 100;
  q.Update(&n[3]);
  EXPECT_EQ(q.Top(), &n[0]);
  ExpectHeap(q);

  // A node that is not queued is left alone and the queue is unchanged.
  Node stray(-5);
  // At -5 the stray would take the top if it were inserted, so the unchanged top and size show
  // that it was not.
  q.Update(&stray);
  EXPECT_EQ(stray.GetHeapIndex(), -1);
  EXPECT_EQ(q.Size(), 6u);
  EXPECT_EQ(q.Top(), &n[0]);
}

TEST(PriorityQueue, ClearUnqueuesEveryNode) {
  Node n[3] = {Node(1), Node(2), Node(3)};
  CPriorityQueue q;
  for (Node& x : n) q.Push(&x);
  q.Clear();
  EXPECT_TRUE(q.Empty());
  for (Node& x : n) EXPECT_EQ(x.GetHeapIndex(), -1);
  q.Push(&n[1]);  // reusable after a clear
  EXPECT_EQ(q.Top(), &n[1]);
}

TEST(PriorityQueue, LatestOfEqualCostsComesFirst) {
  Node a(2, 1), b(2, 2);
  CPriorityQueue q;
  q.Push(&a);
  q.Push(&b);
  EXPECT_EQ(PopNode(q), &b);
  EXPECT_EQ(PopNode(q), &a);

  // Sinking through two equal children picks the right one.
  Node top(0, 0), l(5, 1), r(5, 2);
  q.Push(&top);
  q.Push(&l);
  q.Push(&r);
  // The slots are pinned down first, because the check below means something only if r really is
  // the right child.
  ASSERT_EQ(q.At(1), &l);
  ASSERT_EQ(q.At(2), &r);
  top.cost = 10;
  q.Update(&top);
  EXPECT_EQ(q.Top(), &r);
}

TEST(PriorityQueue, PushingAQueuedNodeDoesNotListItTwice) {
  Node a(3), b(1);
  CPriorityQueue q;
  q.Push(&a);
  q.Push(&b);
  a.cost = 0;
  q.Push(&a);
  EXPECT_EQ(q.Size(), 2u);
  EXPECT_EQ(q.Top(), &a);
}

TEST(PriorityQueue, RandomWorkloadMatchesSortedOrder) {
  plat::SRand(7);
  // The queue keeps addresses of these elements, so the vector is filled completely before the
  // first Push; growing it later would move the nodes.
  std::vector<Node> nodes;
  for (int i = 0; i < 2000; ++i) nodes.emplace_back(static_cast<float>(plat::Rand() % 500), i);
  CPriorityQueue q;
  for (Node& n : nodes) q.Push(&n);
  for (int i = 0; i < 500; ++i) {
    Node& n = nodes[static_cast<size_t>(plat::Rand()) % nodes.size()];
    n.cost = static_cast<float>(plat::Rand() % 500);
    q.Update(&n);
  }
  ExpectHeap(q);
  std::vector<float> expected;
  // Only costs are compared: 2000 nodes share 500 possible values, so ties are certain and their
  // order is left to the next test.
  for (const Node& n : nodes) expected.push_back(n.cost);
  std::sort(expected.begin(), expected.end());
  std::vector<float> got;
  while (Node* n = PopNode(q)) got.push_back(n->cost);
  EXPECT_EQ(got, expected);
}

// The plain pairwise-swap heap the tie rules are stated for; the queue's
// faster sifts must pop equal costs in exactly its order.
struct ReferenceHeap {
  std::vector<std::pair<float, int>> v;  // cost, id
  static bool Beats(const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first < b.first; }
  void Push(float c, int id) {
    v.push_back({c, id});
    size_t i = v.size() - 1;
    // The loop stops only at a parent that strictly beats the new entry, so an equal one climbs
    // past it. Pushing (2, id 1) then (2, id 2) puts id 2 at the root, and it pops first.
    while (i != 0 && !Beats(v[(i - 1) / 2], v[i])) {
      std::swap(v[i], v[(i - 1) / 2]);
      i = (i - 1) / 2;
    }
  }
  int Pop() {
    int id = v[0].second;
    v[0] = v.back();
    v.pop_back();
    size_t i = 0;
    for (;;) {
      size_t l = 2 * i + 1, r = l + 1, c;
      if (r < v.size()) {
        // An entry stays put only if it strictly beats both children, so it also sinks below
        // equals. When the children tie, the next line picks the right one.
        if (Beats(v[i], v[l]) && Beats(v[i], v[r])) break;
        c = Beats(v[l], v[r]) ? l : r;
      } else {
        if (l >= v.size() || Beats(v[i], v[l])) break;
        c = l;
      }
      std::swap(v[i], v[c]);
      i = c;
    }
    return id;
  }
};

TEST(PriorityQueue, TiesPopInTheOrderOfPairwiseSwaps) {
  plat::SRand(3);
  std::vector<Node> nodes;
  for (int i = 0; i < 600; ++i) nodes.emplace_back(static_cast<float>(plat::Rand() % 6), i);
  CPriorityQueue q;
  ReferenceHeap ref;
  size_t next = 0;
  std::vector<int> got, expected;
  while (next < nodes.size() || !q.Empty()) {
    // Pushes and pops are mixed at random until the nodes run out, then the rest is drained. An
    // empty queue forces a push, and both heaps always hold the same number of entries, so neither
    // is popped while empty.
    if (next < nodes.size() && (q.Empty() || plat::Rand() % 3 != 0)) {
      q.Push(&nodes[next]);
      ref.Push(nodes[next].cost, nodes[next].id);
      ++next;
    } else {
      got.push_back(PopNode(q)->id);
      expected.push_back(ref.Pop());
    }
  }
  EXPECT_EQ(got, expected);
}

}  // namespace
