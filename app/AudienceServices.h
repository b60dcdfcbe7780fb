#pragma once
// The crowd's page textures get 16-bit device surfaces of their own from
// the rasterizer's texture cache.
void InstallAudienceServices();
