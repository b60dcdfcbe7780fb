#pragma once
// The sample data's sounds: short effects synthesised from tones, noise
// bursts and envelopes, written as canonical 16-bit mono WAV files (the only
// layout the game's wave reader takes).
#include <cstdint>
#include <string>
#include <vector>

namespace gendata {

constexpr uint32_t kSoundRate = 22050;

// One synthesised sound. A sum of tone voices (each detuned by spread and
// sweeping from fStartHz to fEndHz, with vibrato and a little of its second
// and third harmonics) and low-passed noise, shaped by an attack and an
// exponential decay. With iBursts the shape is struck that many times at
// seeded moments (claps, rattles); fPulseHz beats the whole sound on and off
// (a chant). A loop keeps its level to the end and is faded into its own
// start, so it repeats without a click.
struct SoundRecipe {
  float fSeconds = 0.3f;
  float fStartHz = 440.0f;
  float fEndHz = 440.0f;
  int iVoices = 1;
  float fSpread = 0.0f;     // voice detune, a fraction of the pitch
  float fVibratoHz = 0.0f;
  float fVibrato = 0.0f;    // depth, a fraction of the pitch
  float fHarmonics = 0.0f;  // 0 a pure sine, 1 buzzy
  float fTone = 1.0f;       // level of the voices
  float fNoise = 0.0f;      // level of the noise
  float fNoiseSmooth = 0.0f;  // 0 white, toward 1 darker
  float fAttack = 0.005f;
  float fDecay = 8.0f;      // per second; 0 holds the level
  int iBursts = 0;
  float fBurstDecay = 40.0f;
  float fPulseHz = 0.0f;
  bool bLoop = false;
  float fGain = 0.7f;
  uint32_t uSeed = 1;
};

std::vector<int16_t> SynthesizeSound(const SoundRecipe& recipe);
// A canonical RIFF/WAVE file: 16-byte "fmt " chunk (PCM, mono, 16 bits),
// the "data" chunk right behind it.
std::vector<uint8_t> EncodeWave(const std::vector<int16_t>& samples, uint32_t rate);

struct SoundFile {
  std::string sPath;  // relative to the data folder, e.g. "sounds/ui/neg.wav"
  SoundRecipe recipe;
};

// Every sound the game names for the fighters, the audience and the user
// interface, plus those the tables name (iniSounds: paths as the tables give
// them, "data/..."; one outside the data folder is reported and skipped).
std::vector<SoundFile> SoundFiles(const std::vector<std::string>& iniSounds);

// The audience's sound table of an arena: [AudienceSounds] with the
// background loop (Idle) and a sound for each reaction.
std::string AudienceSoundsIni();

// A path as the game names it ("data/...", either slash) made relative to
// the data folder; empty when it does not lie inside it.
std::string DataRelativePath(const std::string& gamePath);

}  // namespace gendata
