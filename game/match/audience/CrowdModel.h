#pragma once
// The one animated spectator of a crowd type, as the audience drives it:
// clips played by name, the state of the clip playing, and the key frame
// that picks its sprites. The mesh form wraps a mesh instance; tests drive
// the audience through a scripted one.
#include <memory>

#include "core/math/Vector.h"

class CMeshInstance;
class ShadedMesh;

class ICrowdModel {
public:
  virtual ~ICrowdModel() = default;
  virtual bool HasClip(const char* name) const = 0;
  // Restarts the clip from its beginning; nothing for an unknown name.
  virtual void PlayClip(const char* name) = 0;
  virtual bool IsClipFinished() const = 0;
  virtual float GetClipTime() const = 0;
  virtual float GetClipLength() const = 0;
  // The playing clip's time mode (AnimationClip::TimeMode); -1 without one.
  virtual int GetClipTimeMode() const = 0;
  virtual void Advance(float seconds) = 0;
  // The key frame shown now: 0 without a clip on a key track.
  virtual int GetSpriteFrame() const = 0;
  // The model's bounds, enlarged by 2.5% of its size on each side.
  virtual TAabb GetBounds() const = 0;
};

// A mesh spectator at the identity transform, faded to 0, showing skin
// (skinIndex modulo the frames of its "multitexture" animation when it has
// one). Null when the mesh cannot be bound.
std::unique_ptr<ICrowdModel> MakeMeshCrowdModel(ShadedMesh* mesh, int skinIndex);
