// The parameters of a model command, judged by the table of the class whose
// learner the command runs: the same kinds, ranges, words and refusals as the
// class's constructor and fit, set_params and a search grid. A command names
// some parameters its own way ("c", "k") and, where its answer is fixed so,
// starts from its own defaults; both are written beside its keys.
#pragma once

#include "bindings/commands/charts/ml_json/frame.hpp"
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
};

// The class's values for one input: the defaults, then every key the input
// gives, converted to its row's kind and checked against the row's rule.
// A value the row does not take throws CommandInputError naming the key and
// quoting the value as written ("k must be an integer >= 1; got 3.0").
ml::Params command_params(const MlCommandInput& in, const CommandParams& command);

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
