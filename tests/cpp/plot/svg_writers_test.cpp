/*
 * Checks, mostly byte for byte, the SVG text that the chart writers append to a string: the
 * opening tag, titles, axes, ticks, gridlines and legends. Low-level writers take a plain string
 * and explicit coordinates, while tick loops and whole legends take a ChartCanvas, read its plot
 * box and append to its out member. Since output accumulates, a test must clear the buffer or take
 * a fresh canvas before it compares a whole result. Longer output is picked apart with a regular
 * expression, so that positions, labels and colours can be compared as lists in drawing order. The
 * last tests tie the drawn text to the width estimates and cutting rules that legends and titles
 * share.
 */
#include "plot/statistical/common/svg_writers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <vector>

#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/text_extent.hpp"

using namespace zq::plot;

namespace {

// The picture stays 900 by 480 and only the plot box varies. With the defaults its right edge is
// 60 + 500 = 560 and its bottom 40 + 300 = 340, the numbers from which most expected coordinates
// below follow.
ChartCanvas canvas(int32_t left = 60, int32_t top = 40, int32_t w = 500, int32_t h = 300) {
  ChartCanvas c;
  c.width = 900;
  c.height = 480;
  c.plot_left = left;
  c.plot_top = top;
  c.plot_width = w;
  c.plot_height = h;
  return c;
}

std::string x_label(double v) {
  std::string s;
  push_x_tick_label(s, v);
  return s;
}
std::string y_label(double v) {
  std::string s;
  push_y_tick_label(s, v);
  return s;
}

// All matches of group 1 of `re` in `s`.
std::vector<std::string> all(const std::string& s, const std::string& re) {
  std::vector<std::string> out;
  // The regex needs a name of its own because the iterator keeps a pointer to it while it walks
  // the matches. Matches come in text order and do not overlap, so the result lists elements as
  // they were drawn.
  std::regex r(re);
  for (auto it = std::sregex_iterator(s.begin(), s.end(), r); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1].str());
  return out;
}

}  // namespace

TEST(SvgOpen, Golden) {
  std::string s;
  svg_open(s, 900, 480);
  EXPECT_EQ(s,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" height=\"480\" viewBox=\"0 0 900 480\">"
            "<rect class=\"zq-bg\" width=\"100%\" height=\"100%\"/>");
  s.clear();
  // A negative size is written as given, neither clamped nor refused.
  svg_open(s, -5, 10);
  EXPECT_TRUE(s.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"-5\" height=\"10\" viewBox=\"0 0 -5 10\">"));
  s.clear();
  // The plot box goes into data-zq as left, top, width, height, and the rest of the opening stays
  // the same.
  svg_open_with_plot_area(s, 900, 480, 60, 40, 780, 380);
  EXPECT_EQ(s,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" height=\"480\" viewBox=\"0 0 900 480\" "
            "data-zq=\"60,40,780,380\"><rect class=\"zq-bg\" width=\"100%\" height=\"100%\"/>");
}

TEST(SvgText, TitleLabelsAxesGolden) {
  std::string s;
  svg_write_title(s, "A<B", 450, 24, 900);
  EXPECT_EQ(s,
            "<text x=\"450\" y=\"24\" text-anchor=\"middle\" font-family=\"-apple-system,Arial,sans-serif\" "
            "font-size=\"15\" font-weight=\"700\" fill=\"#1a202c\" class=\"zq-ttl\">A&lt;B</text>");
  s.clear();
  // Empty texts write no element at all. The three calls share one buffer, so a single comparison
  // with the empty string covers them.
  svg_write_title(s, "", 1, 2, 900);
  svg_write_x_label(s, "", 1, 2);
  svg_write_y_label(s, "", 1, 2, 3);
  EXPECT_EQ(s, "");
  svg_write_x_label(s, "x", 450, 470);
  EXPECT_EQ(s,
            "<text x=\"450\" y=\"470\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"10\" "
            "fill=\"#6b7280\" class=\"zq-xl\">x</text>");
  s.clear();
  // The label is centred on the plot height in whole pixels: 391 / 2 gives 195, and 38 + 195 =
  // 233. The rotation must turn about that same point, or the label would swing away from its
  // place.
  svg_write_y_label(s, "y", 14, 38, 391);
  EXPECT_EQ(s,
            "<text x=\"14\" y=\"233\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"10\" "
            "fill=\"#6b7280\" transform=\"rotate(-90,14,233)\" class=\"zq-yl\">y</text>");
  s.clear();
  svg_write_y_label(s, "y", 14, 38, -3);  // -3 / 2 truncates to -1
  EXPECT_NE(s.find("rotate(-90,14,37)"), std::string::npos);
  s.clear();
  svg_write_axes(s, 60, 40, 500, 300);
  EXPECT_EQ(s,
            "<line x1=\"60\" y1=\"40\" x2=\"60\" y2=\"340\" stroke=\"#cbd5e1\" stroke-width=\"1\" class=\"zq-ax-y\"/>"
            "<line x1=\"60\" y1=\"340\" x2=\"560\" y2=\"340\" stroke=\"#cbd5e1\" stroke-width=\"1\" class=\"zq-ax-x\"/>");
  s.clear();
  // The argument orders differ: the horizontal line takes x1, x2, y and the vertical one x, y1,
  // y2. The distinct numbers 1 to 6 would show any swap.
  svg_write_hgrid_line(s, 1, 2, 3);
  svg_write_vgrid_line(s, 4, 5, 6);
  EXPECT_EQ(s,
            "<line x1=\"1\" y1=\"3\" x2=\"2\" y2=\"3\" stroke=\"#cbd5e1\" stroke-width=\"0.8\" stroke-opacity=\"0.65\" "
            "class=\"zq-gl\"/><line x1=\"4\" y1=\"5\" x2=\"4\" y2=\"6\" stroke=\"#cbd5e1\" stroke-width=\"0.8\" "
            "stroke-opacity=\"0.65\" class=\"zq-gl\"/>");
}

// From 10000 up the text is whole thousands, cut and not rounded, so 15999 gives 15k. From 1000 to
// below 10000 the fraction is dropped, and everything smaller, negatives included, gets two
// decimals. The range is chosen before rounding, which is why 999.999 reads 1000.00. NaN reads as
// zero, and 5e12 / 1000 is held at the largest 32-bit integer.
TEST(TickLabels, XTable) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{10000, "10k"},        {15999, "15k"},          {9999.99, "9999"},   {1000, "1000"},
               {1234.9, "1234"},      {999.999, "1000.00"},    {12.3456, "12.35"},  {0, "0.00"},
               {-0.001, "-0.00"},     {-5000, "-5000.00"},     {-12000, "-12000.00"}, {std::nan(""), "0.00"},
               {5e12, "2147483647k"}};
  for (const Case& c : cases) EXPECT_EQ(x_label(c.v), c.text) << c.v;
}

// Unlike the x labels, the whole-number form here depends on magnitude, so -1500.7 drops its
// fraction and gives -1500. -999.996 is still below 1000 in magnitude, takes two decimals and
// rounds to -1000.00.
TEST(TickLabels, YTable) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{-1000, "-1000"}, {1000.9, "1000"}, {999.4, "999.40"}, {-999.996, "-1000.00"}, {-1500.7, "-1500"},
               {std::nan(""), "0.00"}};
  for (const Case& c : cases) EXPECT_EQ(y_label(c.v), c.text) << c.v;
}

TEST(TickElements, Golden) {
  std::string s;
  svg_write_x_tick(s, 10, 20, 1.5);
  svg_write_y_tick(s, 30, 40, 2000);
  EXPECT_EQ(s,
            "<text x=\"10\" y=\"20\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"9\" "
            "fill=\"#9ca3af\" class=\"zq-xt\">1.50</text>"
            "<text x=\"30\" y=\"40\" text-anchor=\"end\" font-family=\"Arial,sans-serif\" font-size=\"9\" "
            "fill=\"#9ca3af\" class=\"zq-yt\">2000</text>");
}

TEST(TickLoops, PositionsTruncateAndGridSkipsFirst) {
  ChartCanvas c = canvas(60, 40, 500, 300);
  // Steps of 500 / 3 px land at 226.67 and 393.33, which are cut to 226 and 393. Labels sit 14 px
  // under the plot bottom, at 354. The first tick gets no gridline, as it would fall on the y
  // axis.
  svg_write_x_ticks(c, 3, 0, 30, true);
  EXPECT_EQ(all(c.out, "class=\"zq-xt\">([^<]*)<"), (std::vector<std::string>{"0.00", "10.00", "20.00", "30.00"}));
  EXPECT_EQ(all(c.out, "<text x=\"(\\d+)\" y=\"354\""), (std::vector<std::string>{"60", "226", "393", "560"}));
  EXPECT_EQ(all(c.out, "<line x1=\"(\\d+)\""), (std::vector<std::string>{"226", "393", "560"}));
  // Each gridline comes before its label.
  EXPECT_LT(c.out.find("<line x1=\"226\""), c.out.find("<text x=\"226\""));

  ChartCanvas y = canvas(60, 40, 500, 300);
  // The values run from -10 to 30 in two steps of 20, upwards from the bottom at 340. Labels stand
  // 4 px left of the plot and 4 px below their gridline, so the middle one is at 194 and its line
  // at 190.
  svg_write_y_ticks(y, 2, -10, 30, true);
  EXPECT_EQ(all(y.out, "class=\"zq-yt\">([^<]*)<"), (std::vector<std::string>{"-10.00", "10.00", "30.00"}));
  EXPECT_EQ(all(y.out, "<text x=\"56\" y=\"(\\d+)\""), (std::vector<std::string>{"344", "194", "44"}));
  EXPECT_EQ(all(y.out, "<line x1=\"60\" y1=\"(\\d+)\""), (std::vector<std::string>{"190", "40"}));
}

TEST(TickLoops, ZeroAndNegativeCounts) {
  ChartCanvas c = canvas(60, 40, 500, 300);
  // A count of zero still writes one label, the minimum at the axis start, with no gridline and no
  // division by the count.
  svg_write_x_ticks(c, 0, 7.5, 20, true);
  EXPECT_EQ(c.out,
            "<text x=\"60\" y=\"354\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"9\" "
            "fill=\"#9ca3af\" class=\"zq-xt\">7.50</text>");
  ChartCanvas y = canvas(60, 40, 500, 300);
  svg_write_y_ticks(y, 0, 3, 9, true);
  svg_write_y_ticks_light_grid(y, 0, 3, 9, true);
  EXPECT_EQ(all(y.out, "class=\"zq-yt\">([^<]*)<"), (std::vector<std::string>{"3.00", "3.00"}));
  ChartCanvas n = canvas();
  // A negative count writes nothing, not even the first label. One canvas serves all four loops,
  // so output from any of them would fail the check.
  svg_write_x_ticks(n, -1, 0, 1, true);
  svg_write_y_ticks(n, -1, 0, 1, true);
  svg_write_y_ticks_light_grid(n, -1, 0, 1, true);
  svg_write_y_count_ticks(n, -1, 10, true);
  EXPECT_EQ(n.out, "");
}

TEST(TickLoops, LightGridAndCounts) {
  ChartCanvas c = canvas(60, 40, 500, 300);
  // This loop differs from the plain one in three ways: labels sit 3 px below their line instead
  // of 4, the grid stroke is lighter and thinner, and values keep two decimals from 1000 up, as
  // 5000.00 shows.
  svg_write_y_ticks_light_grid(c, 1, 0, 5000, true);
  EXPECT_EQ(c.out,
            "<text x=\"56\" y=\"343\" text-anchor=\"end\" font-family=\"Arial,sans-serif\" font-size=\"9\" "
            "fill=\"#9ca3af\" class=\"zq-yt\">0.00</text>"
            "<line x1=\"60\" y1=\"40\" x2=\"560\" y2=\"40\" stroke=\"#e2e8f0\" stroke-width=\".5\" class=\"zq-gl\"/>"
            "<text x=\"56\" y=\"43\" text-anchor=\"end\" font-family=\"Arial,sans-serif\" font-size=\"9\" "
            "fill=\"#9ca3af\" class=\"zq-yt\">5000.00</text>");
  ChartCanvas k = canvas();
  // Quarters of 10 are 0, 2.5, 5, 7.5 and 10. Halves round away from zero, so 2.5 reads 3, where
  // rounding to even would give 2.
  svg_write_y_count_ticks(k, 4, 10, false);
  EXPECT_EQ(all(k.out, "class=\"zq-yt\">([^<]*)<"), (std::vector<std::string>{"0", "3", "5", "8", "10"}));
  ChartCanvas z = canvas();
  svg_write_y_count_ticks(z, 0, std::nan(""), false);
  EXPECT_EQ(all(z.out, "class=\"zq-yt\">([^<]*)<"), (std::vector<std::string>{"0"}));
}

TEST(Legend, ItemGoldenAndCutBeforeEscape) {
  std::string s;
  // The swatch is 12 px wide and the text starts 16 px right of the item's x and 10 px below its
  // y, giving 116 and 60. The last argument limits the name in bytes.
  svg_write_legend_item(s, 2, "Sales", 0xABCDEF, 100, 50, 14);
  EXPECT_EQ(s,
            "<g data-legend=\"1\" data-series=\"2\"><rect x=\"100\" y=\"50\" width=\"12\" height=\"12\" rx=\"2\" "
            "fill=\"#abcdef\"/><text x=\"116\" y=\"60\" font-family=\"Arial,sans-serif\" font-size=\"10\" "
            "fill=\"#374151\">Sales</text></g>");
  s.clear();
  // Only the low 24 bits form the colour; the top byte 0x12 is dropped.
  svg_write_legend_item(s, 0, "x", 0x12ABCDEF, 0, 0, 14);
  EXPECT_NE(s.find("fill=\"#abcdef\""), std::string::npos);
  s.clear();
  svg_write_legend_item(s, 0, "", 0, 0, 0, 14);
  EXPECT_EQ(s, "");
  // Fourteenth byte "&" survives the cut and is then escaped; "…" ends the
  // cut, the whole name in its <title>.
  svg_write_legend_item(s, 0, "abcdefghijklm&tail", 0, 0, 0, 14);
  EXPECT_NE(s.find(">abcdefghijklm&amp;\xE2\x80\xA6<title>abcdefghijklm&amp;tail</title></text>"), std::string::npos)
      << s;
  s.clear();
  // A multi-byte character straddling the limit is dropped whole, then the rest escaped.
  svg_write_legend_item(s, 0, "<b>\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 0, 0, 0, 14);
  // The bytes add up to 9 through the space, and the first euro sign brings them to 12. A second
  // would reach 15, past the limit of 14, so one remains. The limit counts raw bytes, before the
  // escapes lengthen them.
  EXPECT_NE(s.find(">&lt;b&gt;\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xE2\x80\xA6<title>"), std::string::npos) << s;
  s.clear();
  // An emoji sequence at the limit is kept whole or left out; after
  // right-to-left text the mark stands before "…".
  svg_write_legend_item(s, 0, "abcdefghijk\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", 0, 0, 0, 14);
  // Eleven letters leave three bytes, too few for an emoji joined from two others, so the sequence
  // goes as a whole and no stray joiner is left behind.
  EXPECT_NE(s.find(">abcdefghijk\xE2\x80\xA6<title>"), std::string::npos) << s;
  s.clear();
  svg_write_legend_item(s, 0, "\xD8\xB3\xD9\x88\xD9\x82 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A", 0, 0, 0, 10);
  EXPECT_NE(s.find("\xE2\x80\x8F\xE2\x80\xA6<title>"), std::string::npos) << s;
}

TEST(Legend, ItemWithinRoomShowsItsCut) {
  std::string kept, s;
  svg_write_legend_item(kept, 1, "Start", 0x6366F1, 10, 20, 20);
  // The optional last argument is the room in pixels for the name. A name that fits both limits
  // must give the same bytes as the call without it.
  svg_write_legend_item(s, 1, "Start", 0x6366F1, 10, 20, 20, 120);
  EXPECT_EQ(s, kept);
  s.clear();
  svg_write_legend_item(s, 1, "", 0, 0, 0, 20, 120);
  EXPECT_EQ(s, "");
  // Past the byte limit: the cut, an ellipsis and the whole name in a title.
  svg_write_legend_item(s, 0, "Revenue & costs of the year", 0, 0, 0, 14, 120);
  EXPECT_NE(s.find(">Revenue &amp; cost\xE2\x80\xA6<title>Revenue &amp; costs of the year</title></text></g>"),
            std::string::npos);
  s.clear();
  // Wider than the room: shortened to it.
  svg_write_legend_item(s, 0, "WWWWWWWWWWWW", 0, 0, 0, 20, 40);
  // Twelve bytes are within the limit of 20, so here only the 40 px of room can force the cut.
  EXPECT_NE(s.find("\xE2\x80\xA6<title>WWWWWWWWWWWW</title>"), std::string::npos);
  const std::vector<std::string> shown = all(s, "#374151\">([^<]*)<title>");
  ASSERT_EQ(shown.size(), 1u);
  // The measured text includes its ellipsis, so the room has to hold both the kept letters and the
  // mark.
  EXPECT_LE(text_width_estimate(shown[0], 10), 40);
}

// A bare "top" or "bottom" means the right-hand corner. An empty or unknown word, including "Top"
// with its capital, falls back to the place right of the plot, at 560 + 14 = 574. Bottom legends
// start high enough for their rows: three of 22 px put the first at 340 - 66 = 274.
TEST(Legend, AnchorsByPositionWord) {
  struct Case {
    const char* word;
    const char* first_rect;
  } cases[] = {
      {"top", "x=\"556\" y=\"44\""},        {"top-right", "x=\"556\" y=\"44\""},
      {"left", "x=\"68\" y=\"44\""},        {"top-left", "x=\"68\" y=\"44\""},
      {"bottom", "x=\"556\" y=\"274\""},    {"bottom-right", "x=\"556\" y=\"274\""},
      {"bottom-left", "x=\"68\" y=\"274\""}, {"right", "x=\"574\" y=\"40\""},
      {"", "x=\"574\" y=\"40\""},           {"Top", "x=\"574\" y=\"40\""},
  };
  std::vector<std::string_view> names = {"a", "b", "c"};
  for (const Case& c : cases) {
    ChartCanvas cv = canvas(60, 40, 500, 300);
    svg_write_legend(cv, names, {}, c.word);
    EXPECT_EQ(all(cv.out, "<rect (x=\"\\d+\" y=\"\\d+\")")[0], c.first_rect) << c.word;
  }
  ChartCanvas b = canvas(60, 40, 500, 300);
  svg_write_legend(b, names, {}, "bottom");
  // Rows 22 px apart ending at the plot bottom (340): 274, 296, 318.
  EXPECT_EQ(all(b.out, "<rect x=\"556\" y=\"(\\d+)\""), (std::vector<std::string>{"274", "296", "318"}));
  EXPECT_EQ(all(b.out, "rx=\"2\" fill=\"#([0-9a-f]{6})\""), (std::vector<std::string>{"6366f1", "f43f5e", "10b981"}));
}

// With no colours given the palette of ten repeats, so the eleventh name gets the first colour
// again. An empty name draws nothing but still uses up its row, series index and colour: "c" keeps
// index 2, stands at 44 + 2 * 22 = 88 and takes colour 2 % 2 = 0 of the two given.
TEST(Legend, PaletteCyclingAndEmptyNamesKeepTheirRow) {
  std::vector<std::string> names;
  for (int i = 0; i < 11; ++i) names.push_back("s" + std::to_string(i));
  ChartCanvas c = canvas();
  svg_write_legend(c, names, {}, "right");
  auto fills = all(c.out, "rx=\"2\" fill=\"#([0-9a-f]{6})\"");
  ASSERT_EQ(fills.size(), 11u);
  EXPECT_EQ(fills[10], "6366f1");
  EXPECT_EQ(fills[9], "14b8a6");

  std::vector<std::string_view> gappy = {"a", "", "c"};
  std::vector<uint32_t> colours = {0x111111, 0x222222};
  ChartCanvas g = canvas(60, 40, 500, 300);
  svg_write_legend(g, gappy, colours, "left");
  EXPECT_EQ(all(g.out, "data-series=\"(\\d+)\""), (std::vector<std::string>{"0", "2"}));
  EXPECT_EQ(all(g.out, "<rect x=\"68\" y=\"(\\d+)\""), (std::vector<std::string>{"44", "88"}));
  EXPECT_EQ(all(g.out, "rx=\"2\" fill=\"#([0-9a-f]{6})\""), (std::vector<std::string>{"111111", "111111"}));
}

TEST(Layout, SumsSaturateInsteadOfOverflowing) {
  std::string s;
  // 2147483600 + 1000 does not fit a signed 32-bit integer, so the far ends must stop at
  // 2147483647 instead of wrapping to negative coordinates.
  svg_write_axes(s, 2147483600, 2147483600, 1000, 1000);
  EXPECT_NE(s.find("y2=\"2147483647\" stroke=\"#cbd5e1\" stroke-width=\"1\" class=\"zq-ax-y\""), std::string::npos);
  EXPECT_NE(s.find("x2=\"2147483647\" y2=\"2147483647\""), std::string::npos);
  // The left edge less 4 px is -2147483604, which still fits and is written exactly, while the
  // bottom edge is held at the maximum and stays there when the label offset is added.
  ChartCanvas c = canvas(-2147483600, 2147483600, 1000, 1000);
  svg_write_x_ticks(c, 1, 0, 1, true);
  svg_write_y_ticks(c, 1, 0, 1, true);
  EXPECT_NE(c.out.find("y=\"2147483647\""), std::string::npos);
  EXPECT_NE(c.out.find("<text x=\"-2147483604\" y=\"2147483647\""), std::string::npos);
}

// Thirty rows of 22 px need 660 px, more than the 480 px picture, so the entries have to spread
// over columns. The pattern accepts a minus sign so that a swatch above the picture is caught
// instead of skipped.
TEST(Legend, ManyNamesStayInsideThePicture) {
  std::vector<std::string> names;
  for (int i = 0; i < 30; ++i) names.push_back("entry " + std::to_string(i));
  for (const char* word : {"right", "bottom", "top-left"}) {
    ChartCanvas c = canvas(60, 40, 500, 300);
    svg_write_legend(c, names, {}, word);
    for (const std::string& y : all(c.out, "<rect x=\"\\d+\" y=\"(-?\\d+)\"")) {
      EXPECT_GE(std::stoi(y), 0) << word;
      EXPECT_LE(std::stoi(y) + 12, 480) << word;
    }
    for (const std::string& x : all(c.out, "<rect x=\"(-?\\d+)\""))
      EXPECT_LE(std::stoi(x) + 16 + 8 * 5.5, 900) << word;
  }
  // Where no second column fits, the last place says how many are left out.
  ChartCanvas narrow = canvas(60, 40, 740, 300);
  // The plot ends at 60 + 740 = 800, leaving 100 px beside it. Entries 0 to 18 are shown and the
  // last place stands for the other 11, whose names go into its title.
  svg_write_legend(narrow, names, {}, "right");
  EXPECT_NE(narrow.out.find(">+11 more<title>entry 19, entry 20,"), std::string::npos);
}

// The width a legend entry is laid out by counts the "…" of a cut name as
// an em, so the name as drawn stays inside the entry; the line of names
// left out cuts the same way, with the right-to-left mark before "…".
TEST(Legend, CutNamesMeasureTheirEllipsisAndCutLikeLabels) {
  const std::string_view arabic = "\xD8\xB3\xD9\x88\xD9\x82 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A";
  for (const std::string_view name : {std::string_view("Northern region sales plan"), arabic}) {
    const std::string drawn = cut_with_ellipsis(name, 10);
    ASSERT_TRUE(drawn.ends_with("\xE2\x80\xA6")) << drawn;
    // The ellipsis takes three bytes in UTF-8, so this drops just that mark. What is kept still
    // includes the right-to-left mark for the Arabic name. The view points into drawn, which must
    // outlive it.
    const std::string_view kept(drawn.data(), drawn.size() - 3);
    EXPECT_DOUBLE_EQ(legend_name_width(name, 10, 10), text_width_estimate(kept, 10) + 10) << name;
    EXPECT_GE(legend_name_width(name, 10, 10), text_width_estimate(drawn, 10)) << name;
    const std::string_view names[] = {"a", name};
    // An entry is as wide as its widest name plus 16 px, the offset at which the text starts after
    // the swatch.
    EXPECT_DOUBLE_EQ(legend_entry_width(names, 10, 10), 16 + legend_name_width(name, 10, 10));
  }
  EXPECT_DOUBLE_EQ(legend_name_width("Sales", 10, 10), text_width_estimate("Sales", 10));
  EXPECT_EQ(left_out_entry("South", -80), "South -80");
  // Only the name is cut, at 24 bytes; the value follows whole, so a long name cannot hide it.
  EXPECT_EQ(left_out_entry(std::string(30, 'a'), -2), std::string(24, 'a') + "\xE2\x80\xA6 -2");
  const std::string arabic_long = std::string(arabic) + std::string(arabic);
  EXPECT_EQ(left_out_entry(arabic_long, -1), cut_with_ellipsis(arabic_long, 24) + " -1");
  EXPECT_NE(left_out_entry(arabic_long, -1).find("\xE2\x80\x8F\xE2\x80\xA6 -1"), std::string::npos);
}

// A title too wide for its picture is shortened at a grapheme boundary,
// ends in an ellipsis inside the picture and keeps its whole text in a
// <title>; one that fits keeps its bytes.
TEST(SvgText, LongTitleFitsItsPicture) {
  const std::string long_title = std::string(498, 'T') + "<>";
  std::string s;
  svg_write_title(s, long_title, 450, 26, 900);
  // The first ">" closes the text tag and the nested title element follows the visible text, so
  // the slice between them is what the reader sees.
  const size_t open = s.find('>') + 1, end = s.find("<title>");
  ASSERT_NE(end, std::string::npos);
  const std::string shown = s.substr(open, end - open);
  EXPECT_TRUE(shown.ends_with("\xE2\x80\xA6")) << shown;
  // Titles are drawn at 15 px, and the estimate must fit 900 - 8 = 892 px even when widened by a
  // quarter, which allows an estimate of at most 713.6 px.
  EXPECT_LE(text_width_estimate(shown, 15) * 1.25, 900 - 8);
  EXPECT_NE(s.find("<title>" + std::string(498, 'T') + "&lt;&gt;</title></text>"), std::string::npos);
  s.clear();
  svg_write_title(s, "Sales", 450, 26, 900);
  EXPECT_EQ(s.find("<title>"), std::string::npos);
  EXPECT_NE(s.find(">Sales</text>"), std::string::npos);
}
