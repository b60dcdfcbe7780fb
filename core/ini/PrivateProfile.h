#pragma once
// Our own private-profile (ini) reader with the semantics the rule tables
// were written against: section and key names compare without case, the
// first match wins, blanks around names and values are trimmed, a value
// wrapped in matching quotes loses them, lines starting with ';' are
// comments, CRLF and LF both end a line.
#include <cstddef>
#include <string>
#include <vector>

struct IniKeyValue {
  std::string sKey;
  std::string sValue;
};

struct IniSection {
  std::string sName;
  std::vector<IniKeyValue> vKeys;  // in file order, duplicates kept
};

// A parsed ini text. Sections appear once each (a repeated header adds
// nothing, since lookups would only ever reach the first one).
struct IniDocument {
  std::vector<IniSection> vSections;

  const IniSection* FindSection(const char* name) const;
  // First key of that name in the section, or null.
  static const IniKeyValue* FindKey(const IniSection& section, const char* key);
};

void ParseIniText(const char* text, size_t size, IniDocument& out);
// False (out empty) when the file cannot be read.
bool LoadIniFile(const char* file, IniDocument& out);

// GetPrivateProfileString's contract, reading the file on every call:
// - section null: every section name, each NUL-terminated, then one more NUL;
// - key null: every key name of the section, the same way;
// - else the value of the key, or def (null counts as "") with trailing
//   blanks removed.
// Values are cut to outSize - 1 characters plus a terminator; a list that
// does not fit is cut and ends in two NULs. Returns the characters copied,
// not counting the final terminator(s).
int GetPrivateProfileString(const char* section, const char* key, const char* def, char* out, int outSize,
                            const char* file);

// The same contract answered from an already parsed document.
int QueryIniDocument(const IniDocument& doc, const char* section, const char* key, const char* def, char* out,
                     int outSize);

// ASCII case-insensitive equality, as the profile reader compares names.
bool IniNameEquals(const char* a, const char* b);
