// Unicode facts the text-measuring and name-matching code needs: scalar
// iteration over UTF-8, the Uppercase property, the width classes and full
// case mapping.
// Backed by ICU; malformed UTF-8 reads as U+FFFD, one byte at a time.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zq::text {

inline constexpr char32_t replacement_character = 0xFFFD;

// Decodes the scalar starting at text[pos] and moves pos past it. A byte
// that does not start a well-formed sequence (overlong forms, surrogates,
// values past U+10FFFF, cut sequences) yields U+FFFD and advances one byte.
// Requires pos < text.size().
char32_t next_scalar(std::string_view text, std::size_t& pos);

// Calls f(char32_t) for every scalar of `text`, in order.
template <class F>
void for_each_scalar(std::string_view text, F&& f) {
  std::size_t pos = 0;
  while (pos < text.size()) f(next_scalar(text, pos));
}

// Number of scalars in `text` (each malformed byte counts one).
std::size_t scalar_count(std::string_view text);

// The Unicode Uppercase property (Lu, Other_Uppercase): A-Z, É, Ω, А, Ⓐ ...
bool is_uppercase(char32_t c);

// East Asian Width Wide or Fullwidth (CJK ideographs, kana, Hangul, fullwidth
// forms): drawn about one em wide.
bool is_wide(char32_t c);

// Drawn with no advance of its own: combining marks (Mn, Me) and format
// characters (Cf), such as Arabic vowel signs and joiners.
bool is_zero_width(char32_t c);

// The longest prefix of `text` of at most `max_bytes` bytes that ends at a
// grapheme cluster boundary (an emoji ZWJ sequence, a letter with its
// combining marks, a flag or CR LF is never split), in bytes.
std::size_t grapheme_cut(std::string_view text, std::size_t max_bytes);

// Whether the last character of `text` with a strong direction is
// right-to-left (Hebrew, Arabic ...): an ellipsis after it needs a
// right-to-left mark to stand at the text's end as read.
bool ends_right_to_left(std::string_view text);

// Full case mapping of a whole string (one scalar may map to several:
// "ß" upper-cases to "SS"), language-neutral. Malformed bytes become U+FFFD.
std::string to_upper_full(std::string_view text);
std::string to_lower_full(std::string_view text);

}  // namespace zq::text
