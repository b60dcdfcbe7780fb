#pragma once
// A section (or patch) of a placed level mesh as its own small object of the
// spatial database, so that the scene walk draws only the visible parts,
// terrain collision finds the part of a face and lights are gathered per
// part. Made and owned by the mesh instance.
#include <cstdint>
#include <vector>

#include "spatial/octree/BoundedObject.h"

class CLight;
class CLightManager;

class CMeshSection : public CBoundedObject {
public:
  CMeshSection() = default;
  ~CMeshSection() override = default;

  // Fields, flags and box. A patch's number must name a patch section of
  // the mesh's patch data; a section's, a section of its section table.
  void Init(CMeshInstance* instance, bool isPatch, int32_t index);
  void Render(CRenderManager* rm) override;
  void CollectLights(CLightManager* manager);
  // The texture of the section's first face, loaded when needed; null when
  // there is none.
  class CTexture* GetFirstFaceTexture() const;

  std::vector<CLight*> vLights;
  int32_t iIndex = -1;
  int32_t iFrameNumber = 0;
  bool bPatch = false;
};
