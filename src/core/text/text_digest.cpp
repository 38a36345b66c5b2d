/*
 * Reduces a text to two 64-bit words, each stepped over eight bytes at a time by its own mix, then
 * finished with the tail and the length.
 */
#include "core/text/text_digest.hpp"

#include <cstring>

namespace zq::text {

namespace {

uint64_t mixed(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

}  // namespace

TextDigest text_digest(std::string_view text) {
  TextDigest d{0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full};
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    d.a = (d.a ^ w) * 0x100000001b3ull;
    d.a ^= d.a >> 29;
    d.b = (d.b + w) * 0x87c37b91114253d5ull;
    d.b = (d.b << 31) | (d.b >> 33);
  }
  // Unused tail bytes stay zero, so only the length mixed in below separates "a" from "a" followed
  // by a zero byte.
  uint64_t tail = 0;
  std::memcpy(&tail, text.data() + i, text.size() - i);
  d.a = mixed(d.a ^ tail ^ text.size());
  d.b = mixed(d.b + tail + (uint64_t{text.size()} << 1));
  return d;
}

}  // namespace zq::text
