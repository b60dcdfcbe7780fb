/*
 * Builds a track by summing notes into one float buffer that wraps on itself. ComposeMusic picks a
 * Style from the mood, takes the key, the arpeggio pattern and the noise start from the seed, and
 * hands Note records to Render, which adds them in. Bass, arpeggio and drums stay unscaled until
 * the whole loop is done, since only then is its peak known. EncodeVorbis is a separate later step
 * that takes the finished 16-bit samples.
 */
#include "tools/gendata/Music.h"


#include <algorithm>
#include <cmath>

#include "audio/VorbisEncoder.h"
#include "tools/gendata/Sounds.h"

namespace gendata {

namespace {

constexpr float kTwoPi = 6.28318531f;

struct Style {
  float fBpm;
  int iBars;
  bool bMinor;
  int aChords[8];  // scale degree (0-based) of each half bar's chord
  bool bDrums;
  float fArpRate;  // arpeggio notes per beat
};

Style StyleOf(Mood mood) {
  switch (mood) {
    case Mood::kFight: return {140.0f, 2, true, {0, 0, 5, 5, 6, 6, 0, 4}, true, 4.0f};
    case Mood::kMenu: return {100.0f, 2, true, {0, 0, 3, 3, 5, 5, 4, 4}, true, 2.0f};
    case Mood::kWin: return {120.0f, 2, false, {0, 0, 3, 3, 4, 4, 0, 0}, true, 4.0f};
    case Mood::kLose: return {72.0f, 1, true, {0, 3, 0, 4, 0, 3, 0, 4}, false, 2.0f};
    case Mood::kCalm: return {90.0f, 2, false, {0, 0, 5, 5, 3, 3, 4, 4}, false, 2.0f};
  }
  return {120.0f, 2, false, {0, 0, 0, 0, 0, 0, 0, 0}, false, 2.0f};
}

float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Turns a scale degree into semitones above the root, carrying degrees outside 0 to 6 into other
// octaves. In minor, degree 8 is octave 1, step 1, so 2 + 12 = 14; degree -1 is octave -1, step 6,
// so 10 - 12 = -2. The negative case needs its own formula because integer division rounds toward
// zero.
int ScaleStep(bool minor, int degree) {
  static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
  const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  const int d = degree - octave * 7;
  return (minor ? kMinor : kMajor)[d] + 12 * octave;
}

enum class Voice { kBass, kPluck, kKick, kSnare, kHat };

// Start and length count samples of the loop. Only the bass and the pluck read fHz; the drum
// voices have their frequencies fixed in Render, so their notes pass 0.
struct Note {
  int iStart;
  int iLength;
  float fHz;
  float fLevel;
  Voice voice;
};

// Adds one note into the loop: samples past its end wrap to the start.
void Render(std::vector<float>& loop, const Note& n, uint32_t& noise) {
  const int size = int(loop.size());
  float phase = 0.0f, lp = 0.0f;
  for (int i = 0; i < n.iLength; ++i) {
    const float t = float(i) / float(kSoundRate);
    // The generator steps on every sample of every voice, tonal ones included, so adding, removing
    // or reordering a note changes the noise of the drums rendered after it.
    noise = noise * 1664525u + 1013904223u;
    const float white = float(int32_t(noise)) / 2147483648.0f;
    float s = 0.0f;
    switch (n.voice) {
      case Voice::kBass:
        phase += kTwoPi * n.fHz / float(kSoundRate);
        s = (std::sin(phase) + 0.4f * std::sin(2.0f * phase) + 0.2f * std::sin(3.0f * phase)) * std::exp(-3.0f * t);
        break;
      case Voice::kPluck:
        phase += kTwoPi * n.fHz / float(kSoundRate);
        s = (std::sin(phase) + 0.3f * std::sin(2.0f * phase) + 0.15f * std::sin(4.0f * phase)) * std::exp(-9.0f * t);
        break;
      case Voice::kKick:
        // The pitch drops from 135 Hz toward 45 Hz. Summing the phase step by step keeps the wave
        // continuous while the frequency moves.
        phase += kTwoPi * (45.0f + 90.0f * std::exp(-30.0f * t)) / float(kSoundRate);
        s = std::sin(phase) * std::exp(-12.0f * t);
        break;
      case Voice::kSnare:
        phase += kTwoPi * 185.0f / float(kSoundRate);
        s = (0.7f * white + 0.4f * std::sin(phase)) * std::exp(-22.0f * t);
        break;
      case Voice::kHat:
        // Taking the low-passed copy away from the noise leaves its high part, which gives the hat
        // its hiss.
        lp = lp * 0.6f + 0.4f * white;
        s = (white - lp) * std::exp(-70.0f * t);
        break;
    }
    // A few milliseconds of attack keep the notes from clicking.
    const float attack = std::min(1.0f, float(i) / 40.0f);
    const float release = std::min(1.0f, float(n.iLength - i) / 200.0f);
    loop[size_t((n.iStart + i) % size)] += s * n.fLevel * attack * release;
  }
}

}  // namespace

const std::vector<MusicTrack>& MusicTracks() {
  static const std::vector<MusicTrack> kTracks = {
      {"sounds/music/music_fight_a.ogg", Mood::kFight, 1},     {"sounds/music/music_fight_b.ogg", Mood::kFight, 2},
      {"sounds/music/music_fight_c.ogg", Mood::kFight, 3},     {"sounds/music/music_fight_d.ogg", Mood::kFight, 4},
      {"sounds/music/music_fight_alt_a.ogg", Mood::kMenu, 5},  {"sounds/music/music_fight_alt_b.ogg", Mood::kMenu, 6},
      {"sounds/music/music_fight_alt_c.ogg", Mood::kFight, 7}, {"sounds/music/music_fight_alt_d.ogg", Mood::kMenu, 8},
      {"sounds/music/music_menu.ogg", Mood::kMenu, 9},         {"sounds/music/music_win.ogg", Mood::kWin, 10},
      {"sounds/music/music_lose.ogg", Mood::kLose, 11},        {"sounds/music/music_wingame.ogg", Mood::kWin, 12},
      {"sounds/music/music_credits.ogg", Mood::kCalm, 13}};
  return kTracks;
}

std::vector<int16_t> ComposeMusic(const MusicTrack& track) {
  const Style st = StyleOf(track.mood);
  const uint32_t seed = track.uSeed;
  const float beat = 60.0f / st.fBpm * float(kSoundRate);
  const int beats = 4 * st.iBars;
  // At 120 beats per minute two bars are 8 beats of half a second, so that loop lasts 4 seconds.
  const int length = int(std::lround(beat * float(beats)));
  std::vector<float> loop(size_t(length), 0.0f);
  uint32_t noise = seed * 747796405u + 1u;

  const float root = 43.0f + float(seed % 7u);  // G2 .. C#3
  // The arpeggio's order over the chord's notes, one of a few by seed.
  static const int kPatterns[4][4] = {{0, 1, 2, 1}, {0, 2, 1, 2}, {2, 1, 0, 1}, {0, 1, 2, 3}};
  // Dividing by 7 first moves to another pattern only after the root has gone through its seven
  // values: seed 9 gives root 45 and row 1.
  const int* pattern = kPatterns[(seed / 7u) % 4u];
  const int halfBars = beats / 2;
  for (int h = 0; h < halfBars; ++h) {
    const int degree = st.aChords[h % 8];
    // Computed from h each time rather than added up, so the rounding to whole samples does not
    // pile up along the loop.
    const int start = int(float(h) * 2.0f * beat);
    // Bass: the chord's root on each beat, an octave lower on the offbeat
    // of fight tracks.
    for (int b = 0; b < 2; ++b) {
      const float note = root + float(ScaleStep(st.bMinor, degree));
      Render(loop, Note{start + int(float(b) * beat), int(beat * 0.95f), MidiHz(note), 0.5f, Voice::kBass}, noise);
      // Both kFight and kWin pass this test, having drums and four arpeggio notes per beat.
      if (st.bDrums && st.fArpRate >= 4.0f)
        Render(loop, Note{start + int((float(b) + 0.5f) * beat), int(beat * 0.45f), MidiHz(note + 12.0f), 0.3f,
                          Voice::kBass},
               noise);
    }
    // Arpeggio two octaves up over the chord's triad.
    const int steps = int(2.0f * st.fArpRate);
    const float stepLen = beat / st.fArpRate;
    for (int k = 0; k < steps; ++k) {
      const int tone = pattern[k % 4];
      // Tones 0, 1 and 2 are the chord's degree plus 0, 2 and 4; tone 3 repeats the last of these
      // an octave higher.
      const float note = root + 24.0f + float(ScaleStep(st.bMinor, degree + 2 * std::min(tone, 2))) +
                         (tone == 3 ? 12.0f : 0.0f);
      Render(loop, Note{start + int(float(k) * stepLen), int(stepLen * 1.8f), MidiHz(note), 0.22f, Voice::kPluck},
             noise);
    }
  }
  if (st.bDrums)
    for (int b = 0; b < beats; ++b) {
      const int at = int(float(b) * beat);
      if (b % 2 == 0 || track.mood == Mood::kFight)
        Render(loop, Note{at, int(beat * 0.6f), 0.0f, 0.8f, Voice::kKick}, noise);
      if (b % 2 == 1) Render(loop, Note{at, int(beat * 0.5f), 0.0f, 0.45f, Voice::kSnare}, noise);
      for (int e = 0; e < 2; ++e)
        Render(loop, Note{at + int(float(e) * beat * 0.5f), int(beat * 0.25f), 0.0f, 0.18f, Voice::kHat}, noise);
    }

  // The small floor avoids a division by zero on a silent loop. The loudest sample ends at 0.8 of
  // full scale.
  float peak = 1e-6f;
  for (float s : loop) peak = std::max(peak, std::fabs(s));
  std::vector<int16_t> out(loop.size());
  for (size_t i = 0; i < loop.size(); ++i) out[i] = int16_t(std::lround(loop[i] / peak * 0.8f * 32767.0f));
  return out;
}

bool EncodeVorbis(const std::vector<int16_t>& samples, uint32_t rate, uint32_t serial, std::vector<uint8_t>& out,
                  std::string& error) {
  std::vector<float> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) pcm[i] = float(samples[i]) / 32768.0f;
  if (!EncodeOggVorbis(pcm.data(), pcm.size(), 1, long(rate), 0.1f, int(serial), out)) {
    error = "the encoder refused the stream's rate";
    return false;
  }
  return !out.empty();
}

}  // namespace gendata
