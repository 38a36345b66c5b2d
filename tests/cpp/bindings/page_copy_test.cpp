// The pooled page copy gives the bytes of a plain copy and finds a non-ASCII
// byte wherever it sits, in the first block, a middle one or the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/page_copy.hpp"

using zq::text::copy_checking_ascii;

TEST(PageCopy, CopiesAndChecksEveryBlock) {
  struct Case {
    size_t size;
    long high_at;  // -1: all ASCII
  };
  const size_t mb = size_t{1} << 20;
  const std::vector<Case> cases = {
      {0, -1}, {7, -1}, {7, 6}, {100, 0}, {2 * mb, -1}, {2 * mb, long(2 * mb - 1)},
      {5 * mb + 3, -1}, {5 * mb + 3, 0}, {5 * mb + 3, long(3 * mb + 17)}, {5 * mb + 3, long(5 * mb + 2)},
  };
  for (const Case& c : cases) {
    std::string text(c.size, 'a');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('!' + i * 7 % 90);
    if (c.high_at >= 0) text[static_cast<size_t>(c.high_at)] = '\xc3';
    std::string copy(c.size, '\0');
    EXPECT_EQ(copy_checking_ascii(copy.data(), text), c.high_at < 0) << c.size << " " << c.high_at;
    EXPECT_TRUE(copy == text) << c.size << " " << c.high_at;
  }
}

// A page-sized text is copied a wide word at a time with a byte-wise end: a
// high byte is found in either half of a word, in the last whole word and in
// the end, for lengths on and beside the word size.
TEST(PageCopy, FindsAHighByteAtEveryPlaceOfASmallText) {
  for (size_t size : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{127}, size_t{128}, size_t{200}}) {
    std::string text(size, 'a');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('!' + i * 11 % 90);
    std::string copy(size, '\0');
    EXPECT_TRUE(copy_checking_ascii(copy.data(), text)) << size;
    EXPECT_TRUE(copy == text) << size;
    for (size_t at = 0; at < size; ++at) {
      std::string high = text;
      high[at] = static_cast<char>(0x80 | (at & 0x7f));
      std::string out(size, '\0');
      EXPECT_FALSE(copy_checking_ascii(out.data(), high)) << size << " " << at;
      EXPECT_TRUE(out == high) << size << " " << at;
    }
  }
}

// A long text appended at every distance from its source modulo a page,
// the near ones copied from the end down, gives the bytes append gives;
// so do a short text, an empty one and a part of the string itself.
TEST(PageCopy, AppendBytesGivesAppendsBytesAtEveryDistance) {
  std::string source(4096 + 5000, '\0');
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('A' + i * 13 % 57);
  for (size_t length : {size_t{0}, size_t{100}, size_t{2047}, size_t{2048}, size_t{2049}, size_t{5000}}) {
    for (size_t shift = 0; shift < 4096; shift += length > 2048 ? 1 : 61) {
      const std::string_view text(source.data() + shift, length);
      std::string out = "head:";
      out.reserve(64);
      std::string expected = out;
      expected.append(text);
      zq::text::append_bytes(out, text);
      ASSERT_EQ(out, expected) << length << " " << shift;
      zq::text::append_bytes(out, text);  // into room left by the first
      expected.append(text);
      ASSERT_EQ(out, expected) << length << " " << shift;
    }
  }
  std::string self(3000, 'x');
  self[2999] = 'y';
  std::string expected = self + self;
  zq::text::append_bytes(self, self);
  EXPECT_EQ(self, expected);
}
