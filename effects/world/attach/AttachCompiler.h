#pragma once
// The exporter's side of attach effects: compiling an effect's definition
// text ("key = value" entries, see below) into the record the game reads,
// and gathering records into the block a type-62 mesh attribute holds.
//
// Keys of every kind: "triggerID" (else "trigger"; 0 or absent is none),
// "eventType", "intervalType" (1), "emitInterval" (on, off, phase).
//   text:  "region", "waitTime" (10), "maxCount" (1), "text" (quoted).
//   sound: "class", "volume" (outside (0, 1] is 1), "positional",
//          "looping", "moving", "playTime" (-1), "maxCount" (-1), "random",
//          "filename" then "filename0", "filename1", ... each with its
//          "probability" (1) and "delay" (0).
//   sprite: "colorOff", "colorOn" (r, g, b, a), "orientType".
//   smoke: "smoketype", "frequency", "smokesize", "velocity", "duration",
//          "explosiveness".
//   particlesystem: "source" (at most 63 characters).
// What the text cannot say comes from the exporter's view of the mesh
// (AttachCompileSource).
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Matrix.h"

class ShadedMesh;

struct AttachCompileSource {
  // Kept by positional sounds, smoke and particle systems for their bounds.
  float fRadius = 0.0f;
  // The sprite's texture slot in the carrying mesh.
  int32_t iTexture = 0;
  // The box of the attribute's vertices in the attribute's own frame: a
  // sprite is as wide as the box along the second axis, as high as it is
  // along the third, and sits in front by the box's reach along the first.
  TAabb vertexBox{{0, 0, 0}, {0, 0, 0}};
};

// The mesh's radius, its first texture slot, and the mesh's box brought
// into the frame of the attribute transform.
AttachCompileSource MakeAttachCompileSource(const ShadedMesh* mesh, const TTransform& attributeTransform);

// One effect's record (without its kind name) from its text. False, logged,
// with out untouched, for an unknown kind, a null text or a value the
// record cannot hold.
bool CompileAttachEffect(const char* kind, const char* text, const AttachCompileSource& source,
                         std::vector<uint8_t>& out);

struct AttachEffectText {
  std::string sKind;
  std::string sText;
};

// The whole block (version, count, offsets, kind names and records) of the
// effects in order. False, logged, when any effect does not compile; out is
// then untouched.
bool CompileAttachBlock(const std::vector<AttachEffectText>& effects, const AttachCompileSource& source,
                        std::vector<uint8_t>& out);
