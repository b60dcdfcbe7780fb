#pragma once
// Play parameters of one sound. Callers fill one and hand it to
// CSoundMan::Play; the playing sound keeps its own copy, which callers may
// reach and change through CSoundMan::GetSoundDesc.
#include <cstdint>

#include "core/math/Vector.h"

namespace plat {
class CSoundBuffer;
}

struct ActiveSoundDesc {
  ActiveSoundDesc() { Reset(); }
  // A sound that follows a moving position (null: a fixed point at zero).
  ActiveSoundDesc(const TVector3* positionSource, void* userData, bool loop, float range, int frequency,
                  float volume, int category);
  // A sound at a fixed point.
  static ActiveSoundDesc ActiveSoundDescAtPoint(const TVector3& position, bool loop, float range, int frequency,
                                                float volume, int category);
  static ActiveSoundDesc ActiveSoundDescAtPoint(float x, float y, float z, bool loop, float range, int frequency,
                                                float volume, int category);
  virtual ~ActiveSoundDesc() = default;
  ActiveSoundDesc(const ActiveSoundDesc&) = default;
  ActiveSoundDesc& operator=(const ActiveSoundDesc&) = default;

  // Every field zero, then full volume: a non-positional effects sound.
  virtual void Reset();
  virtual void SetPositionSource(const TVector3* source) { pPositionSource = source; }

  // The position the sound is heard from now.
  TVector3 GetPosition() const { return pPositionSource ? *pPositionSource : vPosition; }

  plat::CSoundBuffer* pBuffer = nullptr;
  float fVolume = 1.0f;
  int nFrequency = 0;
  uint8_t bLoop = 0;
  float fRange = 0.0f;
  const TVector3* pPositionSource = nullptr;
  void* pUserData = nullptr;
  int nPan = 0;
  float fLevel = 0.0f;
  int nCategory = 0;
  uint8_t bFileBuffer = 0;
  TVector3 vPosition{0.0f, 0.0f, 0.0f};
  int nSourceId = -1;
  int nVariant = -1;
  uint8_t bPaused = 0;
};
