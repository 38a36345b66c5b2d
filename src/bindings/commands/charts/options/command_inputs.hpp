// The small JSON input records of five commands: `plot` (PlotInput), the
// live-stream render (LiveInput), `ml_metric_score` (MetricInput),
// `ml_fit_transform` (FitTransformInput) and `ml_permutation_importance`
// (PermutationInput).
//
// Each is read from an object (keys exact, unknown keys skipped, a key given
// twice refused, null = absent) or from an array of its values in field
// order; only whitespace may follow. Integer fields of the chart records
// take integers within range and numbers with an integral value; those of
// the fit-transform and permutation records take integer literals only.
// Only LiveInput's `kind` is required. A failed read gives the message and
// no record. MetricInput is read as the estimators read class labels (an
// integral number such as 2.0 is the label 2), and its failures are told in
// plain words naming the field and the item ("labels_true[1] must be ...").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  std::optional<std::string> strategy;
  std::optional<double> fill_value;
  std::optional<uint64_t> degree;
  std::optional<bool> interaction_only;
  std::optional<bool> include_bias;
  std::optional<uint64_t> n_bins;
  std::optional<std::string> method;
  std::optional<uint64_t> n_quantiles;
  std::optional<std::string> output_distribution;
};

struct PermutationInput {
  std::optional<std::vector<std::vector<double>>> data;
  std::optional<std::vector<double>> y;
  std::optional<std::vector<double>> baseline_pred;
  std::optional<std::vector<std::vector<std::vector<double>>>> perm_preds;
  std::optional<std::string> task;
  std::optional<uint64_t> n_repeats;
  std::optional<uint64_t> seed;
};

template <class T>
struct InputRead {
  T value{};
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

InputRead<PlotInput> read_plot_input(std::string_view text);
InputRead<LiveInput> read_live_input(std::string_view text);
InputRead<MetricInput> read_metric_input(std::string_view text);
InputRead<FitTransformInput> read_fit_transform_input(std::string_view text);
InputRead<PermutationInput> read_permutation_input(std::string_view text);

}  // namespace zq::charts
