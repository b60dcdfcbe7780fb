#pragma once
// The session manager's aim-target tracker: every session manager makes
// one, which finds the object under the local player's cursor while the
// session runs and sits in the octree where that target is.
class CSessionTracker;

// The session's tracker, as its factory makes it.
CSessionTracker* MakeSessionAimTracker();
void InstallSessionAimTracker();
