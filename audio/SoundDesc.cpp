/*
 * Fills the play parameters for sounds that follow a position, sit at a fixed point or have no
 * position. CSoundMan reads them and writes the level and pan back.
 */
#include "audio/SoundDesc.h"

ActiveSoundDesc::ActiveSoundDesc(const TVector3* positionSource, void* userData, bool loop, float range,
                                 int frequency, float volume, int category) {
  fVolume = volume;
  nFrequency = frequency;
  bLoop = loop ? 1 : 0;
  fRange = range;
  // The pointer is kept and read on each GetPosition call, so its target must outlive the sound.
  pPositionSource = positionSource;
  pUserData = userData;
  fLevel = volume;
  nCategory = category;
  // CSoundMan::Play tests the range against vPosition, so it needs the starting position too.
  if (positionSource) vPosition = *positionSource;
}

ActiveSoundDesc ActiveSoundDesc::ActiveSoundDescAtPoint(const TVector3& position, bool loop, float range,
                                                        int frequency, float volume, int category) {
  ActiveSoundDesc d(nullptr, nullptr, loop, range, frequency, volume, category);
  d.vPosition = position;
  return d;
}

ActiveSoundDesc ActiveSoundDesc::ActiveSoundDescAtPoint(float x, float y, float z, bool loop, float range,
                                                        int frequency, float volume, int category) {
  return ActiveSoundDescAtPoint(TVector3(x, y, z), loop, range, frequency, volume, category);
}

void ActiveSoundDesc::Reset() {
  pBuffer = nullptr;
  fVolume = 0.0f;
  nFrequency = 0;
  bLoop = 0;
  fRange = 0.0f;
  pPositionSource = nullptr;
  pUserData = nullptr;
  nPan = 0;
  // A ranged sound therefore rises from silence, a third of the way per ModifySound call.
  fLevel = 0.0f;
  nCategory = 0;
  bFileBuffer = 0;
  vPosition.Set(0.0f, 0.0f, 0.0f);
  nSourceId = 0;
  nVariant = 0;
  bPaused = 0;
  fVolume = 1.0f;
}
