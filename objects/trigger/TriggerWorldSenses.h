#pragma once
// The trigger senses the world itself can answer: the current camera, the
// local player's avatar, moving rigid objects in the octree and the time
// step. Portals and scripted cameras are answered by their own modules.
void FillWorldTriggerSenses();
