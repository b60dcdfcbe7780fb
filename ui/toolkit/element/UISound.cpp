/*
 * Passes the toolkit's sound calls to the sound manager and file names to a registered lookup.
 */
#include "ui/toolkit/element/UISound.h"

#include "audio/SoundMan.h"

namespace UISound {
namespace {
// A plain function pointer, so a lambda registered here cannot capture anything.
SoundLookup gLookup = nullptr;
}

void Play(int sound, bool loop) { CSoundMan::PlayUISound(sound, loop); }

void Stop(int sound) {
  if (CSoundMan::IsSourceLooping(sound)) CSoundMan::StopSource(sound);
}

bool IsPlaying(int sound) { return CSoundMan::IsSourcePlaying(sound); }

void SetSoundLookup(SoundLookup lookup) { gLookup = lookup; }

int FindSound(const char* fileName) { return gLookup && fileName ? gLookup(fileName) : 0; }
}  // namespace UISound
