/*
 * Measures a UTF-8 text, then writes its code points as units of one width. The measuring pass
 * checks each sequence and finds the count and the largest code point; the writing pass walks the
 * text the same way with the same decoder but tests nothing. It must run only on text the first
 * pass found valid: a failed decode has length 0, and the writing loop would stay at that byte.
 */
#include "core/text/utf8_widen.hpp"

#include <cstring>

namespace zq::text {

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Both halves are OR-ed so that one test of the top bits covers all sixteen bytes; memcpy allows
// any alignment.
bool ascii16(const unsigned char* p) {
  uint64_t a, b;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + 8, 8);
  return ((a | b) & kHighBits) == 0;
}

// The code point at s[i] (not ASCII) and its length in bytes; length 0 for
// an invalid sequence.
uint32_t decode_at(const unsigned char* s, size_t n, size_t i, size_t& len) {
  const unsigned char c = s[i];
  auto cont = [&](size_t k) { return i + k < n && (s[i + k] & 0xC0) == 0x80; };
  len = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    if (!cont(1)) return 0;
    len = 2;
    return (uint32_t{c} & 0x1F) << 6 | (s[i + 1] & 0x3F);
  }
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    const uint32_t cp = (uint32_t{c} & 0x0F) << 12 | uint32_t{s[i + 1] & 0x3Fu} << 6 | (s[i + 2] & 0x3F);
    // Starting at C2 already rules out overlong pairs, but longer forms need this test of the
    // value: E0 80 80 decodes to 0.
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    len = 3;
    return cp;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    const uint32_t cp = (uint32_t{c} & 0x07) << 18 | uint32_t{s[i + 1] & 0x3Fu} << 12 |
                        uint32_t{s[i + 2] & 0x3Fu} << 6 | (s[i + 3] & 0x3F);
    if (cp < 0x10000 || cp > 0x10FFFF) return 0;
    len = 4;
    return cp;
  }
  return 0;
}

template <class Unit>
void widen(const unsigned char* s, size_t n, Unit* d) {
  size_t i = 0;
  while (i < n) {
    if (i + 16 <= n && ascii16(s + i)) {
      for (size_t k = 0; k < 16; ++k) d[k] = static_cast<Unit>(s[i + k]);
      d += 16;
      i += 16;
    } else if (s[i] < 0x80) {
      *d++ = static_cast<Unit>(s[i++]);
    } else {
      size_t len = 0;
      *d++ = static_cast<Unit>(decode_at(s, n, i, len));
      i += len;
    }
  }
}

}  // namespace

Utf8Extent utf8_extent(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  Utf8Extent e;
  size_t i = 0, multi_bytes = 0, multi = 0;
  uint32_t largest = 0;
  while (i < n) {
    if (i + 16 <= n && ascii16(s + i)) {
      i += 16;
    } else if (s[i] < 0x80) {
      largest = largest < s[i] ? s[i] : largest;
      ++i;
    } else {
      size_t len = 0;
      const uint32_t cp = decode_at(s, n, i, len);
      if (len == 0) return e;
      largest = largest < cp ? cp : largest;
      multi_bytes += len;
      ++multi;
      i += len;
    }
  }
  // ASCII runs skipped sixteen at a time only matter for the largest when
  // nothing else is above them.
  if (largest < 0x80 && n > 0) {
    largest = 0;
    for (size_t k = 0; k < n; ++k) largest = largest < s[k] ? s[k] : largest;
  }
  e.valid = true;
  // Each multi-byte sequence counts once, not by its bytes: two letters around a three-byte dash
  // are 5 bytes, so 5 - 3 + 1 = 3 characters.
  e.characters = n - multi_bytes + multi;
  e.largest = largest;
  return e;
}

void utf8_widen(std::string_view text, void* dst, int unit_bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  if (unit_bytes == 1) widen(s, text.size(), static_cast<uint8_t*>(dst));
  else if (unit_bytes == 2) widen(s, text.size(), static_cast<uint16_t*>(dst));
  else widen(s, text.size(), static_cast<uint32_t*>(dst));
}

}  // namespace zq::text
