#include "bindings/commands/charts/ml_json/command_params.hpp"

#include "core/text/json/value.hpp"

#include <optional>
#include <string>

namespace zq::charts::ml_json {

using json::Value;
using ml::ParamKind;
using ml::ParamValue;

namespace {

// The value in the row's kind, or nothing when JSON wrote another kind.
// Only what the constructor would take converts: an integer for a count
// (3.0 is a number), true or false for a flag, null only where None is.
std::optional<ParamValue> as_kind(ParamKind kind, const Value& v) {
  const Value::Kind k = v.kind();
  const bool number = k == Value::Kind::Int || k == Value::Kind::UInt || k == Value::Kind::Float;
  switch (kind) {
    case ParamKind::Float:
      if (number) return ParamValue{v.as_double()};
      break;
    case ParamKind::Int:
      if (k == Value::Kind::UInt) return ParamValue{v.as_uint()};
      break;
    case ParamKind::OptInt:
      if (k == Value::Kind::UInt) return ParamValue{std::optional<uint64_t>{v.as_uint()}};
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

ml::Params command_params(const MlCommandInput& in, const CommandParams& command) {
  ml::Params p(*command.shape, command.defaults);
  for (const CommandKey& k : command.keys) {
    const Value* given = in.param(k.key);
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
