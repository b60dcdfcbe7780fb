#pragma once
// A debug layer that writes the world's octree to NodeDump.txt and
// OTLList.txt in its first update and then ends itself. Only one exists at a
// time, so holding the keys for several frames makes one dump.
#include "world/GameActionLayer.h"

class COctree;

class CNodeDumpMode : public CGameActionLayer {
public:
  CNodeDumpMode();
  ~CNodeDumpMode() override;

  void Update(float seconds) override;
  const char* GetName() const override { return "CNodeDumpMode"; }

  static bool IsActive();
  // The tree dumped; the world's when none is set (tests set their own).
  COctree* pTree = nullptr;
};
