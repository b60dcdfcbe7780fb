/*
 * Registers a factory for each of three special arena objects, so that code holding only an object
 * type number can create a matching object on the heap.
 */
#include "app/SpecialServices.h"

#include "game/fighters/special/Flag.h"
#include "game/fighters/special/FlagBase.h"
#include "game/fighters/special/PaintGrenade.h"
#include "world/ObjectTypes.h"

void InstallSpecialServices() {
  RegisterObjectType(CFlag::kObjectType, []() -> CGameObject* { return new CFlag; });
  RegisterObjectType(CFlagBase::kObjectType, []() -> CGameObject* { return new CFlagBase; });
  RegisterObjectType(CPaintGrenade::kObjectType, []() -> CGameObject* { return new CPaintGrenade; });
}
