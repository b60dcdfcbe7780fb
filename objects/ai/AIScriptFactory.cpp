/*
 * Turns definition text into behaviour scripts through a table of type words and creation
 * functions. Registration fills the table; creation finds the key, looks up the word after it,
 * makes the script and passes it its brace block. A type must be registered before text naming it
 * is read.
 */
#include "objects/ai/AIScriptFactory.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/text/TextTokenizer.h"
#include "world/interfaces/AIControlInterface.h"

namespace {
constexpr int kTokenSize = 256;

struct ScriptType {
  std::string sWord;
  AIScriptCreateFn pfnCreate;
};

std::vector<ScriptType>& Types() {
  static std::vector<ScriptType> types;
  return types;
}

const ScriptType* FindType(const char* word) {
  for (const ScriptType& t : Types())
    if (TokenEqualsNoCase(t.sWord.c_str(), word)) return &t;
  return nullptr;
}
}  // namespace

bool RegisterAIScriptType(const char* typeWord, AIScriptCreateFn create) {
  // "NULL" is refused because CreateAIScript returns on that word before it looks at the table.
  if (!typeWord || !*typeWord || !create || TokenEqualsNoCase(typeWord, "NULL")) return false;
  for (ScriptType& t : Types()) {
    if (TokenEqualsNoCase(t.sWord.c_str(), typeWord)) {
      t = {typeWord, create};
      return true;
    }
  }
  Types().push_back({typeWord, create});
  return true;
}

void ClearAIScriptTypes() { Types().clear(); }

std::unique_ptr<char[]> ExtractBraceBlock(const char* text) {
  if (!text) return nullptr;
  CTextTokenizer tokens(text, "{}", "//", kTokenSize);
  const char* first = tokens.NextToken();
  if (!tokens.LastWasDelimiter() || std::strcmp(first, "{") != 0) return nullptr;
  const char* from = tokens.GetCursor();
  // Counts only braces opened after the first, so the matching one takes depth to -1: in "{ a { b
  // } }" it runs 1, 0, -1.
  int depth = 0;
  for (;;) {
    const char* token = tokens.NextToken();
    if (!*token) break;
    if (!tokens.LastWasDelimiter()) continue;
    depth += token[0] == '{' ? 1 : -1;
    if (depth < 0) break;
  }
  const char* to = tokens.GetCursor();
  const size_t length = to > from ? static_cast<size_t>(to - from) : 0;
  std::unique_ptr<char[]> block(new char[length + 1]);
  std::memcpy(block.get(), from, length);
  block[length] = '\0';
  return block;
}

CAIActionScript* CreateAIScript(const char* key, const char* text) {
  if (!key || !text) return nullptr;
  CTextTokenizer tokens(text, "{}()[]<>=,", "//", kTokenSize);
  std::string word;
  for (const char* token = tokens.NextToken(); *token; token = tokens.NextToken()) {
    if (!TokenEqualsNoCase(token, key)) continue;
    // Steps over the equals sign, though any delimiter in the set passes.
    tokens.NextToken();
    if (!tokens.LastWasDelimiter()) return nullptr;
    word = tokens.NextToken();
    break;
  }
  if (TokenEqualsNoCase(word.c_str(), "NULL")) return nullptr;
  // If the key was never found, word is still empty; no registered type matches that, so it ends
  // in the unknown-type log.
  const ScriptType* type = FindType(word.c_str());
  if (!type) {
    DebugPrintf("AI: Unknown AI Type! '%s'\n", word.c_str());
    return nullptr;
  }
  DebugPrintf("AI: Creating %s AI.\n", type->sWord.c_str());
  CAIActionScript* script = type->pfnCreate();
  if (!script) return nullptr;
  // The cursor stands just behind the type word, so a block counts only if its brace is the next
  // token.
  std::unique_ptr<char[]> block = ExtractBraceBlock(tokens.GetCursor());
  if (block) {
    script->ReadParameters(block.get());
  } else {
    DebugPrintf("AI: No Parameters specified - using defaults!\n");
    script->ReadParameters("");
  }
  return script;
}
