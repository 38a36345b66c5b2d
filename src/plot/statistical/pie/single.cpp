/*
 * Draws the styles that consist of one pie. Each style starts from the shared settings of
 * single_pie, changes the hole, angles, pulls or centre text, and hands the result to draw_single,
 * which orders the slices, checks that something counts and writes the SVG. When a view order is
 * asked, draw_single first rearranges the slices and then calls itself once on the result. Layouts
 * and pulls are views, so the lists and texts behind them must live until draw_single returns.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/pie/core.hpp"
#include "plot/statistical/pie/renderers.hpp"

namespace zq::plot {

namespace {

// The values every single-pie style shares; each style changes a few.
struct SinglePie {
  PieLayout layout;
  // Indexed by the place a slice is drawn at, after sorting, not by its place in the options.
  std::span<const double> pulls;
};

// A title takes the top 30 units: a height of 440 leaves the pie a frame of 410.
SinglePie single_pie(const PieOptions& o) {
  SinglePie p;
  const double top = o.title.empty() ? 0.0 : 30.0;
  p.layout.pattern = o.pattern;
  p.layout.center_text = o.center_text;
  p.layout.center_subtext = o.center_subtext;
  p.layout.frame_top = top;
  p.layout.frame_width = o.width;
  p.layout.frame_height = o.height - top;
  p.layout.inner_ratio = o.inner_radius_ratio;
  p.pulls = o.pull;
  return p;
}

bool asks_an_order(std::string_view word) { return !word.empty() && word != "none"; }

// The slices in the order Chart.sort_by asked, each with the colour and the
// pull of the place it was drawn at under the options' own order: the pie
// the user saw, its slices moved round.
struct ViewOrderedSlices {
  SortedLabelsValues slices;
  // For each slice in the asked order, the place it had under sort_order; it serves both as
  // palette place and as index into the pulls.
  std::vector<size_t> places;
  std::vector<double> pulls;

  ViewOrderedSlices(const PieOptions& o, std::span<const double> drawn_pulls) {
    const size_t n = std::min(o.labels.size(), o.values.size());
    const std::span<const std::string> labels = o.labels.first(n);
    const std::span<const double> values = o.values.first(n);
    std::vector<size_t> drawn_at(n);
    const std::vector<size_t> built = sort_order_permutation(n, values, labels, o.sort_order);
    // Turns the permutation round, from place to slice into slice to place. If built is [2,0,1],
    // drawn_at is [1,2,0]; with asked [1,2,0] the places become [2,0,1].
    for (size_t k = 0; k < n; ++k) drawn_at[built[k]] = k;
    const std::vector<size_t> asked = sort_order_permutation(n, values, labels, o.view_order);
    slices = {gather_strings_by_index(asked, labels), gather_f64_by_index(asked, values)};
    places.reserve(n);
    for (size_t g : asked) places.push_back(drawn_at[g]);
    if (!drawn_pulls.empty()) {
      pulls.reserve(n);
      // A pull list may be shorter than the slices; those past its end stay unpulled.
      for (size_t place : places) pulls.push_back(place < drawn_pulls.size() ? drawn_pulls[place] : 0.0);
    }
  }
};

std::string draw_single(const PieOptions& o, const SinglePie& p) {
  // pie_page_around chooses between the two orders by the same test; change both together, or the
  // cards will belong to other slices.
  if (asks_an_order(o.view_order)) {
    const ViewOrderedSlices in_order(o, p.pulls);
    PieOptions drawn = o;
    drawn.labels = in_order.slices.labels;
    drawn.values = in_order.slices.values;
    // The slices already stand in their final order. Clearing both words keeps them there and
    // stops the recursion after one step.
    drawn.sort_order = "none";
    drawn.view_order = {};
    SinglePie moved = p;
    moved.pulls = in_order.pulls;
    moved.layout.colour_places = in_order.places;
    // Must return from inside this block: drawn and moved view lists that in_order owns.
    return draw_single(drawn, moved);
  }
  const SortedLabelsValues sorted = apply_sort_order(o.labels, o.values, o.sort_order);
  const size_t n = std::min(sorted.labels.size(), sorted.values.size());
  if (n == 0) return {};
  double total = 0.0;
  for (size_t i = 0; i < n; ++i) total += pie_counted_value(sorted.values[i]);
  // Values that are all zero, negative or non-finite give the empty text, not an SVG without
  // slices.
  if (!(total > 0.0)) return {};
  std::string out;
  // A slice with its label and legend entry takes about 600 bytes.
  out.reserve(n * 620 + 1024);
  svg_open(out, o.width, o.height);
  pie_write_title(out, o.width, o.title, o.page_background);
  pie_write_body(out, o, sorted.labels, sorted.values, p.pulls, p.layout);
  out.append("</svg>");
  return out;
}

// Zero, a negative ratio and NaN all take the fallback, so styles that use this always have a
// hole.
double hole_or(double ratio, double fallback) { return ratio > 0.0 ? ratio : fallback; }

}  // namespace

std::string pie_render_basic(const PieOptions& o) { return draw_single(o, single_pie(o)); }

std::string pie_render_donut(const PieOptions& o) {
  SinglePie p = single_pie(o);
  p.layout.inner_ratio = hole_or(o.inner_radius_ratio, 0.55);
  return draw_single(o, p);
}

std::string pie_render_exploded_body(const PieOptions& o, std::span<const double> pulls) {
  SinglePie p = single_pie(o);
  p.pulls = pulls;
  return draw_single(o, p);
}

std::string pie_render_exploded(const PieOptions& o) {
  // A given pull list replaces the default entirely, even when it holds only zeros.
  if (!o.pull.empty()) return pie_render_exploded_body(o, o.pull);
  // The largest given value (the first of equals) is pulled out by default.
  std::vector<double> pulls(o.values.size(), 0.0);
  if (!pulls.empty()) {
    size_t at = 0;
    for (size_t i = 1; i < o.values.size(); ++i)
      if (o.values[i] > o.values[at]) at = i;
    pulls[at] = 0.18;
  }
  return pie_render_exploded_body(o, pulls);
}

std::string pie_render_half(const PieOptions& o) {
  SinglePie p = single_pie(o);
  // Pi is the left end of the horizontal; half a turn clockwise leads over the top to the right
  // end. A 25% slice spans 45 degrees.
  p.layout.start_angle = kPi;
  p.layout.sweep = kPi;
  p.layout.inner_ratio = hole_or(o.inner_radius_ratio, 0.45);
  return draw_single(o, p);
}

std::string pie_kpi_total_text(double total) {
  const double a = std::fabs(total);
  double shown = total;
  int decimals = 1;
  std::string_view suffix;
  // The unit is chosen by magnitude, so a negative total keeps its sign: -2500000 gives "-2.5M".
  if (a >= 1e9) shown = total / 1e9, suffix = "B";
  else if (a >= 1e6) shown = total / 1e6, suffix = "M";
  else if (a >= 1000.0) shown = total / 1000.0, suffix = "K";
  else if (a >= 100.0) decimals = 0;
  // Room for the largest finite double: divided by 1e9 it still has about 300 digits before the
  // point.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, shown, std::chars_format::fixed, decimals);
  std::string out(buf, r.ec == std::errc() ? r.ptr : buf);
  out.append(suffix);
  return out;
}

std::string pie_render_kpi_body(const PieOptions& o, std::span<const double> pulls, std::string_view center_text,
                                std::string_view center_subtext) {
  SinglePie p = single_pie(o);
  p.pulls = pulls;
  p.layout.inner_ratio = hole_or(o.inner_radius_ratio, 0.62);
  p.layout.center_text = center_text;
  p.layout.center_subtext = center_subtext;
  return draw_single(o, p);
}

std::string pie_render_kpi(const PieOptions& o) {
  double total = 0.0;
  for (double v : o.values) total += pie_counted_value(v);
  // Kept in a local string because the layout only views it while the picture is drawn.
  const std::string text = o.center_text.empty() ? pie_kpi_total_text(total) : std::string(o.center_text);
  return pie_render_kpi_body(o, o.pull, text, o.center_subtext.empty() ? "TOTAL" : o.center_subtext);
}

std::string pie_render_pattern(const PieOptions& o) {
  SinglePie p = single_pie(o);
  // The other single styles honour a given pattern too; this one differs only in never falling
  // back to solid fills.
  if (p.layout.pattern.empty()) p.layout.pattern = "stripes";
  return draw_single(o, p);
}

}  // namespace zq::plot
