/*
 * Checks the exported HTML pages and the fast SVG charts down to exact text. The page tests create
 * a handle or a plain HtmlExport, give it data, build the page and compare either fragments of it
 * or the JSON state cut out by page_state. The save test compares the written files with the built
 * page and the shared style and script. The frame test first runs the chart group initialisers,
 * because the renderer is found by kind in the registry; the page and bar tests need no such step.
 */
#include "bindings/c_api/c_boundary.hpp"
#include "test_support.hpp"
#include "html/html_export/html_export.hpp"
#include "html/html_export/page_assets.hpp"
#include "plot/window_groups/chart_groups.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::string page_state(const std::string& page) {
  const std::string key = "window.__ZAVAROZA_STATE__=";
  const size_t a = page.find(key) + key.size();
  return page.substr(a, page.find("</script>", a) - a);
}

// Binary mode keeps the bytes as written, so they can be compared exactly; a file that cannot be
// opened reads as an empty string.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}


}  // namespace

TEST(HtmlExport, PageStateAndTitle) {
  HtmlExport* e = quon_html_export_create_light(800, 600);
  const std::string fresh = take_text(quon_html_export_build(e));
  // rfind with position 0 can match only at the start, so this tests a prefix without searching
  // the page.
  EXPECT_EQ(fresh.rfind("<!DOCTYPE html><html><head><meta charset=UTF-8><title>ZavaRoza</title><style>", 0), 0u);
  EXPECT_EQ(page_state(fresh), R"({"hover_data":null,"labels":[],"values":[],"visible_count":0})");
  EXPECT_NE(fresh.find("<button class=zoom-btn onclick=zo()>\u2212</button>"), std::string::npos);
  EXPECT_NE(fresh.find(std::string("<style>") + std::string(zq::html::kExportPageStyle) + "</style>"),
            std::string::npos);
  EXPECT_TRUE(fresh.ends_with(std::string("<script>") + std::string(zq::html::kExportPageScript) +
                              "</script></body></html>"));

  // A null label becomes an empty string, and only the < of a tag is escaped, not the >. NaN
  // becomes null because JSON has no number for it.
  const char* labels[] = {"A", nullptr, "</script><b>"};
  const double values[] = {1, NAN, 2};
  quon_html_export_set_data(e, labels, values, 3);
  quon_html_export_set_title(e, "</title>&'\"");
  // The SVG goes into the page as it is, unlike the title, whose markup characters are escaped.
  quon_html_export_set_svg(e, "<svg viewBox=\"0 0 10 10\"></svg>");
  // The fast build must give the same bytes as the ordinary one: the later comparisons with
  // quon_html_export_build use this page.
  const std::string page = take_text(quon_html_export_build_fast(e));
  EXPECT_EQ(page_state(page),
            R"({"hover_data":null,"labels":["A","","\u003c/script>\u003cb>"],"values":[1.0,null,2.0],"visible_count":3})");
  EXPECT_NE(page.find("<title>&lt;/title&gt;&amp;&#39;&quot;</title>"), std::string::npos);
  EXPECT_NE(page.find("</div><svg viewBox=\"0 0 10 10\"></svg></div><div id=zavaroza-modal"), std::string::npos);

  // NULL arguments change nothing.
  quon_html_export_set_data(e, labels, nullptr, 3);
  quon_html_export_set_title(e, nullptr);
  quon_html_export_set_svg(nullptr, "x");
  EXPECT_EQ(take_text(quon_html_export_build(e)), page);

  // A stored state is kept for the host only.
  const char* state = R"([["A"],[1],"t",[],[0,0,0,0],[0,0,0,0],true,0,1,false,1,0,[],0,[]])";
  // The state is accepted as an array of 15 fields told apart by position; an object with named
  // fields is refused.
  EXPECT_TRUE(quon_html_export_set_state_json(e, state));
  EXPECT_FALSE(quon_html_export_set_state_json(e, R"({"labels":[]})"));
  EXPECT_FALSE(quon_html_export_set_state_json(e, nullptr));
  EXPECT_EQ(take_text(quon_html_export_build(e)), page);
  quon_html_export_free(e);

  EXPECT_EQ(quon_html_export_build(nullptr), nullptr);
  EXPECT_EQ(quon_html_export_create(1, 1, nullptr, 0), nullptr);
  quon_html_export_free(nullptr);
  // Themes 0 to 2 stand for themselves, and the larger values tried here fall back to 0.
  const std::pair<uint8_t, uint8_t> themes[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 0}, {255, 0}};
  for (auto [in, out] : themes) EXPECT_EQ(zq::html::html_export_theme(in), out) << int(in);

  zq::html::HtmlExport viewer;
  // A page_state that is set takes the place of the state made from labels and values, so no
  // visible_count appears. Keys still come out sorted and < is still escaped.
  viewer.page_state = zq::json::parse(R"({"values":[1e16],"labels":["<"],"hover_data":[]})");
  EXPECT_EQ(page_state(zq::html::html_export_build_page(viewer)),
            R"({"hover_data":[],"labels":["\u003c"],"values":[1e16]})");
}

TEST(HtmlExport, LongListsWrittenInBlocksKeepTheirOrder) {
  zq::html::HtmlExport e;
  const size_t n = 20000;
  for (size_t i = 0; i < n; ++i) {
    // Every seventh label starts with a character that needs escaping, so escaped and plain text
    // mix throughout the list.
    e.labels.push_back(i % 7 == 0 ? "<" + std::to_string(i) : "l" + std::to_string(i));
    // Quarters are exact in binary, for example 9001 / 4 = 2250.25, so the values can be compared
    // for equality after the round trip.
    e.values.push_back(i == 9000 ? NAN : static_cast<double>(i) / 4);
  }
  const std::string page = zq::html::html_export_build_page(e);
  // The page handed out in pieces must join up to the same bytes as the page built whole.
  EXPECT_EQ(take_text(zq::c_api::text_out(zq::html::html_export_page_pieces(e))), page);
  const std::string state = page_state(page);
  EXPECT_EQ(state.find('<'), std::string::npos);
  const zq::json::Value v = zq::json::parse(state);
  const auto& labels = v.find("labels")->items();
  const auto& values = v.find("values")->items();
  // The sizes are asserted because the loop below indexes both lists up to n.
  ASSERT_EQ(labels.size(), n);
  ASSERT_EQ(values.size(), n);
  for (size_t i = 0; i < n; ++i) {
    ASSERT_EQ(labels[i].as_string(), e.labels[i]) << i;
    if (i == 9000) EXPECT_TRUE(values[i].is_null());
    else ASSERT_EQ(values[i].as_double(), e.values[i]) << i;
  }
  EXPECT_EQ(v.find("visible_count")->as_double(), 20000.0);
}

TEST(HtmlExport, SavesSideFilesBesideThePage) {
  // The directory is the text before the last slash. A bare name, an empty path and "/" alone give
  // ".", while "/out.html" keeps the root.
  const std::pair<const char*, const char*> dirs[] = {
      {"out.html", "."}, {"charts/out.html", "charts"}, {"/out.html", "/"}, {"/", "."}, {"", "."},
      {"a/b/c.html", "a/b"}};
  for (auto [path, dir] : dirs) EXPECT_EQ(zq::html::html_export_side_dir(path), dir) << path;

  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto root = std::filesystem::temp_directory_path() / ("zq_export_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "charts");
  HtmlExport* e = quon_html_export_create(10, 10, "T", 0);
  const std::string page = take_text(quon_html_export_build(e));
  EXPECT_TRUE(quon_html_export_save(e, (root / "charts" / "out.html").c_str()));
  EXPECT_EQ(read_file(root / "charts" / "out.html"), page);
  EXPECT_EQ(read_file(root / "charts" / "s.css"), zq::html::kExportPageStyle);
  EXPECT_EQ(read_file(root / "charts" / "s.js"), zq::html::kExportPageScript);
  // Saving does not create a missing directory; it fails and leaves nothing behind.
  EXPECT_FALSE(quon_html_export_save(e, (root / "missing" / "out.html").c_str()));
  EXPECT_FALSE(std::filesystem::exists(root / "missing"));
  EXPECT_FALSE(quon_html_export_save(e, nullptr));
  EXPECT_FALSE(quon_html_export_save(nullptr, "x.html"));
  quon_html_export_free(e);
  std::filesystem::remove_all(root);
}

TEST(FastChart, FrameGeometryByKind) {
  zq::plot::chart_groups_register_builtins();
  zq::plot::chart_group_run_initializer("default");
  zq::plot::chart_group_run_initializer("statistical");
  const char* labels[] = {"a", "b", "c"};
  const double values[] = {0, 5, 10};

  // A count of 0 ignores the arrays and still gives a frame, with a scale from 0.0 to 1.0 in steps
  // of 0.2.
  const std::string k0 = take_text(quon_create_fast_chart(0, "T<", labels, values, 0));
  EXPECT_EQ(k0.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"800\" viewBox=\"0 0 1000 "
                     "800\" style=\"background:white\"><defs><style>",
                     0),
            0u);
  EXPECT_NE(k0.find("<text x=\"500\" y=\"30\" class=\"title\" text-anchor=\"middle\">T&lt;</text>"),
            std::string::npos);
  EXPECT_NE(k0.find("<line x1=\"295\" y1=\"500\" x2=\"700\" y2=\"500\" class=\"grid\"/><text x=\"290\" y=\"504\" "
                    "class=\"label\" text-anchor=\"end\">0.0</text>"),
            std::string::npos);
  for (const char* v : {">0.0<", ">0.2<", ">0.4<", ">0.6<", ">0.8<", ">1.0<"}) EXPECT_NE(k0.find(v), std::string::npos);
  EXPECT_TRUE(k0.ends_with("<line x1=\"300\" y1=\"300\" x2=\"300\" y2=\"500\" class=\"axis\"/><line x1=\"300\" "
                           "y1=\"500\" x2=\"700\" y2=\"500\" class=\"axis\"/></svg>"));

  // Kind 1 gets the larger size, with the title at half the width, 1600 / 2 = 800. The plot runs
  // from y 820 for 0.0 up to y 80 for the largest value, 10.0.
  const std::string k1 = take_text(quon_create_fast_chart(1, "T", labels, values, 3));
  EXPECT_NE(k1.find("width=\"1600\" height=\"900\""), std::string::npos);
  EXPECT_NE(k1.find("<text x=\"800\" y=\"30\""), std::string::npos);
  EXPECT_NE(k1.find("<line x1=\"75\" y1=\"820\" x2=\"1520\" y2=\"820\" class=\"grid\"/><text x=\"70\" y=\"824\" "
                    "class=\"label\" text-anchor=\"end\">0.0</text>"),
            std::string::npos);
  EXPECT_NE(k1.find("y1=\"80\" x2=\"1520\" y2=\"80\" class=\"grid\"/><text x=\"70\" y=\"84\" class=\"label\" "
                    "text-anchor=\"end\">10.0</text>"),
            std::string::npos);
  EXPECT_EQ(count_of(k1, "class=\"interactive-point\""), 3u);

  // No renderer, or one that writes nothing: the frame alone. Kind 256 draws
  // with kind 0's renderer at the size of the other kinds.
  for (int32_t kind : {60, 250}) {
    const std::string s = take_text(quon_create_fast_chart(kind, "T", labels, values, 3));
    EXPECT_EQ(count_of(s, "interactive"), 0u) << kind;
    EXPECT_EQ(count_of(s, "class=\"grid\""), 6u) << kind;
  }
  // The low eight bits of 256 are 0, which matches the renderer used, yet the width is 1600 and
  // not kind 0's 1000. Three points give two joining lines.
  const std::string k256 = take_text(quon_create_fast_chart(256, "T", labels, values, 3));
  EXPECT_NE(k256.find("width=\"1600\""), std::string::npos);
  EXPECT_EQ(count_of(k256, "class=\"interactive-line\""), 2u);

  EXPECT_EQ(quon_create_fast_chart(1, nullptr, labels, values, 3), nullptr);
  EXPECT_EQ(quon_create_fast_chart(1, "T", nullptr, values, 3), nullptr);
  EXPECT_EQ(quon_create_fast_chart(1, "T", labels, nullptr, 3), nullptr);
}

TEST(FastChart, BarPage) {
  FastExport* h = quon_fast_export_create(1, 2, "Bars & co");
  ASSERT_NE(h, nullptr);
  const char* one_label[] = {nullptr};
  const double ten[] = {10};
  // A single bar takes the whole 1200 by 500 plot, whose top is at y 50 and bottom at y 550.
  const std::string one = take_text(quon_fast_build_html(h, one_label, ten, 1));
  EXPECT_NE(one.find("<rect x=\"0\" y=\"50\" width=\"1200\" height=\"500\" fill=\"#6464c8\"/>"), std::string::npos);
  EXPECT_NE(one.find("<title>Bars &amp; co</title>"), std::string::npos);
  EXPECT_EQ(page_state(one), R"({"l":[""],"v":[10.00]})");

  const char* labels[] = {"q\"", "\xC3\xA9", "</script>", "d"};
  const double values[] = {1, 2, -1, NAN};
  // Two bars get 1200 / 2 = 600 px each. The value 1 is half of the largest, so its bar is 250 px
  // tall and starts at 550 - 250 = 300.
  const std::string two = take_text(quon_fast_build_html(h, labels, values, 2));
  EXPECT_NE(two.find("<rect x=\"0\" y=\"300\" width=\"600\" height=\"250\" fill=\"#6464c8\"/><rect x=\"600\" "
                     "y=\"50\" width=\"600\" height=\"500\" fill=\"#be91d7\"/>"),
            std::string::npos);
  // The span from -1 to 2 is 3, so one unit is 500 / 3, or 166 whole pixels. The zero line stands
  // at 550 - 166 = 384 and the bar for -1 reaches down to 550.
  const std::string four = take_text(quon_fast_build_html(h, labels, values, 4));
  EXPECT_EQ(page_state(four), "{\"l\":[\"q\\\"\",\"\xC3\xA9\",\"\\u003c/script>\",\"d\"],\"v\":[1.00,2.00,-1.00,null]}");
  // Colours depend on the number of bars: #be91d7 was the second of two above, and four bars bring
  // in two further shades.
  for (const char* fill : {"#6464c8", "#917aeb", "#be91d7", "#eba7fa"})
    EXPECT_NE(four.find(fill), std::string::npos) << fill;
  // Mixed signs: the axis runs from -1 to 2 over the 500 px, the negative bar
  // hangs from the zero line and the NaN keeps its slot with no bar.
  EXPECT_NE(four.find("<rect x=\"600\" y=\"384\" width=\"300\" height=\"166\""), std::string::npos);
  EXPECT_NE(four.find("<rect x=\"900\" y=\"384\" width=\"300\" height=\"0\""), std::string::npos);

  // No bars give an empty text, not NULL, which take_text would show as "<null>".
  EXPECT_EQ(take_text(quon_fast_build_html(h, labels, values, 0)), "");
  // The first two arguments do not affect the page: 5000 and -3 give the same bytes as 1 and 2.
  FastExport* other = quon_fast_export_create(5000, -3, "Bars & co");
  EXPECT_EQ(take_text(quon_fast_build_html(other, labels, values, 4)), four);
  quon_fast_export_destroy(other);
  EXPECT_EQ(quon_fast_build_html(nullptr, labels, values, 1), nullptr);
  EXPECT_EQ(quon_fast_build_html(h, nullptr, values, 1), nullptr);
  EXPECT_EQ(quon_fast_export_create(1, 1, nullptr), nullptr);
  quon_fast_export_destroy(h);
  quon_fast_export_destroy(nullptr);
}
