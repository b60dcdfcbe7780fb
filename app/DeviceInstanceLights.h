#pragma once
// The device binding's view of an instance's own lights: the lights its
// light selection chose and those it carries with it, as device lights.
#include <vector>

class CLight;
class CMeshInstance;
struct DeviceLightSource;

// A light as the device takes it: type, colour, its current weight as the
// intensity, ranges, attenuation, cone angles, and world position and
// direction.
void ToDeviceLight(CLight& light, DeviceLightSource& out);
// Appends the lights of the instance's own list; false (nothing appended)
// when its root keeps no list of its own.
bool CollectDeviceLights(CMeshInstance* instance, std::vector<DeviceLightSource>& out);
