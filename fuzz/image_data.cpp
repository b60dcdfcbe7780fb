// Feeds arbitrary bytes to the palettized image reader: the first byte picks
// the raw packed-stream decoder or SetData, which is followed by drawing at
// every depth and scale, hit tests, bounds, row walks and saving.
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/ImageFormat.h"
#include "image/PackedCoder.h"
#include "image/PalettizedImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t mode = data[0];
  std::vector<uint8_t> buf(data + 1, data + size);
  if (mode & 1) {
    if (buf.size() < 4) return 0;
    uint32_t bits = ReadU32(buf.data());
    std::vector<uint8_t> out((mode >> 1) * 64u);
    DecodePackedImage(out.data(), out.size(), buf.data() + 4, buf.size() - 4, bits);
    return 0;
  }
  CPalettizedImage img;
  if (!img.SetData(buf.data(), buf.size())) return 0;
  int w = img.GetWidth(), h = img.GetHeight();
  static uint8_t target[64 * 48 * 4];
  int tw = 64, th = 48;
  for (int bits : {15, 16, 24, 32}) {
    int pitch = tw * (bits == 15 ? 2 : bits / 8);
    img.DrawToRaw(target, {0, 0, w - 1, h - 1}, {-3, -2, w - 4, h - 3}, tw, th, pitch, bits);
    img.DrawToRaw(target, {0, 0, w - 1, h - 1}, {tw - w / 2, 5, tw - w / 2 + 2 * w - 1, 5 + 2 * h - 1}, tw, th, pitch,
                  bits);
    img.DrawToRaw(target, {1, 1, w + 5, h + 5}, {-1, -7, 2 * (w + 5) - 1, 2 * (h + 5) - 8}, tw, th, pitch, bits);
  }
  for (int y = -1; y <= h && y < 40; ++y)
    for (int x = -1; x <= w && x < 40; ++x) img.HitTest(x, y);
  img.GetBounds();
  img.FindFirstVisibleRow(w / 2);
  GetUnpackedPixelLength(img.GetData(), img.GetDataSize());
  for (int y = 0; y < h; ++y) img.GetRowCode(y);
  img.SetPixelFormat(16);
  img.SetOptionFlags(mode & kImgOptPack);
  std::vector<uint8_t> stored;
  if (img.BuildStoredForm(stored)) {
    CPalettizedImage back;
    back.SetData(stored.data(), stored.size());
  }
  return 0;
}
