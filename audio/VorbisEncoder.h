#pragma once
// Ogg Vorbis encoding for the data tools and the tests that make streams; the
// game itself only decodes.
#include <cstddef>
#include <cstdint>
#include <vector>

// Encodes `frames` frames of interleaved float PCM (-1..1) at the VBR quality
// into out, as one logical stream with the serial number. False (out empty)
// when the encoder refuses the channels, rate or quality.
bool EncodeOggVorbis(const float* pcm, size_t frames, int channels, long rate, float quality, int serial,
                     std::vector<uint8_t>& out);
