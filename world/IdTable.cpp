/*
 * Stores object pointers by ID in chained nodes and finds them again through one bucket formula,
 * so Grow relinks every node when the bucket count rises. Insert refuses a duplicate, which keeps
 * the IDs unique. The table owns its nodes but not the objects: Remove hands the pointer back, and
 * Clear, which the destructor runs, deletes nodes only.
 */
#include "world/IdTable.h"

#include "core/HashPrimes.h"

size_t CIdTable::NextPrime(size_t n) { return HashPrimeNotBelow(n); }

CIdTable::CIdTable(size_t expected) : vBuckets(NextPrime(expected), nullptr) {}

CIdTable::~CIdTable() { Clear(); }

void CIdTable::Grow(size_t wanted) {
  size_t count = NextPrime(wanted);
  // Past the largest listed prime the count stops rising, and the chains just get longer.
  if (count <= vBuckets.size()) return;
  std::vector<Node*> fresh(count, nullptr);
  // Old chains are moved bucket by bucket, each node to the front of its
  // new chain, as fresh insertions would be.
  for (Node* head : vBuckets) {
    while (head) {
      Node* next = head->pNext;
      size_t b = BucketOf(head->iId, count);
      head->pNext = fresh[b];
      fresh[b] = head;
      head = next;
    }
  }
  vBuckets.swap(fresh);
}

bool CIdTable::Insert(int32_t id, CGameObject* object) {
  if (Find(id)) return false;
  if (uCount + 1 > vBuckets.size()) Grow(uCount + 1);
  size_t b = BucketOf(id, vBuckets.size());
  vBuckets[b] = new Node{id, object, vBuckets[b]};
  ++uCount;
  return true;
}

CGameObject* CIdTable::Find(int32_t id) const {
  for (Node* n = vBuckets[BucketOf(id, vBuckets.size())]; n; n = n->pNext)
    if (n->iId == id) return n->pObject;
  return nullptr;
}

CGameObject* CIdTable::Remove(int32_t id) {
  // link addresses whichever pointer leads to n, the bucket head or the previous node's pNext, so
  // one assignment unlinks either.
  Node** link = &vBuckets[BucketOf(id, vBuckets.size())];
  for (Node* n = *link; n; link = &n->pNext, n = n->pNext) {
    if (n->iId == id) {
      CGameObject* o = n->pObject;
      *link = n->pNext;
      delete n;
      --uCount;
      return o;
    }
  }
  return nullptr;
}

void CIdTable::Clear() {
  for (Node*& head : vBuckets) {
    while (head) {
      Node* next = head->pNext;
      delete head;
      head = next;
    }
  }
  uCount = 0;
}

void CIdTable::CollectIds(std::vector<int32_t>& out) const {
  for (Node* n : vBuckets)
    for (; n; n = n->pNext) out.push_back(n->iId);
}
