#include "html/find_text.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

using zq::html::find_text;
using zq::html::find_text_here;

TEST(FindText, AgreesWithFindOnMarkup) {
  std::mt19937 rng(11);
  const std::string alphabet = "<</>bodyx \"";
  for (int round = 0; round < 400; ++round) {
    std::string page(rng() % 300, ' ');
    for (char& c : page) c = alphabet[rng() % alphabet.size()];
    if (round % 3 == 0) page.insert(rng() % (page.size() + 1), "</body>");
    for (std::string_view needle : {"</body>", "</head>", "<b", "", "</bod", "y>", "</", "<"}) {
      ASSERT_EQ(find_text(page, needle), std::string_view(page).find(needle)) << page << " / " << needle;
      ASSERT_EQ(find_text_here(page, needle), std::string_view(page).find(needle)) << page << " / " << needle;
    }
  }
  EXPECT_EQ(find_text("</body", "</body>"), std::string::npos);
  const std::string tail = std::string(64, '<') + "</body>";
  EXPECT_EQ(find_text(tail, "</body>"), 64u);
}

// Pages of megabytes are searched in blocks over the pool: a match is found
// wherever it falls, across a block edge included, and the first one wins.
TEST(FindText, LargePagesAgreeWithFind) {
  const size_t mb = size_t{1} << 20;
  std::string page(5 * mb + 11, '<');
  for (size_t i = 0; i < page.size(); i += 7) page[i] = 'b';
  const std::string_view needle = "</body>";
  EXPECT_EQ(find_text(page, needle), std::string::npos);
  for (size_t at : {size_t{0}, mb - 3, mb, 2 * mb - 6, 4 * mb + 1, page.size() - needle.size()}) {
    std::string p = page;
    p.replace(at, needle.size(), needle);
    ASSERT_EQ(find_text(p, needle), at) << at;
    if (at + 2 * mb + needle.size() <= p.size()) {
      p.replace(at + 2 * mb, needle.size(), needle);  // a later match changes nothing
      ASSERT_EQ(find_text(p, needle), at) << at;
    }
  }
}

// A match at every place of a few 64-byte turns, after near misses that
// share its first bytes, is found where find finds it.
TEST(FindText, FindsAMatchAtEveryPlaceAfterNearMisses) {
  const std::string decoys = "</bod></bo<//body></b</body <body>";
  for (std::string_view needle : {"</body>", "</"}) {
    for (size_t at = 0; at + needle.size() <= 260; ++at) {
      std::string page(260, 'x');
      for (size_t i = 0; i < at; ++i) page[i] = decoys[i % decoys.size()];
      page.replace(at, needle.size(), needle);
      ASSERT_EQ(find_text_here(page, needle), std::string_view(page).find(needle)) << needle << " " << at;
    }
  }
}

namespace {

// Matches counted as repeated finds from each match's end count them.
size_t count_by_find(std::string_view page, std::string_view needle, size_t most) {
  size_t n = 0;
  for (size_t at = page.find(needle); at != std::string_view::npos && n < most;
       at = page.find(needle, at + needle.size()))
    ++n;
  return n;
}

}  // namespace

// Markup made of a needle's pieces and near misses (other data attributes,
// self-overlapping runs), of every length around the 32- and 64-byte turns:
// the count agrees with repeated finds, for any bound.
TEST(CountText, AgreesWithRepeatedFinds) {
  std::mt19937 rng(5);
  const std::string_view parts[] = {" data-idx=\"", " data-lbl=\"", " data-", "idx=\"", "\"", " ", "-", "x", "a",
                                    "aa", "<rect", "</g>", "7"};
  const std::string_view needles[] = {" data-idx=\"", "aa", "aaa", "</", " data-idx=\"1\" data-v=\"", "x"};
  for (int round = 0; round < 600; ++round) {
    std::string page;
    const size_t pieces = rng() % 60;
    for (size_t i = 0; i < pieces; ++i) page += parts[rng() % std::size(parts)];
    for (std::string_view needle : needles) {
      for (size_t most : {size_t{0}, size_t{1}, size_t{3}, page.size() + 1}) {
        ASSERT_EQ(zq::html::count_text(page, needle, most), count_by_find(page, needle, most))
            << page << " / " << needle << " / " << most;
      }
    }
  }
}

// A count stops at its bound, wherever the matches stand in a long page.
TEST(CountText, StopsAtItsBound) {
  std::string page;
  for (int i = 0; i < 5000; ++i) page += "<rect data-idx=\"" + std::to_string(i) + "\" data-lbl=\"x\"/>";
  EXPECT_EQ(zq::html::count_text(page, " data-idx=\"", 5001), 5000u);
  EXPECT_EQ(zq::html::count_text(page, " data-idx=\"", 2501), 2501u);
  EXPECT_EQ(zq::html::count_text(page, " data-lbl=\"", 100000), 5000u);
  EXPECT_EQ(zq::html::count_text(page, " data-v=\"", 10), 0u);
  EXPECT_EQ(zq::html::count_text(page, "", 10), 0u);
}
