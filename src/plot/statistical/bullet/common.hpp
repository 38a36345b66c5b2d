// The rows every bullet renderer draws from, and the writers of the elements
// that recur in each horizontal row (label, compact value, data rectangle).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "plot/statistical/bullet/options.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

struct BulletLayout {
  std::vector<std::string> labels;  // display order
  std::vector<double> values, targets, max_vals, ranges, comparisons;  // 0 where not given
  size_t n = 0;
  int32_t canvas_height = 0;
  int32_t left = 130;
  int32_t top = 20;
  int32_t pitch = 0;
  int32_t track_width = 0;  // never negative
  // Value texts in the compact form while every value reads in it, else all
  // in the general one (1.2e-6, 9.9B).
  bool compact_values = true;
};

// Where a row's quantities stand along its track: from its lowest (0, or
// 1.2 x the most negative of value, target and comparison) to its maximum,
// so that a negative value runs from the zero line the other way. A row
// without negatives keeps the style's scale from 0 exactly.
struct BulletScale {
  double lo = 0.0;
  double hi = 1.0;
  int32_t width = 0;
  // Offset of x from the track's start: its share of the scale, held
  // between 0 and 1 (NaN counts as 1), times the width.
  int32_t at(double x) const {
    double r = lo == 0.0 ? x / hi : (x - lo) / (hi - lo);
    if (std::isnan(r) || r >= 1.0) r = 1.0;
    if (r < 0.0) r = 0.0;
    return sat_i32(width * r);
  }
  int32_t zero() const { return at(0.0); }
  bool has_negatives() const { return lo < 0.0; }
};
BulletScale bullet_row_scale(const BulletLayout& l, size_t i, int32_t width);
// The value bar of a row whose track starts at `left`: from the zero line to
// the value, its left edge x and length w; `after` is the end away from the
// track's start, where the value text follows.
struct BulletBar {
  int32_t x, w, after;
};
inline BulletBar bullet_value_bar(const BulletScale& s, int32_t left, double v) {
  const int64_t z = s.zero(), e = s.at(v);
  return {sat_sum(left + std::min(z, e)), sat_sum(std::llabs(e - z)), sat_sum(left + std::max(z, e))};
}
// A quantity that a style marks (a target, a comparison): given and not 0.
inline bool bullet_marked(double v) { return v > 0.0 || v < 0.0; }

// Rows = min(labels, values); nothing without rows.
std::optional<BulletLayout> bullet_layout(const BulletOptions& o);
// The row's scale maximum: its own when positive, else 1.2 x the largest of
// value, target and comparison (NaN passed over), at least 1.
double bullet_row_max(const BulletLayout& l, size_t i);

void bullet_open_svg(std::string& out, const BulletOptions& o, const BulletLayout& l);
void svg_write_row_label(std::string& out, const BulletLayout& l, size_t i, int32_t y, int32_t h);
void svg_write_small_value(std::string& out, const BulletLayout& l, double v, int32_t x, int32_t y);
// The zero line across a band from y1 to y2, for a row whose scale holds negatives.
void svg_write_bullet_zero_line(std::string& out, int32_t x, int32_t y1, int32_t y2);
// The row's hover element; widths below 3 are written as 2.
void svg_write_data_rect(std::string& out, const BulletLayout& l, size_t i, int32_t x, int32_t y, int32_t w,
                         int32_t h, uint32_t colour, int32_t rx, float opacity);
// A vertical target mark from y1 to y2; `extra` is written after the stroke
// width (e.g. a dash pattern).
void svg_write_target_line(std::string& out, int32_t x, int32_t y1, int32_t y2, std::string_view stroke,
                           std::string_view stroke_width, std::string_view extra = {});
// data-idx, data-y and data-lbl of row i (the whole label, escaped).
void append_bullet_data_attrs(std::string& out, const BulletLayout& l, size_t i);

// Closes the SVG and builds the page with the options' hover cards.
std::string bullet_finish_page(std::string svg, const BulletOptions& o);

// The frame of the horizontal styles: layout (empty text without rows), one
// reserve of 1024 + per_row bytes a row, the SVG opening, the rows, the page.
template <class Rows>
std::string render_bullet_rows(const BulletOptions& o, size_t per_row, Rows&& rows) {
  const std::optional<BulletLayout> l = bullet_layout(o);
  if (!l) return {};
  std::string out;
  out.reserve(1024 + per_row * l->n);
  bullet_open_svg(out, o, *l);
  rows(out, *l);
  return bullet_finish_page(std::move(out), o);
}

}  // namespace zq::plot
