#pragma once
// The device the crowd bake draws through: the device layer's rasterizer
// on the platform's OpenGL backend in a small window of its own, a render
// manager attached to it and an empty light manager. The null form runs
// the same path on the null backend, where nothing is drawn.
#include <memory>

#include "scene/light/LightManager.h"
#include "scene/render/RenderManager.h"

class CD3DRasterizer;

class CCrowdBakeDevice {
public:
  CCrowdBakeDevice();
  ~CCrowdBakeDevice();
  CCrowdBakeDevice(const CCrowdBakeDevice&) = delete;
  CCrowdBakeDevice& operator=(const CCrowdBakeDevice&) = delete;

  // OpenGL in a window on the display. False (logged) when no window can be
  // opened there or the device it gets draws nothing.
  bool OpenGl();
  // The null backend: every call goes through, no pixel is drawn.
  bool OpenNull();
  void Close();

  CRenderManager& GetRenderManager() { return renderManager; }
  CLightManager& GetLightManager() { return lights; }
  CD3DRasterizer* GetRasterizer() const { return pRasterizer.get(); }

private:
  bool Start(void* window, uint32_t width, uint32_t height);
  // Clears a small render target and reads it back: false when the colour
  // does not come back.
  bool DrawsPixels();

  std::unique_ptr<CD3DRasterizer> pRasterizer;
  CLightManager lights{nullptr};
  CRenderManager renderManager;
  bool bOwnsWindow = false;
  int iWindowToken = 0;
};
