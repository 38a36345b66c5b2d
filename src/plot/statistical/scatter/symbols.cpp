/*
 * Draws one marker per point and then the legend, through a single writer on one frame. An index
 * k, taken from the point's group or else from its position, picks the cycle shape and, for
 * grouped points, the palette colour. The legend maps k the same way, so a swatch matches its
 * group's points that name no symbol of their own. The frame must begin before the marks, which
 * need its pixel mapping and output, and finish after the writer's block.
 */
#include "plot/statistical/scatter/symbols.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

namespace {

constexpr size_t kShapes = 8;  // every MarkerShape
// The order in which groups or points receive shapes. It differs from the stamps' order, which
// follows the enum values.
constexpr std::array<MarkerShape, kShapes> kShapeCycle = {MarkerShape::Circle,  MarkerShape::Square, MarkerShape::Diamond,
                                                    MarkerShape::Triangle, MarkerShape::Cross,  MarkerShape::Plus,
                                                    MarkerShape::Star,    MarkerShape::TriangleDown};

// Wraps after eight, so index 8 is a circle again.
MarkerShape cycle_shape(size_t k) { return kShapeCycle[k % kShapeCycle.size()]; }

}  // namespace

std::string scatter_render_symbols(const ScatterOptions& o) {
  ScatterFrame f = scatter_frame_of(o);
  if (f.n == 0) return {};
  const GroupList groups(o.groups, f.n);
  scatter_frame_begin(f, o, groups.empty() ? kScatterPlainRight : kScatterSymbolRight);
  const uint32_t single = scatter_single_colour(o.color_hex);
  const double stroke = at_least(o.stroke_width, 1.2);
  std::vector<MarkerStamp> stamps;  // by MarkerShape
  // Size and stroke are the same for every point, so each shape is prepared once; slot k must hold
  // the shape of enum value k, as the point loop indexes by it.
  for (size_t k = 0; k < kShapes; ++k) stamps.emplace_back(static_cast<MarkerShape>(k), o.point_size, stroke, 0.78);
  {
    MarkWriter w(f.canvas.out);
    for (size_t i = 0; i < f.n; ++i) {
      // A point past the end of the groups list counts as ungrouped even in a grouped chart: it
      // takes the single colour and cycles by position.
      const bool grouped = !groups.empty() && i < o.groups.size();
      const int32_t g = groups.of(i);
      // A negative group index falls back to the first group's shape and colour.
      const size_t k = grouped ? (g < 0 ? 0 : static_cast<size_t>(g)) : i;
      const bool named = i < o.symbols.size() && !o.symbols[i].empty();
      // A named symbol replaces only the shape; the colour still comes from the group.
      const MarkerShape shape = named ? scatter_marker_shape(o.symbols[i]) : cycle_shape(k);
      const uint32_t colour = grouped ? palette_colour(o.palette, k) : single;
      write_point_group_start(w, f, i, o.x[i], o.y[i], o.groups);
      stamps[static_cast<size_t>(shape)].write(w, f.px(o.x[i]), f.py(o.y[i]), colour, colour);
      w.lit("</g>");
    }
    // Each swatch shows its group's cycle shape. One column at the right
    // while it fits, else wrapped or ending in "+N more"; names longer than
    // the room end in an ellipsis, their whole text in a title.
    const auto names = groups.names();
    const uint32_t legend_text = style_record().legend.ink.on(o.page_background);
    LegendLayoutRequest q;
    q.count = names.size();
    q.x = sat_sum(int64_t{o.width} - 148);  // the swatch's left edge
    q.y = 42;
    q.row_pitch = 22;
    // Names start 20 px right of the swatch, at width - 128, so 124 px ends them 4 px short of the
    // edge.
    const double room = 124;  // from the name to the picture's edge
    q.entry_width = 0;
    for (std::string_view name : names) q.entry_width = std::max(q.entry_width, text_width_estimate(name, 11));
    // Swatch and gap plus the widest name, capped at the room: 144 px at most, however long a name
    // is.
    q.entry_width = 20 + std::min(q.entry_width, room);
    q.right = o.width;
    q.bottom = o.height;
    const LegendLayout at = legend_layout(q);
    // Within the room as the face draws them, told apart.
    const std::vector<std::string> shown =
        legend_names_apart(names, std::numeric_limits<size_t>::max(), room, kScatterKeyFont.size);
    for (size_t k = 0; k < at.shown; ++k) {
      const int64_t x = at.x(k), y = at.y(k);
      const uint32_t colour = palette_colour(o.palette, k);
      scatter_write_marker(w, cycle_shape(k), sat_sum(x + 6), sat_sum(y + 6), 6.0, {colour, colour, 1.2, 0.85});
      w.lit("<text x=\"").i32(sat_sum(x + 20)).lit("\" y=\"").i32(sat_sum(y + 10));
      w.lit("\"");
      w.end(put_font(w.begin(font_room(kScatterKeyFont)), kScatterKeyFont));
      w.lit(" fill=\"#").hex6(legend_text).lit("\">");
      // The title is written only where the shown text differs, so a hover can still give the full
      // name.
      if (shown[k] == names[k]) w.xml(names[k]);
      else w.xml(shown[k]).lit("<title>").xml(names[k]).lit("</title>");
      w.lit("</text>");
    }
    svg_write_legend_more(w.out(), at, names, 10, 11);
  }
  return scatter_frame_finish(f, o);
}

}  // namespace zq::plot
