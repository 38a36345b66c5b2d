/*
 * Holds the process-wide chart settings and writes them into finished HTML pages. One macro list
 * of settings is expanded to reset, copy out and write back the global record, so a setting added
 * to the list takes part in all three. Background, style rules and scripts reach a page through
 * apply_settings, which reads only the plain copy it is given. Palette and grid lines are not
 * written there: plot_style_defaults reads them from the global record while a chart is being
 * built. Redrawing a chart under older settings therefore needs a SettingsScope around the build
 * as well as the copy passed to apply_chart_settings.
 */
#include "lib/global_config.hpp"

#include "core/text/number_text.hpp"
#include "html/escape.hpp"
#include "html/page.hpp"
#include "html/page_text.hpp"
#include "lib/chart_blocks.hpp"
#include "lib/chart_page.hpp"
#include "lib/page_scripts.hpp"
#include "lib/script_text.hpp"
#include "plot/chart_methods/corner_radius.hpp"
#include "plot/chart_methods/value_labels.hpp"

#include <type_traits>

namespace zq::lib {

void GlobalChartConfig::reset() {
// The initial values come from the same list as the member defaults, so a reset cannot drift from
// the state at load.
#define ZQ_VALUE(type, name, initial) name = initial;
#define ZQ_GUARDED(type, name) name.set(std::nullopt);
  ZQ_CHART_SETTINGS(ZQ_VALUE, ZQ_GUARDED)
#undef ZQ_VALUE
#undef ZQ_GUARDED
}

ChartSettings GlobalChartConfig::snapshot() const {
  ChartSettings s;
#define ZQ_VALUE(type, name, initial) s.name = name;
// The locks are taken one after another, not together. The copy is consistent as a whole only
// because callers hold the interpreter lock.
#define ZQ_GUARDED(type, name) s.name = name.get();
  ZQ_CHART_SETTINGS(ZQ_VALUE, ZQ_GUARDED)
#undef ZQ_VALUE
#undef ZQ_GUARDED
  return s;
}

void GlobalChartConfig::assign(const ChartSettings& s) {
#define ZQ_VALUE(type, name, initial) name = s.name;
#define ZQ_GUARDED(type, name) name.set(s.name);
  ZQ_CHART_SETTINGS(ZQ_VALUE, ZQ_GUARDED)
#undef ZQ_VALUE
#undef ZQ_GUARDED
}

// An angle of 0 counts as set, since unset is the smallest int32. The uniform text settings alone
// do not ask for labels: a minimum size of 8 with nothing else set gives false.
bool ChartSettings::value_labels() const {
  return text_auto || text_position || text_angle != kTextAngleUnset || text_font_size > 0 || text_font_color;
}

// The old settings are saved in the initializer, before the body overwrites them. Nested scopes
// unwind in reverse order, each restoring what it found.
SettingsScope::SettingsScope(const ChartSettings& s) : saved_(global_chart_config().snapshot()) {
  global_chart_config().assign(s);
}
// Writes back the whole saved copy, so a setting changed inside the scope is lost here.
SettingsScope::~SettingsScope() { global_chart_config().assign(saved_); }

GlobalChartConfig& global_chart_config() {
  // Built on the first call, which C++ guarantees happens once even with several threads.
  static GlobalChartConfig config;
  return config;
}

namespace {

// Each palette needs all ten colours: a shorter list would compile and fill the rest with 0, which
// is black. Row order is also the order of names in the unknown-theme message.
constexpr ThemePreset kPresets[] = {
    {"dark",
     {0x818cf8, 0xfb7185, 0x34d399, 0xfbbf24, 0xa78bfa, 0x22d3ee, 0xf472b6, 0xa3e635, 0xf87171, 0x2dd4bf},
     "#0f172a",
     true},
    {"light",
     {0x6366f1, 0xf43f5e, 0x10b981, 0xf59e0b, 0x8b5cf6, 0x06b6d4, 0xec4899, 0x84cc16, 0xef4444, 0x14b8a6},
     std::nullopt,
     false},
    {"scientific",
     {0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd, 0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf},
     "#fafafa",
     true},
    {"apple",
     {0x0a84ff, 0x30d158, 0xff453a, 0xffd60a, 0xbf5af2, 0x64d2ff, 0xff9f0a, 0xff375f, 0xac8e68, 0x63e6e2},
     "#000000",
     false},
    {"notion",
     {0x529cca, 0xd08b65, 0x6c9b7d, 0xcb7c7a, 0x9a6dd7, 0x868686, 0xccaa55, 0x75b5aa, 0xd477a8, 0x507aa6},
     "#191919",
     false},
    {"minimal",
     {0x374151, 0x6b7280, 0x9ca3af, 0xd1d5db, 0x111827, 0x4b5563, 0x1f2937, 0xe5e7eb, 0x030712, 0x6b7280},
     std::nullopt,
     false},
    {"neon",
     {0x00ff87, 0xff006e, 0x00b4d8, 0xffbe0b, 0xe500a4, 0x8338ec, 0x3a86ff, 0xfb5607, 0xff006e, 0x06d6a0},
     "#0a0a0a",
     false},
};

void append_entry(std::string& s, std::string_view key, const std::optional<std::string>& text) {
  if (!text) return;
  s.append(key);
  html::append_js_string_literal(s, *text);
  s += ',';
}

}  // namespace

std::span<const ThemePreset> theme_presets() { return kPresets; }

// The match is exact and case-sensitive, so "Dark" gives null. The pointer refers to the static
// table and needs no freeing.
const ThemePreset* find_theme(std::string_view name) {
  for (const ThemePreset& p : kPresets)
    if (p.name == name) return &p;
  return nullptr;
}

std::string unknown_theme_message(std::string_view name) {
  std::string s = "Unknown theme '";
  s.append(name);
  s += "'. Available: ";
  for (size_t i = 0; i < std::size(kPresets); ++i) {
    if (i > 0) s += ", ";
    s.append(kPresets[i].name);
  }
  return s;
}

void apply_theme(GlobalChartConfig& config, const ThemePreset& preset) {
  // Set even when the preset has no background, so that "light" after "dark" clears "#0f172a"
  // instead of keeping it.
  config.background.set(preset.background ? std::optional<std::string>(std::string(*preset.background))
                                          : std::nullopt);
  config.palette.set(std::vector<uint32_t>(preset.palette.begin(), preset.palette.end()));
  config.gridlines = preset.gridlines;
}

// Goes back to the values at load, not to those in force before a theme was applied.
void reset_theme(GlobalChartConfig& config) {
  config.background.set(std::nullopt);
  config.palette.set(std::nullopt);
  config.gridlines = false;
}

std::optional<std::string> global_background_setting() { return global_chart_config().background.get(); }

std::optional<std::vector<uint32_t>> global_palette_setting() { return global_chart_config().palette.get(); }

PlotStyle plot_style_defaults(std::optional<std::string_view> background, const std::vector<uint32_t>* palette,
                              bool gridlines) {
  PlotStyle style;
  style.background = background ? std::optional<std::string>(std::string(*background)) : global_background_setting();
  // An empty palette counts as not given. If the global one is unset too, the style's palette
  // stays empty.
  if (palette != nullptr && !palette->empty()) {
    style.palette = *palette;
  } else if (auto p = global_palette_setting()) {
    style.palette = std::move(*p);
  }
  // Either side can turn grid lines on, so passing false does not override a global true.
  style.gridlines = gridlines || global_chart_config().gridlines;
  return style;
}

namespace {

// The value-label settings the settings ask for, as the page script reads them.
plot::ValueLabelSettings value_label_settings(const ChartSettings& c) {
  plot::ValueLabelSettings v;
  v.format = c.text_auto;
  v.position = c.text_position.value_or("");
  if (c.text_angle != kTextAngleUnset) v.angle = c.text_angle;
  v.font_size = c.text_font_size > 0 ? c.text_font_size : 0;
  v.color = c.text_font_color.value_or("");
  v.uniform_min = c.uniform_text_min_size > 0 ? c.uniform_text_min_size : 0;
  v.uniform_mode = c.uniform_text_mode.value_or("");
  return v;
}

// One body for a page in one text and a page kept in pieces; `drawn` only
// for a page in one text.
template <class Page>
void apply_settings(Page& page, const ChartSettings& c, bool drawn) {
  if (c.background) {
    const std::string_view colour = *c.background;
    if constexpr (std::is_same_v<Page, std::string>) page = html::page_set_background(std::move(page), colour);
    else html::page_set_background(page, colour);
  }

  std::string css;
  if (c.font) css += font_css(*c.font);
  if (c.font_size > 0) css += "svg text{font-size:" + std::to_string(c.font_size) + "px!important}";
  if (c.title_size > 0) css += ".zq-ttl{font-size:" + std::to_string(c.title_size) + "px!important}";
  if (c.border_radius > 0)
    css += ".chart-container,.c3w{border-radius:" + std::to_string(c.border_radius) + "px!important;overflow:hidden}";
  // An opacity of 1.0 or more writes no rule; 0.5 writes one.
  if (c.opacity && *c.opacity < 1.0)
    css += "svg rect[data-idx],svg circle[data-idx],svg path.zq-area{opacity:" + text::plain_decimal(*c.opacity) +
           "!important}";
  if (c.responsive) css += kResponsiveCss;
  if (c.margin > 0) css += ".chart-container,.c3w{padding:" + std::to_string(c.margin) + "px}";
  if (c.animation) css += animate_css(c.animation_duration);

  std::string js;
  if (c.animation) js.append(scripts::kEntryAnimation);
  if (c.crosshair) js.append(scripts::kCrosshair).append(";");
  if (c.zoom) js.append(scripts::kZoom).append(";");
  if (c.export_button) js.append(scripts::kExportButton).append(";");
  // Skipped for a drawn page, whose labels are put in as markup below; with both, they would
  // appear twice.
  if (c.value_labels() && !drawn) {
    js += "window.__zq_text__={";
    append_entry(js, "format:", c.text_auto);
    append_entry(js, "position:", c.text_position);
    if (c.text_angle != kTextAngleUnset) js += "angle:" + std::to_string(c.text_angle) + ",";
    if (c.text_font_size > 0) js += "font_size:" + std::to_string(c.text_font_size) + ",";
    append_entry(js, "color:", c.text_font_color);
    if (c.uniform_text_min_size > 0) js += "uniform_min:" + std::to_string(c.uniform_text_min_size) + ",";
    append_entry(js, "uniform_mode:", c.uniform_text_mode);
    js += "};";
    js.append(scripts::kValueLabels).append(";");
  }
  // The radius enters the page state also where it is drawn: a later
  // re-layout keeps a share of each bar's side.
  if (c.bar_corner_radius) {
    js += "window.__zq_bar_r__=" + radius_value(*c.bar_corner_radius) + ";";
    js.append(scripts::kCornerRadius).append(";");
  }
  // Added whatever the settings, so every page gets a script block, while the style block is left
  // out when empty.
  js.append(scripts::kTickClassifier).append(";");

  // The drawing functions work on one string, so this branch is not compiled for a page in pieces.
  // It runs before the style and script blocks are inserted.
  if constexpr (std::is_same_v<Page, std::string>) {
    if (drawn && c.value_labels()) page = plot::draw_value_labels(page, value_label_settings(c));
    if (drawn && c.bar_corner_radius) page = plot::draw_corner_radius(page, radius_text(*c.bar_corner_radius));
  }

  // The blocks go in where the page's own text is, without a copy of the
  // page: the first "</head>" and "</body>" become the block and the tag.
  if (!css.empty()) {
    css.insert(0, "<style>");
    css += "</style></head>";
    html::replace_first(page, "</head>", css);
  }
  js.insert(0, "<script>");
  js += "</script></body>";
  html::replace_first(page, "</body>", js);
}

}  // namespace

std::string apply_global_settings(std::string page, const GlobalChartConfig& c) {
  apply_settings(page, c.snapshot(), false);
  return page;
}

void apply_global_settings(html::PageText& page, const GlobalChartConfig& c) { apply_settings(page, c.snapshot(), false); }

std::string apply_chart_settings(std::string page, const ChartSettings& s, bool drawn) {
  apply_settings(page, s, drawn);
  return page;
}

}  // namespace zq::lib
