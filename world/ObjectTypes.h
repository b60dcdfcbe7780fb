#pragma once
// The engine's object factory by type number. The layers that own the types
// register them at start-up by explicit calls (types 1 to 3 the sessions, 4
// to 6 the world objects); an unregistered type makes nothing.
class CGameObject;

using ObjectCreateFn = CGameObject* (*)();

// Later registrations of a type replace earlier ones; types outside 0..255
// are refused.
bool RegisterObjectType(int type, ObjectCreateFn create);
void ClearObjectTypes();
// A new object of the type, or null for an unregistered type.
CGameObject* CreateEngineObject(int type);
