/*
 * Keeps string values in one text file and holds nothing but the file's path in memory. Reads,
 * writes and deletions first parse the whole file into a sorted map, so each call sees what the
 * file holds at that moment. A change is made in that map and the complete text is then written
 * back in key order.
 */
#include "platform/PlatformRegistry.h"

#include <sys/stat.h>

#include <map>
#include <sstream>
#include <vector>

#include "platform/PlatformFile.h"

namespace plat {
namespace {
std::string gRegistryFile;

std::map<std::string, std::string> LoadAll() {
  std::map<std::string, std::string> values;
  // Read through the file layer, which refuses anything but a regular file.
  std::vector<uint8_t> bytes;
  ReadWholeFile(GetRegistryFile(), bytes);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  while (std::getline(in, line)) {
    // The first '=' ends the key, so data may hold more of them: "a\b=c=d" gives key "a\b" and
    // data "c=d". That is why RegistrySetString refuses '=' in names but not in data.
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

bool StoreAll(const std::string& file, const std::map<std::string, std::string>& values) {
  std::ostringstream out;
  for (auto& [k, v] : values) out << k << '=' << v << '\n';
  std::string text = out.str();
  return WriteWholeFileAtomic(file, text.data(), text.size());
}

// A line break inside a name or value would split its record in two when LoadAll reads it back.
bool Clean(std::string_view s) { return s.find('\n') == std::string_view::npos && s.find('\r') == std::string_view::npos; }
}  // namespace

void SetRegistryFile(std::string_view path) { gRegistryFile = path; }

std::string GetRegistryFile() {
  if (!gRegistryFile.empty()) return gRegistryFile;
  return GetUserConfigDirectory() + "/sarvok/registry.txt";
}

bool RegistrySetString(std::string_view keyPath, std::string_view valueName, std::string_view value) {
  if (!Clean(keyPath) || !Clean(valueName) || !Clean(value) || valueName.find('=') != std::string_view::npos ||
      keyPath.find('=') != std::string_view::npos)
    return false;
  std::string file = GetRegistryFile();
  size_t slash = file.rfind('/');
  // Starting at 1 skips a leading slash. The results of mkdir are ignored, since a folder that
  // already exists reports an error too.
  if (slash != std::string::npos) {
    std::string dir = file.substr(0, slash);
    // Create the folder chain (config dir may not exist on a fresh machine).
    for (size_t i = 1; i <= dir.size(); ++i)
      if (i == dir.size() || dir[i] == '/') ::mkdir(dir.substr(0, i).c_str(), 0755);
  }
  auto values = LoadAll();
  values[std::string(keyPath) + "\\" + std::string(valueName)] = std::string(value);
  return StoreAll(file, values);
}

bool RegistryGetString(std::string_view keyPath, std::string_view valueName, std::string& value) {
  auto values = LoadAll();
  auto it = values.find(std::string(keyPath) + "\\" + std::string(valueName));
  // The caller's string stays untouched when the value is missing, so it can hold a default
  // beforehand.
  if (it == values.end()) return false;
  value = it->second;
  return true;
}

bool RegistryDeleteValue(std::string_view keyPath, std::string_view valueName) {
  auto values = LoadAll();
  if (values.erase(std::string(keyPath) + "\\" + std::string(valueName)) == 0) return false;
  return StoreAll(GetRegistryFile(), values);
}

}  // namespace plat
