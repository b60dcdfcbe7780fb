#pragma once
// A camera and render manager over the recording rasterizer, for the
// particle tests that draw or project.
#include "core/math/CameraView.h"
#include "scene/render/RenderManager.h"
#include "support/FakeParticleSources.h"
#include "support/RecordingRasterizer.h"

// A camera at the origin looking along +x.
struct CParticleScene {
  CRecordingRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  CParticleScene() {
    camera.near = 1.0f;
    camera.far = 1000.0f;
    rm.Attach(&raster, camera, nullptr, nullptr, 0);
    rm.BeginScene(nullptr, nullptr, true);
    GetParticleManager().SetFrameContext(&rm, &rm.GetCamera(), 0.033f);
  }
  int32_t Stamp() const { return static_cast<int32_t>(rm.uSceneCount); }
};

inline TTransform At(float x, float y, float z) {
  TTransform t;
  t.SetIdentity();
  t.origin.Set(x, y, z);
  return t;
}

// A particle made by hand at a point.
inline int MakeParticle(CParticleSystemInstance& instance, const TVector3& at, uint32_t color = 0xFFFFFFFFu,
                        ParticleTagList* owner = nullptr) {
  TTransform t = At(at.x, at.y, at.z);
  TVector3 still(0, 0, 0);
  ParticleCreateInfo info;
  info.pEmitter = &t;
  info.pEmitterVelocity = &still;
  info.uColor = color;
  info.pTagOwner = owner;
  return instance.CreateParticle(info);
}
