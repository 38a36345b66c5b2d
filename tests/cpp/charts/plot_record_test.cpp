// plot_record gives the command the very record its options text reads as.
#include <gtest/gtest.h>

#include <regex>

#include "bindings/commands/charts/basic_charts.hpp"
#include "bindings/commands/charts/plot_command.hpp"

using namespace zq::charts;

namespace {

std::string without_ids(const std::string& page) {
  static const std::regex ids("(zqp|zqcv|zqtip|deluxe-p)[0-9]+");
  return std::regex_replace(page, ids, "$1N");
}

std::string by_text(const PlotInput& in) {
  const PlotRequest req = plot_request(in);
  return (req.chart == PlotChart::Scatter ? scatter_default_impl : build_line_chart_impl)(req.options_json);
}

std::string by_record(const PlotInput& in) { return plot_record_page(plot_record(in)); }

}  // namespace

TEST(PlotRecord, PagesMatchTheOptionsText) {
  std::vector<PlotInput> inputs(6);
  inputs[1].x = {3, -0.0, 2.5e-7, 1e21, 7};
  inputs[2] = inputs[1];
  inputs[2].y = {1, 2, 3, 4, 5};
  inputs[2].title = "a<b";
  inputs[2].gridlines = true;
  inputs[2].palette = std::vector<uint32_t>{0x112233, 0};
  inputs[2].show_points = false;
  inputs[3] = inputs[2];
  inputs[3].kind = "scatter";
  inputs[3].background = "#fff";
  inputs[3].x_label = "x";
  inputs[3].width = 300;
  inputs[3].height = 200;
  inputs[3].color_hex = 0;
  inputs[4].kind = "scatter";  // no y: a line of the x values
  inputs[4].x = {1, 2};
  for (int i = 0; i < 4000; ++i) {  // the canvas page
    if (!inputs[5].x) inputs[5].x.emplace(), inputs[5].y.emplace();
    inputs[5].x->push_back(i * 0.37);
    inputs[5].y->push_back((i * 7919 % 1009) / 7.0);
  }
  inputs[5].kind = "scatter";
  // Lines long enough to be written in chunks, their labels made as drawn:
  // positions, x decimals, and more y values than x values (the labels
  // bound the points).
  PlotInput& positions = inputs.emplace_back();
  positions.x.emplace();
  for (int i = 0; i < 40000; ++i) positions.x->push_back((i * 7919 % 1009) / 7.0 - 60);
  PlotInput& decimals = inputs.emplace_back(positions);
  decimals.y = decimals.x;
  for (double& v : *decimals.x) v *= 1e-3;
  PlotInput& short_x = inputs.emplace_back(decimals);
  short_x.x->resize(30000);
  for (size_t i = 0; i < inputs.size(); ++i)
    EXPECT_EQ(without_ids(by_record(inputs[i])), without_ids(by_text(inputs[i]))) << i;
}
