#pragma once
// Start-up wiring of vehicles, their models and pickups: the resource hooks
// that load a vehicle mesh as its model (type 5), the portals' unit maker,
// and the effects vehicles and pickups ask of the effects layer.
void InstallVehicleServices();
