#pragma once
// The tag list of a particle tag owner. Particles of a TagRender system link
// their tags into the list of the object they belong to, and that object's
// drawing stamps them, so the system draws only particles whose owner was
// drawn in the frame. Plain records: world objects own a list without
// knowing anything of the particle systems above them.
#include <cstdint>

// Tag entry of a TagRender system: linked into its owner's list, stamped
// by the owner's drawing with the render manager's frame stamp.
struct ParticleTag {
  ParticleTag* pNext = nullptr;
  ParticleTag** ppPrev = nullptr;  // the link cell that points here; null when unlinked
  int32_t iStamp = -1;

  bool IsLinked() const { return ppPrev != nullptr; }
  void Unlink() {
    if (ppPrev) {
      *ppPrev = pNext;
      if (pNext) pNext->ppPrev = ppPrev;
    }
    pNext = nullptr;
    ppPrev = nullptr;
    iStamp = -1;
  }
};

// What a tag owner holds: the head of its tag list. The owner's drawing
// calls Stamp with the render manager's frame stamp.
struct ParticleTagList {
  ParticleTag* pHead = nullptr;

  void Link(ParticleTag& tag) {
    tag.Unlink();
    tag.pNext = pHead;
    if (pHead) pHead->ppPrev = &tag.pNext;
    pHead = &tag;
    tag.ppPrev = &pHead;
  }
  void Stamp(int32_t stamp) {
    for (ParticleTag* t = pHead; t; t = t->pNext) t->iStamp = stamp;
  }
  // An owner that goes away first unlinks every tag so no system keeps a
  // cell into freed memory.
  ~ParticleTagList() {
    while (pHead) pHead->Unlink();
  }
};
