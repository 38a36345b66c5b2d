// The box plot command: options JSON text in, finished page out, never failing.
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"
#include "plot/statistical/boxplot/box_options.hpp"

namespace zq::charts {

// The labelled samples the flat styles draw. Without `values`, row r of
// `series` is one category named labels[r], else series_names[r], else
// "G{r+1}"; `values` without `labels` are one category with the empty label.
struct BoxSamples {
  std::vector<std::string> labels;  // filled only when derived
  std::vector<double> values;       // filled only when derived from the rows
  std::span<const std::string> label_view;
  std::span<const double> value_view;
};
BoxSamples box_samples_of(const All& options);

std::string build_boxplot_impl(std::string_view options_json);
// The same over the options record (the Python path).
std::string boxplot_page(const All& options);

}  // namespace zq::charts
