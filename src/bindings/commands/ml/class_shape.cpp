/*
 * Turns the data description of a model class into defaults, refusals, representation and help
 * text, without Python. The constructor signature is split into default texts, which feed both the
 * parameter values and the help. Values are kept in the order of the shape's rows, so one index
 * serves both. Refusals are returned as text, empty for acceptance, and a grid's candidate texts
 * are turned into values and judged by the same rules as stored parameters. The last functions
 * serve grid search: reading candidates back, listing combinations and ranking means.
 */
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

// Yields the variant alternative that belongs to the kind, because the typed getters of Params use
// std::get and throw on another one. The empty text of a parameter without a default reads as 0,
// 0.0, false or an empty string.
ParamValue default_value(ParamKind kind, std::string_view text) {
  switch (kind) {
    // The copy into a std::string supplies the terminating null that strtoull needs; a string_view
    // into the signature has none at the end of the item.
    case ParamKind::Int: return static_cast<uint64_t>(std::strtoull(std::string(text).c_str(), nullptr, 10));
    case ParamKind::Float: return std::strtod(std::string(text).c_str(), nullptr);
    case ParamKind::Bool: return text == "True";
    case ParamKind::Text: return unquote(text);
    case ParamKind::OptInt:
      // None must be a typed empty optional, so that the variant holds the optional alternative
      // and opt_count can read it.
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
    case ParamKind::Text: return "str";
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

// Looks the name up in the table above and falls back to a general sentence, so a new parameter
// still gets a line of help before it has a text of its own.
const char* param_text(const char* name) {
  for (const Described& d : kParamTexts)
    if (std::string_view(d.name) == name) return d.text;
  return "Model parameter.";
}

}  // namespace

// Cuts "(alpha=1.0, loss='a,b')" into {alpha, 1.0} and {loss, 'a,b'}. Quotes stay in the text, and
// default_value removes them for text parameters. An item without "=" gets an empty default, and
// "()" gives an empty list.
std::vector<std::pair<std::string, std::string>> signature_defaults(std::string_view signature) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string_view s = signature;
  if (!s.empty() && s.front() == '(') s.remove_prefix(1);
  if (!s.empty() && s.back() == ')') s.remove_suffix(1);
  while (!trim(s).empty()) {
    // Split at the next comma outside quotes.
    size_t end = 0;
    // Holds the quote character that is open, or 0 outside quotes. Remembering which one it was
    // lets the other kind of quote appear inside the text without ending it.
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
    // Drops the item and its comma. The last item has no comma, and removing one character more
    // than the view holds would be undefined.
    s.remove_prefix(end < s.size() ? end + 1 : end);
  }
  return out;
}

// Keeps a pointer to the shape, which therefore has to outlive the Params. One value is pushed per
// row, in row order; at() and the index lookup depend on that.
Params::Params(const ClassShape& shape) : shape_(&shape) {
  const auto defaults = signature_defaults(shape.signature);
  for (const ParamRow& row : shape.params) {
    std::string text;
    // Defaults are matched by name here, not by position. A row that the signature does not
    // mention keeps the empty text.
    for (const auto& [name, value] : defaults)
      if (name == row.name) text = value;
    values_.push_back(default_value(row.kind, text));
  }
}

// A linear search over the rows. It needs a Params built from a shape, as a default-constructed
// one has no rows to search.
size_t Params::index(std::string_view name) const {
  for (size_t i = 0; i < shape_->params.size(); ++i)
    if (name == shape_->params[i].name) return i;
  throw std::out_of_range("no parameter " + std::string(name) + " in " + shape_->name);
}

std::string plain_shortest(double v) { return text::plain_decimal(v); }

namespace {

// A bound as the refusal writes it: 0, 1, 0.5.
std::string bound_text(double v) { return plain_shortest(v); }

// Tests the value against the rule's bounds. Infinity and NaN fail first, even for a rule without
// bounds. With above(0), 0 fails and 0.1 passes; with between(0, 1), both 0 and 1 pass.
bool inside(const ParamRule& rule, double v) {
  if (!std::isfinite(v)) return false;
  if (rule.low_bound == Bound::Closed && !(v >= rule.low)) return false;
  if (rule.low_bound == Bound::Open && !(v > rule.low)) return false;
  if (rule.high_bound == Bound::Closed && !(v <= rule.high)) return false;
  if (rule.high_bound == Bound::Open && !(v < rule.high)) return false;
  return true;
}

// "a number > 0", "an integer >= 1", "a number in [0, 1]", "a finite number".
std::string accepted_numbers(const ParamRule& rule, bool integer) {
  std::string out = integer ? "an integer" : "a number";
  // Two bounds are written as an interval and one as a comparison. Without bounds an integer stays
  // "an integer", since a count cannot be infinite.
  if (rule.low_bound != Bound::None && rule.high_bound != Bound::None) {
    out += rule.low_bound == Bound::Closed ? " in [" : " in (";
    out += bound_text(rule.low) + ", " + bound_text(rule.high);
    out += rule.high_bound == Bound::Closed ? "]" : ")";
  } else if (rule.low_bound != Bound::None) {
    out += (rule.low_bound == Bound::Closed ? " >= " : " > ") + bound_text(rule.low);
  } else if (rule.high_bound != Bound::None) {
    out += (rule.high_bound == Bound::Closed ? " <= " : " < ") + bound_text(rule.high);
  } else if (!integer) {
    out = "a finite number";
  }
  return out;
}

// A value as Python writes it, where that differs from the representation's form.
struct Quoted {
  std::string operator()(double x) const {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    return plain_shortest(x);
  }
  std::string operator()(const std::string& x) const { return "'" + x + "'"; }
  std::string operator()(const std::pair<double, double>& x) const {
    return "(" + (*this)(x.first) + ", " + (*this)(x.second) + ")";
  }
  // Counts, flags and optional counts land here. As an exact match, the template wins over
  // converting a count or a flag to double, so True is not quoted as 1.
  std::string operator()(const auto& x) const { return repr_value(x); }
};

}  // namespace

std::string quoted_value(const ParamValue& v) { return std::visit(Quoted{}, v); }

// Judges one value against its row's rule and returns the message, or "" when it is accepted. The
// alternative held by the variant, not row.kind, decides how the value is compared.
std::string param_refusal(const ParamRow& row, const ParamValue& v) {
  const ParamRule& rule = row.rule;
  const std::string got = "; got " + quoted_value(v);
  if (rule.kind == ParamRule::Words) {
    const auto* text = std::get_if<std::string>(&v);
    // A word rule judges text only, so a value of another type passes.
    if (text == nullptr) return "";
    for (std::string_view word : rule.words)
      if (*text == word) return "";
    std::string words;
    for (std::string_view word : rule.words) words += (words.empty() ? "'" : ", '") + std::string(word) + "'";
    return std::string(row.name) + " must be one of " + words + got;
  }
  if (rule.kind != ParamRule::Number) return "";
  // Builds the usual message from what was wanted and the quoted value, or gives "" when the value
  // was accepted.
  const auto refuse = [&](bool accepted, std::string what) {
    return accepted ? std::string() : std::string(row.name) + " must be " + what + got;
  };
  if (const auto* x = std::get_if<double>(&v)) {
    // Infinity passes any one-sided bound in words, so it is named for what it is.
    if (std::isinf(*x)) {
      const std::string accepted = accepted_numbers(rule, false);
      // For at_least(0) on alpha this reads "alpha must be finite (a number >= 0); got inf".
      // Without bounds the part in parentheses is left out, as it would only repeat "finite".
      return std::string(row.name) + " must be finite" + (rule.low_bound == Bound::None && rule.high_bound == Bound::None
                                                              ? std::string()
                                                              : " (" + accepted + ")") +
             got;
    }
    return refuse(inside(rule, *x), accepted_numbers(rule, false));
  }
  if (const auto* n = std::get_if<uint64_t>(&v))
    return refuse(inside(rule, static_cast<double>(*n)), accepted_numbers(rule, true));
  // An empty optional is None and is accepted before the bounds are looked at; the order of the
  // test also keeps **opt from reading an empty optional.
  if (const auto* opt = std::get_if<std::optional<uint64_t>>(&v))
    return refuse(!*opt || inside(rule, static_cast<double>(**opt)), accepted_numbers(rule, true) + " or None");
  return "";
}

// Judges a candidate while it is still text. The text is turned into the value the row's kind
// would hold and passed to param_refusal, so a grid and a direct setting are refused in the same
// words. Text that cannot become such a value gets its message here.
std::string candidate_refusal(const ParamRow& row, std::string_view text) {
  switch (row.kind) {
    case ParamKind::Text: return param_refusal(row, std::string(text));
    case ParamKind::Float:
      if (row.rule.kind != ParamRule::Number) return "";
      if (const std::optional<double> v = model_selection::parse_number(text)) return param_refusal(row, *v);
      return std::string(row.name) + " must be " + accepted_numbers(row.rule, false) + "; got '" + std::string(text) + "'";
    case ParamKind::Int:
    case ParamKind::OptInt: {
      if (row.rule.kind != ParamRule::Number || (row.kind == ParamKind::OptInt && text == "None")) return "";
      const std::optional<double> v = model_selection::parse_number(text);
      // Whole numbers count even when written with a fraction part, so 5.0 becomes 5. NaN fails
      // the comparison with itself and drops to the refusal below.
      if (v && std::trunc(*v) == *v && *v >= 0.0) {
        // Counts have no upper bound: a larger one than 64 bits hold reads as the largest.
        const uint64_t n = *v < 18446744073709551616.0 ? static_cast<uint64_t>(*v) : UINT64_MAX;
        return row.kind == ParamKind::Int ? param_refusal(row, n) : param_refusal(row, std::optional<uint64_t>{n});
      }
      // Negative, fractional or not a number: outside every count's range.
      std::string out = std::string(row.name) + " must be " + accepted_numbers(row.rule, true);
      if (row.kind == ParamKind::OptInt) out += " or None";
      // A number is shown bare and other text in quotes: for at_least(1), -1 ends in "must be an
      // integer >= 1; got -1" and abc in "got 'abc'".
      return out + "; got " + (v ? std::string(text) : "'" + std::string(text) + "'");
    }
    case ParamKind::Bool:
    case ParamKind::FloatPair: return "";
  }
  return "";
}

// Goes through the rows in signature order and stops at the first refusal. The relation runs last,
// after the chosen parameters have passed on their own, and it sees the whole set of values even
// when `only` narrows the rows.
std::string params_refusal(const ClassShape& shape, const Params& params, std::span<const size_t> only) {
  for (size_t i = 0; i < shape.params.size(); ++i) {
    if (!only.empty() && std::find(only.begin(), only.end(), i) == only.end()) continue;
    if (std::string refusal = param_refusal(shape.params[i], params.at(i)); !refusal.empty()) return refusal;
  }
  return shape.relation != nullptr ? shape.relation(params) : std::string();
}

// Text comes out bare here; quoted_value is the form that adds quotes.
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
    // Lands on the closing brace, and the loop's increment then steps past it.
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
      // The default is taken by position, unlike in the Params constructor, so the signature has
      // to list the parameters in the order of the rows and leave none out.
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

// Gives a candidate the type its spelling suggests: "5" is an integer, "5.0" and "0.5" are floats,
// "true" is a bool and other text stays a string.
CandidateValue candidate_from_text(const std::string& text) {
  if (const std::optional<double> number = model_selection::parse_number(text)) {
    const double v = *number;
    // An int only for a whole value inside the signed 64-bit range.
    const bool whole = std::isfinite(v) && std::trunc(v) == v;
    // The upper limit is excluded because it is 2^63, one more than int64_t holds; the lower
    // limit, -2^63, fits. Casting a double outside this range would be undefined, so such a number
    // stays a float.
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
    // Dividing the limit tests the product before it can wrap. The empty test avoids dividing by
    // zero; an empty list makes the total 0 and the result empty.
    if (!v.empty() && total > std::numeric_limits<size_t>::max() / v.size())
      throw MemoryRefused("param_grid holds more than " + std::to_string(std::numeric_limits<size_t>::max()) +
                          " combinations, too many to hold in memory");
    total *= v.size();
  }
  // The estimate per combination is one vector header plus one index per parameter.
  if (!memory_can_hold(total, sizeof(std::vector<size_t>) + values.size() * sizeof(size_t)))
    throw MemoryRefused("param_grid holds " + std::to_string(total) + " combinations, too many to hold in memory");
  std::vector<std::vector<size_t>> out;
  out.reserve(total);
  std::vector<size_t> choice(values.size(), 0);
  for (size_t c = 0; c < total; ++c) {
    out.push_back(choice);
    // Counts like an odometer: a position that reaches its list's length goes back to 0 and
    // carries into the next. Lists of 2 and 3 give (0,0), (1,0), (0,1), (1,1), (0,2), (1,2).
    // Without parameters there is one empty combination.
    for (size_t p = 0; p < choice.size(); ++p) {
      if (++choice[p] < values[p].size()) break;
      choice[p] = 0;
    }
  }
  return out;
}

bool search_reads_labels(std::string_view estimator) { return model_selection::is_classifier_name(estimator); }

// Inverts the sorted order. Means 0.7, 0.5, 0.9 sort as candidates 2, 0, 1, which gives the ranks
// 2, 3, 1.
std::vector<uint64_t> ranks_by_mean(const std::vector<double>& means) {
  const std::vector<size_t> order = model_selection::order_by_mean(means);
  std::vector<uint64_t> ranks(means.size());
  for (size_t r = 0; r < order.size(); ++r) ranks[order[r]] = r + 1;
  return ranks;
}

}  // namespace zq::ml
