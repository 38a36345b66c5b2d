#include "plot/map/bubble_map.hpp"

#include <algorithm>
#include <cmath>

#include "plot/controller/paint_input.hpp"
#include "plot/map/chart.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot::map {

std::string bubble_map_write_svg(std::span<const double> values, std::span<const std::string> labels, int32_t width,
                                 int32_t height) {
  const size_t n = std::min(labels.size(), values.size());
  if (n == 0) return {};
  auto layer = map_svg_layer(width, height);
  std::vector<std::optional<size_t>> country(n);
  size_t bytes = layer->bubble_base.size() + 512;
  for (size_t i = 0; i < n; ++i) {
    country[i] = map_find_country_index(labels[i]);
    if (country[i]) bytes += layer->country_bytes[*country[i]] + layer->ring_d[*country[i]].size() * 160 + 160;
  }
  const auto& world = WORLD_MAP();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  std::string out;
  out.reserve(bytes);
  map_write_svg_open(out, width, height, "#0d1117");
  out.append(layer->bubble_base);
  for (size_t i = 0; i < n; ++i) {
    if (!country[i]) continue;
    std::string rgb;
    push_rgb(rgb, MAP_PALETTE_12[i % MAP_PALETTE_12.size()]);
    for (const std::string& d : layer->ring_d[*country[i]]) {
      out.append("<path d=\"");
      out.append(d);
      out.append("\" fill=\"");
      out.append(rgb);
      out.append("\" fill-opacity=\"0.7\" stroke=\"");
      out.append(rgb);
      out.append("\" stroke-width=\"0.8\" data-index=\"");
      push_u64(out, i);
      out.append("\"/>");
    }
    const WorldCountry& c = world[*country[i]];
    MapPoint centre = map_ring_centroid(c);
    out.append("<text x=\"");
    push_fixed0(out, static_cast<double>(centre.x / kMapWidth * w));
    out.append("\" y=\"");
    push_fixed0(out, static_cast<double>(centre.y / kMapHeight * h));
    out.append("\" fill=\"white\" font-size=\"8\" text-anchor=\"middle\" dominant-baseline=\"middle\">");
    out.append(c.code);  // two upper-case letters: nothing to escape
    out.append("</text>");
  }
  out.append("</svg>");
  return out;
}

std::string bubble_map_render(std::string_view title, std::span<const std::string> labels,
                              std::span<const double> values, int32_t width, int32_t height,
                              const std::vector<html::HoverItem>& hover_items) {
  if (std::min(labels.size(), values.size()) == 0) return {};
  return map_build_page(title, bubble_map_write_svg(values, labels, width, height), labels, values, hover_items);
}

void bubble_map_render_fast_svg(std::string& out, std::span<const double> values,
                                std::span<const std::string> palette, int32_t, int32_t plot_width,
                                int32_t plot_height, double max_value, bool) {
  if (palette.empty()) return;
  const double d = max_value > 1.0 ? max_value : 1.0;
  for (size_t i = 0; i < values.size(); ++i) {
    double ratio = values[i] / d;
    ratio = std::isnan(ratio) ? 0.0 : std::clamp(ratio, 0.0, 1.0);
    out.append("<circle cx=\"");
    push_int(out, sat_i32(static_cast<double>(i % 20) / 20.0 * plot_width));
    out.append("\" cy=\"");
    push_int(out, sat_i32(static_cast<double>(i / 20) / 10.0 * plot_height));
    out.append("\" r=\"");
    push_int(out, sat_i32(18.0 * std::sqrt(ratio)) + 3);
    const std::string& colour = palette[i % palette.size()];
    out.append("\" fill=\"");
    append_xml_escaped(out, colour);
    out.append("\" fill-opacity=\"0.6\" stroke=\"");
    append_xml_escaped(out, colour);
    out.append("\" stroke-width=\"1\" class=\"interactive-point\" data-index=\"");
    push_u64(out, i);
    out.append("\"/>");
  }
}

void bubble_map_paint_native(const ChartPaintInput* in) {
  if (!in || !in->painter) return;
  viewer::Painter& p = *in->painter;
  const PlotRect& rect = in->rect;
  p.rect_filled({rect.min_x, rect.min_y}, {rect.max_x, rect.max_y}, {13, 17, 23, 255});
  const MapLabelLookup lookup = map_label_lookup(*in);
  const auto& world = WORLD_MAP();
  for (size_t c = 0; c < world.size(); ++c) {
    const MapEntry* e = map_lookup_country(lookup, world[c]);
    const bool hovered = e && in->highlight && *in->highlight == e->index;
    if (hovered) {
      map_paint_country(p, rect, c, {255, 220, 50, 255}, 1.5f, {255, 255, 255, 255});
    } else if (e) {
      Rgb col = MAP_PALETTE_12[e->index % MAP_PALETTE_12.size()];
      map_paint_country(p, rect, c, {col.r, col.g, col.b, 180}, 0.8f, {col.r, col.g, col.b, 255});
    } else {
      map_paint_country(p, rect, c, {21, 27, 35, 255}, 0.3f, {42, 42, 74, 100});
    }
    if (!e) continue;
    viewer::Point at = map_to_screen(rect, map_ring_centroid(world[c]));
    p.text(at, viewer::TextAnchor::Center, world[c].code, 9.0f, {255, 255, 255, 255});
    if (hovered) {
      std::string text = world[c].name + " (" + world[c].code + ")";
      p.text({at.x, at.y - 14.0f}, viewer::TextAnchor::CenterBottom, text, 12.0f, {255, 255, 255, 255});
    }
  }
}

}  // namespace zq::plot::map
