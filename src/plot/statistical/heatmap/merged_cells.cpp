#include "plot/statistical/heatmap/merged_cells.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "html/grid_hover.hpp"
#include "html/hover.hpp"
#include "html/page.hpp"
#include "plot/statistical/heatmap/common.hpp"

namespace zq::plot {

namespace {

// The paths of one grid, one per colour, in the order the colours first
// appear. Rectangles go in as "M x y h w v h h-w z", each after a colour's
// first placed relative to the start of the one before ("m dx dy"), where a
// closed subpath leaves the pen.
class ColourPaths {
 public:
  void rect(uint32_t fill, int64_t x, int64_t y, int64_t w, int64_t h) {
    Path& path = of(fill);
    char buf[128];
    char* p = buf;
    *p++ = path.d.empty() ? 'M' : 'm';
    p = put_int(p, sat_sum(path.d.empty() ? x : x - path.x));
    *p++ = ' ';
    p = put_int(p, sat_sum(path.d.empty() ? y : y - path.y));
    *p++ = 'h';
    p = put_int(p, sat_sum(w));
    *p++ = 'v';
    p = put_int(p, sat_sum(h));
    p = put_lit(p, "h-");
    p = put_int(p, sat_sum(w));
    *p++ = 'z';
    path.d.append(buf, static_cast<size_t>(p - buf));
    path.x = x;
    path.y = y;
  }

  // Each path as `<path fill="#rrggbb"` + attributes + ` d="..."/>`.
  void write(std::string& out, std::string_view attributes) const {
    size_t bytes = 0;
    for (const Path& p : paths_) bytes += p.d.size() + attributes.size() + 32;
    out.reserve(out.size() + bytes);
    for (const Path& p : paths_) {
      out.append("<path fill=\"");
      push_colour(out, p.fill);
      out.append(attributes);
      out.append(" d=\"");
      out.append(p.d);
      out.append("\"/>");
    }
  }

 private:
  struct Path {
    uint32_t fill = 0;
    std::string d;
    int64_t x = 0, y = 0;
  };
  Path& of(uint32_t fill) {
    auto [at, fresh] = index_.try_emplace(fill, paths_.size());
    if (fresh) paths_.push_back({fill, {}, 0, 0});
    return paths_[at->second];
  }
  std::vector<Path> paths_;
  std::unordered_map<uint32_t, size_t> index_;
};

// Dots as strokes of no length with round ends, each a disc of the stroke's
// width: one path per colour and diameter (in hundredths of a pixel, as the
// per-cell circles write their radii), "M x y h0" for its first dot, then
// "m dx dy h0" from the one before, in the order the pairs first appear.
class DotPaths {
 public:
  void dot(uint32_t fill, int32_t cx, int32_t cy, double r) {
    const double d = std::round(2.0 * r * 100.0);
    const uint32_t width = d >= 1.0 && d < 4e9 ? static_cast<uint32_t>(d) : 1;
    auto [at, fresh] = index_.try_emplace(uint64_t{width} << 32 | fill, paths_.size());
    if (fresh) paths_.push_back({fill, width, {}, 0, 0});
    Path& path = paths_[at->second];
    char buf[48];
    char* p = buf;
    *p++ = path.d.empty() ? 'M' : 'm';
    p = put_int(p, path.d.empty() ? cx : sat_sum(int64_t{cx} - path.x));
    *p++ = ' ';
    p = put_int(p, path.d.empty() ? cy : sat_sum(int64_t{cy} - path.y));
    p = put_lit(p, "h0");
    path.d.append(buf, static_cast<size_t>(p - buf));
    path.x = cx;
    path.y = cy;
  }

  // `<path fill="none" stroke="#rrggbb" stroke-width="w" stroke-linecap="round"`
  // + attributes + ` d="..."/>` for each.
  void write(std::string& out, std::string_view attributes) const {
    size_t bytes = 0;
    for (const Path& p : paths_) bytes += p.d.size() + attributes.size() + 96;
    out.reserve(out.size() + bytes);
    for (const Path& p : paths_) {
      out.append("<path fill=\"none\" stroke=\"");
      push_colour(out, p.fill);
      out.append("\" stroke-width=\"");
      push_fixed2(out, p.width / 100.0);
      out.append("\" stroke-linecap=\"round\"");
      out.append(attributes);
      out.append(" d=\"");
      out.append(p.d);
      out.append("\"/>");
    }
  }

 private:
  struct Path {
    uint32_t fill = 0;
    uint32_t width = 0;
    std::string d;
    int32_t x = 0, y = 0;
  };
  std::vector<Path> paths_;
  std::unordered_map<uint64_t, size_t> index_;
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

void write_hover_target(std::string& out, const HeatmapMergedGrid& g) {
  const std::span<const int32_t> X = g.x_edges, Y = g.y_edges;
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
      w.end(put_data_value(p, g.values[k]));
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

}  // namespace

std::vector<std::string_view> heatmap_card_names(std::span<const std::string> labels) {
  std::vector<std::string_view> names(labels.size());
  for (size_t k = 0; k < labels.size(); ++k) names[k] = labels[k];
  return names;
}

void heatmap_write_merged_cells(std::string& out, const HeatmapMergedGrid& g) {
  const std::span<const int32_t> X = g.x_edges, Y = g.y_edges;
  if (X.size() < 2 || Y.size() < 2) return;
  const size_t R = Y.size() - 1, C = X.size() - 1;
  ColourPaths paths;
  for (size_t i = 0; i < R; ++i) {
    const int64_t h = int64_t{Y[i + 1]} - Y[i];
    if (h <= 0) continue;
    const uint32_t* row = g.fills.data() + i * C;
    for (size_t j = 0; j < C;) {
      if (X[j + 1] <= X[j]) {
        ++j;
        continue;
      }
      // The run goes on over cells of the same colour and over empty columns.
      size_t e = j + 1;
      while (e < C && (X[e + 1] <= X[e] || row[e] == row[j])) ++e;
      int64_t x1 = X[j + 1];
      for (size_t q = j + 1; q < e; ++q) x1 = std::max<int64_t>(x1, X[q + 1]);
      paths.rect(row[j], int64_t{g.left} + X[j], int64_t{g.top} + Y[i], x1 - X[j], h);
      j = e;
    }
  }
  paths.write(out, "\" shape-rendering=\"crispEdges\"");
  write_hover_target(out, g);
}

void heatmap_write_merged_dots(std::string& out, const HeatmapMergedGrid& g, std::span<const double> radii,
                               std::string_view attributes) {
  const std::span<const int32_t> X = g.x_edges, Y = g.y_edges;
  if (X.size() < 2 || Y.size() < 2) return;
  const size_t R = Y.size() - 1, C = X.size() - 1;
  DotPaths paths;
  for (size_t i = 0; i < R; ++i) {
    const int32_t cy = sat_sum(int64_t{g.top} + (int64_t{Y[i]} + Y[i + 1]) / 2);
    for (size_t j = 0; j < C; ++j) {
      const int32_t cx = sat_sum(int64_t{g.left} + (int64_t{X[j]} + X[j + 1]) / 2);
      paths.dot(g.fills[i * C + j], cx, cy, radii[i * C + j]);
    }
  }
  paths.write(out, attributes);
  write_hover_target(out, g);
}

std::string heatmap_finish_merged_page(ChartCanvas& c, std::string_view hover_json) {
  svg_close(c.out, c.page_id);
  c.out.append(html::kGridHoverScript);
  html::html_write_page_tail(c.out, c.page_id, hover_json);
  html::PageText page = std::move(c.before);
  page.append_text(std::move(c.out));
  return std::move(page).join();
}

}  // namespace zq::plot
