#pragma once
// The match's screens: the tactics screen as the match's HUD, its escape
// menu, the results screen at the end, and the tactics screen's view of the
// running match.
void InstallMatchScreenServices();
