#pragma once
// The toolkit's sounds: non-positional effects by resource index (0 no
// sound; -1, a missing file, reaches the sound manager, which plays nothing
// for it).
namespace UISound {
void Play(int sound, bool loop);
// Stops the sound only when a looping instance of it plays.
void Stop(int sound);
bool IsPlaying(int sound);

// The resource index of a sound file. The resource cache answers once
// start-up has registered its lookup; until then every file is no sound.
using SoundLookup = int (*)(const char* fileName);
void SetSoundLookup(SoundLookup lookup);
int FindSound(const char* fileName);
}  // namespace UISound
