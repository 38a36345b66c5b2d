// The dark style: a dark panel, slate axes with light labels, every row a
// haloed polyline through one blur filter with markers, and a bar legend.
#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/parallel/common.hpp"

namespace zq::plot {

namespace {

constexpr uint32_t kPanel = 0x080d1a;
constexpr GlowFilter kHalo = {"dlxpf", "-40%", "-40%", "280%", "280%", "3", "bk"};
constexpr SwatchLegendStyle kLegend = {"\" width=\"12\" height=\"3\" rx=\"1\" fill=\"#", "\" fill-opacity=\"0.9\"/>", 9,
                                       "#94a3b8"};

// One haloed polyline of a row; `stroke` is the text from the colour's
// closing quote through the opacity's value.
void write_row_line(MarkWriter& w, const ParallelRowText& text, uint32_t colour, int32_t index,
                    std::string_view label, std::string_view stroke) {
  parallel_open_row_mark(w, "polyline", index, index, label);
  w.lit(" fill=\"none\" stroke=\"#").hex6(colour);
  put_raw_text(w, stroke);
  w.lit("\" stroke-linejoin=\"round\" filter=\"url(#dlxpf)\" points=\"");
  put_raw_text(w, text.points);
  w.lit("\"/>");
}

}  // namespace

html::PageText parallel_render_deluxe(const ParallelOptions& o) {
  const std::optional<ParallelRanges> r = parallel_axis_ranges(o);
  if (!r) return {};
  ChartCanvas page = parallel_begin_page(o, *r);
  std::string& out = page.out;
  svg_open(out, o.width, o.height);
  // The panel covers the background; the title goes over it so it shows.
  out.append("<rect x=\"0\" y=\"0\" width=\"");
  push_int(out, o.width);
  out.append("\" height=\"");
  push_int(out, o.height);
  out.append("\" fill=\"#");
  append_hex6(out, kPanel);
  out.append("\" rx=\"4\"/>");
  svg_write_title(out, o.title, o.width / 2, 26, o.width, style_record().title.ink.on(kPanel));
  out.append("<defs>");
  svg_write_glow_filter(out, kHalo);
  out.append("</defs>");
  for (size_t j = 0; j < r->axis_count; ++j) {
    parallel_write_axis_line(out, *r, j, "\" stroke=\"#334155\" stroke-width=\"1\"/>");
    parallel_write_axis_labels(out, *r, j, o.axes[j], "#94a3b8", "#94a3b8");  // both read on the dark panel
  }
  parallel_write_rows(page, *r, r->axis_count + 2, (r->axis_count + 2) * 200, [&](std::string& part, size_t i) {
    // The two lines and the markers repeat the row's points: formatted once.
    thread_local ParallelRowText text;
    text.build(*r, o.series[i]);
    const uint32_t c = parallel_colour(o, i);
    const int32_t idx = parallel_index(i);
    MarkWriter w(part);
    write_row_line(w, text, c, idx, o.series_names[i], "\" stroke-width=\"5\" stroke-opacity=\"0.08");
    write_row_line(w, text, c, idx, o.series_names[i], "\" stroke-width=\"1.6\" stroke-opacity=\"0.9");
    parallel_write_markers(w, text, c, 3.5, 1.0, idx, idx);
  });
  parallel_write_swatch_legend(page, o, *r, kLegend);
  return parallel_finish_page(page, o);
}

}  // namespace zq::plot
