/*
 * Reads a model command's JSON input into flat arrays and writes its answer as JSON text. The
 * MlCommandInput constructor walks the object once, taking matrices through read_json_rows and
 * targets through read_y, and stores what is wrong as text instead of throwing it. require_usable
 * later throws the first stored problem that matters, so it has to run before the arrays are used
 * for fitting. MlAnswer::text and the array writers produce the output side.
 */
#include "bindings/commands/charts/ml_json/frame.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/text/json/writer.hpp"
#include "core/text/number_text.hpp"

namespace zq::charts::ml_json {

using json::Reader;
using json::Type;

// `out` starts as zeros, so a short row needs no padding step. `at` moves on by the row's full
// length even when the row is cut: with lengths 3 and 2 and a width of 2, the second row is still
// read from index 3.
std::vector<double> JsonRows::laid_out(size_t width) const {
  std::vector<double> out(rows() * width, 0.0);
  size_t at = 0;
  for (size_t i = 0; i < rows(); ++i) {
    const size_t take = std::min(lengths[i], width);
    std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(at), take, out.begin() + static_cast<std::ptrdiff_t>(i * width));
    at += lengths[i];
  }
  return out;
}

JsonRows json_rows_of(const std::optional<std::vector<std::vector<double>>>& rows) {
  JsonRows out;
  if (!rows) return out;
  for (const auto& r : *rows) {
    out.values.insert(out.values.end(), r.begin(), r.end());
    // The length is recorded for an empty row too, otherwise it would vanish from the row count.
    out.lengths.push_back(r.size());
  }
  return out;
}

namespace {

// Expects a reader already inside an array and consumes that array to its end.
void skip_rest_of_array(Reader& r) {
  while (r.next_element()) r.skip_value();
}

const char* type_words(Type t) {
  switch (t) {
    case Type::Null: return "null";
    case Type::Bool: return "a boolean";
    case Type::Number: return "a number";
    case Type::String: return "a string";
    case Type::Array: return "a list";
    case Type::Object: return "an object";
  }
  // Reached only for a value outside the listed enumerators.
  return "a value";
}

}  // namespace

std::string error_answer_text(std::string_view message) {
  std::string out = "{\"error\":";
  json::append_string(out, std::string(message));
  out += '}';
  return out;
}

// Consumes the whole value whether it succeeds or not, so the caller can go on to the next member
// of the object.
bool read_json_rows(Reader& r, JsonRows& out) {
  out = {};
  if (r.peek() != Type::Array) {
    const Type t = r.peek();
    r.skip_value();
    out.problem = std::string(" must be a list of rows of numbers, not ") + type_words(t);
    return false;
  }
  r.begin_array();
  // The first element fixes the form. [[1,2],[3,4]] gives lengths 2, 2, while [5,6] is one column
  // and gives lengths 1, 1.
  enum class Form { Unknown, Rows, Column } form = Form::Unknown;
  // Drops the rows read so far, so a matrix with a problem has none. Index texts for the message
  // must be built before this call, because it clears the lengths they come from.
  auto spoil = [&](std::string why) {
    out = {};
    out.problem = std::move(why);
    return false;
  };
  while (r.next_element()) {
    const Type t = r.peek();
    const std::string row = std::to_string(out.lengths.size());
    if (t == Type::Array && form != Form::Column) {
      form = Form::Rows;
      const size_t before = out.values.size();
      if (!r.read_number_array([&](double v) { out.values.push_back(v); })) {
        // The numbers before the bad element are already stored, so their count is its index:
        // [[1,2],[3,"a"]] is told as "[1][1] is a string, not a number".
        const std::string item = std::to_string(out.values.size() - before);
        const Type bad = r.peek();
        r.skip_value();
        skip_rest_of_array(r);  // the row
        skip_rest_of_array(r);  // the matrix
        return spoil("[" + row + "][" + item + "] is " + type_words(bad) + ", not a number");
      }
      out.lengths.push_back(out.values.size() - before);
    } else if (t == Type::Number && form != Form::Rows) {
      form = Form::Column;
      out.values.push_back(r.read_number().as_double());
      out.lengths.push_back(1);
    } else {
      r.skip_value();
      skip_rest_of_array(r);
      // A list or a number gets here only when it clashes with the form already set: [1,[2]] gives
      // "[1] is a list among numbers and rows (give one form)".
      return spoil("[" + row + "] is " + type_words(t) +
                   (t == Type::Array || t == Type::Number ? " among " : ", not a row of numbers: ") +
                   (t == Type::Array || t == Type::Number ? "numbers and rows (give one form)" : "give rows of numbers"));
    }
  }
  return true;
}

JsonRows record_rows(Reader& r, std::string_view key) {
  JsonRows rows;
  // Each problem text begins with a space or a bracket, so the field name can be put directly in
  // front.
  if (!read_json_rows(r, rows)) throw json::Error(std::string(key) + rows.problem);
  return rows;
}

namespace {

// `labels` is either as long as `values` or empty, never a partial list.
struct YRead {
  std::vector<double> values;
  std::vector<int32_t> labels;
  std::string problem;        // the list cannot be read as numbers
  std::string label_problem;  // nor as class labels
};

// One list read for both uses: every number as a target, and every number
// as a class label when it is an integer (integral floats included) within
// 32 bits.
YRead read_y(Reader& r) {
  YRead y;
  if (r.peek() != Type::Array) {
    y.problem = std::string(" must be a list of numbers, not ") + type_words(r.peek());
    r.skip_value();
    return y;
  }
  r.begin_array();
  while (r.next_element()) {
    // After the first problem the rest is skipped rather than left unread, so the reader ends past
    // the list and the first message is kept.
    if (!y.problem.empty() || r.peek() != Type::Number) {
      if (y.problem.empty())
        y.problem = "[" + std::to_string(y.values.size()) + "] is " + type_words(r.peek()) + ", not a number";
      r.skip_value();
      continue;
    }
    const double v = r.read_number().as_double();
    const size_t i = y.values.size();
    y.values.push_back(v);
    // A bad label does not stop the targets: [1, 2.5, 3] keeps three values for regression, while
    // the labels are dropped and the problem names index 1.
    if (!y.label_problem.empty()) continue;
    // The range is tested before the cast, since converting a double outside int32_t is undefined.
    // 2.0 passes as 2; 2147483648 is refused as outside the range.
    if (v == std::trunc(v) && v >= INT32_MIN && v <= INT32_MAX) {
      y.labels.push_back(static_cast<int32_t>(v));
    } else {
      y.label_problem = "[" + std::to_string(i) + "] = " + text::plain_decimal(v) +
                        (v == std::trunc(v) ? " is outside the class labels the model commands hold (32-bit integers)"
                                            : " is not an integer class label");
    }
  }
  if (!y.problem.empty()) y.values.clear();
  if (!y.label_problem.empty() || !y.problem.empty()) y.labels.clear();
  return y;
}

}  // namespace

MlCommandInput::MlCommandInput(std::string_view text, std::span<const std::string_view> params) {
  // Optionals tell an absent key from one that was given but is empty or unusable.
  std::optional<JsonRows> x_train, x, x_test, test_x;
  std::optional<YRead> y_train, y;
  try {
    Reader r(text, kCommandDepth);
    if (r.peek() != Type::Object) {
      r.skip_value();
      r.finish();
      error_ = "the input must be a JSON object holding x_train, y_train and x_test";
      return;
    }
    std::string scratch;
    std::string_view key;
    r.begin_object();
    while (r.next_member(key, scratch)) {
      // emplace discards an earlier reading, so a repeated key keeps its last value and last
      // problem. The result of read_json_rows can be ignored because the slot holds the problem.
      auto rows_into = [&r](std::optional<JsonRows>& slot) {
        slot.emplace();
        read_json_rows(r, *slot);
      };
      if (key == "x_train") rows_into(x_train);
      else if (key == "x") rows_into(x);
      else if (key == "x_test") rows_into(x_test);
      else if (key == "test_x") rows_into(test_x);
      else if (key == "y_train") y_train = read_y(r);
      else if (key == "y") y = read_y(r);
      else if (std::find(params.begin(), params.end(), key) != params.end()) keep_value(params_, key, r);
      else {
        r.skip_value();
      }
    }
    r.finish();
  } catch (const json::Error& e) {
    // Parameters kept before the error are dropped, and the return comes before the public arrays
    // are filled, so unreadable text leaves them empty and the counts at 0.
    params_.clear();
    error_ = "the input is not readable JSON: " + e.text();
    return;
  }
  // Presence alone decides: an unusable x_train still shadows a good `x`, and its problem is the
  // one reported.
  const JsonRows* training = x_train ? &*x_train : x ? &*x : nullptr;
  const JsonRows* testing = x_test ? &*x_test : test_x ? &*test_x : nullptr;
  if (!x_train && x) x_key_ = "x";
  if (!x_test && test_x) test_key_ = "test_x";
  if (training) {
    has_x_ = true;
    n_train = training->rows();
    n_cols = training->first_width();
    train = training->laid_out(n_cols);
    // This test comes first because a spoiled matrix also has no rows and would otherwise be
    // reported as merely empty.
    if (!training->problem.empty()) {
      x_problem_ = x_key_ + training->problem;
    } else if (n_train == 0) {
      x_problem_ = x_key_ + " has no rows: give at least one row of numbers";
    } else if (n_cols == 0) {
      x_problem_ = x_key_ + " rows hold no values: give at least one column";
    } else {
      for (size_t i = 1; i < n_train && x_problem_.empty(); ++i)
        if (training->lengths[i] != n_cols)
          x_problem_ = x_key_ + ": row " + std::to_string(i) + " has " + std::to_string(training->lengths[i]) +
                       " values, row 0 has " + std::to_string(n_cols);
    }
  }
  if (testing) {
    n_test = testing->rows();
    // Uses the training width, so the training block must run first. Without usable training rows
    // that width is 0, and the mismatch this causes is never shown, as require_usable reports the
    // training problem earlier.
    test = testing->laid_out(n_cols);
    if (!testing->problem.empty()) {
      test_problem_ = test_key_ + testing->problem;
    } else {
      for (size_t i = 0; i < n_test && test_problem_.empty(); ++i)
        if (testing->lengths[i] != n_cols)
          test_problem_ = test_key_ + ": row " + std::to_string(i) + " has " + std::to_string(testing->lengths[i]) +
                          " values, the rows of " + x_key_ + " have " + std::to_string(n_cols);
    }
  }
  if (!y_train && y) y_key_ = "y";
  if (YRead* chosen = y_train ? &*y_train : y ? &*y : nullptr) {
    has_y_ = true;
    y_values = std::move(chosen->values);
    y_labels = std::move(chosen->labels);
    if (!chosen->problem.empty()) y_problem_ = y_key_ + chosen->problem;
    if (!chosen->label_problem.empty()) label_problem_ = y_key_ + chosen->label_problem;
  }
}

// The order matters: later checks presume the earlier ones passed. A label problem is raised last
// and only when labels are wanted, so a target of 2.5 is fine for a command that predicts numbers.
void MlCommandInput::require_usable(bool labels) const {
  auto refuse = [](const std::string& why) { throw CommandInputError(why); };
  if (!error_.empty()) refuse(error_);
  if (!has_x_) refuse("x_train is missing: give the training rows as x_train (or x)");
  if (!x_problem_.empty()) refuse(x_problem_);
  if (!test_problem_.empty()) refuse(test_problem_);
  if (!has_y_) refuse("y_train is missing: give one target per training row as y_train (or y)");
  if (!y_problem_.empty()) refuse(y_problem_);
  if (y_values.size() != n_train)
    refuse(x_key_ + " and " + y_key_ + ": inconsistent numbers of samples: [" + std::to_string(n_train) + ", " +
           std::to_string(y_values.size()) + "]");
  if (labels && !label_problem_.empty()) refuse(label_problem_);
}

void append_number_array(std::string& out, std::span<const double> values) {
  // The room per number is an estimate that spares repeated growth; append still grows the text if
  // it falls short.
  out.reserve(out.size() + 2 + values.size() * 24);
  out += '[';
  char buf[text::kJsonNumberRoom];
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out.append(buf, text::write_json_number_signed_exponent(buf, values[i]));
  }
  out += ']';
}

void append_int_array(std::string& out, std::span<const int32_t> values) {
  out += '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    text::append_int(out, values[i]);
  }
  out += ']';
}

// The order of these lines is what keeps the keys ascending, so a new key must be placed by its
// name. predictions and label_predictions share one key, and setting both would write it twice.
std::string MlAnswer::text() const {
  std::string out = "{";
  auto key = [&out](const char* k) {
    // Anything longer than the opening brace means a key has already been written.
    if (out.size() > 1) out += ',';
    out += '"';
    out += k;
    out += "\":";
  };
  if (classes) key("classes"), append_int_array(out, *classes);
  if (coef) key("coef"), append_number_array(out, *coef);
  if (feature_importances) key("feature_importances"), append_number_array(out, *feature_importances);
  if (intercept) key("intercept"), text::append_json_number_signed_exponent(out, *intercept);
  if (predictions) key("predictions"), append_number_array(out, *predictions);
  if (label_predictions) key("predictions"), append_int_array(out, *label_predictions);
  out += '}';
  return out;
}

}  // namespace zq::charts::ml_json
