// How a chart command reads its options text. Commands never fail: an
// unreadable text gives every option its default. A Python chart builder
// opens a CommandDiagnosticsScope around its command so that the reader's
// message reaches it and it can raise instead of drawing a blank chart.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

// chart_options_from_json, reporting to the innermost open scope of this
// thread (if any) the first unreadable text.
All read_command_options(std::string_view options_json);

// A present list option as a span (empty when absent).
template <class T>
std::span<const T> view(const std::optional<std::vector<T>>& v) {
  return v ? std::span<const T>(*v) : std::span<const T>();
}

// A present text option, else the fallback.
inline std::string_view text_or(const std::optional<std::string>& v, std::string_view fallback) {
  return v ? std::string_view(*v) : fallback;
}

class CommandDiagnosticsScope {
 public:
  explicit CommandDiagnosticsScope(OptionsDiagnostics& diag);
  ~CommandDiagnosticsScope();
  CommandDiagnosticsScope(const CommandDiagnosticsScope&) = delete;
  CommandDiagnosticsScope& operator=(const CommandDiagnosticsScope&) = delete;

 private:
  OptionsDiagnostics* previous_;
};

}  // namespace zq::charts
