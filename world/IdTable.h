#pragma once
// The world's table of networked objects by ID: a chained hash table whose
// bucket is the ID modulo a prime bucket count. A new entry goes to the front
// of its chain; walks go through the buckets in ascending order and through
// each chain from its front.
#include <cstddef>
#include <cstdint>
#include <vector>

class CGameObject;

class CIdTable {
public:
  // Bucket count for the expected number of entries.
  explicit CIdTable(size_t expected = 100);
  ~CIdTable();
  CIdTable(const CIdTable&) = delete;
  CIdTable& operator=(const CIdTable&) = delete;

  // False (and nothing changed) when the ID is already present.
  bool Insert(int32_t id, CGameObject* object);
  CGameObject* Find(int32_t id) const;
  // The object that was removed, or null.
  CGameObject* Remove(int32_t id);
  void Clear();

  size_t Size() const { return uCount; }
  size_t BucketCount() const { return vBuckets.size(); }
  // Appends every ID in walk order (the caller reuses the vector).
  void CollectIds(std::vector<int32_t>& out) const;

  // The smallest listed prime not below n (the largest listed for more).
  static size_t NextPrime(size_t n);

private:
  struct Node {
    int32_t iId;
    CGameObject* pObject;
    Node* pNext;
  };
  size_t BucketOf(int32_t id, size_t count) const { return static_cast<uint32_t>(id) % count; }
  void Grow(size_t wanted);

  std::vector<Node*> vBuckets;
  size_t uCount = 0;
};
