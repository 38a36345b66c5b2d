#include "bindings/commands/charts/ml_json/command_params.hpp"

#include "core/text/json/value.hpp"

#include <cmath>
#include <optional>
#include <string>

namespace zq::charts::ml_json {

using json::Value;
using ml::ParamKind;
using ml::ParamValue;

namespace {

// A count written as an integer literal or as a number with an integral
// value (2.0, 1e3), as an options text may write any number.
std::optional<uint64_t> as_count(const Value& v) {
  if (v.kind() == Value::Kind::UInt) return v.as_uint();
  if (v.kind() != Value::Kind::Float) return std::nullopt;
  const double x = v.as_float();
  if (!(x >= 0.0 && x < 18446744073709551616.0) || x != std::trunc(x)) return std::nullopt;
  return static_cast<uint64_t>(x);
}

// The value in the row's kind, or nothing when JSON wrote another kind:
// a number for a number, a count for a count, true or false for a flag,
// null only where None is.
std::optional<ParamValue> as_kind(ParamKind kind, const Value& v) {
  const Value::Kind k = v.kind();
  const bool number = k == Value::Kind::Int || k == Value::Kind::UInt || k == Value::Kind::Float;
  switch (kind) {
    case ParamKind::Float:
      if (number) return ParamValue{v.as_double()};
      break;
    case ParamKind::Int:
      if (const std::optional<uint64_t> n = as_count(v)) return ParamValue{*n};
      break;
    case ParamKind::OptInt:
      if (const std::optional<uint64_t> n = as_count(v)) return ParamValue{std::optional<uint64_t>{*n}};
      if (k == Value::Kind::Null) return ParamValue{std::optional<uint64_t>{}};
      break;
    case ParamKind::Bool:
      if (k == Value::Kind::Bool) return ParamValue{v.as_bool()};
      break;
    case ParamKind::Text:
      if (k == Value::Kind::String) return ParamValue{v.as_string()};
      break;
    case ParamKind::FloatPair: break;
  }
  return std::nullopt;
}

// What the row takes, in JSON's words where they differ from Python's.
std::string accepted(const ml::ParamRow& row) {
  std::string out = row.kind == ParamKind::Bool ? "true or false" : ml::accepted_text(row);
  if (row.kind == ParamKind::OptInt) out = out.substr(0, out.size() - 4) + "null";  // "... or None"
  return out;
}

}  // namespace

std::vector<std::string_view> CommandParams::key_names() const {
  std::vector<std::string_view> out;
  for (const CommandKey& k : keys) out.push_back(k.key);
  return out;
}

bool CommandParams::has_key(std::string_view key) const {
  for (const CommandKey& k : keys)
    if (k.key == key) return true;
  return false;
}

ml::Params command_params(const CommandValues& given_values, const CommandParams& command) {
  ml::Params p(*command.shape, command.defaults);
  for (const CommandKey& k : command.keys) {
    const Value* given = given_value(given_values, k.key);
    if (given == nullptr) continue;
    const size_t i = p.index(k.param);
    const ml::ParamRow& row = command.shape->params[i];
    const std::string shown = json::to_text(*given);
    std::optional<ParamValue> value = as_kind(row.kind, *given);
    if (!value) throw CommandInputError(ml::value_refusal(k.key, accepted(row), shown));
    if (const std::string problem = ml::rule_problem(row, *value); !problem.empty())
      throw CommandInputError(ml::value_refusal(k.key, row.kind == ParamKind::Float ? problem : accepted(row), shown));
    p.at(i) = std::move(*value);
  }
  if (command.shape->relation != nullptr)
    if (const std::string refusal = command.shape->relation(p); !refusal.empty()) throw CommandInputError(refusal);
  return p;
}

}  // namespace zq::charts::ml_json
