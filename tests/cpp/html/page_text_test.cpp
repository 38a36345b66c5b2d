// A page kept in pieces answers searches and edits as its joined text does,
// and copies into one buffer as the bytes of that text.
#include "html/page_text.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using zq::html::PageBulk;
using zq::html::PageText;

namespace {

// The page cut at `cuts` (increasing offsets): front, chunks, back. A chunk's
// closing-tag mark is true, or the truth when `exact_marks`.
// Odd pieces are texts, even ones bulks of one or two chunks.
PageText cut(const std::string& page, const std::vector<size_t>& cuts, bool exact_marks) {
  PageText p(page.substr(0, cuts.front()));
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const std::string piece = page.substr(cuts[i], cuts[i + 1] - cuts[i]);
    if (i % 2 == 1) {
      p.append_text(piece);
      continue;
    }
    PageBulk bulk;
    const size_t half = i % 4 == 0 ? piece.size() / 2 : 0;
    for (const std::string& chunk : {piece.substr(0, half), piece.substr(half)}) {
      bulk.chunks.push_back(chunk);
      bulk.closes.push_back(!exact_marks || chunk.find("</") != std::string::npos);
    }
    p.append_bulk(std::move(bulk));
  }
  p.append_text(page.substr(cuts.back()));
  return p;
}

std::string joined(const PageText& p) {
  std::string out(p.size(), '\0');
  p.copy_checking_ascii(out.data());
  return out;
}

}  // namespace

TEST(PageText, EditsGiveTheJoinedPagesBytes) {
  std::mt19937 rng(7);
  const std::string alphabet = "<</>bodyhe\"x";
  const std::vector<std::string_view> needles = {"</body>", "</head>", "<b", "y>", "</", "x", "</body></html>"};
  for (int round = 0; round < 600; ++round) {
    std::string page(rng() % 200, ' ');
    for (char& c : page) c = alphabet[rng() % alphabet.size()];
    if (round % 2 == 0) page.insert(rng() % (page.size() + 1), "</body>");
    std::vector<size_t> cuts;
    const size_t pieces = 1 + rng() % 8;
    for (size_t i = 0; i < pieces; ++i) cuts.push_back(rng() % (page.size() + 1));
    std::sort(cuts.begin(), cuts.end());
    for (std::string_view needle : needles) {
      PageText p = cut(page, cuts, round % 3 != 0);
      std::string expected = page;
      const size_t at = expected.find(needle);
      ASSERT_EQ(p.find(needle), at) << page << " / " << needle;
      if (at != std::string::npos) expected.replace(at, needle.size(), "[edit]");
      ASSERT_EQ(p.replace_first(needle, "[edit]"), at != std::string::npos);
      ASSERT_EQ(p.size(), expected.size());
      ASSERT_EQ(joined(p), expected) << page << " / " << needle;
      ASSERT_EQ(std::move(p).join(), expected);
    }
  }
}

TEST(PageText, PiecesCopyOverThePoolAndTellAscii) {
  // Pieces of several megabytes, some smaller than a block, one empty.
  std::string page;
  for (size_t i = 0; page.size() < (size_t{9} << 20); ++i) page += "<circle cx=\"" + std::to_string(i) + "\"/>";
  const std::vector<size_t> cuts = {100, 100, 3 << 20, (3 << 20) + 5, 8 << 20};
  PageText p = cut(page, cuts, true);
  EXPECT_FALSE(p.in_one_piece());
  // Megabytes of pieces are searched over the pool: the first match wins.
  EXPECT_EQ(p.find("</b>"), std::string::npos);
  EXPECT_EQ(p.find("cx=\"7\""), page.find("cx=\"7\""));
  for (size_t at : {size_t{5} << 20, size_t{1} << 20, size_t{50}}) {
    std::string marked = page;
    marked.replace(at, 4, "</b>");
    EXPECT_EQ(cut(marked, cuts, true).find("</b>"), at);
    EXPECT_EQ(cut(marked, cuts, false).find("</b>"), at);
  }
  std::string out(p.size(), '\0');
  EXPECT_TRUE(p.copy_checking_ascii(out.data()));
  EXPECT_EQ(out, page);
  p.back() += "caf\xc3\xa9";
  out.assign(p.size(), '\0');
  EXPECT_FALSE(p.copy_checking_ascii(out.data()));
  EXPECT_EQ(out, page + "caf\xc3\xa9");
}

TEST(PageText, OnePieceAndTextAtTheEnd) {
  PageText one(std::string("<head></head><body></body>"));
  EXPECT_TRUE(one.in_one_piece());
  EXPECT_TRUE(one.replace_first("</body>", "<p/></body>"));
  EXPECT_EQ(std::move(one).join(), "<head></head><body><p/></body>");
  // Text at the end never goes into a chunk marked free of closing tags.
  PageText p(std::string("a"));
  p.append_bulk({{"b", "c"}, {false, false}});
  p.back() += "</d>";
  p.append_bulk({{"e"}, {true}});
  p.back() += "f";
  EXPECT_EQ(p.find("</"), 3u);
  EXPECT_EQ(std::move(p).join(), "abc</d>ef");
  EXPECT_TRUE(PageText().empty());
  EXPECT_EQ(PageText().find("x"), std::string::npos);
}

// Marks are counted inside each piece, a match cut between two pieces not
// at all, and no further than the bound.
TEST(PageText, CountsWithinPieces) {
  PageText p(std::string("<a data-idx=\"0\"/><b data-"));
  p.append_bulk({{std::string("idx=\"1\"/><c data-idx=\"2\"/>"), std::string(" data-idx=\"3\" data-idx=\"4\"")},
                 {true, false}});
  p.append_text(" data-idx=\"5\"");
  EXPECT_EQ(p.count_within_pieces(" data-idx=\"", 100), 5u);
  EXPECT_EQ(p.count_within_pieces(" data-idx=\"", 3), 3u);
  EXPECT_EQ(p.count_within_pieces(" data-v=\"", 100), 0u);
}
