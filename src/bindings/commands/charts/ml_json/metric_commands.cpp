// The metric score and metric curve commands.
#include <array>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "bindings/commands/charts/ml_json/frame.hpp"
#include "bindings/commands/charts/ml_json/record_commands.hpp"
#include "bindings/commands/charts/ml_json/plain_record.hpp"
#include "bindings/commands/charts/options/command_inputs.hpp"
#include "core/text/json/writer.hpp"
#include "core/text/number_text.hpp"
#include "ml/metrics/classification/ranking.hpp"
#include "ml/metrics/classification/scores.hpp"
#include "ml/metrics/clustering/clustering.hpp"
#include "ml/metrics/regression/regression.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::charts {

namespace {

namespace mt = ml::metrics;

// Truth and predictions read as class labels, exactly: a number with a
// fraction or beyond the 64-bit range is refused naming the key, but only
// when a label metric reads it (the regression metrics take the numbers).
struct ExactLabels {
  // When `error` is set, the entries from the refused one onwards are still the zeros of resize(),
  // so `values` may be used only after a look at `error`. MetricData::checked() does that.
  std::vector<int64_t> values;
  std::string error;
};
// Conversion stops at the first bad entry: y_true = [1, 2.5, 0.5] gives an error naming y_true[1]
// and says nothing of the third value.
ExactLabels exact_labels(const std::vector<double>& v, const char* key) {
  ExactLabels out;
  out.values.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    // The negated test also refuses NaN, which equals nothing, and infinity, which passes trunc()
    // but fails the bound. The bound is 2^63, so the cast below cannot overflow.
    if (!(v[i] == std::trunc(v[i]) && std::fabs(v[i]) < 9223372036854775808.0)) {
      out.error = std::string(key) + "[" + std::to_string(i) + "] = " + text::plain_decimal(v[i]) +
                  " is not an integer class label";
      break;
    }
    out.values[i] = static_cast<int64_t>(v[i]);
  }
  return out;
}

// Holds what a metric function may read, with the refusals kept as text until an accessor is
// called. A metric therefore fails only on input it uses: mean_squared_error reads t and p
// directly and accepts 2.5, while accuracy_score goes through lt() and lp() and throws. `in` is a
// reference, so the parsed input must outlive this object.
struct MetricData {
  const MetricInput& in;
  std::vector<double> t, p, score;
  ExactLabels true_labels, pred_labels;
  mt::AverageMode mode = mt::AverageMode::Binary;
  std::string average_error{};  // an "average" the Python functions refuse
  int64_t pos_label = 1;

  mt::Labels lt() const { return checked(true_labels); }
  // The averaging of the scores that take one, refused as the Python
  // functions refuse it.
  mt::AverageMode averaging() const {
    // An unusable "average" stops only the metrics that call this, such as f1_score;
    // accuracy_score never looks at it.
    if (!average_error.empty()) throw mt::MetricInputError(average_error);
    return mode;
  }
  mt::Labels lp() const { return checked(pred_labels); }
  // Static, so that the curve command can check its labels without building a MetricData.
  static mt::Labels checked(const ExactLabels& l) {
    if (!l.error.empty()) throw mt::MetricInputError(l.error);
    return l.values;
  }
};

using MetricFn = double (*)(const MetricData&);

// An absent list becomes an empty one, and it is left to the metric core to judge that.
std::vector<int64_t> widened(const std::optional<std::vector<int32_t>>& v) {
  return v ? mt::widen_labels(*v) : std::vector<int64_t>{};
}

// "x" as a row-major matrix; rows of unequal widths are refused.
double geometry(const MetricData& d, double (*core)(mt::Values, mt::Labels, size_t, size_t)) {
  // The width of row 0 is the measure for all rows. With widths 2, 2, 3 the loop below throws "x:
  // row 2 has 3 values, row 0 has 2".
  const ml_json::JsonRows rows = ml_json::json_rows_of(d.in.x);
  const size_t cols = rows.first_width();
  for (size_t i = 0; i < rows.rows(); ++i)
    if (rows.lengths[i] != cols)
      throw mt::MetricInputError("x: row " + std::to_string(i) + " has " + std::to_string(rows.lengths[i]) +
                                 " values, row 0 has " + std::to_string(cols));
  // All rows have the same width by now, so the flat vector holds exactly rows * cols values, row
  // after row.
  const std::vector<double> flat = rows.laid_out(cols);
  // The widened labels are a temporary that lives until `core` returns, so a core may read them
  // but must not keep a view of them.
  return core(flat, widened(d.in.labels), rows.rows(), cols);
}

// Maps each metric name to a function that picks its inputs from MetricData and supplies the
// defaults for optional settings, such as 1.0 for beta. The lambdas capture nothing, which lets
// them convert to the plain MetricFn pointer. The keys view string literals, so they stay valid
// for the whole run; a new key must do so too. The table is built once, on the first call.
const std::unordered_map<std::string_view, MetricFn>& metric_table() {
  static const std::unordered_map<std::string_view, MetricFn> table = {
      {"accuracy_score", [](const MetricData& d) { return mt::accuracy_score_core(d.lt(), d.lp()); }},
      {"hamming_loss", [](const MetricData& d) { return mt::hamming_loss_core(d.lt(), d.lp()); }},
      {"zero_one_loss", [](const MetricData& d) { return mt::zero_one_loss_core(d.lt(), d.lp()); }},
      {"balanced_accuracy_score", [](const MetricData& d) { return mt::balanced_accuracy_score_core(d.lt(), d.lp()); }},
      {"precision_score", [](const MetricData& d) { return mt::precision_score_core(d.lt(), d.lp(), d.averaging(), d.pos_label); }},
      {"recall_score", [](const MetricData& d) { return mt::recall_score_core(d.lt(), d.lp(), d.averaging(), d.pos_label); }},
      {"f1_score", [](const MetricData& d) { return mt::f1_score_core(d.lt(), d.lp(), d.averaging(), d.pos_label); }},
      {"fbeta_score",
       [](const MetricData& d) { return mt::fbeta_score_core(d.lt(), d.lp(), d.in.beta.value_or(1.0), d.averaging(), d.pos_label); }},
      {"jaccard_score", [](const MetricData& d) { return mt::jaccard_score_core(d.lt(), d.lp(), d.pos_label); }},
      {"matthews_corrcoef", [](const MetricData& d) { return mt::matthews_corrcoef_core(d.lt(), d.lp()); }},
      {"cohen_kappa_score", [](const MetricData& d) { return mt::cohen_kappa_score_core(d.lt(), d.lp()); }},
      {"binary_log_loss",
       [](const MetricData& d) { return mt::binary_log_loss_core(d.lt(), d.p, d.in.eps.value_or(1e-15)); }},
      {"brier_score_loss", [](const MetricData& d) { return mt::brier_score_loss_core(d.lt(), d.p); }},
      {"hinge_loss", [](const MetricData& d) { return mt::hinge_loss_core(d.lt(), d.p); }},
      {"roc_auc_score", [](const MetricData& d) { return mt::roc_auc_score_core(d.lt(), d.score, d.pos_label); }},
      {"average_precision_score",
       [](const MetricData& d) { return mt::average_precision_score_core(d.lt(), d.score, d.pos_label); }},
      {"mean_squared_error", [](const MetricData& d) { return mt::mean_squared_error_core(d.t, d.p); }},
      {"root_mean_squared_error", [](const MetricData& d) { return mt::root_mean_squared_error_core(d.t, d.p); }},
      {"mean_absolute_error", [](const MetricData& d) { return mt::mean_absolute_error_core(d.t, d.p); }},
      {"max_error", [](const MetricData& d) { return mt::max_error_core(d.t, d.p); }},
      {"mean_absolute_percentage_error",
       [](const MetricData& d) { return mt::mean_absolute_percentage_error_core(d.t, d.p); }},
      {"mean_pinball_loss",
       [](const MetricData& d) { return mt::mean_pinball_loss_core(d.t, d.p, d.in.alpha.value_or(0.5)); }},
      {"median_absolute_error", [](const MetricData& d) { return mt::median_absolute_error_core(d.t, d.p); }},
      {"mean_squared_log_error", [](const MetricData& d) { return mt::mean_squared_log_error_core(d.t, d.p); }},
      {"root_mean_squared_log_error",
       [](const MetricData& d) { return mt::root_mean_squared_log_error_core(d.t, d.p); }},
      {"r2_score", [](const MetricData& d) { return mt::r2_score_core(d.t, d.p); }},
      {"explained_variance_score", [](const MetricData& d) { return mt::explained_variance_score_core(d.t, d.p); }},
      {"d2_absolute_error_score", [](const MetricData& d) { return mt::d2_absolute_error_score_core(d.t, d.p); }},
      {"adjusted_rand_score",
       [](const MetricData& d) { return mt::adjusted_rand_score_core(widened(d.in.labels_true), widened(d.in.labels_pred)); }},
      {"normalized_mutual_info_score",
       [](const MetricData& d) {
         return mt::normalized_mutual_info_score_core(widened(d.in.labels_true), widened(d.in.labels_pred));
       }},
      {"fowlkes_mallows_score",
       [](const MetricData& d) { return mt::fowlkes_mallows_score_core(widened(d.in.labels_true), widened(d.in.labels_pred)); }},
      {"homogeneity_score",
       [](const MetricData& d) {
         return mt::clustering_homogeneity_completeness(widened(d.in.labels_true), widened(d.in.labels_pred)).first;
       }},
      {"completeness_score",
       [](const MetricData& d) {
         return mt::clustering_homogeneity_completeness(widened(d.in.labels_true), widened(d.in.labels_pred)).second;
       }},
      {"v_measure_score",
       [](const MetricData& d) {
         const auto [h, c] = mt::clustering_homogeneity_completeness(widened(d.in.labels_true), widened(d.in.labels_pred));
         // The harmonic mean of the two scores: h = 1.0 and c = 0.5 give 1.0 / 1.5, about 0.667.
         // When both are practically zero the answer is 0.0, which avoids 0 / 0.
         return h + c < 1e-15 ? 0.0 : 2.0 * h * c / (h + c);
       }},
      {"silhouette_score", [](const MetricData& d) { return geometry(d, mt::silhouette_score_core); }},
      {"davies_bouldin_score", [](const MetricData& d) { return geometry(d, mt::davies_bouldin_score_core); }},
      {"calinski_harabasz_score", [](const MetricData& d) { return geometry(d, mt::calinski_harabasz_score_core); }},
  };
  return table;
}

// Prefix and name are joined before the escaping, so a quote or a backslash in a name from the
// input cannot break the JSON.
std::string error_answer(const char* prefix, std::string_view name) {
  std::string out = "{\"error\":";
  json::append_string(out, std::string(prefix) + std::string(name));
  out += '}';
  return out;
}

// The metric's value; input it cannot score throws MetricInputError.
double metric_value(const MetricInput& in, MetricFn metric) {
  static const std::vector<double> kNone;
  // Lists missing from the input become empty vectors here. The two label sets start out empty
  // because they are converted from d.t and d.p, which must be in place first.
  MetricData d{in, in.y_true.value_or(kNone), in.y_pred.value_or(kNone), in.y_score.value_or(kNone), {}, {}};
  d.true_labels = exact_labels(d.t, "y_true");
  d.pred_labels = exact_labels(d.p, "y_pred");
  // Without an "average" the mode stays Binary. A word that names no mode is not thrown here but
  // stored for averaging() to raise.
  if (in.average) {
    // The word alone decides the mode; the positive label stays "pos_label".
    if (const auto choice = mt::average_mode_from_text(*in.average, {}, {})) d.mode = choice->mode;
    else d.average_error = mt::average_refusal(*in.average);
  }
  d.pos_label = in.pos_label.value_or(1);
  return metric(d);
}

struct CurveInput {
  std::string name;
  std::vector<double> y_true, y_score;
  int32_t pos_label = 1;
};

// The positions match the cases of the switch in ml_metric_curve_impl, so a key that is moved here
// must be moved there as well.
constexpr std::array<std::string_view, 4> kCurveKeys = {"name", "y_true", "y_score", "pos_label"};

}  // namespace

std::string ml_metric_score_impl(std::string_view input) {
  InputRead<MetricInput> read = read_metric_input(input);
  // The checks run from the outside in: unreadable text, then a missing name, then an unknown one.
  // No metric is computed until all three have passed.
  if (!read.ok()) return error_answer("input is not readable: ", read.error);
  const MetricInput& in = read.value;
  if (!in.name) return error_answer("name is missing: ", "give the metric's name");
  const auto it = metric_table().find(*in.name);
  if (it == metric_table().end()) return error_answer("unknown metric: ", *in.name);
  double v = 0.0;
  try {
    // Only MetricInputError becomes an error answer; any other exception passes on to the caller.
    v = metric_value(in, it->second);
  } catch (const mt::MetricInputError& e) {
    return error_answer("", e.what());
  }
  // NaN and infinity are answered differently: NaN is an error saying that the metric is
  // undefined, while an infinite value is a result, written as {"value":null} because JSON cannot
  // hold it.
  if (std::isnan(v)) return error_answer("the metric is undefined for this input: ", *in.name);
  std::string out = "{\"value\":";
  if (std::isfinite(v)) text::append_plain_decimal(out, v);
  else out += "null";
  out += '}';
  return out;
}

std::string ml_metric_curve_impl(std::string_view input) {
  namespace mj = ml_json;
  CurveInput in;
  const mj::RecordRead read = mj::read_plain_record(input, kCurveKeys, mj::kCommandDepth, [&in](size_t idx, json::Reader& r) {
    const std::string_view key = kCurveKeys[idx];
    switch (idx) {
      case 0: in.name = mj::plain_text(r, key); break;
      case 1: in.y_true = mj::plain_numbers(r, key); break;
      // Scores use the per-sample reader, which explains itself when it is given a matrix of class
      // probabilities instead of one column.
      case 2: in.y_score = mj::plain_per_sample(r, key, "score"); break;
      case 3: in.pos_label = mj::plain_label(r, key); break;
    }
  });
  // A text that is no record as a whole names no curve; a field that cannot
  // be used is told, as the metric score tells it.
  if (!read.ok()) {
    // For a text that is no record, the fields read before the failure are dropped by the reset
    // below. A text cut off after "name":"roc_curve" thus ends as an unknown curve with an empty
    // name, not as a curve over partial data.
    if (!read.whole) return error_answer("input is not readable: ", read.problem);
    in = CurveInput{};
  }
  const bool roc = in.name == "roc_curve";
  if (!roc && in.name != "precision_recall_curve") return error_answer("unknown curve: ", in.name);
  // This does not throw; a bad label is only recorded, and checked() raises it inside the try
  // block, where it becomes an error answer.
  const ExactLabels labels = exact_labels(in.y_true, "y_true");
  mt::Curve c;
  try {
    const mt::Labels truth = MetricData::checked(labels);
    c = roc ? mt::roc_curve_core(truth, in.y_score, in.pos_label)
            : mt::precision_recall_curve_core(truth, in.y_score, in.pos_label);
  } catch (const mt::MetricInputError& e) {
    return error_answer("", e.what());
  }
  // The curve's two series have no names of their own: `first` is fpr or precision and `second` is
  // tpr or recall, depending on `roc`. The three places that test `roc` must agree.
  std::string out = roc ? "{\"fpr\":" : "{\"precision\":";
  ml_json::append_number_array(out, c.first);
  out += roc ? ",\"tpr\":" : ",\"recall\":";
  ml_json::append_number_array(out, c.second);
  out += ",\"thresholds\":";
  ml_json::append_number_array(out, c.thresholds);
  out += '}';
  return out;
}

}  // namespace zq::charts
