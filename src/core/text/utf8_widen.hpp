// Decoding a page's UTF-8 into fixed-width code units, for a page that is
// mostly ASCII with a few other characters (a dash, an accented label).
//
// Two passes: the first checks the text and finds how many characters it
// holds and the largest, so that the string can be made at its final width;
// the second writes them, ASCII runs sixteen bytes a turn.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zq::text {

struct Utf8Extent {
  bool valid = false;     // strict UTF-8: no overlong forms, surrogates or values above U+10FFFF
  size_t characters = 0;  // code points
  uint32_t largest = 0;   // the largest code point (0 for an empty text)
};

Utf8Extent utf8_extent(std::string_view text);

// Writes the code points of `text` (valid UTF-8, as utf8_extent found it)
// to `dst` as units of 1, 2 or 4 bytes (`unit_bytes`), wide enough for the
// largest.
void utf8_widen(std::string_view text, void* dst, int unit_bytes);

}  // namespace zq::text
