/*
 * Registers the behaviour scripts by name, each with a function made from one template that
 * returns a new, default-built script on the heap.
 */
#include "objects/ai/scripts/BehaviourScripts.h"

#include "objects/ai/AIScriptFactory.h"
#include "objects/ai/scripts/AttackAI.h"
#include "objects/ai/scripts/PatrolAI.h"
#include "objects/ai/scripts/PursuitAI.h"

namespace {
template <class T>
CAIActionScript* Make() {
  return new T;
}
}  // namespace

void RegisterBehaviourScripts() {
  RegisterAIScriptType("Patrol", Make<CPatrolAI>);
  RegisterAIScriptType("Attack", Make<CAttackAI>);
  RegisterAIScriptType("Pursuit", Make<CPursuitAI>);
}
