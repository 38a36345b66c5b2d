#include "html/find_text.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

using zq::html::find_text;

TEST(FindText, AgreesWithFindOnMarkup) {
  std::mt19937 rng(11);
  const std::string alphabet = "<</>bodyx \"";
  for (int round = 0; round < 400; ++round) {
    std::string page(rng() % 300, ' ');
    for (char& c : page) c = alphabet[rng() % alphabet.size()];
    if (round % 3 == 0) page.insert(rng() % (page.size() + 1), "</body>");
    for (std::string_view needle : {"</body>", "</head>", "<b", "", "</bod", "y>"})
      ASSERT_EQ(find_text(page, needle), std::string_view(page).find(needle)) << page << " / " << needle;
  }
  EXPECT_EQ(find_text("</body", "</body>"), std::string::npos);
  const std::string tail = std::string(64, '<') + "</body>";
  EXPECT_EQ(find_text(tail, "</body>"), 64u);
}
