// CPriorityQueue against std::priority_queue at 20,000 nodes: push all then
// pop all, and (ours only) cost updates of queued nodes.
#include <benchmark/benchmark.h>

#include <queue>
#include <vector>

#include "core/queue/PriorityQueue.h"
#include "platform/PlatformRandom.h"

namespace {

// The lower cost wins, so 3 goes ahead of 5, and of two equal costs neither has priority. The cast
// is unchecked, so a queue of these may hold no other kind of object.
struct Node : CQueueableObject {
  bool HasPriorityOver(const CQueueableObject& o) const override { return cost < static_cast<const Node&>(o).cost; }
  float cost = 0;
};

constexpr int kCount = 20000;

// The fixed seed hands every benchmark here the same 20,000 costs in the same order.
std::vector<float> Costs() {
  plat::SRand(11);
  std::vector<float> c(kCount);
  for (float& v : c) v = static_cast<float>(plat::Rand());
  return c;
}

void BM_CPriorityQueuePushPop(benchmark::State& state) {
  std::vector<float> costs = Costs();
  std::vector<Node> nodes(kCount);
  for (int i = 0; i < kCount; ++i) nodes[static_cast<size_t>(i)].cost = costs[static_cast<size_t>(i)];
  CPriorityQueue q;
  q.Reserve(kCount);
  for (auto _ : state) {
    for (Node& n : nodes) q.Push(&n);
    while (CQueueableObject* n = q.Pop()) benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_CPriorityQueuePushPop)->Unit(benchmark::kMicrosecond);

// The std queue holds the same node pointers under the same virtual
// comparison, so the two measure the same work.
struct ByPriority {
  // std::priority_queue keeps its greatest element on top, so a counts as less when b has
  // priority: with a at 5 and b at 3 this returns true, and the 3 comes out first.
  bool operator()(const Node* a, const Node* b) const { return b->HasPriorityOver(*a); }
};

void BM_StdPriorityQueuePushPop(benchmark::State& state) {
  std::vector<float> costs = Costs();
  std::vector<Node> nodes(kCount);
  for (int i = 0; i < kCount; ++i) nodes[static_cast<size_t>(i)].cost = costs[static_cast<size_t>(i)];
  std::vector<Node*> storage;
  storage.reserve(kCount);
  // The reserved vector is moved in because std::priority_queue has no reserve of its own.
  std::priority_queue<Node*, std::vector<Node*>, ByPriority> q(ByPriority{}, std::move(storage));
  for (auto _ : state) {
    for (Node& n : nodes) q.push(&n);
    while (!q.empty()) {
      benchmark::DoNotOptimize(q.top());
      q.pop();
    }
  }
}
BENCHMARK(BM_StdPriorityQueuePushPop)->Unit(benchmark::kMicrosecond);

void BM_CPriorityQueueUpdate(benchmark::State& state) {
  std::vector<float> costs = Costs();
  std::vector<Node> nodes(kCount);
  CPriorityQueue q;
  for (int i = 0; i < kCount; ++i) {
    nodes[static_cast<size_t>(i)].cost = costs[static_cast<size_t>(i)];
    q.Push(&nodes[static_cast<size_t>(i)]);
  }
  size_t i = 0;
  for (auto _ : state) {
    Node& n = nodes[i];
    // 7919 shares no factor with 20,000, so one pass over the nodes uses each cost slot once; node
    // 3 takes slot 23757 % 20000 = 3757.
    n.cost = costs[(i * 7919) % kCount];
    q.Update(&n);
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_CPriorityQueueUpdate);

}  // namespace
