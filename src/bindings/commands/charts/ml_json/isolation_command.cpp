// The isolation-forest command: fit on `data`, score and label its rows and
// those of `x_test`.
#include <array>
#include <cmath>
#include <optional>

#include "bindings/commands/charts/ml_json/command_params.hpp"
#include "bindings/commands/charts/ml_json/record_commands.hpp"
#include "core/text/number_text.hpp"
#include "ml/anomaly/isolation_forest.hpp"
#include "ml/anomaly/isolation_params.hpp"
#include "ml/linalg/parallel.hpp"

namespace zq::charts {

namespace {

using ml_json::JsonRows;
namespace anomaly = ml::anomaly;

// x_test stays empty unless the field callback stores rows in it, and the command then writes no
// test keys at all.
struct IsolationInput {
  JsonRows data;
  std::optional<JsonRows> x_test;
};

// The order counts: the field callback gets a position in this list and takes 0 as "data" and any
// other position as "x_test".
constexpr std::array<std::string_view, 6> kIsolationKeys = {"data", "x_test", "n_estimators",
                                                            "max_samples", "contamination", "seed"};
constexpr ml_json::CommandKey kIsolationParamKeys[] = {{"n_estimators", "n_estimators"},
                                                       {"max_samples", "max_samples"},
                                                       {"contamination", "contamination"},
                                                       {"seed", "seed"}};
const ml_json::CommandParams kIsolation{&anomaly::kIsolationForestShape, kIsolationParamKeys};

// The threshold here is a fixed 0.0, not a fitted one, and no test keys are written even when
// x_test holds rows.
constexpr const char* kEmptyAnswer = "{\"labels\":[],\"scores\":[],\"threshold\":0.0}";

// Scores (on the pool, in row order) and labels of the rows of `x`.
void score_rows(const anomaly::IsolationForestModel& model, const ml::linalg::MatrixView& x, double c_psi,
                std::string& labels_out, std::string& scores_out) {
  std::vector<double> scores(x.n_rows);
  // The vector has its full size beforehand and index i writes slot i alone, so the order in which
  // the pool runs the rows cannot change the result.
  ml::linalg::for_each_index(x.n_rows, [&](size_t i) { scores[i] = anomaly::isolation_tree_path_length(model, x, i, c_psi); });
  std::vector<int32_t> labels(x.n_rows);
  for (size_t i = 0; i < x.n_rows; ++i) labels[i] = anomaly::isolation_label(model, scores[i]);
  // Labels and scores go to two strings because the answer writes the whole label array before the
  // score array, while both come from one pass over the rows.
  ml_json::append_int_array(labels_out, labels);
  ml_json::append_number_array(scores_out, scores);
}

// JSON has no NaN or infinity, so a threshold that is not finite is written as null.
void append_threshold(std::string& out, double v) {
  if (std::isfinite(v)) text::append_plain_decimal(out, v);
  else out += "null";
}

}  // namespace

// A text that is no record as a whole is read as an empty one; a field or a
// setting that cannot be used is answered {"error": ...} naming it.
std::string ml_isolation_forest_impl(std::string_view input) {
  IsolationInput in;
  const ml_json::JudgedRecord read =
      ml_json::read_judged_record(input, kIsolationKeys, kIsolation, [&in](size_t idx, json::Reader& r) {
        JsonRows rows = ml_json::record_rows(r, kIsolationKeys[idx]);
        if (idx == 0) in.data = std::move(rows);
        else in.x_test = std::move(rows);
      });
  // Two failures part here: a text that is no record gets the fixed empty answer, a bad field or
  // setting gets the error text.
  if (!read.record.ok()) return read.record.whole ? kEmptyAnswer : ml_json::error_answer_text(read.record.problem);
  const size_t n = in.data.rows();
  const size_t d = in.data.first_width();
  // Without columns no tree can choose a split feature.
  if (n == 0 || d == 0) return kEmptyAnswer;
  const std::vector<double> train = in.data.laid_out(d);
  // The view points into `train`, so that vector must stay alive and unchanged through the fit and
  // the scoring below.
  const ml::linalg::MatrixView x{train.data(), n, d};
  anomaly::IsolationForestModel model;
  model.n_estimators = read.params.count("n_estimators");
  model.max_samples = read.params.count("max_samples");
  model.contamination = read.params.real("contamination");
  model.seed = read.params.count("seed");
  // The fit must come first: c_psi is taken from the fitted model, once, and serves the training
  // and the test rows alike.
  anomaly::isolation_forest_run(model, x);
  const double c_psi = anomaly::isolation_forest_c_psi(model);

  std::string out = "{\"labels\":";
  std::string scores = ",\"scores\":";
  score_rows(model, x, c_psi, out, scores);
  out += scores;
  out += ",\"threshold\":";
  append_threshold(out, model.threshold);
  if (in.x_test && in.x_test->rows() > 0) {
    // The test rows are laid out to the training width d, not to their own, because the model was
    // fitted on d columns.
    const std::vector<double> test = in.x_test->laid_out(d);
    out += ",\"test_labels\":";
    std::string test_scores = ",\"test_scores\":";
    score_rows(model, {test.data(), in.x_test->rows(), d}, c_psi, out, test_scores);
    out += test_scores;
  }
  out += '}';
  return out;
}

}  // namespace zq::charts
