/*
 * Shared steps for simple charts: one drawing order for all per-element lists, the bounds of a
 * value axis, short value labels and the axis lines with their titles. A caller gets a DrawOrder
 * from draw_order and hands it, with the same n, to hover_json_in_order, so that cards stay with
 * their elements. The functions keep no state; the writers append to the caller's output.
 */
#include "plot/default/common.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/default/style.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

// Both `values` and `labels` must hold at least n elements, since first(n) does not check this.
DrawOrder draw_order(size_t n, std::span<const double> values, std::span<const std::string> labels,
                     std::string_view sort_order) {
  DrawOrder order;
  if (sort_order.empty() || sort_order == "none") return order;
  order.perm = sort_order_permutation(n, values.first(n), labels.first(n), sort_order);
  // A permutation that moves nothing is dropped: {0, 1, 2} leaves `identity` true, while {1, 0, 2}
  // clears it at i = 0.
  for (size_t i = 0; i < order.perm.size(); ++i)
    if (order.perm[i] != i) {
      order.identity = false;
      return order;
    }
  order.perm.clear();
  return order;
}

std::string hover_json_in_order(std::span<const html::HoverItem> items, const DrawOrder& order, size_t n) {
  if (items.empty()) return "[]";
  if (order.identity) return html::hover_items_to_json(items);
  std::string out = "[";
  auto put = [&](const html::HoverItem* item) {
    if (out.size() > 1) out.push_back(',');
    if (!item) {
      out.append("null");
      return;
    }
    std::string one = html::hover_items_to_json(std::span<const html::HoverItem>(item, 1));
    out.append(one, 1, one.size() - 2);  // the object without the array brackets
  };
  // With n = 3, perm {2, 0, 1} and two cards this writes null, card 0, card 1. The null keeps
  // later cards at the position of their element.
  for (size_t i = 0; i < n; ++i) {
    const size_t src = order.at(i);
    put(src < items.size() ? &items[src] : nullptr);
  }
  for (size_t i = n; i < items.size(); ++i) put(&items[i]);
  out.push_back(']');
  return out;
}

// An empty list gives 1.0, as does {0.2, 0.5}, so dividing by the result is never a division by
// zero.
double value_scale(std::span<const double> v) {
  double m = -std::numeric_limits<double>::infinity();
  for (double x : v)
    if (x > m) m = x;  // NaN never compares greater
  return std::max(m, 1.0);
}

double value_floor(std::span<const double> v) {
  double m = 0.0;
  for (double x : v)
    if (std::isfinite(x) && x < m) m = x;
  return m;
}

// 1500 becomes 1.50k and 12000 becomes 12k; below 1000 the number keeps two decimals and gets no
// suffix.
void push_value_label(std::string& out, double v) {
  if (v >= 1000.0) {
    const double q = v / 1000.0;
    if (q >= 10.0) push_int(out, sat_i32(q));
    else push_fixed2(out, q);
    out.push_back('k');
  } else {
    push_fixed2(out, v);
  }
}

void write_axes_and_titles(MarkWriter& w, int32_t left, int32_t bottom, int32_t right, int32_t pw, int32_t ph,
                           int32_t height, std::string_view x_label, std::string_view y_label, int32_t top) {
  const StrokeRole& axis = style_record().axis;
  w.lit("<line x1=\"").i32(left).lit("\" y1=\"").i32(top).lit("\" x2=\"").i32(left).lit("\" y2=\"").i32(bottom).lit("\"");
  push_stroke(w.out(), axis);
  w.lit(" class=\"zq-ax-y\"/>");
  w.lit("<line x1=\"").i32(left).lit("\" y1=\"").i32(bottom).lit("\" x2=\"").i32(right).lit("\" y2=\"").i32(bottom).lit("\"");
  push_stroke(w.out(), axis);
  w.lit(" class=\"zq-ax-x\"/>");
  if (x_label.empty() && y_label.empty()) return;
  const TextLook title_look(kDefaultChartsStyle.axis_title);
  if (!y_label.empty()) {
    // The sum is made in 64 bits and then brought into int32 range. The rotation must turn about
    // this same point, or the title would swing away from the axis: ph = 400 and top = 36 give
    // 236.
    const int32_t cy = sat_sum(int64_t{ph / 2} + top);
    w.lit("<text x=\"14\" y=\"").i32(cy).lit("\" text-anchor=\"middle\"");
    put_raw_text(w, title_look.spaced());
    w.lit(" transform=\"rotate(-90,14,");
    w.i32(cy).lit(")\" class=\"zq-yl\">").xml(y_label).lit("</text>");
  }
  if (!x_label.empty()) {
    w.lit("<text x=\"").i32(sat_sum(int64_t{pw / 2} + left)).lit("\" y=\"").i32(sat_sum(int64_t{height} - 4));
    w.lit("\" text-anchor=\"middle\"");
    put_raw_text(w, title_look.spaced());
    w.lit(" class=\"zq-xl\">");
    w.xml(x_label).lit("</text>");
  }
}

}  // namespace zq::plot
