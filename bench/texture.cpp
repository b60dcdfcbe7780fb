/*
 * Times the decoding of a 256 by 256 JPEG texture record, the same streams through libjpeg alone,
 * and the building of a 1024 by 1024 texture from raw pixels. Picture supplies the pixels for all
 * three. JpegRecord256 turns them into a record in memory, which one benchmark reads whole and the
 * other first cuts into its JPEG streams, so the two times can be set side by side.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "core/ByteStream.h"
#include "scene/texture/Texture.h"

namespace {
// The pattern depends on x and y alone, so it repeats on every run, and the casts keep the low
// byte. Pixel (20, 10) becomes 30, 70, 12, 255.
std::vector<uint8_t> Picture(uint32_t w, uint32_t h) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      p[0] = uint8_t(x ^ y);
      p[1] = uint8_t(x * 3 + y);
      p[2] = uint8_t((x * y) >> 4);
      p[3] = 0xff;
    }
  return px;
}

std::vector<uint8_t> JpegRecord256() {
  std::vector<uint8_t> px = Picture(256, 256);
  CTexture t;
  t.CreateFromPixels(px.data(), 4, 256, 256, 0xff0000, 0xff00, 0xff, 0xff000000, 0x13, "bench", false);
  std::vector<uint8_t> rec;
  t.WriteRecord(rec, 1);
  return rec;
}

// The JPEG streams of a record without animation and alpha, as libjpeg sees them.
std::vector<std::pair<const uint8_t*, size_t>> Streams(const std::vector<uint8_t>& rec) {
  CByteReader r(rec.data(), rec.size());
  r.Seek(98 + 16 + 40);
  uint32_t mips = r.U32();
  // The offset table begins 4 bytes per mip after 166. With 9 mips that is 202, and the table ends
  // at 238, which becomes base: the offsets count from there.
  r.Seek(98 + 16 + 52 + 4 * size_t(mips));
  std::vector<uint32_t> offsets(mips);
  for (uint32_t& o : offsets) o = r.U32();
  size_t base = r.Tell();
  std::vector<std::pair<const uint8_t*, size_t>> out;
  for (uint32_t i = 0; i < mips; ++i) {
    // A stream ends where the next one begins, and the last at the end of the record.
    size_t end = i + 1 < mips ? base + offsets[i + 1] : rec.size();
    out.push_back({rec.data() + base + offsets[i], end - base - offsets[i]});
  }
  return out;
}
}  // namespace

static void BM_DecodeJpegRecord256(benchmark::State& state) {
  std::vector<uint8_t> rec = JpegRecord256();
  for (auto _ : state) {
    CTexture t;  // a fresh texture each time: the shared bitmap goes with it
    t.ReadFromMemory(FileSource(), rec.data(), rec.size(), false, true);
    benchmark::DoNotOptimize(t.GetBitmap()->vPixels.data());
  }
}
BENCHMARK(BM_DecodeJpegRecord256);

// The same streams through libjpeg alone, into one reused buffer.
static void BM_LibjpegOnlyStreams256(benchmark::State& state) {
  std::vector<uint8_t> rec = JpegRecord256();
  // The streams are pointers into rec, so rec must stay alive and unchanged throughout the loop.
  auto streams = Streams(rec);
  std::vector<uint8_t> out(256 * 256 * 3);
  for (auto _ : state) {
    for (auto [data, size] : streams) {
      jpeg_decompress_struct cinfo;
      jpeg_error_mgr err;
      // libjpeg needs its error handler set before the decompressor is created. The standard one
      // ends the process on a fatal error.
      cinfo.err = jpeg_std_error(&err);
      jpeg_create_decompress(&cinfo);
      jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
      jpeg_read_header(&cinfo, TRUE);
      cinfo.dct_method = JDCT_ISLOW;
      jpeg_start_decompress(&cinfo);
      while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + size_t(cinfo.output_scanline) * cinfo.output_width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
      }
      jpeg_finish_decompress(&cinfo);
      jpeg_destroy_decompress(&cinfo);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_LibjpegOnlyStreams256);

static void BM_CreateFromPixels1024Mips(benchmark::State& state) {
  std::vector<uint8_t> px = Picture(1024, 1024);
  for (auto _ : state) {
    CTexture t;
    t.CreateFromPixels(px.data(), 4, 1024, 1024, 0xff0000, 0xff00, 0xff, 0xff000000, 0x13, "big", false);
    benchmark::DoNotOptimize(t.GetBitmap()->vPixels.data());
  }
}
BENCHMARK(BM_CreateFromPixels1024Mips)->Unit(benchmark::kMillisecond);
