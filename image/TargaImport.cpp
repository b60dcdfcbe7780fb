#include "image/TargaImport.h"

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "image/GenericImage.h"

ImageHandle ImportTarga(const uint8_t* data, size_t size) {
  CByteReader r(data, size);
  uint8_t idLength = r.U8();
  uint8_t mapType = r.U8();
  uint8_t type = r.U8();
  r.Skip(5);  // colour map origin, length and entry size
  r.Skip(4);  // origin
  int w = r.U16(), h = r.U16();
  int bits = r.U8();
  uint8_t desc = r.U8();
  if (!r.Ok() || mapType != 0 || (type != 2 && type != 10) || (bits != 24 && bits != 32) || w <= 0 || h <= 0 ||
      w > 32767 || h > 32767) {
    DebugPrintf("ImportTarga: not a 24 or 32-bit true-colour picture\n");
    return ImageHandle();
  }
  r.Skip(idLength);
  int bpp = bits / 8;
  size_t count = size_t(w) * size_t(h);
  // Every pixel costs at least one byte even when run-length coded with
  // long runs; refuse sizes the file cannot hold before allocating.
  if (type == 2 ? r.Remaining() / size_t(bpp) < count : r.Remaining() * 128 / (1 + size_t(bpp)) < count) {
    DebugPrintf("ImportTarga: picture data shorter than its size\n");
    return ImageHandle();
  }
  std::vector<uint8_t> px(count * size_t(bpp));
  if (type == 2) {
    r.Bytes(px.data(), px.size());
  } else {
    size_t n = 0;
    while (n < count && r.Ok()) {
      uint8_t head = r.U8();
      size_t run = size_t(head & 0x7F) + 1;
      if (run > count - n) run = count - n;
      if (head & 0x80) {
        uint8_t v[4] = {};
        r.Bytes(v, size_t(bpp));
        for (size_t i = 0; i < run; ++i, ++n)
          for (int c = 0; c < bpp; ++c) px[n * size_t(bpp) + size_t(c)] = v[c];
      } else {
        r.Bytes(px.data() + n * size_t(bpp), run * size_t(bpp));
        n += run;
      }
    }
  }
  if (!r.Ok()) {
    DebugPrintf("ImportTarga: picture data shorter than its size\n");
    return ImageHandle();
  }
  ImageHandle hnd = CreateGenericImage(w, h, 24);
  auto* g = static_cast<CGenericImage*>(hnd.GetImage());
  if (!(g->GetStateFlags() & kImgStatePixels)) return ImageHandle();
  uint8_t* alpha = bits == 32 ? g->CreateAlphaPlane() : nullptr;
  // The origin bits of the descriptor: 0x20 top row first, 0x10 each row
  // stored from its right end.
  bool topDown = (desc & 0x20) != 0;
  bool rightToLeft = (desc & 0x10) != 0;
  for (int y = 0; y < h; ++y) {
    int sy = topDown ? y : h - 1 - y;
    const uint8_t* row = px.data() + size_t(sy) * size_t(w) * size_t(bpp);
    uint8_t* d = g->Dib().Row(y);
    for (int x = 0; x < w; ++x, d += 3) {
      const uint8_t* s = row + size_t(rightToLeft ? w - 1 - x : x) * size_t(bpp);
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
      if (alpha) alpha[size_t(y) * size_t(w) + size_t(x)] = s[3];
    }
  }
  return hnd;
}
