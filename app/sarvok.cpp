// The program's entry: it hands the shell the device layer's display
// services (the core cannot reach up to the device itself), then everything
// else starts in the application shell.
#include "app/App.h"
#include "app/DisplayServices.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/d3d/DisplayModeSwitch.h"

int main(int argc, char** argv) {
  DisplayServices services;
  services.pfnSwitchDisplayMode = SwitchDisplayMode;
  services.pfnGetInterfacePixelFormat = GetInterfacePixelFormat;
  services.pfnGetRasterizer = []() -> CRasterizerInterface* { return GetD3DRasterizer(); };
  services.pfnDestroy = DestroyD3DRasterizer;
  SetDisplayServices(services);
  return RunApplication(argc, argv);
}
