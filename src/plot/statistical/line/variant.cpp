#include "plot/statistical/line/variant.hpp"

#include <array>
#include <utility>

#include "plot/default/line.hpp"
#include "plot/statistical/line/connected_scatter.hpp"
#include "plot/statistical/line/dashed.hpp"
#include "plot/statistical/line/filled.hpp"
#include "plot/statistical/line/gapped.hpp"
#include "plot/statistical/line/neon.hpp"
#include "plot/statistical/line/sparkline.hpp"
#include "plot/statistical/line/spline.hpp"
#include "plot/statistical/line/stepped.hpp"
#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/multiline/multiline.hpp"

namespace zq::plot {

namespace {

constexpr std::array<WordEntry<uint8_t>, 32> kStyleWords{{
    {"basic", kLineBasic},
    {"multi", kLineMulti},
    {"multiline", kLineMulti},
    {"multiple", kLineMulti},
    {"step", kLineStepped},
    {"stepped", kLineStepped},
    {"hv", kLineStepped},
    {"vh", kLineStepped},
    {"hvh", kLineStepped},
    {"vhv", kLineStepped},
    {"spline", kLineSpline},
    {"smooth", kLineSpline},
    {"curved", kLineSpline},
    {"area", kLineFilled},
    {"fill", kLineFilled},
    {"filled", kLineFilled},
    {"tiny", kLineSparkline},
    {"spark", kLineSparkline},
    {"sparkline", kLineSparkline},
    {"dashed", kLineDashed},
    {"dotted", kLineDashed},
    {"styled", kLineDashed},
    {"markers", kLineConnectedScatter},
    {"lines+markers", kLineConnectedScatter},
    {"connected_scatter", kLineConnectedScatter},
    {"gaps", kLineGapped},
    {"gapped", kLineGapped},
    {"missing", kLineGapped},
    {"neon", kLineNeon},
    {"glow", kLineNeon},
    {"cyber", kLineNeon},
    {"electric", kLineNeon},
}};

}  // namespace

uint8_t line_parse_variant(std::string_view word) { return lookup_word(kStyleWords, word, uint8_t{kLineBasic}); }

std::string line_render_variant(const LineOptions& o) {
  switch (o.style) {
    case kLineMulti: {
      MultilineOptions m;
      m.title = o.title;
      m.x_label = o.x_label;
      m.y_label = o.y_label;
      m.sort_order = o.sort_order;
      m.hover_items = o.hover_items;
      m.labels = o.x_labels;
      m.series = o.series;
      m.palette = o.palette;
      m.width = o.width;
      m.height = o.height;
      m.gridlines = o.gridlines;
      m.show_points = o.show_points;
      return line_render_multiline(m);
    }
    case kLineStepped: return line_render_stepped(o);
    case kLineSpline: return line_render_spline(o);
    case kLineFilled: return line_render_filled(o);
    case kLineSparkline: return line_render_sparkline(o);
    case kLineDashed: return line_render_dashed(o);
    case kLineConnectedScatter: return line_render_connected_scatter(o);
    case kLineGapped: return line_render_gapped(o);
    case kLineNeon: return line_render_neon(o);
    default: break;
  }
  LineInput in;
  in.title = o.title;
  in.labels = o.labels;
  in.values = o.values;
  in.width = o.width;
  in.height = o.height;
  in.hover_items = o.hover_items;
  in.color = o.color_hex == 0 ? 0x6366F1u : o.color_hex;
  in.x_label = o.x_label;
  in.y_label = o.y_label;
  in.gridlines = o.gridlines;
  in.show_points = o.show_points;
  in.sort_order = o.sort_order;
  return line_render_default(in);
}

}  // namespace zq::plot
