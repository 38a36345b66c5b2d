// What every violin style shares: the page frame (groups in display order,
// value axis, canvas, title, ticks, axes, legend, titles, hover data, tail),
// the per-group loop with its density curve, and the mark writers.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/orientation.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/violin/options.hpp"
#include "plot/statistical/violin/stats.hpp"

namespace zq::plot {

inline constexpr int32_t kViolinPlotLeft = 62;
inline constexpr int32_t kViolinPlotTop = 46;

// Which way the value axis runs: up the left edge, or along the bottom.
enum class ViolinAxis : uint8_t { Vertical, Horizontal };
// What the category labels name: each group, or the groups two by two ("a | b").
enum class ViolinLabels : uint8_t { PerGroup, Pairs };

// Where values stand along the value axis: (v - lo) / span, in halves
// where the span overflows (values near +-1.8e308).
struct ViolinScale {
  double lo = 0.0;
  double span = 1.0;
  double hi = 1.0;
  double share(double v) const { return std::isfinite(span) ? (v - lo) / span : scaled_fraction(v, lo, hi); }
};

struct ViolinPage {
  ChartCanvas canvas;
  ViolinAxis axis = ViolinAxis::Vertical;
  std::vector<ViolinGroupSummary> groups;  // display order
  std::vector<size_t> source;              // first-appearance index of group i
  double lo = 0.0;    // bottom of the value axis
  double span = 1.0;  // its extent, at least 1e-9 (infinite where hi - lo overflows)
  double hi = 1.0;    // its top
  int32_t margin = 20;
  // The design's ticks (the range extended by 8 %, at least 0.08, in five
  // steps) while they tell the truth: values then read in two decimals.
  bool design_axis = true;
  std::vector<std::string> labels;  // the category labels, in drawing order
  LabelFit label_fit;
  // The category labels' look, made with the page: the axis title's font
  // in its dark ink.
  TextLook label_look{style_record().axis_title.font, style_record().axis_title.ink.dark};
  ViolinScale scale() const { return {lo, span, hi}; }
};

// Grouping, order, value range, page id, head, SVG root, title, value ticks
// and axes. The value axis is the design's while it tells the truth, else
// the shared general axis over the data with 8 % of air (the left margin
// widened for its texts); the category labels are fitted to their bands
// (the margin under or left of the plot grown for them where they need
// it). Empty when no group exists (no page id is taken).
std::optional<ViolinPage> violin_page_begin(const ViolinOptions& options, ViolinAxis axis,
                                            ViolinLabels labels = ViolinLabels::PerGroup);
// Legend (in `colours`, empty: the palette), axis titles, hover data, tail.
std::string violin_page_finish(ViolinPage& page, const ViolinOptions& options, std::span<const uint32_t> colours);

// Equal bands along an extent starting at `start`.
struct ViolinBands {
  int32_t start = 0;
  double band = 0.0;
  int32_t centre(size_t i) const;
  int32_t half(double factor) const { return sat_i32(factor * band); }
};
ViolinBands violin_bands(int32_t start, int32_t extent, size_t count);

// Pixel row (upright) or column (lying) of a value on the page's axis.
int32_t violin_value_y(const ViolinPage& page, double v);
int32_t violin_value_x(const ViolinPage& page, double v);

// The stretch of the value axis that a density curve covers, as fractions
// of the axis from its low end: the whole axis, or a group's own window.
struct ViolinExtent {
  double from = 0.0;
  double to = 1.0;
  double widest = 0.0;  // px a side at most, 0 for no limit
  bool whole() const { return from == 0.0 && to == 1.0; }
  int32_t half_width(int32_t w) const { return widest > 0.0 && w > widest ? static_cast<int32_t>(widest) : w; }
  // The fraction of the axis at curve point k of n (k / (n - 1) on the whole axis).
  double at(size_t k, size_t n) const;
};

// One group's density on the page's grid and the maximum it is scaled by. A
// group whose samples are all one value (a single sample included), or whose
// density the grid cannot see, would draw a bare line along the whole axis:
// its curve is then a small bell of its own around its samples, reaching
// 12 px beyond them and at most 12 px to each side.
struct ViolinDensity {
  std::vector<double> curve;
  double max = 1e-12;
  ViolinExtent extent;
};
ViolinDensity violin_density_of(const ViolinPage& page, const ViolinGroupSummary& g, const ViolinOptions& o);
// Every group's density, in display order (computed on the pool).
std::vector<ViolinDensity> violin_densities_of(const ViolinPage& page, const ViolinOptions& o);

// A data-kv pair: two decimals, or the shared value text when `exact`.
struct HoverPair {
  std::string_view key;
  double value = 0.0;
  bool exact = false;
};
// Median, Q1, Q3, Mean, N; exact off the design's axis.
std::array<HoverPair, 5> violin_hover_pairs(const ViolinPage& page, const ViolinGroupSummary& g);
// A value in hover data, in the value form on every axis (two decimals where they read as the value).
void violin_push_value(std::string& out, const ViolinPage& page, double v);

enum class ViolinSide : uint8_t { Both = 0, Left = 1, Right = 2 };

// A body stands across `centre` (an x upright, a y when the violins lie
// along a horizontal value axis) and is written once for both: its outline
// is placed along the value axis and across it, and the orientation turns it.
//
// `<path data-idx=.. data-lbl=..{data-kv-..} d="M .. Z"` left open for the
// caller's paint attributes.
void violin_write_body_open(ChartCanvas& c, int32_t centre, int32_t half_width, ViolinSide side,
                            std::span<const double> density, double max_density, int32_t index,
                            std::string_view label, std::span<const HoverPair> pairs, ViolinExtent extent = {},
                            Orientation o = kUpright);
// The d text of an outline (2n points, " Z" closed): the first side from the
// value axis' min end, the other back.
void violin_push_outline(std::string& out, const ChartCanvas& c, int32_t centre, int32_t half_width,
                         ViolinSide side, std::span<const double> density, double max_density,
                         ViolinExtent extent = {}, Orientation o = kUpright);
// The flat-filled body; nothing for an empty curve or a maximum <= 0.
void violin_write_body(ChartCanvas& c, int32_t centre, int32_t half_width, ViolinSide side,
                       std::span<const double> density, double max_density, uint32_t colour, double fill_opacity,
                       double stroke_width, int32_t index, std::string_view label,
                       std::span<const HoverPair> pairs, ViolinExtent extent = {}, Orientation o = kUpright);

void violin_write_inner_box(ChartCanvas& c, int32_t centre_x, int32_t half_width, const ViolinGroupSummary& g,
                            ViolinScale scale);
void violin_write_quartile_lines(ChartCanvas& c, int32_t centre_x, int32_t half_width, const ViolinGroupSummary& g,
                                 ViolinScale scale, uint32_t colour);
void violin_write_mean_marker(ChartCanvas& c, int32_t centre_x, int32_t half_width, const ViolinGroupSummary& g,
                              ViolinScale scale);
// One translucent dot per sample in input order, one xorshift step each.
void violin_write_jittered_points(ChartCanvas& c, int32_t centre_x, int32_t half_width, const ViolinGroupSummary& g,
                                  ViolinScale scale, uint32_t colour, double jitter_fraction,
                                  uint64_t& jitter_state);

// Category label i (of page.labels) as fitted: under the plot at x, or
// ending left of the plot on the row at y.
void violin_write_category_label(ViolinPage& page, size_t i, int32_t centre_x);
void violin_write_category_label_horizontal(ViolinPage& page, size_t i, int32_t centre_y);
void violin_write_legend_and_titles(ChartCanvas& c, std::span<const std::string> names,
                                    std::span<const uint32_t> colours, std::string_view x_title,
                                    std::string_view y_title, int32_t right_margin, int32_t legend_bottom);

// "<g data-series="{i}">" ... "</g>".
void violin_group_open(ChartCanvas& c, size_t i);
inline void violin_group_close(ChartCanvas& c) { c.out.append("</g>"); }

// The upright styles' loop: for each group its band centre, half width
// (0.42 of the band), colour and density, handed to `marks` inside the
// group's <g>; the marks write the label themselves. Styles that draw no
// density pass `with_density` false.
struct ViolinSlot {
  size_t index;
  int32_t cx;
  int32_t hw;
  uint32_t colour;
  const ViolinGroupSummary& group;
  const ViolinDensity& density;
  // How far the body reaches a side (less than hw for a small bell).
  int32_t body_hw() const { return density.extent.half_width(hw); }
};
template <class Marks>
void violin_for_each_slot(ViolinPage& page, const ViolinOptions& o, std::span<const uint32_t> colours,
                          Marks&& marks, bool with_density = true) {
  const ViolinBands bands = violin_bands(page.canvas.plot_left, page.canvas.plot_width, page.groups.size());
  const int32_t hw = bands.half(0.42);
  const std::vector<ViolinDensity> densities = with_density ? violin_densities_of(page, o)
                                                            : std::vector<ViolinDensity>(page.groups.size());
  for (size_t i = 0; i < page.groups.size(); ++i) {
    const ViolinGroupSummary& g = page.groups[i];
    violin_group_open(page.canvas, i);
    marks(ViolinSlot{i, bands.centre(i), hw, palette_colour(colours, i), g, densities[i]});
    violin_group_close(page.canvas);
  }
}

}  // namespace zq::plot
