// The shape every estimator and transformer class shares, as data: the
// constructor parameters with their kinds, defaults, accepted values and help,
// which of them get_params reports, set_params applies and which read back as
// "<name>_" attributes, the representation format and the help text. Each
// family keeps the tables of its classes beside its code; every door a value
// comes in by (a constructor and fit, set_params, a search grid, a JSON
// command) reads them. Nothing here needs Python.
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
constexpr ParamRule any_value() { return {}; }
constexpr ParamRule at_least(double low) { return {ParamRule::Number, low, Bound::Closed}; }
constexpr ParamRule above(double low) { return {ParamRule::Number, low, Bound::Open}; }
constexpr ParamRule between(double low, double high) {
  return {ParamRule::Number, low, Bound::Closed, high, Bound::Closed};
}
constexpr ParamRule above_up_to(double low, double high) {
  return {ParamRule::Number, low, Bound::Open, high, Bound::Closed};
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
  const char* help = "";  // what the parameter does, one sentence, for the help text
};

// Parameter rows: reported and settable, with the attribute "<name>_"; the
// variants below say what differs.
#define ZQ_PARAM(name, kind, rule, help) {#name, ::zq::ml::ParamKind::kind, true, true, #name "_", rule, help}
#define ZQ_PARAM_GET_ONLY(name, kind, rule, help) {#name, ::zq::ml::ParamKind::kind, true, false, #name "_", rule, help}
#define ZQ_PARAM_CTOR_ONLY(name, kind, rule, help) \
  {#name, ::zq::ml::ParamKind::kind, false, false, #name "_", rule, help}
#define ZQ_PARAM_NO_ATTR(name, kind, rule, help) {#name, ::zq::ml::ParamKind::kind, true, true, nullptr, rule, help}
#define ZQ_PARAM_PLAIN(name, kind, rule, help) {#name, ::zq::ml::ParamKind::kind, false, false, nullptr, rule, help}

enum class ShapeKind { Regressor, Classifier, Transformer };

struct AttributeDoc {
  const char* name;
  const char* type;
  const char* description;
};

class Params;
struct FoldUse;  // ml/params/fold_fit.hpp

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
  // How searches and cross-validation fit the class on a fold; null for a
  // class they cannot name.
  const FoldUse* folds = nullptr;
  // fit takes a checkpoint_id, under which it saves and resumes its work.
  bool checkpointed = false;
};

using ParamValue = std::variant<uint64_t, double, bool, std::string, std::optional<uint64_t>, std::pair<double, double>>;

// The current parameter values of one instance, in signature order.
class Params {
 public:
  Params() = default;
  // The defaults of the shape's signature.
  explicit Params(const ClassShape& shape);
  // The same with the defaults of `overrides` (a signature text such as
  // "(max_iter=100)") in place of the constructor's.
  Params(const ClassShape& shape, std::string_view overrides);

  const ClassShape& shape() const { return *shape_; }
  std::optional<size_t> find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name).has_value(); }
  size_t index(std::string_view name) const;  // throws std::out_of_range for an unknown name
  const ParamValue& value(std::string_view name) const { return values_[index(name)]; }
  ParamValue& value(std::string_view name) { return values_[index(name)]; }
  const ParamValue& at(size_t i) const { return values_[i]; }
  ParamValue& at(size_t i) { return values_[i]; }
  size_t size() const { return values_.size(); }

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
  // The value of a parameter the class may lack, else `fallback`.
  double real_or(std::string_view name, double fallback) const;

  bool operator==(const Params& other) const { return shape_ == other.shape_ && values_ == other.values_; }

 private:
  const ClassShape* shape_ = nullptr;
  std::vector<ParamValue> values_;
};

// What a row accepts, as its refusals say it: "a number >= 0", "an integer
// >= 1 or None", "one of 'hinge', 'log_loss'", "True or False", "a str".
std::string accepted_text(const ParamRow& row);
// Why the row's rule refuses a value of its kind ("a number > 0", "finite (a
// number > 0)"), or "" when it accepts it.
std::string rule_problem(const ParamRow& row, const ParamValue& v);
// The refusal of a value its row's rule does not accept, naming the
// parameter, the value and what it accepts ("C must be a number > 0; got -1"),
// or "" when the rule accepts it.
std::string param_refusal(const ParamRow& row, const ParamValue& v);
// The refusal of every door: `name` is the parameter as the door names it
// ("c" in a JSON command), `shown` the value as the caller wrote it ('yes',
// None, true); `problem` what the value must be.
std::string value_refusal(std::string_view name, std::string_view problem, std::string_view shown);
// The first refusal among the given parameters (all when `only` is empty)
// and the class's relation, or "".
std::string params_refusal(const ClassShape& shape, const Params& params, std::span<const size_t> only = {});
// A parameter value as a refusal quotes it: 'word', nan, 0.5, None.
std::string quoted_value(const ParamValue& v);

// The shortest decimal that reads back as `v`, without exponent and without
// a trailing ".0"; "NaN", "inf", "-inf" for the special values.
std::string plain_shortest(double v);

// The parameter value as the representation prints it.
std::string repr_value(const ParamValue& v);
std::string shape_repr(const ClassShape& shape, const Params& params);
// The methods an estimator's class has beyond those every estimator has
// (fit, predict, score, get_params, set_params, doc), as its class tells.
struct DocMethods {
  bool predict_proba = false;
  bool decision_function = false;
};
// The help text of an estimator, made from its table: the signature, the
// summary, each parameter with its kind, what it accepts and its default,
// every method the class has with what it returns, and the learned
// attributes.
std::string shape_doc(const ClassShape& shape, const DocMethods& has = {});
// The default texts of a signature, by parameter, in order.
std::vector<std::pair<std::string, std::string>> signature_defaults(std::string_view signature);

}  // namespace zq::ml
