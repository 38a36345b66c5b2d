// The NaN cases of the parallel-coordinates styles that the Python layer
// cannot send, and the categorical bound for callers without a diagnostics
// scope.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bindings/commands/charts/parallel_command.hpp"
#include "plot/statistical/parallel/common.hpp"
#include "plot/statistical/parallel/gradient.hpp"
#include "plot/statistical/parallel/options.hpp"

using namespace zq::plot;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::vector<std::string> kAxes = {"a", "b"};

ParallelOptions options_of(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& names) {
  ParallelOptions o;
  o.axes = kAxes;
  o.series = rows;
  o.series_names = names;
  return o;
}

}  // namespace

TEST(ParallelKit, RampEnds) {
  EXPECT_EQ(parallel_ramp_color(kNaN), 0xFDE725u);
  EXPECT_EQ(parallel_ramp_color(-3), 0x440154u);
  EXPECT_EQ(parallel_ramp_color(7), 0xFDE725u);
  EXPECT_EQ(parallel_ramp_color(0.00625), 0x440355u);
}

TEST(ParallelKit, NanValues) {
  const std::vector<std::vector<double>> rows = {{kNaN, 1}, {2, 3}, {4, 5}};
  const std::vector<std::string> names = {"x", "y", "z"};
  ParallelOptions o = options_of(rows, names);
  const std::optional<ParallelRanges> r = parallel_axis_ranges(o);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->mins[0], 2);  // NaN is skipped by the ranges
  EXPECT_EQ(r->maxs[0], 4);
  std::string line;
  parallel_write_point_list(line, *r, rows[0]);
  EXPECT_EQ(line, "50.00,0.00 850.00,456.00");  // its point at the top edge
  // A NaN on the colour axis is drawn in the ramp's top colour.
  o.variant = ParallelVariant::Gradient;
  const std::string page = parallel_render_variant(o).join();
  EXPECT_NE(page.find("data-idx=\"0\" data-series=\"0\" data-lbl=\"x\" fill=\"none\" stroke=\"#fde725\""),
            std::string::npos);
}

TEST(ParallelCommand, TooManyGroupsGiveTheEmptyPage) {
  EXPECT_EQ(zq::charts::build_parallel_impl(
                R"({"axes":["a","b"],"series":[[1,2]],"category_indices":[2147483647],"variant":"groups"})"),
            "");
  EXPECT_NE(zq::charts::build_parallel_impl(R"({"axes":["a","b"],"series":[[1,2]],"category_indices":[3],"variant":"groups"})"),
            "");
}

// A row's points formatted once give the polylines and markers that the
// per-element writers give, for extreme values, NaN, short and long rows.
TEST(ParallelKit, RowTextWritesWhatThePointWritersWrite) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const std::vector<std::vector<double>> rows = {
      {1e300, -1e300, 0, 5}, {kNaN, -0.001, 2.5e-7, -kInf}, {}, {3}, {7, 8, 9, 10, 11, 12}, {-4e18, 9e18, 1, 2}};
  const std::vector<std::string> names = {"a<b", "", "c", "d", "e", "f"}, axes = {"w", "x", "y", "z"};
  ParallelOptions o = options_of(rows, names);
  o.axes = axes;
  o.width = 2000000000;
  const std::optional<ParallelRanges> r = parallel_axis_ranges(o);
  ASSERT_TRUE(r);
  ParallelRowText text;
  for (size_t i = 0; i < rows.size(); ++i) {
    text.build(*r, rows[i]);
    std::string by_points, by_text;
    parallel_write_polylines(by_points, *r, rows[i], 0x123456, 1.8, 0.7, int32_t(i), o.series_names[i], 3);
    parallel_write_markers(by_points, *r, rows[i], 0xabcdef, 3, 0.85, int32_t(i), 3);
    {
      MarkWriter w(by_text);
      parallel_write_polylines(w, text, 0x123456, 1.8, 0.7, int32_t(i), o.series_names[i], 3);
      parallel_write_markers(w, text, 0xabcdef, 3, 0.85, int32_t(i), 3);
    }
    EXPECT_EQ(by_text, by_points) << i;
  }
}

// The cheap bound on the design's range ends may only say "kept" where the
// full check keeps them.
TEST(ParallelKit, DesignEndsBoundAgreesWithTheFullCheck) {
  const double ends[][2] = {{0, 0.2},      {0, 0.19},       {10, 99.75},    {-9998.9, 9998.9}, {-0.04, 0.16},
                            {9998, 9998.95}, {0.05, 0.25},  {-1e-9, 0.2},   {1.25, 2.25},      {-9998.99, -9998.79},
                            {0.049, 0.251}, {123.45, 123.65}, {5, 6},        {-3, -1}};
  for (const double room : {31.0, 35.0, 46.0, 200.0}) {
    for (const auto& e : ends) {
      if (!parallel_design_ends_hold(e[0], e[1], room)) continue;
      ValueAxisRequest q;
      q.data = {e[0], e[1]};
      q.proposal = {e[0], e[1] - e[0], 1, push_fixed1};
      q.font_size = 8;
      q.label_room = room;
      q.zero_tick = false;
      EXPECT_TRUE(value_axis_checked_in_full(q).kept) << e[0] << " .. " << e[1] << " in " << room << " px";
    }
  }
  EXPECT_FALSE(parallel_design_ends_hold(0, 0.19, 200));
  EXPECT_FALSE(parallel_design_ends_hold(0, 9999, 200));
  EXPECT_FALSE(parallel_design_ends_hold(0, 1, 30));
  EXPECT_FALSE(parallel_design_ends_hold(0, kNaN, 200));
}
