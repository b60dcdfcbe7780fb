/*
 * Holds the one registered match link and falls back on a link that answers nothing, so callers
 * get a usable reference without a null check.
 */
#include "game/fighters/teamai/scripted/ScriptedMatchLink.h"

#include "core/math/Matrix.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"

namespace {
CScriptedMatchLink g_none;
CScriptedMatchLink* g_link = nullptr;
}  // namespace

// Only the pointer is kept: pass null before the link is destroyed, or the next call reaches a
// dead object.
void SetScriptedMatchLink(CScriptedMatchLink* link) { g_link = link; }

CScriptedMatchLink& GetScriptedMatchLink() { return g_link ? *g_link : g_none; }

bool FindTerrainMarker(const char* name, TTransform& out) {
  CMeshInstance* terrain = GetScriptedMatchLink().GetTerrainInstance();
  ShadedMesh* mesh = terrain ? terrain->GetMesh() : nullptr;
  const int i = mesh ? mesh->FindAttributeByName(name) : -1;
  if (i < 0) return false;
  TTransform t;
  if (!terrain->GetAttributeTransform(i, t)) return false;
  out = t;
  return true;
}
