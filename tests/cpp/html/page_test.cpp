/*
 * Pins the text of the standard chart page and the small readers and edits that depend on it. A
 * page is a head, the svg and a tail, and head and tail must be written with the same id, because
 * the tail's script looks up the wrapper by it. Other edits find their place by the first match of
 * a fixed text, so the order of these anchors is tested too. Ids come from a counter shared by the
 * process, so no test expects a fixed number from it.
 */
#include "html/page.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "html/hover.hpp"

using namespace zq::html;

namespace {

// Page ids replaced by N so pages compare whatever ran before.
std::string normalise_ids(const std::string& page) {
  return std::regex_replace(page, std::regex("zqp[0-9]+"), "zqpN");
}

// Takes the id from the wrapper div. On a page without one the captured text is empty and stoull
// throws, so no made-up id is returned.
uint64_t id_of(const std::string& page) {
  std::smatch m;
  std::regex_search(page, m, std::regex("<div id=\"zqp([0-9]+)\""));
  return std::stoull(m[1].str());
}

const char* kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"360\"><circle data-idx=\"0\"/></svg>";

// The string methods are wrapped as plain functions so that EXPECT_PRED2 can take them and print
// both texts on failure.
bool starts(const std::string& s, const std::string& prefix) { return s.starts_with(prefix); }
bool ends(const std::string& s, const std::string& suffix) { return s.ends_with(suffix); }

}  // namespace

TEST(Page, ConsecutiveIdsAndHeadSvgTailEqualsPage) {
  std::string a = html_build_page("t", kSvg, "[]");
  std::string b = html_build_page("t", kSvg, "[]");
  uint64_t ia = id_of(a), ib = id_of(b);
  EXPECT_EQ(ib, ia + 1);
  EXPECT_NE(b.find("document.getElementById('zqp" + std::to_string(ib) + "')"), std::string::npos);

  std::string manual;
  // Writing the parts by hand with b's id must give the same bytes as the one-call build.
  html_write_page_head(manual, "t", ib);
  manual += kSvg;
  html_write_page_tail(manual, ib, "[]");
  EXPECT_EQ(manual, b);
  EXPECT_EQ(normalise_ids(a), normalise_ids(b));
  // Still just one past b: the head and tail writers use the id they are handed and take none from
  // the counter.
  EXPECT_EQ(next_page_id(), ib + 1);
}

TEST(Page, Structure) {
  std::string page;
  html_write_page_head(page, "My chart", 42);
  // Copied before the svg is added, so that its length later marks where the tail starts.
  std::string head = page;
  page += kSvg;
  html_write_page_tail(page, 42, "[{\"title\":\"A\",\"kv\":[]}]");
  EXPECT_PRED2(starts, head, "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>My chart</title><style>");
  EXPECT_PRED2(ends, head,
            ".zq-bg{fill:transparent}</style></head><body><div id=\"zqp42\" style=\"position:relative;display:inline-"
            "block;border-radius:12px;overflow:hidden;box-shadow:0 2px 8px rgba(0,0,0,.07),0 0 0 1px rgba(0,0,0,.04)\">");
  std::string tail = page.substr(head.size() + std::strlen(kSvg));
  // The script removes the id once it has the wrapper, so the id is there only until the script
  // has run.
  EXPECT_PRED2(starts, tail,
            "<div class=\"zq-sel-ov\" style=\"display:none\"></div><div class=\"zq-cpanel\"></div><script>(function(){\n"
            "var wrap=document.getElementById('zqp42');if(!wrap)return;wrap.removeAttribute('id');\n"
            "var svg=wrap.querySelector('svg');var data=[{\"title\":\"A\",\"kv\":[]}];");
  EXPECT_PRED2(ends, tail, "\n})();</script></div></body></html>");
  // Exactly one script element, no stray closing tags from the fixed texts.
  EXPECT_EQ(page.find("</script>"), page.rfind("</script>"));
  // An HTML parser treats a comment opener inside a script specially and may then overlook the
  // closing tag.
  EXPECT_EQ(page.find("<!--"), std::string::npos);
}

TEST(Page, AnchorsFirstOccurAtTheirPlace) {
  // The title contains the anchors on purpose. If it were not escaped, the first match would fall
  // inside it and an edit would land in the wrong place.
  std::string page = html_build_page("</title></head></body></svg>\" id=\"zq", kSvg, "[]");
  // The title is escaped, so it holds no anchor.
  size_t title_end = page.find("</title>");
  size_t style_start = page.find("<style>");
  // 8 is the length of the closing title tag, so the style follows with nothing between.
  EXPECT_EQ(title_end + 8, style_start);
  EXPECT_EQ(page.find("</head>"), page.find("</head><body><div id=\"zqp"));
  EXPECT_LT(page.find(".zq-bg{fill:transparent}"), page.find("</head>"));
  // 5 skips the text before the attribute in the div tag; below, 22 is the length of the circle
  // element, which puts the first closing svg tag right behind it.
  EXPECT_EQ(page.find("id=\"zq"), page.find("<div id=\"zqp") + 5);
  EXPECT_EQ(page.find("</svg>"), page.find("<circle data-idx=\"0\"/></svg>") + 22);
  EXPECT_LT(page.find("</svg>"), page.find("<div class=\"zq-sel-ov\""));
  // The wrapper's style text ends exactly where the svg starts, so markup can be put around the
  // chart at this point.
  EXPECT_EQ(page.find(kAnchorWrapperStyleTail) + kAnchorWrapperStyleTail.size(), page.find("<svg"));
  EXPECT_LT(page.find("<div class=\"zq-sel-ov\""), page.find("</body>"));
}

TEST(Page, TitleEscape) {
  EXPECT_EQ(page_title_escape("a<b>&\"c\"'"), "a&lt;b&gt;&amp;&quot;c&quot;'");
  EXPECT_EQ(page_title_escape("plain \xC3\xA9"), "plain \xC3\xA9");
  // Text that already looks like an entity is escaped again, so the reader sees it as it was
  // typed.
  EXPECT_EQ(page_title_escape("&lt;"), "&amp;lt;");
  std::string page;
  html_write_page_head(page, "<x>", 1);
  EXPECT_NE(page.find("<title>&lt;x&gt;</title>"), std::string::npos);
}

TEST(Page, HoverJsonCannotCloseTheScript) {
  std::string page = html_build_page("t", kSvg, "[{\"title\":\"</script><b>x\",\"kv\":[]}]\xE2\x80\xA8");
  EXPECT_NE(page.find("var data=[{\"title\":\"\\u003c/script>\\u003cb>x\",\"kv\":[]}]\\u2028;"), std::string::npos);
  EXPECT_EQ(page.find("</script>"), page.rfind("</script>"));
  // Without hover text an empty array is written, since the assignment needs a value.
  std::string empty = html_build_page("t", kSvg, "");
  EXPECT_NE(empty.find("var data=[];"), std::string::npos);
}

TEST(Page, SvgFinishPage) {
  HoverItem it;
  it.title = "A";
  it.kv = {{"Valeur", "3"}};
  // The svg comes in without its closing tag, and finishing the page adds it.
  std::string page = svg_finish_page("<svg width=\"5\" height=\"6\">", "T", std::vector<HoverItem>{it});
  EXPECT_NE(page.find("<svg width=\"5\" height=\"6\"></svg><div class=\"zq-sel-ov\""), std::string::npos);
  EXPECT_NE(page.find("var data=[{\"title\":\"A\",\"kv\":[[\"Valeur\",\"3\"]]}];"), std::string::npos);
}

TEST(SvgReadSize, Cases) {
  using P = std::pair<int32_t, int32_t>;
  EXPECT_EQ(svg_read_size("<html>no svg</html>"), P(900, 480));
  // A tag with a zero size is passed over and the next svg is tried.
  EXPECT_EQ(svg_read_size("<svg width=\"0\" height=\"5\"><svg width=\"640\" height=\"360\">"), P(640, 360));
  // A percentage is no whole number, so the default of 900 by 480 stands in for both sides.
  EXPECT_EQ(svg_read_size("<svg width=\"100%\" height=\"300\">"), P(900, 480));
  EXPECT_EQ(svg_read_size("<svg width=\"+700\" height=\"560\""), P(700, 560));
  // The rect's width is not borrowed for the svg, which would have given 3 by 10.
  EXPECT_EQ(svg_read_size("<svg height=\"10\"><rect width=\"3\"/>"), P(900, 480));
}

// Zero stands for every failure: no attribute, no digits, no closing quote, other characters, or a
// value outside 32 bits. The name is matched as plain text, so stroke-width is found first and
// gives 3, not 9. The smallest value is written as a subtraction because 2147483648 does not fit
// the type.
TEST(ReadIntAttribute, Cases) {
  struct Case {
    const char* tag;
    int32_t v;
  } cases[] = {{"<svg width=\"12\"", 12},           {"<svg width=\"-12\"", -12},  {"<svg width=\"+12\"", 12},
               {"<svg width=\"\"", 0},              {"<svg width=\"-\"", 0},      {"<svg width=\"12", 0},
               {"<svg width=\"1 2\"", 0},           {"<svg width=\"2147483647\"", 2147483647},
               {"<svg width=\"2147483648\"", 0},    {"<svg width=\"-2147483648\"", -2147483647 - 1},
               {"<svg stroke-width=\"3\" width=\"9\"", 3}, {"<svg>", 0}};
  for (const Case& c : cases) EXPECT_EQ(read_int_attribute(c.tag, "width=\""), c.v) << c.tag;
}

TEST(Background, WordsAndAnchors) {
  std::string page = html_build_page("t", kSvg, "[]");
  EXPECT_EQ(page_set_background(page, std::nullopt), page);
  EXPECT_EQ(page_set_background(page, ""), page);
  // The colour words match in lower case only; "Red" passes through unchanged as CSS.
  struct Case {
    const char* word;
    const char* css;
  } cases[] = {{"red", "#e63946"},   {"gray", "#6c757d"},        {"grey", "#6c757d"}, {"black", "#1a1a2e"},
               {"none", "transparent"}, {"Red", "Red"},          {"#123456", "#123456"}};
  for (const Case& c : cases) {
    std::string out = page_set_background(page, c.word);
    // One colour goes to two places: the chart's own background rule and a new block for the whole
    // page at the end of the head.
    EXPECT_NE(out.find(std::string(".zq-bg{fill:") + c.css + "}</style>"), std::string::npos) << c.word;
    EXPECT_NE(out.find(std::string("<style>html,body{background:") + c.css + "!important}</style></head><body>"),
              std::string::npos)
        << c.word;
  }
  // A value that could end the CSS rule or the style element is refused.
  EXPECT_EQ(page_set_background(page, "red}</style><script>"), page);
  // With no anchor to edit, the text comes back as it was.
  EXPECT_EQ(page_set_background("no anchors", "red"), "no anchors");
}
