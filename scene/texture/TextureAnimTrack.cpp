/*
 * Keeps a texture animation track both as its serialized bytes and in decoded form. Read measures
 * the track, copies exactly that many bytes and passes them to SetBytes, which decodes them; Write
 * returns the stored bytes unchanged.
 */
#include "scene/texture/TextureAnimTrack.h"

#include "core/ByteStream.h"

namespace {
// Name and id, duration, reserved, frame time; then four counted key arrays.
constexpr size_t kTrackFixedBytes = 76;
constexpr size_t kKeySizes[4] = {20, 24, 44, 16};
}  // namespace

// Works on a copy, so the caller's reader does not move. A track without keys measures 76 + 4 * 4
// = 92 bytes.
bool CTextureAnimTrack::MeasureSerialized(const CByteReader& reader, size_t& sizeOut) {
  CByteReader r = reader;
  size_t start = r.Tell();
  if (!r.Skip(kTrackFixedBytes)) return false;
  for (size_t keySize : kKeySizes) {
    uint64_t count = r.U32();
    if (!r.Ok()) return false;
    uint64_t bytes = count * keySize;
    if (bytes > r.Remaining() || !r.Skip(size_t(bytes))) return false;
  }
  sizeOut = r.Tell() - start;
  return true;
}

bool CTextureAnimTrack::Read(CByteReader& reader) {
  size_t size = 0;
  if (!MeasureSerialized(reader, size)) {
    reader.Skip(reader.Remaining() + 1);
    return false;
  }
  std::vector<uint8_t> bytes(reader.Current(), reader.Current() + size);
  reader.Skip(size);
  if (!SetBytes(std::move(bytes))) {
    reader.Skip(reader.Remaining() + 1);
    return false;
  }
  return true;
}

bool CTextureAnimTrack::SetBytes(std::vector<uint8_t> bytes) {
  KeyTrack decoded;
  CByteReader r(bytes.data(), bytes.size());
  // Leftover bytes are refused too. Both members are then cleared together, so they never describe
  // different tracks.
  if (!decoded.Read(r) || r.Tell() != bytes.size()) {
    vBytes.clear();
    track = KeyTrack();
    return false;
  }
  vBytes = std::move(bytes);
  track = std::move(decoded);
  return true;
}

void CTextureAnimTrack::Write(CByteWriter& writer) const { writer.Bytes(vBytes.data(), vBytes.size()); }
