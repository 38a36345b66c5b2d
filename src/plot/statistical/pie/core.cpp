#include "plot/statistical/pie/core.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/text/number_text.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/pie/style.hpp"

namespace zq::plot {

namespace {

struct Point {
  double x;
  double y;
};

Point on_circle(Point centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

void push_point(std::string& out, Point p) {
  push_fixed2(out, p.x);
  out.push_back(',');
  push_fixed2(out, p.y);
}

// " A{r},{r} 0 {large},{sweep} " then the end point.
void push_arc(std::string& out, double r, bool large, bool clockwise, Point end) {
  out.append("A");
  push_fixed2(out, r);
  out.push_back(',');
  push_fixed2(out, r);
  out.append(large ? " 0 1," : " 0 0,");
  out.push_back(clockwise ? '1' : '0');
  out.push_back(' ');
  push_point(out, end);
}

// Whole percent: p + 0.5 truncated, saturating, NaN 0.
void push_whole_percent(std::string& out, double p) { push_int(out, sat_i32(p + 0.5)); }

// "zq-pat-{id}", the id wrapped to 32 bits.
void push_pattern_id(std::string& out, int64_t id) {
  out.append("zq-pat-");
  push_int(out, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(id))));
}

void write_pattern(std::string& out, std::string_view kind, int64_t id, uint32_t colour) {
  out.append("<pattern id=\"");
  push_pattern_id(out, id);
  out.append("\" patternUnits=\"userSpaceOnUse\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\" fill=\"");
  push_colour(out, colour);
  out.append("\"/>");
  if (kind == "dots")
    out.append("<circle cx=\"5\" cy=\"5\" r=\"1.6\" fill=\"#0d1117\" opacity=\"0.55\"/>");
  else if (kind == "cross")
    out.append("<path d=\"M0,5 L10,5 M5,0 L5,10\" stroke=\"#0d1117\" stroke-width=\"1.2\" opacity=\"0.5\"/>");
  else if (kind == "diagonal")
    out.append("<path d=\"M0,10 L10,0\" stroke=\"#0d1117\" stroke-width=\"1.4\" opacity=\"0.55\"/>");
  else
    out.append("<path d=\"M0,3 L10,3 M0,7 L10,7\" stroke=\"#0d1117\" stroke-width=\"1.4\" opacity=\"0.55\"/>");
  out.append("</pattern>");
}

// The arc from angle a0 to a1 on one circle, from the point at a0 already
// reached. A whole turn would end its arc on its start and draw nothing, so
// it is written as two half arcs.
void push_arcs(std::string& out, Point o, double radius, double a0, double a1, bool clockwise, bool whole) {
  if (whole) {
    push_arc(out, radius, false, clockwise, on_circle(o, radius, a0 + kPi));
    out.push_back(' ');
    push_arc(out, radius, false, clockwise, on_circle(o, radius, a0));
  } else {
    push_arc(out, radius, std::fabs(a1 - a0) > kPi, clockwise, on_circle(o, radius, a1));
  }
}

// The path data of one slice: a wedge from the centre, or a ring segment
// out along the outer circle and back along the inner one.
void push_slice_path(std::string& out, Point o, double R, double r, double a0, double a1) {
  const double theta = a1 - a0;
  const bool whole = theta >= kTwoPi - 1e-9;
  out.push_back('M');
  if (r > 0.0) {
    push_point(out, on_circle(o, R, a0));
    out.push_back(' ');
    push_arcs(out, o, R, a0, a1, true, whole);
    // A whole ring is two circles (the inner one drawn the other way round
    // leaves the hole), with no edge between them.
    out.append(whole ? " Z M" : " L");
    push_point(out, on_circle(o, r, whole ? a0 : a1));
    out.push_back(' ');
    push_arcs(out, o, r, whole ? a0 : a1, a0, false, whole);
  } else if (whole) {
    // A lone slice is the whole disc: no edge from the centre.
    push_point(out, on_circle(o, R, a0));
    out.push_back(' ');
    push_arcs(out, o, R, a0, a1, true, whole);
  } else {
    push_point(out, o);
    out.append(" L");
    push_point(out, on_circle(o, R, a0));
    out.push_back(' ');
    push_arcs(out, o, R, a0, a1, true, whole);
  }
  out.append(" Z");
}

// The legend column right of the pie: "name (share%)" per slice, a name cut
// to 22 bytes ending in "…" (whole in its <title>), a slice that the pie
// cannot show (a negative value) named with its value and "not drawn". A
// column longer than the frame wraps or ends in "+N more".
template <typename Colour>
void write_legend(std::string& out, const PieOptions& options, std::span<const std::string> labels,
                  std::span<const double> values, std::span<const double> shares, const PieLayout& L,
                  const Colour& colour) {
  constexpr size_t kNameCut = 22;
  constexpr double kLegendFontSize = kPieLegendEntryFont.size;
  const size_t n = labels.size();
  std::vector<std::string> afters(n);
  double widest_after = 0.0;
  for (size_t i = 0; i < n; ++i) {
    std::string& a = afters[i];
    a.append(" (");
    if (values[i] < 0.0) {
      push_axis_number(a, values[i]);
      a.append(", not drawn)");
    } else {
      push_fixed2(a, 100.0 * shares[i]);
      a.append("%)");
    }
    widest_after = std::max(widest_after, text_width_drawn(a, kLegendFontSize));
  }
  // The names within the room the column leaves them before the frame's
  // right edge; names that read alike once cut keep the part where they
  // differ. Names short and narrow enough are drawn whole, as they always were.
  const double column_x = L.legend_placed ? L.legend_x : L.frame_left + 0.66 * L.frame_width;
  const double name_room = L.frame_left + L.frame_width - column_x - 17.0 - widest_after;
  std::vector<std::string> shown;
  for (const std::string& label : labels)
    if (label.size() > kNameCut || text_width_drawn(label, kLegendFontSize) > name_room) {
      shown = legend_names_apart(labels, kNameCut, std::max(name_room, 0.0), kLegendFontSize);
      break;
    }
  double widest = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const std::string_view name = cut_to_bytes(labels[i], kNameCut);
    const double ellipsis = name.size() < labels[i].size() ? 1.0 : 0.0;
    const double name_units = shown.empty() || shown[i] == cut_with_ellipsis(labels[i], kNameCut)
                                  ? text_width_units(name) + ellipsis
                                  : legend_shown_width(shown[i], 1.0);
    widest = std::max(widest, kLegendFontSize * (name_units + text_width_units(afters[i])));
  }
  LegendLayoutRequest q;
  q.count = n;
  q.x = sat_i32(column_x);
  q.y = sat_i32(L.legend_placed ? L.legend_y : pie_legend_top(L.frame_top, L.frame_height, n));
  q.row_pitch = 22;
  q.entry_height = 13;
  q.entry_width = 17.0 + widest;
  q.left = sat_i32(L.frame_left);
  q.top = sat_i32(L.frame_top);
  q.right = sat_i32(L.frame_left + L.frame_width);
  q.bottom = sat_i32(L.frame_top + L.frame_height);
  const LegendLayout at = legend_layout(q);
  const uint32_t ink = style_record().legend.ink.on(options.page_background);
  MarkWriter w(out);
  for (size_t i = 0; i < at.shown; ++i) {
    const int32_t x = at.x(i), y = at.y(i);
    // An entry whose name is whole goes in one piece; a cut one also writes
    // its whole name in a <title>.
    const bool whole = shown.empty() ? labels[i].size() <= kNameCut : shown[i] == labels[i];
    const size_t room = 320 + (whole ? 6 * labels[i].size() + afters[i].size() : 0);
    char* p = w.begin(std::min(room, MarkWriter::kElementRoom));
    p = put_lit(p, "<g data-legend=\"1\" data-series=\"");
    p = put_u64(p, L.index_offset + i);
    p = put_lit(p, "\"><rect");
    p = put_rect_box(p, x, y, 13, 13);
    p = put_lit(p, " rx=\"3\" fill=\"#");
    p = put_hex6(p, colour(i));
    p = put_lit(p, "\"/><text x=\"");
    p = put_int(p, sat_sum(int64_t{x} + 17));
    p = put_lit(p, "\" y=\"");
    p = put_int(p, sat_sum(int64_t{y} + 11));
    *p++ = '"';
    p = put_font(p, kPieLegendEntryFont);
    p = put_lit(p, " fill=\"#");
    p = put_hex6(p, ink);
    p = put_lit(p, "\">");
    if (whole && room <= MarkWriter::kElementRoom) {
      p = put_xml_escaped(p, labels[i]);
      std::memcpy(p, afters[i].data(), afters[i].size());
      p += afters[i].size();
      w.end(put_lit(p, "</text></g>"));
      continue;
    }
    w.end(p);
    std::string& page = w.out();
    if (shown.empty()) {
      append_cut_label(page, labels[i], kNameCut, afters[i]);
      page.append("</text></g>");
      continue;
    }
    append_xml_escaped(page, shown[i]);
    page.append(afters[i]);
    if (shown[i] != labels[i]) {
      page.append("<title>");
      append_xml_escaped(page, labels[i]);
      page.append("</title>");
    }
    page.append("</text></g>");
  }
  w.flush();
  if (at.more()) {
    std::vector<std::string_view> names(labels.begin(), labels.end());
    svg_write_legend_more(out, at, names, 11, 11);
  }
}

}  // namespace

double pie_counted_value(double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; }

double pie_legend_top(double frame_top, double frame_height, size_t rows) {
  return frame_top + std::max((frame_height - 22.0 * static_cast<double>(rows)) / 2, 30.0);
}

void pie_write_title(std::string& out, int32_t width, std::string_view title, uint32_t page_background) {
  if (title.empty()) return;
  out.append("<text x=\"");
  push_int(out, width / 2);
  const TextRole& role = style_record().title;
  out.append("\" y=\"22\" text-anchor=\"middle\"");
  push_font(out, role.font);
  out.append(" fill=\"");
  push_colour(out, role.ink.on(page_background));
  out.append("\">");
  append_fitted_title(out, title, width / 2, width, role.font.size);
  out.append("</text>");
}

void pie_write_body(std::string& out, const PieOptions& options, std::span<const std::string> labels,
                    std::span<const double> values, std::span<const double> pulls, const PieLayout& L) {
  const size_t n = std::min(labels.size(), values.size());
  if (n == 0) return;
  double total = 0.0;
  for (size_t i = 0; i < n; ++i) total += pie_counted_value(values[i]);
  if (!(total > 0.0)) return;

  const double wp = L.show_legend ? 0.62 * L.frame_width : L.frame_width;
  const double hc = L.show_cell_title && !L.cell_title.empty() ? 18.0 : 0.0;
  const double s = L.sweep > 0.0 ? std::min(L.sweep, kTwoPi) : kTwoPi;
  const bool full = s >= 6.282185307179586;
  const double fh = full ? 0.9 : 1.7, fr = full ? 0.42 : 0.46, fc = full ? 0.52 : 0.82;
  const double ha = L.frame_height - hc;
  const double r0 = (std::isnan(wp) ? fh * ha : std::min(fh * ha, wp)) * fr;
  const double scale = std::isnan(L.radius_scale) ? 0.05 : std::min(std::max(L.radius_scale, 0.05), 1.0);
  const double R = scale * std::max(r0, 1.0);
  const double r = L.inner_ratio > 0.0 ? std::min(L.inner_ratio, 0.9) * R : 0.0;
  const bool ring = r > 0.0;
  const Point c{L.frame_left + wp / 2, L.frame_top + hc + fc * ha};
  const std::span<const uint32_t> palette = options.palette;
  auto colour = [&](size_t i) {
    const size_t place = i < L.colour_places.size() ? L.colour_places[i] : i;
    return palette_colour(palette, static_cast<size_t>(L.color_offset + place));
  };
  const StyleRecord& style = style_record();
  const TextRole& share_role = style.on_mark;
  MarkTextColour slice_text(share_role.ink.light, share_role.ink.dark);
  const bool patterned = !L.pattern.empty();

  if (patterned) {
    out.append("<defs>");
    for (size_t i = 0; i < n; ++i)
      write_pattern(out, L.pattern, L.pattern_id_offset + static_cast<int64_t>(i), colour(i));
    out.append("</defs>");
  }
  if (L.show_cell_title && !L.cell_title.empty()) {
    out.append("<text x=\"");
    push_fixed2(out, c.x);
    out.append("\" y=\"");
    push_fixed2(out, L.frame_top + 14);
    out.append("\" text-anchor=\"middle\"");
    push_font(out, kPieCellTitleFont);
    out.append(" fill=\"");
    push_colour(out, style.legend.ink.on(options.page_background));
    out.append("\">");
    append_xml_escaped(out, L.cell_title);
    out.append("</text>");
  }

  // The edges between slices: thinner where so many slices meet that the
  // strokes would cover them (near the centre of a wedge pie, along the
  // hole of a ring).
  std::string stroke = ring ? "1.5" : "1.8";
  const double meet = ring ? r : 0.16 * R;
  const double fits = kPi * meet / static_cast<double>(n);
  if (fits < (ring ? 1.5 : 1.8)) {
    stroke.clear();
    push_fixed2(stroke, std::max(fits, 0.1));
  }

  // The ring as the page's re-layout reads it: centre, radii, start and
  // sweep, stated once on the group that holds the ring's slices.
  std::string ring_facts;
  for (double v : {c.x, c.y, R, r}) {
    push_fixed2(ring_facts, v);
    ring_facts.push_back(' ');
  }
  text::append_shortest_number(ring_facts, L.start_angle);
  ring_facts.push_back(' ');
  text::append_shortest_number(ring_facts, s);

  std::vector<double> shares(n);
  double a = L.start_angle;
  out.append("<g data-ring=\"");
  out.append(ring_facts);
  out.append("\">");
  for (size_t i = 0; i < n; ++i) {
    const double f = pie_counted_value(values[i]) / total;
    shares[i] = f;
    const double theta = s * f;
    const double a0 = a, a1 = a + theta, m = a0 + theta / 2;
    a = a1;
    double p = i < pulls.size() ? pulls[i] : 0.0;
    p = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 0.6);
    const Point o = on_circle(c, p * R, m);

    out.append("<path data-idx=\"");
    push_u64(out, L.card_offset + i);
    if (L.series_marks) {
      out.append("\" data-series=\"");
      push_u64(out, L.index_offset + i);
    }
    if (p > 0.0) {
      out.append("\" data-pull=\"");
      push_fixed2(out, p * R);
    }
    out.append("\" d=\"");
    push_slice_path(out, o, R, r, a0, a1);
    out.append("\" data-lbl=\"");
    append_xml_escaped(out, labels[i]);
    out.append("\" data-v=\"");
    push_data_value(out, values[i]);
    out.append("\" data-kv-Part=\"");
    push_value_text(out, 100.0 * f);
    out.append("%\" fill=\"");
    if (patterned) {
      out.append("url(#");
      push_pattern_id(out, L.pattern_id_offset + static_cast<int64_t>(i));
      out.push_back(')');
    } else {
      push_colour(out, colour(i));
    }
    out.append("\" stroke=\"#0d1117\" stroke-width=\"");
    out.append(stroke);
    out.append("\"/>");

    if (options.show_pct && f >= options.min_label_frac) {
      const Point t = on_circle(o, ring ? (R + r) / 2 : 0.66 * R, m);
      out.append("<text ");
      if (L.series_marks) {
        out.append("data-series=\"");
        push_u64(out, L.index_offset + i);
        out.append("\" ");
      }
      out.append("data-of=\"");
      push_u64(out, L.card_offset + i);
      out.append("\" ");
      out.append("x=\"");
      push_fixed2(out, t.x);
      out.append("\" y=\"");
      push_fixed2(out, t.y);
      out.append("\" text-anchor=\"middle\" dominant-baseline=\"central\"");
      push_font(out, share_role.font);
      out.append(" fill=\"");
      // The light ink while it reads on the slice, else the dark form: a
      // pale slice would leave its share unreadable.
      const uint32_t ink = patterned ? share_role.ink.light : slice_text.on(colour(i));
      if (ink == 0xffffff) out.append("#fff");
      else push_colour(out, ink);
      out.append("\" pointer-events=\"none\">");
      push_whole_percent(out, 100.0 * f);
      out.append("%</text>");
    }
  }
  out.append("</g>");

  if (!L.center_text.empty()) {
    const double z = ring ? std::clamp(0.55 * r, 14.0, 36.0) : 22.0;
    out.append("<text x=\"");
    push_fixed2(out, c.x);
    out.append("\" y=\"");
    push_fixed2(out, c.y);
    out.append("\" text-anchor=\"middle\" dominant-baseline=\"central\"");
    pie_push_font(out, kPieCentre.font);
    out.append(" font-size=\"");
    push_fixed2(out, z);
    out.append("\" fill=\"");
    push_colour(out, kPieCentre.ink.on(options.page_background));
    out.append("\" pointer-events=\"none\">");
    append_xml_escaped(out, L.center_text);
    out.append("</text>");
    if (!L.center_subtext.empty()) {
      out.append("<text x=\"");
      push_fixed2(out, c.x);
      out.append("\" y=\"");
      push_fixed2(out, c.y + 0.85 * z);
      out.append("\" text-anchor=\"middle\" dominant-baseline=\"central\"");
      pie_push_font(out, kPieCentreNoteFont);
      out.append(" fill=\"");
      push_colour(out, style.axis_title.ink.on(options.page_background));
      out.append("\" letter-spacing=\"0.08em\" pointer-events=\"none\">");
      append_xml_escaped(out, L.center_subtext);
      out.append("</text>");
    }
  }

  if (L.show_legend || L.legend_placed) write_legend(out, options, labels.first(n), values.first(n), shares, L, colour);
}

}  // namespace zq::plot
