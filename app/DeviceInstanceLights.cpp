/*
 * Flattens a mesh instance's light objects into plain device records. CollectDeviceLights asks the
 * root whether it keeps lights, gathers them into a scratch list and has ToDeviceLight fill one
 * appended record for each.
 */
#include "app/DeviceInstanceLights.h"

#include "device/d3d/D3DRasterizer.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"

void ToDeviceLight(CLight& light, DeviceLightSource& out) {
  out = DeviceLightSource();
  out.iType = light.iType;
  out.fColor[0] = light.colour.x;
  out.fColor[1] = light.colour.y;
  out.fColor[2] = light.colour.z;
  out.fIntensity = light.fWeight;
  const TTransform& world = light.GetWorldTransform();
  out.vPosition = world.origin;
  out.vDirection = world.rot.rows[0];  // the way the light travels
  // The casts are separate tests, not a chain: fields of a class that does not match keep the
  // defaults set by the reset above.
  if (auto* d = dynamic_cast<CDirectionalLight*>(&light)) out.fRange = d->fOuterLength;
  if (auto* p = dynamic_cast<CPointLight*>(&light)) {
    out.fPointRange = p->fOuterRange;
    out.iAttenuationMode = p->iAttenuation;
  }
  if (auto* s = dynamic_cast<CSpotLight*>(&light)) {
    out.fTheta = 2.0f * s->fInnerHalfAngle;
    out.fPhi = 2.0f * s->fOuterHalfAngle;
  }
}

bool CollectDeviceLights(CMeshInstance* instance, std::vector<DeviceLightSource>& out) {
  if (!instance) return false;
  CMeshInstance* root = instance->GetRoot();
  if (!root->pLightSelection && root->vAttachedLights.empty()) return false;
  // Reused: the binding asks once per drawn instance.
  static std::vector<CLight*> lights;
  lights.clear();
  instance->CollectLights(lights);
  for (CLight* light : lights) {
    if (!light) continue;
    out.emplace_back();
    ToDeviceLight(*light, out.back());
  }
  // True can still mean nothing was appended, as when a selection yields no lights.
  return true;
}
