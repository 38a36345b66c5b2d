// The parameters of a model command, judged by the table of the class whose
// learner the command runs: the same kinds, ranges, words and refusals as the
// class's constructor and fit, set_params and a search grid. A command names
// some parameters its own way ("c", "k") and, where its answer is fixed so,
// starts from its own defaults; both are written beside its keys.
#pragma once

#include "bindings/commands/charts/ml_json/frame.hpp"
#include "bindings/commands/charts/ml_json/plain_record.hpp"
#include "ml/params/class_shape.hpp"

#include <optional>
#include <span>
#include <type_traits>
#include <string_view>
#include <vector>

namespace zq::charts::ml_json {

struct CommandKey {
  std::string_view key;    // as the command's input names it
  std::string_view param;  // the row of the class's table it sets
};

struct CommandParams {
  const ml::ClassShape* shape;
  std::span<const CommandKey> keys;
  // The command's own defaults where they differ from the constructor's, as
  // a signature text: "(max_iter=100)".
  const char* defaults = "";

  // The keys, for MlCommandInput to keep.
  std::vector<std::string_view> key_names() const;
  bool has_key(std::string_view key) const;
};

// The class's values for one input: the defaults, then every key the input
// gives, converted to its row's kind and checked against the row's rule. A
// count takes an integer or a number with an integral value (2.0). A value
// the row does not take throws CommandInputError naming the key and quoting
// the value as written ("k must be an integer >= 1; got 3.5").
ml::Params command_params(const CommandValues& given, const CommandParams& command);
inline ml::Params command_params(const MlCommandInput& in, const CommandParams& command) {
  return command_params(in.params(), command);
}

// A command's own record read (read_plain_record) with its parameters judged
// by the table: `record` says what cannot be used (the text as a whole, a
// field, or a parameter's value, told as command_params tells it), `params`
// holds the judged values once nothing is wrong.
struct JudgedRecord {
  RecordRead record;
  ml::Params params;
};

// Reads `text` as the record of `keys`: the keys of `command` are kept as
// written and judged, the other fields go to fill(index, reader).
template <class Fill>
JudgedRecord read_judged_record(std::string_view text, std::span<const std::string_view> keys,
                                const CommandParams& command, Fill&& fill) {
  JudgedRecord out;
  CommandValues given;
  out.record = read_plain_record(text, keys, kCommandDepth, [&](size_t i, json::Reader& r) {
    if (command.has_key(keys[i])) keep_value(given, keys[i], r);
    else fill(i, r);
  });
  if (!out.record.ok()) return out;
  try {
    out.params = command_params(given, command);
  } catch (const CommandInputError& e) {
    out.record = {e.what(), false};
  }
  return out;
}

// The steps every model command shares (see frame.hpp), with its model set
// up from the judged values by the family's `configure` once the data are
// found usable.
template <class Model, class Out, class Fit, class Predict>
void fit_and_predict(const MlCommandInput& in, const CommandParams& command, Model& model,
                     std::optional<Out>& predictions, Fit&& fit, Predict&& predict) {
  in.require_usable(std::is_same_v<Out, std::vector<int32_t>>);
  configure(model, command_params(in, command));
  fit_and_predict(in, predictions, fit, predict);
}

}  // namespace zq::charts::ml_json
