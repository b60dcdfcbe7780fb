#pragma once
// Small scalar helpers that sit beside the math value types.

// True when v lies between a and b inclusive, whichever of them is larger.
inline bool IsBetween(float v, float a, float b) { return a <= b ? (v >= a && v <= b) : (v >= b && v <= a); }

// Wraps v periodically into [lo, hi]: below lo it is raised, at or above hi
// lowered, by whole periods (hi − lo). A flat range gives lo; an inverted one returns v.
float WrapToRange(float v, float lo, float hi);

// FindSubstringNoCase lives with the command-line parser (core/app/CommandLine.h).
