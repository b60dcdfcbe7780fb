#pragma once
// A few frames of a small system built from a definition, drawn into a
// render manager: how the particle fuzz targets, and the tests that replay
// their inputs, exercise what was compiled.
#include "core/math/Matrix.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "scene/render/RenderManager.h"

inline void RunParticleFrames(const ParticleSystemDef* def, CRenderManager& rm) {
  CParticleSystemInstance instance;
  TTransform at;
  at.SetIdentity();
  at.origin.Set(20, 0, 0);
  instance.Build(def, nullptr, at, 1.0f);
  for (int i = 0; i < 4; ++i) {
    rm.BeginScene(nullptr, nullptr, true);
    instance.Update(0.033f);
    instance.TickGenerators(0.033f);
    instance.Draw(&rm);
    rm.EndScene();
  }
}
