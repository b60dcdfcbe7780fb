#pragma once
// Readers for the rule files. Every value passes through the cached
// private-profile reader into a 2048-byte buffer and is converted here, the
// way the tables were authored: numbers like atof and atoi (leading digits,
// anything else 0), texts as they come.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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

// The record count of a numbered table: [General] countKey=N, then the
// sections sectionFormat 0 to N-1 (a printf format taking the number). The
// count is read as ReadRuleCount reads it; a file that is missing or empty,
// a count that is missing, and each promised section the file lacks are
// named in the log, since the table then gives no records or records of
// defaults (nobody can strike, no challenge to play).
int ReadTableCount(const char* file, const char* countKey, const char* sectionFormat);
// For a table of named sections: a file missing or empty, and each of the
// sections it lacks, named in the log (its values fall to their defaults).
// True when the file holds every one.
bool CheckRuleSections(const char* file, std::initializer_list<const char*> sections);

// The sections that a table's records name for part of their values
// (SectionNameOfDetails), checked as ReadTableCount checks the counted
// ones: each that the file lacks is named in the log with the records that
// name it (their values from it are the defaults). Each pair is a record's
// name for the log and the section it names. A file that cannot be read
// was named by the count already.
void CheckNamedSections(const char* file, const char* key,
                        const std::vector<std::pair<std::string, std::string>>& named);

// Where a rule value was read, for the line that names a value no table
// can mean.
struct RuleKey {
  const char* pszFile;
  const char* pszSection;
  const char* pszKey;
};

// atof and atoi without their undefined corners: NaN reads as 0, and
// infinities and values past what the field holds as its nearest end.
// With a key, each such value is named in the log with its table, section
// and key.
float RuleTextToFloat(const char* text, const RuleKey* where = nullptr);
int RuleTextToInt(const char* text, const RuleKey* where = nullptr);

// True when value is the sentinel, compared without case.
bool IsSentinel(const std::string& value, const char* sentinel);

// printf into a std::string, for the numbered section and key names.
std::string FormatName(const char* format, ...) __attribute__((format(printf, 1, 2)));
