// Feeds arbitrary bytes to the ini reader as a parsed text and queries it
// with names taken from the input itself.
#include <cstdint>
#include <string>

#include "core/ini/PrivateProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniDocument doc;
  ParseIniText(reinterpret_cast<const char*>(data), size, doc);
  char buf[64];
  int outSize = size > 0 ? 1 + data[0] % 64 : 64;
  QueryIniDocument(doc, nullptr, nullptr, "", buf, outSize);
  for (const IniSection& s : doc.vSections) {
    QueryIniDocument(doc, s.sName.c_str(), nullptr, "", buf, outSize);
    for (const IniKeyValue& kv : s.vKeys) QueryIniDocument(doc, s.sName.c_str(), kv.sKey.c_str(), "d", buf, outSize);
  }
  QueryIniDocument(doc, "missing", "key", "default  ", buf, outSize);
  return 0;
}
