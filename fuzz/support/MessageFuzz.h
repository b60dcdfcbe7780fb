#pragma once
// What the message fuzz targets share: a silent item type for the registry
// to hold, the network modes the first byte picks among, and the runner
// that hands the rest of the input over as an exact-size copy, so that
// reading one byte past the received ones is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "objects/items/Item.h"
#include "objects/types/ItemTypeRegistry.h"
#include "world/GameWorld.h"

class CFuzzItem : public CItem {
public:
  const char* GetSingularName() const override { return "item"; }
  const char* GetPluralName() const override { return "items"; }
  void Use(CGameObject*, CActiveCollisionObject*, const TTransform*, const TVector3*, int) override {}
};

// The registry owns the items; they go before the registry itself at exit.
inline void ClearFuzzItemTypesAtExit() { std::atexit(ClearItemTypeRegistry); }

// Local, server or client, by pick modulo three.
inline int32_t FuzzNetworkMode(unsigned pick) {
  static const int32_t kModes[3] = {NetworkMode::Local, NetworkMode::Server, NetworkMode::Client};
  return kModes[pick % 3];
}

// Calls run(selector, bytes, count) with the first byte as the selector and
// the rest in a buffer of its own exact size; an empty input is skipped.
template <typename Run>
int RunMessageFuzz(const uint8_t* data, size_t size, Run&& run) {
  if (size < 1) return 0;
  std::vector<uint8_t> bytes(data + 1, data + size);
  run(data[0], bytes.data(), bytes.size());
  return 0;
}
