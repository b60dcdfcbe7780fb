/*
 * Keeps one creation function per type number in a fixed array and calls it to make an object,
 * returning null where none is registered.
 */
#include "world/ObjectTypes.h"

#include <array>

namespace {
constexpr int kMaxTypes = 256;
std::array<ObjectCreateFn, kMaxTypes>& Table() {
  // Built on first use, so registration does not depend on the order of static initialisation.
  static std::array<ObjectCreateFn, kMaxTypes> table{};
  return table;
}
}  // namespace

bool RegisterObjectType(int type, ObjectCreateFn create) {
  if (type < 0 || type >= kMaxTypes) return false;
  Table()[type] = create;
  return true;
}

void ClearObjectTypes() { Table().fill(nullptr); }

CGameObject* CreateEngineObject(int type) {
  if (type < 0 || type >= kMaxTypes || !Table()[type]) return nullptr;
  return Table()[type]();
}
