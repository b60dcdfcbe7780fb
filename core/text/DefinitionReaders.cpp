/*
 * Looks up single values by key in definition text. Each reader builds its own tokenizer over the
 * text, so calls are independent, order does not matter, and each one searches from the start.
 * FindKey moves to the key and ReadValue takes what follows its delimiter; the string and block
 * readers instead copy raw characters from the tokenizer's cursor. A missing key yields a default,
 * null or false.
 */
#include "core/text/DefinitionReaders.h"

#include <cstdlib>
#include <cstring>

#include "core/math/Checked.h"
#include "core/text/TextTokenizer.h"

namespace {
constexpr int kTokenSize = 256;
constexpr const char* kComment = "//";
constexpr const char* kValueDelimiters = ",=()";

// Advances t to just after the first token equal to key; false at the end.
bool FindKey(CTextTokenizer& t, const char* key) {
  for (;;) {
    const char* tok = t.NextToken();
    if (!*tok) return false;
    // Any token can match, a value as well as a key, so a value spelled like the key is found too.
    if (TokenEqualsNoCase(tok, key)) return true;
  }
}

// After a key: a delimiter, then the value token (null when the delimiter
// is missing).
const char* ReadValue(CTextTokenizer& t) {
  // In "speed=3" this takes the '=' and the next call the 3; "speed 3" has no delimiter and gives
  // null.
  t.NextToken();
  if (!t.LastWasDelimiter()) return nullptr;
  return t.NextToken();
}

// The first occurrence's value, or null.
const char* FirstValue(CTextTokenizer& t, const char* key) {
  if (!FindKey(t, key)) return nullptr;
  return ReadValue(t);
}
}  // namespace

bool ParseFlag(const char* text, const char* key) {
  CTextTokenizer t(text, kValueDelimiters, kComment, kTokenSize);
  return FindKey(t, key);
}

int ParseCount(const char* text, const char* key, std::vector<const char*>* positions) {
  CTextTokenizer t(text, kValueDelimiters, kComment, kTokenSize);
  int count = 0;
  while (FindKey(t, key)) {
    ++count;
    if (positions) positions->push_back(t.GetTokenStart());
  }
  return count;
}

float ParseFloat(const char* text, const char* key) {
  CTextTokenizer t(text, kValueDelimiters, kComment, kTokenSize);
  const char* v = FirstValue(t, key);
  return v ? ToFiniteFloat(std::strtod(v, nullptr)) : 0.0f;
}

bool ParseBool(const char* text, const char* key) {
  CTextTokenizer t(text, kValueDelimiters, kComment, kTokenSize);
  const char* v = FirstValue(t, key);
  if (!v) return false;
  static const char kTrue[] = "true";
  // Only the first four characters count, so "TRUEX" is true as well. A shorter value differs at
  // its terminator, which ends the loop before reading past it.
  for (int i = 0; i < 4; ++i) {
    char c = v[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kTrue[i]) return false;
  }
  return true;
}

TVector3& ParseVector(TVector3& out, const char* text, const char* key) {
  float v[3] = {0, 0, 0};
  CTextTokenizer t(text, kValueDelimiters, kComment, kTokenSize);
  if (FindKey(t, key)) {
    float last = 0;
    for (int i = 0; i < 3; ++i) {
      t.NextToken();
      if (!t.LastWasDelimiter()) {
        // Missing components repeat the last one read: "size=2 mass=5" gives 2, 2, 2 for size.
        for (; i < 3; ++i) v[i] = last;
        break;
      }
      last = ToFiniteFloat(std::strtod(t.NextToken(), nullptr));
      v[i] = last;
    }
  }
  return out.Set(v[0], v[1], v[2]);
}

TColor& ParseColor(TColor& out, const char* text, const char* key) {
  long c[4] = {255, 255, 255, 255};
  CTextTokenizer t(text, kValueDelimiters, kComment, kTokenSize);
  if (FindKey(t, key)) {
    for (int i = 0; i < 4; ++i) {
      t.NextToken();
      if (!t.LastWasDelimiter()) break;
      c[i] = std::strtol(t.NextToken(), nullptr, 10);
    }
  }
  // Components not given stay 255. Only the low eight bits are kept, so 300 becomes 44.
  out = TColor(static_cast<uint8_t>(c[0] & 0xFF), static_cast<uint8_t>(c[1] & 0xFF), static_cast<uint8_t>(c[2] & 0xFF),
               static_cast<uint8_t>(c[3] & 0xFF));
  return out;
}

const char* ParseString(const char* text, const char* key) {
  // Shared by all calls: the next successful one overwrites the text, so callers must copy what
  // they keep. Values are cut at 255 characters.
  static char sBuffer[kTokenSize];
  CTextTokenizer t(text, "=,()", kComment, kTokenSize);
  const char* v = FirstValue(t, key);
  if (!v || !*v) return nullptr;
  std::strncpy(sBuffer, v, sizeof(sBuffer) - 1);
  sBuffer[sizeof(sBuffer) - 1] = 0;
  return sBuffer;
}

bool ParseQuotedString(const char* text, const char* key, std::string& out) {
  CTextTokenizer t(text, ",=\"", kComment, kTokenSize);
  while (FindKey(t, key)) {
    t.NextToken();
    if (!t.LastWasDelimiter()) continue;
    if (std::strcmp(t.NextToken(), "\"") != 0) continue;
    std::string s;
    // Copies raw text up to the closing quote, keeping spaces, commas and "//". Without a closing
    // quote it runs to the end of the text.
    for (const char* p = t.GetCursor(); *p && *p != '"'; ++p) {
      if (p[0] == '\\' && p[1] == '\r' && p[2] == '\n') {
        p += 2;
        continue;
      }
      s += *p;
    }
    out = std::move(s);
    return true;
  }
  return false;
}

bool ParseBlock(const char* text, const char* key, std::string& out, int index) {
  CTextTokenizer t(text, "={}", kComment, kTokenSize);
  int count = 0;
  while (FindKey(t, key)) {
    // Skipped occurrences count whether or not a block follows them; index 0 takes the first
    // usable one.
    if (count < index) {
      ++count;
      continue;
    }
    t.NextToken();
    if (!t.LastWasDelimiter()) continue;
    if (std::strcmp(t.NextToken(), "{") != 0) continue;
    std::string s;
    int depth = 1;
    for (const char* p = t.GetCursor(); *p; ++p) {
      // Appended before the depth test, so the result includes the closing brace but not the
      // opening one: "part={a {b} c}" gives "a {b} c}".
      s += *p;
      if (*p == '{') ++depth;
      else if (*p == '}' && --depth == 0) break;
    }
    out = std::move(s);
    return true;
  }
  return false;
}
