// The path graph's debug display: with game debugging on, the P key
// toggles it; edges are drawn as green lines, nodes near the camera as
// circles coloured by group, the highlighted one red.
#include <cmath>

#include "core/debug/DebugFlags.h"
#include "objects/path/PathGraph.h"
#include "platform/input/KeyState.h"
#include "scene/render/RenderManager.h"

namespace {
constexpr uint32_t kEdgeColour = 0xFF00FF00;
constexpr uint32_t kHighlightColour = 0xFFFF0000;
constexpr float kNodeViewDistance = 10.0f;
constexpr float kNodeRadius = 0.5f;
constexpr int kCircleSegments = 12;

// A colour that stays the same for a group from frame to frame. Drawn from
// a generator of its own: the game's generator feeds seeded game logic and
// must not be reseeded by a debug view.
TColor GroupColour(int32_t group) {
  uint32_t state = static_cast<uint32_t>(group);
  auto next = [&state] {
    state = state * 214013u + 2531011u;
    return static_cast<uint8_t>((state >> 16) & 0xFF);
  };
  uint8_t b = next(), g = next(), r = next();
  return TColor(r, g, b, 255);
}

void DrawCircle(CRenderManager* rm, const TVector3& centre, TColor colour) {
  constexpr float kStep = 6.2831853f / kCircleSegments;
  TVector3 prev(centre.x + kNodeRadius, centre.y, centre.z);
  for (int i = 1; i <= kCircleSegments; ++i) {
    float a = kStep * static_cast<float>(i);
    TVector3 p(centre.x + kNodeRadius * std::cos(a), centre.y + kNodeRadius * std::sin(a), centre.z);
    rm->DrawLine(prev, p, colour);
    prev = p;
  }
}
}  // namespace

void C3DPath::Render(CRenderManager* renderManager) {
  if (!g_bGameDebugging || !renderManager) return;
  if (plat::GetAsyncKeyState('P') & plat::kKeyPressedBit) bDebugDisplay = !bDebugDisplay;
  if (!bDebugDisplay) return;
  for (const PathEdge& e : vEdges) {
    if (e.IsRemoved()) continue;
    renderManager->DrawLine(vNodes[static_cast<size_t>(e.iFrom)].position, vNodes[static_cast<size_t>(e.iTo)].position,
                            TColor(kEdgeColour));
  }
  const TVector3 eye = renderManager->GetCamera().view.origin;
  const float view2 = kNodeViewDistance * kNodeViewDistance;
  for (size_t i = 0; i < vNodes.size(); ++i) {
    const CPathNode& n = vNodes[i];
    if (n.iFirstEdge < 0 || (n.position - eye).LengthSquared() > view2) continue;
    TColor colour = static_cast<int>(i) == iHighlightedNode ? TColor(kHighlightColour) : GroupColour(n.iGroup);
    DrawCircle(renderManager, n.position, colour);
  }
}
