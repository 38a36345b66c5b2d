// Pieces the default bar, line and scatter renderers share: the sort step
// (one permutation applied to every per-element list, hover cards included)
// and the value-label number form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

// The drawing order of n elements under a sort word. For "" and "none" the
// order is the given one and `identity` is set (no permutation is stored).
struct DrawOrder {
  bool identity = true;
  std::vector<size_t> perm;  // perm[i] = source index of the element drawn at i
  size_t at(size_t i) const { return identity ? i : perm[i]; }
};
DrawOrder draw_order(size_t n, std::span<const double> values, std::span<const std::string> labels,
                     std::string_view sort_order);

// The hover JSON array in drawing order: the card at position i belongs to
// the element drawn at i (null where that element has no card); cards past
// the drawn elements follow in their given order. "[]" without cards.
std::string hover_json_in_order(std::span<const html::HoverItem> items, const DrawOrder& order, size_t n);

// Largest non-NaN value of v[0..n), floored at 1.0 (the fold starts at -inf).
double value_scale(std::span<const double> v);
// Smallest finite value of v, capped at 0.0: the bottom of a value axis that
// must show negative values.
double value_floor(std::span<const double> v);

// The two axis lines of a plot area whose left edge is `left` and bottom is
// `bottom`, then the rotated y title and the x title (each only when given).
// `pw`/`ph` are the plot area's size, `height` the canvas height and `top`
// the plot's top edge.
void write_axes_and_titles(MarkWriter& w, int32_t left, int32_t bottom, int32_t right, int32_t pw, int32_t ph,
                           int32_t height, std::string_view x_label, std::string_view y_label, int32_t top = 36);

// Bar value label: 12k, 1.50k, 999.99, -2.50.
void push_value_label(std::string& out, double v);

}  // namespace zq::plot
