// The frame every histogram page shares: canvas layout, page head and title,
// axes with their titles, the edge labels under the bars, number forms of
// bins and the page close. Each style file writes only its own marks.
#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "plot/statistical/common/orientation.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/histogram/binning.hpp"
#include "plot/statistical/histogram/options.hpp"
#include "plot/statistical/histogram/page_axes.hpp"

namespace zq::plot {

// Plot rectangle of a page: left and top edges, and what the right and
// bottom margins take off the chart size.
struct HistogramMargins {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

ChartCanvas histogram_canvas(const HistogramOptions& o, HistogramMargins m);
// Page id, page head, SVG root and the chart title over the plot's middle.
void histogram_open(ChartCanvas& c, const HistogramOptions& o, size_t reserve);
// Both axis lines and the two axis titles.
void histogram_axes_and_titles(ChartCanvas& c, const HistogramOptions& o);
// "</svg>" and the page tail with the given hover JSON.
std::string histogram_close(ChartCanvas& c, std::string_view hover_json);
// The caller's cards in their given order ("[]" without any).
std::string histogram_hover_json(const HistogramOptions& o);

// The bins of the values (histogram_page_bins), or none when there is
// nothing to draw (no values, an infinite value, only NaN).
std::optional<HistogramBins> histogram_binned(const HistogramOptions& o);
uint64_t histogram_largest_count(std::span<const uint64_t> counts);

// Bar width: int(slot) - max(gap, 0), at least 1.
int32_t histogram_bar_width(double slot, int32_t gap);
// Counts are written as 32-bit integers and saturate.
int32_t histogram_count_i32(uint64_t count);
int32_t histogram_bar_length(int32_t extent, double count, double top);

// "lo–hi" in two decimals.
char* put_bin_range(char* p, double lo, double hi);
// Whether two decimals write a bin's two ends alike (1 and 1 + 2^-51): its
// cards then write each end in full, the shortest text that reads back.
bool bin_ends_read_alike(double lo, double hi);
// One end of a bin, in two decimals or (`full`) in full.
char* put_bin_end(char* p, double v, bool full);
// `<rect data-idx="i" data-series="0" data-lbl="lo–hi"`: a bar of the one-series styles.
char* put_bin_rect_start(char* p, size_t i, double lo, double hi);
// A bin's bar `length` px up the count axis from its zero end at `origin`,
// `thick` px across from `across`, standing or lying, in the one-series
// paint: the colour at the opacity text, rounded, with a white hairline.
char* put_bin_bar_box(char* p, Orientation o, int32_t origin, int32_t length, int32_t across, int32_t thick,
                      uint32_t colour, std::string_view opacity);
// A count in white inside its bar in `font` (the page's tick font), anchored
// "middle" or "end".
char* put_count_text(char* p, const FontRole& font, int32_t x, int32_t y, bool anchor_end, uint64_t count);
// The fill alpha as a fraction of 255, two decimals.
std::string histogram_opacity_text(uint8_t alpha);

// The edge axis under the plot of a style whose bars stand in bin order,
// and its texts in `role` (the page's tick role where none is given).
HistogramEdgeAxis histogram_edges_below(const ChartCanvas& c, std::span<const double> edges);
void histogram_write_edge_ticks_below(MarkWriter& w, const ChartCanvas& c, const HistogramEdgeAxis& axis,
                                      std::span<const double> edges, const TextRole& role);
void histogram_write_edge_ticks_below(MarkWriter& w, const ChartCanvas& c, const HistogramEdgeAxis& axis,
                                      std::span<const double> edges);

}  // namespace zq::plot
