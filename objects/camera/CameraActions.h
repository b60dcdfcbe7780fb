#pragma once
// Bound actions the engine cameras answer (negated on release).
namespace CameraAction {
constexpr int ZoomIn = 15;
constexpr int ZoomOut = 16;
constexpr int CycleMode = 18;
constexpr int MouseX = 27;  // mouse motion: never a skip
constexpr int MouseY = 28;
}  // namespace CameraAction
