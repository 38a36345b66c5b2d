#include "plot/default/common.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

DrawOrder draw_order(size_t n, std::span<const double> values, std::span<const std::string> labels,
                     std::string_view sort_order) {
  DrawOrder order;
  if (sort_order.empty() || sort_order == "none") return order;
  order.perm = sort_order_permutation(n, values.first(n), labels.first(n), sort_order);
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
  if (order.identity) return html::hover_items_to_json(std::vector<html::HoverItem>(items.begin(), items.end()));
  std::string out = "[";
  auto put = [&](const html::HoverItem* item) {
    if (out.size() > 1) out.push_back(',');
    if (!item) {
      out.append("null");
      return;
    }
    std::string one = html::hover_items_to_json(std::vector<html::HoverItem>{*item});
    out.append(one, 1, one.size() - 2);  // the object without the array brackets
  };
  for (size_t i = 0; i < n; ++i) {
    const size_t src = order.at(i);
    put(src < items.size() ? &items[src] : nullptr);
  }
  for (size_t i = n; i < items.size(); ++i) put(&items[i]);
  out.push_back(']');
  return out;
}

double value_scale(std::span<const double> v) {
  double m = -std::numeric_limits<double>::infinity();
  for (double x : v)
    if (x > m) m = x;  // NaN never compares greater
  return std::max(m, 1.0);
}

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

}  // namespace zq::plot
