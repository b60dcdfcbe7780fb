// One step of a 30-bone skeleton playing a clip: advance the operations,
// evaluate every bone's rotation and position tracks (100 keys each) and
// compose the world transforms. Target: under 5 µs per skeleton per step on
// one core, with no allocation in the steady state ("allocs" counter).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "scene/anim/AnimationClip.h"
#include "scene/anim/KeyTrack.h"
#include "scene/xform/XFormNode.h"

namespace {

bool g_bCounting = false;
long g_iAllocations = 0;

}  // namespace

// Counting replacements of the global allocation functions; they pair
// malloc with free throughout, which the compiler cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (g_bCounting) ++g_iAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (g_bCounting) ++g_iAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kBones = 30;
constexpr int kKeys = 100;
constexpr float kFrameTime = 1.0f / 30.0f;

struct Skeleton {
  KeyTrackSet tracks;
  AnimationClipTable clips;
  std::vector<std::unique_ptr<CXFormNode>> bones;

  Skeleton() {
    tracks.vTracks.resize(kBones);
    for (int b = 0; b < kBones; ++b) {
      KeyTrack& t = tracks.vTracks[static_cast<size_t>(b)];
      t.fFrameTime = kFrameTime;
      for (int k = 0; k < kKeys; ++k) {
        float time = k * kFrameTime;
        t.vPositionKeys.push_back({time, 0.0f, {0.3f + 0.01f * std::sin(0.2f * k + b), 0.0f, 0.02f * std::cos(0.1f * k)}});
        TQuaternion q;
        TVector3 axis(std::sin(0.7f * b), std::cos(0.7f * b), 0.5f);
        axis.Normalize();
        q.FromAxisAngle(axis, 0.8f * std::sin(0.15f * k + 0.3f * b));
        t.vRotationKeys.push_back({time, 0.0f, q});
      }
      t.RecomputeSpans();
    }
    const float length = (kKeys - 1) * kFrameTime;
    clips.vClips = {AnimationClip::Make("walk", AnimationClip::kGroupHeader, AnimationClip::kLoop, 0, kKeys - 1, 30,
                                        length, 1),
                    AnimationClip::Make("", AnimationClip::kKeyTrackRange, AnimationClip::kLoop, 0, kKeys - 1, 30,
                                        length, 0)};
    // A spine of 10 with two limbs of 10 hanging off its third bone.
    for (int b = 0; b < kBones; ++b) {
      bones.push_back(std::make_unique<CXFormNode>());
      bones.back()->SetKeyTrack(&tracks.vTracks[static_cast<size_t>(b)]);
    }
    for (int b = 1; b < kBones; ++b) {
      int parent = (b % 10 == 0) ? 2 : b - 1;
      TTransform offset = TTransform::Identity();
      offset.origin.Set(0.1f, 0.0f, 0.0f);
      bones[static_cast<size_t>(parent)]->AddChild(bones[static_cast<size_t>(b)].get(), &offset);
    }
    bones[0]->PlayAnimation(clips.FindClip("walk"), 0.0f, 0.0f, true, nullptr, 1.0f);
  }

  void Step(float dt) {
    bones[0]->AdvanceOperations(dt);
    for (auto& b : bones) benchmark::DoNotOptimize(b->GetWorldTransform());
  }
};

void BM_SkeletonStep(benchmark::State& state) {
  Skeleton s;
  for (int i = 0; i < 10; ++i) s.Step(kFrameTime);  // reach the steady state
  g_iAllocations = 0;
  g_bCounting = true;
  for (auto _ : state) s.Step(kFrameTime * 0.37f);
  g_bCounting = false;
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_iAllocations));
  if (g_iAllocations != 0) state.SkipWithError("the step allocated");
}
BENCHMARK(BM_SkeletonStep);

// The same with cross-fades: every 32 steps the clip restarts with a blend
// of 0.3 s, so about a third of the steps evaluate two clips per bone.
void BM_SkeletonStepBlending(benchmark::State& state) {
  Skeleton s;
  const AnimationClip* walk = s.clips.FindClip("walk");
  g_iAllocations = 0;
  int steps = 0;
  for (auto _ : state) {
    if (steps++ % 32 == 0) {
      state.PauseTiming();
      s.bones[0]->PlayAnimation(walk, 0.5f, 0.3f, true, nullptr, 1.0f);
      s.Step(kFrameTime);  // the step right after a play deletes the dropped operations
      state.ResumeTiming();
    }
    g_bCounting = true;
    s.Step(kFrameTime);
    g_bCounting = false;
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_iAllocations));
  if (g_iAllocations != 0) state.SkipWithError("the step allocated");
}
BENCHMARK(BM_SkeletonStepBlending);

}  // namespace
