// A fixed-size bit set: ceil(n / 64) words, all ones at the start. Bits from
// n to the end of the last word read as set; past the last word nothing
// does, and writes there are ignored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zq {

class BitSet {
 public:
  BitSet() = default;
  explicit BitSet(size_t bits) : words_((bits + 63) / 64, ~uint64_t{0}), bits_(bits) {}

  size_t bit_count() const { return bits_; }
  const std::vector<uint64_t>& words() const { return words_; }
  bool in_words(size_t i) const { return i / 64 < words_.size(); }
  bool get(size_t i) const { return in_words(i) && ((words_[i / 64] >> (i % 64)) & 1u) != 0; }
  void set(size_t i, bool on) {
    if (!in_words(i)) return;
    uint64_t mask = uint64_t{1} << (i % 64);
    if (on) words_[i / 64] |= mask; else words_[i / 64] &= ~mask;
  }
  void flip(size_t i) { set(i, !get(i)); }
  void set_all() { for (auto& w : words_) w = ~uint64_t{0}; }
  void clear_all() { for (auto& w : words_) w = 0; }

 private:
  std::vector<uint64_t> words_;
  size_t bits_ = 0;
};

}  // namespace zq
