#include "bindings/commands/ml/class_shape.hpp"

#include "core/sys/memory_budget.hpp"
#include "core/text/number_text.hpp"
#include "ml/model_selection/grid_search/cv_folds.hpp"
#include "ml/model_selection/grid_search/param_grid.hpp"
#include "ml/model_selection/grid_search/search_runs.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace zq::ml {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string unquote(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'')) return std::string(s.substr(1, s.size() - 2));
  return std::string(s);
}

ParamValue default_value(ParamKind kind, std::string_view text) {
  switch (kind) {
    case ParamKind::Int: return static_cast<uint64_t>(std::strtoull(std::string(text).c_str(), nullptr, 10));
    case ParamKind::Float: return std::strtod(std::string(text).c_str(), nullptr);
    case ParamKind::Bool: return text == "True";
    case ParamKind::Text: return unquote(text);
    case ParamKind::Weights: return unquote(text) == "distance" ? std::string("distance") : std::string("uniform");
    case ParamKind::OptInt:
      if (text == "None") return std::optional<uint64_t>{};
      return std::optional<uint64_t>{std::strtoull(std::string(text).c_str(), nullptr, 10)};
    case ParamKind::FloatPair: return std::pair<double, double>{25.0, 75.0};  // shown as "..."
  }
  return uint64_t{0};
}

const char* type_word(ParamKind kind) {
  switch (kind) {
    case ParamKind::Int: return "int";
    case ParamKind::Float: return "float";
    case ParamKind::Bool: return "bool";
    case ParamKind::Text:
    case ParamKind::Weights: return "str";
    case ParamKind::OptInt: return "int or None";
    case ParamKind::FloatPair: return "tuple[float, float]";
  }
  return "";
}

struct Described {
  const char* name;
  const char* text;
};
constexpr Described kParamTexts[] = {
    {"fit_intercept", "Whether to fit an intercept term."},
    {"alpha", "Regularization strength."},
    {"l1_ratio", "Mix of L1 and L2 penalties (1.0 is pure L1)."},
    {"max_iter", "Maximum number of iterations."},
    {"tol", "Tolerance of the stopping criterion."},
    {"loss", "Loss function."},
    {"eta0", "Initial learning rate."},
    {"epsilon", "Width of the insensitive margin."},
    {"C", "Inverse regularization strength."},
    {"max_depth", "Maximum depth of a tree."},
    {"min_samples_split", "Minimum number of samples to split a node."},
    {"min_samples_leaf", "Minimum number of samples in a leaf."},
    {"max_features", "Number of features considered at each split."},
    {"criterion", "Split quality measure."},
    {"n_estimators", "Number of estimators in the ensemble."},
    {"learning_rate", "Shrinkage applied to each estimator."},
    {"n_neighbors", "Number of neighbors."},
    {"weights", "Neighbor weighting: 'uniform' or 'distance'."},
    {"var_smoothing", "Portion of the largest variance added to all variances."},
    {"binarize", "Threshold for binarizing features."},
};

const char* param_text(const char* name) {
  for (const Described& d : kParamTexts)
    if (std::string_view(d.name) == name) return d.text;
  return "Model parameter.";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> signature_defaults(std::string_view signature) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string_view s = signature;
  if (!s.empty() && s.front() == '(') s.remove_prefix(1);
  if (!s.empty() && s.back() == ')') s.remove_suffix(1);
  while (!trim(s).empty()) {
    // Split at the next comma outside quotes.
    size_t end = 0;
    char quote = 0;
    for (; end < s.size(); ++end) {
      const char c = s[end];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == ',') {
        break;
      }
    }
    std::string_view item = trim(s.substr(0, end));
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos) out.emplace_back(std::string(item), "");
    else out.emplace_back(std::string(trim(item.substr(0, eq))), std::string(trim(item.substr(eq + 1))));
    s.remove_prefix(end < s.size() ? end + 1 : end);
  }
  return out;
}

Params::Params(const ClassShape& shape) : shape_(&shape) {
  const auto defaults = signature_defaults(shape.signature);
  for (const ParamRow& row : shape.params) {
    std::string text;
    for (const auto& [name, value] : defaults)
      if (name == row.name) text = value;
    values_.push_back(default_value(row.kind, text));
  }
}

size_t Params::index(std::string_view name) const {
  for (size_t i = 0; i < shape_->params.size(); ++i)
    if (name == shape_->params[i].name) return i;
  throw std::out_of_range("no parameter " + std::string(name) + " in " + shape_->name);
}

std::string plain_shortest(double v) { return text::plain_decimal(v); }

std::string repr_value(const ParamValue& v) {
  struct Visit {
    std::string operator()(uint64_t x) const { return std::to_string(x); }
    std::string operator()(double x) const { return plain_shortest(x); }
    std::string operator()(bool x) const { return x ? "True" : "False"; }
    std::string operator()(const std::string& x) const { return x; }
    std::string operator()(const std::optional<uint64_t>& x) const { return x ? std::to_string(*x) : "None"; }
    std::string operator()(const std::pair<double, double>& x) const {
      std::string out = "(";
      out.append(plain_shortest(x.first));
      out.append(", ");
      out.append(plain_shortest(x.second));
      out.push_back(')');
      return out;
    }
  };
  return std::visit(Visit{}, v);
}

std::string shape_repr(const ClassShape& shape, const Params& params) {
  std::string out;
  std::string_view f = shape.repr;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '{') {
      out += f[i];
      continue;
    }
    const size_t close = f.find('}', i);
    out += repr_value(params.value(f.substr(i + 1, close - i - 1)));
    i = close;
  }
  return out;
}

std::string shape_doc(const ClassShape& shape) {
  const bool classifier = shape.kind == ShapeKind::Classifier;
  std::string out = std::string(shape.name) + shape.signature + "\n\n" + shape.summary + "\n";
  const auto defaults = signature_defaults(shape.signature);
  if (!shape.params.empty()) {
    out += "\nParameters\n----------\n";
    for (size_t i = 0; i < shape.params.size(); ++i) {
      const ParamRow& row = shape.params[i];
      out += std::string(row.name) + " : " + type_word(row.kind) + ", optional\n";
      out += std::string("    ") + param_text(row.name) + " Default " + defaults[i].second + ".\n";
    }
  }
  out += "\nMethods\n-------\n";
  out += "fit(X, y)\n    Fit the model to X and y.\n";
  out += classifier ? "predict(X) -> ndarray\n    Predict class labels for X.\n"
                    : "predict(X) -> ndarray\n    Predict target values for X.\n";
  out += classifier ? "score(X, y) -> float\n    Mean accuracy on X and y."
                    : "score(X, y) -> float\n    Coefficient of determination R^2 on X and y.";
  if (!shape.attributes.empty()) {
    out += "\n\nAttributes\n----------";
    for (const AttributeDoc& a : shape.attributes)
      out += std::string("\n") + a.name + " : " + a.type + "\n    " + a.description;
  }
  return out;
}

CandidateValue candidate_from_text(const std::string& text) {
  if (const std::optional<double> number = model_selection::parse_number(text)) {
    const double v = *number;
    // An int only for a whole value inside the signed 64-bit range.
    const bool whole = std::isfinite(v) && std::trunc(v) == v;
    if (text.find('.') != std::string::npos || !whole || v >= 9223372036854775808.0 || v < -9223372036854775808.0)
      return v;
    return static_cast<int64_t>(v);
  }
  if (text == "true" || text == "True") return true;
  if (text == "false" || text == "False") return false;
  return text;
}

std::vector<std::vector<size_t>> grid_combinations(const std::vector<std::vector<std::string>>& values) {
  // The count of combinations is a product of caller counts: checked
  // against memory (and overflow) before anything is reserved.
  size_t total = 1;
  for (const auto& v : values) {
    if (!v.empty() && total > std::numeric_limits<size_t>::max() / v.size())
      throw MemoryRefused("param_grid holds more than " + std::to_string(std::numeric_limits<size_t>::max()) +
                          " combinations, too many to hold in memory");
    total *= v.size();
  }
  if (!memory_can_hold(total, sizeof(std::vector<size_t>) + values.size() * sizeof(size_t)))
    throw MemoryRefused("param_grid holds " + std::to_string(total) + " combinations, too many to hold in memory");
  std::vector<std::vector<size_t>> out;
  out.reserve(total);
  std::vector<size_t> choice(values.size(), 0);
  for (size_t c = 0; c < total; ++c) {
    out.push_back(choice);
    for (size_t p = 0; p < choice.size(); ++p) {
      if (++choice[p] < values[p].size()) break;
      choice[p] = 0;
    }
  }
  return out;
}

bool search_reads_labels(std::string_view estimator) { return model_selection::is_classifier_name(estimator); }

std::vector<uint64_t> ranks_by_mean(const std::vector<double>& means) {
  const std::vector<size_t> order = model_selection::order_by_mean(means);
  std::vector<uint64_t> ranks(means.size());
  for (size_t r = 0; r < order.size(); ++r) ranks[order[r]] = r + 1;
  return ranks;
}

}  // namespace zq::ml
