#pragma once
// The display-mode services the shell asks of the device layer, which sits
// above the core: the program's entry installs them before start-up, and
// without them (tests) the shell only records the colour depth.
struct DisplaySettings;
class CRasterizerInterface;

struct DisplayServices {
  // Sets the front end's 640 by 480 by 16-bit mode, or the settings' mode for
  // a match; false when the device could not be set up.
  bool (*pfnSwitchDisplayMode)(const DisplaySettings& settings, bool frontEnd, bool safeMode) = nullptr;
  // 15 for a 5:5:5 back buffer, else 8 x bytes per pixel.
  int (*pfnGetInterfacePixelFormat)() = nullptr;
  CRasterizerInterface* (*pfnGetRasterizer)() = nullptr;
  // Releases the rasterizer at shutdown.
  void (*pfnDestroy)() = nullptr;
};

void SetDisplayServices(const DisplayServices& services);
const DisplayServices& GetDisplayServices();
