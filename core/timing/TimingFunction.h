#pragma once
// Scalar functions of time written in particle definitions, e.g.
//   function( type=SMOOTH_SPIKE, P, period=2 ) * 3 + function( type=(0, 1, 0.5) )
// Parse compiles the expression once into a flat node stream (one tree,
// root first, in pre-order); Evaluate walks it every frame without
// allocating.
//
// Node: i32 kind, i32 rightOffset (bytes from this node to its right
// operand; -1 for leaves), f32 constant. A shape term (kind 1) continues
// with its leaf record and valueCount floats.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TimingFunction {
public:
  enum Kind : int32_t { kConstant = 0, kShape = 1, kProduct = 2, kSum = 3, kDifference = 4, kQuotient = 5 };
  enum Flags : uint16_t { kPeriodic = 1, kMasked = 2 };
  enum Shape : int16_t {
    kNull,
    kConstantShape,
    kNoise,
    kLinearSpike,
    kLinearRise,
    kLinearFall,
    kLinearWave,
    kSmoothSpike,
    kSmoothRise,
    kSmoothFall,
    kSmoothWave,
    kFastSpike,
    kFastRise,
    kFastFall,
    kSlowSpike,
    kSlowRise,
    kSlowFall,
    kShapeCount
  };

  static constexpr size_t kHeaderSize = 12;
  static constexpr size_t kLeafSize = 28;
  // Beyond these the expression is refused (it compiles to the constant 0),
  // which keeps parsing linear enough and bounds how deep evaluation nests.
  static constexpr size_t kMaxTextLength = 16384;
  static constexpr int kMaxDepth = 200;

  // Appends the compiled tree of text to stream (callers pass it empty).
  static void Parse(const char* text, std::vector<uint8_t>& stream);
  // Value at time t of the tree rooted at node (the start of a stream).
  static float Evaluate(const uint8_t* node, float t);
  static float Evaluate(const std::vector<uint8_t>& stream, float t) {
    return stream.size() >= kHeaderSize ? Evaluate(stream.data(), t) : 0.0f;
  }
  // Evaluate as built for any processor. Evaluate itself picks, once at
  // start-up, a build that uses the processor's rounding instructions where
  // it has them; the two give the same bits.
  static float EvaluatePortable(const uint8_t* node, float t);
  // Appends the one-line syntax reminder of a shape term.
  static void WriteUsage(std::string& out);

  static const char* GetShapeName(int shape);
  // Draws the NOISE samples (the first Parse does it when start-up did not).
  static void InitNoise();
};
