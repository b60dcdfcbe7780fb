#pragma once
// Answers the fighters' questions about the running match from the game's
// world: the terrain and the mode's weapons and falling sections for the
// scripted team AIs, the gauntlet and the flag homes for the flags, and
// whether the match shows health bars. Part of InstallServices.
void InstallMatchLinkServices();
