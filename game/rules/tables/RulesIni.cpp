#include "game/rules/tables/RulesIni.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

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

bool IsSentinel(const std::string& value, const char* sentinel) { return IniNameEquals(value.c_str(), sentinel); }

std::string FormatName(const char* format, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return std::string(buf);
}
