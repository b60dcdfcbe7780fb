#include "game/rules/tables/RulesIni.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "core/DebugLog.h"
#include "core/IniCache.h"
#include "core/ini/PrivateProfile.h"
#include "core/math/Checked.h"

std::string ReadRuleText(const char* file, const char* section, const char* key, const char* def) {
  char buf[kRuleValueBufferSize];
  buf[0] = '\0';
  GetIniString(section, key, def, buf, kRuleValueBufferSize, file);
  buf[kRuleValueBufferSize - 1] = '\0';
  return std::string(buf);
}

float RuleTextToFloat(const char* text) { return ToFiniteFloat(std::strtod(text, nullptr)); }

int RuleTextToInt(const char* text) {
  long v = std::strtol(text, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

float ReadRuleFloat(const char* file, const char* section, const char* key, const char* def) {
  return RuleTextToFloat(ReadRuleText(file, section, key, def).c_str());
}

int ReadRuleInt(const char* file, const char* section, const char* key, const char* def) {
  return RuleTextToInt(ReadRuleText(file, section, key, def).c_str());
}

bool ReadRuleFlag(const char* file, const char* section, const char* key, const char* def) {
  return ReadRuleInt(file, section, key, def) != 0;
}

int ReadRuleCount(const char* file, const char* section, const char* key, const char* def) {
  int n = ReadRuleInt(file, section, key, def);
  if (n < 0) return 0;
  if (n > kMaxRuleCount) {
    DebugPrintf("GameRules: %s of [%s] in %s is %d, more than %d; no records read.\n", key, section, file, n,
                kMaxRuleCount);
    return 0;
  }
  return n;
}

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Missing names, listed "[a], [b]" up to a few and then counted.
class CMissingSections {
public:
  void Add(const std::string& name) {
    if (iCount++ < kListed) sList += (sList.empty() ? "[" : ", [") + name + "]";
  }
  bool Empty() const { return iCount == 0; }
  std::string Text() const {
    return iCount > kListed ? sList + FormatName(" and %d more", iCount - kListed) : sList;
  }

private:
  static constexpr int kListed = 6;
  std::string sList;
  int iCount = 0;
};

// The section names of a document in lower case: a count of thousands is
// checked against them without a walk of the list for each.
std::unordered_set<std::string> SectionNames(const IniDocument& doc) {
  std::unordered_set<std::string> names;
  for (const IniSection& s : doc.vSections) names.insert(Lower(s.sName));
  return names;
}

// False (logged) when the file cannot be read or holds no section at all.
bool LoadRuleDocument(const char* file, IniDocument& doc) {
  if (!LoadIniFile(file, doc)) {
    DebugPrintf("GameRules: %s is missing or cannot be read; its rules are the defaults and it gives no records.\n",
                file);
    return false;
  }
  if (doc.vSections.empty()) {
    DebugPrintf("GameRules: %s is empty; its rules are the defaults and it gives no records.\n", file);
    return false;
  }
  return true;
}

}  // namespace

int ReadTableCount(const char* file, const char* countKey, const char* sectionFormat) {
  const int count = ReadRuleCount(file, "General", countKey, "0");
  IniDocument doc;
  if (!LoadRuleDocument(file, doc)) return count;
  const IniSection* general = doc.FindSection("General");
  if (!general || !IniDocument::FindKey(*general, countKey)) {
    DebugPrintf("GameRules: %s has no %s in [General]; it gives no records.\n", file, countKey);
    return count;
  }
  const std::unordered_set<std::string> names = SectionNames(doc);
  CMissingSections missing;
  for (int n = 0; n < count; ++n) {
    const std::string section = FormatName(sectionFormat, n);
    if (!names.count(Lower(section))) missing.Add(section);
  }
  if (!missing.Empty())
    DebugPrintf("GameRules: %s is cut: %s=%d but it lacks %s; those records are defaults.\n", file, countKey, count,
                missing.Text().c_str());
  return count;
}

bool CheckRuleSections(const char* file, std::initializer_list<const char*> sections) {
  IniDocument doc;
  if (!LoadRuleDocument(file, doc)) return false;
  CMissingSections missing;
  for (const char* s : sections)
    if (!doc.FindSection(s)) missing.Add(s);
  if (missing.Empty()) return true;
  DebugPrintf("GameRules: %s lacks %s; their values are the defaults.\n", file, missing.Text().c_str());
  return false;
}

bool IsSentinel(const std::string& value, const char* sentinel) { return IniNameEquals(value.c_str(), sentinel); }

std::string FormatName(const char* format, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return std::string(buf);
}
