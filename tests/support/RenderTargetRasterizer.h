#pragma once
// The recording rasterizer with render targets: it records every target
// change, answers a settable custom-texture state and can refuse targets.
#include <vector>

#include "support/RecordingRasterizer.h"

class CRenderTargetRasterizer : public CRecordingRasterizer {
public:
  struct Target {
    CTexture* pTexture;
    int iCustom;
    int iFace;
    bool bDepth;
  };
  bool SetRenderTarget(CTexture* texture, int customIndex, int cubeFace, bool withDepth) override {
    targets.push_back({texture, customIndex, cubeFace, withDepth});
    if (!texture && customIndex < 0) return true;  // the back buffer
    if (refuseTargets) return false;
    if (customIndex >= 0 && !texture) customDrawn = true;
    return true;
  }
  int GetCustomTextureState(int customIndex) override {
    if (customIndex != 0 || !hasCube) return 2;
    return customDrawn ? 0 : 1;
  }
  bool PrepareTexture(CTexture*) override {
    ++prepared;
    return false;
  }
  int CountTargetsOf(CTexture* texture) const {
    int n = 0;
    for (const Target& t : targets) n += t.pTexture == texture && texture != nullptr;
    return n;
  }

  std::vector<Target> targets;
  bool refuseTargets = false;
  bool hasCube = true;
  bool customDrawn = false;
  int prepared = 0;
};
