// What the writer draws for Chart methods that a page's script drew before:
// value labels (their texts in the formats users give, their places by each
// mark's box), rounded bar corners and the in-picture legend, and the
// browser's number texts they are written in.
#include "plot/chart_methods/corner_radius.hpp"
#include "plot/chart_methods/legend.hpp"
#include "plot/chart_methods/script_number_forms.hpp"
#include "plot/chart_methods/value_labels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace zq::plot;

std::string page_of(std::string_view svg) {
  return "<html><head></head><body><div>" + std::string(svg) + "</div></body></html>";
}

TEST(ScriptNumberForms, AsABrowserWritesThem) {
  // String(v): the shortest digits, an exponent from 1e21 and below 1e-6.
  EXPECT_EQ(script_number_text(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(script_number_text(1e21), "1e+21");
  EXPECT_EQ(script_number_text(123456789012345680000.0), "123456789012345680000");
  EXPECT_EQ(script_number_text(0.000001), "0.000001");
  EXPECT_EQ(script_number_text(1.5e-7), "1.5e-7");
  EXPECT_EQ(script_number_text(-0.0), "0");
  EXPECT_EQ(script_number_text(-INFINITY), "-Infinity");
  // toFixed rounds the exact value half up: 2.5 to 3, 1.005 (a little
  // below) to 1.00, 0.125 (exact) to 0.13.
  struct Fixed {
    double v;
    int d;
    const char* text;
  } fixed[] = {{2.5, 0, "3"},          {1.005, 2, "1.00"}, {0.125, 2, "0.13"}, {-0.001, 2, "-0.00"},
               {9.995, 1, "10.0"},     {0.05, 3, "0.050"}, {1e21, 2, "1e+21"}, {3.14159, 2, "3.14"},
               {0.0004, 2, "0.00"},    {0.6, 0, "1"},      {12, 0, "12"}};
  for (const Fixed& c : fixed) EXPECT_EQ(script_to_fixed(c.v, c.d).value(), c.text) << c.v;
  EXPECT_FALSE(script_to_fixed(1, 101));
  EXPECT_EQ(script_to_exponential(12345, 2).value(), "1.23e+4");
  EXPECT_EQ(script_to_exponential(0.00015, 1).value(), "1.5e-4");
  EXPECT_EQ(script_to_exponential(9.96, 1).value(), "1.0e+1");
  EXPECT_EQ(script_to_exponential(0, 2).value(), "0.00e+0");
  EXPECT_EQ(script_to_precision(123.456, 4).value(), "123.5");
  EXPECT_EQ(script_to_precision(0.000123, 2).value(), "0.00012");
  EXPECT_EQ(script_to_precision(1234567, 3).value(), "1.23e+6");
  EXPECT_EQ(script_to_precision(0.0000001234, 2).value(), "1.2e-7");
  EXPECT_FALSE(script_to_precision(1, 0));
}

TEST(ValueLabels, TextsInTheFormatsGiven) {
  struct Case {
    double v;
    std::optional<std::string> format;
    const char* text;
  } cases[] = {{2.0 / 3, std::nullopt, "0.67"}, {0.256, ".1%", "25.6%"}, {3.14159, ".2f", "3.14"},
               {1234567, ".1s", "1.2M"},        {999, ".0s", "999"},    {-2500, ".1s", "-2.5K"},
               {1234.5, ".2e", "1.23e+3"},      {0.5, ".3g", "0.500"},  {3.5, "{:.2f}", "3.5"},
               {3.5, "true", "3.50"}};
  for (const Case& c : cases) EXPECT_EQ(value_label_text(c.v, c.format), c.text) << c.v;
}

TEST(ValueLabels, PlacedByEachMarksBox) {
  const std::string svg =
      "<svg width=\"400\" height=\"300\"><g>"
      "<rect data-idx=\"0\" data-v=\"5\" x=\"10\" y=\"100\" width=\"40\" height=\"100\" fill=\"#1e3a8a\"/>"
      "<rect data-idx=\"1\" data-v=\"2\" x=\"40\" y=\"180\" width=\"40\" height=\"10\" fill=\"#ffffff\"/>"
      "<rect data-idx=\"2\" data-v=\"7\" x=\"60\" y=\"20\" width=\"200\" height=\"10\"/>"
      "</g><circle data-v=\"1.5\" cx=\"300\" cy=\"50\" r=\"4\"/><text data-v=\"9\">t</text>"
      "<rect data-v=\"x\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></svg>";
  const std::string out = draw_value_labels(page_of(svg), ValueLabelSettings{});
  // A bar taller than 1.6 x 11 px: inside, in its middle, in the ink that
  // reads on its fill; a short one above it; one laid across (wider than
  // 1.5 x its height, right of x 50) after its end;
  // any other mark 6 px above its box. A text, or a value that is no
  // number, gets none.
  EXPECT_NE(out.find("<text x=\"30\" y=\"153.66666666666666\" text-anchor=\"middle\" "
                     "font-family=\"system-ui,Arial,sans-serif\" font-size=\"11\" fill=\"#f1f5f9\" "
                     "pointer-events=\"none\" class=\"zq-vt\" data-of=\"0\">5.00</text>"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("<text x=\"60\" y=\"176\" text-anchor=\"middle\""), std::string::npos);
  EXPECT_NE(out.find("<text x=\"266\" y=\"28.666666666666668\" text-anchor=\"start\""), std::string::npos);
  EXPECT_NE(out.find("<text x=\"300\" y=\"40\" text-anchor=\"middle\""), std::string::npos);
  EXPECT_EQ(out.find(">9.00<"), std::string::npos);
  // The bars' labels close their group, the circle's the drawing; each
  // labelled mark is marked so that no script labels it twice.
  EXPECT_LT(out.find(">7.00</text>"), out.find("</g>"));
  EXPECT_LT(out.find("</g>"), out.find(">1.50</text>"));
  EXPECT_NE(out.find("data-v=\"5\" x=\"10\" y=\"100\" width=\"40\" height=\"100\" fill=\"#1e3a8a\" data-zq-text=\"1\"/>"),
            std::string::npos);
  // Done once: a page labelled already gets no second label.
  EXPECT_EQ(draw_value_labels(out, ValueLabelSettings{}), out);
}

TEST(ValueLabels, SettingsAsGiven) {
  ValueLabelSettings s;
  s.position = "outside";
  s.angle = -30;
  s.font_size = 14;
  s.color = "a\"b";
  s.uniform_min = 8;
  s.uniform_mode = "hide";
  s.format = ".2f";
  const std::string out = draw_value_labels(
      page_of("<svg><rect data-v=\"1234.5\" x=\"10\" y=\"100\" width=\"10\" height=\"50\"/></svg>"), s);
  EXPECT_NE(out.find("<text x=\"15\" y=\"96\" text-anchor=\"middle\" font-family=\"system-ui,Arial,sans-serif\" "
                     "font-size=\"14\" fill=\"a&quot;b\" pointer-events=\"none\" class=\"zq-vt\" "
                     "transform=\"rotate(-30 15 96)\" style=\"display:none\">1234.50</text>"),
            std::string::npos)
      << out;
}

TEST(CornerRadius, ANumberOrAShareOfTheSmallerSide) {
  const std::string svg = "<svg><rect data-idx=\"0\" x=\"1\" width=\"20\" height=\"8\" rx=\"2\"/>"
                          "<rect data-idx=\"1\" width=\"4\" height=\"30\"></rect><rect class=\"zq-bg\"/></svg>";
  const std::string px = draw_corner_radius(page_of(svg), "6");
  EXPECT_NE(px.find("<rect data-idx=\"0\" x=\"1\" width=\"20\" height=\"8\" rx=\"6\" ry=\"6\"/>"), std::string::npos) << px;
  EXPECT_NE(px.find("<rect class=\"zq-bg\"/>"), std::string::npos);
  const std::string share = draw_corner_radius(page_of(svg), "50%");
  EXPECT_NE(share.find("height=\"8\" rx=\"4\" ry=\"4\"/>"), std::string::npos) << share;
  EXPECT_NE(share.find("height=\"30\" rx=\"2\" ry=\"2\">"), std::string::npos) << share;
}

TEST(DrawnLegend, BesideThePlot) {
  const std::string svg =
      "<svg width=\"400\" height=\"300\" data-zq=\"40,30,300,200\"><rect data-idx=\"0\" data-lbl=\"north\" "
      "fill=\"#111111\"/><rect data-idx=\"1\" data-lbl=\"south\" stroke=\"#222222\"/>"
      "<rect data-idx=\"2\" data-lbl=\"north\"/></svg>";
  const std::string top = draw_legend(page_of(svg), "top");
  // 42 px taller, the drawing moved down; one entry a category, in order.
  EXPECT_NE(top.find("<svg width=\"400\" height=\"342\" data-zq=\"40,30,300,200\" viewBox=\"0 0 400 342\">"
                     "<g transform=\"translate(0,42)\">"),
            std::string::npos)
      << top;
  EXPECT_NE(top.find("<g data-leg-se=\"north\" data-leg-by=\"label\" style=\"cursor: pointer;\"><rect x=\"40\" y=\"20\" "
                     "width=\"10\" height=\"10\" rx=\"2\" fill=\"#111111\" class=\"zq-leg-sw\"/><text x=\"54\" y=\"29\""),
            std::string::npos)
      << top;
  EXPECT_NE(top.find("<g data-leg-se=\"south\" data-leg-by=\"label\" style=\"cursor: pointer;\"><rect x=\"104\""),
            std::string::npos);
  EXPECT_NE(top.find("fill=\"#222222\""), std::string::npos);
  // On the right: wider by the longest entry (at least 70 px; "north": 5 x 8 + 44).
  const std::string right = draw_legend(page_of(svg), "sideways");
  EXPECT_NE(right.find("<svg width=\"484\" height=\"300\" data-zq=\"40,30,300,200\" viewBox=\"0 0 484 300\"><g>"),
            std::string::npos)
      << right;
  // The page's own entries are the legend's, and hide.
  const std::string entries =
      "<svg width=\"400\" height=\"300\"><g data-legend=\"1\" data-series=\"3\"><rect fill=\"#abcdef\"/>"
      "<text>Revenue &amp; cost</text></g></svg>";
  const std::string own = draw_legend(page_of(entries), "right");
  EXPECT_NE(own.find("<g data-legend=\"1\" data-series=\"3\" style=\"display: none;\">"), std::string::npos) << own;
  EXPECT_NE(own.find("<g data-leg-se=\"3\" style=\"cursor: pointer;\">"), std::string::npos) << own;
  EXPECT_NE(own.find(">Revenue &amp; cost</text>"), std::string::npos);
  EXPECT_NE(own.find("<svg width=\"556\""), std::string::npos) << own;  // 14 characters x 8 + 44
  // Nothing to name: the page as it was.
  EXPECT_EQ(draw_legend(page_of("<svg><rect/></svg>"), "top"), page_of("<svg><rect/></svg>"));
}

}  // namespace
