/*
 * Checks the chart page builders by comparing their returned text with expected bytes. Hover cards
 * are compared as whole JSON strings, and one bar page is compared in full. The other bar tests
 * cut the page with svg_of or state_of and look at the drawing or the embedded state on its own.
 * Input that cannot be read gives an empty answer here, "[]" for cards and "" for charts, rather
 * than an exception.
 */
#include "bindings/commands/charts/chart3d_commands.hpp"
#include "bindings/commands/charts/cluster_charts.hpp"
#include "bindings/commands/charts/fast_html_chart.hpp"
#include "bindings/commands/charts/heatmap_command.hpp"
#include "bindings/commands/charts/hover_json_command.hpp"
#include "bindings/commands/charts/slope_dumbbell_commands.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

using namespace zq::charts;

// The labels decide how many cards come out: a missing or null image leaves the key off, and
// description rows past the last label are dropped. A pair needs two entries, so ["only"] vanishes
// and ["k","v","extra"] loses its third. The bare array form is read as labels, images,
// descriptions. A repeated key or a label that is not a string rejects the whole input.
TEST(HoverJson, Cards) {
  struct Case {
    const char* input;
    const char* answer;
  } cases[] = {
      {R"({"labels":["A","B"],"images":["x",null],"descriptions":[[["k","v"]],[]]})",
       R"([{"title":"A","kv":[["k","v"]],"image":"x"},{"title":"B","kv":[]}])"},
      {R"({"labels":["A"]})", R"([{"title":"A","kv":[]}])"},
      {R"({"labels":["A"],"images":null,"descriptions":null})", R"([{"title":"A","kv":[]}])"},
      {R"([["A","B","C"],["i"],null])", R"([{"title":"A","kv":[],"image":"i"},{"title":"B","kv":[]},{"title":"C","kv":[]}])"},
      {R"({"labels":["A"],"descriptions":[[["only"],["k","v","extra"]],[["ignored","row"]]]})",
       R"([{"title":"A","kv":[["k","v"]]}])"},
      {R"({"labels":["q\"b\\n\n"]})", R"([{"title":"q\"b\\n\n","kv":[]}])"},
      {R"({"labels":[]})", "[]"},
      {R"({"images":["x"]})", "[]"},
      {"not json", "[]"},
      {R"({"labels":["A"],"labels":["B"]})", "[]"},
      {R"({"labels":[1]})", "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(build_hover_json_impl(c.input), c.answer) << c.input;
}

namespace {
using Labels = std::vector<std::string>;
using Values = std::vector<double>;
// Cuts from the first opening tag through the first closing one; the 6 is the length of "</svg>".
// The page must contain a drawing, since substr throws when the start is not found.
std::string svg_of(const std::string& page) {
  const size_t a = page.find("<svg"), b = page.find("</svg>");
  return page.substr(a, b + 6 - a);
}
// Reads up to the first "</script>" after the key, so a label containing that text must be escaped
// in the page or the cut would end early.
std::string state_of(const std::string& page) {
  const std::string key = "window.__ZAVAROZA_STATE__=";
  const size_t a = page.find(key) + key.size();
  return page.substr(a, page.find("</script>", a) - a);
}
}  // namespace

// The largest value fills the 500 pixels between y 50 and y 550, so 1 out of 2 gives height 250 at
// y 300. The second of two bars has the colour that the third of four has below, so colour follows
// the bar's share of the count, not its index.
TEST(FastHtmlChart, TwoBarPageByteForByte) {
  EXPECT_EQ(build_html_chart_impl(R"({"title":"T","labels":["a","b"],"values":[1,2]})"),
            "<!DOCTYPE html><html><head><meta charset=UTF-8><title>T</title><style>*{margin:0;padding:0;"
            "box-sizing:border-box}body{background:#f5f5f5;font:12px sans-serif}.chart-container{width:100%;"
            "height:100vh;display:flex;align-items:center;justify-content:center;background:#fff;position:relative;"
            "overflow:hidden}svg{width:90%;height:90%;max-width:1200px;max-height:600px;display:block}</style>"
            "</head><body><div class=chart-container><svg viewBox=\"0 0 1200 600\" "
            "xmlns=\"http://www.w3.org/2000/svg\"><rect class=\"zq-bg\" width=\"1200\" height=\"600\"/>"
            "<rect x=\"0\" y=\"300\" width=\"600\" height=\"250\" fill=\"#6464c8\"/>"
            "<rect x=\"600\" y=\"50\" width=\"600\" height=\"500\" fill=\"#be91d7\"/></svg></div><script>"
            "window.__ZAVAROZA_STATE__={\"l\":[\"a\",\"b\"],\"v\":[1,2]}</script></body></html>");
}

TEST(FastHtmlChart, Geometry) {
  const std::string four = svg_of(fast_chart_page("", Labels{"a", "b", "c", "d"}, Values{1, 1, 1, 1}));
  for (const char* fill : {"#6464c8", "#917aeb", "#be91d7", "#eba7fa"})
    EXPECT_NE(four.find(std::string("fill=\"") + fill), std::string::npos) << fill;

  // 1200 / 7 is 171.43, and positions are cut to whole pixels after multiplying: bar 2 starts at
  // 342.86, written 342. Adding up the cut width of 171 instead would put the last bar at 1026,
  // not 1028.
  const std::string seven = svg_of(fast_chart_page("", std::vector<std::string>(7, "l"), std::vector<double>(7, 3)));
  for (const char* x : {"0", "171", "342", "514", "685", "857", "1028"})
    EXPECT_NE(seven.find(std::string("<rect x=\"") + x + "\" y=\"50\" width=\"171\" height=\"500\""),
              std::string::npos)
        << x;

  // The scale does not shrink below 1: 0.2 draws 100 of the 500 pixels and 0.5 draws 250, so
  // neither fills the height.
  const std::string small = svg_of(fast_chart_page("", Labels{"a", "b"}, Values{0.2, 0.5}));
  EXPECT_NE(small.find("y=\"450\" width=\"600\" height=\"100\""), std::string::npos);
  EXPECT_NE(small.find("y=\"300\" width=\"600\" height=\"250\""), std::string::npos);

  const std::string odd = svg_of(fast_chart_page("", Labels{"a", "b", "c"}, Values{NAN, -1, -1e300}));
  // All negative: the zero line is the picture's top bar line (y 50), the
  // bars hang from it inside the picture, -1 a pixel beside -1e300, and
  // the NaN keeps its slot with no bar.
  EXPECT_NE(odd.find("<rect x=\"0\" y=\"50\" width=\"400\" height=\"0\""), std::string::npos);
  EXPECT_NE(odd.find("<rect x=\"400\" y=\"50\" width=\"400\" height=\"1\""), std::string::npos);
  EXPECT_NE(odd.find("<rect x=\"800\" y=\"50\" width=\"400\" height=\"500\""), std::string::npos);

  // With more bars than pixels, 1200 / 1201 is cut to a width of 0, and the page is still built.
  const std::string many = svg_of(fast_chart_page("", std::vector<std::string>(1201, "l"), std::vector<double>(1201, 1)));
  EXPECT_NE(many.find("width=\"0\""), std::string::npos);
}

// Python builders refuse a call that draws nothing; the JSON commands that C
// hosts call keep answering the empty text.
TEST(ChartCommands, NothingToDrawIsTheEmptyText) {
  // Readable JSON that lacks the data these four commands draw from.
  constexpr const char* kNatural = R"({"labels":["a","b","c","d"],"values":[3,1,4,1.5]})";
  for (auto command : {build_slope_impl, build_heatmap_impl, build_kmeans_chart_impl, build_radar3d_chart_impl})
    EXPECT_EQ(command(kNatural), "");
  EXPECT_EQ(build_html_chart_impl(R"({"labels":["a"],"values":[1],"width":"wide"})"), "");
}

TEST(FastHtmlChart, StateAndTitleText) {
  EXPECT_EQ(build_html_chart_impl(R"({"labels":["a"]})"), "");
  EXPECT_EQ(build_html_chart_impl(R"({"values":[1]})"), "");
  EXPECT_EQ(build_html_chart_impl("{bad"), "");
  const std::string page = fast_chart_page("a<b & c", Labels{"Café", "t\tq\"", "</script>"}, Values{1e-7, -0.0, 2.5, 9});
  EXPECT_EQ(state_of(page), "{\"l\":[\"Café\",\"t\\tq\\\"\",\"\\u003c/script>\"],\"v\":[0.0000001,-0,2.5]}");
  EXPECT_NE(page.find("<title>a&lt;b &amp; c</title>"), std::string::npos);
  // JSON has no NaN or infinity, so both become null and keep their places beside the labels.
  EXPECT_EQ(state_of(fast_chart_page("", Labels{"a", "b"}, Values{NAN, -INFINITY})), "{\"l\":[\"a\",\"b\"],\"v\":[null,null]}");
  // Two-decimal mode pads 2.5 to 2.50 and keeps the minus sign of a value that rounds to zero.
  EXPECT_EQ(state_of(fast_chart_page("", Labels{"a", "b"}, Values{2.5, -0.001}, StateNumber::TwoDecimals)),
            "{\"l\":[\"a\",\"b\"],\"v\":[2.50,-0.00]}");
}
