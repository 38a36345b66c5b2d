/*
 * Compares the generated chart pages with exact pieces of HTML: a grid of charts in frames, a
 * slideshow, and a script block that moves the legend. The page builders are first called with
 * layout structs, then through the functions that take JSON options, which must fall back to
 * defaults on bad input. Because the comparisons are literal, a change to the markup, the CSS or
 * the height sums has to be made here too.
 */
#include "bindings/commands/charts/composition.hpp"
#include "bindings/commands/charts/legend_position.hpp"

#include <gtest/gtest.h>

#include "html/frame_script.hpp"

using namespace zq::charts;

namespace {
// The last text before the first cell, so whatever follows it is the grid's content.
constexpr std::string_view kFacetHeadEnd = "</style></head><body><div class=\"zqg\">";
}

TEST(FacetPage, EmptyGridAndColumnRules) {
  const std::string empty = facet_page({}, {});
  // With no rows, the declared height is just the padding above and below, 16 + 16 = 32.
  EXPECT_EQ(empty,
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"zq-page-height\" content=\"32\">"
            "<style>*{box-sizing:border-box}body{margin:0;"
            "padding:16px;background:transparent}.zqg{display:grid;grid-template-columns:repeat(2,1fr);gap:16px}"
            ".zqg-c iframe{width:100%;height:520px;border:none;display:block;border-radius:12px;overflow:hidden;"
            "box-shadow:0 2px 8px rgba(0,0,0,.07)}</style></head><body><div class=\"zqg\"></div></body></html>");
  // Zero columns are raised to one, while a negative gap and an empty background are written out
  // as given.
  FacetLayout zero;
  zero.cols = 0;
  zero.gap = -4;
  zero.background = "";
  const std::string page = facet_page({}, zero);
  EXPECT_NE(page.find("repeat(1,1fr)"), std::string::npos);
  EXPECT_NE(page.find("padding:-4px;background:}"), std::string::npos);
  EXPECT_NE(page.find("gap:-4px}"), std::string::npos);
}

TEST(FacetPage, ChartsAreEscapedForSrcdoc) {
  // The chart already contains an entity, so its ampersand must be escaped as well: &quot; becomes
  // &amp;quot;, which the frame decodes back to the original. The apostrophe may stay, since the
  // attribute is in double quotes.
  const std::string page = facet_page({"<p class=\"a\">&quot;'</p>", "two"}, {});
  const size_t body = page.find(kFacetHeadEnd) + kFacetHeadEnd.size();
  // Each cell fits its chart's height; the frames' script follows the cells.
  // A page without a title of its own names its frame by its place.
  EXPECT_EQ(page.substr(body),
            "<div class=\"zqg-c\"><iframe title=\"Chart 1\" srcdoc=\"<p class=&quot;a&quot;>&amp;quot;'</p>\" "
            "data-zq-fit></iframe></div>"
            "<div class=\"zqg-c\"><iframe title=\"Chart 2\" srcdoc=\"two\" data-zq-fit></iframe></div></div><script>" +
                std::string(zq::html::kFrameFitScript) + "</script></body></html>");
}

TEST(FacetPage, DeclaresItsHeight) {
  const std::vector<std::string> five(5, "c");
  FacetLayout layout;  // two columns, 16 px gaps and padding, 520 px cells
  // Five charts in two columns fill three rows, with two gaps between them.
  EXPECT_NE(facet_page(five, layout).find("content=\"1624\""), std::string::npos);  // 2*16 + 3*520 + 2*16
  layout.gap = -4;          // no CSS length: no padding, no gaps
  layout.cell_height = -1;  // no CSS length: the frames keep their own 150 px
  // Three rows of 150 px, with nothing added for the gaps or padding.
  EXPECT_NE(facet_page(five, layout).find("content=\"450\""), std::string::npos);
}

TEST(SlideshowPage, DeclaresItsHeight) {
  SlideshowLayout layout;
  // The parts around the 400 px slide add 107 px.
  layout.height = 400;
  // padding, slide, buttons and progress bar; a heading adds its line and margin
  EXPECT_NE(slideshow_page({"a"}, layout).find("content=\"507\""), std::string::npos);
  layout.heading = "T";
  // The heading adds 42 px: its 26 px line and its 16 px bottom margin.
  EXPECT_NE(slideshow_page({"a"}, layout).find("content=\"549\""), std::string::npos);
}

TEST(SlideshowPage, NoChartsGiveEmptyText) { EXPECT_EQ(slideshow_page({}, {}), ""); }

TEST(SlideshowPage, FramesCounterAndInterval) {
  SlideshowLayout layout;
  layout.heading = "Q3 <b>&</b>";
  const std::string page = slideshow_page({"a", "b\"", "c"}, layout);
  EXPECT_NE(page.find("line-height:26px;font-weight:700;text-align:center;margin-bottom:16px\">Q3 &lt;b&gt;&amp;&lt;/b&gt;</div>"),
            std::string::npos);
  // The first frame starts visible and the later ones start with display:none; ids count from 0,
  // while titles and the counter count from 1.
  EXPECT_NE(page.find("<iframe id=\"zq-s-0\" title=\"Chart 1\" style=\"width:900px;height:520px;"), std::string::npos);
  EXPECT_NE(page.find("<iframe id=\"zq-s-1\" title=\"Chart 2\" style=\"display:none;width:900px;"), std::string::npos);
  EXPECT_NE(page.find("srcdoc=\"b&quot;\"></iframe><iframe id=\"zq-s-2\""), std::string::npos);
  EXPECT_NE(page.find("id=\"zq-c\">1 / 3</div>"), std::string::npos);
  // The progress bar's animation and the timer that changes the slide must use the same interval,
  // or the bar would fill too early or too late.
  EXPECT_NE(page.find("'width 2500ms linear'"), std::string::npos);
  EXPECT_NE(page.find("show(idx+1);},2500);}"), std::string::npos);
  EXPECT_NE(page.find(".zq-prog{width:900px;"), std::string::npos);
  EXPECT_TRUE(page.ends_with("play();};</script></body></html>"));

  const std::string plain = slideshow_page({"only"}, {});
  // Only the heading ends its style with this margin, so the text's absence shows that no heading
  // was written.
  EXPECT_EQ(plain.find("margin-bottom:16px\">"), std::string::npos);
  EXPECT_EQ(plain.find("display:none;"), std::string::npos);
  EXPECT_NE(plain.find("1 / 1"), std::string::npos);
}

TEST(LegendPositionBlock, SidesAndMarkers) {
  const std::string page = "<html><body><svg></svg></body></html>";
  // Without a position the page comes back untouched, and so does the bare svg below, which has no
  // body to hold the script.
  EXPECT_EQ(insert_legend_position_block(page, std::nullopt), page);
  EXPECT_EQ(insert_legend_position_block("<svg></svg>", std::string("top")), "<svg></svg>");
  struct Case {
    const char* given;
    // The match is exact: a capital letter, a trailing space or an unknown word all fall back to
    // right.
    const char* stored;
  } cases[] = {{"top", "top"}, {"left", "left"}, {"bottom", "bottom"}, {"right", "right"},
               {"Top", "right"}, {"middle", "right"}, {"", "right"}, {"top ", "right"}};
  for (const auto& c : cases) {
    const std::string out = insert_legend_position_block(page, std::string(c.given));
    // The script sits directly after the page's own content, just before the closing body tag.
    const std::string head = std::string("<html><body><svg></svg><script>window.__zq_legend_pos__=\"") + c.stored +
                             "\";(function(){if(window.__zqleg__)return;";
    EXPECT_TRUE(out.starts_with(head)) << c.given;
    EXPECT_NE(out.find("svg.appendChild(box);"), std::string::npos) << c.given;
    EXPECT_TRUE(out.ends_with("})();</script></body></html>")) << c.given;
  }
}

TEST(FacetImpl, OptionsDecideTheLayout) {
  // Text that is not JSON and an option name that is not known both give the default empty page.
  EXPECT_EQ(facet_impl("not json"), facet_page({}, {}));
  EXPECT_EQ(facet_impl(R"({"bg_color":"red"})"), facet_page({}, {}));
  const std::string page = facet_impl(R"({"charts":["<b>\"x\"</b>"],"cols":0,"gap":4,"background":"red","cell_height":300})");
  EXPECT_NE(page.find("padding:4px;background:red}"), std::string::npos);
  EXPECT_NE(page.find("repeat(1,1fr);gap:4px}"), std::string::npos);
  EXPECT_NE(page.find("height:300px;"), std::string::npos);
  EXPECT_NE(page.find("srcdoc=\"<b>&quot;x&quot;</b>\""), std::string::npos);
  // A background that could end the CSS rule keeps the default.
  EXPECT_NE(facet_impl(R"({"background":"red}body{display:none"})").find("background:transparent}"),
            std::string::npos);
  // An empty background is accepted and written as it is, unlike the refused one above, which is
  // replaced by transparent.
  EXPECT_NE(facet_impl(R"({"background":""})").find("background:}"), std::string::npos);
}

TEST(SlideshowImpl, HeadingFromTitleOrLabel) {
  // Missing charts, an empty list and unreadable JSON all give an empty text, not a page without
  // slides.
  EXPECT_EQ(build_slideshow_impl("{}"), "");
  EXPECT_EQ(build_slideshow_impl(R"({"charts":[]})"), "");
  EXPECT_EQ(build_slideshow_impl("oops"), "");
  const std::string heading = "margin-bottom:16px\">";
  // Cuts out the text between the heading's style and the next closing div, or answers "(none)"
  // when the page has no heading. Markup in a title is escaped, so it cannot end the cut early.
  auto heading_of = [&](const char* json) {
    const std::string page = build_slideshow_impl(json);
    const size_t at = page.find(heading);
    return at == std::string::npos ? std::string("(none)") : page.substr(at + heading.size(), page.find("</div>", at) - at - heading.size());
  };
  EXPECT_EQ(heading_of(R"({"charts":["a"],"label":"Q3"})"), "Q3");
  // The title wins over the label; when both are empty the heading is left out.
  EXPECT_EQ(heading_of(R"({"charts":["a"],"title":"Sales","label":"Q3"})"), "Sales");
  EXPECT_EQ(heading_of(R"({"charts":["a"],"title":"","label":""})"), "(none)");
  EXPECT_EQ(heading_of(R"({"charts":["a"],"title":"<i>x</i>"})"), "&lt;i&gt;x&lt;/i&gt;");
  const std::string sized = build_slideshow_impl(R"({"charts":["a","b"],"width":-5,"height":300,"interval_ms":100})");
  // Width and interval are passed through without clamping, so even -5 reaches the CSS.
  EXPECT_NE(sized.find("width:-5px;height:300px;"), std::string::npos);
  EXPECT_NE(sized.find("'width 100ms linear'"), std::string::npos);
  EXPECT_NE(sized.find("},100);}"), std::string::npos);
}
