#pragma once
// Start-up wiring of vehicles, their models and pickups: the resource hooks
// that load a vehicle mesh as its model (type 5), the portals' unit maker,
// the effects vehicles and pickups ask of the effects layer, and the
// session's aim-target tracker.
void InstallVehicleServices();
