#pragma once
// The texture-coordinate animation a record may carry: one key track. The
// serialized bytes are kept as read, so a rewritten record carries the track
// unchanged; the decoded track is what instances evaluate.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene/anim/KeyTrack.h"

class CByteReader;
class CByteWriter;

class CTextureAnimTrack {
public:
  // Size of the serialized track at the reader's position, from its four key
  // counts; false when the counts run past the end of the data.
  static bool MeasureSerialized(const CByteReader& reader, size_t& sizeOut);

  // Takes the track at the reader's position and moves past it; false (the
  // reader left in error) when the track is cut short or does not decode.
  bool Read(CByteReader& reader);
  void Write(CByteWriter& writer) const;

  const std::vector<uint8_t>& GetBytes() const { return vBytes; }
  // False when the bytes do not hold a whole track (then nothing is kept).
  bool SetBytes(std::vector<uint8_t> bytes);
  const KeyTrack& GetTrack() const { return track; }

private:
  std::vector<uint8_t> vBytes;
  KeyTrack track;
};
