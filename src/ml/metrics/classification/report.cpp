/*
 * Builds the report as one string, with a row per label from a single count_labels pass, then the
 * accuracy row and two average rows whose scores come from the shared score functions.
 */
#include "ml/metrics/classification/report.hpp"

#include "ml/metrics/classification/scores.hpp"
#include "ml/metrics/input_checks.hpp"

#include <cmath>
#include <cstdio>

namespace zq::ml::metrics {

namespace {

void pad_left(std::string& out, const char* text, int width) {
  // Text wider than the column is kept whole and pushes the rest of the row to the right.
  const int len = static_cast<int>(std::char_traits<char>::length(text));
  for (int i = len; i < width; ++i) out += ' ';
  out += text;
}

// Four digits after the point, rounded from the exact binary value.
void push_score(std::string& out, double v) {
  // Fixed notation of the largest double takes 309 digits before the point, so a small buffer
  // would cut it short.
  char buf[400];
  if (std::isnan(v)) {
    pad_left(out, "NaN", 6);
    return;
  }
  std::snprintf(buf, sizeof buf, "%.4f", v);
  pad_left(out, buf, 6);
}

void push_int(std::string& out, long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", v);
  pad_left(out, buf, width);
}

// The name must already fill 16 characters, the label column plus its gap. The label argument 0 is
// ignored, since only the Binary mode reads it.
void push_average_line(std::string& out, const char* name, Labels y_true, Labels y_pred, AverageMode mode) {
  out += name;
  push_score(out, precision_score_core(y_true, y_pred, mode, 0));
  out += "    ";
  push_score(out, recall_score_core(y_true, y_pred, mode, 0));
  out += "    ";
  push_score(out, f1_score_core(y_true, y_pred, mode, 0));
  out += "    ";
  push_int(out, static_cast<long long>(y_true.size()), 5);
  out += '\n';
}

}  // namespace

std::string classification_report_text(Labels y_true, Labels y_pred) {
  checked_pairs(y_true.size(), y_pred.size(), "y_true", "y_pred");
  std::string out = "              precision    recall  f1-score   support\n\n";
  LabelCounts counts = count_labels(y_true, y_pred);
  for (size_t c = 0; c < counts.k(); ++c) {
    const double p = counts.precision(c);
    const double r = counts.recall(c);
    push_int(out, counts.labels[c], 12);
    out += "    ";
    push_score(out, p);
    out += "    ";
    push_score(out, r);
    out += "    ";
    push_score(out, f1_from(p, r));
    out += "    ";
    push_int(out, static_cast<long long>(counts.support[c]), 5);
    out += '\n';
  }
  // The long gap stands in for the precision and recall columns, so accuracy lands in the f1-score
  // column.
  out += "\n    accuracy                        ";
  push_score(out, counts.n == 0 ? 0.0 : static_cast<double>(counts.correct) / static_cast<double>(counts.n));
  out += "    ";
  push_int(out, static_cast<long long>(y_true.size()), 5);
  out += '\n';
  push_average_line(out, "   macro avg    ", y_true, y_pred, AverageMode::Macro);
  push_average_line(out, "weighted avg    ", y_true, y_pred, AverageMode::Weighted);
  return out;
}

}  // namespace zq::ml::metrics
