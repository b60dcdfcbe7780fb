#pragma once
// The context coder that packs everything behind an image's palette: per
// previous byte an order-1 table of up to 15 likely successors, codes of 0 to
// 4 bits with an escape to a literal byte, and run lengths for repeats.
// Bit streams are least significant bit first.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kMaxRunLength = 273;

struct ContextTable {
  uint8_t uBits = 0;             // code width b, 0..4
  uint8_t aSuccessors[15] = {};  // the 2^b - 1 coded successors
};

class CContextCoder {
 public:
  // Gathers the successor statistics of data and picks each context's width.
  void BuildContextTables(const uint8_t* data, size_t length);
  const ContextTable& GetTable(int context) const { return aTables[context]; }

  // Packs data (which must be the data the tables were built over) into
  // dest, zeroed first. Returns the number of bits, or -1 when dest (of
  // destCapacity bytes) could not hold the stream.
  int64_t EncodePackedImage(uint8_t* dest, size_t destCapacity, const uint8_t* data, size_t length) const;

 private:
  ContextTable aTables[256];
};

// Bytes that always hold the packed form of length bytes of data: the 256
// tables alone may need almost 4 KB, and a byte costs at most 14 bits.
size_t GetPackedImageBound(size_t length);

// Packs in one call; the stream bytes go to out, the bit count is returned.
int64_t PackImageData(const uint8_t* data, size_t length, std::vector<uint8_t>& out);

// Unpacks a stream of bitCount bits held in streamBytes bytes into dest.
// Returns the number of bytes written, or -1 when the stream is damaged: a
// bit count beyond the stream, a table wider than 4 bits, a symbol that
// runs past the end, or output that would exceed destCapacity.
int64_t DecodePackedImage(uint8_t* dest, size_t destCapacity, const uint8_t* stream, size_t streamBytes,
                          uint64_t bitCount);
