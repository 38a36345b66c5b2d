/*
 * Carries messages from chart commands to whoever opened a diagnostics scope on the same thread,
 * and words those messages. A thread-local pointer names the innermost scope's record; the report
 * functions write to it if it is set and its slot is still free, and otherwise drop the message.
 */
#include "bindings/commands/charts/command_options.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/value_axis.hpp"

namespace zq::charts {

namespace {
// Null while no scope is open on this thread. The record belongs to the opener of the scope and
// must outlive it.
thread_local OptionsDiagnostics* current_diagnostics = nullptr;
}

All read_command_options(std::string_view options_json) {
  OptionsDiagnostics* diag = current_diagnostics;
  // Once an error is held, later texts are read without the record, which keeps the first message.
  if (!diag || diag->error) return chart_options_from_json(options_json);
  return chart_options_from_json(options_json, diag);
}

void report_command_error(std::string message) {
  OptionsDiagnostics* diag = current_diagnostics;
  if (diag && !diag->error) diag->error = std::move(message);
}

void report_nothing_to_draw(std::string reason) {
  OptionsDiagnostics* diag = current_diagnostics;
  // An empty reason fills the slot too, so a later, more specific one is dropped.
  if (diag && !diag->nothing_to_draw) diag->nothing_to_draw = std::move(reason);
}

std::string too_few_message(std::string_view mark, std::string_view needs, size_t given, std::string_view from) {
  std::string m(mark);
  m.append(" needs at least ").append(needs).append("; ").append(from);
  // The verb agrees with the sources named: "`values` gives 1", but "`labels` and `values` give
  // 1".
  m.append(from.find(" and ") == std::string_view::npos ? " gives " : " give ").append(std::to_string(given));
  return m;
}

void report_all_missing(std::span<const double> values, std::string_view mark, std::string_view from) {
  if (values.empty()) return;
  for (double v : values)
    if (std::isfinite(v)) return;
  std::string m(mark);
  m.append(" needs at least one finite number; all ").append(std::to_string(values.size())).append(" ");
  m.append(from).append(values.size() == 1 ? " is missing" : " are missing");
  report_nothing_to_draw(std::move(m));
}

void report_below_zero(std::span<const std::string> labels, std::span<const double> values, std::string_view needs,
                       std::string_view from) {
  // Only positions having both a label and a value are examined, and this is the total the message
  // quotes.
  const size_t n = std::min(labels.size(), values.size());
  size_t negative = 0;
  std::string named;
  for (size_t i = 0; i < n; ++i) {
    // The negated test also skips NaN, which compares false with everything.
    if (!(values[i] < 0.0)) continue;
    // Counting goes on after naming stops: six negatives among ten values give four names, an
    // ellipsis and "6 of the 10".
    if (++negative <= 4) {
      named.append(negative > 1 ? ", " : "");
      named.append(labels[i]);
      named.push_back(' ');
      plot::push_axis_number(named, values[i]);
    }
  }
  if (negative == 0) return;
  if (negative > 4) named.append(", \xE2\x80\xA6");
  report_nothing_to_draw(std::string(needs) + "; " + std::to_string(negative) + " of the " + std::to_string(n) + " " +
                         std::string(from) + " are below 0: " + named);
}

std::string not_finite_message(std::string_view place, std::string_view what) {
  std::string m(place);
  m.append(" is ").append(what).append(": chart values must be finite numbers");
  return m;
}

// NaN is tested first, since it would fail v > 0 and come out as "-inf". Meant for non-finite
// values: a finite one would get a word as well.
std::string_view non_finite_word(double v) { return std::isnan(v) ? "NaN" : v > 0 ? "inf" : "-inf"; }

std::string missing_word(std::string_view marker) { return "missing (" + std::string(marker) + ")"; }

CommandDiagnosticsScope::CommandDiagnosticsScope(OptionsDiagnostics& diag) : previous_(current_diagnostics) {
  current_diagnostics = &diag;
}

// Puts back the outer scope, so nested scopes must close in reverse order and on the thread that
// opened them.
CommandDiagnosticsScope::~CommandDiagnosticsScope() { current_diagnostics = previous_; }

}  // namespace zq::charts
