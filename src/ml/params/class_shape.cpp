/*
 * Turns the text of a class's constructor signature into typed parameter values, and the class's
 * table into refusals, representations and help. `signature_defaults` splits a signature into
 * names and default texts, and a `Params` converts each text by its row's kind, so its values
 * stand in the same order as the shape's rows. Checking starts at `params_refusal`, which asks
 * each chosen row's rule first and the rule between parameters last; an empty string means
 * accepted all the way up. `shape_repr` and `shape_doc` read the same rows, so a table must keep
 * its signature, rows and representation format in step.
 */
#include "ml/params/class_shape.hpp"

#include "core/text/number_text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace zq::ml {

namespace {

// Strips spaces only; a tab or line break stays. The result is a view into the caller's text and
// lives no longer than that text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool quoted(std::string_view s) { return s.size() >= 2 && (s.front() == '"' || s.front() == '\''); }

// Cuts one character from each end when the text opens with a quote, so "l2" in quotes becomes the
// bare word l2; other text is copied as it stands.
std::string unquote(std::string_view s) {
  if (quoted(s)) return std::string(s.substr(1, s.size() - 2));
  return std::string(s);
}

// The row's kind decides how the text is read and which alternative of the variant is filled. That
// matters later, because the typed getters of `Params` use std::get, which throws when another
// alternative is held.
ParamValue default_value(ParamKind kind, std::string_view text) {
  switch (kind) {
    // strtoull needs a terminated string and a view has none, hence the temporary copy. Text that
    // holds no number gives 0 rather than an error.
    case ParamKind::Int: return static_cast<uint64_t>(std::strtoull(std::string(text).c_str(), nullptr, 10));
    case ParamKind::Float: return std::strtod(std::string(text).c_str(), nullptr);
    case ParamKind::Bool: return text == "True";
    case ParamKind::Text: return unquote(text);
    case ParamKind::OptInt:
      if (text == "None") return std::optional<uint64_t>{};
      return std::optional<uint64_t>{std::strtoull(std::string(text).c_str(), nullptr, 10)};
    // The text is not read for this kind: `signature_defaults` splits at a comma even inside
    // parentheses, so a pair written out would arrive as two items.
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

// A default as Python writes it: 'word' for a text, the signature's own
// form (1e-4, True, None) for the others.
std::string python_default(std::string_view text) {
  // Numbers, True and None keep the signature's spelling, so 1e-4 is not rewritten as 0.0001; only
  // a quoted text has its quotes replaced by single ones.
  if (!quoted(text)) return std::string(text);
  std::string out(1, '\'');
  out += unquote(text);
  out += '\'';
  return out;
}

}  // namespace

// Returns name and default text pairs in the order written. For "(alpha=1.0, fit_intercept=True)"
// the outer parentheses go first, the scan stops at the comma at position 9, and the pairs are
// alpha with 1.0 and fit_intercept with True. An item without "=" gets an empty default.
std::vector<std::pair<std::string, std::string>> signature_defaults(std::string_view signature) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string_view s = signature;
  if (!s.empty() && s.front() == '(') s.remove_prefix(1);
  if (!s.empty() && s.back() == ')') s.remove_suffix(1);
  // Testing the trimmed rest ends the loop after a trailing comma or trailing spaces, without
  // adding an item with no name.
  while (!trim(s).empty()) {
    // Split at the next comma outside quotes.
    size_t end = 0;
    char quote = 0;
    for (; end < s.size(); ++end) {
      const char c = s[end];
      // Inside quotes only the same quote character closes the text, so a comma or the other kind
      // of quote in between is ordinary content.
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == ',') {
        break;
      }
    }
    std::string_view item = trim(s.substr(0, end));
    // The first "=" separates name from value, so a later one stays part of the value.
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos) out.emplace_back(std::string(item), "");
    else out.emplace_back(std::string(trim(item.substr(0, eq))), std::string(trim(item.substr(eq + 1))));
    // Skips the comma too when one was found; the last item has none, and stepping past it would
    // overrun the view.
    s.remove_prefix(end < s.size() ? end + 1 : end);
  }
  return out;
}

Params::Params(const ClassShape& shape) : Params(shape, "") {}

// Keeps a pointer to the shape, not a copy, so the shape must outlive these values. Overrides use
// the signature's own syntax: with "(max_iter=100)" the max_iter row takes 100 and the other rows
// keep the constructor's default. An override that names no row is ignored.
Params::Params(const ClassShape& shape, std::string_view overrides) : shape_(&shape) {
  const auto defaults = signature_defaults(shape.signature);
  const auto replaced = signature_defaults(overrides);
  for (const ParamRow& row : shape.params) {
    std::string text;
    for (const auto& [name, value] : defaults)
      if (name == row.name) text = value;
    // Runs after the constructor's defaults so that an override wins; within one list the last
    // entry of a repeated name wins.
    for (const auto& [name, value] : replaced)
      if (name == row.name) text = value;
    // One value is pushed for each row, which is what lets an index into the shape's rows serve as
    // an index into the values.
    values_.push_back(default_value(row.kind, text));
  }
}

// A linear search over the rows; the position found is valid for `at` as well.
std::optional<size_t> Params::find(std::string_view name) const {
  for (size_t i = 0; i < shape_->params.size(); ++i)
    if (name == shape_->params[i].name) return i;
  return std::nullopt;
}

size_t Params::index(std::string_view name) const {
  if (const std::optional<size_t> i = find(name)) return *i;
  throw std::out_of_range("no parameter " + std::string(name) + " in " + shape_->name);
}

// Only a missing name gives the fallback. A parameter that exists but does not hold a double makes
// std::get throw.
double Params::real_or(std::string_view name, double fallback) const {
  const std::optional<size_t> i = find(name);
  return i ? std::get<double>(values_[*i]) : fallback;
}

std::string plain_shortest(double v) { return text::plain_decimal(v); }

namespace {

bool inside(const ParamRule& rule, double v) {
  // NaN and both infinities are refused before the bounds are looked at, so a rule with no bounds
  // still accepts finite numbers only.
  if (!std::isfinite(v)) return false;
  if (rule.low_bound == Bound::Closed && !(v >= rule.low)) return false;
  if (rule.low_bound == Bound::Open && !(v > rule.low)) return false;
  if (rule.high_bound == Bound::Closed && !(v <= rule.high)) return false;
  if (rule.high_bound == Bound::Open && !(v < rule.high)) return false;
  return true;
}

bool bounded(const ParamRule& rule) { return rule.low_bound != Bound::None || rule.high_bound != Bound::None; }

// "a number > 0", "an integer >= 1", "a number in [0, 1]", "a finite number", "an integer".
std::string accepted_numbers(const ParamRule& rule, bool integer) {
  std::string out = integer ? "an integer" : "a number";
  // The bracket shows whether an end belongs to the range: low 0 open and high 1 closed gives "a
  // number in (0, 1]".
  if (rule.low_bound != Bound::None && rule.high_bound != Bound::None) {
    out += rule.low_bound == Bound::Closed ? " in [" : " in (";
    out += plain_shortest(rule.low) + ", " + plain_shortest(rule.high);
    out += rule.high_bound == Bound::Closed ? "]" : ")";
  } else if (rule.low_bound != Bound::None) {
    out += (rule.low_bound == Bound::Closed ? " >= " : " > ") + plain_shortest(rule.low);
  } else if (rule.high_bound != Bound::None) {
    out += (rule.high_bound == Bound::Closed ? " <= " : " < ") + plain_shortest(rule.high);
  } else if (!integer && rule.kind == ParamRule::Number) {
    // A number rule without bounds still refuses NaN and infinity, so the text says so. A row that
    // takes any value keeps the plain "a number".
    out = "a finite number";
  }
  return out;
}

std::string word_list(std::span<const std::string_view> words) {
  std::string out;
  // The separator depends on whether anything has been written yet: hinge and log_loss become
  // 'hinge', 'log_loss'.
  for (std::string_view word : words) out += (out.empty() ? "'" : ", '") + std::string(word) + "'";
  return out;
}

// A value as Python writes it, where that differs from the representation's form.
struct Quoted {
  std::string operator()(double x) const {
    // NaN and the infinities are spelled here in Python's form before the decimal formatting is
    // reached.
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    return plain_shortest(x);
  }
  std::string operator()(const std::string& x) const { return "'" + x + "'"; }
  std::string operator()(const std::pair<double, double>& x) const {
    std::string out(1, '(');
    out += (*this)(x.first);
    out += ", ";
    out += (*this)(x.second);
    out += ')';
    return out;
  }
  // Takes counts, bools and optional counts. For these the template is an exact match and beats
  // the double overload, which they could otherwise convert to; a bool thus shows as True rather
  // than as a number.
  std::string operator()(const auto& x) const { return repr_value(x); }
};

}  // namespace

std::string quoted_value(const ParamValue& v) { return std::visit(Quoted{}, v); }

std::string accepted_text(const ParamRow& row) {
  const ParamRule& rule = row.rule;
  switch (row.kind) {
    case ParamKind::Bool: return "True or False";
    case ParamKind::Text: return rule.kind == ParamRule::Words ? "one of " + word_list(rule.words) : "a str";
    case ParamKind::FloatPair: return "a tuple of two numbers";
    case ParamKind::Float: return accepted_numbers(rule, false);
    case ParamKind::Int: return accepted_numbers(rule, true);
    case ParamKind::OptInt: return accepted_numbers(rule, true) + " or None";
  }
  return "";
}

// Judges the rule only, not the kind: a value whose type the rule does not apply to yields no
// problem here, so callers must have settled the kind beforehand. With a rule of above 0, the
// value -1 gives "a number > 0", and infinity gives "finite (a number > 0)".
std::string rule_problem(const ParamRow& row, const ParamValue& v) {
  const ParamRule& rule = row.rule;
  if (rule.kind == ParamRule::Words) {
    const auto* text = std::get_if<std::string>(&v);
    if (text == nullptr) return "";
    for (std::string_view word : rule.words)
      if (*text == word) return "";
    return accepted_text(row);
  }
  if (rule.kind != ParamRule::Number) return "";
  if (const auto* x = std::get_if<double>(&v)) {
    // Infinity passes any one-sided bound in words, so it is named for what it is.
    if (std::isinf(*x)) return bounded(rule) ? "finite (" + accepted_numbers(rule, false) + ")" : "finite";
    // NaN ends up here, since the test above catches infinities only, and `inside` refuses it.
    return inside(rule, *x) ? "" : accepted_numbers(rule, false);
  }
  if (const auto* n = std::get_if<uint64_t>(&v)) return inside(rule, static_cast<double>(*n)) ? "" : accepted_text(row);
  // An empty optional is None and passes whatever the bounds are; a count inside it is held to
  // them.
  if (const auto* opt = std::get_if<std::optional<uint64_t>>(&v))
    return !*opt || inside(rule, static_cast<double>(**opt)) ? "" : accepted_text(row);
  return "";
}

std::string value_refusal(std::string_view name, std::string_view problem, std::string_view shown) {
  std::string out(name);
  out += " must be ";
  out += problem;
  out += "; got ";
  out += shown;
  return out;
}

// Joins the rule's complaint with the value in Python's spelling, as in "C must be a number > 0;
// got -1".
std::string param_refusal(const ParamRow& row, const ParamValue& v) {
  const std::string problem = rule_problem(row, v);
  return problem.empty() ? std::string() : value_refusal(row.name, problem, quoted_value(v));
}

// `only` holds row indexes, not names. Rows are tried in table order whatever the order of `only`,
// so the same bad values give the same first message.
std::string params_refusal(const ClassShape& shape, const Params& params, std::span<const size_t> only) {
  for (size_t i = 0; i < shape.params.size(); ++i) {
    if (!only.empty() && std::find(only.begin(), only.end(), i) == only.end()) continue;
    if (std::string refusal = param_refusal(shape.params[i], params.at(i)); !refusal.empty()) return refusal;
  }
  // Runs after the rows, so the relation can count on each checked row having passed its own rule.
  // It runs even when `only` names a few rows, because changing one value can break a rule it
  // shares with another.
  return shape.relation != nullptr ? shape.relation(params) : std::string();
}

std::string repr_value(const ParamValue& v) {
  struct Visit {
    std::string operator()(uint64_t x) const { return std::to_string(x); }
    std::string operator()(double x) const { return plain_shortest(x); }
    std::string operator()(bool x) const { return x ? "True" : "False"; }
    // A text is printed bare here, while `quoted_value` wraps it in quotes.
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

// Copies the format and replaces each {name} with its current value. Each opening brace needs a
// closing one, and the name must be a parameter of the class, or the lookup throws
// std::out_of_range.
std::string shape_repr(const ClassShape& shape, const Params& params) {
  std::string out;
  std::string_view f = shape.repr;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '{') {
      out += f[i];
      continue;
    }
    const size_t close = f.find('}', i);
    // In "Ridge(alpha={alpha})" the braces stand at 12 and 18, so the name is the 5 characters
    // from 13.
    out += repr_value(params.value(f.substr(i + 1, close - i - 1)));
    // Lands on the closing brace, which the loop's own increment then steps over.
    i = close;
  }
  return out;
}

namespace {

// "Regularization strength. A number >= 0. Default 1.0." from the row.
std::string param_description(const ParamRow& row, std::string_view default_text) {
  std::string out = row.help;
  // A row that takes any value of its kind skips this sentence, as the type word beside its name
  // already says as much.
  if (row.rule.kind != ParamRule::Any) {
    std::string accepted = accepted_text(row);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    accepted.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(accepted.front())));
    out += (out.empty() ? "" : " ") + accepted + ".";
  }
  return out + (out.empty() ? "" : " ") + "Default " + python_default(default_text) + ".";
}

// The signature as Python writes it: texts in single quotes.
std::string python_signature(const ClassShape& shape) {
  const auto defaults = signature_defaults(shape.signature);
  // A class without parameters keeps its signature text as written.
  if (defaults.empty()) return shape.signature;
  std::string out = "(";
  for (size_t i = 0; i < defaults.size(); ++i)
    out += (i ? ", " : "") + defaults[i].first + "=" + python_default(defaults[i].second);
  return out + ")";
}

}  // namespace

// Builds the page in a fixed order: signature, summary, parameters, methods, attributes. Each kind
// other than Classifier gets the regressor's wording for predict and score.
std::string shape_doc(const ClassShape& shape, const DocMethods& has) {
  const bool classifier = shape.kind == ShapeKind::Classifier;
  std::string out = std::string(shape.name) + python_signature(shape) + "\n\n" + shape.summary + "\n";
  // Paired with the rows by position, not by name, so the signature must list at least as many
  // parameters as the table and in the same order.
  const auto defaults = signature_defaults(shape.signature);
  if (!shape.params.empty()) {
    out += "\nParameters\n----------\n";
    for (size_t i = 0; i < shape.params.size(); ++i) {
      const ParamRow& row = shape.params[i];
      out += std::string(row.name) + " : " + type_word(row.kind) + ", optional\n";
      out += "    " + param_description(row, defaults[i].second) + "\n";
    }
  }
  out += "\nMethods\n-------\n";
  out += shape.checkpointed ? "fit(X, y, checkpoint_id=None)\n    Fit the model to X (one row per sample) and y; returns "
                              "None. With checkpoint_id, its checkpoints are saved and resumed under that id.\n"
                            : "fit(X, y)\n    Fit the model to X (one row per sample) and y; returns None.\n";
  out += classifier ? "predict(X) -> numpy.ndarray\n    Predicted class labels, one int64 per row of X.\n"
                    : "predict(X) -> numpy.ndarray\n    Predicted target values, one float64 per row of X.\n";
  if (has.predict_proba)
    out += "predict_proba(X) -> numpy.ndarray\n    Class probabilities in float64: one row per row of X, one column per "
           "class of classes_, in that order.\n";
  if (has.decision_function)
    out += "decision_function(X) -> numpy.ndarray\n    Decision values in float64: one per row of X for two classes "
           "(above 0 for the larger label), else one column per class of classes_.\n";
  out += classifier ? "score(X, y) -> float\n    Mean accuracy of predict(X) against y.\n"
                    : "score(X, y) -> float\n    Coefficient of determination R^2 of predict(X) against y.\n";
  out += "get_params() -> dict\n    The parameters by name, with their current values.\n";
  out += shape.params.empty() ? "set_params(_params)\n    Takes a dict that names no parameter (the class has none); "
                                "returns None.\n"
                              : "set_params(params)\n    Sets the parameters the dict names, each checked as the "
                                "constructor's; returns None.\n";
  // Ends without a line break, so the attributes section, when there is one, brings its own blank
  // line.
  out += "doc() -> str\n    This help.";
  if (!shape.attributes.empty()) {
    out += "\n\nAttributes\n----------";
    for (const AttributeDoc& a : shape.attributes)
      out += std::string("\n") + a.name + " : " + a.type + "\n    " + a.description;
  }
  return out;
}

}  // namespace zq::ml
