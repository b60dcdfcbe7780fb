/*
 * Reads values of the rule files as text, turns them into bounded numbers, and logs what a table
 * lacks. The readers build on one another: ReadRuleText fetches, the two RuleTextTo functions
 * convert and clamp, and flags and counts are derived from ReadRuleInt. The table checks load the
 * whole file into an IniDocument besides, because a value that fell back to its default does not
 * show that its key or section was absent. These checks only report; they leave the values as the
 * readers return them.
 */
#include "game/rules/tables/RulesIni.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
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
  // The buffer is terminated before and after the call, so building the string finds an end
  // whatever the reader wrote. At most 2047 characters of a value come back.
  buf[0] = '\0';
  GetIniString(section, key, def, buf, kRuleValueBufferSize, file);
  buf[kRuleValueBufferSize - 1] = '\0';
  return std::string(buf);
}

namespace {

// The value stays bounded as before; the line says it could not be meant.
void NameUnmeantValue(const RuleKey* where, const char* text, const char* what, const std::string& readAs) {
  // Without a key there is no place to name, so the conversion stays silent. The line shows at
  // most 64 characters of the value.
  if (!where) return;
  DebugPrintf("GameRules: %s [%s] %s=%.64s %s; read as %s.\n", where->pszFile, where->pszSection, where->pszKey, text,
              what, readAs.c_str());
}

}  // namespace

float RuleTextToFloat(const char* text, const RuleKey* where) {
  // strtod sets errno on a range error but does not clear it on success, so an older ERANGE would
  // be taken for one of this text.
  errno = 0;
  const double d = std::strtod(text, nullptr);
  // ERANGE with a tiny result is an underflow to 0, which a float holds.
  const bool overflow = errno == ERANGE && std::fabs(d) > 1.0;
  const float value = ToFiniteFloat(d);
  // The order separates the cases: "inf" is infinite without ERANGE, "1e400" overflows even a
  // double, and "1e39" fits a double but exceeds FLT_MAX. "1e-400" is not logged.
  if (std::isnan(d))
    NameUnmeantValue(where, text, "is not a number", "0");
  else if (std::isinf(d) && !overflow)
    NameUnmeantValue(where, text, "is infinite", FormatName("%g", static_cast<double>(value)));
  else if (overflow || std::fabs(d) > static_cast<double>(FLT_MAX))
    NameUnmeantValue(where, text, "is past the range of a float", FormatName("%g", static_cast<double>(value)));
  return value;
}

int RuleTextToInt(const char* text, const RuleKey* where) {
  errno = 0;
  const long v = std::strtol(text, nullptr, 10);
  const int value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
  // Both tests are needed. Where long has 64 bits, "3000000000" differs from its clamped value
  // 2147483647; where it has 32, strtol has already clamped it and only errno tells.
  if (errno == ERANGE || v != value)
    NameUnmeantValue(where, text, "is past the range of an integer", FormatName("%d", value));
  return value;
}

float ReadRuleFloat(const char* file, const char* section, const char* key, const char* def) {
  const RuleKey where{file, section, key};
  // The temporary string lives until the end of the full expression, so its c_str() is valid
  // throughout the conversion.
  return RuleTextToFloat(ReadRuleText(file, section, key, def).c_str(), &where);
}

int ReadRuleInt(const char* file, const char* section, const char* key, const char* def) {
  const RuleKey where{file, section, key};
  return RuleTextToInt(ReadRuleText(file, section, key, def).c_str(), &where);
}

bool ReadRuleFlag(const char* file, const char* section, const char* key, const char* def) {
  // A text without leading digits, such as "yes", converts to 0 and so reads as false, while "-1"
  // reads as true.
  return ReadRuleInt(file, section, key, def) != 0;
}

int ReadRuleCount(const char* file, const char* section, const char* key, const char* def) {
  int n = ReadRuleInt(file, section, key, def);
  if (n < 0) return 0;
  // The limit itself is accepted: 4096 is returned, 4097 becomes 0.
  if (n > kMaxRuleCount) {
    DebugPrintf("GameRules: %s of [%s] in %s is %d, more than %d; no records read.\n", key, section, file, n,
                kMaxRuleCount);
    return 0;
  }
  return n;
}

namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char matters for letters outside ASCII: tolower is undefined for negative
  // values other than EOF, and char may be signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Names, listed "a, b" up to a few and then counted.
class CNameList {
public:
  void Add(const std::string& name) {
    // The counter rises for every name, also for those no longer listed. Eight names therefore
    // give the first six followed by " and 2 more".
    if (iCount++ < kListed) sList += (sList.empty() ? "" : ", ") + name;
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
  // Lookups in this set must pass their name through Lower as well, or a section written in
  // another case would count as missing.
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

// Every path returns the count read at the start, so missing sections do not lower it and the
// caller still makes a record for each.
int ReadTableCount(const char* file, const char* countKey, const char* sectionFormat) {
  const int count = ReadRuleCount(file, "General", countKey, "0");
  IniDocument doc;
  if (!LoadRuleDocument(file, doc)) return count;
  const IniSection* general = doc.FindSection("General");
  // Tells a missing key from a written 0, which both arrive as a count of 0; only the missing one
  // is logged.
  if (!general || !IniDocument::FindKey(*general, countKey)) {
    DebugPrintf("GameRules: %s has no %s in [General]; it gives no records.\n", file, countKey);
    return count;
  }
  const std::unordered_set<std::string> names = SectionNames(doc);
  CNameList missing;
  // With a count of 3 and only Pit0 and Pit2 in the file, the log names [Pit1]. Sections numbered
  // 3 or higher are not looked at.
  for (int n = 0; n < count; ++n) {
    const std::string section = FormatName(sectionFormat, n);
    if (!names.count(Lower(section))) missing.Add("[" + section + "]");
  }
  if (!missing.Empty())
    DebugPrintf("GameRules: %s is cut: %s=%d but it lacks %s; those records are defaults.\n", file, countKey, count,
                missing.Text().c_str());
  return count;
}

bool CheckRuleSections(const char* file, std::initializer_list<const char*> sections) {
  IniDocument doc;
  if (!LoadRuleDocument(file, doc)) return false;
  CNameList missing;
  for (const char* s : sections)
    if (!doc.FindSection(s)) missing.Add(std::string("[") + s + "]");
  // An empty list of sections gives true as well, provided the file loaded and has at least one
  // section.
  if (missing.Empty()) return true;
  DebugPrintf("GameRules: %s lacks %s; their values are the defaults.\n", file, missing.Text().c_str());
  return false;
}

void CheckNamedSections(const char* file, const char* key,
                        const std::vector<std::pair<std::string, std::string>>& named) {
  IniDocument doc;
  // The order of the tests spares loading the file when no record names a section.
  if (named.empty() || !LoadIniFile(file, doc) || doc.vSections.empty()) return;
  const std::unordered_set<std::string> names = SectionNames(doc);
  // Each missing section once, with every record that names it.
  std::vector<std::pair<std::string, CNameList>> missing;
  for (const auto& entry : named) {
    const std::string& section = entry.second;
    if (names.count(Lower(section))) continue;
    // Compares without case, as the set lookup above does, so two spellings of one missing section
    // share an entry under the spelling met first.
    auto it = std::find_if(missing.begin(), missing.end(),
                           [&](const auto& m) { return IniNameEquals(m.first.c_str(), section.c_str()); });
    // insert may move the vector's elements, so the iterator it returns replaces the old one
    // before the record is added.
    if (it == missing.end()) it = missing.insert(missing.end(), {section, CNameList{}});
    it->second.Add(entry.first);
  }
  // If two records name the same missing section, a single line lists both of them.
  for (const auto& [section, records] : missing)
    DebugPrintf("GameRules: %s lacks [%s], named in %s of %s; their values from it are the defaults.\n", file,
                section.c_str(), key, records.Text().c_str());
}

bool IsSentinel(const std::string& value, const char* sentinel) { return IniNameEquals(value.c_str(), sentinel); }

std::string FormatName(const char* format, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, format);
  // vsnprintf limits the write to the buffer and terminates it, so a longer result is cut to 255
  // characters. This suits section and key names, not texts of open length.
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return std::string(buf);
}
