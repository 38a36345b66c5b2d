/*
 * Checks the default bar, line and scatter renderers, the canvas scatter and the chart commands by
 * building small inputs and reading the page text that comes back. Most checks pull coordinates,
 * radii, colours or texts out of the markup by regular expression and compare them with pixel
 * values worked out by hand, so a change of margin, scale or rounding shows up here as a changed
 * number. The regression tests skip the page and compare the fitted curve's pixel points directly.
 * For the canvas page, the packed point data in its script is decoded again and held against the
 * input. One last case writes a page to disk for a browser run and is skipped unless an
 * environment variable names the file.
 */
#include <gtest/gtest.h>

#include "support/regex_matches.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "bindings/commands/charts/basic_charts.hpp"
#include "bindings/commands/charts/command_options.hpp"
#include "html/page.hpp"
#include "html/page_inspection.hpp"
#include "html/script_values.hpp"
#include "plot/default/canvas_values.hpp"
#include "plot/default/bar.hpp"
#include "plot/default/line.hpp"
#include "plot/default/scatter.hpp"

using namespace zq::plot;

namespace {

using zq::test::matches;

// The defaults give a plot of 80 by 40 pixels, small enough to work out by hand. The expected
// points below put its corner at 56,36, so its bottom edge is 76 and its right edge 136.
std::optional<CurvePoints> fit(const std::vector<double>& xs, const std::vector<double>& ys, std::string_view type,
                               double x_min, double x_max, double y_min, double y_range, int32_t pw = 80,
                               int32_t ph = 40) {
  // The caller passes the scale as a minimum and a range for y, but as a minimum and a maximum for
  // x.
  return scatter_fit_regression(xs, ys, type, x_min, x_max, y_min, y_range, pw, ph);
}

}  // namespace

TEST(BarRenderer, EmptyInputTakesNoPageId) {
  // The counter is shared by the whole process, so the test compares it with its value beforehand
  // and not with a fixed number, which would depend on the tests run earlier.
  const uint64_t before = zq::html::PAGE_ID_COUNTER.load();
  const std::vector<std::string> labels = {"a"};
  BarInput in;
  in.labels = labels;
  EXPECT_EQ(bar_render_default(in), "");
  LineInput li;
  li.labels = labels;
  const std::vector<double> one = {1};
  // Labels without values draw no bars, and a single value draws no line; both come back as an
  // empty string, as does a scatter without points.
  li.values = one;
  EXPECT_EQ(line_render_default(li), "");
  ScatterInput si;
  EXPECT_EQ(scatter_render_default(si), "");
  EXPECT_EQ(zq::html::PAGE_ID_COUNTER.load(), before);
}

TEST(BarRenderer, SlotsAndScale) {
  const std::vector<std::string> one = {"x"};
  const std::vector<double> v = {5};
  BarInput in;
  in.labels = one;
  in.values = v;
  const std::string page = bar_render_default(in);
  // The four numbers are left, top, width and height: the plot ends at 52 + 828 = 880 and at 36 +
  // 396 = 432.
  EXPECT_NE(page.find(R"re(data-zq="52,36,828,396")re"), std::string::npos);
  // The only bar holds the largest value and so takes the full height of 396; its width is the 828
  // pixel slot less one pixel.
  EXPECT_NE(page.find(R"re(x="52" y="36" width="827" height="396")re"), std::string::npos);

  // With 400 bars a slot is 828 / 400 = 2.07 pixels. Each bar is one pixel wide, and its position
  // is truncated from the exact product, so the fractions do not add up from bar to bar.
  std::vector<std::string> labels(400, "l");
  std::vector<double> values(400, 0.5);
  in.labels = labels;
  in.values = values;
  const std::string many = bar_render_default(in);
  const auto widths = matches(many, R"re(<rect data-idx="\d+"[^>]* width="(\d+)")re");
  ASSERT_EQ(widths.size(), 400u);
  for (const auto& w : widths) EXPECT_EQ(w, "1");
  const auto xs = matches(many, R"re(<rect data-idx="\d+"[^>]* x="(\d+)")re");
  EXPECT_EQ(xs[1], "54");    // 52 + trunc(2.07)
  EXPECT_EQ(xs[399], "877");  // 52 + trunc(825.93)
  // The largest value is 0.5, yet the bar reaches half the height only: the scale runs to 1 here,
  // which gives 432 - 198 = 234.
  const auto ys = matches(many, R"re(<rect data-idx="\d+"[^>]* y="(\d+)")re");
  EXPECT_EQ(ys[0], "234");  // half of 396 above the axis at 432
}

// Five values stand against three labels. Unsorted, the scale still takes in the surplus 8 and
// shows it as a tick text; sorted, the values without a label no longer count and the top is 1.
TEST(BarRenderer, ScaleSeesSurplusValuesOnlyUnsorted) {
  const std::vector<std::string> labels = {"a", "b", "c"};
  const std::vector<double> values = {1, 1, 1, 2, 8};
  BarInput in;
  in.labels = labels;
  in.values = values;
  EXPECT_NE(bar_render_default(in).find(">8.00</text>"), std::string::npos);
  in.sort_order = "asc";
  const std::string sorted = bar_render_default(in);
  EXPECT_EQ(sorted.find(">8.00</text>"), std::string::npos);
  EXPECT_NE(sorted.find(">1.00</text>"), std::string::npos);
}

// NaN is written as 0 in the page's data, which must stay readable to a script. The plot runs from
// x 132 to 880 here, so -3 fills all 748 pixels, while the NaN bar keeps a width of one pixel.
TEST(BarRenderer, NanAndNegativeHorizontal) {
  const std::vector<std::string> labels = {"a", "b"};
  const std::vector<double> values = {NAN, -3};
  BarInput in;
  in.labels = labels;
  in.values = values;
  in.orientation = 'h';
  in.show_text = true;
  const std::string page = bar_render_default(in);
  // The bars' values and labels are the page's facts, once for all bars.
  EXPECT_EQ(matches(page, R"re("data-v":\[([^\]]*)\])re"), (std::vector<std::string>{"0,-3"}));
  EXPECT_EQ(matches(page, R"re("data-lbl":\[([^\]]*)\])re"), (std::vector<std::string>{R"("a","b")"}));
  // The axis runs from -3 to 0: the NaN bar lies on the zero line at the
  // right end, the negative one reaches left from it to the axis' start.
  EXPECT_EQ(matches(page, R"re(<rect data-idx="\d" x="(\d+)" y="\d+" width="\d+")re"),
            (std::vector<std::string>{"880", "132"}));
  EXPECT_EQ(matches(page, R"re(<rect data-idx="\d" x="\d+" y="\d+" width="(\d+)")re"),
            (std::vector<std::string>{"1", "748"}));
  // One text for two bars: the NaN bar gets no value text, although its data entry reads 0.
  EXPECT_EQ(matches(page, R"re(<text data-of="\d+"[^>]*>([^<]*)<)re"), (std::vector<std::string>{"-3"}));
}

TEST(LineRenderer, TwoPointsSpanThePlot) {
  const std::vector<std::string> labels = {"a", "b"};
  const std::vector<double> values = {5, 5};
  LineInput in;
  in.labels = labels;
  in.values = values;
  // A colour of 0 stands for the default one, #6366f1, and does not draw black.
  in.color = 0;
  const std::string page = line_render_default(in);
  // Two points take the two ends of the plot, 52 and 880. Equal values leave no spread between
  // them, and the line still gets a finite height, at the top edge 36.
  EXPECT_NE(page.find(R"re(stroke="#6366f1" stroke-width="2" stroke-linecap="round" points="52,36 880,36")re"),
            std::string::npos);
}

// The curve has one point for each pixel of width plus the closing one, hence 81 for 80 pixels.
// The line is y = 2x + 1, so on a y scale from 1 to 5 it runs from the bottom left corner 56,76 to
// the top right one 136,36.
TEST(ScatterRegression, Examples) {
  const auto line = fit({0, 1, 2}, {1, 3, 5}, "linear", 0, 2, 1, 4);
  ASSERT_TRUE(line);
  ASSERT_EQ(line->size(), 81u);
  EXPECT_EQ(line->front(), std::make_pair(56, 76));
  EXPECT_EQ(line->back(), std::make_pair(136, 36));

  const auto quad = fit({0, 1, 2}, {0, 1, 4}, "polynomial2", 0, 2, 0, 4);
  ASSERT_TRUE(quad);
  for (int i = 0; i <= 80; ++i) {
    // The parabola is y = x squared on x 0 to 2 and y 0 to 4, so one x unit is 40 pixels and one y
    // unit 10. At i = 40, v is 1 and the point is 96,66. The height may differ by one pixel
    // because a tiny error in the fit can tip the truncation.
    const double v = 2.0 * (i / 80.0);
    EXPECT_EQ((*quad)[i].first, 56 + static_cast<int>(v * 40));
    EXPECT_NEAR((*quad)[i].second, 76 - static_cast<int>(v * v * 10), 1) << i;
  }

  // The log curve starts at the smallest positive x, right of x_min.
  const auto log = fit({0.5, 1, 2}, {0, 1, 2}, "log", 0, 2, 0, 2);
  // 0.5 is a quarter of the x range from 0 to 2, so the first point lies 20 pixels in.
  ASSERT_TRUE(log);
  EXPECT_EQ(log->front().first, 56 + 20);
}

// A declined fit is an empty optional, not an empty curve. Equal x values leave the slope
// undetermined, whatever the model.
TEST(ScatterRegression, Declined) {
  const std::vector<double> xs = {1, 1, 1}, ys = {1, 2, 3};
  EXPECT_FALSE(fit(xs, ys, "linear", 1, 2, 1, 2));
  EXPECT_FALSE(fit(xs, ys, "polynomial2", 1, 2, 1, 2));
  // Model names must match exactly: no trimming, no change of letter case, no short forms.
  for (const char* name : {"Linear", " linear", "linear ", "poly2", "", "EXP"})
    EXPECT_FALSE(fit({0, 1, 2}, {1, 2, 3}, name, 0, 2, 1, 2)) << name;
  // The exponential model needs the logarithm of y and the logarithmic one that of x. Here only
  // one y is positive, and no x is.
  EXPECT_FALSE(fit({0, 1, 2}, {-1, 0, 3}, "exp", 0, 2, -1, 4));
  EXPECT_FALSE(fit({-1, 0, -2}, {1, 2, 3}, "log", -2, 0, 1, 2));
  EXPECT_FALSE(fit({0}, {1}, "linear", 0, 1, 1, 1));
  // Two distinct x values cannot carry a parabola.
  EXPECT_FALSE(fit({0, 0, 1, 1}, {0, 1, 2, 3}, "polynomial2", 0, 1, 0, 3));
}

// A NaN in x spoils every coefficient, but the fit is not declined. Each height becomes the bottom
// edge, 36 + 40 = 76, so the pixel values stay whole numbers that can be written into a page.
TEST(ScatterRegression, NanPointsLieOnTheBottomEdge) {
  const auto c = fit({0, NAN, 2}, {1, 2, 3}, "linear", 0, 2, 1, 2);
  ASSERT_TRUE(c);
  for (const auto& p : *c) EXPECT_EQ(p.second, 76);
}

// On a y scale from 0 to 1, the value 200 would lie 8000 pixels above the bottom edge. Heights are
// held between 0 and 100 pixels below the plot, so a steep curve leaves the plot without producing
// huge coordinates.
TEST(ScatterRegression, ClampsVertically) {
  const auto c = fit({0, 1, 2}, {0, 100, 200}, "linear", 0, 2, 0, 1);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->back().second, 0);
  const auto d = fit({0, 1, 2}, {0, -100, -200}, "linear", 0, 2, 0, 1);
  EXPECT_EQ(d->back().second, 36 + 40 + 100);
}

// Epoch-second abscissas: the plain normal equations lose the slope; the
// scaled fit draws the straight line through the points.
TEST(ScatterRegression, EpochSecondsKeepTheirCurve) {
  std::vector<double> xs, ys;
  // The squares of such x values are near 2.9e18, far above 2 to the 53rd, about 9.0e15, up to
  // which a double holds every whole number. The whole span is only 199 x 60 = 11940 seconds and
  // is lost in sums of that size.
  const double t0 = 1.7e9;
  for (int i = 0; i < 200; ++i) {
    xs.push_back(t0 + 60.0 * i);
    ys.push_back(3.0 * i + 7.0);
  }
  const double x_max = xs.back(), y_max = ys.back();
  for (const char* model : {"linear", "polynomial2", "log"}) {
    const auto c = fit(xs, ys, model, t0, x_max, 7.0, y_max - 7.0, 800, 400);
    ASSERT_TRUE(c) << model;
    // From the first point to the last: log x is all but linear over this range.
    EXPECT_NEAR(c->front().second, 436, 1) << model;
    EXPECT_NEAR(c->back().second, 36, 1) << model;
  }
  // The growth rate is 0.01 / 60 a second. Written as a factor times exp(rate x time) from time
  // zero, the factor would be near exp(-283333), which underflows to 0, so the fit has to work
  // from a shifted x.
  std::vector<double> growth;
  for (int i = 0; i < 200; ++i) growth.push_back(5.0 * std::exp(0.01 * i));
  const auto e = fit(xs, growth, "exp", t0, x_max, growth.front(), growth.back() - growth.front(), 800, 400);
  ASSERT_TRUE(e);
  EXPECT_NEAR(e->front().second, 436, 1);
  EXPECT_NEAR(e->back().second, 36, 1);
}

TEST(ScatterRenderer, SizesLabelsAndGroups) {
  const std::vector<double> x = {0, 1, 2}, y = {0, 1, 2}, sizes = {10, 20};
  const std::vector<std::string> labels = {"abcdefghijklmnopqrst", ""}, groups = {"b", "a", "b"};
  ScatterInput in;
  in.x_values = x;
  in.y_values = y;
  in.sizes = sizes;
  in.labels = labels;
  in.show_text = true;
  std::string page = scatter_render_default(in);
  // The radii fit 3 + 18 x (size - smallest) / spread: size 10 gives 3 and 20 gives 21. The third
  // point has no size and gets the plain radius 5.
  EXPECT_EQ(matches(page, R"re(<circle data-idx[^>]* r="(\d+)")re"), (std::vector<std::string>{"3", "21", "5"}));
  EXPECT_EQ(matches(page, R"re(data-lbl="([^"]+)")re"), (std::vector<std::string>{"abcdefghijklmnopqrst"}));
  // Cut to 14 bytes, the drawn label says so and keeps its whole text in a title.
  EXPECT_NE(page.find(">abcdefghijklmn\xE2\x80\xA6<title>abcdefghijklmnopqrst</title></text>"), std::string::npos);
  // The spread of 0.4 counts as 1, so nearly equal sizes are not blown up to the full range: 3 +
  // 18 x 0.4 = 10.2, cut to 10.
  const std::vector<double> small = {0.1, 0.5};
  in.sizes = small;
  in.labels = {};
  EXPECT_EQ(matches(scatter_render_default(in), R"re(<circle data-idx[^>]* r="(\d+)")re"),
            (std::vector<std::string>{"3", "10", "5"}));
  in.sizes = {};
  in.color_groups = groups;
  page = scatter_render_default(in);
  // Groups take palette colours in the order they first appear, not by name: "b" comes first and
  // gets the first colour.
  EXPECT_EQ(matches(page, R"re(<circle data-idx[^>]* fill="(#\w+)")re"),
            (std::vector<std::string>{"#6366f1", "#f43f5e", "#6366f1"}));
  EXPECT_EQ(matches(page, R"re(<g data-legend="1" data-series="\d"><circle cx="(\d+)")re"),
            (std::vector<std::string>{"738", "738"}));
  // The legend takes its room from the plot, which now ends at 56 + 664 = 720 and not at 880; the
  // swatches stand 18 pixels further right, at 738.
  EXPECT_NE(page.find(R"re(data-zq="56,36,664,456")re"), std::string::npos);
}

// The data spans only 0.5 on each axis, but the scale is at least 1 wide. The curve is drawn
// across the whole scale, past the last point, and so ends in the top right corner, where x and y
// are both 1.
TEST(ScatterRenderer, RegressionCurveOnTheSameScale) {
  const std::vector<double> x = {0, 0.25, 0.5}, y = {0, 0.25, 0.5};
  ScatterInput in;
  in.x_values = x;
  in.y_values = y;
  in.show_regression = true;
  const std::string page = scatter_render_default(in);
  const auto pts = matches(page, R"re(<polyline points="([^"]+)")re");
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0].substr(0, 7), "56,492 ");
  EXPECT_NE(pts[0].find(" 880,36"), std::string::npos);  // reaches R at x_min + 1
  // A model name the fit does not know leaves the curve out.
  in.regression_type = "cubic";
  EXPECT_EQ(scatter_render_default(in).find("<polyline"), std::string::npos);
}

TEST(CanvasScatter, GroupsCarryTheirPointsValues) {
  std::vector<double> x(3004), y(3004);
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<double>(i);
    y[i] = -0.5 * static_cast<double>(i);
  }
  // Four groups of 1, 3, 1 and 2999 points cover single points, a short run and a long one; they
  // appear in the page in order of first appearance.
  std::vector<std::string> groups(3004, "a");
  groups[0] = "solo";
  groups[1] = groups[2] = groups[3] = "trio";
  groups[4] = std::string(30, 'n');
  CanvasScatterInput in;
  in.x_values = x;
  in.y_values = y;
  in.color_groups = groups;
  const std::string page = scatter_render_canvas(in);
  const zq::html::ScriptValues v(zq::html::script_after(page, "<canvas id=\"zqcv"));
  const auto texts = v.texts("GD");
  const auto counts = v.numbers("GK");
  zq::plot::canvas::AxisCode ax, ay;
  ASSERT_TRUE(texts && counts && zq::plot::canvas::read_axis_code(*v.numbers("AX"), ax) &&
              zq::plot::canvas::read_axis_code(*v.numbers("AY"), ay));
  ASSERT_EQ(texts->size(), 4u);
  EXPECT_EQ(*counts, (std::vector<double>{1, 3, 1, 2999}));
  // Whole numbers and halves: each axis a grid of its values.
  EXPECT_EQ(ax.form, zq::plot::canvas::AxisCode::Form::grid);
  EXPECT_EQ(ay.form, zq::plot::canvas::AxisCode::Form::grid);
  // Source indexes to compare for each group. The last group is checked at its first two points
  // and its last one only.
  const std::vector<std::vector<size_t>> members = {{0}, {1, 2, 3}, {4}, {5, 6, 3003}};
  for (size_t g = 0; g < 4; ++g) {
    // The decoder needs both axis codes and the group's count along with the bytes; it returns x
    // and y in turn, so point j stands at 2j and 2j + 1.
    const auto points = zq::plot::canvas::unpack_points(ax, ay, *zq::charts::base64_decode((*texts)[g]),
                                                        static_cast<size_t>((*counts)[g]));
    for (size_t k = 0; k < members[g].size(); ++k) {
      // For the last entry of the last group, k is 2 but the point wanted is number 2999 - 1 =
      // 2998, which is source index 5 + 2998 = 3003. In all other cases k is the position itself.
      const size_t j = k + 1 < members[g].size() || g < 3 ? k : static_cast<size_t>((*counts)[g]) - 1;
      // Compared exactly: whole numbers and halves must survive the packing without rounding.
      EXPECT_EQ(points[2 * j], x[members[g][k]]) << g;
      EXPECT_EQ(points[2 * j + 1], y[members[g][k]]) << g;
    }
  }
  // The card names the group whole; the legend draws it cut to 22 bytes and "…".
  EXPECT_NE(page.find("GN=['solo','trio','" + std::string(30, 'n') + "','a'],GS=['solo','trio','" +
                      std::string(22, 'n') + "\xE2\x80\xA6','a']"),
            std::string::npos);
  EXPECT_NE(page.find(",pW=654,"), std::string::npos);
}

TEST(CanvasScatter, HelpersAndSingleColour) {
  // The two numbers are a first index and an end that is not included, so 3 to 3 is empty. With no
  // palette given, the ten default colours repeat: index 10 is the first one again.
  const auto colours = palette_collect_hex_colors({}, 0, 12);
  ASSERT_EQ(colours.size(), 12u);
  EXPECT_EQ(colours[10], "#6366f1");
  EXPECT_EQ(colours[11], "#f43f5e");
  EXPECT_TRUE(palette_collect_hex_colors({}, 3, 3).empty());
  std::string out;
  // A less-than sign must be escaped because a closing script tag inside a name would end the
  // script. U+2028 and U+2029 count as line ends in older JavaScript strings. The euro sign starts
  // with the same byte as those two and must pass unchanged, so the first byte alone cannot
  // decide.
  js_escape_single_quoted(out, "a'\\\n<\r\xE2\x80\xA8\xE2\x80\xA9\xE2\x82\xAC");
  EXPECT_EQ(out, "a\\'\\\\\\n\\u003c\\r\\u2028\\u2029\xE2\x82\xAC");

  std::vector<double> x(3001, 2.0), y(3001);
  for (size_t i = 0; i < y.size(); ++i) y[i] = -0.001 * static_cast<double>(i);
  const std::vector<uint32_t> palette = {0x123456};
  CanvasScatterInput in;
  in.x_values = x;
  in.y_values = y;
  in.palette = palette;
  const std::string page = scatter_render_canvas(in);
  EXPECT_NE(page.find("GC=['#123456'],GN=[]"), std::string::npos);
  // Every x is 2: the x axis is a band around it, written exactly, its
  // ticks handed to the page; the y axis keeps the page's own texts.
  EXPECT_NE(page.find("minX=1.8,minY=-3.0,rX=0.4,rY=3.0"), std::string::npos);
  EXPECT_NE(page.find("[0.5,'2.0','center']"), std::string::npos);
  // Each tick is a share of the axis with its text: -3 + 0.2 x 3 gives -2.40.
  EXPECT_NE(page.find("var YT=[[0.0,'-3.00'],[0.2,'-2.40']"), std::string::npos);
}

TEST(BasicCommands, DefaultsAndUnreadableText) {
  // The fourth text has usable labels and values, but its fractional width makes the whole set of
  // options unreadable; the defaults used in its place hold no data, so nothing is drawn.
  for (const char* text : {"", "{}", "not json", R"re({"labels":["a"],"values":[1],"width":900.5})re"}) {
    EXPECT_EQ(zq::charts::build_bar_chart_impl(text), "") << text;
    EXPECT_EQ(zq::charts::build_line_chart_impl(text), "") << text;
  }
  EXPECT_NE(zq::charts::build_hbar_impl(R"re({"labels":["a"],"values":[1]})re").find(R"re(width="900" height="500")re"),
            std::string::npos);
  // The diagnostics scope receives the reader's message; without one the command just draws defaults.
  zq::charts::OptionsDiagnostics diag;
  {
    zq::charts::CommandDiagnosticsScope scope(diag);
    EXPECT_EQ(zq::charts::build_bar_chart_impl(R"re({"width":"x"})re"), "");
  }
  ASSERT_TRUE(diag.error);
  EXPECT_NE(diag.error->find("`width`"), std::string::npos);
  EXPECT_NE(zq::charts::scatter_default_impl(R"re({"x":[1,2],"y":[1,2]})re").find(R"re(width="900" height="540")re"),
            std::string::npos);
}

// Writes a grouped canvas page for the browser test when ZQ_CANVAS_PAGE names a file.
TEST(CanvasScatterPage, WriteForBrowser) {
  const char* path = std::getenv("ZQ_CANVAS_PAGE");
  if (!path) GTEST_SKIP() << "ZQ_CANVAS_PAGE not set";
  std::vector<double> x, y;
  std::vector<std::string> groups;
  for (int i = 0; i < 3200; ++i) {
    // Group "a <i>" along the bottom-left diagonal, group "b" in the upper right.
    const bool b = i % 2 == 1;
    // Even indexes give group "a <i>" the whole numbers 0 to 19 on both axes; odd ones put group
    // "b" at 50 and above, well apart. The less-than sign in the name makes the browser run cover
    // escaping as well.
    x.push_back(b ? 50.0 + (i % 50) : (i % 40) * 0.5);
    y.push_back(b ? 50.0 + (i % 37) : (i % 40) * 0.5);
    groups.push_back(b ? "b" : "a <i>");
  }
  // The first point of group "b" sits three pixels right of group "a"'s corner point.
  x[1] = 0.5;
  y[1] = 0.0;
  const std::vector<uint32_t> palette = {0x2255CC, 0xEE2244};
  CanvasScatterInput in;
  in.title = "groups";
  in.x_values = x;
  in.y_values = y;
  in.color_groups = groups;
  in.palette = palette;
  const std::string page = scatter_render_canvas(in);
  // Binary mode keeps the bytes as they are; text mode would change line ends on some platforms.
  std::FILE* f = std::fopen(path, "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(page.data(), 1, page.size(), f);
  std::fclose(f);
}
