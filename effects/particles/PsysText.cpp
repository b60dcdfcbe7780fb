/*
 * Converts values between template text and the packed bytes of module blocks, in both directions.
 * The Put functions append to a growing byte vector, the Read functions look up a key in a block's
 * text, and the Append functions add text to a string. Fields carry no tags or padding, so whoever
 * reads the bytes must follow the order in which they were put.
 */
#include "effects/particles/PsysText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/text/DefinitionReaders.h"
#include "core/text/TextTokenizer.h"
#include "core/timing/TimingFunction.h"
#include "effects/particles/ParticleSystemDef.h"

void AppendFormat(std::string& out, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof(buffer)) {
    out.append(buffer, static_cast<size_t>(n));
    return;
  }
  // n excludes the NUL, so 511 characters still fit the buffer and 512 come here. The arguments
  // are started again because the first vsnprintf used up the list.
  std::string big(static_cast<size_t>(n) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  big.resize(static_cast<size_t>(n));
  out += big;
}

void PutF32(std::vector<uint8_t>& out, float v) {
  // An offset is kept, not a pointer, because resize may move the bytes.
  size_t at = out.size();
  out.resize(at + 4);
  StoreF32(out.data() + at, v);
}
void PutI32(std::vector<uint8_t>& out, int32_t v) {
  size_t at = out.size();
  out.resize(at + 4);
  StoreI32(out.data() + at, v);
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  size_t at = out.size();
  out.resize(at + 4);
  StoreU32(out.data() + at, v);
}
void PutVec3(std::vector<uint8_t>& out, const TVector3& v) {
  PutF32(out, v.x);
  PutF32(out, v.y);
  PutF32(out, v.z);
}
void PutWord(std::vector<uint8_t>& out, const char* word, size_t size) {
  size_t at = out.size();
  out.resize(at + size, 0);
  if (!word) return;
  size_t n = std::strlen(word);
  if (n > size - 1) n = size - 1;
  std::memcpy(out.data() + at, word, n);
}


float ReadFloat(const char* block, const char* key) { return ParseFloat(block, key); }
// Goes through a float: 7.9 gives 7, -7.9 gives -7.
int32_t ReadInt(const char* block, const char* key) { return TruncateToInt(ParseFloat(block, key)); }
TVector3 ReadVector(const char* block, const char* key) {
  TVector3 v;
  ParseVector(v, block, key);
  return v;
}
uint32_t ReadColor(const char* block, const char* key) {
  TColor c;
  ParseColor(c, block, key);
  return c.GetPacked();
}
bool ReadFlag(const char* block, const char* key) { return ParseFlag(block, key); }
std::string ReadWord(const char* block, const char* key) {
  const char* w = ParseString(block, key);
  return w ? std::string(w) : std::string();
}

void CompileTimingText(const char* block, std::vector<uint8_t>& out) {
  std::string text(block ? block : "");
  // Only the last brace and what follows it are dropped: "3 }" becomes "3 ". Text without a brace
  // is parsed whole.
  size_t close = text.rfind('}');
  if (close != std::string::npos) text.resize(close);
  TimingFunction::Parse(text.c_str(), out);
}

void CompileTimingBlock(const char* block, const char* key, std::vector<uint8_t>& out) {
  std::string inner;
  if (!ParseBlock(block, key, inner)) inner.clear();
  CompileTimingText(inner.c_str(), out);
}

void AppendColor(std::string& out, uint32_t color) {
  // 0x80FF4020 is written as "255, 64, 32, 128": alpha is the top byte but comes last.
  AppendFormat(out, "%i, %i, %i, %i", static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
               static_cast<int>(color & 0xFF), static_cast<int>(color >> 24));
}
