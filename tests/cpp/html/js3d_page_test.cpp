/*
 * Checks the pages built for 3D scenes, the grouping and density numbers behind grouped 3D charts,
 * and the entry points that take JSON. Most page tests go through one helper that builds a page
 * and notes the id it should carry, then cut single values out of the text and compare them. The
 * long scene script is replaced by a marker, so only the text around it is pinned. Page ids come
 * from a counter shared by the whole process, so tests work with the id noted at build time and
 * not with fixed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bindings/commands/charts/chart3d_commands.hpp"
#include "bindings/commands/charts/chart3d_groups.hpp"
#include "html/js_3d/page.hpp"
#include "html/js_3d/scene_script.hpp"

using namespace zq;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A page together with the id it was expected to take. The id means nothing when the page came
// back empty, because such a page takes none.
struct Built {
  std::string page;
  uint32_t id = 0;
};

// The counter is read before the build because the page uses the value found there. Another page
// built between the two steps would make the noted id wrong.
Built build(std::vector<double> x, std::vector<double> y, std::vector<double> z, std::vector<double> c,
            std::vector<std::string> labels, std::optional<std::string_view> bg, std::string_view title = "T",
            uint8_t mode = 0, int32_t w = 900, int32_t h = 560) {
  Built b;
  b.id = html::JS3D_PAGE_COUNTER.load();
  b.page = html::js3d_build_page(mode, title, x, y, z, {"X", "Y", "Z"}, c, labels, w, h, bg, "");
  return b;
}

// The page with the scene script cut out.
std::string head_of(const std::string& page) {
  const size_t at = page.find(html::kJs3dSceneScript);
  EXPECT_NE(at, std::string::npos);
  return page.substr(0, at) + "<SCENE>" + page.substr(at + html::kJs3dSceneScript.size());
}

// Gives the text after the first a up to the next b. A missing a gives a marker that cannot be
// mistaken for an empty list; a missing b gives the rest of the text, since the huge count is
// clipped by substr.
std::string between(const std::string& s, std::string_view a, std::string_view b) {
  const size_t i = s.find(a);
  if (i == std::string::npos) return "<missing>";
  const size_t j = s.find(b, i + a.size());
  return s.substr(i + a.size(), j - i - a.size());
}

}  // namespace

TEST(Js3dPage, GoldenTextAroundTheSceneScript) {
  const Built b = build({1, 2}, {3, 4}, {5, 6}, {0, 1}, {"a", "b"}, std::nullopt);
  const std::string id = "c3d" + std::to_string(b.id);
  const std::string expected =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>T</title><style>body{margin:0;background:#0e1117;"
      "display:flex;"
      "justify-content:center;padding:16px 0}.c3w{position:relative;display:inline-block;user-select:none;cursor:grab;"
      "border-radius:12px;overflow:hidden;box-shadow:0 8px 32px rgba(0,0,0,.5),0 0 0 1px rgba(255,255,255,.06)}"
      ".c3w:active{cursor:grabbing}.c3t{position:absolute;z-index:99;pointer-events:none;opacity:0;transition:opacity "
      ".15s,transform .15s;transform:translateY(4px) scale(.97);background:rgba(11,14,24,.92);color:#f1f5f9;"
      "backdrop-filter:blur(8px);font:12px -apple-system,BlinkMacSystemFont,'Segoe UI',Roboto,sans-serif;"
      "border-radius:10px;padding:10px 14px;min-width:140px;box-shadow:0 8px 24px rgba(0,0,0,.5),0 0 0 1px "
      "rgba(255,255,255,.08)}.c3t.v{opacity:1;transform:translateY(0) scale(1)}.c3t.p{pointer-events:auto;cursor:"
      "default}.c3t b{font-size:13px;display:block;margin-bottom:6px;color:#e2e8f0}.c3t span{color:#64748b;"
      "margin-right:6px;font-size:11px}.c3t .tv{color:#f8fafc;font-weight:600}</style></head><body>"
      "<div id=\"" + id + "\" class=\"c3w\" style=\"width:900px;height:560px\"><canvas id=\"" + id +
      "c\" role=\"img\" aria-label=\"T\" style=\"width:900px;height:560px\"></canvas><div id=\"" + id + "t\" class=\"c3t\"></div></div>"
      "<script>(function(){var W=900,H=560,cid='" + id + "',M=0,BG='#0e1117';var X=[1.00,2.00],Y=[3.00,4.00],"
      "Z=[5.00,6.00],C=[0,1];var PAL=['#6366f1','#f43f5e','#10b981','#f59e0b','#8b5cf6','#06b6d4','#ec4899',"
      "'#84cc16','#ef4444','#14b8a6'];var CL=['a','b'];var xl='X',yl='Y',zl='Z',ttl='T';<SCENE>})();</script>"
      "</body></html>";
  EXPECT_EQ(head_of(b.page), expected);
  // The marker hides the script's own bytes, so its leading line break, which sets it apart from
  // the statements before it, is checked here.
  EXPECT_EQ(html::kJs3dSceneScript.front(), '\n');
}

// The scene's title is pixels on a canvas: the document and the canvas say
// it as text too, escaped for each place; an untitled scene claims no name.
TEST(Js3dPage, TitleNamesTheDocumentAndTheCanvas) {
  const std::string page = build({1}, {1}, {1}, {}, {}, std::nullopt, "Q \"1\" <&").page;
  EXPECT_NE(page.find("<head><meta charset=\"utf-8\"><title>Q &quot;1&quot; &lt;&amp;</title><style>"),
            std::string::npos);
  EXPECT_NE(page.find("c\" role=\"img\" aria-label=\"Q &quot;1&quot; &lt;&amp;\" style="), std::string::npos);
  const std::string untitled = build({1}, {1}, {1}, {}, {}, std::nullopt, "").page;
  EXPECT_NE(untitled.find("<title></title>"), std::string::npos);
  EXPECT_EQ(untitled.find("role=\"img\""), std::string::npos);
}

TEST(Js3dPage, ListsAreCutAndNumbersFormatted) {
  // The four lists differ in length on purpose: x has three values and y and z have four, so three
  // points remain and the fourth y and z are dropped. A NaN coordinate is written as 0.00.
  const Built b = build({-0.004, 0.125, kNaN}, {1.005, 99.995, -2.5, 7}, {3.14159, 0, 0, 0}, {2.5, -0.5, kNaN},
                        {}, std::nullopt);
  // Two decimals where they hold the value; below 0.01 and from 1e15 on,
  // the shortest text that reads back (-0.004 is not -0.00, 2e18 not a
  // saturated count).
  EXPECT_EQ(between(b.page, "var X=[", "]"), "-0.004,0.13,0.00");
  // The double nearest to 1.005 lies just below it, so it is written as 1.00 and not 1.01.
  EXPECT_EQ(between(b.page, "Y=[", "]"), "1.00,100.00,-2.50");
  EXPECT_EQ(between(b.page, "Z=[", "]"), "3.14,0.00,0.00");
  // Colours are whole indices with halves rounded away from zero: 2.5 gives 3, -0.5 gives -1, and
  // NaN gives 0.
  EXPECT_EQ(between(b.page, "C=[", "]"), "3,-1,0");
  EXPECT_EQ(between(b.page, "var CL=[", "]"), "");
  // One colour short: no colours at all; two more: cut to the points.
  EXPECT_EQ(between(build({1, 2}, {1, 2}, {1, 2}, {1}, {}, std::nullopt).page, "C=[", "]"), "");
  EXPECT_EQ(between(build({1, 2}, {1, 2}, {1, 2}, {1, 2, 3, 4}, {}, std::nullopt).page, "C=[", "]"), "1,2");
  // Values beyond the 32-bit range stop at its end instead of wrapping.
  EXPECT_EQ(html::js3d_colour_index(1e12), 2147483647);
  EXPECT_EQ(html::js3d_colour_index(-2.5), -3);
}

TEST(Js3dPage, BackgroundsModesSizesAndIds) {
  struct Case {
    std::optional<std::string_view> bg;
    std::string body, script;
  };
  for (const Case& c : {Case{std::nullopt, "#0e1117", "#0e1117"}, Case{"", "transparent", "transparent"},
                        Case{"none", "transparent", "transparent"}, Case{"#fafafa", "#fafafa", "#fafafa"},
                        Case{"a<b", "a\\3c b", "a\\u003cb"}}) {
    const std::string p = build({1}, {1}, {1}, {}, {}, c.bg).page;
    EXPECT_EQ(between(p, "body{margin:0;background:", ";display"), c.body);
    EXPECT_EQ(between(p, "BG='", "';"), c.script);
  }
  // Mode and size are written as given, without clamping, so even a negative width reaches both
  // the script and the style.
  const Built a = build({1}, {1}, {1}, {}, {}, std::nullopt, "", 16, -5, 3);
  EXPECT_NE(a.page.find("var W=-5,H=3,"), std::string::npos);
  EXPECT_NE(a.page.find(",M=16,"), std::string::npos);
  EXPECT_NE(a.page.find("style=\"width:-5px;height:3px\""), std::string::npos);
  // An empty page takes no id.
  EXPECT_EQ(build({}, {1}, {1}, {}, {}, std::nullopt).page, "");
  const Built next = build({1}, {1}, {1}, {}, {}, std::nullopt);
  // The empty build stands between these two pages, so a difference of one proves that it left the
  // counter alone.
  EXPECT_EQ(next.id, a.id + 1);
  const std::string id = "c3d" + std::to_string(next.id);
  // One id has to agree in four places: the wrapper, the canvas with suffix c, the div with suffix
  // t, and the script's cid.
  for (const std::string& want : {"id=\"" + id + "\"", "id=\"" + id + "c\"", "id=\"" + id + "t\"", "cid='" + id + "'"})
    EXPECT_NE(next.page.find(want), std::string::npos) << want;
}

TEST(Js3dPage, TextsCannotLeaveTheirLiteral) {
  // Each label carries a character that would end or break a single-quoted literal: a quote, a
  // line break, a backslash and U+2028, which older JavaScript counts as a line end.
  const std::string p =
      build({1}, {1}, {1}, {}, {"O'Neil", "a\nb", "back\\slash", "\xE2\x80\xA8"}, std::nullopt, "</script>x\r").page;
  EXPECT_EQ(between(p, "var CL=[", "];"), "'O\\'Neil','a\\nb','back\\\\slash','\\u2028'");
  EXPECT_EQ(between(p, "ttl='", "';"), "\\u003c/script>x\\r");
  // First and last match being the same means that the only closing tag is the page's own,
  // although the title contains one.
  EXPECT_EQ(p.find("</script>"), p.rfind("</script>"));
}

TEST(Chart3dGroups, GroupingAndDensityGrid) {
  const std::vector<double> v = {1, 2, 3};
  // Without names all values form one group, so there are 120 densities in total. The grid runs
  // past the data by 0.24 at both ends, from 0.76 to 3.24 for values 1 to 3.
  auto one = charts::chart3d_group_densities(charts::chart3d_group_values(std::nullopt, v), 120);
  ASSERT_TRUE(one);
  ASSERT_EQ(one->x.size(), 120u);
  EXPECT_NEAR(one->x.front(), 0.76, 1e-12);
  EXPECT_NEAR(one->x.back(), 3.24, 1e-12);

  const std::vector<std::string> names = {"a", "b", "a"};
  const auto groups = charts::chart3d_group_values(std::span<const std::string>(names), v);
  // Groups stand in the order their names first appear, and values keep their input order within a
  // group. Flattening follows the groups, so 1, 2, 3 named a, b, a becomes 1, 3, 2.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].name, "a");
  EXPECT_EQ(groups[0].values, (std::vector<double>{1, 3}));
  EXPECT_EQ(charts::chart3d_flatten_values(groups), (std::vector<double>{1, 3, 2}));
  EXPECT_EQ(charts::chart3d_collect_names(groups), (std::vector<std::string>{"a", "b"}));
  auto two = charts::chart3d_group_densities(groups, 120);
  ASSERT_EQ(two->z.size(), 240u);
  // Group b holds one sample: bandwidth 1, so its peak is the normal's 0.3989.
  double peak = 0;
  // Each group fills its own run of 120 entries, one after the other, so b owns indices 120 to
  // 239. The y value there is the group's index, 1.
  for (size_t k = 120; k < 240; ++k) peak = std::max(peak, two->z[k]);
  EXPECT_NEAR(peak, 0.3989, 1e-3);
  EXPECT_EQ(two->y[120], 1.0);

  // Equal samples: zero bandwidth, zero density.
  const std::vector<double> same = {4, 4, 4};
  // Three equal samples are not treated like one: a lone sample gets bandwidth 1, equal ones get
  // none and so stay flat.
  auto flat = charts::chart3d_group_densities(charts::chart3d_group_values(std::nullopt, same), 10);
  for (double d : flat->z) EXPECT_EQ(d, 0.0);
  // A single sample: every density between 0.396 and 0.399.
  const std::vector<double> single = {5};
  auto lone = charts::chart3d_group_densities(charts::chart3d_group_values(std::nullopt, single), 120);
  // With bandwidth 1 the curve falls from 0.3989 to 0.396 about 0.12 away from the sample, so
  // these bounds also hold the grid close to it.
  for (double d : lone->z) EXPECT_TRUE(d > 0.396 && d < 0.399) << d;
  // Samples four bandwidths away add nothing: a far pair leaves zeros between.
  const std::vector<double> far = {0, 0.001, 100, 100.001};
  const std::vector<std::string> fn = {"a", "a", "b", "b"};
  auto cut = charts::chart3d_group_densities(charts::chart3d_group_values(std::span<const std::string>(fn), far), 120);
  // Index 60 belongs to group a but lies near 50 on the grid, because the grid spans the values of
  // both groups. Both pairs are far from there.
  EXPECT_EQ(cut->z[60], 0.0);
  // With no values at all the result is unset, not an empty grid, so callers have to test it
  // before use.
  EXPECT_FALSE(charts::chart3d_group_densities(charts::chart3d_group_values(std::nullopt, std::nullopt), 120));
}

TEST(Chart3dCommands, UnsafeBackgroundGivesTheDefaultOnTheJsonPath) {
  // Both spellings of the key are tried, one with a brace that would end the CSS rule and one that
  // would close the style element.
  for (const char* json : {R"({"z":[1,2],"background":"red;}body{x"})", R"({"z":[1,2],"bg_color":"x</style>"})"}) {
    const std::string page = charts::build_scatter3d_chart_impl(json);
    EXPECT_NE(page.find("BG='#0e1117'"), std::string::npos) << json;
    EXPECT_EQ(page.find("!important"), std::string::npos) << json;
  }
  // Text that cannot be parsed gives an empty page.
  EXPECT_EQ(charts::build_bar3d_chart_impl("not json"), "");
}

// Heights past the two-decimal range stay apart: 1e18, 2e18 and 3e18 are
// three heights, not one saturated count.
TEST(Js3dPage, LargeCoordinatesKeepTheirValues) {
  const Built b = build({1, 2, 3}, {4, 5, 6}, {1e18, 2e18, 3e18}, {0, 0, 0}, {}, std::nullopt);
  EXPECT_EQ(between(b.page, "Z=[", "]"), "1e18,2e18,3e18");
}
