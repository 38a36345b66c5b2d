/*
 * Feeds small HTML pages to the SVG export and compares the text of the picture that comes out. A
 * page goes in as one string; the export returns either the drawing, with a background colour
 * taken from the page's CSS, or a refusal message. A grid page holds its cells as escaped
 * documents in iframe srcdoc attributes, and these come out as nested drawings placed by column
 * and row. The last test covers the static picture, which is thinned for display.
 */
#include "html/svg_export.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using zq::html::page_background_css;
using zq::html::standalone_svg;

std::string page(std::string_view head_css, std::string_view svg) {
  std::string p = "<!DOCTYPE html><html><head><title>t</title><style>";
  p.append(head_css).append("</style></head><body><div>").append(svg).append("</div></body></html>");
  return p;
}

constexpr std::string_view kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"><rect class=\"zq-bg\" width=\"100%\" "
    "height=\"100%\"/><text>a</text></svg>";

TEST(SvgExport, BackgroundFromThePageCss) {
  struct Case {
    const char* css;
    const char* background;
  } cases[] = {
      {".zq-bg{fill:transparent}", "#ffffff"},
      {".zq-bg{fill:navy}", "navy"},
      {".zq-bg{fill:transparent}html,body{background:#111111!important}", "#111111"},
      // A theme's scoped rule is the one that shows.
      {".zq-bg{fill:#123456}.zq-t-deluxe .zq-bg{fill:#060d1c!important}", "#060d1c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(page_background_css(page(c.css, kSvg)), c.background) << c.css;
    const auto e = standalone_svg(page(c.css, kSvg));
    EXPECT_TRUE(e.refusal.empty());
    // The colour is written as a fill attribute on the drawing's own zq-bg rect, ahead of its
    // class.
    EXPECT_NE(e.svg.find(std::string("<rect fill=\"") + c.background + "\" class=\"zq-bg\""), std::string::npos)
        << e.svg;
  }
}

TEST(SvgExport, PictureWithoutBackgroundRectGetsOne) {
  // With no zq-bg rect to colour, a full-size white one is put straight after the opening tag: SVG
  // paints in document order, so it must come before the circle to lie beneath it.
  const auto e = standalone_svg(page("", "<svg width=\"4\" height=\"4\"><circle/></svg>"));
  EXPECT_EQ(e.svg, "<svg width=\"4\" height=\"4\"><rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/><circle/></svg>");
}

TEST(SvgExport, NestedSvgEndsAtItsOwnClose) {
  // The first closing tag belongs to the inner drawing, so opening and closing tags have to be
  // paired; the later sibling drawing is left out.
  const auto e = standalone_svg(page("", "<svg a=\"1\"><svg b=\"2\"></svg><g/></svg><svg c=\"3\"></svg>"));
  EXPECT_EQ(e.svg, "<svg a=\"1\"><rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/><svg b=\"2\"></svg><g/></svg>");
}

TEST(SvgExport, Refusals) {
  EXPECT_EQ(standalone_svg("<p/>").refusal, "No SVG in chart");
  // The root element is never closed, so the drawing has no end to cut at.
  EXPECT_EQ(standalone_svg("<svg><g>").refusal, "Malformed SVG");
  EXPECT_NE(standalone_svg("<div class=\"c3w\"><canvas></canvas></div>").refusal.find("3D chart"), std::string::npos);
  EXPECT_NE(standalone_svg("<body><div class=\"zq-grid\"></div></body>").refusal.find("empty grid"),
            std::string::npos);
}

TEST(SvgExport, GridCellsNestedWithTheirOwnIds) {
  const std::string cell =
      "<html><head><style>.zq-bg{fill:transparent}</style></head><body><svg width=\"100\" height=\"50\">"
      "<defs><linearGradient id=\"g0\"/></defs><rect fill=\"url(#g0)\"/></svg></body></html>";
  std::string escaped;
  for (char c : cell) {
    // Inside the double-quoted srcdoc a bare quote would end the attribute, and a bare ampersand
    // could be read as the start of an entity.
    if (c == '"') escaped += "&quot;";
    else if (c == '&') escaped += "&amp;";
    else escaped += c;
  }
  const std::string grid = "<html><head><style>html,body{margin:0;padding:0;background:#0a0f1c;}"
                           ".zq-grid{display:grid;grid-template-columns:repeat(2,1fr);gap:10px}</style></head><body>"
                           "<div class=\"zq-grid\"><div class=\"zq-gc\"><iframe srcdoc=\"" + escaped +
                           "\"></iframe></div><div class=\"zq-gc\"><iframe srcdoc=\"" + escaped +
                           "\"></iframe></div><div class=\"zq-gc\"><iframe srcdoc=\"" + escaped +
                           "\"></iframe></div></div></body></html>";
  const auto e = standalone_svg(grid);
  // Width is 10+100+10+100+10 = 230 and height 10+50+10+50+10 = 130. The second column starts at
  // 10+100+10 = 120, and the third cell wraps to the second row at 10+50+10 = 70.
  ASSERT_TRUE(e.refusal.empty()) << e.refusal;
  // Two columns of 100 px, two rows of 50 px, 10 px apart and around.
  EXPECT_EQ(e.svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"230\" height=\"130\"", 0), 0u) << e.svg;
  EXPECT_NE(e.svg.find("fill=\"#0a0f1c\""), std::string::npos);
  EXPECT_NE(e.svg.find("<svg x=\"10\" y=\"10\" width=\"100\""), std::string::npos);
  EXPECT_NE(e.svg.find("<svg x=\"120\" y=\"10\" width=\"100\""), std::string::npos);
  EXPECT_NE(e.svg.find("<svg x=\"10\" y=\"70\" width=\"100\""), std::string::npos);
  // All three cells define g0, so each id and its references get the cell's prefix; otherwise one
  // cell's gradient could answer for another's.
  for (const char* id : {"id=\"c0-g0\"", "url(#c1-g0)", "id=\"c2-g0\""}) EXPECT_NE(e.svg.find(id), std::string::npos);
  EXPECT_EQ(e.svg.find("&quot;"), std::string::npos);
}

}  // namespace

// The static picture drops what only the page script reads and keeps a long
// line to four points per pixel column: its first, lowest, highest and last.
TEST(StaticPicture, DropsScriptDataAndThinsLongLines) {
  // Integer division gives x ten values, 0 to 9, with 1000 points on each, while y cycles through
  // 0 to 6.
  std::string points;
  for (int i = 0; i < 10000; ++i) points += (i ? " " : "") + std::to_string(i / 1000) + "," + std::to_string(i % 7);
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" data-zq=\"1,2,3,4\">"
                          "<rect data-idx=\"0\" x=\"1\"/><polyline points=\"" + points + "\"/></svg>";
  const zq::html::StaticPicture picture = zq::html::static_picture(page("", svg));
  EXPECT_EQ(picture.slides, 0u);
  EXPECT_EQ(picture.svg.find("data-"), std::string::npos) << picture.svg.substr(0, 200);
  EXPECT_NE(picture.svg.find("<rect x=\"1\"/>"), std::string::npos);
  const size_t begin = picture.svg.find("points=\"") + 8;
  // In column 0 the first point 0,0 is also the lowest and appears once, followed by 0,6 and the
  // column's last point.
  const std::string kept = picture.svg.substr(begin, picture.svg.find('"', begin) - begin);
  // Ten columns; in each the first point (y 6 or less), the lowest 0, the highest 6, the last.
  EXPECT_TRUE(kept.starts_with("0,0 0,6 0,")) << kept.substr(0, 40);
  // The last index is 9999, and 9999 % 7 is 3.
  EXPECT_TRUE(kept.ends_with(" 9,3")) << kept.substr(kept.size() - 40);
  // Spaces separate the points, so their count plus one is the number of points: at most 10
  // columns times 4.
  EXPECT_LE(std::count(kept.begin(), kept.end(), ' ') + 1, 40);
}

