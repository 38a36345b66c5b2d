#include "plot/statistical/bar/slot_order.hpp"

#include <algorithm>
#include <limits>

#include "plot/statistical/common/sort_order.hpp"

namespace zq::plot {

namespace {

// The first `n` entries of `list` in the order of `perm`, where the list
// has one for every category; else the list as it is.
template <class T>
std::span<const T> moved(std::span<const T> list, std::span<const size_t> perm, size_t n, std::vector<T>& store) {
  if (list.size() < n) return list;
  store = gather_by_index(perm, list.first(n));
  return store;
}

}  // namespace

SlotOrderedBars::SlotOrderedBars(const BarOptions& o, std::string_view word) : options_(o) {
  const bool series_form = !o.series.empty();
  // A category is a slot: of every label over series rows, else of each
  // label with its value.
  const size_t n = series_form ? o.category_labels.size() : std::min(o.category_labels.size(), o.values.size());
  std::vector<double> totals(n, series_form ? 0.0 : std::numeric_limits<double>::quiet_NaN());
  if (series_form) {
    for (const SeriesRecord& s : o.series)
      for (size_t j = 0; j < n && j < s.values.size(); ++j) totals[j] += s.values[j];
  } else {
    std::copy_n(o.values.begin(), n, totals.begin());
  }
  perm_ = sort_order_permutation(n, totals, o.category_labels.first(n), word);
  const std::span<const size_t> perm = perm_;
  options_.category_labels = moved(o.category_labels, perm, n, category_labels_);
  options_.labels = moved(o.labels, perm, n, labels_);
  options_.values = moved(o.values, perm, n, values_);
  options_.widths = moved(o.widths, perm, n, widths_);
  options_.color_groups = moved(o.color_groups, perm, n, color_groups_);
  options_.super_categories = moved(o.super_categories, perm, n, super_categories_);
  if (series_form) {
    series_ = collect_series_labels_in_order(o.series, perm);
    options_.series = series_;
  } else {
    // Cards run one a bar, in the bars' order; each bar keeps its colour.
    options_.hover_items = moved(o.hover_items, perm, n, hover_items_);
    options_.given_place = perm;
  }
}

}  // namespace zq::plot
