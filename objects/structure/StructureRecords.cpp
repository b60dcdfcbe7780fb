/*
 * Turns the raw bytes of a level record into a StructureRecord and settles which file name it
 * carries. ReadStructureRecord resets its output and branches on the type: 1017 and 1018 take the
 * name at the start of the block as it stands, while 1020 reads little-endian flags and an offset
 * and passes the name through JoinInsideDataRoot. That function compares paths as lists of parts
 * and does not touch the disk. Nothing here keeps state between calls.
 */
#include "objects/structure/StructureRecords.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "core/DebugLog.h"

namespace {

// Splits on both separators, dropping empty parts and ".".
void Split(const std::string& path, std::vector<std::string>& parts) {
  std::string cur;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!cur.empty() && cur != ".") parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty() && cur != ".") parts.push_back(cur);
}

// The search for the terminator stays within the n bytes. A first byte of 0 counts as an empty
// name and succeeds.
bool TerminatedName(const uint8_t* p, size_t n, std::string& out) {
  if (!p || n == 0) return false;
  const void* end = std::memchr(p, '\0', n);
  if (!end) return false;
  out.assign(reinterpret_cast<const char*>(p), static_cast<const uint8_t*>(end) - p);
  return true;
}

}  // namespace

bool JoinInsideDataRoot(const char* dataRoot, const char* folder, const char* name, std::string& out) {
  if (!dataRoot || !folder || !name) return false;
  if (name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) return false;
  auto absolute = [](const char* p) { return p[0] == '/' || p[0] == '\\'; };
  // Split drops a leading separator, so without this test "/data" and "data" would compare as the
  // same folder.
  if (absolute(dataRoot) != absolute(folder)) return false;
  std::vector<std::string> root, parts;
  Split(dataRoot, root);
  Split(std::string(folder) + "/" + name, parts);
  // Resolve ".." as the file system would, refusing to climb past the top.
  std::vector<std::string> resolved;
  for (const std::string& p : parts) {
    if (p == "..") {
      if (resolved.empty()) return false;
      resolved.pop_back();
    } else {
      resolved.push_back(p);
    }
  }
  // The result needs more parts than the root, so the root itself is refused. With root "data" and
  // folder "data/arena", the name "../x" resolves to data, x and passes; "../../x" leaves only x
  // and fails.
  if (resolved.size() <= root.size()) return false;
  for (size_t i = 0; i < root.size(); ++i)
    if (strcasecmp(resolved[i].c_str(), root[i].c_str()) != 0) return false;
  out = absolute(folder) ? "/" : "";
  for (size_t i = 0; i < resolved.size(); ++i) {
    if (i) out += '/';
    out += resolved[i];
  }
  return true;
}

bool ReadStructureRecord(int32_t type, const uint8_t* data, size_t size, const char* dataRoot,
                         const char* arenaFolder, StructureRecord& out) {
  out = StructureRecord{};
  out.iType = type;
  if (!data) size = 0;
  if (type == kStructureRecord || type == kUnfadedStructureRecord) {
    if (!TerminatedName(data, size, out.sFileName)) {
      DebugPrintf("CStructureBody: record %d holds no terminated file name\n", type);
      return false;
    }
    out.bFadingOff = type == kUnfadedStructureRecord;
    return true;
  }
  if (type != kArenaStructureRecord) return false;
  if (size < 12) {
    DebugPrintf("CStructureBody: record 1020 of %zu bytes is shorter than its header\n", size);
    return false;
  }
  uint32_t flags = uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 | uint32_t(data[7]) << 24;
  uint32_t offset = uint32_t(data[8]) | uint32_t(data[9]) << 8 | uint32_t(data[10]) << 16 | uint32_t(data[11]) << 24;
  std::string name;
  // The offset is tested first, so size - offset cannot wrap below zero.
  if (offset >= size || !TerminatedName(data + offset, size - offset, name)) {
    DebugPrintf("CStructureBody: record 1020 names its file at %u outside its %zu bytes\n", offset, size);
    return false;
  }
  if (!JoinInsideDataRoot(dataRoot, arenaFolder, name.c_str(), out.sFileName)) {
    DebugPrintf("CStructureBody: record 1020 file \"%s\" lies outside the data folder\n", name.c_str());
    return false;
  }
  out.bReceivesShadows = (flags & 2) != 0;
  out.bForeground = false;
  return true;
}
