/*
 * Parses, picks from and writes the route table. Loading clears the library first and clears it
 * again on a refusal, so a caller finds either the whole file or the defaults. Both pickers count
 * the routes of kinds 0 to 2, let ChooseType settle a kind with random draws, then draw one route
 * of it. What they return can point into vRows and dangles once that row is cleared, reloaded or
 * resized.
 */
#include "game/fighters/scripts/ScriptLibrary.h"

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/math/Checked.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformRandom.h"

namespace {

const ScriptRoute kDefaultRoute{};

bool IsKnownMode(int32_t mode) { return mode == 0 || mode == 1; }

// Reads one route record; false when its counts reach past the end.
bool ReadRoute(CByteReader& in, int row, size_t index, ScriptRoute& out) {
  if (!in.Has(CScriptLibrary::kRouteHeaderSize)) {
    DebugPrintf("CScriptLibrary: route %zu of row %d runs past the end of the file\n", index, row);
    return false;
  }
  out.iType = in.I32();
  out.iMode = in.I32();
  out.iQueuedMode = in.I32();
  const uint64_t firstCount = in.U32();
  const uint64_t secondCount = in.U32();
  // 64-bit: two u32 counts times 12 cannot wrap here.
  const uint64_t pointBytes = (firstCount + secondCount) * CScriptLibrary::kPointSize;
  // Must come before the resizes below, so that a corrupt count cannot ask for huge memory: 2 + 3
  // points need 60 unread bytes.
  if (pointBytes > in.Remaining()) {
    DebugPrintf("CScriptLibrary: route %zu of row %d holds %llu + %llu points, past the end of the file\n", index,
                row, static_cast<unsigned long long>(firstCount), static_cast<unsigned long long>(secondCount));
    return false;
  }
  // Unknown modes are logged but kept as read; CZubSearchAI::SetRoute replaces them when the route
  // is used.
  if (!IsKnownMode(out.iMode))
    DebugPrintf("CScriptLibrary: route %zu of row %d has unknown mode %d; it will hold its node\n", index, row,
                out.iMode);
  if (out.iQueuedMode != -1 && !IsKnownMode(out.iQueuedMode))
    DebugPrintf("CScriptLibrary: route %zu of row %d has unknown queued mode %d; it will queue nothing\n", index,
                row, out.iQueuedMode);
  auto readPoints = [&in](uint64_t n, std::vector<TVector3>& points) {
    points.resize(static_cast<size_t>(n));
    for (TVector3& p : points) {
      p.x = in.F32();
      p.y = in.F32();
      p.z = in.F32();
    }
  };
  readPoints(firstCount, out.vFirstPoints);
  readPoints(secondCount, out.vSecondPoints);
  return in.Ok();
}

// Steps 2 to 6 of the pick: the kind actually taken for the wanted one,
// given the row's counts of kinds 0, 1 and 2.
int ChooseType(const size_t counts[3], int t) {
  // With all three kinds present, a wanted 2 drops to 1 in one draw of six, and a 1 drops to 0 in
  // one of six: about 30/36 stay 2, 5/36 become 1 and 1/36 become 0.
  enum { kStep4, kStep5, kStep6 } next;
  if (t == 2 && plat::Rand() % 6 == 0) {
    t = 1;
    next = kStep4;
  } else if (counts[2] == 0) {
    t = 1;
    next = kStep4;
  } else {
    next = t == 1 ? kStep4 : kStep5;
  }
  if (next == kStep4) {
    if (plat::Rand() % 6 == 0) {
      t = 0;
      next = kStep6;
    } else {
      next = kStep5;
    }
  }
  if (next == kStep5) {
    if (counts[1] == 0) {
      t = 0;
    } else if (t != 0) {
      return t;
    }
  }
  // t is 0 here. Without kind 0 the row gives 1 if it can, else 2: counts {0, 0, 4} end at 2. A
  // row with no known kind also gives 2, and the callers catch its zero count.
  if (counts[0] == 0) t = counts[1] > 0 ? 1 : 2;
  return t;
}

}  // namespace

CScriptLibrary& GetScriptLibrary() {
  static CScriptLibrary library;
  return library;
}

void CScriptLibrary::Clear() {
  uVersion = kVersion;
  for (int row : {1, 0, 2}) {
    vRows[row].clear();
    vRows[row].emplace_back();
  }
}

bool CScriptLibrary::Load(std::string_view fileName) {
  Clear();
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(fileName, bytes)) {
    LogFileLoadError(fileName);
    return false;
  }
  if (LoadFromMemory(bytes.data(), bytes.size())) return true;
  DebugPrintf("CScriptLibrary: '%.*s' was refused; the level's routes are the defaults.\n",
              static_cast<int>(fileName.size()), fileName.data());
  return false;
}

bool CScriptLibrary::LoadFromMemory(const uint8_t* data, size_t size) {
  Clear();
  CByteReader in(data, data ? size : 0);
  const uint32_t version = in.U32();
  if (!in.Ok() || version != kVersion) {
    DebugPrintf("Bad Script Library Version!\n");
    return false;
  }
  for (int row = 0; row < kRowCount; ++row) {
    const uint32_t count = in.U32();
    if (!in.Ok()) {
      DebugPrintf("CScriptLibrary: the file ends before the count of row %d\n", row);
      Clear();
      return false;
    }
    if (count == 0) continue;
    // Every record takes at least its header: a count beyond that is a lie,
    // refused before anything is reserved for it.
    if (SizeMul(count, kRouteHeaderSize) > in.Remaining()) {
      DebugPrintf("CScriptLibrary: row %d counts %u routes, past the end of the file\n", row, count);
      Clear();
      return false;
    }
    std::vector<ScriptRoute>& routes = vRows[row];
    // Drops the default route left by Clear, which would otherwise stay in front and shift the
    // groups that PickRouteForLevel counts from index 1.
    routes.clear();
    routes.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      ScriptRoute route;
      if (!ReadRoute(in, row, i, route)) {
        Clear();
        return false;
      }
      routes.push_back(std::move(route));
    }
  }
  uVersion = version;
  return true;
}

const ScriptRoute& CScriptLibrary::PickRoute(int row, int wantedType) const {
  if (row < 0 || row >= kRowCount || vRows[row].empty()) return kDefaultRoute;
  const std::vector<ScriptRoute>& routes = vRows[row];
  size_t counts[3] = {0, 0, 0};
  for (const ScriptRoute& r : routes)
    if (r.iType >= 0 && r.iType <= 2) ++counts[r.iType];
  const int t = ChooseType(counts, wantedType);
  if (t < 0 || t > 2 || counts[t] == 0) return routes.front();
  // k is a rank among the routes of kind t, not an index: for kinds 0, 1, 1, 2 with t = 1, k = 1
  // returns the route at index 2.
  const size_t k = static_cast<size_t>(plat::Rand()) % counts[t];
  size_t seen = 0;
  for (const ScriptRoute& r : routes) {
    if (r.iType != t) continue;
    if (seen++ == k) return r;
  }
  return routes.front();
}

const ScriptRoute* CScriptLibrary::PickRouteForLevel(int wantedType) const {
  const std::vector<ScriptRoute>& routes = vRows[2];
  if (routes.empty()) return &kDefaultRoute;
  // Index 0 stands outside the groups of five, which start at 1, 6, 11 and so on; a lone route is
  // still counted.
  const size_t from = routes.size() == 1 ? 0 : 1;
  size_t counts[3] = {0, 0, 0};
  for (size_t i = from; i < routes.size(); ++i)
    if (routes[i].iType >= 0 && routes[i].iType <= 2) ++counts[routes[i].iType];
  const int t = ChooseType(counts, wantedType);
  if (t < 0 || t > 2 || counts[t] == 0) return &routes.front();
  // One to four routes of the kind give null, while none at all gave the first route above. A
  // cleared row holds one route of kind 0 and so gives null: callers must test the pointer.
  if (counts[t] < 5) return nullptr;
  // Draws among whole groups, and the loop tests the first route of each group. With 11 routes,
  // the last ten of kind 1, k is 0 or 1 and index 1 or 6 is returned.
  const size_t k = static_cast<size_t>(plat::Rand()) % (counts[t] / 5);
  size_t seen = 0;
  for (size_t i = 1; i < routes.size(); i += 5) {
    if (routes[i].iType != t) continue;
    if (seen++ == k) return &routes[i];
  }
  return &routes.front();
}

// The field order has to match ReadRoute. A queued mode of -1 goes out as 0xFFFFFFFF, and an empty
// row comes back from a load with one default route.
std::vector<uint8_t> WriteScriptLibrary(const CScriptLibrary& library) {
  CByteWriter out;
  out.U32(library.uVersion);
  for (int row = 0; row < CScriptLibrary::kRowCount; ++row) {
    const std::vector<ScriptRoute>& routes = library.vRows[row];
    out.U32(static_cast<uint32_t>(routes.size()));
    for (const ScriptRoute& r : routes) {
      out.U32(static_cast<uint32_t>(r.iType));
      out.U32(static_cast<uint32_t>(r.iMode));
      out.U32(static_cast<uint32_t>(r.iQueuedMode));
      out.U32(static_cast<uint32_t>(r.vFirstPoints.size()));
      out.U32(static_cast<uint32_t>(r.vSecondPoints.size()));
      for (const std::vector<TVector3>* list : {&r.vFirstPoints, &r.vSecondPoints})
        for (const TVector3& p : *list) {
          out.F32(p.x);
          out.F32(p.y);
          out.F32(p.z);
        }
    }
  }
  return out.Buffer();
}

bool SaveScriptLibrary(const CScriptLibrary& library, std::string_view fileName) {
  const std::vector<uint8_t> bytes = WriteScriptLibrary(library);
  if (!plat::WriteWholeFileAtomic(fileName, bytes.data(), bytes.size())) {
    LogFileCreateError(fileName);
    return false;
  }
  return true;
}
