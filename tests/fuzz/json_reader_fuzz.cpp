// Fuzz target for the JSON reader and the record readers on top of it: no
// input may crash, hang or read out of bounds, and a text that parses writes
// back to a text that parses to the same writing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bindings/commands/charts/ml_json/frame.hpp"
#include "bindings/commands/charts/options/command_inputs.hpp"
#include "bindings/commands/charts/options/options.hpp"
#include "bindings/utils/chart_state.hpp"
#include "core/text/json/value.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const zq::json::Value v = zq::json::parse(text);
    const std::string once = zq::json::to_text(v);
    const std::string twice = zq::json::to_text(zq::json::parse(once));
    if (once != twice) std::abort();
    zq::json::to_text(v, zq::json::KeyOrder::Sorted, zq::json::Escape::Script);
  } catch (const zq::json::Error& e) {
    if (e.message().empty()) std::abort();
  }
  const auto all = zq::charts::read_chart_options(text);
  if (!all.ok() && !all.options.title.empty()) std::abort();
  zq::charts::read_plot_input(text);
  zq::charts::read_live_input(text);
  zq::charts::read_metric_input(text);
  zq::charts::read_fit_transform_input(text);
  zq::charts::read_permutation_input(text);
  // The model-command frame: every matrix laid out at its stated size.
  static constexpr std::string_view kParams[] = {"alpha", "k", "max_features"};
  const zq::charts::ml_json::MlCommandInput frame(text, kParams);
  if (frame.train.size() != frame.n_train * frame.n_cols || frame.test.size() != frame.n_test * frame.n_cols)
    std::abort();
  // A state that reads writes an answer that is itself valid JSON.
  if (const auto state = zq::state::chart_state_from_json(text)) zq::json::parse(zq::state::chart_state_write_json(*state));
  return 0;
}
