#pragma once
// The session layer's part of start-up: object types 1 to 3 (session
// manager, player, team) in the world's factory.
void RegisterSessionObjectTypes();
