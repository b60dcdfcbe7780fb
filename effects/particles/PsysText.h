#pragma once
// Shared pieces of compiling module blocks and writing them back.
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector.h"

// printf into the end of out.
void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Before an option word of a template: empty when set, "//" when not.
inline const char* FlagPrefix(bool on) { return on ? "" : "//"; }

void PutF32(std::vector<uint8_t>& out, float v);
void PutI32(std::vector<uint8_t>& out, int32_t v);
void PutU32(std::vector<uint8_t>& out, uint32_t v);
void PutVec3(std::vector<uint8_t>& out, const TVector3& v);
// A word into a fixed NUL-terminated field of size bytes (cut to size - 1).
void PutWord(std::vector<uint8_t>& out, const char* word, size_t size);

// Reals from a text to integers as truncation does, saturating instead of
// overflowing (NaN gives 0).
inline int32_t TruncateToInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Readers that a module's Compile uses on its block text.
float ReadFloat(const char* block, const char* key);
int32_t ReadInt(const char* block, const char* key);
TVector3 ReadVector(const char* block, const char* key);
// Packed colour (bytes blue, green, red, alpha); white when absent.
uint32_t ReadColor(const char* block, const char* key);
bool ReadFlag(const char* block, const char* key);
// The word after the key, empty when absent.
std::string ReadWord(const char* block, const char* key);
// key = { expression }: compiles the expression (the constant 0 when the
// key or its block is missing).
void CompileTimingBlock(const char* block, const char* key, std::vector<uint8_t>& out);
// The whole block is the expression (its closing brace dropped).
void CompileTimingText(const char* block, std::vector<uint8_t>& out);
// " r, g, b, a" of a packed colour as the templates write it.
void AppendColor(std::string& out, uint32_t color);
