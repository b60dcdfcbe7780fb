#pragma once
// Readers for the rule files. Every value passes through the cached
// private-profile reader into a 2048-byte buffer and is converted here, the
// way the tables were authored: numbers like atof and atoi (leading digits,
// anything else 0), texts as they come.
#include <string>

// Defaults that tell a missing key from every value it could hold.
inline constexpr const char* kJunkText = "_THIS_IS_JUNK_";        // item, attack and effect files
inline constexpr const char* kGarbageText = "_THIS_IS_GARBAGE_";  // level-set files

inline constexpr int kRuleValueBufferSize = 2048;

std::string ReadRuleText(const char* file, const char* section, const char* key, const char* def);
float ReadRuleFloat(const char* file, const char* section, const char* key, const char* def);
int ReadRuleInt(const char* file, const char* section, const char* key, const char* def);
// Integer flag: true when the value is not 0.
bool ReadRuleFlag(const char* file, const char* section, const char* key, const char* def);

// No rule file comes near this many records of one list; a larger count
// marks a damaged file.
inline constexpr int kMaxRuleCount = 4096;

// A record count: negative reads as 0 (the -1 defaults mean "none"), and a
// count above kMaxRuleCount is logged and read as 0 so a damaged file cannot
// stall the load.
int ReadRuleCount(const char* file, const char* section, const char* key, const char* def);

// atof and atoi without their undefined corners (overflow clamps).
float RuleTextToFloat(const char* text);
int RuleTextToInt(const char* text);

// True when value is the sentinel, compared without case.
bool IsSentinel(const std::string& value, const char* sentinel);

// printf into a std::string, for the numbered section and key names.
std::string FormatName(const char* format, ...) __attribute__((format(printf, 1, 2)));
