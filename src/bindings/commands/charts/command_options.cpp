#include "bindings/commands/charts/command_options.hpp"

namespace zq::charts {

namespace {
thread_local OptionsDiagnostics* current_diagnostics = nullptr;
}

All read_command_options(std::string_view options_json) {
  OptionsDiagnostics* diag = current_diagnostics;
  if (!diag || diag->error) return chart_options_from_json(options_json);
  return chart_options_from_json(options_json, diag);
}

void report_command_error(std::string message) {
  OptionsDiagnostics* diag = current_diagnostics;
  if (diag && !diag->error) diag->error = std::move(message);
}

CommandDiagnosticsScope::CommandDiagnosticsScope(OptionsDiagnostics& diag) : previous_(current_diagnostics) {
  current_diagnostics = &diag;
}

CommandDiagnosticsScope::~CommandDiagnosticsScope() { current_diagnostics = previous_; }

}  // namespace zq::charts
