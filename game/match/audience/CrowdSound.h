#pragma once
// Where the audience's sounds go: the world's sound manager, by sound file
// name, in the crowd category, placed in the stands. Tests hand the
// audience a recording one.
#include <memory>
#include <string>

#include "core/math/Vector.h"

class ICrowdSound {
public:
  virtual ~ICrowdSound() = default;
  // A sound at a point heard over range; its handle, -1 when refused.
  virtual int Play(const std::string& file, const TVector3& at, float range, bool loop, float volume) = 0;
  virtual bool IsPlaying(int handle) const = 0;
  virtual void SetVolume(int handle, float volume) = 0;
  virtual void Stop(int handle) = 0;
};

// Through the current world's sound manager and resource cache; silent
// (every play refused) without them.
std::unique_ptr<ICrowdSound> MakeWorldCrowdSound();
