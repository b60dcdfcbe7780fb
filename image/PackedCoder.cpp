/*
 * Packs bytes by predicting each one from the byte before it, and unpacks such streams again.
 * BuildContextTables picks the likely successors of each byte value; EncodePackedImage then writes
 * the 256 tables, the first byte raw, and a symbol for each later byte or run of repeats.
 * PackImageData does both into a buffer of sufficient size. DecodePackedImage reads the tables
 * back through CBitReader, then walks the symbols with its own bit position. The stream carries no
 * markers, so both sides must agree on table order, field widths and run forms.
 */
#include "image/PackedCoder.h"

#include <algorithm>
#include <cstring>

namespace {

class CBitWriter {
 public:
  CBitWriter(uint8_t* dest, size_t capacity) : pDest(dest), uCapacity(capacity) {}
  // Writes the low width bits of value, lowest first. It only ever sets bits, so the destination
  // must start out zeroed. At the capacity it raises bOverflow and leaves uPos where it is, so
  // later writes stop there too. Example: 5 in 3 bits at position 6 fills bits 6 and 7 of one byte
  // and bit 0 of the next.
  void Put(uint32_t value, int width) {
    for (int i = 0; i < width; ++i, ++uPos) {
      size_t byte = static_cast<size_t>(uPos >> 3);
      if (byte >= uCapacity) {
        bOverflow = true;
        return;
      }
      if ((value >> i) & 1) pDest[byte] = static_cast<uint8_t>(pDest[byte] | (1u << (uPos & 7)));
    }
  }
  uint64_t Bits() const { return uPos; }
  bool Overflow() const { return bOverflow; }

 private:
  uint8_t* pDest;
  size_t uCapacity;
  uint64_t uPos = 0;
  bool bOverflow = false;
};

class CBitReader {
 public:
  CBitReader(const uint8_t* stream, size_t bytes, uint64_t end) : pData(stream), uBytes(bytes), uEnd(end) {}
  // Up to 25 bits from the current position; bits beyond the buffer read 0.
  uint32_t Peek(int width) const {
    size_t byte = static_cast<size_t>(uPos >> 3);
    uint64_t v = 0;
    // The single 8-byte load needs eight readable bytes; near the end the bytes are gathered one
    // by one instead, so nothing past the buffer is read.
    if (byte + 8 <= uBytes) {
      std::memcpy(&v, pData + byte, 8);  // little-endian host
    } else {
      for (size_t i = 0; i < 8 && byte + i < uBytes; ++i) v |= static_cast<uint64_t>(pData[byte + i]) << (8 * i);
    }
    v >>= (uPos & 7);
    return static_cast<uint32_t>(v & ((uint64_t(1) << width) - 1));
  }
  // False when the field would end past the stream's bit count.
  bool Take(int width, uint32_t& out) {
    if (uPos + static_cast<uint64_t>(width) > uEnd) return false;
    out = Peek(width);
    uPos += static_cast<uint64_t>(width);
    return true;
  }
  void Advance(int width) { uPos += static_cast<uint64_t>(width); }
  uint64_t Pos() const { return uPos; }
  bool AtEnd() const { return uPos >= uEnd; }
  uint64_t End() const { return uEnd; }

 private:
  const uint8_t* pData;
  size_t uBytes;
  uint64_t uEnd;
  uint64_t uPos = 0;
};

// Writes a run of 1 to 273 in the shortest of three forms, where a zero field announces the next
// wider one. A run of 3 is the 2-bit field 3; 10 is 0 and then 7 in 4 bits; 100 is 0, 0 and then
// 82 in 8 bits. A run of 0 must not be passed, as it would read as such an announcement.
void WriteRun(CBitWriter& w, int r) {
  if (r < 4) {
    w.Put(static_cast<uint32_t>(r), 2);
  } else if (r <= 18) {
    w.Put(0, 2);
    w.Put(static_cast<uint32_t>(r - 3), 4);
  } else {
    w.Put(0, 2);
    w.Put(0, 4);
    w.Put(static_cast<uint32_t>(r - 18), 8);
  }
}

}  // namespace

void CContextCoder::BuildContextTables(const uint8_t* data, size_t length) {
  // Counts per context; 256 x 256 is too large for the stack of every caller.
  std::vector<uint32_t> counts(256 * 256, 0);
  uint32_t entries[256] = {};
  for (size_t i = 1; i < length; ++i) {
    counts[data[i - 1] * 256u + data[i]]++;
    if (data[i] != data[i - 1]) entries[data[i]]++;
  }
  for (int c = 0; c < 256; ++c) {
    uint32_t* cnt = &counts[static_cast<size_t>(c) * 256];
    // A repeat costs one symbol per run, not one per byte: count the runs.
    cnt[c] = entries[c];
    uint8_t order[256];
    for (int v = 0; v < 256; ++v) order[v] = static_cast<uint8_t>(v);
    // A stable sort keeps equally frequent bytes in numerical order, so the same data gives the
    // same tables everywhere.
    std::stable_sort(order, order + 256, [cnt](uint8_t a, uint8_t b) { return cnt[a] > cnt[b]; });
    uint64_t best = UINT64_MAX;
    int bestBits = 0;
    for (int b = 0; b <= 4; ++b) {
      int a = 1 << b;
      uint64_t cost = 8ull * static_cast<uint64_t>(a);
      for (int k = 0; k <= a - 2; ++k) cost += static_cast<uint64_t>(b) * cnt[order[k]];
      for (int k = a; k < 256; ++k) cost += 8ull * cnt[order[k]];
      // Strictly less, so a tie keeps the narrower width. A context that never occurs costs 8 bits
      // at width 0 and 16 at width 1, and so gets width 0 with no successors.
      if (cost < best) {
        best = cost;
        bestBits = b;
      }
    }
    ContextTable& t = aTables[c];
    t.uBits = static_cast<uint8_t>(bestBits);
    std::memset(t.aSuccessors, 0, sizeof t.aSuccessors);
    for (int k = 0; k < (1 << bestBits) - 1; ++k) t.aSuccessors[k] = order[k];
  }
}

// The tables take at most 256 * 123 bits; with the first byte that is 3937 bytes. Two bytes per
// data byte cover the 14-bit worst case, so 100 bytes of data give 4145.
size_t GetPackedImageBound(size_t length) { return (256 * (3 + 15 * 8) + 8) / 8 + 2 * length + 8; }

int64_t CContextCoder::EncodePackedImage(uint8_t* dest, size_t destCapacity, const uint8_t* data, size_t length) const {
  std::memset(dest, 0, destCapacity);
  CBitWriter w(dest, destCapacity);
  // Successor code of each byte in each context, 0xFF when it escapes.
  uint8_t code[256][256];
  // Real codes end at 14, so 0xFF cannot be mistaken for one.
  std::memset(code, 0xFF, sizeof code);
  for (int c = 0; c < 256; ++c) {
    const ContextTable& t = aTables[c];
    w.Put(t.uBits, 3);
    for (int k = 0; k < (1 << t.uBits) - 1; ++k) {
      w.Put(t.aSuccessors[k], 8);
      if (code[c][t.aSuccessors[k]] == 0xFF) code[c][t.aSuccessors[k]] = static_cast<uint8_t>(k);
    }
  }
  if (length > 0) w.Put(data[0], 8);
  for (size_t i = 1; i < length; ++i) {
    uint8_t p = data[i - 1], x = data[i];
    const ContextTable& t = aTables[p];
    // The all-ones code is the escape, which is why a table of width b holds 2^b - 1 successors.
    // At width 0 the escape takes no bits and each symbol is a bare literal.
    uint32_t escape = (1u << t.uBits) - 1;
    if (code[p][x] != 0xFF) {
      w.Put(code[p][x], t.uBits);
    } else {
      w.Put(escape, t.uBits);
      w.Put(x, 8);
    }
    // A symbol that repeats the previous byte is always followed by a run length. The run counts
    // this byte and the further repeats, but not the byte before it: in AAAA the first A is coded
    // alone and the rest is a run of 3. Repeats beyond 273 start a new symbol.
    if (x == p) {
      int r = 1;
      while (i + 1 < length && data[i + 1] == p && r < kMaxRunLength) {
        ++r;
        ++i;
      }
      WriteRun(w, r);
    }
  }
  if (w.Overflow()) return -1;
  return static_cast<int64_t>(w.Bits());
}

int64_t PackImageData(const uint8_t* data, size_t length, std::vector<uint8_t>& out) {
  CContextCoder coder;
  coder.BuildContextTables(data, length);
  out.assign(GetPackedImageBound(length), 0);
  int64_t bits = coder.EncodePackedImage(out.data(), out.size(), data, length);
  if (bits < 0) {
    out.clear();
    return -1;
  }
  // Rounds up to whole bytes, so 13 bits keep 2; the exact bit count must travel separately, as
  // DecodePackedImage needs it.
  out.resize(static_cast<size_t>((bits + 7) / 8));
  return bits;
}

int64_t DecodePackedImage(uint8_t* dest, size_t destCapacity, const uint8_t* stream, size_t streamBytes,
                          uint64_t bitCount) {
  if (bitCount > static_cast<uint64_t>(streamBytes) * 8) return -1;
  CBitReader r(stream, streamBytes, bitCount);
  ContextTable tables[256];
  for (int c = 0; c < 256; ++c) {
    uint32_t b;
    // Widths above 4 would index past the 15 successors.
    if (!r.Take(3, b) || b > 4) return -1;
    tables[c].uBits = static_cast<uint8_t>(b);
    for (int k = 0; k < (1 << b) - 1; ++k) {
      uint32_t s;
      if (!r.Take(8, s)) return -1;
      tables[c].aSuccessors[k] = static_cast<uint8_t>(s);
    }
  }
  // A stream that ends right after the tables stands for empty data.
  if (r.AtEnd()) return 0;
  uint32_t first;
  if (!r.Take(8, first)) return -1;
  if (destCapacity < 1) return -1;
  size_t n = 0;
  dest[n++] = static_cast<uint8_t>(first);
  uint8_t prev = static_cast<uint8_t>(first);
  // One load per symbol: a symbol takes at most 4 + 8 + 14 bits, and a
  // 64-bit load shifted by up to 7 bits still holds 57.
  uint64_t pos = r.Pos();
  while (pos < bitCount) {
    size_t byte = static_cast<size_t>(pos >> 3);
    uint64_t v = 0;
    if (byte + 8 <= streamBytes) {
      std::memcpy(&v, stream + byte, 8);
    } else {
      for (size_t i = 0; byte + i < streamBytes && i < 8; ++i) v |= static_cast<uint64_t>(stream[byte + i]) << (8 * i);
    }
    v >>= (pos & 7);
    const ContextTable& t = tables[prev];
    uint32_t escape = (1u << t.uBits) - 1;
    uint32_t code = static_cast<uint32_t>(v) & escape;
    int used = t.uBits;
    uint8_t x;
    if (code == escape) {
      x = static_cast<uint8_t>(v >> used);
      used += 8;
    } else {
      x = t.aSuccessors[code];
    }
    if (x != prev) {
      if (n >= destCapacity) return -1;
      dest[n++] = x;
      prev = x;
    } else {
      uint32_t f = static_cast<uint32_t>(v >> used) & 3;
      used += 2;
      size_t run = f;
      if (!f) {
        uint32_t u = static_cast<uint32_t>(v >> used) & 15;
        used += 4;
        run = u + 3;
        // A zero here means the 8-bit form follows, offset by 18; otherwise u of 1 to 15 gives
        // runs of 4 to 18.
        if (!u) {
          run = (static_cast<uint32_t>(v >> used) & 255) + 18;
          used += 8;
        }
      }
      // n never exceeds destCapacity, so the subtraction cannot wrap, whereas n + run would need
      // its own overflow check.
      if (run > destCapacity - n) return -1;
      std::memset(dest + n, x, run);
      n += run;
    }
    pos += static_cast<uint64_t>(used);
    // A symbol may not end past the stream's bit count.
    if (pos > bitCount) return -1;
  }
  return static_cast<int64_t>(n);
}
