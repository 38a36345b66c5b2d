// The small JSON input records of five commands: `plot` (PlotInput), the
// live-stream render (LiveInput), `ml_metric_score` (MetricInput),
// `ml_fit_transform` (FitTransformInput) and `ml_permutation_importance`
// (PermutationInput).
//
// Each is read from an object (keys exact, unknown keys skipped, a key given
// twice refused, null = absent) or from an array of its values in field
// order; only whitespace may follow. Integer fields of the chart records
// take integers within range and numbers with an integral value. Only
// LiveInput's `kind` is required. A failed read gives the message and no
// record. The three model-command records are read as the estimators read
// their input (an integral number such as 2.0 is the label 2), and their
// failures are told in plain words naming the field and the item
// ("labels_true[1] must be ..."); the parameters of the fit-transform and
// permutation records are kept as written, for the table of the transformer
// or of the importance to judge (ml_json/command_params.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/commands/charts/ml_json/command_values.hpp"

namespace zq::charts {

struct PlotInput {
  std::optional<std::vector<double>> x;
  std::optional<std::vector<double>> y;
  std::optional<std::string> kind;
  std::optional<std::string> title;
  std::optional<uint32_t> color_hex;
  std::optional<int32_t> width;
  std::optional<int32_t> height;
  std::optional<std::string> x_label;
  std::optional<std::string> y_label;
  std::optional<bool> gridlines;
  std::optional<std::vector<uint32_t>> palette;
  std::optional<std::string> background;
  std::optional<bool> show_points;
};

struct LiveInput {
  std::string kind;
  std::optional<std::vector<double>> x;
  std::optional<std::vector<double>> y;
  std::optional<std::string> title;
  std::optional<uint64_t> max_points;
  std::optional<uint32_t> color_hex;
  std::optional<int32_t> width;
  std::optional<int32_t> height;
  std::optional<std::vector<double>> prev_x;
  std::optional<std::vector<double>> prev_y;
};

struct MetricInput {
  std::optional<std::string> name;
  std::optional<std::vector<double>> y_true;
  std::optional<std::vector<double>> y_pred;
  std::optional<std::vector<double>> y_score;
  std::optional<std::vector<int32_t>> labels;
  std::optional<std::vector<int32_t>> labels_true;
  std::optional<std::vector<int32_t>> labels_pred;
  std::optional<std::vector<std::vector<double>>> x;
  std::optional<std::string> average;
  std::optional<int32_t> pos_label;
  std::optional<double> beta;
  std::optional<double> alpha;
  std::optional<double> eps;
};

struct FitTransformInput {
  std::optional<std::string> name;
  std::optional<std::vector<std::vector<double>>> data;
  // strategy, fill_value, degree, interaction_only, include_bias, n_bins,
  // method, n_quantiles, output_distribution: those given, as written.
  ml_json::CommandValues params;
};

struct PermutationInput {
  std::optional<std::vector<std::vector<double>>> data;
  std::optional<std::vector<double>> y;
  std::optional<std::vector<double>> baseline_pred;
  std::optional<std::vector<std::vector<std::vector<double>>>> perm_preds;
  std::optional<std::string> task;
  ml_json::CommandValues params;  // n_repeats and seed, as written
};

template <class T>
struct InputRead {
  T value{};
  std::string error;   // empty on success
  bool whole = false;  // the error lies in the text as a whole (not in one field's value)
  bool ok() const { return error.empty(); }
};

InputRead<PlotInput> read_plot_input(std::string_view text);
InputRead<LiveInput> read_live_input(std::string_view text);
InputRead<MetricInput> read_metric_input(std::string_view text);
InputRead<FitTransformInput> read_fit_transform_input(std::string_view text);
InputRead<PermutationInput> read_permutation_input(std::string_view text);

}  // namespace zq::charts
