#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/statistical/common/compact_number.hpp"
#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/waterfall/common.hpp"

using namespace zq::plot;

namespace {

std::string axis_form(double v) {
  std::string s;
  push_waterfall_axis_value(s, v);
  return s;
}
std::string compact_form(double v) {
  std::string s;
  append_compact_magnitude(s, v);
  return s;
}

struct Items {
  std::vector<std::string> labels;
  std::vector<double> values;
  WaterfallOptions options(int32_t width = 900, int32_t height = 480) const {
    WaterfallOptions o;
    o.labels = labels;
    o.values = values;
    o.width = width;
    o.height = height;
    return o;
  }
};

}  // namespace

TEST(WaterfallNumbers, AxisAndCompactForms) {
  struct Case {
    double v;
    const char* axis;
    const char* compact;
  } cases[] = {{1500.7, "1500", "1.50k"},       {-1500.7, "-1500", "-1.50k"}, {-2500000.0, "-2.50M", "-2.50M"},
               {1234.5, "1234", "1.23k"},       {999.999, "1000.00", "1000.00"}, {-0.001, "-0.00", "-0.00"},
               {std::nan(""), "0.00", "0.00"}, {20.0, "20.00", "20.00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(axis_form(c.v), c.axis) << c.v;
    EXPECT_EQ(compact_form(c.v), c.compact) << c.v;
  }
}

TEST(WaterfallNumbers, CompactFormsReadOnlyWhereTheyAreTrue) {
  for (double v : {0.0, 0.01, -0.01, 999.0, 1234.5, -2.5e6, 9.99e8, std::nan("")}) EXPECT_TRUE(compact_reads(v)) << v;
  for (double v : {0.004, -1e-6, 1e9, -9.9e9}) EXPECT_FALSE(compact_reads(v)) << v;
}

TEST(WaterfallTotals, LabelsNamingATotal) {
  struct Case {
    const char* label;
    bool total;
  } cases[] = {{"Net income", true},  {"TOTAL", true},     {"Internet fees", true}, {"FİNAL", false},
               {"Final", true},       {"subTotal", true},  {"Gain", false},         {"", false},
               {"fina l", false},     {"Ne t", false}};
  for (const Case& c : cases) EXPECT_EQ(waterfall_is_total_label(c.label), c.total) << c.label;
}

TEST(WaterfallPrepare, WorkedExampleRunningTotalsAndGeometry) {
  const Items it{{"Start", "Costs", "Gain", "Total"}, {100, -30, 50, 0}};
  const auto l = waterfall_prepare(it.options());
  ASSERT_TRUE(l);
  EXPECT_EQ(l->starts, (std::vector<double>{0, 100, 70, 0}));
  EXPECT_EQ(l->ends, (std::vector<double>{100, 70, 120, 120}));
  EXPECT_EQ(l->is_total, (std::vector<uint8_t>{0, 0, 0, 1}));
  EXPECT_EQ(l->value_min, 0);
  EXPECT_EQ(l->value_max, 120);
  EXPECT_EQ(l->plot_width, 820);
  EXPECT_EQ(l->plot_height, 382);
  EXPECT_EQ(l->slot_width, 205);
  EXPECT_EQ(l->bar_width, 199);
  EXPECT_EQ(l->zero_y, 428);
}

TEST(WaterfallPrepare, RangesAndDegenerateSizes) {
  // All falling: a general axis from the lowest total up to the zero line,
  // with a tick at 0 (the style's own ticks would step past it).
  auto l = waterfall_prepare(Items{{"a", "b"}, {-5, -3}}.options());
  ASSERT_TRUE(l);
  EXPECT_FALSE(l->axis.kept);
  EXPECT_EQ(l->value_min, -8);
  EXPECT_EQ(l->value_max, 0);
  EXPECT_EQ(l->axis.ticks.back().value, 0);
  EXPECT_EQ(l->zero_y, l->margin_top);
  // NaN is skipped in the range and drawn at the top.
  l = waterfall_prepare(Items{{"a", "b"}, {0.5, std::nan("")}}.options());
  EXPECT_EQ(l->value_max, 1);
  EXPECT_EQ(l->row(std::nan("")), l->margin_top);
  // A width below 80: a negative slot stays negative and bars are 4 wide.
  l = waterfall_prepare(Items{{"a", "b", "c"}, {1, 2, 3}}.options(50));
  EXPECT_EQ(l->plot_width, -30);
  EXPECT_EQ(l->slot_width, -10);
  EXPECT_EQ(l->bar_width, 4);
  // Slots under 11 px: 4 px bars.
  Items many;
  for (int i = 0; i < 100; ++i) {
    many.labels.push_back("x");
    many.values.push_back(1);
  }
  l = waterfall_prepare(many.options());
  EXPECT_EQ(l->slot_width, 8);
  EXPECT_EQ(l->bar_width, 4);
  // Only the shorter list counts; nothing without items.
  EXPECT_EQ(waterfall_prepare(Items{{"a", "b", "c"}, {1}}.options())->count, 1u);
  EXPECT_FALSE(waterfall_prepare(Items{{"a"}, {}}.options()));
  EXPECT_FALSE(waterfall_prepare(Items{{}, {1}}.options()));
}

TEST(WaterfallKit, CollectValuesAndPageCloser) {
  const std::vector<double> a{1, 2}, b{3};
  EXPECT_EQ(waterfall_collect_values(a, b), (std::vector<double>{1, 2, 3}));
  EXPECT_TRUE(waterfall_collect_values({}, {}).empty());
  const std::string page = svg_close_and_wrap_page("<svg>", "T", "[{\"title\":\"x\"}]");
  EXPECT_NE(page.find("<svg></svg>"), std::string::npos);
  EXPECT_NE(page.find("[{\"title\":\"x\"}]"), std::string::npos);
  EXPECT_NE(svg_close_and_wrap_page("<svg>", "T", std::vector<zq::html::HoverItem>{}).find("<svg></svg>"),
            std::string::npos);
}

TEST(WaterfallRender, NaNValuesDrawAsFalls) {
  const Items it{{"a", "b", "c"}, {10, std::nan(""), 5}};
  const std::string basic = render_waterfall_basic(it.options());
  EXPECT_NE(basic.find("data-idx=\"1\" data-slot=\"1\" data-v=\"0.00\" data-y=\"0.00\""), std::string::npos);
  EXPECT_NE(basic.find("fill=\"#f43f5e\""), std::string::npos);
  // After NaN every running total is NaN: the later bar sits at the top, 2 px high.
  EXPECT_NE(basic.find("data-idx=\"2\" data-slot=\"2\" data-v=\"5.00\" data-y=\"5.00\" data-lbl=\"c\" x=\"609\" y=\"46\" width=\"267\" height=\"2\""),
            std::string::npos);
  // The delta style writes a 0.00% fall for the NaN step and nothing after it.
  const std::string delta = render_waterfall_delta(it.options());
  EXPECT_NE(delta.find("fill=\"#dc2626\">&#8595; 0.00%</text>"), std::string::npos);
  EXPECT_EQ(delta.find("&#8593;"), std::string::npos);
  // The horizontal style places NaN ends at the axis start, 2 px wide.
  const std::string rows = render_waterfall_horizontal(it.options());
  EXPECT_NE(rows.find("data-lbl=\"c\" x=\"130\" y=\"310\" width=\"2\""), std::string::npos);
}

TEST(WaterfallRender, NoItemsNoPage) {
  const Items none{{}, {}};
  for (auto render : {render_waterfall_basic, render_waterfall_stepped, render_waterfall_lollipop,
                      render_waterfall_arrowed, render_waterfall_delta, render_waterfall_horizontal})
    EXPECT_EQ(render(none.options()), "");
}

// A run keeps its first boxes in a short list and moves to the grid after
// them: either way a box is kept exactly when the grid alone keeps it.
TEST(WaterfallValueTexts, RunTakesWhatTheGridTakes) {
  ValueTextRun run;
  TextBoxes grid;
  const double nan = std::nan("");
  std::vector<TextBox> boxes{{0, 0, 10, 8}, {10, 0, 20, 8}, {5, 4, 15, 12}, {nan, 0, 1, 1}, {3, 3, 2, 4},
                             {-1e300, -5, 1e300, -1}};
  for (int i = 0; i < 200; ++i) {
    const double x = (i * 37) % 500, y = (i * 53) % 300;
    boxes.push_back({x, y, x + 6 + i % 40, y + 8});
  }
  int kept = 0;
  for (const TextBox& b : boxes) {
    const bool taken = grid.take(b);
    EXPECT_EQ(run.take(b), taken);
    kept += taken;
  }
  EXPECT_GT(kept, 60);  // past the short list
}
