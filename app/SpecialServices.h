#pragma once
// Start-up wiring of the arena's special objects: the network object types
// of the flags, the flag bases and the paint grenades.
void InstallSpecialServices();
