#pragma once
// The five kinds of attach effect and their compiled records (after the
// 24-byte header unless noted):
//   text (36 + text): message line, wait time, show count, the text.
//   sound (59 + 12 m + names): u32 version first, then the header, class,
//     volume, range, looping, moving, play time, start limit, m files,
//     random choice, probability sum, and per file name offset,
//     probability and delay.
//   sprite (52): texture slot, half width, half height, depth offset,
//     colours off and on, orientation type.
//   smoke (52): type, puffs per second, radius, puff size, speed, life,
//     explosiveness.
//   particlesystem (92): radius, file name in 64 bytes.
#include <cstdint>
#include <vector>

#include "effects/world/attach/AttachObject.h"

class CParticleSystemInstance;

class CTriggeredText : public CAttachObject {
public:
  void Update(float dt) override;
  bool Init(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute, const uint8_t* record,
            size_t size) override;
  bool Compile(std::vector<uint8_t>& out, const char* text, const AttachCompileSource& source) const override;

  int32_t iLine = 0;
  float fWaitTime = 10.0f;
  int32_t iMaxCount = 1;
  const char* pText = "";
  int iShown = 0;
  float fTimer = 0.0f;

protected:
  size_t MinimumSize() const override { return 37; }
};

class CTriggeredSound : public CAttachObject {
public:
  ~CTriggeredSound() override;
  void Update(float dt) override;
  bool Init(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute, const uint8_t* record,
            size_t size) override;
  bool Compile(std::vector<uint8_t>& out, const char* text, const AttachCompileSource& source) const override;

  struct File {
    const char* pName;
    float fProbability;
    float fDelay;
    int iResource;
  };
  bool bEnabled = false;
  int32_t iCategory = 0;
  float fVolume = 1.0f;
  float fRange = 0.0f;
  bool bLooping = false;
  bool bMoving = false;
  float fPlayTime = -1.0f;
  int32_t iMaxCount = -1;
  bool bRandom = false;
  float fProbabilitySum = 0.0f;
  std::vector<File> vFiles;
  int iActive = -1;
  int iCurrent = -1;
  int iStarts = 0;
  float fTimer = -1.0f;

protected:
  size_t HeaderOffset() const override { return 4; }
  size_t MinimumSize() const override { return 59; }

private:
  int ChooseFile();
};

class CAttachSprite : public CAttachObject {
public:
  void Draw(CRenderManager* rm) override;
  TAabb GetBounds(TAabb& out) override;
  bool Init(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute, const uint8_t* record,
            size_t size) override;
  bool Compile(std::vector<uint8_t>& out, const char* text, const AttachCompileSource& source) const override;

  int32_t iTexture = 0;
  float fHalfWidth = 0.0f;
  float fHalfHeight = 0.0f;
  float fDepthOffset = 0.0f;
  uint32_t uColorOff = 0;
  uint32_t uColorOn = 0;
  int32_t iOrientation = 0;

protected:
  size_t MinimumSize() const override { return 52; }
};

class CAttachSmoke : public CAttachObject {
public:
  void Draw(CRenderManager* rm) override;
  TAabb GetBounds(TAabb& out) override;
  bool Init(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute, const uint8_t* record,
            size_t size) override;
  bool Compile(std::vector<uint8_t>& out, const char* text, const AttachCompileSource& source) const override;

  int32_t iSmokeType = 0;
  float fFrequency = 0.0f;
  float fRadius = 0.0f;
  float fSize = 0.0f;
  float fVelocity = 0.0f;
  float fDuration = 0.0f;
  int32_t iExplosiveness = 0;
  double dLastEmission = 0.0;

protected:
  size_t MinimumSize() const override { return 52; }
};

class CAttachParticleSystem : public CAttachObject {
public:
  ~CAttachParticleSystem() override;
  void Update(float dt) override;
  void Draw(CRenderManager* rm) override;
  TAabb GetBounds(TAabb& out) override;
  bool Init(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute, const uint8_t* record,
            size_t size) override;
  bool Compile(std::vector<uint8_t>& out, const char* text, const AttachCompileSource& source) const override;

  float fRadius = 0.0f;
  char szSource[64] = {};
  CParticleSystemInstance* pSystem = nullptr;
  float fLastStrength = 0.0f;

protected:
  size_t MinimumSize() const override { return 92; }
};
