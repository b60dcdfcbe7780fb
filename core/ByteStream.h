#pragma once
// Little-endian readers and writers for packed file and message records.
// Records are always read and written field by field: struct layouts differ
// from the stored ones (pointers are 64-bit here), and every read is bounds
// checked so that a short or lying file fails cleanly instead of over-reading.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// In-place little-endian loads and stores, for formats read by offset (row
// tables, headers patched after the fact) rather than front to back. The
// caller has checked that the bytes lie inside its buffer.
inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline void WriteU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline float ReadF32(const uint8_t* p) {
  uint32_t u = ReadU32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
inline void WriteF32(uint8_t* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  WriteU32(p, u);
}

class CByteReader {
public:
  CByteReader() = default;
  CByteReader(const void* data, size_t size) : pData(static_cast<const uint8_t*>(data)), uSize(size) {}

  size_t Size() const { return uSize; }
  size_t Tell() const { return uPos; }
  size_t Remaining() const { return uPos <= uSize ? uSize - uPos : 0; }
  // False once any read ran past the end; reads past the end yield zeros.
  bool Ok() const { return bOk; }
  bool Has(size_t n) const { return n <= Remaining(); }
  const uint8_t* Current() const { return pData + uPos; }

  bool Seek(size_t pos) {
    if (pos > uSize) {
      bOk = false;
      return false;
    }
    uPos = pos;
    return true;
  }
  bool Skip(size_t n) {
    if (!Has(n)) {
      bOk = false;
      uPos = uSize;
      return false;
    }
    uPos += n;
    return true;
  }
  bool Bytes(void* dst, size_t n) {
    // Nothing to copy: an empty buffer (a null pointer) is never touched.
    if (n == 0) return true;
    if (!Has(n)) {
      bOk = false;
      std::memset(dst, 0, n);
      uPos = uSize;
      return false;
    }
    std::memcpy(dst, pData + uPos, n);
    uPos += n;
    return true;
  }
  uint8_t U8() {
    uint8_t v = 0;
    Bytes(&v, 1);
    return v;
  }
  uint16_t U16() {
    uint8_t b[2];
    Bytes(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
  }
  uint32_t U32() {
    uint8_t b[4];
    Bytes(b, 4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
  }
  uint64_t U64() {
    uint64_t lo = U32();
    uint64_t hi = U32();
    return lo | (hi << 32);
  }
  int8_t I8() { return static_cast<int8_t>(U8()); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() {
    uint32_t u = U32();
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  double F64() {
    uint64_t u = U64();
    double d;
    std::memcpy(&d, &u, 8);
    return d;
  }
  // A fixed-size NUL-padded text field; the result stops at the first NUL.
  std::string FixedString(size_t n) {
    std::string s(n, '\0');
    Bytes(s.data(), n);
    s.resize(std::strlen(s.c_str()));
    return s;
  }

private:
  const uint8_t* pData = nullptr;
  size_t uSize = 0;
  size_t uPos = 0;
  bool bOk = true;
};

class CByteWriter {
public:
  std::vector<uint8_t>& Buffer() { return vBuf; }
  const std::vector<uint8_t>& Buffer() const { return vBuf; }
  size_t Size() const { return vBuf.size(); }

  void Bytes(const void* src, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(src);
    vBuf.insert(vBuf.end(), p, p + n);
  }
  void Zeros(size_t n) { vBuf.insert(vBuf.end(), n, 0); }
  void U8(uint8_t v) { vBuf.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
  }
  void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  void F64(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    U64(u);
  }
  // Writes s NUL-padded (and cut) to exactly n bytes.
  void FixedString(const std::string& s, size_t n) {
    size_t len = s.size() < n ? s.size() : n;
    Bytes(s.data(), len);
    Zeros(n - len);
  }
  // Overwrites an already written u32 (for sizes patched after the fact).
  void PatchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) vBuf[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  }

private:
  std::vector<uint8_t> vBuf;
};
