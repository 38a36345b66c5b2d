// How a chart command reads its options text. Commands never fail: an
// unreadable text gives every option its default. A Python chart builder
// opens a CommandDiagnosticsScope around its command so that the reader's
// message reaches it and it can raise instead of drawing a blank chart.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

// chart_options_from_json, reporting to the innermost open scope of this
// thread (if any) the first unreadable text.
All read_command_options(std::string_view options_json);

// A command's own refusal of its input (a size it will not draw, ...): the
// message goes to the innermost open scope unless an earlier message is
// already there, so a Python builder raises ValueError with it. Without a
// scope nothing is kept and the command returns its fallback page.
void report_command_error(std::string message);

// A command that draws nothing, for a reason its family's usual message would
// not name (the first report wins; an empty reason leaves the usual one): a
// Python builder raises ValueError with it, whatever page came out (a frame
// without marks included). Without a scope nothing is kept.
void report_nothing_to_draw(std::string reason = {});

// "a line needs at least two points; `labels` and `values` give 1".
std::string too_few_message(std::string_view mark, std::string_view needs, size_t given, std::string_view from);

// Reports nothing to draw when `values` holds numbers but none is finite:
// "a histogram needs at least one finite number; all 3 `values` are missing".
void report_all_missing(std::span<const double> values, std::string_view mark, std::string_view from);

// Reports nothing to draw when a value a chart cannot show below 0 is given
// (a funnel's stage, a share of a pie, a treemap's tile), naming the first
// four by label: "a funnel needs stage values of 0 or more; 1 of the 4
// `values` are below 0: South -2", `needs` being the part before the ";".
void report_below_zero(std::span<const std::string> labels, std::span<const double> values, std::string_view needs,
                       std::string_view from = "`values`");

// "values[1] is NaN: chart values must be finite numbers": `place` names the
// argument (and position), `what` the value found there.
std::string not_finite_message(std::string_view place, std::string_view what);
// The words a refusal calls a value that is no number by: "NaN", "inf" or
// "-inf" for a float, "missing (None)" for a marker of a missing value
// ("missing (NA)", "missing (null)", "missing (masked)", "missing (NaT)"),
// whichever door it came through.
std::string_view non_finite_word(double v);
std::string missing_word(std::string_view marker);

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
