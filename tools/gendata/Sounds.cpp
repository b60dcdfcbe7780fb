/*
 * Describes the sound effects as recipes and turns a recipe into 16-bit samples and WAV bytes.
 * SoundFiles lists the built-in sounds first, then adds those named by the caller's tables, with a
 * recipe guessed from the file name. Each entry passes through Make, which seeds it from its path.
 * SynthesizeSound renders a recipe and EncodeWave wraps the samples; the two are independent of
 * the list. AudienceSoundsIni names crowd files by the same paths that SoundFiles uses, so the two
 * must change together.
 */
#include "tools/gendata/Sounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace gendata {

namespace {

constexpr float kTwoPi = 6.28318531f;

// Deterministic noise: the same recipe always gives the same file, so the
// data set does not change from one generation to the next.
struct Noise {
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed * 2654435761u + 0x9e3779b9u) {
    // The shifts and xors below map zero to zero, so a zero state would return 0 forever.
    if (s == 0) s = 1;
  }
  float Unit() {  // 0..1
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
    return float(s >> 8) / 16777216.0f;
  }
  float Signed() { return Unit() * 2.0f - 1.0f; }
};

// An FNV-1a hash of the lowercased name, so paths that differ only in case get the same seed and
// pitch. The cast matters because tolower is undefined for negative char values.
uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ uint8_t(std::tolower(static_cast<unsigned char>(c)))) * 16777619u;
  return h;
}

// Low byte first, as RIFF files require whatever the host's byte order; bits above the low 16 are
// dropped.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xffff);
  PutU16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Recipes by kind; pitch scales the tones so that sounds of one kind differ.
SoundRecipe Click(float hz, float seconds) {
  SoundRecipe r;
  r.fSeconds = seconds, r.fStartHz = hz, r.fEndHz = hz * 0.7f, r.fDecay = 5.0f / seconds;
  r.fNoise = 0.25f, r.fNoiseSmooth = 0.3f, r.fAttack = 0.002f;
  return r;
}
// Nearly a third of the time goes to the swell, and the noise outweighs the faint falling tone.
SoundRecipe Whoosh(float hz, float seconds) {
  SoundRecipe r;
  r.fSeconds = seconds, r.fStartHz = hz, r.fEndHz = hz * 0.5f, r.fTone = 0.25f;
  r.fNoise = 1.0f, r.fNoiseSmooth = 0.75f, r.fAttack = seconds * 0.3f, r.fDecay = 10.0f;
  return r;
}
SoundRecipe Thud(float hz, float seconds) {
  SoundRecipe r;
  r.fSeconds = seconds, r.fStartHz = hz, r.fEndHz = hz * 0.6f, r.fHarmonics = 0.4f;
  r.fNoise = 0.8f, r.fNoiseSmooth = 0.9f, r.fAttack = 0.003f, r.fDecay = 6.0f / seconds;
  return r;
}
// Four voices spread up to 23 percent either side of the pitch do not line up as harmonics, which
// makes the ring metallic.
SoundRecipe Clang(float hz, float seconds) {
  SoundRecipe r;
  r.fSeconds = seconds, r.fStartHz = r.fEndHz = hz, r.iVoices = 4, r.fSpread = 0.23f;
  r.fNoise = 0.35f, r.fNoiseSmooth = 0.1f, r.fAttack = 0.001f, r.fDecay = 4.0f / seconds;
  return r;
}
SoundRecipe Grunt(float hz, float seconds) {
  SoundRecipe r;
  r.fSeconds = seconds, r.fStartHz = hz, r.fEndHz = hz * 0.7f, r.fHarmonics = 0.9f;
  r.fVibratoHz = 7.0f, r.fVibrato = 0.03f, r.fNoise = 0.2f, r.fNoiseSmooth = 0.6f;
  r.fAttack = 0.02f, r.fDecay = 3.0f / seconds;
  return r;
}
// Many voices at once: the crowd. A long attack and a slow decay make it
// swell and die away.
SoundRecipe Crowd(float hz, float seconds, int voices, float spread) {
  SoundRecipe r;
  r.fSeconds = seconds, r.fStartHz = hz, r.fEndHz = hz * 1.05f, r.iVoices = voices, r.fSpread = spread;
  r.fVibratoHz = 5.0f, r.fVibrato = 0.04f, r.fHarmonics = 0.6f, r.fTone = 0.6f;
  r.fNoise = 0.6f, r.fNoiseSmooth = 0.7f, r.fAttack = seconds * 0.2f, r.fDecay = 1.5f / seconds;
  return r;
}
// With no tone the voices are skipped, and the bursts shape plain noise. Each one falls to a third
// or so in about 14 ms.
SoundRecipe Claps(int count, float seconds) {
  SoundRecipe r;
  r.fSeconds = seconds, r.fTone = 0.0f, r.fNoise = 1.0f, r.fNoiseSmooth = 0.2f;
  r.iBursts = count, r.fBurstDecay = 70.0f, r.fDecay = 0.8f / seconds;
  return r;
}

// The seed comes from the path, so renaming a file changes its noise, phases and detuning even
// when the recipe stays the same.
SoundFile Make(const std::string& path, SoundRecipe r) {
  r.uSeed = Hash(path);
  return SoundFile{path, r};
}

// A sound the tables name, by what its file name says it is for.
SoundRecipe FromName(const std::string& path) {
  const std::string low = Lower(path);
  const uint32_t h = Hash(path);
  const float pitch = 0.8f + float(h % 41u) / 100.0f;  // 0.8 .. 1.2
  if (low.find("killblow") != std::string::npos) return Thud(90.0f * pitch, 0.6f);
  if (low.find("defend") != std::string::npos) return Clang(1500.0f * pitch, 0.35f);
  if (low.find("special1") != std::string::npos) {
    SoundRecipe r = Whoosh(260.0f * pitch, 0.45f);
    // Ends above its start, so this whoosh rises where the plain one falls.
    r.fEndHz = 900.0f * pitch, r.fTone = 0.6f;
    return r;
  }
  if (low.find("special2") != std::string::npos) {
    SoundRecipe r = Clang(700.0f * pitch, 0.5f);
    r.fEndHz = 350.0f * pitch, r.fNoise = 0.8f, r.fNoiseSmooth = 0.6f;
    return r;
  }
  if (low.find("hit") != std::string::npos) return Thud(140.0f * pitch, 0.3f);
  return Whoosh(320.0f * pitch, 0.3f);
}

}  // namespace

std::vector<int16_t> SynthesizeSound(const SoundRecipe& in) {
  const SoundRecipe& r = in;
  const int n = std::max(1, int(std::lround(std::max(0.01f, r.fSeconds) * float(kSoundRate))));
  // A loop renders up to a quarter second past its end, to be blended into its head. Half the
  // length is the limit, so short loops keep an unblended part.
  const int fade = r.bLoop ? std::min(n / 2, int(0.25f * float(kSoundRate))) : 0;
  const int total = n + fade;
  // The limit of 32 is the size of the arrays below.
  const int voices = std::clamp(r.iVoices, 1, 32);
  Noise rng(r.uSeed);

  float detune[32], vibPhase[32], phase[32];
  // The order of the draws from rng is part of the result: an extra or moved draw here changes
  // every later one, down to the noise of each sample.
  for (int v = 0; v < voices; ++v) {
    detune[v] = voices > 1 ? 1.0f + r.fSpread * rng.Signed() : 1.0f;
    vibPhase[v] = rng.Unit() * kTwoPi;
    phase[v] = rng.Unit() * kTwoPi;
  }
  std::vector<int> bursts;
  // Stops 1000 samples before the end so that the last burst has time to ring. In a shorter sound
  // all bursts fall on sample 0.
  for (int b = 0; b < r.iBursts; ++b) bursts.push_back(int(rng.Unit() * float(std::max(1, n - 1000))));
  // The sample loop takes the bursts with a single forward index, which works only in ascending
  // order.
  std::sort(bursts.begin(), bursts.end());

  // Low-passed noise loses level as it darkens: this brings it back.
  const float smooth = std::clamp(r.fNoiseSmooth, 0.0f, 0.995f);
  const float noiseScale = 1.0f / std::sqrt((1.0f - smooth) / (1.0f + smooth));
  const float burstStep = std::exp(-r.fBurstDecay / float(kSoundRate));
  // Voices with random phases add up roughly as the square root of their number, so this keeps the
  // balance of tone to noise similar for 1 voice or 12.
  const float voiceScale = 1.0f / std::sqrt(float(voices));

  std::vector<float> buf(size_t(total), 0.0f);
  float lp = 0.0f, burst = 0.0f, peak = 0.0f;
  size_t nextBurst = 0;
  for (int i = 0; i < total; ++i) {
    const float t = float(i) / float(kSoundRate);
    // Held at 1 in the extra tail of a loop, where the pitch stays at fEndHz.
    const float along = std::min(1.0f, float(i) / float(n));
    const float base = r.fStartHz + (r.fEndHz - r.fStartHz) * along;
    float tone = 0.0f;
    if (r.fTone > 0.0f)
      for (int v = 0; v < voices; ++v) {
        const float f = base * detune[v] * (1.0f + r.fVibrato * std::sin(kTwoPi * r.fVibratoHz * t + vibPhase[v]));
        // The phase is accumulated because the frequency changes with glide and vibrato; computing
        // it from t would make it jump.
        phase[v] += kTwoPi * f / float(kSoundRate);
        if (phase[v] > kTwoPi) phase[v] -= kTwoPi;
        tone +=
            std::sin(phase[v]) + r.fHarmonics * (0.5f * std::sin(2.0f * phase[v]) + 0.33f * std::sin(3.0f * phase[v]));
      }
    lp = lp * smooth + (1.0f - smooth) * rng.Signed();
    float env;
    if (r.bLoop) {
      env = 1.0f;
    } else {
      // An attack of 0 goes straight to the decay, since t is never below 0, so there is no
      // division by zero.
      env = t < r.fAttack ? t / r.fAttack : std::exp(-r.fDecay * (t - r.fAttack));
    }
    if (r.iBursts > 0) {
      // Earlier bursts fade before new ones are added, so overlapping claps stack on what is left
      // of the others.
      burst *= burstStep;
      while (nextBurst < bursts.size() && bursts[nextBurst] <= i) {
        burst += 1.0f;
        ++nextBurst;
      }
      env *= burst;
    }
    // Each pulse starts from silence and peaks halfway: at 1.5 Hz the first peak is at a third of
    // a second.
    if (r.fPulseHz > 0.0f) env *= 0.5f - 0.5f * std::cos(kTwoPi * r.fPulseHz * t);
    const float s = env * (r.fTone * tone * voiceScale + r.fNoise * lp * noiseScale);
    buf[size_t(i)] = s;
    peak = std::max(peak, std::fabs(s));
  }
  // The tail is faded into the head: the last sample leads into the first.
  for (int i = 0; i < fade; ++i) {
    const float w = float(i) / float(fade);
    // At i = 0 the head is exactly sample n, the one that follows the last output sample. The
    // blend is a weighted mean, so it cannot exceed the peak measured before.
    buf[size_t(i)] = buf[size_t(i)] * w + buf[size_t(n + i)] * (1.0f - w);
  }
  std::vector<int16_t> out(static_cast<size_t>(n));
  // Scaling by the measured peak makes fGain the final loudness whatever the recipe's levels add
  // up to. A silent buffer gives 0 instead of a division by zero.
  const float scale = peak > 1e-6f ? std::clamp(r.fGain, 0.0f, 1.0f) * 32767.0f / peak : 0.0f;
  for (int i = 0; i < n; ++i) {
    float v = buf[size_t(i)] * scale;
    // Clicks at the ends of a one-shot sound are cut off by a short ramp.
    if (!r.bLoop) v *= std::min(1.0f, float(n - 1 - i) / 64.0f);
    out[size_t(i)] = int16_t(std::clamp(v, -32767.0f, 32767.0f));
  }
  return out;
}

// Writes the 44-byte header of a mono 16-bit PCM file, then the samples.
std::vector<uint8_t> EncodeWave(const std::vector<int16_t>& samples, uint32_t rate) {
  std::vector<uint8_t> out;
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts all that follows this field: for 1000 samples, 36 + 2000 = 2036 in a file of 2044
  // bytes.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, rate);
  // Bytes per second, then 2 bytes per sample frame and 16 bits per sample; these must agree if
  // the format changes.
  PutU32(out, rate * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (int16_t s : samples) PutU16(out, uint16_t(s));
  return out;
}

// Maps a game path to one below the data folder, or to an empty string when it is refused.
// "\Data\sounds\a.wav" becomes "sounds/a.wav": the prefix matches in any case, and the rest keeps
// its own.
std::string DataRelativePath(const std::string& gamePath) {
  std::string p = gamePath;
  std::replace(p.begin(), p.end(), '\\', '/');
  while (!p.empty() && p[0] == '/') p.erase(0, 1);
  if (Lower(p).compare(0, 5, "data/") != 0) return {};
  p.erase(0, 5);
  // Two dots in a row are refused anywhere, even within a file name such as "a..b.wav".
  if (p.empty() || p.find("..") != std::string::npos || p.find(':') != std::string::npos) return {};
  return p;
}

std::vector<SoundFile> SoundFiles(const std::vector<std::string>& iniSounds) {
  std::vector<SoundFile> out;
  // The user interface.
  out.push_back(Make("sounds/ui/downclick.wav", Click(900.0f, 0.08f)));
  out.push_back(Make("sounds/ui/rollover.wav", Click(1600.0f, 0.04f)));
  out.push_back(Make("sounds/ui/alt_downclick.wav", Click(650.0f, 0.1f)));
  out.push_back(Make("sounds/ui/alt_rollover.wav", Click(1250.0f, 0.05f)));
  {
    SoundRecipe r = Clang(660.0f, 0.6f);
    r.iVoices = 2, r.fSpread = 0.25f, r.fNoise = 0.05f;
    out.push_back(Make("sounds/ui/special_downclick.wav", r));
  }
  {
    SoundRecipe r = Grunt(150.0f, 0.3f);
    // A steady buzz: no vibrato and no noise, with a slower decay than Grunt would set for this
    // length.
    r.fVibrato = 0.0f, r.fHarmonics = 1.0f, r.fNoise = 0.0f, r.fDecay = 2.0f;
    out.push_back(Make("sounds/ui/neg.wav", r));
  }
  {
    SoundRecipe r = Click(500.0f, 0.2f);
    r.fEndHz = 1000.0f, r.fNoise = 0.05f;
    out.push_back(Make("sounds/ui/select.wav", r));
  }
  out.push_back(Make("sounds/ui/equip.wav", Clang(1800.0f, 0.3f)));
  out.push_back(Make("sounds/ui/stone.wav", Thud(85.0f, 0.4f)));
  {
    SoundRecipe r = Clang(110.0f, 1.6f);
    r.iVoices = 3, r.fSpread = 0.01f, r.fHarmonics = 0.6f, r.fNoise = 0.1f, r.fNoiseSmooth = 0.9f;
    out.push_back(Make("sounds/other/splash_zentrik.wav", r));
  }
  {
    SoundRecipe r = Crowd(220.0f, 1.2f, 3, 0.5f);
    r.fEndHz = 330.0f, r.fAttack = 0.4f, r.fDecay = 2.0f, r.fNoise = 0.3f;
    out.push_back(Make("sounds/other/splash.wav", r));
  }

  // The fighters: jumps, the hit voice, blows on shields and weapons (the
  // numbered names are drawn from at random).
  out.push_back(Make("sounds/in_game_sound/jump.wav", Whoosh(260.0f, 0.2f)));
  out.push_back(Make("sounds/in_game_sound/land_jump.wav", Thud(70.0f, 0.25f)));
  for (int i = 1; i <= 3; ++i) {
    const float k = float(i);
    out.push_back(
        Make("sounds/player/hit/player_is_hit" + std::to_string(i) + ".wav", Grunt(130.0f + 25.0f * k, 0.3f)));
    out.push_back(
        Make("sounds/Fight/Hit_Shield/hit_shield_" + std::to_string(i) + ".wav", Thud(240.0f + 40.0f * k, 0.2f)));
    out.push_back(
        Make("sounds/Fight/Hit_Weapon/Hit_Weapon_" + std::to_string(i) + ".wav", Clang(2100.0f + 300.0f * k, 0.35f)));
  }

  // The audience (AudienceSoundsIni names these).
  {
    SoundRecipe r = Crowd(190.0f, 3.0f, 12, 0.45f);
    // A looped sound has a constant envelope, so the attack and decay that Crowd sets have no
    // effect here.
    r.bLoop = true, r.fTone = 0.15f, r.fNoise = 1.0f, r.fNoiseSmooth = 0.93f, r.fVibratoHz = 0.7f, r.fVibrato = 0.1f;
    r.fGain = 0.4f;
    out.push_back(Make("sounds/crowd/murmur.wav", r));
  }
  out.push_back(Make("sounds/crowd/clap_a.wav", Claps(60, 2.0f)));
  out.push_back(Make("sounds/crowd/clap_b.wav", Claps(30, 1.6f)));
  out.push_back(Make("sounds/crowd/cheer_a.wav", Crowd(420.0f, 2.0f, 12, 0.3f)));
  out.push_back(Make("sounds/crowd/cheer_b.wav", Crowd(360.0f, 1.8f, 10, 0.35f)));
  out.push_back(Make("sounds/crowd/cheer_c.wav", Crowd(480.0f, 2.2f, 14, 0.25f)));
  {
    SoundRecipe r = Crowd(140.0f, 2.0f, 10, 0.12f);
    r.fEndHz = 120.0f, r.fHarmonics = 0.9f, r.fNoise = 0.3f;
    out.push_back(Make("sounds/crowd/boo.wav", r));
    // Make copies the recipe, so the entry already added is untouched. The attack and decay still
    // come from the 2-second version: 0.4 s and 0.75 per second.
    r.fSeconds = 1.2f, r.fStartHz = 160.0f;
    out.push_back(Make("sounds/crowd/thumbs_down_a.wav", r));
    r.fStartHz = 130.0f, r.fEndHz = 100.0f;
    out.push_back(Make("sounds/crowd/thumbs_down_b.wav", r));
  }
  out.push_back(Make("sounds/crowd/thumbs_up_a.wav", Crowd(450.0f, 1.2f, 10, 0.3f)));
  out.push_back(Make("sounds/crowd/thumbs_up_b.wav", Crowd(390.0f, 1.2f, 10, 0.3f)));
  {
    SoundRecipe r = Crowd(220.0f, 3.0f, 10, 0.08f);
    r.fPulseHz = 1.5f, r.fDecay = 0.2f, r.fAttack = 0.05f;
    out.push_back(Make("sounds/crowd/off_with_head.wav", r));
  }

  // Whatever else the tables name (the weapons' swings, blows and guards).
  for (const std::string& name : iniSounds) {
    const std::string rel = DataRelativePath(name);
    if (rel.empty()) {
      std::fprintf(stderr, "gendata: sound '%s' does not lie in the data folder; skipped\n", name.c_str());
      continue;
    }
    const std::string low = Lower(rel);
    bool known = false;
    // Compared without case, so a table naming a built-in sound keeps the built-in recipe, and a
    // name listed twice is added once.
    for (const SoundFile& f : out) known = known || Lower(f.sPath) == low;
    // Names with another extension are passed over without a message.
    if (!known && EndsWith(low, ".wav")) out.push_back(Make(rel, FromName(rel)));
  }
  return out;
}

std::string AudienceSoundsIni() {
  return "; The crowd's sounds: Idle is the background loop, the others play\n"
         "; with the reaction of the same name.\n"
         "[AudienceSounds]\n"
         "Idle=data/sounds/crowd/murmur.wav\n"
         "ClapA=data/sounds/crowd/clap_a.wav\n"
         "ClapB=data/sounds/crowd/clap_b.wav\n"
         "CheerA=data/sounds/crowd/cheer_a.wav\n"
         "CheerB=data/sounds/crowd/cheer_b.wav\n"
         "CheerC=data/sounds/crowd/cheer_c.wav\n"
         "Boo=data/sounds/crowd/boo.wav\n"
         "ThumbsUp=data/sounds/crowd/thumbs_up_a.wav\n"
         "ThumbsUpB=data/sounds/crowd/thumbs_up_b.wav\n"
         "ThumbsDown=data/sounds/crowd/thumbs_down_a.wav\n"
         "ThumbsDownB=data/sounds/crowd/thumbs_down_b.wav\n"
         "OffWithHead=data/sounds/crowd/off_with_head.wav\n";
}

}  // namespace gendata
