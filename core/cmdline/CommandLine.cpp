/*
 * Finds options in one argument string and turns them into a CommandLineOptions record.
 * BuildArgumentText makes such a string from argv, and ParseCommandLine searches it once per
 * option, so options may come in any order. The word search, number reader and value reader share
 * the same rule for where a word begins and ends; only the level option goes through the
 * tokenizer. The process-wide copy of the text is separate and is not filled by parsing.
 */
#include "core/cmdline/CommandLine.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/DebugLog.h"
#include "core/math/Checked.h"
#include "core/text/TextTokenizer.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsWordEdge(char c) { return IsBlank(c) || c == '"'; }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsNoCaseAt(std::string_view text, size_t pos, std::string_view word) {
  if (pos + word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(text[pos + i]) != Lower(word[i])) return false;
  return true;
}

constexpr size_t kMaxNameLength = 50;

// A number after "key", "key=" or "key = ". False when the key is absent;
// a missing number reads as 0.
bool GetNumberOption(std::string_view text, std::string_view key, float& out) {
  size_t pos = FindCommandLineWord(text, key);
  if (pos == std::string_view::npos) return false;
  size_t i = pos + key.size();
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && text[i] == '=') ++i;
  while (i < text.size() && IsBlank(text[i])) ++i;
  // The copy supplies the terminator that strtod needs and a string_view may lack. For "rays =
  // 200" the steps above leave i on the 2; text that is not a number reads as 0.
  std::string number(text.substr(i, 32));
  out = ToFiniteFloat(std::strtod(number.c_str(), nullptr));
  return true;
}

// "a.b.c.d" with each part 0 to 255 in at most three digits, nothing else.
bool IsDottedAddress(const std::string& v) {
  size_t i = 0;
  // The digit loop stops after four digits, so value stays at or below 9999 and cannot overflow;
  // the fourth digit then fails the check. A dot must come before every part but the first.
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && (i >= v.size() || v[i++] != '.')) return false;
    int value = 0, digits = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9' && digits < 4) value = value * 10 + (v[i++] - '0'), ++digits;
    if (digits == 0 || digits > 3 || value > 255) return false;
  }
  // Anything after the fourth part, such as a port, makes the whole text fail.
  return i == v.size();
}

}  // namespace

const char* FindSubstringNoCase(const char* text, const char* pattern) {
  // An empty pattern would "match" at the first blank (0 | 0x20 is a space).
  if (!text || !pattern || !*pattern) return nullptr;
  for (const char* t = text; *t; ++t) {
    if ((*t | 0x20) != (*pattern | 0x20)) continue;
    const char* a = t;
    const char* b = pattern;
    // Stops at the end of either string. Only reaching the end of pattern is a match, so a text
    // that runs out first does not count.
    while (*b && *a && (*a | 0x20) == (*b | 0x20)) {
      ++a;
      ++b;
    }
    if (!*b) return t;
  }
  return nullptr;
}

namespace {

// Tries each position in turn and returns the first that has an edge on both sides. In "pvs=3
// rays=200" the word "rays" is found at 6. An equals sign counts as an edge only after the word,
// so "x=batch" does not contain the word "batch".
size_t FindWord(std::string_view text, std::string_view word, bool exactCase) {
  if (word.empty()) return std::string_view::npos;
  for (size_t pos = 0; pos + word.size() <= text.size(); ++pos) {
    if (pos > 0 && !IsWordEdge(text[pos - 1])) continue;
    bool same = exactCase ? text.compare(pos, word.size(), word) == 0 : EqualsNoCaseAt(text, pos, word);
    if (!same) continue;
    size_t end = pos + word.size();
    if (end == text.size() || IsWordEdge(text[end]) || text[end] == '=') return pos;
  }
  return std::string_view::npos;
}

}  // namespace

size_t FindCommandLineWord(std::string_view text, std::string_view word) { return FindWord(text, word, false); }

bool GetCommandLineValue(std::string_view commandLine, std::string_view option, std::string& value, bool keepCase) {
  value.clear();
  size_t pos = FindWord(commandLine, option, keepCase);
  if (pos == std::string_view::npos) return false;
  size_t i = pos + option.size();
  // For "-name=Fox" this steps over the equals sign, and for "-name Fox" over the blank. An option
  // that ends the text has no separator, and i stays at the end.
  if (i < commandLine.size()) ++i;  // the separator after the option
  while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
  if (i >= commandLine.size()) return true;
  if (commandLine[i] == '"') {
    // Without a closing quote the value runs to the end of the text.
    size_t close = commandLine.find('"', i + 1);
    value.assign(commandLine.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1));
    return true;
  }
  size_t end = i;
  while (end < commandLine.size() && !IsBlank(commandLine[end])) ++end;
  value.assign(commandLine.substr(i, end - i));
  return true;
}

std::string BuildArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    if (!text.empty()) text += ' ';
    std::string_view a(argv[i]);
    // The quotes let GetCommandLineValue read the argument back whole: the two arguments -name and
    // Red Fox become -name "Red Fox".
    bool quote = a.find_first_of(" \t") != std::string_view::npos;
    if (quote) text += '"';
    text += a;
    if (quote) text += '"';
  }
  return text;
}

CommandLineOptions ParseCommandLine(std::string_view arguments) {
  CommandLineOptions o;
  std::string v;
  o.bClearFlag4 = FindCommandLineWord(arguments, "-n") != std::string_view::npos;
  o.bSafeMode = FindCommandLineWord(arguments, "safemode") != std::string_view::npos;
  o.bBatch = FindCommandLineWord(arguments, "batch") != std::string_view::npos;
  o.bHost = FindCommandLineWord(arguments, "-host") != std::string_view::npos;

  float pvs = 0, rays = 0;
  // Both numbers must be present; with only one, the depth stays -1 and the precompute stays off.
  if (GetNumberOption(arguments, "pvs", pvs) && GetNumberOption(arguments, "rays", rays)) {
    o.iPvsDepth = SaturatingCast<int>(pvs);
    o.iPvsRays = SaturatingCast<int>(rays);
  }
  float ca = 0, cb = 0;
  // The pair is taken or dropped as a whole: childa=2 childb=5 gives 2 and 5, childa=2 childb=9
  // gives 8 and 8, and a negative number leaves both at their default of 8.
  if (GetNumberOption(arguments, "childa", ca) && GetNumberOption(arguments, "childb", cb)) {
    if (ca < 0 || cb < 0) {
      DebugPrintf("Command line: childa and childb must not be negative; the chunk pair is ignored.\n");
    } else {
      o.iChunkA = SaturatingCast<int>(ca);
      o.iChunkB = SaturatingCast<int>(cb);
      // A chunk beyond the eight octants falls back to the whole-job default.
      if (o.iChunkA >= 8 || o.iChunkB >= 8) o.iChunkA = o.iChunkB = 8;
    }
  }
  // The flag is set even when the value is no dotted address; the empty sConnectAddress then tells
  // the caller so.
  if (GetCommandLineValue(arguments, "-connect", v)) {
    o.bConnect = true;
    // Read by hand: a scanf of a number past an int is undefined.
    if (IsDottedAddress(v)) {
      o.sConnectAddress = v;
      DebugPrintf("Found the IP address %s\n", o.sConnectAddress.c_str());
    }
  }
  if (GetCommandLineValue(arguments, "-name", v)) {
    o.bHasName = true;
    o.sName = v.substr(0, kMaxNameLength);
  }

  // The level option is a whole token of its own: "-l0" to "-l19".
  std::string text(arguments);
  // The tokenizer is given a plain pointer, so text must outlive tok, and the copy guarantees a
  // terminator.
  CTextTokenizer tok(text.c_str(), "", "//", 256);
  for (const char* t = tok.NextToken(); *t; t = tok.NextToken()) {
    for (int i = 0; i < 20; ++i) {
      char want[16];
      std::snprintf(want, sizeof(want), "-l%i", i);
      // A later level option overwrites an earlier one. "-l20" and "-l05" equal none of the twenty
      // spellings and leave the index as it was.
      if (TokenEqualsNoCase(t, want)) o.iLevelIndex = i;
    }
  }
  return o;
}

namespace {
// The string is created on first use, so it can be read before anything has been set. Setting new
// text invalidates any c_str() pointer taken earlier.
std::string& ProcessCommandLine() {
  static std::string s;
  return s;
}
}  // namespace

void SetProcessCommandLine(std::string text) { ProcessCommandLine() = std::move(text); }
const std::string& GetProcessCommandLine() { return ProcessCommandLine(); }
