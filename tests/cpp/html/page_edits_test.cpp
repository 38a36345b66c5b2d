/*
 * Checks edits made to a finished page: turning the chart, recolouring its background and hiding
 * its axes. The edits work on the page's text, so the tests search for exact fragments, including
 * which elements and style blocks stand next to each other. Edits that ask for nothing must return
 * the same bytes.
 */
#include "html/page_edits.hpp"

#include <gtest/gtest.h>

#include "html/page.hpp"

using namespace zq::html;

namespace {
// The size goes into the svg tag because rotation takes it from there.
std::string page(int w, int h) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                    std::to_string(h) + "\"></svg>";
  return html_build_page("t", svg, "[]");
}
}  // namespace

TEST(Rotation, ZeroIsIdentity) {
  std::string p = page(900, 480);
  EXPECT_EQ(page_apply_rotation(p, 0), p);
}

TEST(Rotation, QuarterAndHalfTurns) {
  // The outer box takes the size after turning, the inner one keeps the chart's own. At 90 degrees
  // a 700 by 560 chart sits centred in a 560 by 700 box.
  struct Case {
    int w, h, deg;
    const char* box;
  } cases[] = {{700, 560, 90, "width:560px;height:700px;overflow:visible}.zq-rot-inner{position:absolute;top:50%;"
                               "left:50%;width:700px;height:560px;transform:translate(-50%,-50%) rotate(90deg);"},
               {900, 480, 180, "width:900px;height:480px;overflow:visible}.zq-rot-inner{position:absolute;top:50%;"
                                "left:50%;width:900px;height:480px;transform:translate(-50%,-50%) rotate(180deg);"},
               {900, 480, 270, "width:480px;height:900px;"}};
  for (const Case& c : cases) {
    std::string out = page_apply_rotation(page(c.w, c.h), c.deg);
    EXPECT_NE(out.find(std::string("<style>.zq-rot-wrap{display:inline-block;position:relative;") + c.box),
              std::string::npos)
        << c.deg;
    EXPECT_NE(out.find("transform:rotate(-" + std::to_string(c.deg) + "deg)}</style></head>"), std::string::npos);
    // The wrapper's overflow changes from hidden to visible along with the new boxes.
    EXPECT_NE(out.find("overflow:visible;box-shadow:0 2px 8px rgba(0,0,0,.07),0 0 0 1px rgba(0,0,0,.04)\">"
                       "<div class=\"zq-rot-wrap\"><div class=\"zq-rot-inner\"><svg"),
              std::string::npos);
    // Both boxes close right after the svg, so the selection overlay is not turned with it.
    EXPECT_NE(out.find("</svg></div></div><div class=\"zq-sel-ov\""), std::string::npos);
  }
  // No sized SVG: 900 x 480.
  std::string bare = page_apply_rotation("<head></head><body></body>", 90);
  EXPECT_NE(bare.find("width:480px;height:900px;"), std::string::npos);
}

TEST(BackgroundAndAxes, BlocksInOrder) {
  std::string p = page(900, 480);
  EXPECT_EQ(page_apply_background_and_axes(p, std::nullopt, true, true), p);
  std::string out = page_apply_background_and_axes(p, "black", false, false);
  EXPECT_NE(out.find("<style>html,body{background:#1a1a2e!important}</style>"
                     "<style>.zq-ax-x,.zq-xt,.zq-xl{display:none}</style>"
                     "<style>.zq-ax-y,.zq-yt,.zq-yl{display:none}</style></head>"),
            std::string::npos);
  // The transparent rule is replaced, not overridden by a second one.
  EXPECT_NE(out.find(".zq-bg{fill:#1a1a2e}"), std::string::npos);
  EXPECT_EQ(out.find(".zq-bg{fill:transparent}"), std::string::npos);
  EXPECT_EQ(chart_page_set_background(p, "gray"), page_set_background(p, "gray"));
}
