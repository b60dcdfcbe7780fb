#pragma once
// The texture-coordinate animation a record may carry: one serialized key
// track, kept as its bytes. The record only needs to find the track's end and
// write it back unchanged; evaluation belongs to the key-track code, which
// reads these bytes (KeyTrack::Read) when an instance animates the texture.
#include <cstddef>
#include <cstdint>
#include <vector>

class CByteReader;
class CByteWriter;

class CTextureAnimTrack {
public:
  // Size of the serialized track at the reader's position, from its four key
  // counts; false when the counts run past the end of the data.
  static bool MeasureSerialized(const CByteReader& reader, size_t& sizeOut);

  // Takes the track at the reader's position and moves past it; false (the
  // reader left in error) when the track is cut short.
  bool Read(CByteReader& reader);
  void Write(CByteWriter& writer) const;

  const std::vector<uint8_t>& GetBytes() const { return vBytes; }
  void SetBytes(std::vector<uint8_t> bytes) { vBytes = std::move(bytes); }

private:
  std::vector<uint8_t> vBytes;
};
