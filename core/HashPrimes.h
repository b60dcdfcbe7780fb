#pragma once
// Bucket counts of the engine's chained hash tables: a fixed list of primes,
// each about twice the one before, so a growing table rehashes rarely.
#include <cstdint>

// Smallest listed prime not below n (the largest listed when n is larger).
uint32_t HashPrimeNotBelow(uint64_t n);
