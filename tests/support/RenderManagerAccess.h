#pragma once
// The render manager's scratch buffers, for tests and benchmarks that look
// at what a drawing call queued.
#include <vector>

#include "scene/render/RenderManager.h"

class CRenderManagerTestAccess {
public:
  static std::vector<ViewVertex>& ViewVertices(CRenderManager& rm) { return rm.vViewVertices; }
  static uint32_t& ViewVertexCount(CRenderManager& rm) { return rm.uViewVertexCount; }
  static uint32_t ImmediateVertexCount(const CRenderManager& rm) { return rm.uImmediateVertexCount; }
  static uint32_t ImmediateTriangleCount(const CRenderManager& rm) { return rm.uImmediateTriangleCount; }
  static std::vector<DeferredPrimitive>& Deferred(CRenderManager& rm) { return rm.vDeferred; }
  static const std::vector<DeferredPrimitive>& Deferred(const CRenderManager& rm) { return rm.vDeferred; }
  static std::vector<TLVertex>& DeferredVertices(CRenderManager& rm) { return rm.vDeferredVertices; }
};
using RM = CRenderManagerTestAccess;
