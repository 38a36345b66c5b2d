#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/json/value.hpp"
#include "html/escape.hpp"
#include "html/mark_facts.hpp"
#include "plot/statistical/common/mark_facts.hpp"

using namespace zq;

// A text in the facts reads back as itself from the JSON, and never leaves
// an XML reader a reference or a tag to see.
TEST(MarkFacts, TextsStandInXmlAndReadBack) {
  for (const std::string text : {"plain", "a&b", "<script>", "q\"uote\\", "line\nbreak", "\xE2\x80\x94 dash &amp;",
                                 "a]]>b", "\x0b\x1b end", "x\xEF\xBF\xBEy\xEF\xBF\xBF\xEF\xBC\xA1"}) {
    std::string out;
    html::append_fact_text(out, text);
    EXPECT_EQ(out.find_first_of("&<>"), std::string::npos) << out;
    EXPECT_EQ(html::xml_allowed_text(out), out);
    EXPECT_EQ(json::parse(out).as_string(), text);
  }
}

TEST(MarkFacts, ColumnsAreWrittenOnceAndReadBackByName) {
  const std::vector<double> values = {3, 1.5, -0.25, 1e-7};
  const std::vector<std::string> labels = {"a", "b&<c", "", "d"};
  plot::MarkFactColumns c;
  c.marks = values.size();
  c.value = [&](std::string& s, size_t i) { plot::push_fact_value(s, values[i], false); };
  c.label = [&](std::string& s, size_t i) { html::append_fact_text(s, labels[i]); };
  std::string svg = "<svg><rect data-idx=\"0\"/>";
  plot::svg_write_mark_facts(svg, c);
  svg += "</svg>";
  EXPECT_EQ(html::mark_facts_text("<p>" + svg),
            R"({"data-v":[3,1.5,-0.25,1e-7],"data-lbl":["a","b\u0026\u003cc","","d"],"data-series":"idx",)"
            R"("data-slot":"idx"})");
  EXPECT_EQ(html::mark_fact_texts(svg, "data-lbl"), labels);
  // A fact the page does not state as texts, and a page without facts.
  EXPECT_FALSE(html::mark_fact_texts(svg, "data-series"));
  EXPECT_FALSE(html::mark_fact_texts("<svg><rect data-lbl=\"a\"/></svg>", "data-lbl"));
  // Facts after the first SVG belong to another picture.
  EXPECT_FALSE(html::mark_fact_texts("<svg></svg><svg>" + svg.substr(5), "data-lbl"));
  EXPECT_EQ(html::without_mark_facts(svg), "<svg><rect data-idx=\"0\"/></svg>");
}

// A value as a fact: the mark's data value, its fraction's trailing zeros
// left out; the two-decimal rounding of a family's own axis stays.
TEST(MarkFacts, ValuesKeepTheirDataText) {
  auto text = [](double v, bool kept) {
    std::string s;
    plot::push_fact_value(s, v, kept);
    return s;
  };
  EXPECT_EQ(text(2.0, false), "2");
  EXPECT_EQ(text(3.5, false), "3.5");
  EXPECT_EQ(text(1001.25, false), "1001.25");
  EXPECT_EQ(text(3.14159, false), "3.14159");
  EXPECT_EQ(text(3.14159, true), "3.14");
  EXPECT_EQ(text(2e-6, true), "2e-6");
  EXPECT_EQ(text(1e18, false), "1e18");
}
