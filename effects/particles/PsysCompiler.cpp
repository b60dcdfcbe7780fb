// .psys text to ParticleSystemDef and back to a commented template.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/text/DefinitionReaders.h"
#include "core/text/TextTokenizer.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleModule.h"
#include "effects/particles/PsysText.h"

namespace {
struct OptionWord {
  const char* pWord;
  uint32_t uBit;
};
// LoadPsys walks this table to read the options, while WritePsysHeader spells the same words out
// by hand. A new option needs a row here and a line there, or it will be lost when a definition is
// written back.
constexpr OptionWord kOptionWords[] = {
    {"TagRender", PsysOption::TagRender},
    {"VisCheckOnCreation", PsysOption::VisCheckOnCreation},
    {"LightOnCreation", PsysOption::LightOnCreation},
    {"AnimateTextures", PsysOption::AnimateTextures},
    {"AdditiveTextures", PsysOption::AdditiveTextures},
    {"AnimateTexturesPingPong", PsysOption::AnimateTexturesPingPong},
    {"ClipParticlesWithinRange", PsysOption::ClipParticlesWithinRange},
    {"WrapParticlesWithinRange", PsysOption::WrapParticlesWithinRange},
    {"ShadeWithEmitterColor", PsysOption::ShadeWithEmitterColor},
    {"TickGeneratorsSeparate", PsysOption::TickGeneratorsSeparate},
    {"ScaleInitialSizeByEmitter", PsysOption::ScaleInitialSizeByEmitter},
};

// Fills a fixed-size text field at offset at. The whole field is cleared first, so the text ends
// in a NUL and no stale bytes stay behind it; the buffer LoadPsys allocates is not zeroed, so its
// entry keys depend on this. With size 8, "abcdefghij" is stored as "abcdefg" and a NUL. A null
// word leaves the field all zero. size must be at least 1, since size - 1 is unsigned.
void PutField(uint8_t* header, size_t at, const char* word, size_t size) {
  std::memset(header + at, 0, size);
  if (!word) return;
  size_t n = std::strlen(word);
  if (n > size - 1) n = size - 1;
  std::memcpy(header + at, word, n);
}

// The block after a module key at keyStart: the key, one delimiter and
// "{", then everything up to and including the matching "}" (an unclosed
// block runs to the end). Empty when no brace follows.
std::string BlockAt(const char* keyStart) {
  CTextTokenizer t(keyStart, "={}", "//", 256);
  t.NextToken();
  t.NextToken();
  // A module name with no delimiter after it has no block. LoadPsys still adds the module in that
  // case and compiles it from the empty string.
  if (!t.LastWasDelimiter()) return std::string();
  if (std::strcmp(t.NextToken(), "{") != 0) return std::string();
  std::string s;
  // The opening brace is already consumed, so counting starts at 1. For "Key = { a = { 1 } }" the
  // depth goes 1, 2, 1, 0 and the result is " a = { 1 } }": the final brace stays in the text, and
  // CompileTimingText relies on cutting it off itself.
  int depth = 1;
  for (const char* p = t.GetCursor(); *p; ++p) {
    s += *p;
    if (*p == '{') ++depth;
    else if (*p == '}' && --depth == 0) break;
  }
  return s;
}

// One module occurrence while LoadPsys runs. pPosition points into the source text and serves only
// as the sort key; pModule is borrowed from the manager's prototypes. Neither outlives the call in
// the finished definition, which keeps the module's name and bytes.
struct CompiledModule {
  const char* pPosition;
  const CParticleModule* pModule;
  std::vector<uint8_t> bytes;
};
}  // namespace

// Must be the counterpart of the allocation in LoadPsys, which is an array of uint8_t and not a
// ParticleSystemDef object; a plain delete on def would not match it. Null is accepted.
void FreePsysDefinition(const ParticleSystemDef* def) {
  delete[] reinterpret_cast<const uint8_t*>(def);
}

// Compiles in three steps: the header fields go into a local array, the modules are collected with
// their compiled bytes, and then everything is copied into one allocation laid out as header,
// entry table, module blocks. The total size is known only after the last module is compiled,
// hence the late allocation. Null text is treated as empty and yields a definition with no
// modules, not a null result. The caller owns the result and releases it with FreePsysDefinition.
const ParticleSystemDef* CParticleManager::LoadPsys(const char* text) const {
  if (!text) text = "";
  uint8_t header[PsysLayout::kHeaderSize] = {};
  const char* name = ParseString(text, "Name");
  PutField(header, PsysLayout::kName, name, PsysLayout::kNameSize);
  uint32_t options = 0;
  for (const OptionWord& o : kOptionWords)
    if (ParseFlag(text, o.pWord)) options |= o.uBit;
  StoreU32(header + PsysLayout::kOptions, options);
  // No key in the text sets this field; without this line the zeroed header would leave 0 in it.
  StoreI32(header + PsysLayout::kMaterial, -1);
  const char* art = ParseString(text, "SourceArt");
  PutField(header, PsysLayout::kSourceArt, art, PsysLayout::kSourceArtSize);
  StoreI32(header + PsysLayout::kAnimationLoops, ReadInt(text, "NumTextureAnimationLoops"));
  StoreI32(header + PsysLayout::kMaxParticlesLow, ReadInt(text, "MaxParticlesLowDetail"));
  StoreI32(header + PsysLayout::kMaxParticlesHigh, ReadInt(text, "MaxParticlesHighDetail"));

  // ParseFlag serves here as a test for the key's presence, so that a missing MaxPixels becomes 1
  // while one that is written as 0 is still seen as 0.
  float minPixels = ParseFlag(text, "MinPixels") ? ParseFloat(text, "MinPixels") : 0.0f;
  float maxPixels = ParseFlag(text, "MaxPixels") ? ParseFloat(text, "MaxPixels") : 1.0f;
  // The scale below divides by the difference, so a maximum that is not above the minimum is moved
  // to one above it. MinPixels = 4 alone gives 4 to 5 and a scale of 1; 2 and 10 give 0.125.
  if (!(maxPixels > minPixels)) maxPixels = minPixels + 1.0f;
  StoreF32(header + PsysLayout::kMinPixels, minPixels);
  StoreF32(header + PsysLayout::kMaxPixels, maxPixels);
  StoreF32(header + PsysLayout::kPixelRangeScale, 1.0f / (maxPixels - minPixels));
  StoreF32(header + PsysLayout::kDefaultSize, ParseFloat(text, "DefaultParticleSize"));
  float lifespan = ParseFloat(text, "DefaultLifespan");
  // The rate is stored instead of the time: a lifespan of 4 becomes 0.25 per second. Zero is kept
  // as zero, which avoids the division and which WritePsysHeader turns back into a lifespan of 0.
  StoreF32(header + PsysLayout::kLifeRate, lifespan > 0.0f ? 1.0f / lifespan : lifespan);
  float reference = ParseFloat(text, "EmitScalarReference");
  // The negated comparison catches zero, negative values and NaN alike, before the reference is
  // used as a divisor.
  if (!(reference > 0.0f)) reference = 1.0f;
  StoreF32(header + PsysLayout::kEmitScalarReference, reference);
  StoreF32(header + PsysLayout::kEmitScalarScale, 1.0f / reference);
  StoreF32(header + PsysLayout::kMinEmitScalar, ParseFloat(text, "MinEmitScalar"));
  StoreF32(header + PsysLayout::kMaxEmitScalar, ParseFloat(text, "MaxEmitScalar"));
  StoreF32(header + PsysLayout::kRange, ParseFloat(text, "Range"));

  std::vector<CompiledModule> modules;
  // All particles of a system share one record size, so it grows to the largest that any module
  // present in the text asks for. Prototypes the text does not mention have no influence.
  uint32_t recordSize = PsysLayout::kMinRecordSize;
  std::vector<const char*> positions;
  for (const CParticleModule* m : vPrototypes) {
    positions.clear();
    ParseCount(text, m->GetName(), &positions);
    for (const char* at : positions) {
      CompiledModule c{at, m, {}};
      std::string block = BlockAt(at);
      m->Compile(block.c_str(), c.bytes);
      // The outer loop runs in prototype order, but the definition keeps the order of the text. If
      // A is registered before B and the text reads B, A, B, then A is inserted first, the first B
      // goes before it and the second after it. Comparing the pointers is valid because they all
      // point into the same text.
      auto where = std::upper_bound(modules.begin(), modules.end(), at,
                                    [](const char* p, const CompiledModule& e) { return p < e.pPosition; });
      modules.insert(where, std::move(c));
      recordSize = std::max(recordSize, m->GetRecordSize());
    }
  }
  StoreU32(header + PsysLayout::kRecordSize, recordSize);
  StoreU32(header + PsysLayout::kModuleCount, static_cast<uint32_t>(modules.size()));

  size_t total = PsysLayout::kHeaderSize + PsysLayout::kEntrySize * modules.size();
  for (const CompiledModule& c : modules) total += c.bytes.size();
  uint8_t* out = new uint8_t[total];
  std::memcpy(out, header, PsysLayout::kHeaderSize);
  size_t entry = PsysLayout::kHeaderSize;
  // Blocks start right after the whole entry table, and each entry stores its block's offset from
  // the start of the definition. With two modules of 12 and 20 bytes, the second offset is the
  // first plus 12.
  size_t block = PsysLayout::kHeaderSize + PsysLayout::kEntrySize * modules.size();
  for (const CompiledModule& c : modules) {
    PutField(out, entry, c.pModule->GetName(), PsysLayout::kEntryKeySize);
    StoreU32(out + entry + PsysLayout::kEntryKeySize, static_cast<uint32_t>(block));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!c.bytes.empty()) std::memcpy(out + block, c.bytes.data(), c.bytes.size());
    entry += PsysLayout::kEntrySize;
    block += c.bytes.size();
  }
  return reinterpret_cast<const ParticleSystemDef*>(out);
}

// Appends the header fields as text that LoadPsys can read again. The record size, the pixel range
// scale and the emit scalar scale are left out because LoadPsys derives them anew.
void WritePsysHeader(const ParticleSystemDef* def, std::string& out) {
  // An option that is off is still written, behind "//", so the template shows every available
  // word and one is enabled by removing the slashes.
  auto flag = [def](uint32_t bit) { return FlagPrefix(def->Has(bit)); };
  float rate = def->GetLifeRate();
  out += "/**** Particle System Properties ****/\r\r\n";
  out += "\r\n";
  AppendFormat(out, "Name = %s\r\n", def->GetName());
  out += "\r\n";
  out += "// Particle System Options:\r\n";
  out += "\r\n";
  AppendFormat(out, "%sTagRender // specify to individually mark particles for render in a global system.\r\n",
               flag(PsysOption::TagRender));
  AppendFormat(out, "%sVisCheckOnCreation // specify to avoid creating particles that are not immediately visible.\r\n",
               flag(PsysOption::VisCheckOnCreation));
  AppendFormat(out, "%sLightOnCreation // specify to have particles affected by scene lights.\r\n",
               flag(PsysOption::LightOnCreation));
  AppendFormat(out, "%sAnimateTextures // textures animate over the life of the particle.\r\n",
               flag(PsysOption::AnimateTextures));
  AppendFormat(out, "%sAdditiveTextures // textures add light to the background (default is an alpha blend).\r\n",
               flag(PsysOption::AdditiveTextures));
  AppendFormat(out,
               "%sAnimateTexturesPingPong // ping-pong the texture animation (if animate textures is enabled)\r\n",
               flag(PsysOption::AnimateTexturesPingPong));
  AppendFormat(out, "%sClipParticlesWithinRange // destroy any particles that get outside of range.\r\n",
               flag(PsysOption::ClipParticlesWithinRange));
  AppendFormat(out, "%sWrapParticlesWithinRange // wrap any particles that get outside of range.\r\n",
               flag(PsysOption::WrapParticlesWithinRange));
  AppendFormat(out, "%sShadeWithEmitterColor // use the emitter color to shade the particle with.\r\n",
               flag(PsysOption::ShadeWithEmitterColor));
  AppendFormat(out,
               "%sTickGeneratorsSeparate // generator modules have to be ticked manually (use for global "
               "systems).\r\n",
               flag(PsysOption::TickGeneratorsSeparate));
  AppendFormat(out, "%sScaleInitialSizeByEmitter // scale the initial size by the current emit scalar.\r\n",
               flag(PsysOption::ScaleInitialSizeByEmitter));
  out += "\r\n";
  out += "// Particle source art - specify path, otherwise uses material if a mesh attachment.\r\n";
  AppendFormat(out, "SourceArt = %s\r\n", def->GetSourceArt());
  AppendFormat(out,
               "NumTextureAnimationLoops = %i // number of times to repeat the texture animation over a "
               "particle's life\r\n",
               def->GetAnimationLoops());
  out += "\r\n";
  out += "// Particle system limits\r\n";
  AppendFormat(out, "MinPixels = %f\r\n", def->GetMinPixels());
  AppendFormat(out, "MaxPixels = %f\r\n", def->GetMaxPixels());
  AppendFormat(out, "MaxParticlesLowDetail = %d\r\n", def->GetMaxParticlesLow());
  AppendFormat(out, "MaxParticlesHighDetail = %d\r\n", def->GetMaxParticlesHigh());
  AppendFormat(out, "DefaultParticleSize = %f\r\n", def->GetDefaultSize());
  AppendFormat(out, "DefaultLifespan = %f\r\n", rate != 0.0f ? 1.0f / rate : 0.0f);
  AppendFormat(out,
               "Range = %f // max range of the particles from the source (specify in flags whether or not to "
               "clip.)\r\n",
               def->GetRange());
  out += "\r\n";
  out += "// Specify a refernce size so that we can scale this system to objects of different size.\r\n";
  AppendFormat(out, "EmitScalarReference = %f\r\n", def->GetEmitScalarReference());
  AppendFormat(out, "MinEmitScalar = %f // scale values that fall below min are dropped.\r\n",
               def->GetMinEmitScalar());
  AppendFormat(out, "MaxEmitScalar = %f // maximum scale value\r\n", def->GetMaxEmitScalar());
  out += "\r\n";
  out += "/**** Individual Module Properties Below Here ****/\r\n\r\n\r\n";
}

void WritePsysFile(const ParticleSystemDef* def, std::string& out) {
  if (!def) return;
  WritePsysHeader(def, out);
  CParticleManager& manager = GetParticleManager();
  for (uint32_t i = 0; i < def->GetModuleCount(); ++i) {
    const CParticleModule* m = manager.FindModule(def->GetModuleKey(i));
    // Entries hold only the module's name, so writing needs a registered module of that name. An
    // entry without one is skipped, with nothing written in its place.
    if (!m) continue;
    out += m->GetName();
    out += " = {\r\n";
    // WriteTemplate supplies only the inside of the block; the name, " = {" and the closing brace
    // around it are the shape that BlockAt expects when the text is compiled again.
    m->WriteTemplate(def->GetBlock(i), out);
    out += "}\r\n\r\n";
  }
}
