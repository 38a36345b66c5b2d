// A small but complete chart page built only with the toolkit's writers. The
// browser tests (tests/html) open it: they run this test with ZQ_DEMO_PAGE set
// to the file to write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "html/hover.hpp"
#include "plot/statistical/common/bar_layout_facts.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/page_style.hpp"

using namespace zq;

namespace {

constexpr const char* kEvil = "</script><script>window.__pwned=1</script><b>x";

std::string demo_page() {
  plot::ChartCanvas c;
  c.width = 600;
  c.height = 400;
  c.plot_left = 60;
  c.plot_top = 40;
  c.plot_width = 480;
  c.plot_height = 300;
  plot::canvas_begin(c, kEvil);
  const size_t root = c.out.size();
  plot::svg_open_with_plot_area(c.out, c.width, c.height, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  plot::svg_write_title(c.out, kEvil, 300, 24, c.width);
  const double lo = -10, hi = 70;
  // The value axis the marks stand on, and a legend: the page lays itself
  // out again when a series hides.
  plot::svg_add_value_axis(c.out, root, {lo, hi, false, true});
  plot::svg_write_y_ticks(c, 4, lo, hi, true);
  plot::svg_write_axes(c.out, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  auto y_of = [&](double v) { return c.plot_top + plot::sat_i32(c.plot_height * (1 - (v - lo) / (hi - lo))); };
  const int32_t zero = y_of(0);
  std::vector<html::HoverItem> items;
  // Series 0: three bars (data-idx 0..2) drawn from the zero line.
  const double bars[] = {-10, 30, 10};
  for (int i = 0; i < 3; ++i) {
    int32_t y = y_of(bars[i]);
    int32_t top = bars[i] >= 0 ? y : zero, h = bars[i] >= 0 ? zero - y : y - zero;
    c.out += "<rect data-idx=\"";
    plot::push_int(c.out, i);
    c.out += "\" data-series=\"0\" data-y=\"";
    plot::push_fixed2(c.out, bars[i]);
    c.out += "\" x=\"";
    plot::push_int(c.out, 80 + 70 * i);
    c.out += "\" y=\"";
    plot::push_int(c.out, top);
    c.out += "\" width=\"50\" height=\"";
    plot::push_int(c.out, h);
    c.out += "\" fill=\"#6366f1\"/>";
    items.push_back(html::hover_item_add_kv(html::HoverItem{"Bar " + std::to_string(i), {}, {}, {}, {}}, "Valeur",
                                            std::to_string(static_cast<int>(bars[i]))));
  }
  // Series 1: three points (data-idx 3..5) with x and y values.
  const double pts[][2] = {{1, 50}, {3, 60}, {5, 70}};
  for (int i = 0; i < 3; ++i) {
    c.out += "<circle data-idx=\"";
    plot::push_int(c.out, 3 + i);
    c.out += "\" data-series=\"1\" data-x=\"";
    plot::push_fixed2(c.out, pts[i][0]);
    c.out += "\" data-y=\"";
    plot::push_fixed2(c.out, pts[i][1]);
    c.out += "\" cx=\"";
    plot::push_int(c.out, 340 + 40 * i);
    c.out += "\" cy=\"";
    plot::push_int(c.out, y_of(pts[i][1]));
    c.out += "\" r=\"8\" fill=\"#f43f5e\"/>";
    items.push_back(html::HoverItem{i == 1 ? kEvil : "Point " + std::to_string(i), {{"x", "1"}}, {}, {}, {}});
  }
  // Three stacked marks (data-idx 6..8) under one spot, no series, no hover
  // item for 8: its card is generated from its attributes.
  for (int i = 6; i < 9; ++i) {
    c.out += "<circle data-idx=\"";
    plot::push_int(c.out, i);
    c.out += "\" data-v=\"0.5\" data-r=\"a\" data-c=\"b\" cx=\"520\" cy=\"80\" r=\"";
    plot::push_int(c.out, 14 - 3 * (i - 6));
    c.out += "\" fill=\"#10b981\" fill-opacity=\"0.5\"/>";
    if (i < 8) items.push_back(html::HoverItem{"Stack " + std::to_string(i), {}, {}, {}, {}});
  }
  // Series 2: a line the rescale re-lays from its data-pts.
  c.out += "<polyline data-series=\"2\" data-pts=\"0,20,5\" fill=\"none\" stroke=\"#8b5cf6\" points=\"60,";
  plot::push_int(c.out, y_of(0));
  c.out += " 300,";
  plot::push_int(c.out, y_of(20));
  c.out += " 540,";
  plot::push_int(c.out, y_of(5));
  c.out += "\"/>";
  std::vector<std::string_view> names = {"Bars", kEvil};
  plot::svg_write_legend(c, names, {}, "top-left");
  return plot::canvas_finish(c, html::hover_items_to_json(items));
}

}  // namespace

TEST(DemoPage, BuildsAndWritesWhenAsked) {
  std::string page = demo_page();
  // Caller text never closes the page's script early.
  EXPECT_EQ(page.find("</script>"), page.rfind("</script>"));
  EXPECT_EQ(page.find("<b>x"), std::string::npos);
  EXPECT_EQ(page.find("<script>window"), std::string::npos);
  EXPECT_NE(page.find("&lt;/script&gt;&lt;script&gt;window.__pwned=1&lt;/script&gt;&lt;b&gt;x</text>"),
            std::string::npos);
  if (const char* path = std::getenv("ZQ_DEMO_PAGE")) {
    std::ofstream f(path, std::ios::binary);
    f << page;
    ASSERT_TRUE(f.good());
    // The same page drawn in each statistical theme, beside it.
    for (const char* word : {"deluxe", "prism", "aurora", "inferno", "frost"}) {
      std::ofstream t(std::string(path) + "." + word + ".html", std::ios::binary);
      const plot::PageStyleScope style({&plot::kFrameStyle, plot::theme_record(plot::parse_theme_name(word))});
      t << demo_page();
      ASSERT_TRUE(t.good());
    }
  }
}
