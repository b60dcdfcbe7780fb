#pragma once
// Giving up a steered object: the player that controls it drops it from
// its controlled list, and the object's owner becomes -1. Creatures and
// vehicles do this when they are destroyed or removed.
class CGameObject;

void RemoveControl(CGameObject& object);
