/*
 * Draws a world map whose countries are filled by value, as SVG text or straight to a native
 * painter. The two string builders hand append_choropleth to shared map functions, and that
 * callback writes the finished shapes held in a plan. The fast SVG writer draws no country shapes:
 * it lays the values out as circles, twenty to a row. The native painter walks WORLD_MAP instead,
 * finds each country's value by label, and paints the hovered one differently.
 */
#include "plot/map/choropleth.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "plot/controller/paint_input.hpp"
#include "plot/map/chart.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot::map {

namespace {

// Entry i of plan.country belongs to values[i] and, when set, indexes the layer's ring_d. The
// values are read without a bounds check, so there must be at least as many of them as plan
// entries.
void append_choropleth(std::string& out, const MapSvgPlan& plan, std::span<const double> values, int32_t width,
                       int32_t height, std::string_view index_attr) {
  // Starting below every number keeps a list of negatives on its own maximum: -5 and -2 give -2,
  // where a start at 0 would give 0.
  double m = -std::numeric_limits<double>::infinity();
  for (double v : values)
    if (v > m) m = v;  // NaN never raises it
  map_write_svg_open(out, width, height, "#0f0f1e");
  out.append(plan.layer->choropleth_base);
  std::string style;
  for (size_t i = 0; i < plan.country.size(); ++i) {
    if (!plan.country[i]) continue;
    // The text begins with the quote that closes the d attribute, because it is appended directly
    // after the path data. It is built once per value and reused for all the country's paths,
    // which therefore share one colour and one index.
    style.assign("\" fill=\"");
    push_rgb(style, map_value_color(values[i], m));
    style.append("\" fill-opacity=\"0.85\" stroke=\"rgba(255,255,255,0.3)\" stroke-width=\"0.5\" ");
    style.append(index_attr);
    style.append("=\"");
    push_u64(style, i);
    style.append("\"/>");
    for (const std::string& d : plan.layer->ring_d[*plan.country[i]]) {
      out.append("<path d=\"");
      out.append(d);
      out.append(style);
    }
  }
  out.append("</svg>");
}

}  // namespace

std::string choropleth_write_svg(std::span<const double> values, std::span<const std::string> labels, int32_t width,
                                 int32_t height) {
  return map_write_svg(labels, values, width, height, &MapSvgLayer::choropleth_base, 0, append_choropleth);
}

std::string choropleth_render(std::string_view title, std::span<const std::string> labels,
                              std::span<const double> values, int32_t width, int32_t height,
                              const std::vector<html::HoverItem>& hover_items) {
  return map_build_page(title, labels, values, width, height, hover_items, &MapSvgLayer::choropleth_base, 0,
                        append_choropleth);
}

void choropleth_render_fast_svg(std::string& out, std::span<const double> values, std::span<const std::string>,
                                int32_t, int32_t plot_width, int32_t plot_height, double max_value, bool) {
  // The floor of 1 rules out division by zero or by a negative maximum, and a NaN maximum also
  // falls back to 1. With a maximum of 0.5, a value of 0.5 has the ratio 0.5, not 1.
  const double d = max_value > 1.0 ? max_value : 1.0;
  // Integer division sets the cell size. A plot of 800 by 400 has cells of 40 by 40, so item 23
  // (column 3, row 1) is centred at 120, 40. The 64-bit type keeps the products below from
  // overflowing before they are narrowed.
  const int64_t column = plot_width / 20, row = plot_height / 10;
  for (size_t i = 0; i < values.size(); ++i) {
    double ratio = values[i] / d;
    // A negative ratio counts as 0: the radius never drops below 4.
    int32_t r = sat_sum(int64_t{sat_i32(8.0 * std::max(ratio, 0.0))} + 4);
    out.append("<circle cx=\"");
    push_int(out, sat_sum(column * static_cast<int64_t>(i % 20)));
    out.append("\" cy=\"");
    push_int(out, sat_sum(static_cast<int64_t>(i / 20) * row));
    out.append("\" r=\"");
    push_int(out, r);
    out.append("\" fill=\"");
    push_rgb(out, map_value_color(values[i], max_value));
    out.append("\" fill-opacity=\"0.85\" stroke=\"white\" stroke-width=\"0.5\" class=\"interactive-point\" data-idx=\"");
    push_u64(out, i);
    out.append("\"/>");
  }
}

void choropleth_paint_native(const ChartPaintInput* in) {
  if (!in || !in->painter) return;
  viewer::Painter& p = *in->painter;
  const PlotRect& rect = in->rect;
  p.rect_filled({rect.min_x, rect.min_y}, {rect.max_x, rect.max_y}, {15, 15, 30, 255});
  const double d = in->max_value > 1.0 ? in->max_value : 1.0;
  const MapLabelLookup lookup = map_label_lookup(*in);
  const auto& world = WORLD_MAP();
  std::optional<size_t> hovered_country;
  double hovered_value = 0;
  for (size_t c = 0; c < world.size(); ++c) {
    const MapEntry* e = map_lookup_country(lookup, world[c]);
    // The highlight is compared with the index of the matched entry, not with the country's place
    // in the map, so a country without an entry is never highlighted.
    const bool hovered = e && in->highlight && *in->highlight == e->index;
    if (hovered) {
      map_paint_country(p, rect, c, {255, 220, 50, 255}, 1.5f, {255, 255, 255, 255});
      // Only the position is kept here, since the label has to wait until the loop ends. If
      // several countries carry the highlighted index, the last one gets the label.
      hovered_country = c;
      hovered_value = e->value;
    } else if (e) {
      Rgb col = map_value_color(e->value, d);
      map_paint_country(p, rect, c, {col.r, col.g, col.b, 255}, 0.6f, {255, 255, 255, 60});
    } else {
      map_paint_country(p, rect, c, {26, 26, 46, 255}, 0.4f, {50, 50, 80, 100});
    }
  }
  // The label goes on top of every country, not under the ones drawn later.
  if (hovered_country) {
    const WorldCountry& c = world[*hovered_country];
    viewer::Point at = map_to_screen(rect, map_country_centroid(*hovered_country));
    std::string text = c.name + ": ";
    push_fixed0(text, hovered_value);
    // The text is anchored at its bottom centre, 12 units above the centroid, so it grows upwards
    // and leaves the centroid uncovered.
    p.text({at.x, at.y - 12.0f}, viewer::TextAnchor::CenterBottom, text, 11.0f, {255, 255, 255, 255});
  }
}

}  // namespace zq::plot::map
