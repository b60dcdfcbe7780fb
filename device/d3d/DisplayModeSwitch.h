#pragma once
// The two display-mode switches the shell asks for: the front end's 640 by
// 480 by 16-bit mode and a match in the mode of the settings. The one
// rasterizer of the program is made on first use and kept until shutdown.
#include "core/settings/Settings.h"

class CD3DRasterizer;

CD3DRasterizer* GetD3DRasterizer();
// Sets the front end's mode (frontEnd) or the settings' mode with both
// screen caches (match). False when the device could not be set up.
bool SwitchDisplayMode(const DisplaySettings& settings, bool frontEnd, bool safeMode);
// The user interface's pixel format after a switch: 15 for a 5:5:5 back
// buffer, else 8 x bytes per pixel.
int GetInterfacePixelFormat();
// Deletes the rasterizer (shutdown).
void DestroyD3DRasterizer();
