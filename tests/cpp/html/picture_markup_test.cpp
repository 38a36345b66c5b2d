// The notebook picture's markup: read tag by tag, marks measured as a
// browser measures them, the page's own style rules carried (and the data
// attributes they select kept), what lies wholly outside a large drawing
// left out, and a rotated page drawn turned.
#include "html/svg_export.hpp"
#include "html/svg_shape_box.hpp"
#include "html/svg_tags.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace zq::html;

TEST(SvgTags, ReadsTagsAndPassesOverWhatIsNoMarkup) {
  const std::string svg =
      "<svg a=\"1\"><!-- <rect/> --><style>g>rect{}</style><g title='x>y'><rect x=\"2\" width=3/></g>"
      "<![CDATA[<text>]]></svg>";
  SvgTagReader r(svg);
  std::string names;
  while (std::optional<SvgTag> t = r.next())
    names += (t->closing ? "/" : "") + std::string(t->name) + (t->self_closing ? "." : "") + " ";
  EXPECT_EQ(names, "svg style /style g rect. /g /svg ");
  SvgTagReader again(svg);
  for (int i = 0; i < 3; ++i) again.next();
  const SvgTag g = *again.next();
  EXPECT_EQ(g.attr("title").value(), "x>y");
  const SvgTag rect = *again.next();
  EXPECT_EQ(rect.number("x"), 2);
  EXPECT_EQ(rect.number("width"), 3);
  EXPECT_EQ(rect.number("height"), 0);
  EXPECT_FALSE(rect.attr("y"));
  EXPECT_EQ(parse_float_prefix(" 12.5px").value(), 12.5);
  EXPECT_EQ(parse_float_prefix("-1e3,").value(), -1000);
  EXPECT_FALSE(parse_float_prefix("px"));
}

ShapeBox box_of(std::string_view tag) {
  const std::optional<SvgTag> t = SvgTagReader(tag).next();
  return shape_box(*t).value();
}

TEST(SvgShapeBox, AsTheBrowserMeasures) {
  auto near = [](const ShapeBox& b, double x, double y, double w, double h) {
    return std::fabs(b.x - x) < 1e-6 && std::fabs(b.y - y) < 1e-6 && std::fabs(b.width - w) < 1e-6 &&
           std::fabs(b.height - h) < 1e-6;
  };
  EXPECT_TRUE(near(box_of("<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"), 1, 2, 3, 4));
  EXPECT_TRUE(near(box_of("<circle cx=\"10\" cy=\"10\" r=\"5\"/>"), 5, 5, 10, 10));
  EXPECT_TRUE(near(box_of("<line x1=\"4\" y1=\"9\" x2=\"1\" y2=\"3\"/>"), 1, 3, 3, 6));
  EXPECT_TRUE(near(box_of("<polygon points=\"0,0 10,5 3,8\"/>"), 0, 0, 10, 8));
  // Relative moves, a horizontal run, a closed path.
  EXPECT_TRUE(near(box_of("<path d=\"M10 10 l5 5 h-20 v-3 Z\"/>"), -5, 10, 20, 5));
  // A cubic's bulge reaches past its ends but not to its control points.
  const ShapeBox cubic = box_of("<path d=\"M0,0 C0,10 10,10 10,0\"/>");
  EXPECT_NEAR(cubic.height, 7.5, 1e-9);
  // A half circle from (0,0) to (20,0) through (10,10) or (10,-10).
  const ShapeBox arc = box_of("<path d=\"M0 0 A10 10 0 0 1 20 0\"/>");
  EXPECT_NEAR(arc.y, -10, 1e-9);
  EXPECT_NEAR(arc.height, 10, 1e-9);
  EXPECT_NEAR(arc.width, 20, 1e-9);
  EXPECT_FALSE(shape_box(*SvgTagReader("<g/>").next()));
}

std::string page(std::string_view head, std::string_view svg) {
  return "<!DOCTYPE html><html><head><title>t</title>" + std::string(head) + "</head><body><div>" +
         std::string(svg) + "</div></body></html>";
}

// The id of a picture's root <svg>.
std::string root_id(const std::string& picture) {
  const size_t end = picture.find('>');
  const size_t at = picture.find(" id=\"");
  if (at == std::string::npos || at > end) return {};
  return picture.substr(at + 5, picture.find('"', at + 5) - at - 5);
}

TEST(NotebookPicture, CarriesThePagesOwnStyleRules) {
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
                          "<rect data-idx=\"0\" data-v=\"3\" x=\"1\"/><g data-legend=\"1\"></g><text class=\"zq-ttl\">T</text></svg>";
  // The page template's own rules and the rule that fits a chart to a frame
  // stay out; a method's rules come in, and the data attributes they select
  // stay on the marks.
  const std::string head = "<style>#zq-tip{opacity:0}</style><style>svg{width:100%!important;height:auto!important}</style>"
                           "<style>.zq-ttl{display:none!important}</style><style>g[data-legend]{opacity:.5}</style>";
  const std::string picture = static_picture(page(head, svg)).svg;
  const std::string scope = "#" + root_id(picture);
  EXPECT_NE(picture.find("<style><![CDATA[" + scope + " .zq-ttl{display:none!important}" + scope +
                         " g[data-legend]{opacity:.5}]]></style>"),
            std::string::npos)
      << picture;
  EXPECT_NE(picture.find("style=\"width:100px!important;height:50px!important\""), std::string::npos);
  EXPECT_NE(picture.find("<g data-legend=\"1\">"), std::string::npos);
  EXPECT_NE(picture.find("<rect x=\"1\"/>"), std::string::npos) << picture;
  EXPECT_EQ(picture.find("#zq-tip"), std::string::npos);
  // Without rules of its own a page's picture is its drawing alone.
  EXPECT_EQ(static_picture(page("<style>#zq-tip{opacity:0}</style>", svg)).svg.find("<style>"), std::string::npos);
  // A rule that could close the picture's text stays a rule.
  const std::string odd = static_picture(page("<style>text::after{content:\"]]>\"}</style>", svg)).svg;
  EXPECT_NE(odd.find("content:\"]]]]><![CDATA[>\""), std::string::npos) << odd;
}

TEST(NotebookPicture, KeepsItsRulesAndIdsToItself) {
  // Placed inline among other pictures, a picture styles and references
  // only its own drawing: its rules under its root, no rule for the page
  // around it, its ids (and every reference to them) named from its drawing.
  auto drawing = [](std::string_view fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"><defs><linearGradient id=\"g0\">"
           "<stop stop-color=\"" + std::string(fill) + "\"/></linearGradient></defs><rect data-idx=\"0\" fill=\"url(#g0)\"/>"
           "<use href=\"#g0\"/><text class=\"zq-ttl\">T</text></svg>";
  };
  const std::string head = "<style>body{padding:60px!important;box-sizing:border-box}</style>"
                           "<style>svg rect[data-idx]{filter:url(#g0)}.zq-ttl{fill:#dce8f5!important}</style>";
  const std::string one = static_picture(page(head, drawing("#f00"))).svg;
  const std::string other = static_picture(page(head, drawing("#00f"))).svg;
  const std::string name = root_id(one);
  ASSERT_FALSE(name.empty()) << one;
  EXPECT_NE(name, root_id(other));
  EXPECT_EQ(static_picture(page(head, drawing("#f00"))).svg, one);  // the same drawing, the same names
  EXPECT_EQ(one.find("body"), std::string::npos) << one;
  EXPECT_NE(one.find("<style><![CDATA[#" + name + " rect[data-idx]{filter:url(#" + name + "-g0)}#" + name +
                     " .zq-ttl{fill:#dce8f5!important}]]></style>"),
            std::string::npos)
      << one;
  EXPECT_NE(one.find("<linearGradient id=\"" + name + "-g0\">"), std::string::npos) << one;
  EXPECT_NE(one.find("fill=\"url(#" + name + "-g0)\""), std::string::npos) << one;
  EXPECT_NE(one.find("<use href=\"#" + name + "-g0\"/>"), std::string::npos) << one;
  EXPECT_EQ(one.find("\"g0\""), std::string::npos) << one;
}

TEST(NotebookPicture, ACellWithRulesOfItsOwnKeepsThemToItself) {
  // A grid's cell page with a method's rule: the cell is a document of its
  // own inside the grid's (its rules reach no other cell); a plain cell is
  // nested as it stands.
  auto cell = [](std::string_view head) {
    std::string escaped;
    for (char c : page(head, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
                             "<text class=\"zq-ttl\">T</text></svg>"))
      escaped += c == '"' ? std::string("&quot;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return "<div class=\"zq-gc\"><iframe srcdoc=\"" + escaped + "\"></iframe></div>";
  };
  const std::string grid = "<html><head><style>.zq-grid{display:grid;grid-template-columns:repeat(2,1fr);gap:10px}"
                           "</style></head><body><div class=\"zq-grid\">" +
                           cell("<style>.zq-ttl{display:none!important}</style>") + cell("") + "</div></body></html>";
  const std::string picture = static_picture(grid).svg;
  EXPECT_NE(picture.find("<svg x=\"10\" y=\"10\" xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" "
                         "viewBox=\"0 0 100 50\"><image width=\"100\" height=\"50\" href=\"data:image/svg+xml;base64,"),
            std::string::npos)
      << picture;
  EXPECT_EQ(picture.find(".zq-ttl{display:none"), std::string::npos);
  EXPECT_NE(picture.find("<text class=\"zq-ttl\">T</text>"), std::string::npos);
}

TEST(NotebookPicture, LeavesOutWhatLiesOutsideALargeDrawing) {
  std::string marks;
  // Past 256 KB of drawing.
  for (int i = 0; i < 8000; ++i)
    marks += "<g data-series=\"" + std::to_string(i) + "\"><path d=\"M10," + std::to_string(10 + i * 30) +
             " L90," + std::to_string(12 + i * 30) + "\"/></g>";
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"400\">" + marks +
                          "<g transform=\"translate(0,-9000)\"><path d=\"M0,9010 L5,9010\"/></g></svg>";
  const std::string picture = static_picture(page("", svg)).svg;
  // Rows within the drawing (and its slack) stay, those far below go; a
  // mark inside a transform stays wherever its numbers lie.
  EXPECT_NE(picture.find("d=\"M10,370 L90,372\""), std::string::npos);
  EXPECT_NE(picture.find("d=\"M10,460 L90,462\""), std::string::npos);
  EXPECT_EQ(picture.find("d=\"M10,520 L90,522\""), std::string::npos);
  EXPECT_NE(picture.find("d=\"M0,9010 L5,9010\""), std::string::npos);
  EXPECT_LT(picture.size(), svg.size() / 4);
  // An export keeps every mark.
  EXPECT_NE(standalone_svg(page("", svg)).svg.find("d=\"M10,520 L90,522\""), std::string::npos);
}

TEST(NotebookPicture, DrawsAPagesRotation) {
  const std::string head =
      "<style>.zq-rot-wrap{display:inline-block;position:relative;width:50px;height:100px;overflow:visible}"
      ".zq-rot-inner{position:absolute;top:50%;left:50%;width:100px;height:50px;transform:translate(-50%,-50%) "
      "rotate(90deg);transform-origin:center center}</style>";
  const std::string picture =
      static_picture(page(head, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"></svg>")).svg;
  EXPECT_EQ(picture.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50\" height=\"100\" viewBox=\"0 0 50 100\" id=\"", 0),
            0u)
      << picture;
  EXPECT_NE(picture.find("#" + root_id(picture) + " text{transform-box:fill-box;transform-origin:center;transform:rotate(-90deg)}"),
            std::string::npos)
      << picture;
  EXPECT_NE(picture.find("<g transform=\"translate(25.000000 50.000000) rotate(90) translate(-50.000000 -25.000000)\">"),
            std::string::npos)
      << picture;
}

}  // namespace
