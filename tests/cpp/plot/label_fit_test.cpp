#include "plot/statistical/common/label_fit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/text/unicode.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_extent.hpp"

using namespace zq::plot;

namespace {

std::vector<std::string> make(size_t n, const std::string& stem) {
  std::vector<std::string> out;
  for (size_t i = 0; i < n; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

const std::string kLatin = "Regional revenue line number total ";
const std::string kJapanese = "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE6\xB8\xAF\xE5\x8C\xBA\xE5\x96\xB6\xE6\xA5\xAD\xE6"
                              "\x89\x80\xE3\x81\xAE\xE5\xA3\xB2\xE4\xB8\x8A\xE9\xAB\x98";  // 東京都港区営業所の売上高
const std::string kArabic = "\xD8\xA5\xD8\xAC\xD9\x85\xD8\xA7\xD9\x84\xD9\x8A \xD9\x85\xD8\xA8\xD9\x8A\xD8\xB9\xD8\xA7"
                            "\xD8\xAA \xD8\xA7\xD9\x84\xD9\x81\xD8\xB1\xD8\xB9 \xD8\xB1\xD9\x82\xD9\x85 ";  // إجمالي مبيعات الفرع رقم

LabelFitRequest below(double pitch, double room = 160) {
  LabelFitRequest q;
  q.pitch = pitch;
  q.font_size = 9;
  q.byte_cut = 12;
  q.room = room;
  q.left_room = 60;
  q.right_room = 40;
  return q;
}

std::string write_one(const LabelFit& f, size_t i, const std::string& label) {
  std::string out;
  {
    MarkWriter w(out);
    write_fitted_label(w, f, i, label, {100, 200}, "middle", "font-size=\"9\" class=\"zq-xt\"");
  }
  return out;
}

}  // namespace

TEST(TextExtent, WideAndZeroWidthCharacters) {
  EXPECT_DOUBLE_EQ(text_width_units("Ab c"), 0.72 + 0.55 + 0.3 + 0.55);
  EXPECT_DOUBLE_EQ(text_width_units("\xE4\xB8\xAD\xE3\x81\x82"), 2.0);  // 中あ: one em each
  EXPECT_DOUBLE_EQ(text_width_units("\xD8\xA8\xD9\x8E"), 0.55);         // بَ: the vowel sign takes no room
  EXPECT_DOUBLE_EQ(text_width_units("\xC3\x89"), 0.72);                 // É
}

// Labels that fit as the family writes them keep its bytes.
TEST(LabelFit, KeptWhileTheFamilysLabelsFit) {
  const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
  const LabelFit f = fit_labels(months, below(138));
  EXPECT_TRUE(f.kept);
  EXPECT_EQ(write_one(f, 0, "Jan"),
            "<text x=\"100\" y=\"200\" text-anchor=\"middle\" font-size=\"9\" class=\"zq-xt\">Jan</text>");
  // The family's own cut stays while the cut labels still tell apart, and
  // says that it cut: an ellipsis, and the whole label in a <title>.
  const std::vector<std::string> dated = {"January 2024", "February 2024", "March 2024"};
  const LabelFit d = fit_labels(dated, below(200));
  EXPECT_TRUE(d.kept);
  EXPECT_NE(write_one(d, 1, dated[1]).find(">February 202\xE2\x80\xA6<title>February 2024</title></text>"),
            std::string::npos);
  // ...but not when they would all read "Regional rev".
  EXPECT_FALSE(fit_labels(make(5, kLatin), below(160)).kept);
  // Neighbours that touch, or an end label past the picture's edge.
  EXPECT_FALSE(fit_labels(make(40, "c"), below(8)).kept);
  LabelFitRequest edge = below(138);
  edge.right_room = 5;
  EXPECT_FALSE(fit_labels(months, edge).kept);
}

// However many and however long, the drawn labels do not overlap by more
// than a fifth, stay inside the picture, keep their text whole or shortened
// with an ellipsis, and never read alike.
TEST(LabelFit, ManyAndLongLabelsStayReadable) {
  const struct {
    const char* name;
    std::vector<std::string> labels;
    double pitch;
  } cases[] = {
      {"latin 40", make(40, kLatin), 828.0 / 40},
      {"japanese 30", make(30, kJapanese), 828.0 / 30},
      {"arabic 25", make(25, kArabic), 828.0 / 25},
      {"latin 60", make(60, kLatin), 828.0 / 60},
      {"short 400", make(400, "c"), 828.0 / 400},
      {"thousands", make(5000, kLatin), 828.0 / 5000},
      {"eight medium", make(8, "Category number "), 828.0 / 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LabelFitRequest q = below(c.pitch, 0.45 * 480 - 14);
    const LabelFit f = fit_labels(c.labels, q);
    EXPECT_FALSE(f.kept);
    std::vector<size_t> drawn;
    for (size_t i = 0; i < c.labels.size(); ++i)
      if (f.draws(i)) drawn.push_back(i);
    ASSERT_GE(drawn.size(), 2u);
    std::set<std::string> read;
    for (size_t k = 0; k < drawn.size(); ++k) {
      const size_t i = drawn[k];
      const std::string shown = f.shown(i, c.labels[i]);
      const double w = text_width_estimate(shown, 9);
      EXPECT_LE(w, f.width_limit(i) + 1e-9);
      EXPECT_TRUE(shown == c.labels[i] || shown.ends_with("\xE2\x80\xA6") || shown.starts_with("\xE2\x80\xA6"))
          << shown;
      EXPECT_TRUE(read.insert(shown).second) << shown;
      const double x = q.left_room + static_cast<double>(i) * c.pitch;
      if (f.rotated) {
        EXPECT_GE(x - w * 0.7071 - 0.5 * 9, -1e-9);  // its lower-left end inside the picture
        EXPECT_LE(w * 0.7071 + 0.8 * 9, q.room + 1e-9);
      } else {
        EXPECT_GE(x - w / 2, -1e-9);
      }
      if (k == 0) continue;
      const double apart = static_cast<double>(i - drawn[k - 1]) * c.pitch;
      if (f.rotated) {
        EXPECT_GE(apart * 0.7071, 0.8 * 9);  // slanted lines a text height apart
      } else {
        const double wp = text_width_estimate(f.shown(drawn[k - 1], c.labels[drawn[k - 1]]), 9);
        EXPECT_LE((w + wp) / 2 - apart, 0.2 * std::min(w, wp) + 1e-9);
      }
    }
    EXPECT_LE(f.used_room, q.room + 1e-9);
  }
}

TEST(LabelFit, RowsLeftOfAnAxis) {
  LabelFitRequest q;
  q.placement = LabelPlacement::Left;
  q.font_size = 10;
  q.byte_cut = 18;
  q.room = 127;
  q.pitch = 464.0 / 40;
  EXPECT_TRUE(fit_labels(make(40, "row "), q).kept);
  q.pitch = 464.0 / 120;
  const LabelFit thin = fit_labels(make(120, "row "), q);
  EXPECT_FALSE(thin.kept);
  EXPECT_EQ(thin.every, 3u);
  q.pitch = 20;
  q.room = 80;
  const LabelFit cut = fit_labels(make(10, kLatin), q);
  EXPECT_FALSE(cut.kept);
  EXPECT_EQ(cut.every, 1u);
  EXPECT_LE(cut.used_room, 80);
}

TEST(LabelFit, ShortenedLabelsKeepTheirWholeText) {
  const std::vector<std::string> labels = make(40, kLatin + "& <more>");
  const LabelFit f = fit_labels(labels, below(20.7, 60));
  ASSERT_FALSE(f.kept);
  // They differ only at their ends, which the shortened texts keep.
  EXPECT_TRUE(f.keep_end);
  const std::string s = write_one(f, 0, labels[0]);
  EXPECT_NE(s.find("&gt;0<title>Regional revenue line number total &amp; &lt;more&gt;0</title></text>"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find(">\xE2\x80\xA6"), std::string::npos) << s;
  if (f.rotated) EXPECT_NE(s.find("text-anchor=\"end\" transform=\"rotate(-45,"), std::string::npos);
  // Cuts fall between characters, whatever the script, from either end.
  const std::string zwj_end = "Team \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x92\xBB";  // man ZWJ laptop
  for (const std::string& t : {kJapanese, kArabic, std::string("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"), zwj_end})
    for (double width = 0; width < 100; width += 3) {
      for (const std::string& c : {shorten_to_width(t, width, 9), shorten_keeping_end(t, width, 9)}) {
        size_t pos = 0;
        while (pos < c.size()) (void)zq::text::next_scalar(c, pos);
        EXPECT_EQ(c.find("\xEF\xBF\xBD"), std::string::npos);
        EXPECT_TRUE(c == t || c.ends_with("\xE2\x80\xA6") || c.starts_with("\xE2\x80\xA6"));
        EXPECT_TRUE(c == t || text_width_estimate(c, 9) <= std::max(width, text_width_estimate("\xE2\x80\xA6", 9)));
        // A kept end never starts inside the emoji sequence.
        EXPECT_EQ(c.find("\xE2\x80\xA6\xE2\x80\x8D"), std::string::npos);
        EXPECT_EQ(c.find("\xE2\x80\xA6\xF0\x9F\x92\xBB"), std::string::npos) << c;
      }
    }
  EXPECT_EQ(shorten_to_width("short", 100, 9), "short");
  EXPECT_EQ(shorten_keeping_end("short", 100, 9), "short");
  EXPECT_EQ(shorten_keeping_end("2024-03-31T01:00", 50, 9), "\xE2\x80\xA6" "31T01:00");
}

// The family's column while it fits; columns, then "+N more", inside the picture.
TEST(LegendLayout, WrapsOrEndsInMoreInsideTheArea) {
  std::vector<std::string> owned = make(30, "A long legend entry ");
  std::vector<std::string_view> names(owned.begin(), owned.end());
  LegendLayoutRequest q;
  q.x = 740;
  q.y = 44;
  q.row_pitch = 22;
  q.entry_width = legend_entry_width(names, 14, 10);
  q.right = 900;
  q.bottom = 480;
  q.count = 5;
  LegendLayout l = legend_layout(q);
  EXPECT_TRUE(l.kept);
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(l.y(k), 44 + 22 * static_cast<int32_t>(k));
  q.count = 30;
  l = legend_layout(q);
  EXPECT_FALSE(l.kept);
  EXPECT_TRUE(l.more());
  EXPECT_EQ(l.rows, 20u);  // 44 + 22 * 19 + 12 <= 480
  EXPECT_EQ(l.shown, 19u);
  for (size_t k = 0; k <= l.shown; ++k) EXPECT_LE(l.y(k) + 12, 480);
  std::string out;
  svg_write_legend_more(out, l, names);
  EXPECT_NE(out.find(">+11 more<title>A long legend entry 19, "), std::string::npos);
  // With room to the right the entries wrap into columns instead.
  q.x = 100;
  l = legend_layout(q);
  EXPECT_FALSE(l.more());
  EXPECT_EQ(l.x(20), 100 + l.column_width);
  for (size_t k = 0; k < 30; ++k) EXPECT_LE(l.x(k) + q.entry_width, 900);
  // A bottom-anchored column keeps its foot and grows upward.
  q.x = 740;
  q.count = 3;
  q.y = 400;
  q.bottom_anchored = true;
  l = legend_layout(q);
  EXPECT_TRUE(l.kept);
  EXPECT_EQ(l.y(0), 356);
  q.count = 30;
  l = legend_layout(q);
  EXPECT_GE(l.y(0), 0);
  EXPECT_EQ(l.y(l.rows - 1), 400);
}

// The one-call column: the family's entries where they fit, "+N more" where not.
TEST(LegendLayout, ColumnWriterKeepsTheItemsBytes) {
  std::vector<std::string_view> names = {"North", "South"};
  const std::vector<uint32_t> colours = {0x112233, 0x445566};
  std::string a, b;
  svg_write_legend_column(a, names, colours, 770, 44, 22, 14, 900, 500);
  svg_write_legend_item(b, 0, "North", 0x112233, 770, 44, 14);
  svg_write_legend_item(b, 1, "South", 0x445566, 770, 66, 14);
  EXPECT_EQ(a, b);
  std::vector<std::string> owned = make(40, "Entry ");
  names.assign(owned.begin(), owned.end());
  a.clear();
  svg_write_legend_column(a, names, {}, 770, 44, 22, 14, 900, 500);
  EXPECT_NE(a.find(" more<title>"), std::string::npos);
  EXPECT_EQ(a.find("y=\"506\""), std::string::npos);
}


// A byte cut that shows it cut: "…" and the whole label in a <title>.
TEST(LabelFit, CutLabelEndsInEllipsisWithTitle) {
  std::string out;
  EXPECT_FALSE(append_cut_label(out, "North & co", 22, " (5.00%)"));
  EXPECT_EQ(out, "North &amp; co (5.00%)");
  out.clear();
  EXPECT_TRUE(append_cut_label(out, "Northern Operations Customer 01", 20, " (2.76%)"));
  EXPECT_EQ(out, "Northern Operations\xE2\x80\xA6 (2.76%)<title>Northern Operations Customer 01</title>");
  out.clear();
  // Never inside a character: 5 bytes of three two-byte letters keep two.
  EXPECT_TRUE(append_cut_label(out, "\xC3\xA9\xC3\xA9\xC3\xA9", 5));
  EXPECT_EQ(out, "\xC3\xA9\xC3\xA9\xE2\x80\xA6<title>\xC3\xA9\xC3\xA9\xC3\xA9</title>");
}

// Timestamps of one day, or of one hour across a change of offset, never
// read alike: each fit the fitter makes (level, slanted, thinned, rows)
// draws texts that tell every two labels apart.
TEST(LabelFit, CutsNeverMakeNeighboursReadAlike) {
  std::vector<std::string> hours;
  for (int h = 0; h < 24; ++h) hours.push_back("2024-03-31T" + std::string(h < 10 ? "0" : "") + std::to_string(h) + ":00");
  const std::vector<std::string> zoned = {"2024-10-27T00:00+02:00", "2024-10-27T01:00+02:00", "2024-10-27T02:00+02:00",
                                          "2024-10-27T02:00+01:00", "2024-10-27T03:00+01:00", "2024-10-27T04:00+01:00"};
  LabelFitRequest rows;
  rows.placement = LabelPlacement::Left;
  rows.pitch = 30;
  rows.font_size = 9;
  rows.room = 91;
  const struct {
    const char* name;
    const std::vector<std::string>& labels;
    LabelFitRequest q;
  } cases[] = {
      {"hours, level", hours, below(828.0 / 12)},
      {"hours, slanted", hours, below(828.0 / 24, 90)},
      {"hours, level, no room to slant", hours, below(828.0 / 24, 0)},
      {"hours, narrow", hours, below(400.0 / 24, 60)},
      {"zoned, level", zoned, below(828.0 / 6)},
      {"zoned, narrow", zoned, below(300.0 / 6, 0)},
      {"zoned rows", zoned, rows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LabelFit f = fit_labels(c.labels, c.q);
    std::set<std::string> read;
    size_t drawn = 0;
    for (size_t i = 0; i < c.labels.size(); ++i) {
      if (!f.draws(i)) continue;
      ++drawn;
      const std::string shown = f.kept ? cut_with_ellipsis(c.labels[i], c.q.byte_cut) : f.shown(i, c.labels[i]);
      EXPECT_TRUE(read.insert(shown).second) << shown;
    }
    EXPECT_GE(drawn, 2u);
  }
  // Captions each within its own width: cut at their ends while that tells
  // them apart, else with their ends kept, else neither does.
  const std::vector<std::string> months = {"January 2024", "February 2024", "March 2024"};
  const std::vector<double> wide(24, 60.0), narrow(24, 12.0);
  const OwnWidthCut starts = cut_within_own_widths(months, wide, 9);
  EXPECT_TRUE(starts.apart && !starts.keep_end);
  const OwnWidthCut ends = cut_within_own_widths(hours, wide, 9);
  EXPECT_TRUE(ends.apart && ends.keep_end);
  EXPECT_FALSE(cut_within_own_widths(hours, narrow, 9).apart);
}

// "+N more" at a place of the family's choosing, the rest in its <title>.
TEST(LegendLayout, MoreTextAtAnyPlace) {
  std::vector<std::string_view> names = {"a", "b", "c"};
  std::string out;
  svg_write_more_text(out, 30, 40, names, 3);
  EXPECT_EQ(out, "");
  svg_write_more_text(out, 30, 40, names, 1, 11);
  EXPECT_EQ(out,
            "<text x=\"30\" y=\"40\" font-family=\"Arial,sans-serif\" font-size=\"11\" fill=\"#6b7280\">+2 "
            "more<title>b, c</title></text>");
}

// What a chart leaves out, named on one line as far as it fits.
TEST(LegendLayout, LeftOutNote) {
  std::string out;
  svg_write_left_out_note(out, 4, 500, 400, "Not drawn, below 0:", {});
  EXPECT_EQ(out, "");
  const std::vector<std::string> entries = {"South -80", "West & co -230"};
  svg_write_left_out_note(out, 4, 500, 400, "Not drawn, below 0:", entries);
  EXPECT_EQ(out,
            "<text x=\"4\" y=\"500\" font-family=\"Arial,sans-serif\" font-size=\"11\" fill=\"#6b7280\">Not drawn, "
            "below 0: South -80, West &amp; co -230</text>");
  // Too narrow for the second: it goes into "+1 more" after the first.
  out.clear();
  svg_write_left_out_note(out, 4, 500, 245, "Not drawn, below 0:", entries);
  EXPECT_NE(out.find("below 0: South -80</text><text x=\""), std::string::npos) << out;
  EXPECT_NE(out.find(">+1 more<title>West &amp; co -230</title></text>"), std::string::npos) << out;
}

// A legend's names told apart within the family's cut: the head cut while
// it tells them apart (the legend's old bytes), else the end of each name
// that read alike, else its start and end, else a longer cut.
TEST(LegendLayout, NamesAlikeOnceCutKeepWhereTheyDiffer) {
  using V = std::vector<std::string_view>;
  using S = std::vector<std::string>;
  const struct {
    V names;
    S shown;
  } cases[] = {
      {{"Plan", "Actual"}, {"Plan", "Actual"}},
      {{"Northern region sales plan", "Southern region sales plan"},
       {"Northern regio\xE2\x80\xA6", "Southern regio\xE2\x80\xA6"}},
      {{"Revenue of the north-eastern office, plan", "Revenue of the north-eastern office, actual", "Costs"},
       {"\xE2\x80\xA6n office, plan", "\xE2\x80\xA6office, actual", "Costs"}},
      {{"Revenue 2023 of the north-eastern office", "Revenue 2024 of the north-eastern office"},
       {"Revenue\xE2\x80\xA6n office", "Revenue\xE2\x80\xA6n office"}},
      {{"Same long series name", "Same long series name"},
       {"Same long seri\xE2\x80\xA6", "Same long seri\xE2\x80\xA6"}},
  };
  for (const auto& c : cases) {
    const S shown = legend_names_apart(c.names, 14);
    if (c.names[0].starts_with("Revenue 2023")) {  // alike at both ends: cut where they part
      EXPECT_NE(shown[0], shown[1]);
      EXPECT_NE(shown[0].find("2023"), std::string::npos) << shown[0];
      continue;
    }
    EXPECT_EQ(shown, c.shown) << c.names[0];
  }
  // Many names, all told apart, none past the cut but for the ellipsis.
  std::vector<std::string> many;
  for (int i = 0; i < 30; ++i) many.push_back("Quarterly revenue of the office number " + std::to_string(i));
  const S shown = legend_names_apart(many, 18);
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), many.size());
  for (const std::string& t : shown) EXPECT_LE(t.size(), 18u + 3u) << t;
  // The legend writer draws them so, the whole name in a <title>.
  ChartCanvas canvas;
  canvas.width = 900;
  canvas.height = 480;
  canvas.plot_left = 56;
  canvas.plot_top = 42;
  canvas.plot_width = 740;
  canvas.plot_height = 380;
  const std::vector<std::string> names = {"Revenue of the north-eastern office, plan",
                                          "Revenue of the north-eastern office, actual"};
  svg_write_legend(canvas, names, {}, "");
  EXPECT_NE(canvas.out.find(">\xE2\x80\xA6" "ffice, actual<title>Revenue of the north-eastern office, actual</title>"),
            std::string::npos)
      << canvas.out;
}

// Names that one cut leaves alike are cut where they part; the family's
// cut stays while the names read apart under it.
TEST(LegendLayout, NamesCutWhereTheyPart) {
  using V = std::vector<std::string_view>;
  const struct {
    V names;
    size_t cut;
  } cases[] = {
      {{"Plan", "Actual"}, 14},
      {{"Northern region sales plan", "Southern region sales plan"}, 14},
      {{"Northern region sales plan", "Northern region sales actual"}, 23},
      {{"Northern region", "Northern region 2024"}, 17},  // not a blank alone
      {{"Same long series name", "Same long series name"}, 14},
      {{"営業第一部の売上計画", "営業第一部の売上実績"}, 27},  // the parting character whole
      {{"Quarterly revenue A1", "Quarterly revenue A2", "Quarterly revenue B1"}, 20},
  };
  for (const auto& c : cases) {
    const size_t cut = distinct_name_cut(c.names, 14);
    EXPECT_EQ(cut, c.cut) << c.names[0];
    for (size_t i = 0; i < c.names.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (c.names[i] != c.names[j]) EXPECT_NE(cut_to_bytes(c.names[i], cut), cut_to_bytes(c.names[j], cut));
  }
  // Not past the room the entries have.
  const V long_alike = {"Northern region sales plan", "Northern region sales actual"};
  EXPECT_EQ(distinct_name_cut(long_alike, 14, 100), 14u);
  EXPECT_EQ(distinct_name_cut(long_alike, 14, 150), 23u);
  // The legend writes the names at that cut.
  ChartCanvas canvas;
  canvas.width = 900;
  canvas.height = 480;
  canvas.plot_left = 56;
  canvas.plot_top = 42;
  canvas.plot_width = 600;
  canvas.plot_height = 380;
  const std::vector<std::string> names = {"Northern region sales plan", "Northern region sales actual"};
  svg_write_legend(canvas, names, {}, "");
  EXPECT_NE(canvas.out.find(">Northern region sales p\xE2\x80\xA6<title>Northern region sales plan</title></text>"),
            std::string::npos)
      << canvas.out;
  EXPECT_NE(canvas.out.find(">Northern region sales a\xE2\x80\xA6<title>Northern region sales actual</title></text>"),
            std::string::npos);
}

// A kept fit that the family's byte cut shortens still says so: the cut
// ends at a grapheme boundary, then "…" (after a right-to-left mark where
// the text ends right to left), and the whole label stands in a <title>.
TEST(LabelFit, KeptCutEndsInAnEllipsisWithTheWholeLabel) {
  const std::string zwj = "Team \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x92\xBB";  // man ZWJ laptop
  const std::string mixed = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 x";
  const struct {
    std::string label;
    std::string shown;
  } cases[] = {
      {zwj, "Team\xE2\x80\xA6"},
      {mixed, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xE2\x80\x8F\xE2\x80\xA6"},
      {"Short", "Short"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> labels = {c.label};
    LabelFitRequest q;
    q.placement = LabelPlacement::Left;
    q.pitch = 20;
    q.font_size = 10;
    q.byte_cut = 12;
    q.room = 200;
    const LabelFit fit = fit_labels(labels, q);
    ASSERT_TRUE(fit.kept);
    std::string out;
    {
      MarkWriter w(out);
      write_fitted_label(w, fit, 0, c.label, {100, 20}, "end", "font-size=\"10\"");
    }
    const size_t open = out.find('>') + 1;
    const size_t close = out.find('<', open);
    EXPECT_EQ(out.substr(open, close - open), c.shown) << out;
    if (c.shown != c.label) EXPECT_NE(out.find("<title>" + c.label + "</title>"), std::string::npos) << out;
    else EXPECT_EQ(out.find("<title>"), std::string::npos);
  }
}
