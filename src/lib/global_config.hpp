// The process-wide chart settings applied to every page the plot module
// finishes, and the seven theme presets.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/page_text.hpp"

namespace zq::lib {

// A text (or list, or number) setting with a lock of its own, held only
// while the value is copied in or out.
template <class T>
class Guarded {
 public:
  std::optional<T> get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_;
  }
  void set(std::optional<T> v) {
    std::lock_guard<std::mutex> lock(mutex_);
    value_ = std::move(v);
  }
  template <class F>
  void with(F&& f) const {
    std::lock_guard<std::mutex> lock(mutex_);
    f(value_);
  }

 private:
  mutable std::mutex mutex_;
  std::optional<T> value_;
};

constexpr int32_t kTextAngleUnset = std::numeric_limits<int32_t>::min();

// Every setting, in order: VALUE(type, name, value at load) for the
// integers and flags, GUARDED(type, name) for the texts, lists and numbers
// that may be absent (each behind a lock of its own in the global record).
#define ZQ_CHART_SETTINGS(VALUE, GUARDED)               \
  GUARDED(std::string, font)                            \
  VALUE(int32_t, font_size, 0)                          \
  VALUE(int32_t, title_size, 0)                         \
  VALUE(int32_t, border_radius, 0)                      \
  GUARDED(double, opacity)                              \
  VALUE(bool, responsive, false)                        \
  VALUE(bool, animation, false)                         \
  VALUE(int32_t, animation_duration, 300)               \
  VALUE(bool, crosshair, false)                         \
  VALUE(bool, zoom, false)                              \
  VALUE(int32_t, margin, 0)                             \
  VALUE(bool, export_button, false)                     \
  GUARDED(std::vector<uint32_t>, palette)               \
  GUARDED(std::string, background)                      \
  VALUE(bool, gridlines, false)                         \
  GUARDED(std::string, text_auto)                       \
  GUARDED(std::string, text_position)                   \
  VALUE(int32_t, text_angle, kTextAngleUnset)           \
  VALUE(int32_t, text_font_size, 0)                     \
  GUARDED(std::string, text_font_color)                 \
  VALUE(int32_t, uniform_text_min_size, 0)              \
  GUARDED(std::string, uniform_text_mode)               \
  GUARDED(std::string, bar_corner_radius)

// The settings as plain values, read once: what a page finished under them
// shows, kept with a chart a builder made so that its page can be drawn
// again under the same settings.
struct ChartSettings {
#define ZQ_VALUE(type, name, initial) type name = initial;
#define ZQ_GUARDED(type, name) std::optional<type> name;
  ZQ_CHART_SETTINGS(ZQ_VALUE, ZQ_GUARDED)
#undef ZQ_VALUE
#undef ZQ_GUARDED

  // Whether the settings ask for value labels (the value-label block).
  bool value_labels() const;
};

// Integers and flags rely on the interpreter lock that every caller holds.
struct GlobalChartConfig {
#define ZQ_VALUE(type, name, initial) type name = initial;
#define ZQ_GUARDED(type, name) Guarded<type> name;
  ZQ_CHART_SETTINGS(ZQ_VALUE, ZQ_GUARDED)
#undef ZQ_VALUE
#undef ZQ_GUARDED
  bool auto_display = true;

  // Every field but auto_display back to its value at load.
  void reset();
  // The settings now, each text copied under its own lock.
  ChartSettings snapshot() const;
  // Every field but auto_display set to `s`.
  void assign(const ChartSettings& s);
};

// For its lifetime the global settings are `s` (a chart's page drawn again
// under the settings it was built with, the commands reading them as they
// did then); the settings before come back at its end. Call with the
// interpreter lock held.
class SettingsScope {
 public:
  explicit SettingsScope(const ChartSettings& s);
  ~SettingsScope();
  SettingsScope(const SettingsScope&) = delete;
  SettingsScope& operator=(const SettingsScope&) = delete;

 private:
  ChartSettings saved_;
};

GlobalChartConfig& global_chart_config();

struct ThemePreset {
  std::string_view name;
  std::array<uint32_t, 10> palette;
  std::optional<std::string_view> background;
  bool gridlines;
};
std::span<const ThemePreset> theme_presets();
const ThemePreset* find_theme(std::string_view name);
// "Unknown theme '<name>'. Available: dark, light, ..."
std::string unknown_theme_message(std::string_view name);
void apply_theme(GlobalChartConfig& config, const ThemePreset& preset);
void reset_theme(GlobalChartConfig& config);

// Readers for the chart commands (plot).
std::optional<std::string> global_background_setting();
std::optional<std::vector<uint32_t>> global_palette_setting();
struct PlotStyle {
  std::optional<std::string> background;
  std::vector<uint32_t> palette;
  bool gridlines;
};
PlotStyle plot_style_defaults(std::optional<std::string_view> background, const std::vector<uint32_t>* palette,
                              bool gridlines);

// The page with the settings written in: background, one style block before
// "</head>" when any style setting is on, one script block before "</body>".
// The notebook display of the Python layer is not part of this step.
std::string apply_global_settings(std::string page, const GlobalChartConfig& config);
// The same on a page kept in pieces.
void apply_global_settings(html::PageText& page, const GlobalChartConfig& config);
// The same from settings read before. With `drawn`, what the settings' page
// scripts would draw at load (the value labels, the bars' corner radius) is
// drawn into the page instead; the scripts that answer the user stay.
std::string apply_chart_settings(std::string page, const ChartSettings& s, bool drawn);

// The settings step of every chart function (its notebook display follows
// once the Chart exists: `finished_chart`). Never fails; call with the
// interpreter lock held.
std::string apply_global_config(std::string page);

}  // namespace zq::lib
