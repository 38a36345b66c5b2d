// What the thirteen model commands share: the input document read straight
// into typed arrays (training and test rows, targets, labels, parameters) and
// the compact answer with its keys in ascending order.
//
// Reading rules: a key given twice takes its last value; "x_train" shadows
// "x" and "x_test" shadows "test_x" whenever present; a matrix is a list of
// lists of numbers or a list of numbers (one column); labels are integral
// numbers in the 32-bit range. What cannot be used is not guessed at: text
// that does not parse (depth above 128 and NaN included), no training rows,
// an element that is not a number, rows of another width, a y of another
// length, labels with a fraction are answered {"error": ...} naming the
// field (CommandInputError, thrown before anything is fitted).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "bindings/commands/charts/ml_json/command_values.hpp"
#include "core/text/json/value.hpp"
#include "ml/linalg/matrix.hpp"

namespace zq::charts::ml_json {

inline constexpr unsigned kCommandDepth = 128;

// Input a model command cannot use; the command answers {"error": what()}.
class CommandInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// {"error":"<message>"}
std::string error_answer_text(std::string_view message);

// Rows of numbers, kept with their own lengths until they are laid out.
struct JsonRows {
  std::vector<double> values;
  std::vector<size_t> lengths;
  size_t rows() const { return lengths.size(); }
  size_t first_width() const { return lengths.empty() ? 0 : lengths.front(); }
  // Row-major, `width` values a row: longer rows cut, shorter padded with 0.0
  // (no row can make a learner read past its data).
  std::vector<double> laid_out(size_t width) const;
  // Why the rows cannot be read, empty when they can (set by read_json_rows).
  std::string problem;
};

// The rows of a record's matrix field (none when absent).
JsonRows json_rows_of(const std::optional<std::vector<std::vector<double>>>& rows);

class MlCommandInput {
 public:
  // `params` names the parameter keys the command reads; others are skipped.
  MlCommandInput(std::string_view text, std::span<const std::string_view> params);

  std::vector<double> train;  // n_train x n_cols
  std::vector<double> test;   // n_test x n_cols
  size_t n_train = 0, n_cols = 0, n_test = 0;
  std::vector<double> y_values;
  std::vector<int32_t> y_labels;

  // Throws CommandInputError naming the field when the input cannot be
  // fitted: unreadable text, no usable training rows, rows of unequal
  // widths, test rows of another width, a y missing, unusable or of another
  // length, and (with `labels`) class labels that are not integers.
  void require_usable(bool labels) const;

  ml::linalg::MatrixView train_view() const { return {train.data(), n_train, n_cols}; }
  ml::linalg::MatrixView test_view() const { return {test.data(), n_test, n_cols}; }

  // The parameter's value as last given, or null when absent.
  const json::Value* param(std::string_view key) const { return given_value(params_, key); }
  const CommandValues& params() const { return params_; }

 private:
  CommandValues params_;
  std::string error_;                       // the input as a whole cannot be read
  std::string x_key_ = "x_train", test_key_ = "x_test", y_key_ = "y_train";
  bool has_x_ = false, has_y_ = false;
  std::string x_problem_, test_problem_, y_problem_, label_problem_;
};

// Reads the array that follows into `out`; false (with the value consumed,
// and out.problem telling why) when it is not a matrix of the frame's forms.
bool read_json_rows(json::Reader& r, JsonRows& out);
// The rows of a record's field `key`, in the frame's forms; a value that is
// no such matrix throws json::Error without a position, naming the field
// ("data[1][0] is a string, not a number").
JsonRows record_rows(json::Reader& r, std::string_view key);

// The answer object: present keys are written in ascending byte order.
struct MlAnswer {
  std::optional<std::vector<int32_t>> classes;
  std::optional<std::vector<double>> coef;
  std::optional<std::vector<double>> feature_importances;
  std::optional<double> intercept;
  std::optional<std::vector<double>> predictions;
  std::optional<std::vector<int32_t>> label_predictions;  // written as "predictions"
  std::string text() const;
};

// The steps every model command shares: without training rows nothing is
// fitted (the answer of an empty input); predictions only for test rows.
template <class Out, class Fit, class Predict>
void fit_and_predict(const MlCommandInput& in, std::optional<Out>& predictions, Fit&& fit, Predict&& predict) {
  in.require_usable(std::is_same_v<Out, std::vector<int32_t>>);
  predictions.emplace();
  if (in.n_train == 0) return;
  fit(in.train_view());
  if (in.n_test > 0) predictions = predict(in.test_view());
}

// JSON arrays of the commands' number forms.
void append_number_array(std::string& out, std::span<const double> values);
void append_int_array(std::string& out, std::span<const int32_t> values);

}  // namespace zq::charts::ml_json
