// Drawing a full stand: 5,000 seats of four crowd types, each seat a
// camera-facing quad from its type's atlas pages, on the recording render
// manager. Reports the page loads (swaps of a page into one of a type's two
// textures) per frame; the camera circles the arena and the crowd types step
// through their key frames, so the pages in use change from frame to frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/match/audience/Audience.h"
#include "game/match/audience/CrowdTestSupport.h"
#include "scene/render/RenderManager.h"
#include "support/RecordingRasterizer.h"
#include "support/RenderManagerAccess.h"

namespace {

struct CStand {
  CAudience audience;
  CRecordingRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  size_t seats = 0;
  std::vector<CScriptedCrowdModel*> models;

  CStand() {
    audience.SetSound(std::make_unique<CRecordingCrowdSound>());
    AudienceSetup setup;
    for (int t = 0; t < 4; ++t) {
      auto model = std::make_unique<CScriptedCrowdModel>();
      models.push_back(model.get());
      setup.vModels.push_back(std::move(model));
      // 6 frames of views 60 texels square: several pages per type.
      setup.vSpriteSets.push_back(crowdtest::BuildSet(6, 60));
    }
    // 6,667 markers in a ring of stands around the arena: 75% are taken.
    for (int i = 0; i < 6667; ++i) {
      float a = 6.2831853f * float(i % 400) / 400.0f;
      float row = float(i / 400);
      TTransform seat = TTransform::Identity();
      seat.origin.Set(1100.0f + (60.0f + row) * std::cos(a), 1100.0f + (60.0f + row) * std::sin(a),
                      1002.0f + 0.6f * row);
      seat.rot.rows[0].Set(-std::cos(a), -std::sin(a), 0.0f);
      seat.rot.rows[1].Set(std::sin(a), -std::cos(a), 0.0f);
      setup.vSeatMarkers.push_back(seat);
    }
    setup.levelBox = {{1000, 1000, 1000}, {1200, 1200, 1050}};
    audience.Build(setup);
    for (const auto& g : audience.GetGroups())
      for (int t = 0; t < kMaxCrowdTypes; ++t) seats += g->GetSeats(t).size();
    camera.near = 1.0f;
    rm.Attach(&raster, camera, nullptr, nullptr, 0);
  }

  // Each type steps through its six key frames, a new one every frame, so
  // the pages in use change as they would while the crowd animates.
  void Frame(int n) {
    for (size_t t = 0; t < models.size(); ++t) models[t]->iFrame = (n + int(t)) % 6;
    float a = 0.05f * float(n);
    camera.view.origin.Set(1100.0f + 150.0f * std::cos(a), 1100.0f + 150.0f * std::sin(a), 1060.0f);
    camera.view.LookAtWithUp({1100, 1100, 1005}, {0, 0, 1});
    RM::Deferred(rm).clear();
    RM::DeferredVertices(rm).clear();
    rm.BeginScene(nullptr, nullptr, true);
    rm.SetCamera(camera, nullptr);
    for (const auto& g : audience.GetGroups()) g->Render(&rm);
    audience.Render(&rm);
  }
};

void BM_AudienceDraw5000Seats(benchmark::State& state) {
  CStand stand;
  int frame = 0;
  stand.Frame(frame++);  // warm: queues and scratch grown
  int loadsBefore = stand.audience.GetSpriteCache().GetPageLoads();
  int frames = 0;
  size_t quads = 0;
  for (auto _ : state) {
    stand.Frame(frame++);
    quads = RM::Deferred(stand.rm).size();
    ++frames;
    benchmark::ClobberMemory();
  }
  int loads = stand.audience.GetSpriteCache().GetPageLoads() - loadsBefore;
  state.counters["seats"] = double(stand.seats);
  state.counters["quads"] = double(quads);
  state.counters["page_swaps_per_frame"] = frames ? double(loads) / double(frames) : 0.0;
}
BENCHMARK(BM_AudienceDraw5000Seats)->Unit(benchmark::kMicrosecond);

}  // namespace
