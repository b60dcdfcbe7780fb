#pragma once
// Chained hash table keyed by a name that compares without case. Buckets
// follow a fixed prime list and the table grows before it holds more entries
// than buckets; new entries go to the front of their chain and a repeated
// name keeps the first entry. Walks go bucket by bucket, chains from the
// front, which is also the order the ini cache file is written in.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/HashPrimes.h"
#include "core/ini/PrivateProfile.h"

namespace ini_detail {
// 5 * h + c over the lower-cased bytes (signed), so that every spelling of
// a name lands in the bucket its case-blind comparison expects.
uint32_t HashNameNoCase(const char* s);
}  // namespace ini_detail

template <class V>
class CIniHashTable {
public:
  struct Entry {
    std::string sName;
    V value{};
    std::unique_ptr<Entry> pNext;
  };

  CIniHashTable() { vBuckets.resize(HashPrimeNotBelow(100)); }

  size_t Count() const { return uCount; }
  size_t BucketCount() const { return vBuckets.size(); }

  V* Find(const char* name) {
    const Entry* e = FindEntry(name);
    return e ? const_cast<V*>(&e->value) : nullptr;
  }
  const V* Find(const char* name) const {
    const Entry* e = FindEntry(name);
    return e ? &e->value : nullptr;
  }

  // Adds an entry; when the name is present already, returns the existing
  // value and sets inserted false.
  V& Insert(const char* name, bool* inserted = nullptr) {
    if (Entry* e = const_cast<Entry*>(FindEntry(name))) {
      if (inserted) *inserted = false;
      return e->value;
    }
    if (uCount + 1 > vBuckets.size()) Grow(uCount + 1);
    auto e = std::make_unique<Entry>();
    e->sName = name;
    uint32_t b = ini_detail::HashNameNoCase(name) % static_cast<uint32_t>(vBuckets.size());
    e->pNext = std::move(vBuckets[b]);
    vBuckets[b] = std::move(e);
    ++uCount;
    if (inserted) *inserted = true;
    return vBuckets[b]->value;
  }

  void Clear() {
    FreeChains();
    vBuckets.clear();
    vBuckets.resize(HashPrimeNotBelow(100));
    uCount = 0;
  }

  ~CIniHashTable() { FreeChains(); }
  CIniHashTable(const CIniHashTable&) = delete;
  CIniHashTable& operator=(const CIniHashTable&) = delete;
  CIniHashTable(CIniHashTable&&) = default;
  CIniHashTable& operator=(CIniHashTable&&) = default;

  template <class F>
  void ForEach(F&& f) const {
    for (const auto& b : vBuckets)
      for (const Entry* e = b.get(); e; e = e->pNext.get()) f(e->sName, e->value);
  }

private:
  // Unlinks iteratively so that a long chain cannot exhaust the stack.
  void FreeChains() {
    for (auto& b : vBuckets)
      while (b) b = std::move(b->pNext);
  }

  const Entry* FindEntry(const char* name) const {
    uint32_t b = ini_detail::HashNameNoCase(name) % static_cast<uint32_t>(vBuckets.size());
    for (const Entry* e = vBuckets[b].get(); e; e = e->pNext.get())
      if (IniNameEquals(e->sName.c_str(), name)) return e;
    return nullptr;
  }

  void Grow(size_t newCount) {
    std::vector<std::unique_ptr<Entry>> old = std::move(vBuckets);
    vBuckets.clear();
    vBuckets.resize(HashPrimeNotBelow(newCount));
    for (auto& head : old) {
      while (head) {
        std::unique_ptr<Entry> e = std::move(head);
        head = std::move(e->pNext);
        uint32_t b = ini_detail::HashNameNoCase(e->sName.c_str()) % static_cast<uint32_t>(vBuckets.size());
        e->pNext = std::move(vBuckets[b]);
        vBuckets[b] = std::move(e);
      }
    }
  }

  std::vector<std::unique_ptr<Entry>> vBuckets;
  size_t uCount = 0;
};
