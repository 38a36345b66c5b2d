// The seeded generator steps of the ML half. Each generator starts from a
// fixed constant, so equal inputs give equal results on every run.
#pragma once

#include <cstdint>

namespace zq::ml::linalg {

// SplitMix64 mixing whose last output is the next state (not a counter).
inline std::uint64_t splitmix_step(std::uint64_t& state) {
  std::uint64_t t = state + 0x9E3779B97F4A7C15ULL;
  t = (t ^ (t >> 30)) * 0xBF58476D1CE4E5B9ULL;
  t = (t ^ (t >> 27)) * 0x94D049BB133111EBULL;
  t = t ^ (t >> 31);
  state = t;
  return t;
}

// 64-bit xorshift with shifts 13, 7, 17.
inline std::uint64_t xorshift_step(std::uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

}  // namespace zq::ml::linalg
