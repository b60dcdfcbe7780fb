/*
 * Holds one palettized image, either plain indices or row codes, and loads, draws, edits and saves
 * it. SetData either points at the caller's buffer or unpacks into vOwned, and Attach then fills
 * the cached fields the other methods rely on; a null pData means there is no image. aPalette is a
 * working copy of the stored palette, renewed by RefreshPalette after an edit. SelectSpanOps sets
 * the target depth and prepares the pair table before BltRow, BltRows or BltRow2x draw.
 * SaveToMemory and SaveToFile share BuildStoredForm.
 */
#include "image/PalettizedImage.h"

#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "image/GenericImage.h"
#include "image/ImageMessage.h"
#include "image/PackedCoder.h"
#include "image/PaletteCopyPairs.h"
#include "image/PaletteCopyWide.h"
#include "image/PaletteSpans.h"
#include "platform/PlatformFile.h"

// Far above any picture the interface uses; a header claiming more is
// damaged.
static constexpr uint64_t kMaxImageBytes = 256u << 20;
// A packed stream cannot yield more than this many bytes per bit (a run of
// 273 costs at least 15 bits).
static constexpr uint64_t kMaxBytesPerPackedBit = 19;

CPalettizedImage::CPalettizedImage() {
  uStateFlags = kImgStatePixels | kImgStatePalettized;
  iPixelFormat = 15;
}

CPalettizedImage::~CPalettizedImage() = default;

ImageHandle CreatePalettizedImage() { return ImageHandle(new CPalettizedImage()); }

// Returns to the state without an image. The option flags, the pixel format and the pair table's
// memory are kept; the table is merely marked as not current.
void CPalettizedImage::DropData() {
  bPairsCurrent = false;
  pData = nullptr;
  uDataSize = 0;
  // Swapping with an empty vector gives the memory back, while clear() would keep the capacity.
  std::vector<uint8_t>().swap(vOwned);
  iWidth = iHeight = iPitch = 0;
  iPaletteCount = 0;
  bCoded = false;
  std::memset(aPalette, 0, sizeof aPalette);
  uStateFlags &= static_cast<uint8_t>(~(kImgStatePixels | kImgStateOwnsData));
}

// Takes a validated, unpacked image without copying it, so the buffer must outlive its use here.
// Invalid data is refused before any field changes. The ownership flag is left to AdoptOwned.
bool CPalettizedImage::Attach(uint8_t* data, size_t size) {
  if (!ValidateImageData(data, size)) return false;
  ImageHeader h;
  ReadImageHeader(data, size, h);
  pData = data;
  uDataSize = size;
  iWidth = h.iWidth;
  iHeight = h.iHeight;
  iPitch = h.iWidth;
  iPixelFormat = h.uColorFormat;
  iPaletteCount = h.iPaletteCount;
  bCoded = h.uRowCoding == 1;
  uPaletteOffset = kImageHeaderSize;
  uPixelOffset = ImagePixelOffset(h);
  RefreshPalette();
  uStateFlags |= kImgStatePixels | kImgStatePalettized;
  return true;
}

bool CPalettizedImage::AdoptOwned(std::vector<uint8_t>&& buffer) {
  DropData();
  vOwned = std::move(buffer);
  // The pointer is taken after the move, from the vector that will keep the buffer alive.
  if (!Attach(vOwned.data(), vOwned.size())) {
    DropData();
    return false;
  }
  uStateFlags |= kImgStateOwnsData;
  return true;
}

// Null data leaves the current image alone, while any other refusal drops it. Unpacked data stays
// the caller's memory and is edited in place by later calls; it must not lie in vOwned, which is
// freed before attaching. Packed data is only read and may be released afterwards.
bool CPalettizedImage::SetData(uint8_t* data, size_t size) {
  if (!data) return false;
  ImageHeader h;
  if (!ReadImageHeader(data, size, h)) {
    DebugPrintf("CQImage: refusing image data: shorter than its header\n");
    DropData();
    return false;
  }
  if (h.uPacked != 1) {
    DropData();
    if (!Attach(data, size)) {
      DropData();
      return false;
    }
    return true;
  }
  // Packed: header and palette, the bit count, then the stream.
  size_t pix = ImagePixelOffset(h);
  // The extra 4 bytes are the bit count between the palette and the stream.
  if (h.iPaletteCount < 0 || h.iWidth < 0 || h.iHeight < 0 || pix + 4 > size) {
    DebugPrintf("CQImage: refusing packed image: damaged header\n");
    DropData();
    return false;
  }
  uint32_t bits = ReadU32(data + pix);
  size_t streamBytes = size - pix - 4;
  uint64_t total = h.uTotalSize;
  // Checks the claimed size before allocating, so that a small damaged file cannot demand a huge
  // buffer: 100 stream bits, for example, allow at most 1901 bytes of pixel data. Testing total <
  // pix first keeps the subtraction from wrapping.
  if (total < pix || total > kMaxImageBytes || total - pix > uint64_t(bits) * kMaxBytesPerPackedBit + 1 ||
      (uint64_t(bits) + 7) / 8 > streamBytes) {
    DebugPrintf("CQImage: refusing packed image: sizes do not match its data\n");
    DropData();
    return false;
  }
  // 512 spare bytes as the stored layout has always had them.
  std::vector<uint8_t> buf(static_cast<size_t>(total) + 512, 0);
  std::memcpy(buf.data(), data, pix);
  size_t expect = static_cast<size_t>(total) - pix;
  int64_t n = DecodePackedImage(buf.data() + pix, expect, data + pix + 4, streamBytes, bits);
  // A stream that decodes cleanly but yields too few bytes is refused too, since the rest of the
  // buffer would be mere zeros.
  if (n < 0 || static_cast<size_t>(n) != expect) {
    DebugPrintf("CQImage: refusing packed image: damaged stream\n");
    DropData();
    return false;
  }
  // The buffer now holds the plain layout, so its header has to say so before it is attached and
  // perhaps cloned.
  buf[kImgOffPacked] = 0;
  // Drops the spare bytes again, so that uDataSize equals the size in the header.
  buf.resize(static_cast<size_t>(total));
  return AdoptOwned(std::move(buf));
}

// Copies the stored palette into aPalette. Entries beyond the stored count become 0, so every byte
// value is a valid index when drawing.
void CPalettizedImage::RefreshPalette() {
  std::memset(aPalette, 0, sizeof aPalette);
  if (!pData) return;
  int n = iPaletteCount < 256 ? iPaletteCount : 256;
  for (int i = 0; i < n; ++i) aPalette[i] = ReadU16(pData + uPaletteOffset + 2 * static_cast<size_t>(i));
}

// Row table entries count from the start of the image data, not from the table. Call it only for a
// coded image and a row in range, as it checks neither.
const uint8_t* CPalettizedImage::RowCodeAt(int row) const {
  return pData + ReadU32(pData + uPixelOffset + 4 * static_cast<size_t>(row));
}

// Draws count pixels of a row from column firstX, clipped to the image. With firstX = -3 and count
// = 10, seven pixels from column 0 are drawn; dst is not moved and receives the first pixel that
// remains.
void CPalettizedImage::BltRow(uint8_t* dst, int row, int firstX, int count) {
  if (!pData || row < 0 || row >= iHeight) return;
  if (firstX < 0) {
    count += firstX;
    firstX = 0;
  }
  if (count > iWidth - firstX) count = iWidth - firstX;
  if (count <= 0) return;
  if (bCoded) {
    DrawPalettizedRow(iSpanBits, dst, RowCodeAt(row), nullptr, firstX, count, aPalette);
    return;
  }
  const uint8_t* indices = pData + uPixelOffset + size_t(row) * size_t(iWidth);
  bool target16 = iSpanBits == 15 || iSpanBits == 16;
  // Tries the copies in order of speed: the wide one, the pair table with AVX2, the scalar pair
  // table, then the general row drawing. The table is used only while bPairsCurrent holds, as it
  // may otherwise be empty or belong to another palette.
  if (target16 && count >= 16 && HasWidePaletteCopy16())
    CopyPaletteSpan16Wide(dst, indices + firstX, count, aPalette);
  else if (target16 && bPairsCurrent && !HasWidePaletteCopy16() && HasPairPaletteCopy16())
    CopyPaletteRect16Pairs(dst, 0, indices + firstX, 0, count, 1, vPairTable.data());
  else if (target16 && bPairsCurrent && !HasWidePaletteCopy16())
    DrawPlainRowPairs16(dst, indices + firstX, count, vPairTable.data());
  else
    DrawPalettizedRow(iSpanBits, dst, nullptr, indices, firstX, count, aPalette);
}

void CPalettizedImage::BltRows(uint8_t* dst, ptrdiff_t pitch, int firstRow, int rows, int firstX, int count) {
  // Full-screen plain pictures go to the fastest copy this processor has in
  // one call, with the palette loaded once: row by row through the span
  // dispatch the calls alone cost a tenth of the drawing.
  bool target16 = iSpanBits == 15 || iSpanBits == 16;
  const bool wide = HasWidePaletteCopy16();
  const bool pairs = !wide && bPairsCurrent && HasPairPaletteCopy16();
  // The direct copies below do no clipping, so a rectangle that leaves the image goes to the base
  // class, as do coded images, other depths and narrow strips. The sign tests come first, which
  // keeps the subtractions from overflowing.
  if (!pData || bCoded || !target16 || !(wide || pairs) || firstRow < 0 || rows <= 0 ||
      rows > iHeight - firstRow || firstX < 0 || count < 16 || count > iWidth - firstX) {
    CImage::BltRows(dst, pitch, firstRow, rows, firstX, count);
    return;
  }
  // Plain rows follow each other without padding, so iWidth also serves as the index pitch.
  const uint8_t* indices = pData + uPixelOffset + size_t(firstRow) * size_t(iWidth) + size_t(firstX);
  if (wide)
    CopyPaletteRect16Wide(dst, pitch, indices, iWidth, count, rows, aPalette);
  else
    CopyPaletteRect16Pairs(dst, pitch, indices, iWidth, count, rows, vPairTable.data());
}

// Clips in source pixels exactly as BltRow does, then draws each one as a 2 by 2 block. pitch is
// the distance in bytes to the second target row.
void CPalettizedImage::BltRow2x(uint8_t* dst, int row, int firstX, int count, int pitch) {
  if (!pData || row < 0 || row >= iHeight) return;
  if (firstX < 0) {
    count += firstX;
    firstX = 0;
  }
  if (count > iWidth - firstX) count = iWidth - firstX;
  if (count <= 0) return;
  if (bCoded)
    DrawPalettizedRow2x(iSpanBits, dst, pitch, RowCodeAt(row), nullptr, firstX, count, aPalette);
  else
    DrawPalettizedRow2x(iSpanBits, dst, pitch, nullptr, pData + uPixelOffset + size_t(row) * size_t(iWidth), firstX,
                        count, aPalette);
}

bool CPalettizedImage::SetPixelFormat(int format) {
  if (!pData) {
    iPixelFormat = format;
    return true;
  }
  // A recorded format of 0 counts as 15. The early return also keeps a palette already in 16-bit
  // form from being shifted a second time.
  int recorded = pData[kImgOffColorFormat] == 0 ? 15 : pData[kImgOffColorFormat];
  if (recorded == format) return true;
  if (format == 16) {
    for (int i = 0; i < iPaletteCount; ++i) {
      uint8_t* p = pData + uPaletteOffset + 2 * static_cast<size_t>(i);
      uint16_t v = ReadU16(p);
      // Moves red and green up one bit to make room for a 6-bit green, whose lowest bit stays 0:
      // 0x7FFF becomes 0xFFDF.
      WriteU16(p, static_cast<uint16_t>(((v & 0x7FE0) << 1) | (v & 31)));
    }
    RefreshPalette();
  }
  iPixelFormat = format;
  pData[kImgOffColorFormat] = static_cast<uint8_t>(format);
  return true;
}

// Changes the stored palette in place, so repeated calls add up. Each channel is scaled to 0..1,
// raised to the exponent and truncated: with exponent 0.5, a 5-bit 8 becomes 15. For a positive
// exponent, 0 and the maximum stay put.
void CPalettizedImage::AdjustGamma(double exponent) {
  if (!pData) return;
  auto adjust = [exponent](unsigned c, unsigned m) {
    return static_cast<unsigned>(m * std::pow(static_cast<double>(c) / m, exponent));
  };
  bool f16 = iPixelFormat == 16;
  for (int i = 0; i < iPaletteCount; ++i) {
    uint8_t* p = pData + uPaletteOffset + 2 * static_cast<size_t>(i);
    unsigned v = ReadU16(p), r, g, b;
    if (f16) {
      r = adjust((v >> 11) & 31, 31);
      g = adjust((v >> 5) & 63, 63);
      b = adjust(v & 31, 31);
      v = (r << 11) | (g << 5) | b;
    } else {
      r = adjust((v >> 10) & 31, 31);
      g = adjust((v >> 5) & 31, 31);
      b = adjust(v & 31, 31);
      v = (r << 10) | (g << 5) | b;
    }
    WriteU16(p, static_cast<uint16_t>(v));
  }
  RefreshPalette();
}

// Returns the working copy itself: later palette edits show through the pointer, and it must not
// outlive the image object.
const uint16_t* CPalettizedImage::GetPalette(int* count) {
  if (count) *count = pData ? iPaletteCount : 0;
  return pData ? aPalette : nullptr;
}

// Returns -1 for a miss. In a plain image every point inside counts as a hit and yields 768; in a
// coded one the result is the colour drawn there.
int CPalettizedImage::HitTest(int x, int y) {
  if (!pData || x < 0 || y < 0 || x >= iWidth || y >= iHeight) return -1;
  if (!bCoded) return 768;
  // The pixel as drawn in 15-bit form over a marker no 15-bit colour has.
  uint16_t px = 0xFFFF;
  // Blending and darkening clear bit 15, so translucent and shadow pixels count as hits too. A
  // skipped pixel, or one after the row's end, leaves the marker in place.
  DrawPalettizedRow(15, reinterpret_cast<uint8_t*>(&px), RowCodeAt(y), nullptr, x, 1, aPalette);
  return px == 0xFFFF ? -1 : px;
}

ImageRect CPalettizedImage::GetBounds() {
  if (!pData) return ImageRect{0, 0, 0, 0};
  return GetImageBounds(pData, uDataSize);
}

// Finds the first row where column x falls in a code that is neither a run nor a skip. endX
// receives the column just past that code and is written only on success; plain images give -1.
int CPalettizedImage::FindFirstVisibleRow(int x, int* endX) {
  if (!pData || !bCoded) return -1;
  int y = 0;
  while (y < iHeight && *RowCodeAt(y) == kRowEnd) ++y;
  for (; y < iHeight; ++y) {
    const uint8_t* p = RowCodeAt(y);
    int64_t cx = 0;
    // cx is the column where the current code starts, and the walk ends with the row's codes.
    for (RowCodeStep step; DecodeRowCode(p, step); p += step.uLength) {
      uint8_t c = *p;
      int64_t n = step.iPixels;
      if (x >= cx && x < cx + n) {
        if (c >= kRowRun && c < kRowLiteral) break;  // a run or a skip: try the next row
        if (c == kRowSkip) break;
        if (endX) *endX = static_cast<int>(cx + n);
        return y;
      }
      cx += n;
    }
  }
  return -1;
}

bool CPalettizedImage::BuildPairTable() {
  // Every index pair, 255 included: a pair table with holes would draw
  // black wherever the last palette entry is used.
  vPairTable.assign(256 * 256, 0);
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j)
      vPairTable[static_cast<size_t>(i) * 256 + static_cast<size_t>(j)] =
          (static_cast<uint32_t>(aPalette[i]) << 16) | aPalette[j];
  // Remembers which palette the table was built from, so that SelectSpanOps can tell whether it
  // still fits.
  std::memcpy(aPairPalette, aPalette, sizeof aPalette);
  bPairsCurrent = true;
  return true;
}

// Call this before drawing, and again after a new image or a palette edit, because those do not
// bring the pair table up to date themselves. A 640 by 480 plain picture is large enough for the
// table; 200 by 300, with 60000 pixels, is not.
void CPalettizedImage::SelectSpanOps(int bitsPerPixel) {
  iSpanBits = bitsPerPixel;
  // Large plain pictures draw two pixels per lookup; building the table
  // costs about as much as drawing 64K pixels, so small ones skip it. The
  // wide copy is faster still and needs no table.
  if (pData && !bCoded && (bitsPerPixel == 15 || bitsPerPixel == 16) && iWidth * iHeight >= 65536 &&
      !HasWidePaletteCopy16()) {
    // The table depends on the palette alone, so one left from an earlier image is reused when the
    // colours match.
    bPairsCurrent = !vPairTable.empty() && std::memcmp(aPairPalette, aPalette, sizeof aPalette) == 0;
    if (!bPairsCurrent) BuildPairTable();
  } else {
    bPairsCurrent = false;
  }
}

// The copy owns its data even if this image only points at the caller's. The chosen depth and the
// pair table are not carried over, so the copy needs its own SelectSpanOps call.
ImageHandle CPalettizedImage::Clone() {
  auto* copy = new CPalettizedImage();
  copy->uOptionFlags = uOptionFlags;
  copy->iFixedColorCount = iFixedColorCount;
  copy->iPixelFormat = iPixelFormat;
  if (pData) copy->AdoptOwned(std::vector<uint8_t>(pData, pData + uDataSize));
  return ImageHandle(copy);
}

// Builds the complete file image in out. It also writes the format and the bounds into pData, so
// saving touches the image's memory, including a caller's buffer. When it returns false, the
// contents of out are not to be used.
bool CPalettizedImage::BuildStoredForm(std::vector<uint8_t>& out) {
  out.clear();
  if (!pData) return false;
  pData[kImgOffColorFormat] = static_cast<uint8_t>(iPixelFormat);
  ImageHeader h;
  ReadImageHeader(pData, uDataSize, h);
  h.uColorFormat = static_cast<uint8_t>(iPixelFormat);
  h.rBounds = GetImageBounds(pData, uDataSize);
  // Keep the bounds in the image too, as the stored form records them.
  WriteImageBounds(pData, h.rBounds);

  // Pixel data with the rows laid out in order behind their table, so that
  // rows shared or out of order in memory still save whole.
  std::vector<uint8_t> pix;
  size_t palBytes = 2 * static_cast<size_t>(iPaletteCount);
  size_t base = kImageHeaderSize + palBytes;
  if (bCoded) {
    size_t table = 4 * static_cast<size_t>(iHeight);
    pix.resize(table);
    for (int y = 0; y < iHeight; ++y) {
      size_t off = ReadU32(pData + uPixelOffset + 4 * static_cast<size_t>(y));
      int len = GetRowCodeLength(pData, uDataSize, off);
      // The offset is taken before the row is appended and counts from the start of the file: with
      // two rows, the first lands at base + 8. pix.data() is fetched anew each time, since
      // appending may move the vector.
      WriteU32(pix.data() + 4 * static_cast<size_t>(y), static_cast<uint32_t>(base + pix.size()));
      pix.insert(pix.end(), pData + off, pData + off + len);
      // A row cut by a byte that starts no code is stored with a proper end.
      pix.back() = kRowEnd;
    }
  } else {
    pix.assign(pData + uPixelOffset, pData + uPixelOffset + size_t(iWidth) * size_t(iHeight));
  }
  // This is the unpacked size even when the image is packed; SetData uses it to size its buffer
  // and to check the decoded length.
  h.uTotalSize = static_cast<uint32_t>(base + pix.size());
  h.uPacked = (uOptionFlags & kImgOptPack) ? 1 : 0;
  out.resize(base);
  WriteImageHeader(out.data(), h);
  std::memcpy(out.data() + kImageHeaderSize, pData + uPaletteOffset, palBytes);
  if (!h.uPacked) {
    out.insert(out.end(), pix.begin(), pix.end());
    return true;
  }
  std::vector<uint8_t> stream;
  int64_t bits = PackImageData(pix.data(), pix.size(), stream);
  if (bits < 0) return false;
  // The bit count precedes the stream because the stream's byte length alone does not show where
  // the last symbol ends.
  uint8_t b4[4];
  WriteU32(b4, static_cast<uint32_t>(bits));
  out.insert(out.end(), b4, b4 + 4);
  out.insert(out.end(), stream.begin(), stream.end());
  return true;
}

// A null dest asks for the size only, though the whole form is still built. If capacity is too
// small, nothing is written and the result is -1.
int64_t CPalettizedImage::SaveToMemory(uint8_t* dest, size_t capacity) {
  std::vector<uint8_t> form;
  if (!BuildStoredForm(form)) return -1;
  if (dest) {
    if (capacity < form.size()) return -1;
    std::memcpy(dest, form.data(), form.size());
  }
  return static_cast<int64_t>(form.size());
}

// A failed write is logged and shown to the user; a missing name or image just returns false.
bool CPalettizedImage::SaveToFile(const char* name) {
  std::vector<uint8_t> form;
  if (!name || !BuildStoredForm(form)) return false;
  if (!plat::WriteWholeFileAtomic(name, form.data(), form.size())) {
    LogFileCreateError(name);
    ShowImageMessage(name, "Failed To Write File");
    return false;
  }
  return true;
}

// The rectangles are ignored and the whole source is converted. IsGeneric must be tested first, as
// the cast itself checks nothing.
bool CPalettizedImage::BltFromGeneric(CImage& source, const ImageRect&, const ImageRect&) {
  if (!source.IsGeneric()) return false;
  return CreateFromRgb(static_cast<CGenericImage&>(source));
}

// The dither option stays set on this image after the call.
bool CPalettizedImage::CreateFromRgbDithered(CImage& source, const ImageRect& src, const ImageRect& dst) {
  uOptionFlags |= kImgOptDither;
  return BltFromGeneric(source, src, dst);
}

uint16_t CPalettizedImage::GetPaletteEntry(int index) const {
  if (!pData || index < 0 || index >= 256) return 0;
  return aPalette[index];
}

const uint8_t* CPalettizedImage::GetRowCode(int row) const {
  if (!pData || !bCoded || row < 0 || row >= iHeight) return nullptr;
  return RowCodeAt(row);
}

// Redirects the pixels of one colour to another index and leaves the palette as it is. The
// 0xRRGGBB colour is cut down to the palette's format first: 0xFF8000 becomes 0x7E00 in 15-bit
// form and 0xFC00 in 16-bit form. Only the first matching entry counts, so pixels using a later
// duplicate keep their index. Returns the number of pixels matched.
int CPalettizedImage::ReplaceColor(uint32_t colour, int index) {
  if (!pData || bCoded) return 0;
  unsigned r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  uint16_t key = iPixelFormat == 16 ? static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
                                    : static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
  int n = iPaletteCount < 256 ? iPaletteCount : 256;
  int from = -1;
  for (int i = 0; i < n && from < 0; ++i)
    if (aPalette[i] == key) from = i;
  if (from < 0) return 0;
  int changed = 0;
  uint8_t* px = pData + uPixelOffset;
  size_t total = size_t(iWidth) * size_t(iHeight);
  for (size_t i = 0; i < total; ++i)
    if (px[i] == from) {
      px[i] = static_cast<uint8_t>(index);
      ++changed;
    }
  return changed;
}

std::vector<uint8_t> CPalettizedImage::PaletteToRgb() {
  std::vector<uint8_t> out;
  if (!pData) return out;
  int n = iPaletteCount < 256 ? iPaletteCount : 256;
  for (int i = 0; i < n; ++i) {
    uint16_t v = aPalette[i];
    for (int shift : {10, 5, 0}) {
      unsigned c = (v >> shift) & 31;
      // Repeats the top bits in the low ones to span the full range: 31 becomes 255 and 16 becomes
      // 132.
      out.push_back(static_cast<uint8_t>((c << 3) | (c >> 2)));
    }
  }
  pData[kImgOffColorFormat] = 15;
  return out;
}

bool CPalettizedImage::WritePaletteFile(const char* name) {
  if (!pData || !name) return false;
  std::vector<uint8_t> file = PaletteToRgb();
  // The file always has 256 entries of 3 bytes; unused ones are black.
  file.resize(768, 0);
  return plat::WriteWholeFileAtomic(name, file.data(), file.size());
}

bool CPalettizedImage::WriteRaw(const char* name) {
  if (!pData || bCoded || !name) return false;
  // Rows are padded with zeros to at least 512 bytes: a width of 300 gets 212 of them, while wider
  // images get none.
  size_t rowBytes = iWidth > 512 ? size_t(iWidth) : 512;
  std::vector<uint8_t> file(rowBytes * size_t(iHeight), 0);
  for (int y = 0; y < iHeight; ++y)
    std::memcpy(file.data() + rowBytes * size_t(y), pData + uPixelOffset + size_t(y) * size_t(iWidth), size_t(iWidth));
  return plat::WriteWholeFileAtomic(name, file.data(), file.size());
}

// Writes the indices in strips of 128 rows, one file each, padded as in WriteRaw. A height of 300
// gives strips of 128, 128 and 44 rows.
bool CPalettizedImage::WriteRawTiles(const char* name) {
  if (!pData || bCoded || !name || !*name) return false;
  size_t rowBytes = iWidth > 512 ? size_t(iWidth) : 512;
  bool ok = true;
  for (int group = 0; group * 128 < iHeight; ++group) {
    int rows = iHeight - group * 128 < 128 ? iHeight - group * 128 : 128;
    std::vector<uint8_t> file(rowBytes * size_t(rows), 0);
    for (int y = 0; y < rows; ++y)
      std::memcpy(file.data() + rowBytes * size_t(y), pData + uPixelOffset + size_t(group * 128 + y) * size_t(iWidth),
                  size_t(iWidth));
    std::string tileName(name);
    // The strip's digit replaces the first character of the name, which is why an empty name is
    // refused above.
    tileName[0] = static_cast<char>('0' + group % 10);
    // The write comes before ok in the expression, so a failed strip does not keep the later ones
    // from being written.
    ok = plat::WriteWholeFileAtomic(tileName, file.data(), file.size()) && ok;
  }
  return ok;
}
