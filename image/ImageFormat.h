#pragma once
// The byte layout of palettized images: a 33-byte header, a palette of 16-bit
// colours, then either a plain block of indices or a table of row offsets and
// run-length coded rows. Everything here works on a buffer with a known size
// and never reads past it.
#include <cstddef>
#include <cstdint>

#include "core/ByteStream.h"

constexpr size_t kImageHeaderSize = 33;

// Header field offsets.
constexpr size_t kImgOffTotalSize = 2;
constexpr size_t kImgOffWidth = 6;
constexpr size_t kImgOffHeight = 8;
constexpr size_t kImgOffRowCoding = 10;
constexpr size_t kImgOffPaletteCount = 11;
constexpr size_t kImgOffColorFormat = 13;
constexpr size_t kImgOffPacked = 14;
constexpr size_t kImgOffBounds = 17;

// Row codes.
constexpr uint8_t kRowEnd = 0x00;
constexpr uint8_t kRowSkip = 0x01;         // u16 count
constexpr uint8_t kRowTranslucent = 0x02;  // u16 count, count {index, level}
constexpr uint8_t kRowLiteralLong = 0x03;  // u16 count, count indices
constexpr uint8_t kRowShadow = 0x04;       // u16 count, count levels
constexpr uint8_t kRowShadowRun = 0x05;    // u16 count, one level
constexpr uint8_t kRowRun = 0x80;          // + k (1..63), one index
constexpr uint8_t kRowLiteral = 0xC0;      // + k (1..63), k indices

// One code of a coded row: the pixels it covers, where its data starts and
// its byte length, all measured from the code byte. False for the end code
// or a byte that starts no code (either ends the row). The u16 count of the
// long codes (0x01 to 0x05) is read unchecked: on data not yet validated the
// caller makes sure three bytes are there.
struct RowCodeStep {
  int64_t iPixels = 0;
  size_t uDataOffset = 0;
  size_t uLength = 0;
};

inline bool DecodeRowCode(const uint8_t* p, RowCodeStep& out) {
  uint8_t c = *p;
  if (c >= kRowLiteral) {
    out.iPixels = c - kRowLiteral;
    out.uDataOffset = 1;
    out.uLength = 1 + static_cast<size_t>(out.iPixels);
  } else if (c >= kRowRun) {
    out.iPixels = c - kRowRun;
    out.uDataOffset = 1;
    out.uLength = 2;
  } else if (c >= kRowSkip && c <= kRowShadowRun) {
    size_t n = ReadU16(p + 1);
    out.iPixels = static_cast<int64_t>(n);
    out.uDataOffset = 3;
    out.uLength = c == kRowSkip          ? 3
                  : c == kRowTranslucent ? 3 + 2 * n
                  : c == kRowShadowRun   ? 4
                                         : 3 + n;  // 0x03 and 0x04
  } else {
    return false;
  }
  return true;
}

struct ImageRect {
  int left = 0;
  int top = 0;
  int right = -1;   // inclusive
  int bottom = -1;  // inclusive
};

struct ImageHeader {
  uint32_t uTotalSize = 0;
  int16_t iWidth = 0;
  int16_t iHeight = 0;
  uint8_t uRowCoding = 0;  // 0 plain block, 1 coded rows
  int16_t iPaletteCount = 0;
  uint8_t uColorFormat = 15;  // 15 or 16
  uint8_t uPacked = 0;
  ImageRect rBounds{0, 0, 0, 0};
};

// Reads the header fields (a colour format of 0 reads as 15). False when the
// buffer is shorter than a header.
bool ReadImageHeader(const uint8_t* data, size_t size, ImageHeader& out);
// Writes all 33 bytes: "CQ", the fields, reserved 0 and the constant 3.
void WriteImageHeader(uint8_t* dst, const ImageHeader& h);
// Writes only the bounds field of a header.
void WriteImageBounds(uint8_t* dst, const ImageRect& r);

// Offset of the pixel data (row table or plain block).
inline size_t ImagePixelOffset(const ImageHeader& h) {
  return kImageHeaderSize + 2 * static_cast<size_t>(h.iPaletteCount < 0 ? 0 : h.iPaletteCount);
}

// Byte length of the coded row at rowOffset, terminator included; a byte
// from 0x06 to 0x7F counts as the terminator. -1 when the row runs past size.
int GetRowCodeLength(const uint8_t* data, size_t size, size_t rowOffset);

// Checks an unpacked image against its buffer: sane header, palette inside,
// plain block inside, or every row offset inside and every row terminated
// before the end. Logs the reason and returns false on the first fault.
bool ValidateImageData(const uint8_t* data, size_t size);

// Bounding box of the visible pixels of a validated unpacked image (all 0
// when nothing is visible).
ImageRect GetImageBounds(const uint8_t* data, size_t size);

// Length of the unpacked pixel data when rows are laid out contiguously:
// 4 x height + the row code lengths, or width x height for a plain block.
// -1 for a damaged image.
int64_t GetUnpackedPixelLength(const uint8_t* data, size_t size);
