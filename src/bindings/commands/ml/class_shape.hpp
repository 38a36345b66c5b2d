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
  Weights,    // text: "distance" selects distance weighting, anything else uniform
  FloatPair,  // a tuple of exactly two numbers
};

struct ParamRow {
  const char* name;
  ParamKind kind;
  bool get;               // reported by get_params
  bool set;               // applied by set_params
  const char* attribute;  // read-only attribute repeating the value ("alpha_"), or null
};

enum class ShapeKind { Regressor, Classifier, Transformer };

struct AttributeDoc {
  const char* name;
  const char* type;
  const char* description;
};

struct ClassShape {
  const char* name;
  const char* signature;  // the constructor signature, "(alpha=1.0, fit_intercept=True)"
  std::span<const ParamRow> params;  // in signature order
  const char* repr;                  // "Ridge(alpha={alpha})": {name} is the current value
  ShapeKind kind;
  const char* summary;                      // help summary (estimators)
  std::span<const AttributeDoc> attributes;  // "Attributes" section of the help; empty for none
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
