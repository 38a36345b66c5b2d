#include "plot/statistical/heatmap/merged_cells.hpp"

#include <unordered_map>
#include <vector>

#include "html/grid_hover.hpp"
#include "html/hover.hpp"
#include "html/page.hpp"

namespace zq::plot {

namespace {

// One colour's path: rectangles as "M x y h w v h h-w z", each after the
// first placed relative to the start of the one before ("m dx dy"), where a
// closed subpath leaves the pen.
struct ColourPath {
  uint32_t fill = 0;
  std::string d;
  int64_t x = 0, y = 0;

  void rect(int64_t rx, int64_t ry, int64_t w, int64_t h) {
    char buf[128];
    char* p = buf;
    if (d.empty()) {
      *p++ = 'M';
      p = put_int(p, sat_sum(rx));
      *p++ = ' ';
      p = put_int(p, sat_sum(ry));
    } else {
      *p++ = 'm';
      p = put_int(p, sat_sum(rx - x));
      *p++ = ' ';
      p = put_int(p, sat_sum(ry - y));
    }
    *p++ = 'h';
    p = put_int(p, sat_sum(w));
    *p++ = 'v';
    p = put_int(p, sat_sum(h));
    p = put_lit(p, "h-");
    p = put_int(p, sat_sum(w));
    *p++ = 'z';
    d.append(buf, static_cast<size_t>(p - buf));
    x = rx;
    y = ry;
  }
};

void write_edges(std::string& out, int32_t origin, std::span<const int32_t> edges) {
  for (size_t k = 0; k < edges.size(); ++k) {
    if (k) out.push_back(',');
    push_int(out, sat_sum(int64_t{origin} + edges[k]));
  }
}

void write_names(std::string& out, std::string_view attribute, std::span<const std::string_view> names) {
  if (names.empty()) return;
  std::string json = "[";
  for (size_t k = 0; k < names.size(); ++k) {
    if (k) json.push_back(',');
    html::append_json_string(json, names[k]);
  }
  json.push_back(']');
  out.append(attribute);
  append_xml_escaped(out, json);
  out.push_back('"');
}

}  // namespace

void heatmap_write_merged_cells(std::string& out, const HeatmapMergedGrid& g) {
  const std::span<const int32_t> X = g.x_edges, Y = g.y_edges;
  if (X.size() < 2 || Y.size() < 2) return;
  const size_t R = Y.size() - 1, C = X.size() - 1;
  std::vector<ColourPath> paths;
  std::unordered_map<uint32_t, size_t> path_of;
  for (size_t i = 0; i < R; ++i) {
    const int64_t h = int64_t{Y[i + 1]} - Y[i];
    if (h <= 0) continue;
    const int64_t y = int64_t{g.top} + Y[i];
    const uint32_t* row = g.fills.data() + i * C;
    for (size_t j = 0; j < C;) {
      if (X[j + 1] <= X[j]) {
        ++j;
        continue;
      }
      // The run goes on over cells of the same colour and over empty columns.
      size_t e = j + 1;
      while (e < C && (X[e + 1] <= X[e] || row[e] == row[j])) ++e;
      const int64_t x0 = X[j];
      int64_t x1 = X[j + 1];
      for (size_t q = j + 1; q < e; ++q) x1 = std::max<int64_t>(x1, X[q + 1]);
      auto [at, fresh] = path_of.try_emplace(row[j], paths.size());
      if (fresh) paths.push_back({row[j], {}, 0, 0});
      paths[at->second].rect(int64_t{g.left} + x0, y, x1 - x0, h);
      j = e;
    }
  }
  size_t bytes = 0;
  for (const ColourPath& p : paths) bytes += p.d.size() + 64;
  out.reserve(out.size() + bytes + g.values.size() * 8 + (R + C) * 8 + 512);
  for (const ColourPath& p : paths) {
    out.append("<path fill=\"");
    push_colour(out, p.fill);
    out.append("\" shape-rendering=\"crispEdges\" d=\"");
    out.append(p.d);
    out.append("\"/>");
  }

  // The hover target: a group holding one unpainted rectangle over the whole
  // grid. The page styles and animates marks that carry a data-idx by their
  // kind (rect, path, ...), which would shrink the target away while it
  // animates; a group is none of those kinds.
  out.append("<g data-grid-x=\"");
  write_edges(out, g.left, X);
  out.append("\" data-grid-y=\"");
  write_edges(out, g.top, Y);
  out.append("\" data-grid-v=\"");
  {
    MarkWriter w(out);
    for (size_t k = 0; k < g.values.size(); ++k) {
      char* p = w.begin(32);
      if (k) *p++ = ',';
      w.end(put_fixed2(p, g.values[k]));
    }
  }
  out.push_back('"');
  write_names(out, " data-grid-r=\"", g.row_names);
  write_names(out, " data-grid-c=\"", g.col_names);
  out.append("><rect x=\"");
  push_int(out, sat_sum(int64_t{g.left} + X.front()));
  out.append("\" y=\"");
  push_int(out, sat_sum(int64_t{g.top} + Y.front()));
  out.append("\" width=\"");
  push_int(out, sat_sum(int64_t{X.back()} - X.front()));
  out.append("\" height=\"");
  push_int(out, sat_sum(int64_t{Y.back()} - Y.front()));
  out.append("\" fill=\"none\" pointer-events=\"all\"/></g>"
             "<rect data-grid-mark=\"\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" fill=\"none\" stroke=\"#111827\" "
             "stroke-width=\"1.5\" pointer-events=\"none\" visibility=\"hidden\"/>");
}

std::string heatmap_finish_merged_page(ChartCanvas& c, std::string_view hover_json) {
  c.out.append("</svg>");
  c.out.append(html::kGridHoverScript);
  html::html_write_page_tail(c.out, c.page_id, hover_json);
  html::PageText page = std::move(c.before);
  page.append_text(std::move(c.out));
  return std::move(page).join();
}

}  // namespace zq::plot
