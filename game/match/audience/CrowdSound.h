#pragma once
// Where the audience's sounds go: the world's sound manager, by sound file
// name, in the crowd category. Crowd sounds are not placed: the stands ring
// the whole arena, so the loop and the reactions are heard alike wherever
// the camera is, at the crowd category's volume. Tests hand the audience a
// recording one.
#include <cstdint>
#include <memory>
#include <string>

class ICrowdSound {
public:
  virtual ~ICrowdSound() = default;
  // A non-positional crowd sound; its handle, -1 when refused.
  virtual int Play(const std::string& file, bool loop, float volume) = 0;
  virtual bool IsPlaying(int handle) const = 0;
  virtual void SetVolume(int handle, float volume) = 0;
  virtual void Stop(int handle) = 0;
  // The low word of the playing sound's description address, for the log;
  // 0 without one.
  virtual uint32_t DescriptionTag(int handle) const = 0;
};

// Through the current world's sound manager and resource cache; silent
// (every play refused) without them.
std::unique_ptr<ICrowdSound> MakeWorldCrowdSound();
