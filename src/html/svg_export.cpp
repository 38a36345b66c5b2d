#include "html/svg_export.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "html/escape.hpp"
#include "html/mark_facts.hpp"
#include "html/page.hpp"

namespace zq::html {

namespace {

constexpr std::string_view kThreeDRefusal =
    "a 3D chart is drawn on a canvas and has no SVG to export; save the page as HTML instead";
constexpr std::string_view kEmptyGridRefusal = "an empty grid has no chart to export";
constexpr std::string_view kScriptDrawnRefusal =
    "this page draws its picture with a script and has no SVG to export; save the page as HTML instead";
constexpr int kMaxGridDepth = 4;

// The first "<svg" of the page's markup: one written inside a <script> is
// text that a script may draw later, not the picture. `in_script` tells
// whether there was such text.
size_t first_markup_svg(std::string_view page, bool& in_script) {
  in_script = false;
  size_t at = 0;
  while (true) {
    const size_t svg = page.find("<svg", at);
    if (svg == std::string_view::npos) return svg;
    const size_t script = page.find("<script", at);
    if (script == std::string_view::npos || svg < script) return svg;
    const size_t end = page.find("</script>", script);
    if (end == std::string_view::npos || svg < end) in_script = true;
    if (end == std::string_view::npos) return std::string_view::npos;
    at = end + 9;
  }
}

// The root <svg> element through its own closing tag, nested <svg>s counted.
std::string_view root_svg(std::string_view page, bool& malformed, bool& in_script) {
  malformed = false;
  const size_t start = first_markup_svg(page, in_script);
  if (start == std::string_view::npos) return {};
  size_t depth = 0;
  size_t at = start;
  while (true) {
    const size_t open = page.find("<svg", at);
    const size_t close = page.find("</svg>", at);
    if (close == std::string_view::npos) {
      malformed = true;
      return {};
    }
    if (open != std::string_view::npos && open < close) {
      ++depth;
      at = open + 4;
      continue;
    }
    at = close + 6;
    if (--depth == 0) return page.substr(start, at - start);
  }
}

// The value of a CSS declaration `key` in the text after `from`, up to "!",
// ";" or "}".
std::string_view css_value_after(std::string_view text, size_t from, std::string_view key) {
  const size_t at = text.find(key, from);
  if (at == std::string_view::npos) return {};
  const size_t begin = at + key.size();
  const size_t end = text.find_first_of("!;}", begin);
  if (end == std::string_view::npos) return {};
  return text.substr(begin, end - begin);
}

bool shows_nothing(std::string_view css) { return css.empty() || css == "transparent" || css == "none"; }

// The page's head: its CSS is there.
std::string_view head_of(std::string_view page) {
  const size_t end = page.find("</head>");
  return end == std::string_view::npos ? page : page.substr(0, end);
}

// The pages of a grid's or facet's cells (or a slideshow's slides), from
// their iframes' srcdoc.
std::vector<std::string> grid_cell_pages(std::string_view page) {
  std::vector<std::string> cells;
  constexpr std::string_view kOpen = "<iframe", kSrcdoc = " srcdoc=\"";
  for (size_t at = page.find(kOpen); at != std::string_view::npos; at = page.find(kOpen, at)) {
    // The attributes before srcdoc (id, style) hold no ">".
    const size_t attr = page.find(kSrcdoc, at);
    if (attr == std::string_view::npos) break;
    if (attr > page.find('>', at)) {
      at += kOpen.size();
      continue;
    }
    const size_t begin = attr + kSrcdoc.size();
    const size_t end = page.find('"', begin);
    if (end == std::string_view::npos) break;
    std::string cell;
    append_xml_unescaped(cell, page.substr(begin, end - begin));
    cells.push_back(std::move(cell));
    at = end;
  }
  return cells;
}

bool is_slideshow_page(std::string_view page) { return page.find("<iframe id=\"zq-s-0\"") != std::string_view::npos; }

bool is_grid_page(std::string_view page) {
  return page.find("<div class=\"zq-grid\">") != std::string_view::npos ||
         page.find("<div class=\"zqg\">") != std::string_view::npos;
}

uint32_t read_number_after(std::string_view text, std::string_view key, uint32_t fallback) {
  const size_t at = text.find(key);
  if (at == std::string_view::npos) return fallback;
  uint64_t v = 0;
  size_t i = at + key.size();
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return fallback;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 100000; ++i) v = v * 10 + (text[i] - '0');
  return static_cast<uint32_t>(v);
}

// Every id the cell defines and every reference to one gets the cell's
// prefix, so that two cells' gradients or filters of the same name do not
// take each other's place in the one document.
std::string with_prefixed_ids(std::string_view svg, std::string_view prefix) {
  static constexpr std::string_view kMarks[] = {" id=\"", " id='", "url(#", "href=\"#", "href='#"};
  std::string out;
  out.reserve(svg.size() + svg.size() / 16);
  size_t i = 0;
  while (i < svg.size()) {
    size_t best = std::string_view::npos, best_len = 0;
    for (std::string_view m : kMarks) {
      const size_t at = svg.find(m, i);
      if (at < best) {
        best = at;
        best_len = m.size();
      }
    }
    if (best == std::string_view::npos) break;
    out.append(svg.substr(i, best + best_len - i)).append(prefix);
    i = best + best_len;
  }
  out.append(svg.substr(i));
  return out;
}

SvgExport refused(std::string_view why) { return {{}, std::string(why)}; }

SvgExport export_page(std::string_view page, int depth, ScriptDrawnPicture draw);

// What a picture shows in place of a cell it cannot draw: a box of the
// cell's place saying so (420 x 200 where nothing beside it sets the place).
constexpr int64_t kPlaceholderWidth = 420, kPlaceholderHeight = 200;

std::string placeholder_cell(std::string_view background, int64_t width, int64_t height) {
  const std::string w = std::to_string(width), h = std::to_string(height), cx = std::to_string(width / 2);
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
                    "\" viewBox=\"0 0 " + w + " " + h + "\"><rect x=\"0.5\" y=\"0.5\" width=\"" +
                    std::to_string(width - 1) + "\" height=\"" + std::to_string(height - 1) + "\" rx=\"8\" fill=\"";
  out.append(background);
  out += "\" stroke=\"#94a3b8\" stroke-dasharray=\"4,3\"/><text x=\"" + cx + "\" y=\"" +
         std::to_string(height / 2 - 4) +
         "\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"13\" fill=\"#64748b\">"
         "Not drawn in this picture</text><text x=\"" + cx + "\" y=\"" + std::to_string(height / 2 + 16) +
         "\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"11\" fill=\"#64748b\">"
         "this cell shows where its page runs</text></svg>";
  return out;
}

struct CellLayout {
  uint32_t cols = 1;
  uint32_t gap = 16;
  std::string title, title_colour = "#1a202c";
};

// The cells' pictures side by side, `cols` to a row, in one document with
// the page's background and its title above them.
SvgExport export_cells(std::string_view page, const std::vector<std::string>& cells, const CellLayout& layout,
                       std::string_view what, int depth, ScriptDrawnPicture draw) {
  const uint32_t cols = layout.cols, gap = layout.gap;
  const std::string& title = layout.title;

  struct Cell {
    std::string svg;  // empty: a placeholder, drawn once the place is known
    int64_t width = 0, height = 0;
    size_t page = 0;
  };
  std::vector<Cell> drawn;
  drawn.reserve(cells.size());
  for (size_t k = 0; k < cells.size(); ++k) {
    SvgExport one = export_page(cells[k], depth + 1, draw);
    // An export refuses what it cannot draw; a picture says so in its place.
    if (!one.refusal.empty() && draw) {
      drawn.push_back({{}, 0, 0, k});
      continue;
    }
    if (!one.refusal.empty()) return refused(std::string(what) + " " + std::to_string(k) + ": " + one.refusal);
    const auto [w, h] = svg_read_size(one.svg);
    drawn.push_back({with_prefixed_ids(one.svg, "c" + std::to_string(k) + "-"), w, h, k});
  }
  const size_t rows = (drawn.size() + cols - 1) / cols;
  std::vector<int64_t> col_width(cols, 0), row_height(rows, 0);
  for (size_t k = 0; k < drawn.size(); ++k) {
    col_width[k % cols] = std::max(col_width[k % cols], drawn[k].width);
    row_height[k / cols] = std::max(row_height[k / cols], drawn[k].height);
  }
  for (size_t k = 0; k < drawn.size(); ++k) {
    Cell& cell = drawn[k];
    if (!cell.svg.empty()) continue;
    int64_t& w = col_width[k % cols];
    int64_t& h = row_height[k / cols];
    if (w == 0) w = kPlaceholderWidth;
    if (h == 0) h = kPlaceholderHeight;
    cell.svg = placeholder_cell(page_background_css(cells[cell.page]), w, h);
  }

  const int64_t title_height = title.empty() ? 0 : 44;

  int64_t width = gap, height = int64_t{gap} + title_height;
  for (int64_t w : col_width) width += w + gap;
  for (int64_t h : row_height) height += h + gap;

  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  out += std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
         std::to_string(width) + " " + std::to_string(height) + "\"><rect width=\"100%\" height=\"100%\" fill=\"";
  out += page_background_css(page);
  out += "\"/>";
  if (!title.empty()) {
    out += "<text x=\"" + std::to_string(width / 2) + "\" y=\"" + std::to_string(gap + 26) +
           "\" text-anchor=\"middle\" font-family=\"system-ui,-apple-system,Arial,sans-serif\" font-size=\"22\" "
           "font-weight=\"700\" fill=\"";
    out += layout.title_colour + "\">" + title + "</text>";
  }
  int64_t y = int64_t{gap} + title_height;
  for (size_t r = 0; r < rows; ++r) {
    int64_t x = gap;
    for (size_t c = 0; c < cols && r * cols + c < drawn.size(); ++c) {
      const Cell& cell = drawn[r * cols + c];
      out += "<svg x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
      out.append(std::string_view(cell.svg).substr(4));  // after "<svg"
      x += col_width[c] + gap;
    }
    y += row_height[r] + gap;
  }
  out += "</svg>";
  return {xml_allowed_text(out), {}};
}

SvgExport export_grid(std::string_view page, int depth, ScriptDrawnPicture draw) {
  const std::vector<std::string> cells = grid_cell_pages(page);
  if (cells.empty()) return refused(kEmptyGridRefusal);
  const std::string_view head = head_of(page);
  CellLayout layout;
  layout.cols = std::max<uint32_t>(1, read_number_after(head, "grid-template-columns:repeat(", 1));
  layout.gap = std::min<uint32_t>(read_number_after(head, "gap:", 16), 400);
  // The grid's title, as its page shows it above the cells.
  constexpr std::string_view kTitleOpen = "<h1 class=\"zq-gtitle\">";
  if (const size_t t = page.find(kTitleOpen); t != std::string_view::npos) {
    const size_t begin = t + kTitleOpen.size();
    const size_t end = page.find("</h1>", begin);
    if (end != std::string_view::npos) layout.title = std::string(page.substr(begin, end - begin));
    const std::string_view c = css_value_after(head, 0, ".zq-gtitle{color:");
    if (!c.empty()) layout.title_colour = std::string(c);
  }
  return export_cells(page, cells, layout, "grid cell", depth, draw);
}

// A slideshow shows one slide at a time; on paper every slide is there, one
// below the other.
SvgExport export_slideshow(std::string_view page, int depth, ScriptDrawnPicture draw) {
  return export_cells(page, grid_cell_pages(page), CellLayout{}, "slide", depth, draw);
}

// The picture `draw` makes of a page whose script draws it, or the refusal.
SvgExport drawn_by_script(std::string_view page, ScriptDrawnPicture draw, std::string_view refusal) {
  if (draw) {
    if (std::string svg = draw(page); !svg.empty()) return {xml_allowed_text(svg), {}};
  }
  return refused(refusal);
}

SvgExport export_page(std::string_view page, int depth, ScriptDrawnPicture draw) {
  if (depth > kMaxGridDepth) return refused("grids nested this deep are not exported");
  if (is_grid_page(page)) return export_grid(page, depth, draw);
  if (is_slideshow_page(page)) return export_slideshow(page, depth, draw);
  if (page.find("class=\"c3w\"") != std::string_view::npos) return drawn_by_script(page, draw, kThreeDRefusal);
  bool malformed = false, in_script = false;
  const std::string_view svg = root_svg(page, malformed, in_script);
  if (malformed) return refused("Malformed SVG");
  if (svg.empty()) return drawn_by_script(page, draw, in_script ? kScriptDrawnRefusal : "No SVG in chart");

  // The background the page's CSS paints behind the chart goes into the
  // document itself: on its own an SVG knows no page style.
  const std::string fill = page_background_css(page);
  std::string out;
  out.reserve(svg.size() + 64);
  constexpr std::string_view kBgRect = "<rect class=\"zq-bg\"";
  const size_t open_end = svg.find('>');
  const size_t bg = svg.find(kBgRect);
  if (bg != std::string_view::npos) {
    out.append(svg.substr(0, bg + 5)).append(" fill=\"").append(fill).append("\"");
    out.append(svg.substr(bg + 5));
  } else {
    out.append(svg.substr(0, open_end + 1));
    out.append("<rect width=\"100%\" height=\"100%\" fill=\"").append(fill).append("\"/>");
    out.append(svg.substr(open_end + 1));
  }
  return {xml_allowed_text(out), {}};
}

}  // namespace

std::string page_background_css(std::string_view page) {
  const std::string_view head = head_of(page);
  // A theme's scoped rule wins over the others (it is marked important).
  if (const size_t theme = head.find(" .zq-bg{fill:"); theme != std::string_view::npos) {
    const std::string_view v = css_value_after(head, theme, ".zq-bg{fill:");
    if (!shows_nothing(v)) return std::string(v);
  }
  if (const std::string_view v = css_value_after(head, 0, ".zq-bg{fill:"); !shows_nothing(v)) return std::string(v);
  // Behind a transparent background the body shows: the last rule for it.
  static constexpr std::string_view kBodyRules[] = {"html,body{background:", "html,body{margin:0;padding:0;background:",
                                                      "body{background:"};
  for (std::string_view key : kBodyRules) {
    const size_t at = head.rfind(key);
    if (at == std::string_view::npos) continue;
    const std::string_view v = css_value_after(head, at, key);
    if (!shows_nothing(v)) return std::string(v);
  }
  if (const size_t at = head.find("body{margin:0;padding:"); at != std::string_view::npos) {
    const std::string_view v = css_value_after(head, at, "background:");
    if (!shows_nothing(v)) return std::string(v);
  }
  return "#ffffff";
}

std::string xml_allowed_text(std::string_view text) {
  auto forbidden_at = [&](size_t i) -> size_t {  // bytes to drop at i, 0 for none
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r' ? 0 : 1;
    if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF) {
      const auto c2 = static_cast<unsigned char>(text[i + 2]);
      if (c2 == 0xBE || c2 == 0xBF) return 3;
    }
    return 0;
  };
  std::string out;
  size_t run = 0;
  bool any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t drop = forbidden_at(i);
    if (drop == 0) continue;
    if (!any) out.reserve(text.size());
    any = true;
    out.append(text.substr(run, i - run));
    run = i + drop;
    i += drop - 1;
  }
  if (!any) return std::string(text);
  out.append(text.substr(run));
  return out;
}

SvgExport standalone_svg(std::string_view page) { return export_page(page, 0, nullptr); }

namespace {

// The SVG without its elements' data-* attributes nor its marks' facts:
// what the page script reads (card indices, series, values, layout facts) a
// picture never uses.
std::string without_data_attributes(std::string_view page_svg) {
  const std::string kept = without_mark_facts(page_svg);
  const std::string_view svg = kept;
  std::string out;
  out.reserve(svg.size());
  bool in_tag = false;
  for (size_t i = 0; i < svg.size(); ++i) {
    const char c = svg[i];
    if (!in_tag) {
      in_tag = c == '<' && i + 1 < svg.size() && svg[i + 1] != '!';
      out += c;
      continue;
    }
    if (c == '"' || c == '\'') {  // a value is copied whole
      const size_t close = svg.find(c, i + 1);
      const size_t end = close == std::string_view::npos ? svg.size() : close + 1;
      out.append(svg.substr(i, end - i));
      i = end - 1;
      continue;
    }
    if (c == '>') in_tag = false;
    if (c == ' ' && svg.substr(i + 1, 5) == "data-") {
      const size_t eq = svg.find('=', i);
      const size_t quote = eq == std::string_view::npos ? eq : svg.find_first_of("\"'", eq);
      const size_t close = quote == std::string_view::npos ? quote : svg.find(svg[quote], quote + 1);
      if (close != std::string_view::npos && svg.substr(i, eq - i).find_first_of(" >", 1) == std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out += c;
  }
  return out;
}

// A long polyline (a line of a hundred thousand points) as a picture needs
// no more than four points per pixel column: the first, the lowest, the
// highest and the last, in the order they come. Its pixels are the same.
constexpr size_t kThinAbove = 4096;

void append_thinned_points(std::string& out, std::string_view points) {
  struct Point {
    std::string_view text;
    double x, y;
  };
  std::vector<Point> all;
  size_t i = 0;
  while (i < points.size()) {
    while (i < points.size() && points[i] == ' ') ++i;
    const size_t end = std::min(points.find(' ', i), points.size());
    const std::string_view pair = points.substr(i, end - i);
    const size_t comma = pair.find(',');
    if (!pair.empty()) {
      char* stop = nullptr;
      const std::string x_text(pair.substr(0, comma)), y_text(comma == std::string_view::npos ? "" : pair.substr(comma + 1));
      const double x = std::strtod(x_text.c_str(), &stop);
      const double y = std::strtod(y_text.c_str(), nullptr);
      all.push_back({pair, x, y});
    }
    i = end;
  }
  if (all.size() <= kThinAbove) {
    out.append(points);
    return;
  }
  std::vector<size_t> kept;
  size_t start = 0;
  while (start < all.size()) {
    const double column = std::floor(all[start].x);
    size_t end = start, low = start, high = start;
    while (end < all.size() && std::floor(all[end].x) == column) {
      if (all[end].y < all[low].y) low = end;
      if (all[end].y > all[high].y) high = end;
      ++end;
    }
    size_t picks[] = {start, std::min(low, high), std::max(low, high), end - 1};
    for (size_t k : picks)
      if (kept.empty() || kept.back() != k) kept.push_back(k);
    start = end;
  }
  for (size_t k = 0; k < kept.size(); ++k) {
    if (k) out += ' ';
    out.append(all[kept[k]].text);
  }
}

std::string with_thinned_polylines(std::string_view svg) {
  constexpr std::string_view kPoints = " points=\"";
  if (svg.size() < kThinAbove * 4) return std::string(svg);
  std::string out;
  out.reserve(svg.size());
  size_t at = 0;
  for (size_t p = svg.find(kPoints); p != std::string_view::npos; p = svg.find(kPoints, at)) {
    const size_t begin = p + kPoints.size();
    const size_t end = svg.find('"', begin);
    if (end == std::string_view::npos) break;
    out.append(svg.substr(at, begin - at));
    append_thinned_points(out, svg.substr(begin, end - begin));
    at = end;
  }
  out.append(svg.substr(at));
  return out;
}

}  // namespace

std::string with_readable_text(std::string_view svg) {
  constexpr double kMinPx = 8.0;
  const size_t open_end = svg.find('>');
  if (open_end == std::string_view::npos) return std::string(svg);
  // Only a drawing that says its width can say where it is shown smaller.
  const std::string_view root = svg.substr(0, open_end);
  const int64_t width = root.find(" width=\"") == std::string_view::npos ? 0 : svg_read_size(svg).first;
  if (width <= 0) return std::string(svg);
  // The font sizes the drawing writes as attributes.
  std::vector<std::string_view> sizes;
  constexpr std::string_view kKey = " font-size=\"";
  for (size_t at = svg.find(kKey); at != std::string_view::npos; at = svg.find(kKey, at + 1)) {
    const size_t begin = at + kKey.size(), end = svg.find('"', begin);
    if (end == std::string_view::npos) break;
    const std::string_view v = svg.substr(begin, end - begin);
    if (std::find(sizes.begin(), sizes.end(), v) == sizes.end()) sizes.push_back(v);
  }
  std::string style;
  for (int tenths = 9; tenths >= 3; --tenths) {
    // Shown at most tenths/10 of its width and more than a tenth less.
    const double lowest = (tenths - 1) / 10.0;
    std::string rules;
    for (std::string_view v : sizes) {
      const double size = std::strtod(std::string(v).c_str(), nullptr);
      if (!(size > 0) || size * lowest >= kMinPx) continue;
      rules += "[font-size='";
      rules.append(v);
      rules += "']{font-size:" + std::to_string(static_cast<int>(std::ceil(kMinPx / lowest))) + "px}";
    }
    if (rules.empty()) continue;
    style += "@media (max-width:" + std::to_string(width * tenths / 10) + "px){" + rules + "}";
  }
  if (style.empty()) return std::string(svg);
  // A raised label may reach past its cell's edge: into the gap, not cut.
  style += "svg svg{overflow:visible}";
  std::string out;
  out.reserve(svg.size() + style.size() + 16);
  out.append(svg.substr(0, open_end + 1)).append("<style>").append(style).append("</style>");
  out.append(svg.substr(open_end + 1));
  return out;
}

StaticPicture static_picture(std::string_view page, ScriptDrawnPicture draw) {
  StaticPicture picture;
  if (is_slideshow_page(page)) {
    const std::vector<std::string> slides = grid_cell_pages(page);
    if (slides.empty()) return picture;
    picture.slides = slides.size();
    picture.svg = with_thinned_polylines(without_data_attributes(export_page(slides.front(), 1, draw).svg));
    return picture;
  }
  picture.svg = with_thinned_polylines(without_data_attributes(export_page(page, 0, draw).svg));
  return picture;
}

}  // namespace zq::html
