#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "core/sys/files.hpp"
#include "plot/default/native_painters.hpp"
#include "plot/window_groups/chart_groups.hpp"
#include "viewer/viewer_export.hpp"

using namespace zq;
using viewer::Point;
using viewer::Rgba;

namespace {

struct Recorder final : viewer::Painter {
  struct Shape {
    char kind;
    Point a, b;
    float size;
    Rgba colour;
    std::string text;
  };
  std::vector<Shape> shapes;
  void circle_filled(Point c, float r, Rgba f) override { shapes.push_back({'c', c, c, r, f, {}}); }
  void line(Point a, Point b, float w, Rgba c) override { shapes.push_back({'l', a, b, w, c, {}}); }
  void rect_filled(Point a, Point b, Rgba f) override { shapes.push_back({'r', a, b, 0, f, {}}); }
  void rect_stroke(Point a, Point b, float w, Rgba c) override { shapes.push_back({'s', a, b, w, c, {}}); }
  void text(Point at, viewer::TextAnchor, std::string_view t, float s, Rgba c) override {
    shapes.push_back({'t', at, at, s, c, std::string(t)});
  }
};

const std::vector<Rgba> kPalette{{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}};

plot::ChartPaintInput input(Recorder& r, const std::vector<double>& v, const std::vector<size_t>& order) {
  plot::ChartPaintInput in;
  in.painter = &r;
  in.palette = kPalette;
  in.values = v;
  in.visible = order;
  in.rect = {0, 0, 100, 100};
  in.max_value = 4;
  return in;
}

}  // namespace

TEST(NativePainters, ShapesFollowSlotsAndElementColours) {
  std::vector<double> v{1, 2, 4};
  std::vector<size_t> one{1}, order{2, 0};
  Recorder line1;
  auto in1 = input(line1, v, one);
  plot::line_paint_native(&in1);
  EXPECT_TRUE(line1.shapes.empty());  // a line needs two points

  Recorder bars;
  auto in = input(bars, v, one);
  plot::bar_paint_native(&in);
  ASSERT_EQ(bars.shapes.size(), 2u);  // one bar centred in the plot, 0.6 wide, and its label
  EXPECT_FLOAT_EQ(bars.shapes[0].a.x, 20);
  EXPECT_FLOAT_EQ(bars.shapes[0].b.x, 80);
  EXPECT_FLOAT_EQ(bars.shapes[0].a.y, 50);
  EXPECT_EQ(bars.shapes[1].text, "");  // no label for the element

  Recorder line;
  auto lin = input(line, v, order);
  lin.highlight = 0;
  plot::line_paint_native(&lin);
  ASSERT_EQ(line.shapes.size(), 3u);  // marker, segment, marker
  EXPECT_EQ(line.shapes[0].colour, kPalette[2]);
  EXPECT_FLOAT_EQ(line.shapes[0].size, 4);
  EXPECT_EQ(line.shapes[1].colour, kPalette[0]);  // segments never take the highlight
  EXPECT_EQ(line.shapes[2].colour, (Rgba{255, 200, 0, 255}));
  EXPECT_FLOAT_EQ(line.shapes[2].size, 6);
  EXPECT_FLOAT_EQ(line.shapes[2].a.x, 100);
}

TEST(ViewerExport, EntriesOrderAndScale) {
  plot::chart_groups_register_builtins();
  plot::chart_group_run_initializer("default");
  viewer::ViewerExportData d;
  d.values = {3, 1, 2, 95.3};
  d.labels = {"c", "a<&", "b"};
  d.hover = {{}, {{"k", "v"}}};
  d.visible = {true, true, true};
  d.sort_mode = 1;
  d.chart_kind = 2;
  std::string page = viewer::viewer_export_page(d);
  // Sorted up; the fourth value has no label and no flag, and stays.
  EXPECT_NE(page.find("\"labels\":[\"a\\u003c&\",\"b\",\"c\",\"\"]"), std::string::npos);
  EXPECT_NE(page.find("\"0\":{\"fields\":[[\"k\",\"v\"]]}"), std::string::npos);
  EXPECT_NE(page.find("\"visible_count\":4"), std::string::npos);
  EXPECT_NE(page.find("a&lt;&amp;</text>"), std::string::npos);
  for (const char* tick : {">0</text>", ">22</text>", ">44</text>", ">66</text>", ">88</text>", ">110</text>"})
    EXPECT_NE(page.find(tick), std::string::npos) << tick;
  EXPECT_NE(page.find("<g transform=\"translate(0,-40)\">"), std::string::npos);

  d.visible = {false, true, true, true};
  d.values = {3, 1, 2};
  d.sort_mode = 0;
  page = viewer::viewer_export_page(d);
  EXPECT_NE(page.find("\"visible_count\":2"), std::string::npos);
  d.values = {5};
  d.visible = {true};
  page = viewer::viewer_export_page(d);
  EXPECT_NE(page.find("<text x=\"80.0\" y=\"640.0\""), std::string::npos);
}

TEST(ViewerExport, MarksSitInsideTheAxes) {
  plot::chart_groups_register_builtins();
  plot::chart_group_run_initializer("default");
  viewer::ViewerExportData d;
  d.values = {10, 95.3, 40};
  d.labels = {"a", "b", "c"};
  d.chart_kind = 2;
  std::string page = viewer::viewer_export_page(d);
  std::smatch m;
  std::regex rect(R"re(<rect x="([-0-9.]+)" y="([-0-9.]+)" width="([-0-9.]+)" height="([-0-9.]+)")re");
  size_t seen = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), rect); it != std::sregex_iterator(); ++it) {
    double y = std::stod((*it)[2]) - 40, h = std::stod((*it)[4]);
    EXPECT_GE(y, 40 - 1e-6);
    EXPECT_LE(y + h, 620 + 1e-6);
    ++seen;
  }
  EXPECT_EQ(seen, 3u);
}

TEST(ViewerExport, FileNeverReplacesAnother) {
  auto dir = std::filesystem::temp_directory_path() / ("zq_export_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  viewer::ViewerExportData d;
  d.values = {1};
  std::string first = viewer::viewer_export_html_page(d);
  std::string second = viewer::viewer_export_html_page(d);
  std::filesystem::current_path(old);
  EXPECT_EQ(first.rfind("zavaroza_export_", 0), 0u);
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::filesystem::exists(dir / first) && std::filesystem::exists(dir / second));
  EXPECT_EQ(files::write_file_new(dir / first, "x"), EEXIST);
  std::filesystem::remove_all(dir);
}
