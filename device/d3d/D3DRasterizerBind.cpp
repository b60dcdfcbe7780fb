/*
 * Turns one draw's shader, buffers, instance, textures and lights into device state. SetShader
 * comes first: it records the instance and, when the instance changes under a shader, has
 * PrepareInstanceLighting refresh the placement facts before the shader's own lighting hook runs.
 * BindTextures then derives blending, culling, depth writes and the stage setup from the texture
 * flags, the recorded instance and the opacity last given to SetMaterialColor, so the material
 * colour must be set before it. The light functions fill device slots from the bottom up and
 * remember what each slot holds. The caches are shared members, so code that changes device state
 * elsewhere must also invalidate the matching cache.
 */
#include <algorithm>
#include <cmath>

#include "device/d3d/D3DRasterizer.h"
#include "device/shaders/InstanceFacts.h"
#include "device/texcache/FixedTextureCache.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"

using namespace gfx;

// The static is built on first use and returned by reference, so hooks installed through one call
// are seen by every later caller.
DeviceInstanceServices& GetDeviceInstanceServices() {
  static DeviceInstanceServices services;
  return services;
}

namespace {
constexpr uint32_t kAlphaTested = 0xC;
constexpr uint32_t kTwoSided = 0x800;
constexpr uint32_t kNoDepthWriteBlended = 0x1000;
constexpr uint32_t kAddressBits = 0xF0000;
constexpr uint32_t kBlendBits = 0x300000;

// Stride of the vertices a shader's buffer class holds.
uint32_t ShaderStride(CShaderInterface* shader) {
  // Vertex formats below kFirstProgramHandle are fixed-function codes whose size can be computed.
  // A program handle says nothing about layout, so its stride comes from the buffer type instead,
  // for example 20 bytes for type 1. No shader or an unknown type gives 0.
  if (!shader) return 0;
  uint32_t v = shader->GetVertexFormat();
  if (v < kFirstProgramHandle && VertexSize(v)) return VertexSize(v);
  switch (shader->GetBufferType()) {
    case 0: return 40;
    case 1: return 20;
    case 2:
    case 3: return 32;
    case 4:
    case 5: return 36;
    case 6:
    case 7:
    case 8:
    case 9: return 40;
    default: return 0;
  }
}
}  // namespace

// Works as a cascade from shader to instance to material to section: a change at one level marks
// the levels below it unknown, so their constants are sent again even if their keys are equal.
void CD3DRasterizer::SetShader(CShaderInterface* shader, CGfxBuffer* vb, CGfxBuffer* ib, CMeshInstance* instance,
                               CTexture* materialKey, int sectionKey) {
  if (!hasHolder()) return;
  CGfxDevice* d = holder.pDevice;
  if (!shader) {
    pInstance = instance;
    pMaterialKey = materialKey;
    iSectionKey = sectionKey;
    bInstanceKnown = bMaterialKnown = bSectionKnown = true;
    // The flag is needed because a null pCurrentShader is also the starting state. It lets the
    // fixed vertex format be sent once and then skipped until a real shader has been set.
    if (pCurrentShader || !bNullShaderApplied) {
      d->SetVertexShader(fvf::kPosNormUv);
      d->SetPixelShader(0);
      bNullShaderApplied = true;
    }
    pCurrentShader = nullptr;
    // The device now holds a format and pixel shader that the cached values do not describe, so
    // the next real shader must send both.
    bVertexFormatKnown = bPixelShaderKnown = false;
  } else if (shader != pCurrentShader) {
    pCurrentShader = shader;
    bNullShaderApplied = false;
    bInstanceKnown = bMaterialKnown = bSectionKnown = false;
    uint32_t format = shader->GetVertexFormat();
    if (!bVertexFormatKnown || format != uVertexFormat) {
      SetState(RS_SOFTWAREVERTEXPROCESSING, shader->bHardware ? 0 : 1);
      d->SetVertexShader(format);
      uVertexFormat = format;
      bVertexFormatKnown = true;
    }
    uint32_t pixel = shader->GetPixelShaderHandle();
    if (!bPixelShaderKnown || pixel != uPixelShader) {
      d->SetPixelShader(pixel);
      uPixelShader = pixel;
      bPixelShaderKnown = true;
    }
    // ApplyRenderStates may alter stage 0, so its mode becomes unknown and the next BindTextures
    // writes it again.
    iStage0Mode = 0;
    shader->ApplyRenderStates();
  }
  if (!bStreamKnown || vb != pVertexBuffer) {
    d->SetStreamSource(0, vb, ShaderStride(pCurrentShader));
    pVertexBuffer = vb;
    bStreamKnown = true;
    ++uStreamChanges;
  }
  if (!bIndicesKnown || ib != pIndexBuffer) {
    d->SetIndices(ib, 0);
    pIndexBuffer = ib;
    bIndicesKnown = true;
  }
  // Without a shader there is nobody to receive lights, material or section constants; the keys
  // were already stored above.
  if (!pCurrentShader) return;
  if (!bInstanceKnown || instance != pInstance) {
    pInstance = instance;
    bInstanceKnown = true;
    bMaterialKnown = bSectionKnown = false;
    PrepareInstanceLighting(instance);
    pCurrentShader->SetLights(instance);
  }
  if (!bMaterialKnown || materialKey != pMaterialKey) {
    pMaterialKey = materialKey;
    bMaterialKnown = true;
    bSectionKnown = false;
    // A new material may want another environment strength, so the sentinel makes BindTextures
    // evaluate stage 1 afresh.
    fEnvStrength = kEnvNotSet;
    pCurrentShader->SetMaterial(materialKey);
  }
  if (!bSectionKnown || sectionKey != iSectionKey) {
    iSectionKey = sectionKey;
    bSectionKnown = true;
    pCurrentShader->SetSectionConstants(instance, sectionKey);
  }
}

void CD3DRasterizer::ApplyBlendBits(uint32_t bits) {
  switch (bits) {
    case 0x100000:
      SetState(RS_FOGENABLE, 0), SetState(RS_SRCBLEND, BLEND_SRCALPHA), SetState(RS_DESTBLEND, BLEND_ONE);
      break;
    case 0x200000:
      SetState(RS_FOGENABLE, 0), SetState(RS_SRCBLEND, BLEND_ZERO), SetState(RS_DESTBLEND, BLEND_INVSRCCOLOR);
      break;
    case 0x300000:
      SetState(RS_FOGENABLE, 0), SetState(RS_SRCBLEND, BLEND_ONE), SetState(RS_DESTBLEND, BLEND_ONE);
      break;
    default:
      SetState(RS_FOGENABLE, 1), SetState(RS_SRCBLEND, BLEND_SRCALPHA), SetState(RS_DESTBLEND, BLEND_INVSRCALPHA);
  }
  uBlendBits = bits;
}

void CD3DRasterizer::BindTextures(CTexture* first, CTexture* second) {
  if (!hasHolder()) return;
  CGfxDevice* d = holder.pDevice;
  uint32_t colorOp = uint32_t(GetRenderGlobals().iTextureColorOp);
  // A second texture is layered on the first, so it is dropped when there is no first.
  if (!first) second = nullptr;

  if (!bStageKnown[0] || pStageTexture[0] != first) {
    d->SetTexture(0, first && pTextureCache ? pTextureCache->Bind(first) : nullptr);
    ++uTextureBinds;
    pStageTexture[0] = first;
    bStageKnown[0] = true;
  }
  // The stage, blend, cull and depth-write states follow the texture but
  // are checked on every bind: shaders and callers change them in between.
  int mode = first ? 1 : 2;
  if (iStage0Mode != mode) {
    SetStage(0, TSS_COLOROP, colorOp);
    SetStage(0, TSS_ALPHAARG1, first ? TA_TEXTURE : TA_CURRENT);
    SetStage(0, TSS_ALPHAARG2, first ? TA_CURRENT : TA_TEXTURE);
    SetStage(0, TSS_ALPHAOP, TOP_MODULATE);
    iStage0Mode = mode;
  }
  uint32_t cull;
  bool zwrite;
  if (first) {
    uint32_t flags = first->uFlags;
    uint32_t kind = first->GetBlendKind();
    bool alphaTested = (flags & kAlphaTested) != 0;
    uint32_t address = flags & kAddressBits;
    // Each axis has its own clamp and mirror bit, clamp winning over mirror and wrap being the
    // fallback. Flags 0x50000 hold both U bits and no V bit, giving clamp in U and wrap in V.
    if (address != uAddressBits) {
      SetStage(0, TSS_ADDRESSU,
               (flags & 0x10000) ? TADDRESS_CLAMP : (flags & 0x40000) ? TADDRESS_MIRROR : TADDRESS_WRAP);
      SetStage(0, TSS_ADDRESSV,
               (flags & 0x20000) ? TADDRESS_CLAMP : (flags & 0x80000) ? TADDRESS_MIRROR : TADDRESS_WRAP);
      uAddressBits = address;
    }
    if (first->fMaterialA != fLodBias) {
      float bias = first->fMaterialA;
      uint32_t word;
      // The stage state takes a 32-bit word, so the float's bits are copied, not converted: -0.5
      // is passed as 0xBF000000.
      std::memcpy(&word, &bias, 4);
      SetStage(0, TSS_MIPMAPLODBIAS, word);
      fLodBias = bias;
    }
    uint32_t blend = flags & kBlendBits;
    if (blend != uBlendBits) ApplyBlendBits(blend);
    uint32_t ref = alphaTested ? (first->uAlphaRef & 0xFF) : 0;
    if (ref != uAlphaRef) {
      SetState(RS_ALPHAREF, ref);
      uAlphaRef = ref;
    }
    // Blending has three independent causes: an alpha-tested texture of kind 0x200 or 0x300,
    // explicit blend bits, or a faded material. An opaque texture at opacity 0.5 therefore blends,
    // yet still writes depth unless its flags or kind forbid it below.
    bool blendOn = (alphaTested && (kind == 0x200 || kind == 0x300)) || blend != 0 || material.diffuse.a != 1.0f;
    if (blendOn != bAlphaBlend) {
      SetState(RS_ALPHABLENDENABLE, blendOn ? 1 : 0);
      bAlphaBlend = blendOn;
    }
    // pInstance is the one SetShader recorded; textured draws without an instance are not culled.
    cull = ((flags & kTwoSided) || !bCulling || !pInstance) ? CULL_NONE : MirrorCull();
    // Kind 0x300 never writes depth, even with blending off. Kind 0x200 and the 0x1000 flag
    // suppress it only while blending is on.
    if (kind == 0x300)
      zwrite = false;
    else
      zwrite = !(blendOn && ((flags & kNoDepthWriteBlended) || kind == 0x200));
  } else {
    if (uBlendBits != 0) ApplyBlendBits(0);
    if (uAlphaRef != 0) {
      SetState(RS_ALPHAREF, 0);
      uAlphaRef = 0;
    }
    if (bAlphaBlend) {
      SetState(RS_ALPHABLENDENABLE, 0);
      bAlphaBlend = false;
    }
    cull = bCulling ? MirrorCull() : CULL_NONE;
    zwrite = true;
  }
  if (cull != uCullMode) {
    SetState(RS_CULLMODE, cull);
    uCullMode = cull;
  }
  SetZWriteCached(zwrite);

  // From here n counts the texture stages in use and is also the index of the next free stage.
  int n = first ? 1 : 0;
  if (second) {
    if (!bStageKnown[1] || pStageTexture[1] != second) {
      d->SetTexture(uint32_t(n), pTextureCache ? pTextureCache->Bind(second) : nullptr);
      ++uTextureBinds;
      // The second texture reads the second coordinate set. Its alpha operation selects the
      // current value, so the alpha from stage 0 passes through unchanged.
      SetStage(uint32_t(n), TSS_TEXCOORDINDEX, 1);
      SetStage(uint32_t(n), TSS_TEXTURETRANSFORMFLAGS, 0);
      SetStage(uint32_t(n), TSS_COLORARG1, TA_TEXTURE);
      SetStage(uint32_t(n), TSS_COLORARG2, TA_CURRENT);
      SetStage(uint32_t(n), TSS_COLOROP, colorOp);
      SetStage(uint32_t(n), TSS_ALPHAARG1, TA_TEXTURE);
      SetStage(uint32_t(n), TSS_ALPHAARG2, TA_CURRENT);
      SetStage(uint32_t(n), TSS_ALPHAOP, TOP_SELECTARG2);
      pStageTexture[1] = second;
      bStageKnown[1] = true;
      fEnvStrength = kEnvNotSet;
    }
    ++n;
  } else if (pStageTexture[1]) {
    // Forgetting the texture makes a later bind of the same one set up stage 1 in full, since the
    // environment map may have used the stage meanwhile.
    pStageTexture[1] = nullptr;
    bStageKnown[1] = false;
  }

  // The environment map needs stage 1, so it is considered only when exactly one texture is bound.
  // Strength -1 marks kind 0x400, where the texture's own alpha sets the amount; a positive value
  // is a constant amount.
  if (n == 1) {
    float strength = 0.0f;
    uint32_t kind = first->GetBlendKind();
    if (bTwoStageAllowed && first) {
      if (kind == 0x400)
        strength = -1.0f;
      else if (first->fMaterialB > 0.0f)
        strength = first->fMaterialB;
    }
    if (strength != fEnvStrength) {
      fEnvStrength = strength;
      if (strength != 0.0f) {
        CubeTarget* cube = pTextureCache ? pTextureCache->GetCubeTarget(0) : nullptr;
        d->SetTexture(1, cube ? cube->pTexture : nullptr);
        // Stage 1 now holds the cube map, so a second texture must not be taken for still bound.
        bStageKnown[1] = false;
        if (pCurrentShader && pCurrentShader->GetShaderId() == 3) {
          SetStage(1, TSS_TEXCOORDINDEX, kTciCameraSpaceReflectionVector);
          SetStage(1, TSS_TEXTURETRANSFORMFLAGS, kTtffCount3);
        }
        if (kind == 0x400) {
          SetState(RS_TEXTUREFACTOR, 0xFFFFFFFFu);
          SetStage(1, TSS_COLORARG1, TA_CURRENT);
          SetStage(1, TSS_COLORARG2, TA_TEXTURE);
          // This operation yields current colour plus current alpha times the cube colour, so the
          // reflection follows the alpha left by stage 0. The white factor then supplies an output
          // alpha of 1.
          SetStage(1, TSS_COLOROP, TOP_MODULATEALPHA_ADDCOLOR);
          SetStage(1, TSS_ALPHAARG1, TA_CURRENT);
          SetStage(1, TSS_ALPHAARG2, TA_TFACTOR);
          SetStage(1, TSS_ALPHAOP, TOP_SELECTARG2);
        } else if (strength > 0.0f) {
          // The strength goes into the factor's alpha byte: 0.5 gives 127, hence 0x7FFFFFFF.
          SetState(RS_TEXTUREFACTOR, (uint32_t(strength * 255.0f) << 24) | 0xFFFFFFu);
          // Alpha-tested textures need their alpha intact for the test, so the factor blends the
          // two colours directly. Otherwise stage 0's alpha is replaced by the factor, which the
          // add operation then uses as the reflection amount.
          if (first->uFlags & kAlphaTested) {
            SetStage(1, TSS_COLORARG1, TA_TEXTURE);
            SetStage(1, TSS_COLORARG2, TA_CURRENT);
            SetStage(1, TSS_COLOROP, TOP_BLENDFACTORALPHA);
            SetStage(1, TSS_ALPHAARG1, TA_TEXTURE);
            SetStage(1, TSS_ALPHAARG2, TA_CURRENT);
            SetStage(1, TSS_ALPHAOP, TOP_SELECTARG2);
          } else {
            SetStage(1, TSS_COLORARG1, TA_CURRENT);
            SetStage(1, TSS_COLORARG2, TA_TEXTURE);
            SetStage(1, TSS_COLOROP, TOP_MODULATEALPHA_ADDCOLOR);
            SetStage(0, TSS_ALPHAARG1, TA_CURRENT);
            SetStage(0, TSS_ALPHAARG2, TA_TFACTOR);
            SetStage(0, TSS_ALPHAOP, TOP_SELECTARG2);
            // Stage 0 no longer matches either cached mode, so the next bind must rewrite it.
            iStage0Mode = 0;
          }
        }
      }
    }
    if (fEnvStrength != 0.0f) n = 2;
  }
  if (n != iStageCount) {
    // Disabling the stage after the last used one ends the chain: going from two stages to one
    // disables stage 1.
    SetStage(uint32_t(n), TSS_COLOROP, TOP_DISABLE);
    iStageCount = n;
  }
}

void CD3DRasterizer::PrepareInstanceLighting(CMeshInstance* instance) {
  // The description being drawn first, so that mirroring and the sort keys
  // follow the placement the shaders use.
  TTransform world = InstanceWorld(instance);
  bInstanceMirrored = world.rot.IsMirrored();
  if (pCamera) {
    TVector3 d, p;
    // Bringing the camera axis and origin into object space lets depth be measured on
    // untransformed vertices as Dot(axis, vertex) minus the offset. For an unmoved instance and a
    // camera at x = 10 facing +x, a vertex at x = 25 has depth 15.
    world.InverseTransformVector(d, pCamera->view.rot.rows[0]);
    world.InverseTransformPoint(p, pCamera->view.origin);
    vInstanceViewDir = d;
    fInstanceViewOffset = Dot(d, p);
  }
}

// Replaces the whole light set. Ambient sources are summed into one level and take no slot; the
// others fill slots from 0 until the device limit. A null list means unlit drawing: ambient at the
// light scale and no lights on.
void CD3DRasterizer::SetDeviceLights(const DeviceLightSource* lights, int count) {
  if (!hasHolder()) return;
  CGfxDevice* d = holder.pDevice;
  float scale = GetRenderGlobals().fLightScale;
  float ambient[3] = {0, 0, 0};
  int set = 0;
  int maxLights = int(holder.caps.uMaxActiveLights);
  if (lights) {
    for (int i = 0; i < count && set < maxLights; ++i) {
      const DeviceLightSource& l = lights[i];
      float c[3] = {l.fColor[0] * l.fIntensity * scale, l.fColor[1] * l.fIntensity * scale,
                    l.fColor[2] * l.fIntensity * scale};
      if (l.iType == 1) {
        for (int k = 0; k < 3; ++k) ambient[k] += c[k];
        continue;
      }
      Light dl;
      dl.type = l.iType == 2 ? LIGHT_DIRECTIONAL : l.iType == 4 ? LIGHT_SPOT : LIGHT_POINT;
      dl.fRange = l.iType == 2 ? l.fRange : l.fPointRange;
      if (l.iType == 4) dl.fTheta = l.fTheta, dl.fPhi = l.fPhi;
      dl.diffuse = {c[0], c[1], c[2], 1.0f};
      dl.specular = {c[0], c[1], c[2], 0.0f};
      dl.ambient = {0, 0, 0, 0};
      dl.position = {l.vPosition.x, l.vPosition.y, l.vPosition.z};
      dl.direction = {l.vDirection.x, l.vDirection.y, l.vDirection.z};
      dl.fFalloff = 1.0f;
      // One attenuation coefficient is set to 1. With the others zero, a light at distance 4 keeps
      // 1/4 in linear mode, 1/16 in quadratic mode and full strength in constant mode.
      if (l.iType != 2) {
        if (l.iAttenuationMode == 2)
          dl.fAttenuation1 = 1.0f;
        else if (l.iAttenuationMode == 3)
          dl.fAttenuation2 = 1.0f;
        else
          dl.fAttenuation0 = 1.0f;
      }
      // Slots are compared by content, so instances sharing the same lights in the same order
      // cause no SetLight calls.
      if (size_t(set) >= vLightCache.size() || !(vLightCache[size_t(set)] == dl)) {
        if (vLightCache.size() <= size_t(set)) vLightCache.resize(size_t(set) + 1);
        d->SetLight(uint32_t(set), dl);
        vLightCache[size_t(set)] = dl;
      }
      EnableDeviceLight(set, true);
      ++set;
    }
  } else {
    ambient[0] = ambient[1] = ambient[2] = scale;
  }
  uint32_t word = 0xFF000000u;
  // Channels are clamped before packing because summed lights can exceed 1. An ambient of 0.5 in
  // each gives 127, so the word is 0xFF7F7F7F.
  for (int k = 0; k < 3; ++k)
    word |= uint32_t(std::clamp(int(ambient[k] * 255.0f), 0, 255)) << (16 - 8 * k);
  SetAmbient(word);
  // Only slots left on by the previous call need switching off: after five lights, a call with two
  // disables slots 2, 3 and 4.
  for (int i = set; i < iLightCount; ++i) EnableDeviceLight(i, false);
  iLightCount = set;
}

void CD3DRasterizer::EnableDeviceLight(int index, bool on) {
  if (!hasHolder() || index < 0) return;
  // New entries start at -1, which equals neither on nor off, so the first request for a slot
  // always reaches the device.
  if (vLightOnCache.size() <= size_t(index)) vLightOnCache.resize(size_t(index) + 1, -1);
  if (vLightOnCache[size_t(index)] == (on ? 1 : 0)) return;
  holder.pDevice->LightEnable(uint32_t(index), on);
  vLightOnCache[size_t(index)] = on ? 1 : 0;
}

void CD3DRasterizer::SetAmbient(uint32_t argb) {
  // The known flag is needed because 0 is both a valid ambient colour and the cache's initial
  // value.
  if (!hasHolder() || (bAmbientKnown && uAmbient == argb)) return;
  SetState(RS_AMBIENT, argb);
  uAmbient = argb;
  bAmbientKnown = true;
}

void CD3DRasterizer::SetMaterialColor(const float rgb[3], float opacity) {
  if (!hasHolder()) return;
  ColorValue c{rgb[0], rgb[1], rgb[2], opacity};
  if (bMaterialSet && material.diffuse == c && material.ambient == c) return;
  // Diffuse and ambient share one colour so that direct and ambient light tint the surface alike.
  // The alpha stored here is what BindTextures reads to detect a fade.
  material.diffuse = material.ambient = c;
  holder.pDevice->SetMaterial(material);
  bMaterialSet = true;
}
