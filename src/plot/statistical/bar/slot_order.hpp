// The bar styles that draw no sort of their own (relative, grouped-stacked,
// Marimekko, pictogram, multi-category, deluxe, prism) are drawn sorted by
// handing them their categories in the order a sort word gives the slots:
// each category's total over its series (or its value) and its label, in
// the kit's stable sort order. Everything that goes with a category (its
// series values, width, super-category, colour group and, where cards run
// one a bar, its card) moves with it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"
#include "plot/statistical/bar/bar_options.hpp"

namespace zq::plot {

class SlotOrderedBars {
 public:
  // `o` with its categories in the order of `word`; its lists stay views
  // into this object (and into `o` for what does not move).
  SlotOrderedBars(const BarOptions& o, std::string_view word);
  const BarOptions& options() const { return options_; }

 private:
  BarOptions options_;
  std::vector<std::string> labels_, category_labels_, color_groups_, super_categories_;
  std::vector<double> values_, widths_;
  std::vector<SeriesRecord> series_;
  std::vector<html::HoverItem> hover_items_;
  std::vector<size_t> perm_;
};

}  // namespace zq::plot
