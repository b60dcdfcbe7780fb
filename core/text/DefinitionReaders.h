#pragma once
// Readers of "key = value" entries in free-form definition texts. Each
// scans the whole text by tokens for the key (compared without case), so
// entries may come in any order and a missing key gives the reader's
// default. A value must follow the key after a delimiter: "key = 1",
// "key, 1" and "key(1" all work, "key 1" does not. "//" starts a comment.
#include <string>
#include <vector>

#include "core/math/Vector.h"

// True when some token equals key.
bool ParseFlag(const char* text, const char* key);
// Number of tokens equal to key; with positions, where each begins in text.
int ParseCount(const char* text, const char* key, std::vector<const char*>* positions = nullptr);
// Value at the first occurrence of key; 0 when absent or malformed.
float ParseFloat(const char* text, const char* key);
// True when the value at the first occurrence begins with "true" (any case).
bool ParseBool(const char* text, const char* key);
// Up to three comma-separated values; components not given repeat the last
// one read: "k = 1" is (1, 1, 1), "k = 1, 2" is (1, 2, 2). (0, 0, 0) when
// absent.
TVector3& ParseVector(TVector3& out, const char* text, const char* key);
// Up to four integers red, green, blue, alpha (low byte of each); missing
// components are 255, so an absent key gives opaque white.
TColor& ParseColor(TColor& out, const char* text, const char* key);
// The value at the first occurrence, in one static buffer shared by all
// calls (copy it before the next call); null when absent.
const char* ParseString(const char* text, const char* key);
// key = "text": out := the text between the quotes, line breaks included;
// a backslash before CR LF continues the line. An unterminated string runs
// to the end of the text. False (out untouched) when absent.
bool ParseQuotedString(const char* text, const char* key, std::string& out);
// key = { ... }: out := the block of the index-th occurrence (from 0), from
// after the opening brace up to and including its matching closing brace,
// nested braces included; an unclosed block runs to the end of the text.
// False (out untouched) when absent.
bool ParseBlock(const char* text, const char* key, std::string& out, int index = 0);
