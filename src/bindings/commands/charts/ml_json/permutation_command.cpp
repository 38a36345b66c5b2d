// The permutation-importance command: score drops of given predictions.
#include <cmath>

#include "bindings/commands/charts/ml_json/command_params.hpp"
#include "bindings/commands/charts/ml_json/frame.hpp"
#include "bindings/commands/charts/ml_json/record_commands.hpp"
#include "bindings/commands/charts/options/command_inputs.hpp"
#include "core/text/json/writer.hpp"
#include "core/text/number_text.hpp"
#include "ml/metrics/moments.hpp"
#include "ml/metrics/permutation_params.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::charts {

namespace {

constexpr const char* kEmptyAnswer = "{\"importances_mean\":[],\"importances_std\":[]}";
constexpr ml_json::CommandKey kParamKeys[] = {{"n_repeats", "n_repeats"}, {"seed", "seed"}};
// The repeats are the entries of each feature's list: n_repeats and seed are
// judged and then not needed.
const ml_json::CommandParams kPermutation{&ml::metrics::kPermutationImportanceShape, kParamKeys};

// The two empty lists are kept beside the error, so a caller that reads those keys still finds
// arrays.
std::string error_answer(std::string_view message) {
  std::string out = "{\"importances_mean\":[],\"importances_std\":[],\"error\":";
  json::append_string(out, message);
  out += '}';
  return out;
}

}  // namespace

// The arguments change places on the way: the scorers here take the prediction first,
// coefficient_of_determination takes the truth first.
double regression_importance_score(std::span<const double> pred, std::span<const double> y) {
  return ml::metrics::coefficient_of_determination(y, pred);
}

// The share of equal labels over the length both lists have: 4 predictions against 3 truths with 2
// matches give 2 / 3. With nothing to compare the score is 0.0, not 0 / 0.
double classification_importance_score(std::span<const double> pred, std::span<const double> y) {
  const size_t n = std::min(pred.size(), y.size());
  if (n == 0) return 0.0;
  size_t equal = 0;
  for (size_t i = 0; i < n; ++i) equal += plot::sat_i32(pred[i]) == plot::sat_i32(y[i]);
  return static_cast<double>(equal) / static_cast<double>(n);
}

std::string ml_permutation_importance_impl(std::string_view input) {
  const InputRead<PermutationInput> read = read_permutation_input(input);
  if (!read.ok()) return read.whole ? kEmptyAnswer : error_answer(read.error);
  const PermutationInput& in = read.value;
  try {
    // Called only for the exception it may throw. It stands before the test for empty data, so a
    // bad setting is reported even when there is nothing to score.
    ml_json::command_params(in.params, kPermutation);
  } catch (const ml_json::CommandInputError& e) {
    return error_answer(e.what());
  }
  if (!in.data || in.data->empty()) return kEmptyAnswer;
  if (!in.perm_preds || in.perm_preds->empty() || !in.baseline_pred || in.baseline_pred->empty())
    return error_answer("baseline_pred and perm_preds[p][n_repeats][n] are required");
  // The data itself is never scored; only the width of its first row is used, as the number of
  // features to report.
  const size_t features = in.data->front().size();
  static const std::vector<double> kNone;
  // Without y both scorers get an empty truth. The static empty vector lets `y` be a reference in
  // either case, with no copy.
  const std::vector<double>& y = in.y ? *in.y : kNone;
  // Anything but the exact text "classification", an absent task included, is scored as
  // regression.
  auto score = in.task == std::optional<std::string>("classification") ? classification_importance_score
                                                                        : regression_importance_score;
  const double baseline = score(*in.baseline_pred, y);
  std::vector<double> mean(features, 0.0), dev(features, 0.0);
  // Lists beyond the feature count are ignored, and features without a list keep 0.0: with 3
  // features and 2 lists, the third entry stays 0.0 in both results.
  for (size_t j = 0; j < std::min(in.perm_preds->size(), features); ++j) {
    const auto& repeats = (*in.perm_preds)[j];
    std::vector<double> drops;
    drops.reserve(repeats.size());
    // A positive drop means that the permuted predictions scored worse than the baseline.
    for (const auto& p : repeats) drops.push_back(baseline - score(p, y));
    // Adding to -0.0 leaves every number as it is, -0.0 included, whereas a start at +0.0 would
    // turn a sum of negative zeros into +0.0.
    double sum = -0.0;
    for (double d : drops) sum += d;
    const double m = sum / static_cast<double>(drops.size());  // -0.0 / 0 is NaN: handled below
    double sq = -0.0;
    for (double d : drops) sq += (d - m) * (d - m);
    if (drops.empty()) {
      // A feature with an empty list of repeats gets -0.0, the untouched start value of the sums,
      // in place of the NaN from the division.
      mean[j] = dev[j] = -0.0;
    } else {
      mean[j] = m;
      // The squares are divided by the count, not by the count less one: drops of 0.1 and 0.3 have
      // mean 0.2 and deviation sqrt(0.02 / 2) = 0.1.
      dev[j] = std::sqrt(sq / static_cast<double>(drops.size()));
    }
  }
  std::string out = "{\"importances_mean\":";
  ml_json::append_number_array(out, mean);
  out += ",\"importances_std\":";
  ml_json::append_number_array(out, dev);
  out += ",\"baseline\":";
  if (std::isfinite(baseline)) text::append_plain_decimal(out, baseline);
  else out += "null";
  out += '}';
  return out;
}

}  // namespace zq::charts
