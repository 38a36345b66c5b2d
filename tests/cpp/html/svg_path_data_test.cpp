#include <gtest/gtest.h>

#include <string>

#include "html/mark_facts.hpp"
#include "html/svg_path_data.hpp"

using namespace zq;

// Outlines of moves, lines and closes come out as relative steps that land
// on exactly the same points; every outline starts again at its absolute point.
TEST(RelativePathData, SamePointsInRelativeSteps) {
  const struct {
    const char* d;
    const char* relative;
  } cases[] = {
      {"M570.0,173.5 L569.4,173.8 L569.1,173.8 Z", "M570 173.5l-.6 .3-.3 0Z"},
      {"M10,10 L20,10 L20,20 Z M-5.25,3 L-5,3.5 Z", "M10 10l10 0 0 10ZM-5.25 3l.25 .5Z"},
      {"M0 0 1.5 2.25 L 3,4", "M0 0l1.5 2.25 1.5 1.75"},
  };
  for (const auto& c : cases) {
    const auto got = html::relative_path_data(c.d);
    ASSERT_TRUE(got) << c.d;
    EXPECT_EQ(*got, c.relative) << c.d;
  }
}

// Anything but plain absolute moves and lines stays as drawn.
TEST(RelativePathData, LeavesOtherPathsAlone) {
  for (const char* d : {"M0,0 C1,1 2,2 3,3", "M0,0 H10", "M1e3,0 L0,0", "M0,0 l1,1", "L1,1", "M0.12345,0 L1,1", ""})
    EXPECT_FALSE(html::relative_path_data(d)) << d;
}

// A page's facts read once: a mark's fact by its card index, the card index
// itself, numbers in their JSON form.
TEST(MarkFactsReader, ReadsAMarksFactByItsCardIndex) {
  const std::string page = "<svg><metadata class=\"zq-facts\">{\"data-v\":[1,2.5],\"data-lbl\":[\"a\",\"b\"],"
                           "\"data-series\":\"idx\"}</metadata><rect data-idx=\"1\"/></svg>";
  const html::MarkFacts facts(page);
  EXPECT_EQ(facts.of("data-v", "1").value_or("-"), "2.5");
  EXPECT_EQ(facts.of("data-lbl", "0").value_or("-"), "a");
  EXPECT_EQ(facts.of("data-series", "7").value_or("-"), "7");
  EXPECT_FALSE(facts.of("data-v", "2"));
  EXPECT_FALSE(facts.of("data-slot", "0"));
  EXPECT_FALSE(facts.of("data-v", std::nullopt));
  EXPECT_FALSE(html::MarkFacts("<svg></svg>").of("data-v", "0"));
}
