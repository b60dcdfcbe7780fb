/*
 * Builds a triangulated 3D hull by seeding a tetrahedron from four points that are not coplanar,
 * then adding the remaining points in input order. A point outside removes the faces it sees and
 * is joined to the rim of the gap. A hashed table counts the faces using each edge: 2 on a closed
 * surface, 1 on the rim after removal, 0 when both faces went. The counts must be back at 2 before
 * the next point, since the rim is found from them alone.
 */
#include <cstdint>
#include <vector>

#include "spatial/convex/ConvexVolume.h"

namespace {

// Use counts of undirected hull edges (key = lo × 65536 + hi). Entries are
// dense so the horizon walk is a linear scan; an open-addressed index finds
// them by key.
class EdgeCountMap {
 public:
  struct Entry {
    uint32_t key;
    int count;
  };

  // A hint of 100 asks for 200 slots and gets 256, with shift_ at 24 so that Slot yields 0 to 255.
  explicit EdgeCountMap(size_t hint) { Rehash(hint < 16 ? 32 : hint * 2); }

  // The pointer leads into entries_, so it holds only until the next Raise or Erase.
  int* Find(uint32_t key) {
    size_t s = Slot(key);
    while (index_[s] != kEmpty) {
      if (entries_[index_[s]].key == key) return &entries_[index_[s]].count;
      s = (s + 1) & mask_;
    }
    return nullptr;
  }
  // Adds delta to the entry, creating it with count delta when absent.
  void Raise(uint32_t key, int delta) {
    if (int* c = Find(key)) {
      *c += delta;
      return;
    }
    // At least half the slots stay empty, which is what ends the probe loops. Growth comes before
    // Slot because Rehash changes shift_ and mask_.
    if ((entries_.size() + 1) * 2 > index_.size()) Rehash(index_.size() * 2);
    size_t s = Slot(key);
    while (index_[s] != kEmpty) s = (s + 1) & mask_;
    index_[s] = uint32_t(entries_.size());
    entries_.push_back(Entry{key, delta});
  }
  void Erase(uint32_t key) {
    size_t s = Slot(key);
    while (index_[s] != kEmpty && entries_[index_[s]].key != key) s = (s + 1) & mask_;
    if (index_[s] == kEmpty) return;
    uint32_t dense = index_[s];
    // The slot goes first, while entries_ still holds the keys RemoveSlot hashes to find home
    // slots.
    RemoveSlot(s);
    // Move the last entry into the hole and repoint its slot.
    uint32_t last = uint32_t(entries_.size() - 1);
    if (dense != last) {
      entries_[dense] = entries_[last];
      size_t t = Slot(entries_[dense].key);
      while (index_[t] != last) t = (t + 1) & mask_;
      index_[t] = dense;
    }
    entries_.pop_back();
  }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

  size_t Slot(uint32_t key) const { return size_t(uint32_t(key * 2654435761u) >> shift_); }
  void RemoveSlot(size_t s) {
    // Backward-shift deletion keeps every probe chain unbroken.
    size_t hole = s;
    size_t t = (s + 1) & mask_;
    while (index_[t] != kEmpty) {
      size_t home = Slot(entries_[index_[t]].key);
      // The entry at t may fill the hole only if its home does not lie after the hole. With the
      // hole at 6 and t at 7, home 5 gives 2 >= 1 and moves; home 7 gives 0 >= 1 and stays.
      if (((t - home) & mask_) >= ((t - hole) & mask_)) {
        index_[hole] = index_[t];
        hole = t;
      }
      t = (t + 1) & mask_;
    }
    index_[hole] = kEmpty;
  }
  void Rehash(size_t want) {
    size_t cap = 32;
    shift_ = 27;
    while (cap < want) {
      cap <<= 1;
      --shift_;
    }
    index_.assign(cap, kEmpty);
    mask_ = cap - 1;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      size_t s = Slot(entries_[i].key);
      while (index_[s] != kEmpty) s = (s + 1) & mask_;
      index_[s] = i;
    }
  }

  std::vector<Entry> entries_;
  std::vector<uint32_t> index_;
  size_t mask_ = 0;
  unsigned shift_ = 27;
};

// Both directions give one key: 3 to 7 and 7 to 3 are 196615. Indices must stay below 65536.
inline uint32_t EdgeKey(uint32_t a, uint32_t b) { return a < b ? a * 65536u + b : b * 65536u + a; }

struct Face {
  HullTriangle t;
  TVector3 normal;  // (P[c] − P[a]) × (P[b] − P[a]), outward
};

}  // namespace

bool ConvexHull3D(const TVector3* P, int n, std::vector<HullTriangle>& out) {
  if (!P || n < 4 || n > 65536) return false;

  int i = -1, j = -1, k = -1;
  for (int q = 1; q < n && i < 0; ++q)
    if (!(P[q] == P[0])) i = q;
  if (i < 0) return false;
  TVector3 N{};
  for (int q = 1; q < n && j < 0; ++q) {
    if (q == i) continue;
    TVector3 c = Cross(P[q] - P[0], P[q] - P[i]);
    if (c.LengthSquared() > 0.0f) {
      j = q;
      N = c;
    }
  }
  if (j < 0) return false;
  float w = 0.0f;
  for (int q = 1; q < n && k < 0; ++q) {
    if (q == i || q == j) continue;
    float d = N.Dot(P[q] - P[0]);
    if (d != 0.0f) {
      k = q;
      w = d;
    }
  }
  if (k < 0) return false;

  std::vector<Face> faces;
  faces.reserve(64);
  auto addFace = [&](int a, int b, int c) {
    Face f;
    f.t = HullTriangle{uint16_t(a), uint16_t(b), uint16_t(c)};
    f.normal = Cross(P[c] - P[a], P[b] - P[a]);
    faces.push_back(f);
  };
  // Face (0, i, j) has normal −N, so it faces away from k when w > 0; otherwise the windings are
  // reversed.
  if (w > 0.0f) {
    addFace(0, i, j);
    addFace(i, 0, k);
    addFace(0, j, k);
    addFace(j, i, k);
  } else {
    addFace(j, i, 0);
    addFace(0, i, k);
    addFace(j, 0, k);
    addFace(i, j, k);
  }

  EdgeCountMap edges(100);
  const int tetra[4] = {0, i, j, k};
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) edges.Raise(EdgeKey(uint32_t(tetra[a]), uint32_t(tetra[b])), 2);

  // A point inside the seed stays inside as the hull grows, so it can orient later faces.
  const TVector3 G = (P[0] + P[i] + P[j] + P[k]) * 0.25f;
  std::vector<char> used(size_t(n), 0);
  used[0] = used[size_t(i)] = used[size_t(j)] = used[size_t(k)] = 1;

  std::vector<uint32_t> erase, horizon;
  for (int l = 0; l < n; ++l) {
    if (used[size_t(l)]) continue;
    used[size_t(l)] = 1;
    const TVector3& pl = P[l];

    // Remove the faces pl sees (points on a face's plane see nothing).
    size_t keep = 0;
    bool anyVisible = false;
    for (size_t f = 0; f < faces.size(); ++f) {
      const Face& face = faces[f];
      if (face.normal.Dot(pl - P[face.t.a]) > 0.0f) {
        anyVisible = true;
        if (int* c = edges.Find(EdgeKey(face.t.a, face.t.b))) --*c;
        if (int* c = edges.Find(EdgeKey(face.t.b, face.t.c))) --*c;
        if (int* c = edges.Find(EdgeKey(face.t.c, face.t.a))) --*c;
      } else {
        faces[keep++] = face;
      }
    }
    faces.resize(keep);
    if (!anyVisible) continue;

    // Edges left with no face go; edges left with one face are the horizon.
    // Decisions are taken over the entries present before any change, so
    // the edges added for pl are never revisited.
    erase.clear();
    horizon.clear();
    for (const auto& e : edges.Entries()) {
      if (e.count == 0)
        erase.push_back(e.key);
      else if (e.count == 1)
        horizon.push_back(e.key);
    }
    // The keys were copied out because Erase reorders the entries and Raise may reallocate them.
    for (uint32_t key : erase) edges.Erase(key);
    const uint32_t ul = uint32_t(l);
    for (uint32_t key : horizon) {
      uint32_t lo = key >> 16, hi = key & 0xFFFFu;
      if (lo == ul || hi == ul) continue;
      TVector3 M = Cross(P[hi] - pl, P[lo] - pl);
      if (M.Dot(pl - G) > 0.0f)
        addFace(l, int(lo), int(hi));
      else
        addFace(l, int(hi), int(lo));
      // The horizon edge goes back to 2; each new edge at pl reaches 2 through the two horizon
      // edges that meet at its other end.
      edges.Raise(key, 1);
      edges.Raise(EdgeKey(ul, lo), 1);
      edges.Raise(EdgeKey(ul, hi), 1);
    }
  }

  out.reserve(out.size() + faces.size());
  for (const Face& f : faces) out.push_back(f.t);
  return true;
}
