#pragma once
// One mesh drawn by the render manager into a render-target texture, the
// way the offline bakes take their pictures: the manager transforms and
// lights the model itself (software vertex processing), without fog,
// through the given camera, on a cleared target; then the screen, the
// processing mode, the fog and the camera are as they were, and the target
// is copied colour-keyed into copy. False, with nothing changed, when the
// target cannot be made current.
#include <cstdint>

struct CameraView;
class CMeshInstance;
class CRenderManager;
class CTexture;

bool DrawMeshOffscreen(CRenderManager& rm, CMeshInstance& model, const CameraView& camera, CTexture* target,
                       CTexture* copy, uint32_t clearColour);
