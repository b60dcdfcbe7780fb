/*
 * Turns the definition text of attach effects into the binary block that LoadAttachBlock reads
 * back. CompileAttachBlock writes the kind name of each effect and calls CompileAttachEffect,
 * which creates an object of that kind only to reach its Compile override. The overrides build a
 * record in a local vector at fixed byte offsets and append it as their last step, so a failed
 * compile adds nothing. A record carries no field names, so an offset changed here must change on
 * the loading side too.
 */
#include "effects/world/attach/AttachCompiler.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/DebugLog.h"
#include "core/text/DefinitionReaders.h"
#include "effects/particles/ParticleSystemDef.h"
#include "effects/world/attach/AttachKinds.h"
#include "scene/mesh/ShadedMesh.h"

namespace {

// Tells a key written with the value 0 from an absent key; only the absent one takes a fallback.
bool Has(const char* text, const char* key) { return ParseCount(text, key) > 0; }

int32_t ReadInt(const char* text, const char* key, int32_t fallback) {
  if (!Has(text, key)) return fallback;
  // The value passes through a float, so whole numbers are exact only up to 16777216, and the cast
  // drops fractions: 2.9 gives 2. The negated range test also sends NaN to the fallback, since NaN
  // fails both comparisons.
  float v = ParseFloat(text, key);
  // An out-of-range number must not reach the cast.
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return fallback;
  return static_cast<int32_t>(v);
}

float ReadFloat(const char* text, const char* key, float fallback) {
  return Has(text, key) ? ParseFloat(text, key) : fallback;
}

// A file name may be written quoted (with spaces) or as a single word.
bool ReadName(const char* text, const char* key, std::string& out) {
  if (ParseQuotedString(text, key, out)) return true;
  const char* word = ParseString(text, key);
  if (!word) return false;
  out = word;
  return true;
}

// The Put helpers write in place and never grow the record, so it must already reach past at + 4.
void PutI32(std::vector<uint8_t>& r, size_t at, int32_t v) { StoreI32(r.data() + at, v); }
void PutU32(std::vector<uint8_t>& r, size_t at, uint32_t v) { StoreU32(r.data() + at, v); }
void PutF32(std::vector<uint8_t>& r, size_t at, float v) { StoreF32(r.data() + at, v); }

// The record starting with the header compiled from text.
std::vector<uint8_t> WithHeader(size_t size, size_t headerAt, const char* text) {
  // The zero fill matters: bytes that no Put call touches, such as the tail of a fixed-size name,
  // reach the game as 0.
  std::vector<uint8_t> r(size, 0);
  AttachEffectHeader h;
  h.Compile(text);
  h.Write(r.data() + headerAt);
  return r;
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& record) {
  out.insert(out.end(), record.begin(), record.end());
}

}  // namespace

bool AttachEffectHeader::Compile(const char* text) {
  *this = AttachEffectHeader{};
  const char* key = Has(text, "triggerID") ? "triggerID" : "trigger";
  int32_t trigger = ReadInt(text, key, 0);
  // An id of 0 is stored as -1, the value for which CAttachObject::Init looks up no trigger.
  iTrigger = trigger == 0 ? -1 : trigger;
  iEventChannel = ReadInt(text, "eventType", 0);
  iIntervalType = ReadInt(text, "intervalType", 1);
  TVector3 interval;
  ParseVector(interval, text, "emitInterval");
  // The vector's parts are seconds on, seconds off and phase: (2, 3, 0.5) is a 5 second cycle
  // entered half a second in.
  fOnTime = interval.x;
  fOffTime = interval.y;
  fPhase = interval.z;
  return true;
}

// A kind that does not override this cannot be compiled: the false makes CompileAttachEffect fail.
bool CAttachObject::Compile(std::vector<uint8_t>& out, const char* text, const AttachCompileSource& source) const {
  (void)out, (void)text, (void)source;
  return false;
}

bool CTriggeredText::Compile(std::vector<uint8_t>& out, const char* text, const AttachCompileSource&) const {
  std::string shown;
  ParseQuotedString(text, "text", shown);
  // The record ends at the text's NUL; a NUL inside would cut it short.
  shown.resize(std::strlen(shown.c_str()));
  std::vector<uint8_t> r = WithHeader(36, 0, text);
  PutI32(r, 24, ReadInt(text, "region", 0));
  PutF32(r, 28, ReadFloat(text, "waitTime", 10.0f));
  PutI32(r, 32, ReadInt(text, "maxCount", 1));
  r.insert(r.end(), shown.begin(), shown.end());
  // The NUL is part of the record: with an empty text it makes 36 + 1 = 37 bytes, the least that
  // CTriggeredText accepts.
  r.push_back(0);
  Append(out, r);
  return true;
}

bool CTriggeredSound::Compile(std::vector<uint8_t>& out, const char* text, const AttachCompileSource& source) const {
  struct Entry {
    std::string sName;
    float fProbability;
    float fDelay;
  };
  std::vector<Entry> files;
  auto readFile = [&](const char* nameKey, const char* probabilityKey, const char* delayKey) {
    std::string name;
    if (!ReadName(text, nameKey, name)) return false;
    // Names are stored NUL-terminated, so anything after an inner NUL is dropped before the record
    // is laid out.
    name.resize(std::strlen(name.c_str()));
    files.push_back({name, ReadFloat(text, probabilityKey, 1.0f), ReadFloat(text, delayKey, 0.0f)});
    return true;
  };
  readFile("filename", "probability", "delay");
  // The plain "filename" is optional, but the numbered keys must run from 0 without a gap: with
  // filename0 and filename2 alone, the loop stops at 1 and filename2 is never read.
  for (int i = 0;; ++i) {
    char name[32], probability[32], delay[32];
    std::snprintf(name, sizeof(name), "filename%d", i);
    std::snprintf(probability, sizeof(probability), "probability%d", i);
    std::snprintf(delay, sizeof(delay), "delay%d", i);
    if (!readFile(name, probability, delay)) break;
  }
  // Only a warning: the record is still written, with a file count of 0 and no table.
  if (files.empty()) DebugPrintf("Warning! Zero Files in Sound Attachment!\n");

  // The version takes bytes 0 to 3, which moves the header to 4. The file table is sized up front
  // and the names follow it: two files give 59 + 24 = 83, so the first name starts at byte 83.
  std::vector<uint8_t> r = WithHeader(59 + 12 * files.size(), 4, text);
  PutI32(r, 0, kAttachBlockVersion);
  PutI32(r, 28, ReadInt(text, "class", 0));
  float volume = ReadFloat(text, "volume", 1.0f);
  PutF32(r, 32, volume > 0.0f && volume <= 1.0f ? volume : 1.0f);
  PutF32(r, 36, ParseFlag(text, "positional") ? source.fRadius : 0.0f);
  // Flags take one byte each, which leaves the later numbers at unaligned offsets such as 42 and
  // 55; they have to be stored and loaded by byte position, not through a struct.
  r[40] = ParseFlag(text, "looping") ? 1 : 0;
  r[41] = ParseFlag(text, "moving") ? 1 : 0;
  PutF32(r, 42, ReadFloat(text, "playTime", -1.0f));
  PutI32(r, 46, ReadInt(text, "maxCount", -1));
  PutI32(r, 50, static_cast<int32_t>(files.size()));
  r[54] = ParseFlag(text, "random") ? 1 : 0;
  float sum = 0.0f;
  for (const Entry& f : files) sum += f.fProbability;
  // The plain sum of the weights, not scaled to 1: probabilities 1 and 3 store 4.
  PutF32(r, 55, sum);
  for (size_t i = 0; i < files.size(); ++i) {
    size_t entry = 59 + 12 * i;
    // The current size is where this name will begin, so the offset must be stored before the name
    // is appended. It counts from the record's start, version included: with two files, a
    // five-letter first name sits at 83 and the second at 83 + 6 = 89.
    PutU32(r, entry, static_cast<uint32_t>(r.size()));
    PutF32(r, entry + 4, files[i].fProbability);
    PutF32(r, entry + 8, files[i].fDelay);
    r.insert(r.end(), files[i].sName.begin(), files[i].sName.end());
    r.push_back(0);
  }
  Append(out, r);
  return true;
}

bool CAttachSprite::Compile(std::vector<uint8_t>& out, const char* text, const AttachCompileSource& source) const {
  std::vector<uint8_t> r = WithHeader(52, 0, text);
  const TAabb& box = source.vertexBox;
  PutI32(r, 24, source.iTexture);
  // Half extents: a box from -1 to 3 along y gives a half width of 2. The depth below is the far
  // face itself, not halved.
  PutF32(r, 28, (box.max.y - box.min.y) * 0.5f);
  PutF32(r, 32, (box.max.z - box.min.z) * 0.5f);
  PutF32(r, 36, box.max.x);
  TColor off, on;
  PutU32(r, 40, ParseColor(off, text, "colorOff").GetPacked());
  PutU32(r, 44, ParseColor(on, text, "colorOn").GetPacked());
  PutI32(r, 48, ReadInt(text, "orientType", 0));
  Append(out, r);
  return true;
}

bool CAttachSmoke::Compile(std::vector<uint8_t>& out, const char* text, const AttachCompileSource& source) const {
  std::vector<uint8_t> r = WithHeader(52, 0, text);
  PutI32(r, 24, ReadInt(text, "smoketype", 0));
  PutF32(r, 28, ReadFloat(text, "frequency", 0.0f));
  PutF32(r, 32, source.fRadius);
  PutF32(r, 36, ReadFloat(text, "smokesize", 0.0f));
  PutF32(r, 40, ReadFloat(text, "velocity", 0.0f));
  PutF32(r, 44, ReadFloat(text, "duration", 0.0f));
  PutF32(r, 48, ReadFloat(text, "explosiveness", 0.0f));
  Append(out, r);
  return true;
}

bool CAttachParticleSystem::Compile(std::vector<uint8_t>& out, const char* text,
                                    const AttachCompileSource& source) const {
  std::string name;
  ReadName(text, "source", name);
  // Trimmed before the length test, so that only the characters the game would read are counted.
  name.resize(std::strlen(name.c_str()));
  // The game reads the name from a fixed 64-byte field; a longer one would
  // be cut to another file's name without a word.
  if (name.size() >= sizeof(szSource)) {
    DebugPrintf("CAttachParticleSystem: source '%s' is longer than %d characters\n", name.c_str(),
                static_cast<int>(sizeof(szSource) - 1));
    return false;
  }
  std::vector<uint8_t> r = WithHeader(92, 0, text);
  PutF32(r, 24, source.fRadius);
  // At most 63 bytes are copied into the 64-byte field at 28, so the zero fill always leaves a
  // terminating NUL.
  std::memcpy(r.data() + 28, name.data(), name.size());
  Append(out, r);
  return true;
}

AttachCompileSource MakeAttachCompileSource(const ShadedMesh* mesh, const TTransform& attributeTransform) {
  AttachCompileSource s;
  if (!mesh) return s;
  s.fRadius = mesh->GetRadius();
  const TAabb& b = mesh->box;
  bool first = true;
  // All eight corners are needed: under a rotation, the two extreme corners alone need not bound
  // the box in the attribute's frame.
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks a side of one axis: i = 5 takes max x, min y, max z.
    TVector3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
    TVector3 local;
    attributeTransform.InverseTransformPoint(local, corner);
    // The first corner replaces the default box, which would otherwise pull the origin into the
    // result.
    if (first) s.vertexBox = TAabb(local, local);
    else s.vertexBox.AddPoint(local);
    first = false;
  }
  return s;
}

bool CompileAttachEffect(const char* kind, const char* text, const AttachCompileSource& source,
                         std::vector<uint8_t>& out) {
  std::unique_ptr<CAttachObject> effect(CreateAttachObject(kind));
  if (!effect) {
    DebugPrintf("CAttachObject: '%s' names no kind of attach effect\n", kind ? kind : "");
    return false;
  }
  if (!text) {
    DebugPrintf("CAttachObject: %s effect has no text\n", kind);
    return false;
  }
  // Compiled apart from out, so out stays untouched even if an override were to fail after
  // appending.
  std::vector<uint8_t> record;
  if (!effect->Compile(record, text, source)) return false;
  out.insert(out.end(), record.begin(), record.end());
  return true;
}

bool CompileAttachBlock(const std::vector<AttachEffectText>& effects, const AttachCompileSource& source,
                        std::vector<uint8_t>& out) {
  // Version, count and one offset per effect come first; with two effects the first kind name
  // starts at byte 16.
  std::vector<uint8_t> block(8 + 4 * effects.size(), 0);
  StoreI32(block.data(), kAttachBlockVersion);
  StoreI32(block.data() + 4, static_cast<int32_t>(effects.size()));
  for (size_t i = 0; i < effects.size(); ++i) {
    const AttachEffectText& e = effects[i];
    // The loader finds the kind by its NUL; a name with one inside would
    // read as another kind.
    if (std::strlen(e.sKind.c_str()) != e.sKind.size()) {
      DebugPrintf("CAttachObject: attach effect %d has a damaged kind name\n", static_cast<int>(i));
      return false;
    }
    // Stored before the name is appended, as the offset points at the name and not at the record.
    // data() is fetched anew each time because the inserts can move the buffer.
    StoreU32(block.data() + 8 + 4 * i, static_cast<uint32_t>(block.size()));
    block.insert(block.end(), e.sKind.begin(), e.sKind.end());
    block.push_back(0);
    if (!CompileAttachEffect(e.sKind.c_str(), e.sText.c_str(), source, block)) return false;
  }
  // Reached only when every effect compiled. Unlike CompileAttachEffect, this replaces what out
  // held instead of appending.
  out = std::move(block);
  return true;
}
