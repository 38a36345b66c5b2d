/*
 * Checks UTF-8 by decoding each sequence and testing the decoded value, and repairs text by
 * copying its valid sequences and putting U+FFFD for each byte that starts none. The repair puts
 * slices of one to four bytes to the same check, so both agree on what is valid.
 */
#include "core/text/utf8.hpp"

#include <cstdint>

namespace zq::text {

bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    unsigned c = *p++;
    if (c < 0x80) continue;
    int extra;
    uint32_t cp;
    if ((c >> 5) == 6) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c >> 4) == 14) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c >> 3) == 30) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (end - p < extra) return false;
    for (int i = 0; i < extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    // Overlong forms show in the value: C0 80 decodes to 0, below the 0x80 a two-byte sequence
    // must reach.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
  }
  return true;
}

std::string utf8_lossy(std::string_view text) {
  if (is_valid_utf8(text)) return std::string(text);
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // The longest valid sequence starting here, else one replacement for one byte.
    size_t len = 0;
    // The first n that passes is one whole character, since a cut sequence is invalid.
    for (size_t n = 1; n <= 4 && i + n <= text.size(); ++n)
      if (is_valid_utf8(text.substr(i, n))) {
        len = n;
        break;
      }
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text.substr(i, len));
      i += len;
    }
  }
  return out;
}

}  // namespace zq::text
