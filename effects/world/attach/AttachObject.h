#pragma once
// Attach effects: small behaviours a mesh carries with it (a line of text,
// a sound, a coloured sprite, smoke puffs, a particle system), placed at a
// marker of the mesh and switched by a script trigger, an event channel of
// the carrying object and a timed on/off pattern. The mesh holds them
// compiled, in attributes of type 62:
//   u32 version (1000), u32 n, n × u32 offset from the block start, and at
//   each offset the kind's name (NUL-terminated) followed by its record.
// Every record starts with a 24-byte header: trigger id (-1 none), event
// channel, interval type, and on time, off time, phase in seconds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"
#include "world/interfaces/AttachObjectCarrier.h"

class CMeshInstance;
class CRenderManager;
class IAttachTrigger;
struct AttachCompileSource;

constexpr int32_t kAttachBlockType = 62;
constexpr int32_t kAttachBlockVersion = 1000;
constexpr size_t kAttachHeaderSize = 24;

struct AttachEffectHeader {
  int32_t iTrigger = -1;
  int32_t iEventChannel = 0;
  int32_t iIntervalType = 1;
  float fOnTime = 0.0f;
  float fOffTime = 0.0f;
  float fPhase = 0.0f;

  // From the record's first 24 bytes (the caller has checked the size).
  static AttachEffectHeader Read(const uint8_t* p);
  void Write(uint8_t* p) const;
  // From a definition text (the keys in AttachCompiler.h); absent keys give
  // the defaults. Always true: every text makes a header.
  bool Compile(const char* text);
  // The interval pattern's value at world time t.
  float IntervalValue(double t) const;
  // The firing strength: the trigger's value (when there is a trigger; a
  // value of 0 or less is answered as it is), times the carrier's event
  // value, times the interval value.
  float Evaluate(double t, IAttachTrigger* trigger, CAttachObjectCarrier* carrier) const;
};

class CAttachObject : public CAttachEffect {
public:
  ~CAttachObject() override = default;
  void Update(float dt) override { (void)dt; }
  void Draw(CRenderManager* rm) override { (void)rm; }
  // An empty box at the world origin unless the kind has a place.
  TAabb GetBounds(TAabb& out) override;
  // record points into the mesh's attribute data and stays there (never
  // copied); size is what the block holds from there on. False when the
  // record does not fit: the effect is then dropped.
  virtual bool Init(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute, const uint8_t* record,
                    size_t size);
  // Appends the kind's record compiled from text to out; false (logged,
  // out untouched) when the text holds a value the record cannot keep.
  virtual bool Compile(std::vector<uint8_t>& out, const char* text, const AttachCompileSource& source) const;

  // The firing strength now.
  float Strength() const;

  // The marker the effect sits at: its world transform and position (the
  // instance's world transform brought up to date first), and its
  // transform under the node that carries it. The instance's own place
  // when the mesh has no such attribute.
  TTransform MarkerTransform() const;
  TVector3 MarkerPosition() const { return MarkerTransform().origin; }
  TTransform MarkerLocalTransform() const;

  IAttachTrigger* pTrigger = nullptr;
  const uint8_t* pRecord = nullptr;
  size_t uRecordSize = 0;
  CAttachObjectCarrier* pCarrier = nullptr;
  CMeshInstance* pInstance = nullptr;
  int iAttribute = -1;
  AttachEffectHeader header;

protected:
  // Where the header starts within the record (the sound record has its
  // version first).
  virtual size_t HeaderOffset() const { return 0; }
  virtual size_t MinimumSize() const { return kAttachHeaderSize; }
};

// A new effect of the named kind ("text", "sound", "sprite", "smoke",
// "particlesystem", any case); null for any other name.
CAttachObject* CreateAttachObject(const char* typeName);

// Reads the block of one attribute of the instance's mesh and appends its
// effects. An old version, or counts and offsets that do not fit the block,
// are logged and add nothing more; an unknown kind ends the block there; a
// record too short for its kind is logged and skipped.
void LoadAttachEffects(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute,
                       std::vector<CAttachObject*>& out);
// The same over a block in memory (the fuzz target and tests).
void LoadAttachBlock(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute, const uint8_t* data,
                     size_t size, const char* meshName, std::vector<CAttachObject*>& out);

// The world clock in seconds (0 without a world).
double AttachWorldTime();
