// Drawing a block of seats: every seat a quad facing the camera, queued by
// crowd type and atlas page so that each type needs at most two resident
// pages, and each page is bound once per block.
#include "game/match/audience/Audience.h"
#include "scene/render/RenderManager.h"
#include "spatial/convex/ConvexVolume.h"

namespace {

constexpr float kTexelSize = 0.015f;  // world units per sprite texel
constexpr float kPullToCamera = 0.3f;
constexpr float kInvPage = 1.0f / static_cast<float>(kCrowdPageSize);

}  // namespace

void CAudience::DrawGroup(CAudienceGroup& group, CRenderManager* rm) {
  if (!bVisible) return;
  const CameraView& view = rm->GetCamera();
  const TVector3& forward = view.view.rot.rows[0];
  const TVector3& side = view.view.rot.rows[1];
  const TVector3& up = view.view.rot.rows[2];
  const TColor white(0xFFFFFFFFu);
  const CConvexVolume* frustum = view.GetFrustum();
  const int typeCount = static_cast<int>(vTypes.size());
  for (int t = 0; t < typeCount; ++t) {
    const CrowdType& type = vTypes[size_t(t)];
    const std::vector<TTransform>& seats = group.avSeats[t];
    if (seats.empty() || type.spriteSet.IsEmpty()) continue;
    int frame = type.pModel ? type.pModel->GetSpriteFrame() : 0;
    for (const TTransform& seat : seats) {
      const SpriteFrameRecord& r = SelectSpriteFrame(type.spriteSet, seat, view, frame);
      // The loader refuses sets with pages past the queues.
      avQueues[t][r.uPage].push_back({&seat, &r});
    }
    for (int page = 0; page < kCrowdMaxPages; ++page) {
      std::vector<QueuedSeat>& queue = avQueues[t][page];
      if (queue.empty()) continue;
      CTexture* texture = spriteCache.GetPageTexture(t, type.spriteSet, page, rm->GetRasterizer());
      // A page whose record cannot be read draws no one rather than blank
      // quads.
      if (!texture) {
        queue.clear();
        continue;
      }
      for (const QueuedSeat& q : queue) {
        if (frustum && frustum->ClassifySphere(q.pSeat->origin, 0.0f) >= 0) ++iSpectatorsDrawn;
        const SpriteFrameRecord& r = *q.pRecord;
        float w = r.fX1 - r.fX0, h = r.fY1 - r.fY0;
        float dx = 0.5f * w - r.fAnchorX, dy = 0.5f * h - r.fAnchorY;
        TVector3 centre = q.pSeat->origin - side * (2.0f * kTexelSize * dx) - up * (2.0f * kTexelSize * dy) -
                          forward * kPullToCamera;
        // View space: +y is screen left, -z screen down (the sprite's bottom row).
        TVector3 a(0.0f, kTexelSize * w, 0.0f), b(0.0f, 0.0f, -kTexelSize * h);
        rm->DrawViewBillboard(centre, a, b, texture, r.fX0 * kInvPage, r.fY0 * kInvPage, r.fX1 * kInvPage,
                              r.fY1 * kInvPage, white);
      }
      queue.clear();
    }
  }
}
