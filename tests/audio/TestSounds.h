#pragma once
// Sounds made by the tests: canonical WAV images and Ogg Vorbis streams
// encoded here (the Vorbis encoder is opened at run time, since the program
// itself never links it).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <vorbis/codec.h>

#include "core/ByteStream.h"
#include "platform/sound/SharedLibrary.h"

namespace testsounds {

inline void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) { WriteU16(v.data() + at, static_cast<uint16_t>(x)); }
inline void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) { WriteU32(v.data() + at, x); }

// A canonical 44-byte-header WAV of 16-bit samples.
inline std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate) {
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> v(44 + dataBytes);
  std::memcpy(&v[0], "RIFF", 4);
  Put32(v, 4, 36 + dataBytes);
  std::memcpy(&v[8], "WAVEfmt ", 8);
  Put32(v, 16, 16);
  Put16(v, 20, 1);
  Put16(v, 22, channels);
  Put32(v, 24, rate);
  Put32(v, 28, rate * channels * 2);
  Put16(v, 32, channels * 2);
  Put16(v, 34, 16);
  std::memcpy(&v[36], "data", 4);
  Put32(v, 40, dataBytes);
  for (size_t i = 0; i < samples.size(); ++i) Put16(v, 44 + 2 * i, static_cast<uint16_t>(samples[i]));
  return v;
}

// Sine of the given period (in frames) on every channel, scaled by amp.
inline std::vector<float> Sine(uint32_t frames, int channels, double period, double amp) {
  std::vector<float> pcm(static_cast<size_t>(frames) * channels);
  for (uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[static_cast<size_t>(i) * channels + c] = static_cast<float>(amp * std::sin(2.0 * M_PI * i / period));
  return pcm;
}

// Encodes interleaved float PCM; empty when the encoder is not installed.
inline std::vector<uint8_t> EncodeOgg(const std::vector<float>& pcm, int channels, long rate) {
  using InitVbr = int (*)(vorbis_info*, long, long, float);
  static void* lib = plat::OpenSharedLibrary("libvorbisenc.so.2");
  InitVbr initVbr = reinterpret_cast<InitVbr>(plat::FindSharedSymbol(lib, "vorbis_encode_init_vbr"));
  std::vector<uint8_t> out;
  if (!initVbr) return out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (initVbr(&vi, channels, rate, 0.6f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  ogg_packet h0, h1, h2;
  vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
  ogg_stream_packetin(&os, &h0);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_page og;
  auto emit = [&](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  while (ogg_stream_flush(&os, &og)) emit(og);
  size_t frames = pcm.size() / channels;
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    size_t n = std::min<size_t>(4096, frames - done);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = pcm[(done + i) * channels + c];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          emit(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &og)) emit(og);
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace testsounds
