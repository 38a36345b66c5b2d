#include "plot/map/choropleth.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/controller/paint_input.hpp"
#include "plot/map/chart.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot::map {

std::string choropleth_write_svg(std::span<const double> values, std::span<const std::string> labels, int32_t width,
                                 int32_t height) {
  const size_t n = std::min(labels.size(), values.size());
  if (n == 0) return {};
  double m = -std::numeric_limits<double>::infinity();
  for (double v : values)
    if (v > m) m = v;
  auto layer = map_svg_layer(width, height);
  // Room for the base layer and the rings of the countries the labels name.
  std::vector<std::optional<size_t>> country(n);
  size_t bytes = layer->choropleth_base.size() + 512;
  for (size_t i = 0; i < n; ++i) {
    country[i] = map_find_country_index(labels[i]);
    if (country[i]) bytes += layer->country_bytes[*country[i]] + layer->ring_d[*country[i]].size() * 160;
  }
  std::string out;
  out.reserve(bytes);
  map_write_svg_open(out, width, height, "#0f0f1e");
  out.append(layer->choropleth_base);
  for (size_t i = 0; i < n; ++i) {
    if (!country[i]) continue;
    std::string style = "\" fill=\"";
    push_rgb(style, map_value_color(values[i], m));
    style.append("\" fill-opacity=\"0.85\" stroke=\"rgba(255,255,255,0.3)\" stroke-width=\"0.5\" data-index=\"");
    push_u64(style, i);
    style.append("\"/>");
    for (const std::string& d : layer->ring_d[*country[i]]) {
      out.append("<path d=\"");
      out.append(d);
      out.append(style);
    }
  }
  out.append("</svg>");
  return out;
}

std::string choropleth_render(std::string_view title, std::span<const std::string> labels,
                              std::span<const double> values, int32_t width, int32_t height,
                              const std::vector<html::HoverItem>& hover_items) {
  if (std::min(labels.size(), values.size()) == 0) return {};
  return map_build_page(title, choropleth_write_svg(values, labels, width, height), labels, values, hover_items);
}

void choropleth_render_fast_svg(std::string& out, std::span<const double> values, std::span<const std::string>,
                                int32_t, int32_t plot_width, int32_t plot_height, double max_value, bool) {
  const double d = max_value > 1.0 ? max_value : 1.0;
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
    out.append("\" fill-opacity=\"0.85\" stroke=\"white\" stroke-width=\"0.5\" class=\"interactive-point\" data-index=\"");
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
  for (size_t c = 0; c < world.size(); ++c) {
    const MapEntry* e = map_lookup_country(lookup, world[c]);
    const bool hovered = e && in->highlight && *in->highlight == e->index;
    if (hovered) {
      map_paint_country(p, rect, c, {255, 220, 50, 255}, 1.5f, {255, 255, 255, 255});
    } else if (e) {
      Rgb col = map_value_color(e->value, d);
      map_paint_country(p, rect, c, {col.r, col.g, col.b, 255}, 0.6f, {255, 255, 255, 60});
    } else {
      map_paint_country(p, rect, c, {26, 26, 46, 255}, 0.4f, {50, 50, 80, 100});
    }
    if (hovered) {
      viewer::Point at = map_to_screen(rect, map_ring_centroid(world[c]));
      std::string text = world[c].name + ": ";
      push_fixed0(text, e->value);
      p.text({at.x, at.y - 12.0f}, viewer::TextAnchor::CenterBottom, text, 11.0f, {255, 255, 255, 255});
    }
  }
}

}  // namespace zq::plot::map
