/*
 * Checks what the chart options do to a finished HTML page. Option text is parsed into an All,
 * which goes with the page through one of three finishers or straight to the annotation renderer,
 * and the tests search the returned page for the marks each step leaves. The finishers differ in
 * which options they obey, so the rule table runs every option set through all three. The later
 * tests fix the order of the steps, the choice of theme and the exact annotation markup.
 */
#include "bindings/commands/charts/annotations.hpp"
#include "bindings/commands/charts/finisher.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace zq::charts;

namespace {

// Must contain none of the marks that look() searches for; otherwise the rows that expect nothing
// to be applied would fail.
const std::string kPage =
    "<html><head><style>.zq-bg{fill:transparent}</style></head><body><div style=\"border-radius:12px;"
    "overflow:hidden;box-shadow:0 2px 8px rgba(0,0,0,.07),0 0 0 1px rgba(0,0,0,.04)\"><svg width=\"900\" "
    "height=\"480\" data-zq=\"50,36,700,360\"><rect class=\"zq-bg\"/><g data-legend=\"0\"><rect fill=\"#f00\"/>"
    "<text>A</text></g></svg><div class=\"zq-sel-ov\"></div></div></body></html>";

bool has(const std::string& page, std::string_view what) { return page.find(what) != std::string::npos; }

// What look() finds in a page. Rows in the table may stop early, because members left out of the
// braces are false: {"", 0, true} means only the x axis is hidden.
struct Seen {
  std::string background;  // "" when none applied
  int rotation;            // degrees, 0 when none
  bool x_hidden, y_hidden, legend, themed;
};

// Reads the applied options back from the page text. Only the presence of the legend assignment is
// noted, not which side it names.
Seen look(const std::string& page) {
  Seen s{};
  const std::string_view key = "html,body{background:";
  // Takes the text between the key and the next "!important", so
  // html,body{background:#e63946!important yields #e63946.
  if (size_t at = page.find(key); at != std::string::npos)
    s.background = page.substr(at + key.size(), page.find("!important", at) - at - key.size());
  // If several angles were present, the largest would be kept, since later matches overwrite
  // earlier ones.
  for (int deg : {90, 180, 270})
    if (has(page, " rotate(" + std::to_string(deg) + "deg)")) s.rotation = deg;
  s.x_hidden = has(page, ".zq-ax-x,.zq-xt,.zq-xl{display:none}");
  s.y_hidden = has(page, ".zq-ax-y,.zq-yt,.zq-yl{display:none}");
  s.legend = has(page, "window.__zq_legend_pos__=");
  s.themed = has(page, "deluxe-") || has(page, "prism-");  // the theme's filter ids
  return s;
}

// One option set with the result expected from finish_chart_page,
// finish_chart_page_fixed_orientation and finish_chart_page_light, in that order.
struct FinisherCase {
  const char* options;
  Seen full, fixed, light;
};

}  // namespace

// A "background" key beats bg_color even when it is empty, and the name red becomes #e63946. A
// numeric orientation_option beats the orientation text: 2, 3 and 4 turn the page by 90, 180 and
// 270 degrees, while 1 and 5 leave it upright even beside "h". The text form works only in the
// full finisher, ignores case and is not trimmed, so "h " does nothing. The light finisher applies
// the background and none of the other options here.
TEST(Finishers, RuleTable) {
  const FinisherCase cases[] = {
      {"{}", {"", 0}, {"", 0}, {"", 0}},
      {R"({"background":"","bg_color":"#1a1a2e"})", {"", 0}, {"", 0}, {"", 0}},
      {R"({"bg_color":""})", {"", 0}, {"", 0}, {"", 0}},
      {R"({"bg_color":"#1a1a2e"})", {"#1a1a2e", 0}, {"#1a1a2e", 0}, {"#1a1a2e", 0}},
      {R"({"background":"red","bg_color":"#000000"})", {"#e63946", 0}, {"#e63946", 0}, {"#e63946", 0}},
      {R"({"background":"red;}body{x:y"})", {"", 0}, {"", 0}, {"", 0}},  // could end the CSS rule: refused
      {R"({"orientation_option":1,"orientation":"h"})", {"", 0}, {"", 0}, {"", 0}},
      {R"({"orientation":"Horizontal"})", {"", 90}, {"", 0}, {"", 0}},
      {R"({"orientation":"HBAR"})", {"", 90}, {"", 0}, {"", 0}},
      {R"({"orientation":"h "})", {"", 0}, {"", 0}, {"", 0}},
      {R"({"orientation":"vertical"})", {"", 0}, {"", 0}, {"", 0}},
      {R"({"orientation":""})", {"", 0}, {"", 0}, {"", 0}},
      {R"({"orientation_option":3,"orientation":"vertical"})", {"", 180}, {"", 180}, {"", 0}},
      {R"({"orientation_option":4})", {"", 270}, {"", 270}, {"", 0}},
      {R"({"orientation_option":2})", {"", 90}, {"", 90}, {"", 0}},
      {R"({"orientation_option":5,"orientation":"h"})", {"", 0}, {"", 0}, {"", 0}},
      {R"({"no_x_axis":true})", {"", 0, true}, {"", 0, true}, {"", 0}},
      {R"({"no_x_axis":false,"no_y_axis":true})", {"", 0, false, true}, {"", 0, false, true}, {"", 0}},
      {R"({"legend_position":"top"})", {"", 0, false, false, true}, {"", 0, false, false, true}, {"", 0}},
      // A theme is drawn with the page (chosen_page_style), never applied by a finisher.
      {R"({"theme":"deluxe"})", {"", 0}, {"", 0}, {"", 0}},
      {R"({"theme":"none"})", {"", 0}, {"", 0}, {"", 0}},
  };
  for (const auto& c : cases) {
    const All o = chart_options_from_json(c.options);
    const Seen got[3] = {look(finish_chart_page(kPage, o)), look(finish_chart_page_fixed_orientation(kPage, o)),
                         look(finish_chart_page_light(kPage, o))};
    // Pointers in the same order as got, so index k stands for one finisher in both arrays and in
    // the trace: 0 full, 1 fixed orientation, 2 light.
    const Seen* want[3] = {&c.full, &c.fixed, &c.light};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(std::string(c.options) + " finisher " + std::to_string(k));
      EXPECT_EQ(got[k].background, want[k]->background);
      EXPECT_EQ(got[k].rotation, want[k]->rotation);
      EXPECT_EQ(got[k].x_hidden, want[k]->x_hidden);
      EXPECT_EQ(got[k].y_hidden, want[k]->y_hidden);
      EXPECT_EQ(got[k].legend, want[k]->legend);
      EXPECT_EQ(got[k].themed, want[k]->themed);
    }
  }
}

// With no options set, each finisher must return the page byte for byte, and the global palette
// must still be empty afterwards.
TEST(Finishers, NoOptionsLeaveThePageAsItIs) {
  const All o = chart_options_from_json("{}");
  EXPECT_EQ(finish_chart_page(kPage, o), kPage);
  EXPECT_EQ(finish_chart_page_fixed_orientation(kPage, o), kPage);
  EXPECT_EQ(finish_chart_page_light(kPage, o), kPage);
  EXPECT_TRUE(global_palette_snapshot().empty());
}

TEST(Finishers, StepOrder) {
  // Annotations go in after the rotation and before the legend block and theme.
  const All o = chart_options_from_json(
      R"({"orientation_option":2,"annotations":[{"kind":"text","text":"t"}],"legend_position":"left","theme":"prism"})");
  const std::string page = finish_chart_page(kPage, o);
  // The quote and bracket after zq-rot-inner match the opening tag of the rotated element, not a
  // style rule that merely names the class.
  const size_t rot = page.find("zq-rot-inner\">"), ann = page.find("zq-annotations"),
               leg = page.find("__zq_legend_pos__=\"left\"");
  // Checked first because npos is the largest size_t: with the legend block missing, the
  // comparison ann < leg would still pass.
  ASSERT_NE(rot, std::string::npos);
  ASSERT_NE(ann, std::string::npos);
  ASSERT_NE(leg, std::string::npos);
  EXPECT_LT(rot, ann);
  EXPECT_LT(ann, leg);
}

// Theme names are matched with case, so "Neon" selects nothing while "neon" selects deluxe.
// Several names can lead to a theme recorded under another name, and the frame style is used with
// or without a theme.
TEST(Finishers, ChosenPageStyle) {
  struct Case {
    const char* options;
    const char* theme;  // nullptr: none
  } cases[] = {{"{}", nullptr},
               {R"({"theme":"none"})", nullptr},
               {R"({"theme":"Neon"})", nullptr},
               {R"({"theme":"neon"})", "deluxe"},
               {R"({"theme":"glass"})", "prism"},
               {R"({"theme":"blizzard"})", "frost"}};
  for (const Case& c : cases) {
    const zq::plot::PageStyle style = chosen_page_style(chart_options_from_json(c.options));
    EXPECT_EQ(style.record, &zq::plot::kFrameStyle) << c.options;
    // Both sides turn "no theme" into the same text, because a string_view must not be built from
    // a null pointer.
    EXPECT_EQ(style.theme ? style.theme->name : std::string_view("(none)"), c.theme ? c.theme : "(none)")
        << c.options;
  }
}

// The group must land between the drawn shapes and the trailing defs, not simply before the
// closing svg tag.
TEST(Finishers, AnnotationsGoInFrontOfTheThemesDefinitions) {
  const std::string page = "<svg><rect/><defs><filter id='prism-p4'></filter></defs></svg>";
  const All o = chart_options_from_json(R"({"annotations":[{"kind":"text","text":"t"}],"theme":"glass"})");
  const std::string out = render_chart_annotations(page, o);
  // Were the group missing, find would give npos and substr the whole page, so the comparison
  // would fail as it should.
  EXPECT_EQ(out.substr(0, out.find("<g class")), "<svg><rect/>");
  EXPECT_NE(out.find("</g><defs><filter id='prism-p4'></filter></defs></svg>"), std::string::npos);
}

namespace {
// Renders the annotations into a page with two svgs and returns only the markup inside the group.
// The group is looked for after "b", so it has to go into the last svg. An untouched page gives
// "(unchanged)", and any other outcome returns the whole page, which then shows in the failure
// message.
std::string group_of(const char* annotations_json) {
  const All o = chart_options_from_json(std::string(R"({"annotations":)") + annotations_json + "}");
  const std::string page = render_chart_annotations("<svg>a</svg><svg>b</svg>", o);
  const std::string open = "<svg>b<g class=\"zq-annotations\" pointer-events=\"none\">";
  if (page.find(open) == std::string::npos) return page == "<svg>a</svg><svg>b</svg>" ? "(unchanged)" : page;
  const size_t from = page.find(open) + open.size();
  return page.substr(from, page.rfind("</g></svg>") - from);
}
}  // namespace

// Positions are fractions printed as percentages, 0.25 as 25.00%, unless frac is false, which
// prints the number as given. An empty text on a line still writes a label, but a missing one
// writes none. Opacity is left out once it is close enough to 1: 0.9999995 is dropped, 0.999999 is
// printed as 1.00. A rect whose x2 lies left of x keeps x and gets width 0, not a negative one.
// Unknown kinds, including "Line" with a capital, add nothing.
TEST(Annotations, Strings) {
  struct Case {
    const char* annotations;
    const char* markup;
  } cases[] = {
      {R"([{"kind":"hline","y":0.25}])",
       R"(<line x1="0" x2="100%" y1="25.00%" y2="25.00%" stroke="#ef4444" stroke-width="1.5"/>)"},
      {R"([{"kind":"hline","y":120,"frac":false}])",
       R"(<line x1="0" x2="100%" y1="120" y2="120" stroke="#ef4444" stroke-width="1.5"/>)"},
      {R"([{"kind":"hline","text":""}])",
       R"(<line x1="0" x2="100%" y1="50.00%" y2="50.00%" stroke="#ef4444" stroke-width="1.5"/>)"
       R"(<text x="6" y="50.00%" dy="-3" font-size="11" fill="#ef4444" font-family="Arial,sans-serif"></text>)"},
      {R"([{"kind":"vline","x":0.125,"text":"a<b & c","color":"blue","stroke_width":2,"dash":"4 2","opacity":0.5}])",
       R"(<line y1="0" y2="100%" x1="12.50%" x2="12.50%" stroke="blue" stroke-width="2" stroke-dasharray="4 2" opacity="0.50"/>)"
       R"(<text x="12.50%" y="14" dx="4" font-size="11" fill="blue" font-family="Arial,sans-serif">a&lt;b &amp; c</text>)"},
      {R"([{"kind":"line","dash":"","opacity":0.9999995}])",
       R"(<line x1="0.00%" y1="0.00%" x2="100.00%" y2="100.00%" stroke="#ef4444" stroke-width="1.5"/>)"},
      {R"([{"kind":"line","opacity":0.999999,"frac":false,"x":1.5,"x2":0.1}])",
       R"(<line x1="1.5" y1="0" x2="0.1" y2="1" stroke="#ef4444" stroke-width="1.5" opacity="1.00"/>)"},
      {R"([{"kind":"rect","x":0.8,"x2":0.2,"fill":"#abc"}])",
       R"(<rect x="80.00%" y="0.00%" width="0.00%" height="100.00%" fill="#abc" stroke="#ef4444" stroke-width="1.5"/>)"},
      {R"([{"kind":"text"}])",
       R"(<text x="50.00%" y="50.00%" font-size="13" font-family="Arial,sans-serif" fill="#ef4444"></text>)"},
      {R"([{"kind":"text","text":"\"q\" 'a'","font_size":9.5,"opacity":0.25}])",
       R"(<text x="50.00%" y="50.00%" font-size="9.5" font-family="Arial,sans-serif" fill="#ef4444" opacity="0.25">&quot;q&quot; 'a'</text>)"},
      // Colours, dashes and fills are escaped for the attribute they stand in.
      {R"([{"kind":"rect","color":"\"/><script>","fill":"a\"b","dash":"<"}])",
       R"(<rect x="0.00%" y="0.00%" width="100.00%" height="100.00%" fill="a&quot;b" stroke="&quot;/&gt;&lt;script&gt;" stroke-width="1.5" stroke-dasharray="&lt;"/>)"},
      {R"([{"kind":"circle"},{"kind":"Line"}])", "(unchanged)"},
      {R"([])", "(unchanged)"},
  };
  for (const auto& c : cases) EXPECT_EQ(group_of(c.annotations), c.markup) << c.annotations;
}

// An arrow's marker id is the length of the group markup written before it: 0 for the first,
// first.size() for the second. Since each arrow adds markup, ids within a group cannot repeat.
TEST(Annotations, ArrowIdsFollowMarkupLength) {
  const std::string g = group_of(R"([{"kind":"arrow"},{"kind":"arrow","color":"#000"}])");
  const std::string first =
      R"(<defs><marker id="zq-ar-0" viewBox="0 0 10 10" refX="9" refY="5" markerWidth="6" markerHeight="6" orient="auto"><path d="M0,0 L10,5 L0,10 z" fill="#ef4444"/></marker></defs>)"
      R"~(<line x1="0.00%" y1="0.00%" x2="100.00%" y2="100.00%" stroke="#ef4444" stroke-width="1.5" marker-end="url(#zq-ar-0)"/>)~";
  // Has to hold before going on, as the second id is computed from the length of this exact text.
  ASSERT_TRUE(g.starts_with(first)) << g;
  const std::string second_id = "zq-ar-" + std::to_string(first.size());
  // The marker's definition and the line's reference must carry the same id, or the second arrow
  // would lose its head.
  EXPECT_NE(g.find("<marker id=\"" + second_id + "\""), std::string::npos) << g;
  EXPECT_NE(g.find("marker-end=\"url(#" + second_id + ")\""), std::string::npos);
}

// With no closing svg tag there is no place for the group, so the page comes back as it was.
TEST(Annotations, NoSvgCloseDropsTheGroup) {
  const All o = chart_options_from_json(R"({"annotations":[{"kind":"text"}]})");
  EXPECT_EQ(render_chart_annotations("<div>no svg</div>", o), "<div>no svg</div>");
}
