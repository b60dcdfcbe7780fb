// Runs every definition reader over arbitrary text; the first line of the
// input is the key.
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/DefinitionReaders.h"
#include "core/text/TextTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  size_t nl = in.find('\n');
  // Input "a\nb" gives the key "a", and the text below still holds both lines, so the key also
  // occurs in what is searched.
  std::string key = nl == std::string::npos ? "k" : in.substr(0, nl);
  const char* text = in.c_str();
  {
    CTextTokenizer t(text, ",=()", "//", 16);
    // An empty token ends the loop.
    while (*t.NextToken()) {
    }
  }
  std::vector<const char*> positions;
  ParseFlag(text, key.c_str());
  ParseCount(text, key.c_str(), &positions);
  ParseFloat(text, key.c_str());
  ParseBool(text, key.c_str());
  TVector3 v;
  ParseVector(v, text, key.c_str());
  TColor c;
  ParseColor(c, text, key.c_str());
  ParseString(text, key.c_str());
  std::string out;
  ParseQuotedString(text, key.c_str(), out);
  // The last argument is 0, 1 or 2, taken from the key's own first byte: 'a' (97) gives 1.
  ParseBlock(text, key.c_str(), out, size > 0 ? data[0] % 3 : 0);
  return 0;
}
