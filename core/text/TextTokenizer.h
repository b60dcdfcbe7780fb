#pragma once
// The one tokenizer of the engine's definition texts. A token is either a
// single delimiter character or a word running up to the next delimiter,
// blank or end of text; comment lines (from the comment marker to the end of
// the line) are skipped. The text is not copied: it must outlive the
// tokenizer and stay unchanged.
#include <cstddef>
#include <string>

class CTextTokenizer {
public:
  // size: the token buffer in bytes, so tokens hold at most size - 1
  // characters (longer words come back in pieces). An empty comment marker
  // means the text has no comments.
  CTextTokenizer(const char* text, const char* delimiters, const char* comment, int size);
  ~CTextTokenizer();
  CTextTokenizer(const CTextTokenizer&) = delete;
  CTextTokenizer& operator=(const CTextTokenizer&) = delete;

  // The next token in the tokenizer's own buffer (valid until the next
  // call); an empty token means the end of the text.
  const char* NextToken();

  bool LastWasDelimiter() const { return bLastWasDelimiter; }
  // Where the next unread character is.
  const char* GetCursor() const { return pCursor; }
  // Where the token last returned began in the text.
  const char* GetTokenStart() const { return pTokenStart; }
  const char* GetText() const { return pText; }

private:
  bool IsDelimiter(char c) const;
  bool AtComment(const char* p) const;

  const char* pText;
  std::string sDelimiters;
  const char* pCursor;
  char* pToken;
  std::string sComment;
  int iSize;
  bool bLastWasDelimiter = false;
  const char* pTokenStart;
};

// ASCII case-insensitive equality, as keys are compared.
bool TokenEqualsNoCase(const char* a, const char* b);
