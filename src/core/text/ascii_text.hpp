// Word comparisons that ignore ASCII letter case only (other bytes, UTF-8
// included, compare exactly).
#pragma once
#include <string_view>

namespace zq::text {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `text` equals `lower_word` (given in lower case) up to ASCII case.
constexpr bool ascii_iequals(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (ascii_lower(text[i]) != lower_word[i]) return false;
  return true;
}

}  // namespace zq::text
