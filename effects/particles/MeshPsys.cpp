/*
 * Checks a particle definition held as raw bytes before handing it out as a ParticleSystemDef. The
 * reader goes from the header to the entry table and then to each parameter block, and passes the
 * timing tail of a block to the stream validator. Each size is checked before the bytes it covers
 * are read, so the order of the tests matters. The first failure refuses the whole definition.
 */
#include "effects/particles/MeshPsys.h"

#include <cstring>
#include <vector>

#include "core/DebugLog.h"
#include "core/timing/TimingFunction.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleModule.h"
#include "effects/particles/ParticleSystemDef.h"

namespace {
// Larger records than the largest module needs only waste memory; beyond
// this they are taken for damage.
constexpr uint32_t kMaxRecordSize = 4096;
// Nodes a validation (and so an evaluation) may visit; subtrees shared by
// several parents count each time.
constexpr size_t kMaxTimingVisits = 4096;

bool Terminated(const uint8_t* p, size_t size) { return std::memchr(p, 0, size) != nullptr; }

const ParticleSystemDef* Refuse(const char* why) {
  DebugPrintf("Mesh particle system skipped: %s\n", why);
  return nullptr;
}
}  // namespace

// Walks the tree with an explicit stack, so damaged input cannot exhaust the call stack. Kinds
// that are neither an operator nor a shape need only their header to fit.
bool IsTimingStreamValid(const uint8_t* data, size_t size) {
  struct Pending {
    size_t uAt;
    int iDepth;
  };
  std::vector<Pending> pending{{0, 0}};
  size_t visits = 0;
  while (!pending.empty()) {
    Pending node = pending.back();
    pending.pop_back();
    // Shared subtrees can double the work at each level: if every right offset equals the header
    // size, both children are the same node, and twelve levels already take 4095 visits.
    if (++visits > kMaxTimingVisits) return false;
    if (node.iDepth > TimingFunction::kMaxDepth) return false;
    // Testing size first keeps the subtraction from wrapping below zero.
    if (size < TimingFunction::kHeaderSize || node.uAt > size - TimingFunction::kHeaderSize) return false;
    const uint8_t* p = data + node.uAt;
    int32_t kind = LoadI32(p);
    if (kind >= TimingFunction::kProduct && kind <= TimingFunction::kQuotient) {
      int32_t right = LoadI32(p + 4);
      // The left child follows its parent's header directly. A right offset of at least that size
      // puts both children after the parent, so the walk cannot loop.
      if (right < static_cast<int32_t>(TimingFunction::kHeaderSize)) return false;
      pending.push_back({node.uAt + TimingFunction::kHeaderSize, node.iDepth + 1});
      pending.push_back({node.uAt + static_cast<size_t>(right), node.iDepth + 1});
    } else if (kind == TimingFunction::kShape) {
      size_t leafEnd = node.uAt + TimingFunction::kHeaderSize + TimingFunction::kLeafSize;
      if (leafEnd > size) return false;
      int32_t count = LoadI32(p + TimingFunction::kHeaderSize + 24);
      // The count lies inside the leaf, so it is read only once the leaf fits. A count of 3 needs
      // 12 more bytes; zero or a negative count needs none.
      if (count > 0 && static_cast<uint64_t>(count) * 4 > size - leafEnd) return false;
    }
  }
  return true;
}

const ParticleSystemDef* ReadMeshParticleSystem(const uint8_t* data, size_t size) {
  if (!data || size < PsysLayout::kHeaderSize) return Refuse("shorter than its header");
  if (!Terminated(data + PsysLayout::kName, PsysLayout::kNameSize) ||
      !Terminated(data + PsysLayout::kSourceArt, PsysLayout::kSourceArtSize))
    return Refuse("name or art not terminated");
  uint32_t recordSize = LoadU32(data + PsysLayout::kRecordSize);
  if (recordSize < PsysLayout::kMinRecordSize || recordSize > kMaxRecordSize)
    return Refuse("bad record size");
  uint64_t count = LoadU32(data + PsysLayout::kModuleCount);
  // Worked out in 64 bits, so a huge module count cannot wrap round and pass the next test.
  uint64_t blocksStart = PsysLayout::kHeaderSize + PsysLayout::kEntrySize * count;
  if (blocksStart > size) return Refuse("entry table past the end");
  CParticleManager& manager = GetParticleManager();
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + PsysLayout::kHeaderSize + PsysLayout::kEntrySize * i;
    if (!Terminated(entry, PsysLayout::kEntryKeySize)) return Refuse("module key not terminated");
    uint64_t at = LoadU32(entry + PsysLayout::kEntryKeySize);
    // A block has no stored length: it ends where the next entry's block starts, and the last one
    // ends at size.
    uint64_t end = i + 1 < count ? LoadU32(entry + PsysLayout::kEntrySize + PsysLayout::kEntryKeySize) : size;
    if (at < blocksStart || at > end || end > size) return Refuse("block offsets out of order or range");
    const CParticleModule* m = manager.FindModule(reinterpret_cast<const char*>(entry));
    if (!m) continue;  // takes part in no phase
    size_t blockSize = static_cast<size_t>(end - at);
    if (blockSize < m->GetFixedBlockSize()) return Refuse("parameter block too short");
    if (m->HasTimingTail() &&
        !IsTimingStreamValid(data + at + m->GetFixedBlockSize(), blockSize - m->GetFixedBlockSize()))
      return Refuse("damaged timing function");
  }
  return reinterpret_cast<const ParticleSystemDef*>(data);
}
