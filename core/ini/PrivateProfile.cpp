/*
 * Turns ini text into sections of key/value pairs and answers lookups from them. Loading reads the
 * whole file and hands its bytes to the parser, which rebuilds the document from scratch. A query
 * then either lists names or copies one value into the caller's fixed buffer. The one-call form
 * does both on a temporary document, so nothing is kept between calls; an unreadable file leaves
 * that document empty and the query falls back to the default or an empty list.
 */
#include "core/ini/PrivateProfile.h"

#include <cstdint>
#include <cstring>

#include "platform/PlatformFile.h"

namespace {

inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// [b, e) with blanks removed on both sides.
void Trim(const char*& b, const char*& e) {
  while (b < e && IsBlank(*b)) ++b;
  while (e > b && IsBlank(e[-1])) --e;
}

// Trimming comes first so that the quotes stand at the very ends. One pair is removed and blanks
// inside it survive; the length test keeps a lone quote as it is.
std::string ValueText(const char* b, const char* e) {
  Trim(b, e);
  if (e - b >= 2 && (*b == '"' || *b == '\'') && e[-1] == *b) {
    ++b;
    --e;
  }
  return std::string(b, e);
}

// Copies a list of names as NUL-separated entries ending in a double NUL.
int CopyList(const std::vector<const std::string*>& names, char* out, int outSize) {
  if (outSize <= 0) return 0;
  if (outSize == 1) {
    out[0] = 0;
    return 0;
  }
  size_t cap = static_cast<size_t>(outSize);
  size_t pos = 0;
  for (const std::string* n : names) {
    // With outSize 6 and the names "ab" and "cd", "ab" takes bytes 0 to 2. "cd" would need 3 + 3 +
    // 1 = 7 bytes, so only "c" goes to byte 3, bytes 4 and 5 become NUL and 4 is returned.
    size_t need = n->size() + 1;
    // One byte must stay free for the closing NUL of the list.
    if (pos + need + 1 > cap) {
      // Cut: as much of this name as fits, then the two closing NULs.
      if (pos + 2 < cap) {
        size_t room = cap - 2 - pos;
        std::memcpy(out + pos, n->data(), room < n->size() ? room : n->size());
      }
      out[cap - 2] = 0;
      out[cap - 1] = 0;
      return static_cast<int>(cap - 2);
    }
    std::memcpy(out + pos, n->data(), n->size());
    pos += n->size();
    out[pos++] = 0;
  }
  out[pos] = 0;
  // An empty list still ends in two NULs, though the count returned is 0.
  if (pos == 0 && cap >= 2) out[1] = 0;
  return static_cast<int>(pos);
}

int CopyValue(const char* value, size_t len, char* out, int outSize) {
  if (outSize <= 0) return 0;
  // outSize is at least 1 here, so the subtraction cannot wrap; a size of 1 yields just the
  // terminator.
  size_t n = len < static_cast<size_t>(outSize) - 1 ? len : static_cast<size_t>(outSize) - 1;
  std::memcpy(out, value, n);
  out[n] = 0;
  return static_cast<int>(n);
}

}  // namespace

bool IniNameEquals(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // A shorter name mismatches at its NUL, so neither string is read past its end.
    if (Lower(*a) != Lower(*b)) return false;
    if (!*a) return true;
  }
}

// The result points into vSections and is good only until that vector changes.
const IniSection* IniDocument::FindSection(const char* name) const {
  for (const IniSection& s : vSections)
    if (IniNameEquals(s.sName.c_str(), name)) return &s;
  return nullptr;
}

const IniKeyValue* IniDocument::FindKey(const IniSection& section, const char* key) {
  for (const IniKeyValue& kv : section.vKeys)
    if (IniNameEquals(kv.sKey.c_str(), key)) return &kv;
  return nullptr;
}

void ParseIniText(const char* text, size_t size, IniDocument& out) {
  out.vSections.clear();
  const char* p = text;
  const char* end = text + size;
  if (size >= 3 && static_cast<uint8_t>(p[0]) == 0xEF && static_cast<uint8_t>(p[1]) == 0xBB &&
      static_cast<uint8_t>(p[2]) == 0xBF)
    p += 3;
  // Null before the first header and under a repeated one: those lines
  // belong to no section.
  IniSection* current = nullptr;
  while (p < end) {
    const char* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
    const char* b = p;
    const char* e = lineEnd;
    // Moved on before the line is examined, because several branches below leave through continue.
    p = lineEnd < end ? lineEnd + 1 : end;
    // An embedded NUL ends the line's text as it would for a C string.
    const char* nul = static_cast<const char*>(std::memchr(b, 0, static_cast<size_t>(e - b)));
    if (nul) e = nul;
    Trim(b, e);
    if (b == e || *b == ';') continue;
    if (*b == '[') {
      // The name runs to the first ']' or, without one, to the end of the line; text after the
      // bracket is ignored.
      const char* nb = b + 1;
      const char* ne = nb;
      while (ne < e && *ne != ']') ++ne;
      Trim(nb, ne);
      std::string name(nb, ne);
      current = nullptr;
      if (!out.FindSection(name.c_str())) {
        // Adding may move the earlier sections, so current is taken from the vector only
        // afterwards.
        out.vSections.push_back(IniSection{std::move(name), {}});
        current = &out.vSections.back();
      }
      continue;
    }
    if (!current) continue;
    // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c". A line without one
    // becomes a key with an empty value.
    const char* eq = static_cast<const char*>(std::memchr(b, '=', static_cast<size_t>(e - b)));
    const char* kb = b;
    const char* ke = eq ? eq : e;
    Trim(kb, ke);
    IniKeyValue kv;
    kv.sKey.assign(kb, ke);
    if (eq) kv.sValue = ValueText(eq + 1, e);
    current->vKeys.push_back(std::move(kv));
  }
}

bool LoadIniFile(const char* file, IniDocument& out) {
  out.vSections.clear();
  if (!file) return false;
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(file, bytes)) return false;
  ParseIniText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), out);
  return true;
}

int QueryIniDocument(const IniDocument& doc, const char* section, const char* key, const char* def, char* out,
                     int outSize) {
  if (!out || outSize <= 0) return 0;
  if (!section) {
    std::vector<const std::string*> names;
    for (const IniSection& s : doc.vSections) names.push_back(&s.sName);
    return CopyList(names, out, outSize);
  }
  const IniSection* s = doc.FindSection(section);
  if (!key) {
    std::vector<const std::string*> names;
    if (s)
      for (const IniKeyValue& kv : s->vKeys) {
        // Repeated keys are listed once, in the place and spelling of the first, which is also the
        // one FindKey returns.
        bool seen = false;
        for (const std::string* n : names)
          if (IniNameEquals(n->c_str(), kv.sKey.c_str())) seen = true;
        if (!seen) names.push_back(&kv.sKey);
      }
    return CopyList(names, out, outSize);
  }
  const IniKeyValue* kv = s ? IniDocument::FindKey(*s, key) : nullptr;
  if (kv) return CopyValue(kv->sValue.data(), kv->sValue.size(), out, outSize);
  if (!def) def = "";
  // Only the length is shortened, so def itself stays untouched and its leading blanks are kept.
  size_t len = std::strlen(def);
  while (len > 0 && IsBlank(def[len - 1])) --len;
  return CopyValue(def, len, out, outSize);
}

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* out, int outSize,
                            const char* file) {
  IniDocument doc;
  LoadIniFile(file, doc);
  return QueryIniDocument(doc, section, key, def, out, outSize);
}
