/*
 * Checks the helpers that examine a finished page as plain text: cutting out the drawing, encoding
 * bytes as base64, comparing two drawings and counting elements. They search for tag text instead
 * of parsing markup, which explains the results for nested, unclosed and quoted tags.
 */
#include "html/page_inspection.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace zq::charts;

TEST(ExtractSvgRun, Cases) {
  EXPECT_EQ(extract_svg_run("a<svg x>1</svg>b</svg>"), "<svg x>1</svg>");
  EXPECT_EQ(extract_svg_run("<svg><svg>in</svg>out</svg>"), "<svg><svg>in</svg>");  // inner close ends the cut
  EXPECT_EQ(extract_svg_run("no svg here"), "");
  EXPECT_EQ(extract_svg_run("<svg but never closed"), "");
  EXPECT_EQ(extract_svg_run("</svg><svg>"), "");  // a close before the open does not count
}

// One leftover byte gives two padding signs and two leftover bytes give one. The last case has
// bytes above 127, which must be handled as unsigned to reach "//79".
TEST(Base64, StandardAlphabetAndPadding) {
  EXPECT_EQ(base64_encode(""), "");
  EXPECT_EQ(base64_encode("f"), "Zg==");
  EXPECT_EQ(base64_encode("fo"), "Zm8=");
  EXPECT_EQ(base64_encode("foo"), "Zm9v");
  EXPECT_EQ(base64_encode("<svg></svg>"), "PHN2Zz48L3N2Zz4=");
  EXPECT_EQ(base64_encode("\xff\xfe\xfd"), "//79");
}

TEST(CompareSvgRuns, Similarity) {
  SvgDiff same = compare_svg_runs("<title>A</title><svg>1</svg><script>x</script>", "<svg>1</svg>");
  EXPECT_TRUE(same.identical);
  EXPECT_EQ(same.common_prefix, 12u);
  EXPECT_EQ(same.similarity, 1.0);

  // Without a drawing both runs are empty, which counts as identical; similarity is 1 rather than
  // a division by zero.
  SvgDiff none = compare_svg_runs("plain", "text");
  EXPECT_TRUE(none.identical);
  EXPECT_EQ(none.similarity, 1.0);
  EXPECT_EQ(none.size_a + none.size_b + none.common_prefix, 0u);

  // 100 bytes against 400 bytes, agreeing on the first 50.
  std::string a = "<svg" + std::string(90, 'a') + "</svg>";
  std::string b = "<svg" + std::string(46, 'a') + std::string(344, 'b') + "</svg>";
  ASSERT_EQ(a.size(), 100u);
  ASSERT_EQ(b.size(), 400u);
  // Similarity is the common prefix over the longer run, 50 / 400 = 0.125. The shared closing tag
  // at the end adds nothing.
  SvgDiff d = compare_svg_runs(a, b);
  EXPECT_FALSE(d.identical);
  EXPECT_EQ(d.common_prefix, 50u);
  EXPECT_EQ(d.similarity, 0.125);

  SvgDiff one = compare_svg_runs("x", "<svg" + std::string(190, 'q') + "</svg>");
  EXPECT_FALSE(one.identical);
  EXPECT_EQ(one.similarity, 0.0);
  EXPECT_EQ(one.size_b, 200u);
}

TEST(CountPageElements, CountsEverywhereInThePage) {
  // The quoted '<rect' in the script is counted too, hence two rects.
  PageCounts c = count_page_elements("<svg><rect/><path/><circle/></svg><script>'<rect'</script>");
  EXPECT_EQ(c.rects, 2u);
  EXPECT_EQ(c.paths, 1u);
  EXPECT_EQ(c.circles, 1u);
  EXPECT_TRUE(c.has_svg);
  PageCounts open = count_page_elements("<svg");
  EXPECT_TRUE(open.has_svg);
  EXPECT_EQ(count_page_elements("").size, 0u);
}
