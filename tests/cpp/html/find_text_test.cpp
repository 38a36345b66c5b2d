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
