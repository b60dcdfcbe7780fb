// Compiles arbitrary definition texts into attach effects: the first line
// names the kind, the rest is the text. Whatever compiles must load back
// through the game's own block reader as exactly one effect.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "effects/world/attach/AttachCompiler.h"
#include "effects/world/attach/AttachObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t eol = input.find('\n');
  AttachEffectText effect;
  effect.sKind = input.substr(0, eol);
  effect.sText = eol == std::string::npos ? std::string() : input.substr(eol + 1);
  AttachCompileSource source;
  source.fRadius = 2.0f;
  source.vertexBox = TAabb{{-1, -1, -1}, {1, 1, 1}};
  std::vector<uint8_t> block;
  if (!CompileAttachBlock({effect}, source, block)) return 0;
  // A copy of exactly the block, so reads past it are caught.
  std::vector<uint8_t> exact(block);
  std::vector<CAttachObject*> effects;
  LoadAttachBlock(nullptr, nullptr, 0, exact.data(), exact.size(), "fuzz", effects);
  if (effects.size() != 1) std::abort();
  for (CAttachObject* e : effects) delete e;
  return 0;
}
