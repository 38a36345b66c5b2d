// A page kept in pieces is finished (chart options, then the global
// settings) into the bytes that its joined text gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/parallel_command.hpp"
#include "html/page_text.hpp"
#include "lib/global_config.hpp"

using namespace zq;

namespace {

// A parallel page cut into its text before the rows, a few chunks of its
// rows, and the text after them.
html::PageText cut_page(const std::string& page) {
  // The rows run from the first polyline to the last circle; that circle itself goes to the tail.
  const size_t first = page.find("<polyline"), last = page.rfind("<circle");
  html::PageText p(page.substr(0, first));
  html::PageBulk bulk;
  // A third of the span, rounded down, so a span of 100 gives chunks of 33, 33, 33 and 1. The cuts
  // ignore tag boundaries, and the span must hold at least three bytes for the loop to advance.
  const size_t step = (last - first) / 3;
  for (size_t at = first; at < last; at += step) {
    bulk.chunks.push_back(page.substr(at, std::min(step, last - at)));
    // One flag per chunk, in the same order, telling whether the chunk contains a closing tag.
    bulk.closes.push_back(bulk.chunks.back().find("</") != std::string::npos);
  }
  p.append_bulk(std::move(bulk));
  p.append_text(page.substr(last));
  return p;
}

// Row i is [i % 7, i % 5, 3], so row 8 is [1,3,3]. The output is the same on each run.
std::string rows_json(int rows) {
  std::string s = "[";
  for (int i = 0; i < rows; ++i) s += (i ? ",[" : "[") + std::to_string(i % 7) + "," + std::to_string(i % 5) + ",3]";
  return s + "]";
}

}  // namespace

TEST(PageTextFinish, OptionsGiveTheJoinedPagesBytes) {
  // The object is left open so that each extra option can be added before the closing brace.
  const std::string data = R"({"axes":["a","b","c"],"series":)" + rows_json(40);
  for (const std::string extra :
       {"", R"(,"background":"#123456")", R"(,"no_x_axis":true)", R"(,"orientation_option":2)",
        R"(,"legend_position":"bottom")", R"(,"theme":"prism")", R"(,"theme":"none")",
        R"(,"annotations":[{"kind":"text","text":"hi","x":10,"y":20}])"}) {
    const charts::All o = charts::read_command_options(data + extra + "}");
    // The page is drawn without the extra option. Both finishers then start from the same bytes,
    // and a difference can come only from how they apply it.
    const std::string page = charts::parallel_page(charts::read_command_options(data + "}")).join();
    const std::string expected = charts::finish_chart_page(page, o);
    html::PageText pieces = charts::finish_chart_page(cut_page(page), o);
    EXPECT_EQ(std::move(pieces).join(), expected) << extra;
  }
}

TEST(PageTextFinish, GlobalSettingsGiveTheJoinedPagesBytes) {
  const std::string page =
      charts::parallel_page(charts::read_command_options(R"({"axes":["a","b"],"series":)" + rows_json(30) + "}"))
          .join();
  lib::GlobalChartConfig config;
  // The pieces are changed in place, while the text overload returns its result and leaves the
  // page as it was. The config is captured by reference, so settings add up: the last call still
  // has the font and export button.
  auto same = [&](const char* what) {
    html::PageText pieces = cut_page(page);
    lib::apply_global_settings(pieces, config);
    EXPECT_EQ(std::move(pieces).join(), lib::apply_global_settings(page, config)) << what;
  };
  same("defaults");
  config.font.set("Georgia");
  config.export_button = true;
  same("font and export");
  config.background.set("navy");
  config.margin = 4;
  same("background");
}
