// Nine styles are the common renderer with a few fields of a copy changed.
// A preset only switches flags on, so a flag the caller set stays set.
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/heatmap/renderers.hpp"

namespace zq::plot {

namespace {

// Three states, since a plain bool could not tell "force off" from "leave the caller's choice";
// the other flags need only on or keep.
enum class Values : uint8_t { Keep, On, Off };

struct Preset {
  Values show_values = Values::Keep;
  bool annotate = false;
  bool categorical = false;
  bool log_scale = false;
  bool diverging = false;
  bool flat_cells = false;
  bool smooth = false;
  bool contour = false;
  int32_t value_min_cell = 0;       // 0: keep
  int32_t col_label_angle = 0;      // 0: keep
  // Applies only where the caller's bins is 0, which otherwise means continuous: under kBinned 0
  // becomes 5, while 8 stays 8.
  uint64_t bins_when_none = 0;      // 0: keep
  uint64_t levels_when_none = 0;    // 0: keep
  std::string_view scale_when_none = {};  // empty: keep
  bool palette_when_none = false;    // the default palette for an empty one
};

constexpr Preset kAnnotated{.show_values = Values::On, .annotate = true, .value_min_cell = 10};
constexpr Preset kCategorical{.categorical = true, .palette_when_none = true};
constexpr Preset kLog{.log_scale = true};
constexpr Preset kBinned{.bins_when_none = 5};
constexpr Preset kDiverging{.show_values = Values::On, .diverging = true, .value_min_cell = 22};
constexpr Preset kSmooth{.show_values = Values::Off, .flat_cells = true, .smooth = true};
// HeatmapOptions already starts contour_levels at 5, so levels_when_none acts only when a caller
// passes an explicit 0.
constexpr Preset kContour{.show_values = Values::Off, .flat_cells = true, .contour = true, .levels_when_none = 5};
// Same flags as kSmooth; what differs is the column label angle, which goes to 70 even over an
// angle the caller chose.
constexpr Preset kCalendar{.show_values = Values::Off, .flat_cells = true, .smooth = true, .col_label_angle = 70};
constexpr Preset kConfusion{.show_values = Values::On, .annotate = true, .flat_cells = true,
                            .scale_when_none = "blues"};

// Takes the record by value, so the edits below never reach the caller's; its spans and views
// still point at the caller's data, which must outlive the call.
std::string render_preset(HeatmapOptions o, const Preset& p) {
  if (p.show_values != Values::Keep) o.show_values = p.show_values == Values::On;
  o.annotate |= p.annotate;
  o.categorical |= p.categorical;
  o.log_scale |= p.log_scale;
  o.diverging |= p.diverging;
  o.flat_cells |= p.flat_cells;
  o.smooth |= p.smooth;
  o.contour |= p.contour;
  // As 0 means keep, a preset cannot set this field to zero.
  if (p.value_min_cell) o.value_min_cell = p.value_min_cell;
  if (p.col_label_angle) o.col_label_angle = p.col_label_angle;
  if (p.bins_when_none && o.bins == 0) o.bins = p.bins_when_none;
  if (p.levels_when_none && o.contour_levels == 0) o.contour_levels = p.levels_when_none;
  // A scale named by the caller wins: confusion with no colorscale gets "blues", with "viridis" it
  // keeps "viridis".
  if (!p.scale_when_none.empty() && o.colorscale.empty()) o.colorscale = p.scale_when_none;
  if (p.palette_when_none && o.palette.empty()) o.palette = kDefaultPalette;
  return heatmap_render_common(o);
}

}  // namespace

// The style table holds plain pointers to functions taking only the options, so each preset needs
// a named function that binds its constant.
std::string heatmap_render_annotated(const HeatmapOptions& o) { return render_preset(o, kAnnotated); }
std::string heatmap_render_categorical(const HeatmapOptions& o) { return render_preset(o, kCategorical); }
std::string heatmap_render_log(const HeatmapOptions& o) { return render_preset(o, kLog); }
std::string heatmap_render_binned(const HeatmapOptions& o) { return render_preset(o, kBinned); }
std::string heatmap_render_diverging(const HeatmapOptions& o) { return render_preset(o, kDiverging); }
std::string heatmap_render_smooth(const HeatmapOptions& o) { return render_preset(o, kSmooth); }
std::string heatmap_render_contour(const HeatmapOptions& o) { return render_preset(o, kContour); }
std::string heatmap_render_calendar(const HeatmapOptions& o) { return render_preset(o, kCalendar); }
std::string heatmap_render_confusion(const HeatmapOptions& o) { return render_preset(o, kConfusion); }

}  // namespace zq::plot
