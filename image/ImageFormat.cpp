/*
 * Reads, writes and checks the header and row codes of palettized images held in a buffer.
 * ReadImageHeader only extracts fields; ValidateImageData judges them and walks the rows with
 * GetRowCodeLength. GetImageBounds follows row offsets without checks of its own, so validation
 * has to come first, while GetUnpackedPixelLength checks coded rows itself.
 */
#include "image/ImageFormat.h"

#include <algorithm>

#include "core/DebugLog.h"

// Passes the fields on as stored, so a width of 0xFFFF arrives as -1 and callers must test the
// range. On failure out is left untouched.
bool ReadImageHeader(const uint8_t* data, size_t size, ImageHeader& out) {
  if (!data || size < kImageHeaderSize) return false;
  out.uTotalSize = ReadU32(data + kImgOffTotalSize);
  out.iWidth = static_cast<int16_t>(ReadU16(data + kImgOffWidth));
  out.iHeight = static_cast<int16_t>(ReadU16(data + kImgOffHeight));
  out.uRowCoding = data[kImgOffRowCoding];
  out.iPaletteCount = static_cast<int16_t>(ReadU16(data + kImgOffPaletteCount));
  out.uColorFormat = data[kImgOffColorFormat] == 0 ? 15 : data[kImgOffColorFormat];
  out.uPacked = data[kImgOffPacked];
  out.rBounds.left = static_cast<int32_t>(ReadU32(data + kImgOffBounds));
  out.rBounds.top = static_cast<int32_t>(ReadU32(data + kImgOffBounds + 4));
  out.rBounds.right = static_cast<int32_t>(ReadU32(data + kImgOffBounds + 8));
  out.rBounds.bottom = static_cast<int32_t>(ReadU32(data + kImgOffBounds + 12));
  return true;
}

// dst must have room for 33 bytes. Bytes 15 and 16 fill the gap between the packed flag at 14 and
// the bounds at 17, so no byte of the header keeps an old value.
void WriteImageHeader(uint8_t* dst, const ImageHeader& h) {
  dst[0] = 'C';
  dst[1] = 'Q';
  WriteU32(dst + kImgOffTotalSize, h.uTotalSize);
  WriteU16(dst + kImgOffWidth, static_cast<uint16_t>(h.iWidth));
  WriteU16(dst + kImgOffHeight, static_cast<uint16_t>(h.iHeight));
  dst[kImgOffRowCoding] = h.uRowCoding;
  WriteU16(dst + kImgOffPaletteCount, static_cast<uint16_t>(h.iPaletteCount));
  dst[kImgOffColorFormat] = h.uColorFormat;
  dst[kImgOffPacked] = h.uPacked;
  dst[15] = 0;
  dst[16] = 3;
  WriteImageBounds(dst, h.rBounds);
}

void WriteImageBounds(uint8_t* dst, const ImageRect& r) {
  WriteU32(dst + kImgOffBounds, static_cast<uint32_t>(r.left));
  WriteU32(dst + kImgOffBounds + 4, static_cast<uint32_t>(r.top));
  WriteU32(dst + kImgOffBounds + 8, static_cast<uint32_t>(r.right));
  WriteU32(dst + kImgOffBounds + 12, static_cast<uint32_t>(r.bottom));
}

int GetRowCodeLength(const uint8_t* data, size_t size, size_t rowOffset) {
  size_t p = rowOffset;
  while (p < size) {
    uint8_t c = data[p];
    // DecodeRowCode reads the 16-bit count without a check, so the three bytes must be known to
    // exist before the call. With size 10 and p at 8 the count would reach past the end.
    if (c >= kRowSkip && c <= kRowShadowRun && p + 3 > size) return -1;
    RowCodeStep step;
    if (!DecodeRowCode(data + p, step)) {
      // The end code, or a byte that starts no code, ends the row.
      size_t total = p + 1 - rowOffset;
      // The end byte is included: 0x85, an index and 0x00 give 3.
      return total > 0x7FFFFFFF ? -1 : static_cast<int>(total);
    }
    // p is below size here, so the subtraction cannot wrap. A code ending exactly at size passes,
    // but then the loop ends without a terminator and the result is -1.
    if (step.uLength > size - p) return -1;
    p += step.uLength;
  }
  return -1;
}

// Returns false so that a caller can log and fail in one statement.
static bool Refuse(const char* why) {
  DebugPrintf("CQImage: refusing image data: %s\n", why);
  return false;
}

bool ValidateImageData(const uint8_t* data, size_t size) {
  ImageHeader h;
  if (!ReadImageHeader(data, size, h)) return Refuse("shorter than its header");
  if (h.iWidth < 0 || h.iHeight < 0) return Refuse("negative size");
  if (h.iPaletteCount < 0) return Refuse("negative palette count");
  if (h.uRowCoding > 1) return Refuse("unknown row coding");
  if (h.uPacked != 0) return Refuse("still packed");
  size_t pix = ImagePixelOffset(h);
  // Has to precede the checks below, whose unsigned size - pix would otherwise wrap to a huge
  // value.
  if (pix > size) return Refuse("palette runs past the data");
  size_t w = static_cast<size_t>(h.iWidth), ht = static_cast<size_t>(h.iHeight);
  if (h.uRowCoding == 0) {
    if (w * ht > size - pix) return Refuse("pixel block runs past the data");
    return true;
  }
  if (4 * ht > size - pix) return Refuse("row table runs past the data");
  for (size_t y = 0; y < ht; ++y) {
    size_t off = ReadU32(data + pix + 4 * y);
    // A row may not start inside the header, palette or row table. Rows may come in any order or
    // share an offset.
    if (off < pix + 4 * ht || off >= size) return Refuse("row offset outside the data");
    if (GetRowCodeLength(data, size, off) < 0) return Refuse("row runs past the data");
  }
  return true;
}

ImageRect GetImageBounds(const uint8_t* data, size_t size) {
  ImageRect none{0, 0, 0, 0};
  ImageHeader h;
  if (!ReadImageHeader(data, size, h) || h.iWidth <= 0 || h.iHeight <= 0) return none;
  if (h.uRowCoding == 0) return ImageRect{0, 0, h.iWidth - 1, h.iHeight - 1};
  size_t pix = ImagePixelOffset(h);
  // Left and right start at opposite extremes so the first visible code sets both; -1 in top and
  // bottom means no row yet.
  int64_t left = INT32_MAX, right = INT32_MIN, top = -1, bottom = -1;
  for (int y = 0; y < h.iHeight; ++y) {
    size_t p = ReadU32(data + pix + 4 * static_cast<size_t>(y));
    // Relies on empty rows starting with the end code. Once top is set, an empty row simply adds
    // nothing, and bottom stays at the last row with a visible code.
    if (top < 0 && data[p] == kRowEnd) continue;
    if (top < 0) top = y;
    int64_t x = 0;
    for (RowCodeStep step; DecodeRowCode(data + p, step); p += step.uLength) {
      if (data[p] != kRowSkip) {
        bottom = y;
        left = std::min(left, x);
        // The right edge is inclusive. A skip of 3 followed by a run of 5 gives left 3 and right 3
        // + 5 - 1 = 7.
        right = std::max(right, x + step.iPixels - 1);
      }
      x += step.iPixels;
    }
  }
  if (top < 0 || bottom < 0) return none;
  return ImageRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

int64_t GetUnpackedPixelLength(const uint8_t* data, size_t size) {
  ImageHeader h;
  if (!ReadImageHeader(data, size, h) || h.iWidth < 0 || h.iHeight < 0) return -1;
  if (h.uRowCoding == 0) return int64_t(h.iWidth) * h.iHeight;
  size_t pix = ImagePixelOffset(h);
  if (pix > size || 4 * size_t(h.iHeight) > size - pix) return -1;
  int64_t total = 4 * int64_t(h.iHeight);
  for (int y = 0; y < h.iHeight; ++y) {
    // An offset at or past size also yields -1, so the table entries need no separate check. Rows
    // sharing an offset are counted once per row, as a contiguous layout would store them; two
    // rows of 3 and 5 bytes total 8 + 3 + 5 = 16.
    int len = GetRowCodeLength(data, size, ReadU32(data + pix + 4 * static_cast<size_t>(y)));
    if (len < 0) return -1;
    total += len;
  }
  return total;
}
