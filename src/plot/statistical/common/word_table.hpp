// Style and shape words: a constexpr table of exact words and the one lookup
// every family uses (whole word, byte for byte, letter case significant).
#pragma once
#include <string_view>

namespace zq::plot {

template <class T>
struct WordEntry {
  std::string_view word;
  T value;
};

// The value of `word` in a table (array) of WordEntry<T>, else the fallback.
template <class Table, class T>
constexpr T lookup_word(const Table& table, std::string_view word, T fallback) {
  for (const WordEntry<T>& e : table)
    if (e.word == word) return e.value;
  return fallback;
}

}  // namespace zq::plot
