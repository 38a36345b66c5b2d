// The shape every estimator and transformer class shares, as data: the
// constructor parameters with their kinds and defaults, which of them
// get_params reports, set_params applies and which read back as "<name>_"
// attributes, the representation format and the help text. Family code adds
// the learned state and the fit/predict bodies; nothing here needs Python.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zq::ml {

enum class ParamKind {
  Int,        // unsigned 64-bit count
  Float,      // 64-bit float
  Bool,       // True/False or a NumPy bool
  Text,       // owned text
  OptInt,     // int or None
  FloatPair,  // a tuple of exactly two numbers
};

// The values a parameter accepts, checked at fit and by set_params (the
// constructor stores what it is given, as scikit-learn does): a number inside
// its bounds (NaN never is), or one word of a list. A row without a rule
// takes any value of its kind.
enum class Bound : uint8_t { None, Open, Closed };
struct ParamRule {
  enum Kind : uint8_t { Any, Number, Words } kind = Any;
  double low = 0.0;
  Bound low_bound = Bound::None;
  double high = 0.0;
  Bound high_bound = Bound::None;
  std::span<const std::string_view> words{};
};
constexpr ParamRule at_least(double low) { return {ParamRule::Number, low, Bound::Closed}; }
constexpr ParamRule above(double low) { return {ParamRule::Number, low, Bound::Open}; }
constexpr ParamRule between(double low, double high) {
  return {ParamRule::Number, low, Bound::Closed, high, Bound::Closed};
}
constexpr ParamRule finite_number() { return {ParamRule::Number}; }
constexpr ParamRule one_of(std::span<const std::string_view> words) { return {ParamRule::Words, 0, {}, 0, {}, words}; }

struct ParamRow {
  const char* name;
  ParamKind kind;
  bool get;               // reported by get_params
  bool set;               // applied by set_params
  const char* attribute;  // read-only attribute repeating the value ("alpha_"), or null
  ParamRule rule{};
};

enum class ShapeKind { Regressor, Classifier, Transformer };

struct AttributeDoc {
  const char* name;
  const char* type;
  const char* description;
};

class Params;

struct ClassShape {
  const char* name;
  const char* signature;  // the constructor signature, "(alpha=1.0, fit_intercept=True)"
  std::span<const ParamRow> params;  // in signature order
  const char* repr;                  // "Ridge(alpha={alpha})": {name} is the current value
  ShapeKind kind;
  const char* summary;                      // help summary (estimators)
  std::span<const AttributeDoc> attributes;  // "Attributes" section of the help; empty for none
  // A rule between parameters (MinMaxScaler's range): the refusal, or "".
  std::string (*relation)(const Params&) = nullptr;
};

using ParamValue = std::variant<uint64_t, double, bool, std::string, std::optional<uint64_t>, std::pair<double, double>>;

// The current parameter values of one instance, in signature order.
class Params {
 public:
  Params() = default;
  // The defaults of the shape's signature.
  explicit Params(const ClassShape& shape);

  size_t index(std::string_view name) const;  // throws std::out_of_range for an unknown name
  const ParamValue& value(std::string_view name) const { return values_[index(name)]; }
  ParamValue& value(std::string_view name) { return values_[index(name)]; }
  const ParamValue& at(size_t i) const { return values_[i]; }
  ParamValue& at(size_t i) { return values_[i]; }

  uint64_t count(std::string_view name) const { return std::get<uint64_t>(value(name)); }
  double real(std::string_view name) const { return std::get<double>(value(name)); }
  bool flag(std::string_view name) const { return std::get<bool>(value(name)); }
  const std::string& text(std::string_view name) const { return std::get<std::string>(value(name)); }
  std::optional<uint64_t> opt_count(std::string_view name) const {
    return std::get<std::optional<uint64_t>>(value(name));
  }
  std::pair<double, double> pair(std::string_view name) const {
    return std::get<std::pair<double, double>>(value(name));
  }

 private:
  const ClassShape* shape_ = nullptr;
  std::vector<ParamValue> values_;
};

// The refusal of a value its row's rule does not accept, naming the
// parameter, the value and what it accepts ("C must be a number > 0; got -1"),
// or "" when the rule accepts it.
std::string param_refusal(const ParamRow& row, const ParamValue& v);
// The first refusal among the given parameters (all when `only` is empty)
// and the class's relation, or "".
std::string params_refusal(const ClassShape& shape, const Params& params, std::span<const size_t> only = {});
// The refusal of a search grid's candidate text (a number in its shortest
// form, "true"/"false", a word, "None") for the row, or "" when the rule
// accepts it; a flag or a value without a rule is left to the fit.
std::string candidate_refusal(const ParamRow& row, std::string_view text);
// A parameter value as a refusal quotes it: 'word', nan, 0.5, None.
std::string quoted_value(const ParamValue& v);

// The shortest decimal that reads back as `v`, without exponent and without
// a trailing ".0"; "NaN", "inf", "-inf" for the special values.
std::string plain_shortest(double v);

// The parameter value as the representation prints it.
std::string repr_value(const ParamValue& v);
std::string shape_repr(const ClassShape& shape, const Params& params);
// The fixed help text of an estimator.
std::string shape_doc(const ClassShape& shape);
// A class's fixed help text, for families whose texts are written out whole.
struct DocRow {
  const char* name;
  const char* text;
};
// The text of `class_name` in `rows`, or "".
inline const char* doc_text_in(std::span<const DocRow> rows, std::string_view class_name) {
  for (const DocRow& row : rows)
    if (class_name == row.name) return row.text;
  return "";
}
// The default texts of a signature, by parameter, in order.
std::vector<std::pair<std::string, std::string>> signature_defaults(std::string_view signature);

// Search grids keep candidate values as texts. A stored text read back:
// a number without "." is an int (truncated, NaN 0, saturated), with "." a
// float; "true"/"True" and "false"/"False" are bools; anything else a str.
using CandidateValue = std::variant<int64_t, double, bool, std::string>;
CandidateValue candidate_from_text(const std::string& text);
// Every combination of value indices, the first parameter varying fastest.
std::vector<std::vector<size_t>> grid_combinations(const std::vector<std::vector<std::string>>& values);
// Whether a search's fit reads y as labels (the classifiers it knows by
// name) rather than as targets.
bool search_reads_labels(std::string_view estimator);
// 1 for the highest mean, counting up; ties and NaN (last) in candidate order.
std::vector<uint64_t> ranks_by_mean(const std::vector<double>& means);

}  // namespace zq::ml
