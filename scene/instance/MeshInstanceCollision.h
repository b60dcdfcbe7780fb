#pragma once
// Fills the collision layer's table of mesh-instance and render-manager
// hooks (spatial/collision/CollisionHooks.h). Start-up calls it once; until
// then movers behave as if they had no visual instance.
void RegisterMeshInstanceCollisionHooks();
