#pragma once
// The world's effect managers as the engine world drives them: created at
// reset, stepped and drawn each frame, deleted when the world is emptied.
// The particle manager (with its debug keys, read every world step) is the
// real one.
#include "effects/particles/ParticleManager.h"
#include "effects/world/WorldEffectManager.h"
#include "effects/world/weather/CloudLayer.h"
#include "world/WorldServices.h"

class CGameWorld;
class CRenderManager;

// The world's managers as the effects know them (null without a world or
// before the world made them).
CWorldEffectManager* GetWorldEffectManager(const CGameWorld* world);
CCloudLayerList* GetCloudLayerList(const CGameWorld* world);

// The effects' part of start-up: what the world asks of them.
void FillEffectServices(WorldServices& services);
