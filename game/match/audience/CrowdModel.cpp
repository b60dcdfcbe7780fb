/*
 * Wraps a mesh instance as the spectator the audience drives. MakeMeshCrowdModel binds the mesh
 * through Init and hands out the model only if that succeeds. After that the playback calls go
 * straight to the instance's operations, while the bounds stay as Init measured them.
 */
#include "game/match/audience/CrowdModel.h"

#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"

namespace {

class CMeshCrowdModel : public ICrowdModel {
public:
  bool Init(ShadedMesh* mesh, int skinIndex) {
    if (!instance.InitFromMesh(mesh, false, false, false, 0.0f, 0.0f, nullptr, true, nullptr)) return false;
    instance.GetWorldBounds(bounds, true);
    // The margin is a share of the size on each axis: a model 2 units tall gains 0.05 above and
    // 0.05 below.
    TVector3 grow = (bounds.max - bounds.min) * 0.025f;
    bounds.min -= grow;
    bounds.max += grow;
    instance.SetOpacity(0.0f, true);
    int anim = instance.FindTextureAnimation("multitexture");
    if (anim >= 0) {
      uint32_t frames = instance.vTextureAnimations[static_cast<size_t>(anim)].GetFrameCount();
      // The modulo wraps large indices: with 3 frames, skin 7 shows frame 1.
      if (frames > 0) instance.SetTextureAnimationFrame(anim, static_cast<uint32_t>(skinIndex) % frames, true);
    }
    return true;
  }
  bool HasClip(const char* name) const override {
    return name && instance.pClipTable && instance.pClipTable->FindClip(name);
  }
  void PlayClip(const char* name) override { instance.PlayAnimationByName(name, true); }
  bool IsClipFinished() const override { return instance.operations.IsClipFinished(); }
  float GetClipTime() const override { return instance.operations.GetClipTime(); }
  float GetClipLength() const override { return instance.operations.GetClipLength(); }
  int GetClipTimeMode() const override {
    const AnimationClip* clip = instance.operations.GetCurrentClip();
    return clip ? clip->iTimeMode : -1;
  }
  void Advance(float seconds) override { instance.AdvanceOperations(seconds); }
  // Turns the clip time into a key frame through the clip's key track child. With start frame 10,
  // 20 frames, length 2 and a mapped time of 0.5, the result is 10 + 20 * 0.25 = 15. A length that
  // is not positive gives 0 and so never reaches the division.
  int GetSpriteFrame() const override {
    const AnimationClip* clip = instance.operations.GetCurrentClip();
    if (!clip) return 0;
    const AnimationClip* part = clip->FindChild(AnimationClip::kKeyTrackRange, 0);
    float length = instance.operations.GetClipLength();
    if (!part || !(length > 0.0f)) return 0;
    float mapped = part->MapTime(instance.operations.GetClipTime());
    return static_cast<int>(static_cast<float>(part->iStartFrame) +
                            static_cast<float>(part->iFrameCount) * (mapped / length));
  }
  TAabb GetBounds() const override { return bounds; }

private:
  CMeshInstance instance;
  TAabb bounds{{0, 0, 0}, {0, 0, 0}};
};

}  // namespace

std::unique_ptr<ICrowdModel> MakeMeshCrowdModel(ShadedMesh* mesh, int skinIndex) {
  if (!mesh) return nullptr;
  auto model = std::make_unique<CMeshCrowdModel>();
  if (!model->Init(mesh, skinIndex)) return nullptr;
  return model;
}
