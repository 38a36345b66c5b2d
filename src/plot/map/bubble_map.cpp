/*
 * Draws the bubble map in three ways. The page and the plain SVG share one appender, which lays
 * the cached base layer of all countries down first and then paints the named ones over it. The
 * native painter reaches the same look country by country through a label table, while the fast
 * SVG ignores geography and sets sized circles on a grid. Colours follow the element's index, not
 * its value.
 */
#include "plot/map/bubble_map.hpp"

#include <algorithm>
#include <cmath>

#include "plot/controller/paint_input.hpp"
#include "plot/map/chart.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot::map {

namespace {

void append_bubble_map(std::string& out, const MapSvgPlan& plan, std::span<const double>, int32_t width,
                       int32_t height, std::string_view index_attr) {
  const auto& world = WORLD_MAP();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  map_write_svg_open(out, width, height, "#0d1117");
  out.append(plan.layer->bubble_base);
  std::string rgb;
  for (size_t i = 0; i < plan.country.size(); ++i) {
    // A label that names no country draws nothing here but still uses up its index, so colours and
    // data-idx stay tied to the element's position in the input.
    if (!plan.country[i]) continue;
    const size_t c = *plan.country[i];
    rgb.clear();
    // The palette repeats after twelve, so element 12 has the colour of element 0.
    push_rgb(rgb, MAP_PALETTE_12[i % MAP_PALETTE_12.size()]);
    for (const std::string& d : plan.layer->ring_d[c]) {
      out.append("<path d=\"");
      out.append(d);
      out.append("\" fill=\"");
      out.append(rgb);
      out.append("\" fill-opacity=\"0.7\" stroke=\"");
      out.append(rgb);
      out.append("\" stroke-width=\"0.8\" ");
      out.append(index_attr);
      out.append("=\"");
      push_u64(out, i);
      out.append("\"/>");
    }
    // The centre is in map units and is scaled to the drawing just as the ring texts were.
    MapPoint centre = map_country_centroid(c);
    out.append("<text x=\"");
    push_fixed0(out, static_cast<double>(centre.x / kMapWidth * w));
    out.append("\" y=\"");
    push_fixed0(out, static_cast<double>(centre.y / kMapHeight * h));
    out.append("\" fill=\"white\" font-size=\"8\" text-anchor=\"middle\" dominant-baseline=\"middle\">");
    out.append(world[c].code);  // two upper-case letters: nothing to escape
    out.append("</text>");
  }
  // The closing tag must be the last thing written: the shared code looks for it at the end to
  // insert the note of unplaced labels.
  out.append("</svg>");
}

}  // namespace

std::string bubble_map_write_svg(std::span<const double> values, std::span<const std::string> labels, int32_t width,
                                 int32_t height) {
  // The 160 is the byte allowance for each placed element's code text; it only sizes the
  // reservation.
  return map_write_svg(labels, values, width, height, &MapSvgLayer::bubble_base, 160, append_bubble_map);
}

std::string bubble_map_render(std::string_view title, std::span<const std::string> labels,
                              std::span<const double> values, int32_t width, int32_t height,
                              const std::vector<html::HoverItem>& hover_items) {
  return map_build_page(title, labels, values, width, height, hover_items, &MapSvgLayer::bubble_base, 160,
                        append_bubble_map);
}

void bubble_map_render_fast_svg(std::string& out, std::span<const double> values,
                                std::span<const std::string> palette, int32_t, int32_t plot_width,
                                int32_t plot_height, double max_value, bool) {
  if (palette.empty()) return;
  // Keeps the divisor at 1 or more, also when the maximum is zero, negative or NaN.
  const double d = max_value > 1.0 ? max_value : 1.0;
  for (size_t i = 0; i < values.size(); ++i) {
    double ratio = values[i] / d;
    // NaN is replaced first because clamp would let it through.
    ratio = std::isnan(ratio) ? 0.0 : std::clamp(ratio, 0.0, 1.0);
    out.append("<circle cx=\"");
    // Twenty circles to a row: element 25 is in column 5 of row 1, so a plot 800 wide puts it at x
    // = 200.
    push_int(out, sat_i32(static_cast<double>(i % 20) / 20.0 * plot_width));
    out.append("\" cy=\"");
    push_int(out, sat_i32(static_cast<double>(i / 20) / 10.0 * plot_height));
    out.append("\" r=\"");
    // The square root makes the area, not the radius, follow the value. A ratio of 0.25 gives 9 +
    // 3 = 12, and the added 3 keeps zero values visible.
    push_int(out, sat_i32(18.0 * std::sqrt(ratio)) + 3);
    const std::string& colour = palette[i % palette.size()];
    out.append("\" fill=\"");
    append_xml_escaped(out, colour);
    out.append("\" fill-opacity=\"0.6\" stroke=\"");
    append_xml_escaped(out, colour);
    out.append("\" stroke-width=\"1\" class=\"interactive-point\" data-idx=\"");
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
  struct Label {
    size_t country;
    bool hovered;
  };
  std::vector<Label> labelled;
  for (size_t c = 0; c < world.size(); ++c) {
    const MapEntry* e = map_lookup_country(lookup, world[c]);
    const bool hovered = e && in->highlight && *in->highlight == e->index;
    if (hovered) {
      map_paint_country(p, rect, c, {255, 220, 50, 255}, 1.5f, {255, 255, 255, 255});
    } else if (e) {
      Rgb col = MAP_PALETTE_12[e->index % MAP_PALETTE_12.size()];
      // Alpha 180 of 255 is about the 0.7 fill opacity of the SVG.
      map_paint_country(p, rect, c, {col.r, col.g, col.b, 180}, 0.8f, {col.r, col.g, col.b, 255});
    } else {
      map_paint_country(p, rect, c, {21, 27, 35, 255}, 0.3f, {42, 42, 74, 100});
    }
    // Texts wait for a second pass, since a neighbour painted later would cover them.
    if (e) labelled.push_back({c, hovered});
  }
  // Codes and the hovered name go on top of every country.
  for (const Label& l : labelled) {
    const WorldCountry& c = world[l.country];
    viewer::Point at = map_to_screen(rect, map_country_centroid(l.country));
    p.text(at, viewer::TextAnchor::Center, c.code, 9.0f, {255, 255, 255, 255});
    if (l.hovered) {
      std::string text = c.name + " (" + c.code + ")";
      p.text({at.x, at.y - 14.0f}, viewer::TextAnchor::CenterBottom, text, 12.0f, {255, 255, 255, 255});
    }
  }
}

}  // namespace zq::plot::map
