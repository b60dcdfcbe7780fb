#pragma once
// The sample data's music: short looping tracks (a bass line, a chord
// arpeggio and a beat) composed from a seed and a mood, encoded as Ogg
// Vorbis.
#include <cstdint>
#include <string>
#include <vector>

namespace gendata {

enum class Mood { kFight, kMenu, kWin, kLose, kCalm };

struct MusicTrack {
  std::string sPath;  // relative to the data folder
  Mood mood = Mood::kFight;
  uint32_t uSeed = 1;
};

// Every track the game names: the fight music of the level loads, the
// menus', the results', the season's end and the credits'.
const std::vector<MusicTrack>& MusicTracks();

// Mono samples at kSoundRate, a whole number of bars; the tail of the last
// notes is folded into the start so the track loops without a gap.
std::vector<int16_t> ComposeMusic(const MusicTrack& track);

// Ogg Vorbis (variable bit rate) of mono samples; false with the reason in
// error when the encoder is not at hand or refuses the stream.
bool EncodeVorbis(const std::vector<int16_t>& samples, uint32_t rate, uint32_t serial, std::vector<uint8_t>& out,
                  std::string& error);

}  // namespace gendata
