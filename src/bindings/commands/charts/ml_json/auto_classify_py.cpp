// `auto_classify`: every named classifier command fitted and scored on the
// same rows, ranked best first.
#include <cmath>
#include <new>

#include "bindings/commands/charts/ml_json/command_entry_py.hpp"
#include "bindings/commands/charts/ml_json/model_commands.hpp"
#include "bindings/commands/ml/extract_py.hpp"
#include "bindings/python/ref.hpp"
#include "core/text/json/value.hpp"
#include "core/text/number_text.hpp"
#include "plot/statistical/common/sort_order.hpp"

namespace zq::charts {

namespace {

using Command = std::string (*)(std::string_view);

// An unknown name gives null, which run_and_score turns into NaN, so the name stays on the
// leaderboard instead of raising an error.
Command classifier_command(std::string_view name) {
  if (name == "knn") return ml_knn_classifier_impl;
  if (name == "logistic") return ml_logistic_regression_impl;
  if (name == "decision_tree") return ml_decision_tree_classifier_impl;
  if (name == "random_forest") return ml_random_forest_classifier_impl;
  if (name == "gradient_boosting") return ml_gradient_boosting_classifier_impl;
  return nullptr;
}

// The command input, keys in byte order; a non-finite feature is null.
std::string classify_request(const ml::Matrix& x, const std::vector<int64_t>& y) {
  // Without columns this stays "[]" however many rows x has, while "n" still gives the row count.
  std::string rows = "[";
  if (x.n_cols > 0)
    for (size_t i = 0; i < x.n_rows; ++i) {
      if (i) rows += ',';
      rows += '[';
      for (size_t j = 0; j < x.n_cols; ++j) {
        if (j) rows += ',';
        // The matrix is row-major: with 3 columns, row 2 and column 1 is data[2 * 3 + 1], item 7.
        text::append_json_number_signed_exponent(rows, x.data[i * x.n_cols + j]);
      }
      rows += ']';
    }
  rows += ']';
  std::string labels = "[";
  for (size_t i = 0; i < y.size(); ++i) {
    if (i) labels += ',';
    text::append_int(labels, y[i]);
  }
  labels += ']';
  std::string out = "{\"dims\":";
  text::append_uint(out, x.n_cols);
  out += ",\"n\":";
  text::append_uint(out, x.n_rows);
  // The same rows serve for training and for testing, so a score tells how well a model reproduces
  // the rows it was fitted on, not how it does on new ones.
  out += ",\"x_test\":" + rows + ",\"x_train\":" + rows + ",\"y\":" + labels + ",\"y_train\":" + labels + "}";
  return out;
}

// Accepts null, so the result of find can be passed straight in when the member is absent.
bool is_number(const json::Value* v) {
  return v && (v->kind() == json::Value::Kind::Int || v->kind() == json::Value::Kind::UInt ||
               v->kind() == json::Value::Kind::Float);
}

// Takes the command's own "score" if it is a number, then "accuracy", and only then counts the
// predictions that equal y. An answer that offers none of these gives NaN rather than an error, so
// one unusable answer does not stop the ranking.
double answer_score(const std::string& answer, const std::vector<int64_t>& y) {
  const double nan = std::nan("");
  if (answer.empty()) return nan;
  json::Value v;
  try {
    v = json::parse(answer);
  } catch (const json::Error&) {
    return nan;
  }
  if (v.kind() != json::Value::Kind::Object) return nan;
  if (const json::Value* s = v.find("score"); is_number(s)) return s->as_double();
  if (const json::Value* s = v.find("accuracy"); is_number(s)) return s->as_double();
  const json::Value* p = v.find("predictions");
  if (!p || p->kind() != json::Value::Kind::Array) return nan;
  const auto& items = p->items();
  // Predictions are matched to labels by position, so a list of another length cannot be scored;
  // this also keeps y[i] in range below.
  if (items.size() != y.size()) return nan;
  size_t equal = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const json::Value& e = items[i];
    // Signed and unsigned integers are compared apart. The y[i] >= 0 test comes before the cast
    // because -1 would turn into the largest uint64_t and could match a prediction. Predictions of
    // any other kind, a float such as 1.0 included, count as misses.
    if (e.kind() == json::Value::Kind::Int) equal += e.as_int() == y[i];
    else if (e.kind() == json::Value::Kind::UInt) equal += y[i] >= 0 && e.as_uint() == static_cast<uint64_t>(y[i]);
  }
  // Three matches out of four give 0.75; with no labels the division 0.0 / 0.0 gives NaN, the same
  // as no score.
  return static_cast<double>(equal) / static_cast<double>(y.size());
}

// A command that fails scores NaN; only exhausted memory goes on.
double run_and_score(Command command, const std::string& request, const std::vector<int64_t>& y) {
  if (!command) return std::nan("");
  std::string answer;
  try {
    answer = command(request);
  } catch (const std::bad_alloc&) {
    // std::bad_alloc is itself a std::exception, so this handler has to stand before the general
    // one, or exhausted memory would pass for a failed model.
    throw;
  } catch (const std::exception&) {
    return std::nan("");
  }
  return answer_score(answer, y);
}

// The value must be a new reference: v owns it and drops it on return, while the dict keeps a
// reference of its own.
void set_item(PyObject* dict, const char* key, PyObject* value) {
  py::Ref v = py::Ref::steal(py::check(value));
  py::check_status(PyDict_SetItemString(dict, key, v.get()));
}

}  // namespace

PyObject* auto_classify_body(py::Call& call) {
  const std::vector<int64_t> y = call.convert("y", [](PyObject* o) { return py::convert_items<int64_t>(o, py::to_i64); });
  std::vector<std::string> models = {"knn", "decision_tree", "gradient_boosting"};
  // Leaving models out and passing None both keep the three defaults; "logistic" and
  // "random_forest" run only when named.
  if (PyObject* m = call.arg("models"); m != nullptr && m != Py_None)
    models = call.convert("models", [](PyObject* o) { return py::convert_items<std::string>(o, py::to_owned_text); });
  const ml::Matrix x = ml::ml_extract_matrix(call.arg("x"));

  // The request is built once and shared, so all the models see identical text.
  const std::string request = classify_request(x, y);
  std::vector<double> scores;
  // Adds one score per name, failures included, so scores[i] belongs to models[i] and the indices
  // in order fit both lists.
  for (const std::string& name : models) scores.push_back(run_and_score(classifier_command(name), request, y));
  const std::vector<size_t> order = plot::sort_order_permutation(scores.size(), scores, models, "desc");

  py::Ref board = py::Ref::steal(py::check(PyList_New(0)));
  for (size_t i : order) {
    py::Ref entry = py::Ref::steal(py::check(PyDict_New()));
    set_item(entry.get(), "model", py::new_text(models[i]));
    set_item(entry.get(), "score", py::new_float(scores[i]));
    py::check_status(PyList_Append(board.get(), entry.get()));
  }
  py::Ref out = py::Ref::steal(py::check(PyDict_New()));
  py::check_status(PyDict_SetItemString(out.get(), "leaderboard", board.get()));
  // An empty models list gives an empty leaderboard, and the two best_ keys are then left out.
  if (!order.empty()) {
    set_item(out.get(), "best_model", py::new_text(models[order[0]]));
    set_item(out.get(), "best_score", py::new_float(scores[order[0]]));
  }
  // Gives the caller the reference that out held; on an earlier exception the Ref objects drop
  // what was built so far.
  return out.release();
}

}  // namespace zq::charts
