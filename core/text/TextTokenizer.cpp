/*
 * Splits a text into words and single-character delimiters, handing each out in one reused heap
 * buffer. NextToken skips blanks and comments from the cursor, notes where the token starts,
 * copies it and moves the cursor past what was copied. Callers must finish with one token before
 * asking for the next.
 */
#include "core/text/TextTokenizer.h"

#include <cstring>

namespace {
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

// Both strings must end together: "amp" fails against "amps" where the terminator meets the "s".
bool TokenEqualsNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (Lower(*a) != Lower(*b)) return false;
    if (!*a) return true;
  }
}

CTextTokenizer::CTextTokenizer(const char* text, const char* delimiters, const char* comment, int size)
    : pText(text ? text : ""),
      sDelimiters(delimiters ? delimiters : ""),
      pCursor(pText),
      sComment(comment ? comment : ""),
      // A one-byte buffer could never hold a character and would stall
      // every reader at the first word.
      iSize(size < 2 ? 2 : size),
      pTokenStart(pText) {
  pToken = new char[static_cast<size_t>(iSize)];
  pToken[0] = 0;
}

CTextTokenizer::~CTextTokenizer() { delete[] pToken; }

bool CTextTokenizer::IsDelimiter(char c) const {
  return c != 0 && sDelimiters.find(c) != std::string::npos;
}

bool CTextTokenizer::AtComment(const char* p) const {
  return !sComment.empty() && std::strncmp(p, sComment.c_str(), sComment.size()) == 0;
}

const char* CTextTokenizer::NextToken() {
  for (;;) {
    while (IsSpace(*pCursor)) ++pCursor;
    if (!AtComment(pCursor)) break;
    while (*pCursor && *pCursor != '\n') ++pCursor;
  }
  pTokenStart = pCursor;
  char c = *pCursor;
  // The terminator is no delimiter, so the end of the text comes through here with length 0 and
  // gives an empty token on each further call.
  if (!IsDelimiter(c)) {
    const char* end = pCursor;
    while (*end && !IsSpace(*end) && !IsDelimiter(*end) && !AtComment(end)) ++end;
    size_t len = static_cast<size_t>(end - pCursor);
    size_t room = static_cast<size_t>(iSize) - 1;
    // With a 4-byte buffer, "abcdef" comes back as "abc" and then "def".
    if (len > room) len = room;
    std::memcpy(pToken, pCursor, len);
    pToken[len] = 0;
    pCursor += len;
    bLastWasDelimiter = false;
    return pToken;
  }
  pToken[0] = c;
  pToken[1] = 0;
  ++pCursor;
  bLastWasDelimiter = true;
  return pToken;
}
