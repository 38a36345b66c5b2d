// Where legend entries stand so that they stay inside the picture: the
// family's own single column while it fits; else the entries wrap into
// columns side by side (to the right of the first); and when those do not
// fit either, as many entries as fit and, in the next place, "+N more"
// (the names left out in its <title>).
//
//   LegendLayoutRequest q;
//   q.count = names.size();
//   q.x = W - 136; q.y = 44; q.row_pitch = 18;        // the family's column
//   q.entry_width = legend_entry_width(names, 14, 10); // swatch + widest name
//   q.right = W; q.bottom = H;                         // the picture
//   const LegendLayout at = legend_layout(q);
//   for (size_t k = 0; k < at.shown; ++k) svg_write_legend_item(out, k, names[k], colour, at.x(k), at.y(k), 14);
//   if (at.more()) svg_write_legend_more(out, at, names);
//
// A kept layout puts entry k at (x, y + row_pitch * k): the family's bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::plot {

struct LegendLayoutRequest {
  size_t count = 0;
  int32_t x = 0;              // anchor (top-left of the swatch) of the first entry
  int32_t y = 0;
  int32_t row_pitch = 22;
  int32_t entry_height = 12;  // below an entry's anchor
  double entry_width = 100;   // right of an entry's anchor
  // The family's column ends at the bottom (its last entry at y): it grows
  // upward when wrapped, and its first entry is at y - row_pitch * (count - 1).
  bool bottom_anchored = false;
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // the area entries may take
};

struct LegendLayout {
  bool kept = true;
  size_t count = 0;
  size_t shown = 0;  // entries drawn, in order; the rest are counted in "+N more"
  size_t rows = 1;   // per column
  int32_t x0 = 0, y0 = 0, row_pitch = 22, column_width = 0;

  int32_t x(size_t k) const;
  int32_t y(size_t k) const;
  bool more() const { return shown < count; }
};

LegendLayout legend_layout(const LegendLayoutRequest& request);

// A swatch of `swatch` px, 4 px of air and the widest name as drawn (cut to
// `name_limit` bytes with "…", legend_name_width) at `font_size`.
// The byte cut at which legend names read apart: `name_limit` while no two
// different names read alike cut to it (the family's bytes), else the
// least longer cut that tells every two apart (at most a name's length),
// so that names sharing a long beginning keep what distinguishes them,
// while the entries it makes (legend_entry_width at font 10) fit in
// `room` px; where they would not, `name_limit`.
size_t distinct_name_cut(std::span<const std::string_view> names, size_t name_limit,
                         double room = std::numeric_limits<double>::infinity());

// The names of one legend as drawn within `name_limit` bytes, told apart:
// each name whole when it fits, else cut at a grapheme boundary with "…"
// (the bytes every legend writes); where two different names would read
// alike so cut ("Revenue of the north…" twice), those keep the part that
// differs instead: their ends ("…office, plan" / "…office, actual"),
// else their start and end about an ellipsis, else their start up to
// where they part (distinct_name_cut). A name equal to another reads as it.
// Where a name so shown would still pass `room` px at `font_size` (as the
// face draws it, text_width_drawn), the names are shown within a smaller
// cut, the least smaller that brings them all inside the room.
std::vector<std::string> legend_names_apart(std::span<const std::string_view> names, size_t name_limit,
                                            double room = std::numeric_limits<double>::infinity(),
                                            double font_size = 10);
std::vector<std::string> legend_names_apart(std::span<const std::string> names, size_t name_limit,
                                            double room = std::numeric_limits<double>::infinity(),
                                            double font_size = 10);
// The px a name takes as legend_names_apart shows it (its "…" counted a
// whole em, as legend_name_width counts it).
double legend_shown_width(std::string_view shown, double font_size);
// legend_entry_width of names shown so.
double legend_shown_entry_width(std::span<const std::string> shown, double font_size, double swatch = 12);

double legend_entry_width(std::span<const std::string_view> names, size_t name_limit, double font_size,
                          double swatch = 12);
// The px one legend name takes as the legend writer draws it: whole within
// `name_limit` bytes, else cut at a grapheme boundary (trailing blanks
// dropped) with "…", which is counted a whole em (as wide as Arial draws it;
// the estimate of plain text would give it less).
double legend_name_width(std::string_view name, size_t name_limit, double font_size);

// A family's legend column in one call: entry k at (x, y + pitch * k) in
// palette_colour(colours, k), its name cut to `name_limit` bytes, laid out
// by legend_layout within (0, 0)-(right, bottom) and ended by "+N more"
// where not every entry fits.
void svg_write_legend_column(std::string& out, std::span<const std::string_view> names,
                             std::span<const uint32_t> colours, int32_t x, int32_t y, int32_t pitch,
                             size_t name_limit, int32_t right, int32_t bottom);

// "+N more" in the place after the last shown entry, with the names left
// out (the first of them) in its <title>; its baseline `baseline` px below
// the place's anchor.
void svg_write_legend_more(std::string& out, const LegendLayout& layout, std::span<const std::string_view> names,
                           int32_t baseline = 10, int32_t font_size = 10);

// The "+N more" text itself at (x, baseline): N = names.size() - shown, the
// names from `shown` on in its <title>; for legends laid out otherwise (a
// row of entries of their own widths). Nothing when every name is shown.
void svg_write_more_text(std::string& out, int32_t x, int32_t baseline, std::span<const std::string_view> names,
                         size_t shown, int32_t font_size = 10);

// "South -80": an entry of the line below, the name cut to 24 bytes (with
// an ellipsis) and the value in the general form (push_axis_number).
std::string left_out_entry(std::string_view name, double value);
// The note's lead for items a share chart cannot show: "Not drawn, below 0:",
// or "Not drawn, 0 or below:" when one of them is 0.
std::string_view left_out_lead(bool any_at_zero);

// A grey line at (x, baseline) naming what a chart leaves out and why:
// `lead` (such as "Not drawn, below 0:"), then the entries ("South -80")
// joined by ", " as far as they fit `width` px at `font_size`, the rest as
// "+N more" after them (those entries in its <title>). Nothing without
// entries.
void svg_write_left_out_note(std::string& out, int32_t x, int32_t baseline, double width, std::string_view lead,
                             std::span<const std::string> entries, int32_t font_size = 11);

}  // namespace zq::plot
