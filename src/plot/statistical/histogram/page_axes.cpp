/*
 * Works out where bin edges and counts fall in pixels and writes the edge texts. A request
 * proposes the design's ticks, `value_axis` keeps or replaces them, and `place_edges` turns the
 * answer into the origin and slot that position the edges. The tick writers must therefore be
 * given the same edges and extent the axis was built with. A sample of one value first gets wider
 * bins, so that there is a range to draw.
 */
#include "plot/statistical/histogram/page_axes.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/text_extent.hpp"

namespace zq::plot {

namespace {

// Only values that are all one are one value to the axis (as the value
// axes take them): any two that differ get bins and an axis between them.
bool one_value(ValueRange r) { return !(r.max > r.min); }

// Rounds up, so 20 bins at a share of 0.125 give ceil(2.5) = 3. The floor of 1 matters without
// bins: callers divide by the step and advance loops by it.
size_t every_nth(size_t n, double share) {
  return std::max<size_t>(1, static_cast<size_t>(std::ceil(static_cast<double>(n) * share)));
}

// Clamps before the cast, since a larger size_t would not fit an int32_t.
int32_t count_i32(size_t n) { return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)); }

// The design's texts over n bins: every edge in two decimals (a lone "0.00"
// without bins, as the design draws it).
ValueAxisRequest design_request(DataRange range, size_t n) {
  ValueAxisRequest q;
  if (n >= 1 && !range.empty()) {
    q.data = range;
    q.proposal = {range.lo, range.hi - range.lo, count_i32(n), push_fixed2};
  } else {
    q.proposal = {0.0, 1.0, 1, push_fixed2};
  }
  q.target_count = 6;
  q.suffix_from_1e4 = true;
  return q;
}

// Where the edges stand: the design's slots, or their values on the axis.
void place_edges(HistogramEdgeAxis& e, std::span<const double> edges, int32_t extent) {
  const size_t n = edges.empty() ? 0 : edges.size() - 1;
  // Edges out of order do not rise along a value axis, so sorted bars keep equal slots even when
  // the axis gave up the design's texts.
  e.design = e.axis.kept || !e.in_order;
  if (e.design || n == 0) {
    e.slot = extent / static_cast<double>(n);
    return;
  }
  // The edges are in order here, so the first and last are the extremes. On an axis from 0 with
  // span 10 over 500 px, three bins from 2 to 8 get origin 100 and slot 6 / 3 / 10 * 500 = 100,
  // which puts the last edge at 400.
  const double lo = edges.front(), hi = edges.back();
  e.origin = e.axis.fraction(lo) * extent;
  const double width = hi - lo;
  // A width or span that overflowed to infinity cannot be divided into slots; the distance is then
  // taken between the two fractions instead.
  e.slot = std::isfinite(width) && std::isfinite(e.axis.span)
               ? width / static_cast<double>(n) / e.axis.span * extent
               : (e.axis.fraction(hi) - e.axis.fraction(lo)) / static_cast<double>(n) * extent;
}

// `look` with its leading space (TextLook::spaced).
void open_tick(MarkWriter& w, int32_t x, int32_t y, std::string_view anchor, std::string_view look,
               std::string_view cls) {
  // In one piece while the given texts are short (they always are here).
  const size_t room = 100 + anchor.size() + look.size() + cls.size();
  // The fixed markup and two int32_t coordinates take at most 62 bytes, within the 100 counted in
  // `room`. Longer texts take the piecewise path below, which writes the same element.
  if (room <= MarkWriter::kElementRoom) {
    char* p = w.begin(room);
    p = put_lit(p, "<text x=\"");
    p = put_int(p, x);
    p = put_lit(p, "\" y=\"");
    p = put_int(p, y);
    p = put_lit(p, "\" text-anchor=\"");
    p = put_text(p, anchor);
    *p++ = '"';
    p = put_text(p, look);
    p = put_lit(p, " class=\"");
    p = put_text(p, cls);
    w.end(put_lit(p, "\">"));
    return;
  }
  w.lit("<text x=\"").i32(x).lit("\" y=\"").i32(y).lit("\" text-anchor=\"");
  put_raw_text(w, anchor);
  w.lit("\"");
  put_raw_text(w, look);
  w.lit(" class=\"");
  put_raw_text(w, cls);
  w.lit("\">");
}

}  // namespace

std::vector<double> histogram_display_edges(ValueRange range, uint64_t n) {
  if (!one_value(range)) return histogram_edges(range, n);
  // Halving before adding keeps the middle finite for values near the largest double.
  const double mid = range.min / 2 + range.max / 2;
  const double reach = mid == 0.0 ? 1.0 : std::fabs(mid) * 0.2;
  const double w = nice_step(reach / static_cast<double>(n));
  // For the value 5 and n = 5 the reach is 1 and w is 0.2, so lo is 5 - 2.5 * 0.2 = 4.5 and the
  // value is centred in the bin from 4.9 to 5.1. An even n has one more bin below the value than
  // above it.
  const double lo = mid - (static_cast<double>(n / 2) + 0.5) * w;
  return histogram_edges({lo, lo + static_cast<double>(n) * w}, n);
}

HistogramBins histogram_page_bins(std::span<const double> values, uint64_t bins) {
  HistogramBins b = histogram_bin_counts(values, bins);
  if (b.empty()) return b;
  const ValueRange r = histogram_value_range(values);
  if (!one_value(r)) return b;
  // Keeps the bin count of the first pass but counts again, because the edges have changed.
  return histogram_count_in_edges(values, histogram_display_edges(r, b.size()));
}

HistogramEdgeAxis histogram_edge_axis_below(std::span<const double> tick_edges, bool in_order, int32_t left,
                                            int32_t extent, int32_t picture) {
  HistogramEdgeAxis e;
  e.in_order = in_order;
  const size_t n = tick_edges.empty() ? 0 : tick_edges.size() - 1;
  e.step = every_nth(n, 0.125);
  // Taken over the whole list and not from its two ends, which are not the extremes when the bars
  // are sorted.
  const DataRange range = finite_range(tick_edges);
  ValueAxisRequest q = design_request(range, n);
  if (n >= 1) {
    const double slot = extent / static_cast<double>(n);
    // The last edge that carries a text: with 20 bins and step 3 this is edge 18, not edge 20.
    const size_t last = n / e.step * e.step;
    const double last_x = left + static_cast<double>(sat_i32(static_cast<double>(last) * slot));
    // Centred texts: half of each on either side of its edge, the texts
    // drawn step slots apart.
    q.label_room = 2 * std::min(static_cast<double>(left), picture - last_x);
    // The proposal has n steps while the texts stand `step` slots apart, so the length is scaled
    // up until an n-th of it is the real gap: slots of 35 px and step 3 give 105 px.
    q.extent_px = slot * static_cast<double>(e.step) * static_cast<double>(n);
  }
  if (!in_order) q.target_count = count_i32(std::min<size_t>(4 * n, 4096));  // a form fine enough for every edge
  e.axis = value_axis(q);
  place_edges(e, tick_edges, extent);
  return e;
}

HistogramEdgeAxis histogram_edge_axis_left(std::span<const double> edges, int32_t extent, double room) {
  HistogramEdgeAxis e;
  const size_t n = edges.empty() ? 0 : edges.size() - 1;
  e.step = every_nth(n, 0.1);
  ValueAxisRequest q = design_request(finite_range(edges), n);
  q.label_room = room;
  // `in_order` keeps its default of true, so on this side the design's places are used exactly
  // when the axis kept the design's texts.
  e.axis = value_axis(q);
  place_edges(e, edges, extent);
  return e;
}

void histogram_write_x_edge_ticks(MarkWriter& w, const HistogramEdgeAxis& e, std::span<const double> tick_edges,
                                  int32_t left, int32_t extent, int32_t picture, int32_t y, const TextRole& role) {
  if (tick_edges.empty()) return;
  const TextLook look(role);
  const std::string_view attrs = look.spaced();
  if (e.design) {
    for (size_t j = 0; j < tick_edges.size(); j += e.step) {
      open_tick(w, e.at(j, left), y, "middle", attrs, "zq-xt");
      // Design places do not imply design texts: sorted bars whose two-decimal texts were given up
      // also come through here.
      if (e.axis.kept) w.fixed2(tick_edges[j]);
      else e.axis.write_label(w.out(), tick_edges[j]);
      w.lit("</text>");
    }
    return;
  }
  std::string text;
  for (const AxisTick& t : e.axis.ticks) {
    const int32_t x = sat_sum(int64_t{left} + sat_i32(t.fraction * extent));
    text.clear();
    e.axis.write_label(text, t.value);
    // The anchor depends on the finished text, so the label is built before its element is opened.
    // A `picture` of 0 or less leaves the text centred.
    open_tick(w, x, y, picture > 0 ? centred_anchor(x, text, 9, picture) : "middle", attrs, "zq-xt");
    w.text(text).lit("</text>");
  }
}

void histogram_write_y_edge_ticks(MarkWriter& w, const HistogramEdgeAxis& e, std::span<const double> edges,
                                  int32_t top, int32_t extent, int32_t x) {
  if (edges.empty()) return;
  const TextLook look(style_record().tick);
  const std::string_view attrs = look.spaced();
  if (e.design) {
    for (size_t k = 0; k < edges.size(); k += e.step) {
      // The 4 px lower the baseline, so that the text reads level with the edge instead of
      // standing on it.
      open_tick(w, x, sat_sum(int64_t{e.at(k, top)} + 4), "end", attrs, "zq-yt");
      w.fixed2(edges[k]).lit("</text>");
    }
    return;
  }
  for (const AxisTick& t : e.axis.ticks) {
    open_tick(w, x, sat_sum(int64_t{top} + sat_i32(t.fraction * extent) + 4), "end", attrs, "zq-yt");
    e.axis.write_label(w.out(), t.value);
    w.lit("</text>");
  }
}

ValueAxis histogram_count_axis(double largest, double label_room) {
  ValueAxisRequest q;
  q.data.include(0.0);
  q.data.include(largest);
  q.baseline = true;
  q.integers = true;
  q.suffix_from_1e4 = true;
  // A largest count of 20 gives five steps of 4, while 12 would give steps of 2.4, which are not
  // whole. The floor of 1 keeps the span above zero when the largest count is 0.
  q.proposal = {0.0, std::max(largest, 1.0), 5, push_count_tick_label};
  q.label_room = label_room;
  return value_axis(q);
}

}  // namespace zq::plot
