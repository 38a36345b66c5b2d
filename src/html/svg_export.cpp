#include "html/svg_export.hpp"

#include "core/text/number_text.hpp"
#include "core/text/text_digest.hpp"
#include "html/css_scope.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "html/escape.hpp"
#include "html/mark_facts.hpp"
#include "html/page.hpp"
#include "html/page_inspection.hpp"
#include "html/page_names.hpp"
#include "html/svg_path_data.hpp"
#include "html/svg_font.hpp"
#include "html/svg_shape_box.hpp"
#include "html/svg_tags.hpp"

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

// The style blocks of a page's head that are the page template's own (the
// card, the marks' entrance, the page background the picture writes in
// itself, a rotation it draws itself) or that only fit a chart to its
// frame: none of them changes what the picture shows.
constexpr std::string_view kTemplateStyleStarts[] = {
    "#zq-tip{", "body{margin:0;background:transparent;display:flex", "html,body{background:", ".zq-bg{fill:",
    ".zq-rot-wrap{"};
constexpr std::string_view kFitToFrameRule = "svg{width:100%!important;height:auto!important}";
// A statistical theme's block: its rules are scoped to the page's wrapper
// (".zq-t-deluxe svg rect[data-idx]{...}") and restyle the chart's texts,
// axes, gridlines and marks.
constexpr std::string_view kThemeScopeStart = ".zq-t-";

// A theme's rules as the picture's own: the wrapper's rule goes (its
// background is written into the picture apart), and the rest lose their
// scope, for the picture is the chart without the page around it.
void append_unscoped_theme_rules(std::string& css, std::string_view rules) {
  const size_t scope_end = rules.find_first_of("{ ,");
  if (scope_end == std::string_view::npos) return;
  const std::string_view scope = rules.substr(0, scope_end);
  if (rules[scope_end] == '{') {
    const size_t close = rules.find('}', scope_end);
    if (close == std::string_view::npos) return;
    rules.remove_prefix(close + 1);
  }
  const std::string prefix = std::string(scope) + " ";
  for (size_t at = 0;;) {
    const size_t next = rules.find(prefix, at);
    css.append(rules.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) break;
    at = next + prefix.size();
  }
}

// The rules the page's own style blocks add (a Chart method's, a global
// setting's, a hidden axis, a theme's): the picture carries them, so that
// it shows what the page shows.
std::string page_picture_css(std::string_view page) {
  const std::string_view head = head_of(page);
  constexpr std::string_view kOpen = "<style>", kClose = "</style>";
  std::string css;
  for (size_t at = head.find(kOpen); at != std::string_view::npos; at = head.find(kOpen, at)) {
    const size_t begin = at + kOpen.size();
    const size_t end = head.find(kClose, begin);
    if (end == std::string_view::npos) break;
    const std::string_view rules = head.substr(begin, end - begin);
    at = end + kClose.size();
    if (rules.starts_with(kThemeScopeStart)) {
      append_unscoped_theme_rules(css, rules);
      continue;
    }
    bool own = rules == kFitToFrameRule;
    for (std::string_view start : kTemplateStyleStarts) own = own || rules.starts_with(start);
    if (!own) css.append(rules);
  }
  return css;
}

// The data-* attributes the rules select ("[data-idx]", "g[data-legend]"):
// a picture keeps those, and drops every other.
std::vector<std::string> selected_data_attributes(std::string_view css) {
  std::vector<std::string> names;
  for (size_t at = css.find("[data-"); at != std::string_view::npos; at = css.find("[data-", at + 1)) {
    const size_t begin = at + 1;
    size_t end = begin;
    while (end < css.size() && (std::isalnum(static_cast<unsigned char>(css[end])) || css[end] == '-' || css[end] == '_'))
      ++end;
    std::string name(css.substr(begin, end - begin));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  return names;
}

// The CSS as the text of an SVG <style>: inside CDATA, so that a "<" or an
// "&" of a rule stays a character of the rule in XML.
void append_style_element(std::string& out, std::string_view css) {
  out += "<style><![CDATA[";
  for (size_t at = 0;;) {
    const size_t end = css.find("]]>", at);
    if (end == std::string_view::npos) {
      out.append(css.substr(at));
      break;
    }
    out.append(css.substr(at, end - at)).append("]]]]><![CDATA[>");
    at = end + 3;
  }
  out += "]]></style>";
}

// The quarter turn the page's rotation wraps its chart in (0 for none).
int32_t page_rotation(std::string_view page) {
  const std::string_view head = head_of(page);
  const size_t inner = head.find(".zq-rot-inner{");
  if (inner == std::string_view::npos) return 0;
  constexpr std::string_view kKey = "rotate(";
  const size_t at = head.find(kKey, inner);
  if (at == std::string_view::npos) return 0;
  const std::optional<double> deg = parse_float_prefix(head.substr(at + kKey.size()));
  return deg ? static_cast<int32_t>(*deg) : 0;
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

// A composed page's cell as its frame shows it: the page, and the box the
// frame gives it where its style sets one (a slide's width and height, a
// grid cell's height), and whether the frame takes its page's own height.
struct CellFrame {
  std::string page;
  uint32_t width = 0, height = 0;  // 0: not set
  bool fits = false;
};

// The CSS pixels of a declaration in a style text (0 when absent).
uint32_t style_pixels(std::string_view style, std::string_view key) {
  for (size_t at = style.find(key); at != std::string_view::npos; at = style.find(key, at + 1)) {
    if (at > 0 && style[at - 1] != ';' && style[at - 1] != ' ') continue;  // "max-width:" is not "width:"
    uint64_t v = 0;
    size_t i = at + key.size();
    const size_t digits = i;
    for (; i < style.size() && style[i] >= '0' && style[i] <= '9' && v < 100000; ++i) v = v * 10 + (style[i] - '0');
    return i > digits && style.substr(i).starts_with("px") ? static_cast<uint32_t>(v) : 0;
  }
  return 0;
}

std::vector<CellFrame> cell_frames(std::string_view page) {
  std::vector<CellFrame> frames;
  constexpr std::string_view kOpen = "<iframe", kSrcdoc = " srcdoc=\"", kStyle = " style=\"";
  std::vector<std::string> pages = grid_cell_pages(page);
  size_t k = 0;
  for (size_t at = page.find(kOpen); at != std::string_view::npos && k < pages.size(); at = page.find(kOpen, at)) {
    const size_t attr = page.find(kSrcdoc, at);
    if (attr == std::string_view::npos) break;
    if (attr > page.find('>', at)) {
      at += kOpen.size();
      continue;
    }
    const size_t value_end = page.find('"', attr + kSrcdoc.size());
    if (value_end == std::string_view::npos) break;
    const size_t tag_end = page.find('>', value_end);
    // The frame's own attributes, before its srcdoc and after it.
    const std::string before(page.substr(at, attr - at));
    const std::string after(page.substr(value_end, (tag_end == std::string_view::npos ? page.size() : tag_end) - value_end));
    CellFrame f;
    f.page = std::move(pages[k++]);
    for (const std::string* attrs : {&before, &after}) {
      const size_t st = attrs->find(kStyle);
      if (st == std::string::npos) continue;
      const size_t begin = st + kStyle.size(), end = attrs->find('"', begin);
      const std::string_view style = std::string_view(*attrs).substr(begin, end == std::string::npos ? std::string::npos : end - begin);
      f.width = style_pixels(style, "width:");
      f.height = style_pixels(style, "height:");
    }
    f.fits = after.find(" data-zq-fit") != std::string::npos || before.find(" data-zq-fit") != std::string::npos;
    frames.push_back(std::move(f));
    at = value_end;
  }
  return frames;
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

// Every id the drawing defines and every reference to one gets the prefix,
// so that two drawings' gradients or filters of the same name do not take
// each other's place in one document. One pass: each mark's next place is
// looked for again only once the text has passed it.
std::string with_prefixed_ids(std::string_view svg, std::string_view prefix) {
  static constexpr std::string_view kMarks[] = {" id=\"", " id='", "url(#", "href=\"#", "href='#"};
  constexpr size_t kCount = std::size(kMarks);
  std::string out;
  out.reserve(svg.size() + svg.size() / 16);
  size_t next[kCount];
  for (size_t m = 0; m < kCount; ++m) next[m] = svg.find(kMarks[m]);
  size_t i = 0;
  for (;;) {
    size_t best = std::string_view::npos, best_len = 0;
    for (size_t m = 0; m < kCount; ++m) {
      if (next[m] != std::string_view::npos && next[m] < i) next[m] = svg.find(kMarks[m], i);
      if (next[m] < best) {
        best = next[m];
        best_len = kMarks[m].size();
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

// --- the picture's markup in one pass ---

// Past this size a picture leaves out what lies wholly outside its drawing
// (a ridgeline of ten thousand rows draws most of its rows below the
// picture's edge): its pixels are the same, and a page of megabytes needs
// no picture of megabytes.
constexpr size_t kCullAbove = 256 * 1024;
// How far outside the drawing a mark's box may reach and still be kept
// (its stroke, a shadow, a marker).
constexpr double kCullSlack = 64;

bool is_shape(std::string_view name) {
  return name == "rect" || name == "circle" || name == "ellipse" || name == "line" || name == "polyline" ||
         name == "polygon" || name == "path";
}

// The tag's text with its data-* attributes dropped, but those in `kept`.
void append_tag_without_data(std::string& out, std::string_view svg, const SvgTag& tag,
                             const std::vector<std::string>& kept) {
  const std::string_view text = svg.substr(tag.begin, tag.end - tag.begin);
  if (text.find(" data-") == std::string_view::npos) {
    out.append(text);
    return;
  }
  const size_t attrs_at = static_cast<size_t>(tag.attrs.data() - svg.data()) - tag.begin;
  out.append(text.substr(0, attrs_at));
  append_attributes_without(out, tag.attrs, [&](std::string_view name) {
    return name.starts_with("data-") && std::find(kept.begin(), kept.end(), name) == kept.end();
  });
  out.append(text.substr(attrs_at + tag.attrs.size()));
}

// The path data of the tag just written at `at` of `out`, in relative steps
// where that is the same outline written shorter.
void shorten_path_data(std::string& out, size_t at, const SvgTag& tag) {
  const std::optional<std::string_view> d = tag.attr("d");
  if (!d || d->size() < 64) return;
  const std::optional<std::string> shorter = relative_path_data(*d);
  if (!shorter || shorter->size() >= d->size()) return;
  const std::string key = " d=\"";
  const size_t open = out.find(key, at);
  if (open == std::string::npos) return;
  const size_t begin = open + key.size();
  if (out.compare(begin, d->size(), *d) != 0 || out[begin + d->size()] != '"') return;
  out.replace(begin, d->size(), *shorter);
}

// The picture's markup of a chart's SVG: the data-* attributes a page's
// script reads dropped (but those its style rules select), the characters
// XML forbids dropped, and with `cull` the marks wholly outside the drawing
// left out (only where nothing moves them: outside any transform, nested
// drawing or definition).
std::string picture_markup(std::string_view svg, const std::vector<std::string>& kept, bool cull) {
  const auto [width, height] = svg_read_size(svg);
  std::string out;
  out.reserve(cull ? svg.size() / 4 : svg.size());
  // Per open element: whether marks inside it stand in the drawing's own
  // coordinates.
  std::vector<bool> plain;
  size_t copied = 0;
  size_t skip_depth = 0;  // inside a left-out element: its depth
  SvgTagReader reader(svg);
  auto copy_text = [&](size_t to) {
    if (to > copied) out += xml_allowed_text(svg.substr(copied, to - copied));
    copied = to;
  };
  while (std::optional<SvgTag> tag = reader.next()) {
    if (skip_depth > 0) {
      if (tag->closing) --skip_depth;
      else if (tag->opens()) ++skip_depth;
      copied = tag->end;
      continue;
    }
    copy_text(tag->begin);
    if (tag->closing) {
      if (!plain.empty()) plain.pop_back();
      out.append(svg.substr(tag->begin, tag->end - tag->begin));
      copied = tag->end;
      continue;
    }
    const bool here_plain = plain.size() == 1 || (!plain.empty() && plain.back());
    if (cull && here_plain && !tag->attr("transform")) {
      bool outside = false;
      if (is_shape(tag->name)) {
        if (const std::optional<ShapeBox> box = shape_box(*tag))
          outside = box->x + box->width < -kCullSlack || box->y + box->height < -kCullSlack ||
                    box->x > width + kCullSlack || box->y > height + kCullSlack;
      } else if (tag->name == "text" && tag->attr("y")) {
        // A text's line stands at its y: far above or below the drawing it
        // shows nothing, however long it runs.
        const double y = tag->number("y");
        outside = y < -kCullSlack || y > height + kCullSlack;
      }
      if (outside) {
        copied = tag->end;
        if (tag->opens()) skip_depth = 1;
        continue;
      }
    }
    const size_t tag_at = out.size();
    append_tag_without_data(out, svg, *tag, kept);
    // A large picture's outlines in relative steps: the same points in about
    // half the text (a world map is thousands of polygons).
    if (cull && tag->name == "path") shorten_path_data(out, tag_at, *tag);
    copied = tag->end;
    if (tag->opens()) {
      // The root's own drawing, and plain groups inside it.
      const bool group = tag->name == "g" && !tag->attr("transform");
      plain.push_back(plain.empty() ? true : (here_plain && group));
    }
  }
  copy_text(svg.size());
  return out;
}

struct ExportWay;
SvgExport export_page(std::string_view page, int depth, ExportWay way);

// What a picture shows in place of a cell it cannot draw: a box of the
// cell's place saying so (420 x 200 where nothing beside it sets the place).
constexpr int64_t kPlaceholderWidth = 420, kPlaceholderHeight = 200;
// The two lines of a placeholder cell and the title of a sheet of pictures.
constexpr FontRole kPlaceholderNote = {kSansFace, 13};
constexpr FontRole kPlaceholderHint = {kSansFace, 11};
constexpr FontRole kSheetTitle = {kSystemFace, 22, 700};

std::string placeholder_cell(std::string_view background, int64_t width, int64_t height) {
  const std::string w = std::to_string(width), h = std::to_string(height), cx = std::to_string(width / 2);
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
                    "\" viewBox=\"0 0 " + w + " " + h + "\"><rect x=\"0.5\" y=\"0.5\" width=\"" +
                    std::to_string(width - 1) + "\" height=\"" + std::to_string(height - 1) + "\" rx=\"8\" fill=\"";
  out.append(background);
  out += "\" stroke=\"#94a3b8\" stroke-dasharray=\"4,3\"/><text x=\"" + cx + "\" y=\"" +
         std::to_string(height / 2 - 4) + "\" text-anchor=\"middle\"";
  push_font(out, kPlaceholderNote);
  out += " fill=\"#64748b\">Not drawn in this picture</text><text x=\"" + cx + "\" y=\"" +
         std::to_string(height / 2 + 16) + "\" text-anchor=\"middle\"";
  push_font(out, kPlaceholderHint);
  out += " fill=\"#64748b\">this cell shows where its page runs</text></svg>";
  return out;
}

// How a composed page lays its cells out, as its CSS does: `cols` to a row
// `gap` apart, inside `pad` of the page's padding, under a title line of
// `title_line` and `title_margin` below it; each cell on a card of its frame
// (rounded, with its shadow, filled where the frame paints one).
struct CellLayout {
  uint32_t cols = 1;
  uint32_t gap = 16;
  int64_t pad = 16;
  int64_t title_line = 28, title_margin = 16, title_baseline = 26;
  std::string title, title_colour = "#1a202c";
  int64_t card_radius = 0;
  std::string card_fill;  // empty: the frame paints none
  // The card's shadow: its offset down, its blur's deviation and its ink's opacity (0: none).
  double shadow_dy = 0, shadow_blur = 0, shadow_opacity = 0;
  // Centre each drawing across its box (a page that centres its chart).
  bool centred = false;
};

// Below a chart drawn in a frame of its page's height lies the line its
// inline drawing stands on: the card is this much taller than the drawing
// (the descent of the card's 16 px text line).
constexpr int64_t kInlineDrawingDescent = 4;

// A cell's drawing as a document of its own inside the composed one, where
// it carries style rules: an image keeps them to its own cell, as the cell's
// frame does on the page.
std::string isolated_cell(std::string_view svg, int64_t width, int64_t height) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
                    "\" viewBox=\"0 0 " + w + " " + h + "\"><image width=\"" + w + "\" height=\"" + h +
                    "\" href=\"data:image/svg+xml;base64,";
  charts::append_base64(out, svg);
  out += "\"/></svg>";
  return out;
}

// How a page is exported: drawn for an export file, or for a notebook's
// picture (leaner, and with pictures of pages that scripts draw).
struct ExportWay {
  ScriptDrawnPicture draw = nullptr;
  bool picture = false;
  // What shows through a page that paints no background of its own.
  std::string behind = "#ffffff";
};

// The cells' pictures side by side, `cols` to a row, in one document with
// the page's background and its title above them.
SvgExport export_cells(std::string_view page, const std::vector<CellFrame>& cells, const CellLayout& layout,
                       std::string_view what, int depth, ExportWay way) {
  const uint32_t cols = layout.cols, gap = layout.gap;
  const std::string& title = layout.title;

  struct Cell {
    std::string svg;  // empty: a placeholder, drawn once the place is known
    int64_t width = 0, height = 0;  // the drawing's
    int64_t box_width = 0, box_height = 0;  // its frame's
    size_t page = 0;
  };
  // What shows behind a cell's page where it paints nothing: its card.
  ExportWay inner = way;
  const std::string behind = layout.card_fill.empty() ? page_background_css(page) : layout.card_fill;
  inner.behind = behind;
  std::vector<Cell> drawn;
  drawn.reserve(cells.size());
  for (size_t k = 0; k < cells.size(); ++k) {
    const CellFrame& frame = cells[k];
    SvgExport one = export_page(frame.page, depth + 1, inner);
    Cell cell;
    cell.page = k;
    // An export refuses what it cannot draw; a picture says so in its place.
    if (!one.refusal.empty() && !way.draw)
      return refused(std::string(what) + " " + std::to_string(k) + ": " + one.refusal);
    if (one.refusal.empty()) {
      const auto [w, h] = svg_read_size(one.svg);
      cell.width = w;
      cell.height = h;
      if (one.styled) cell.svg = isolated_cell(one.svg, w, h);
      else cell.svg = with_prefixed_ids(one.svg, "c" + std::to_string(k) + "-");
    }
    // The frame's box: as set by its style, else its page's own size (a
    // chart on its text line, a composed page as tall as its drawing).
    const bool composed = is_grid_page(frame.page) || is_slideshow_page(frame.page);
    cell.box_width = frame.width ? frame.width : cell.width;
    if (frame.fits) cell.box_height = cell.height ? cell.height + (composed ? 0 : kInlineDrawingDescent) : 0;
    else cell.box_height = frame.height ? frame.height : cell.height;
    drawn.push_back(std::move(cell));
  }
  const size_t rows = (drawn.size() + cols - 1) / cols;
  std::vector<int64_t> col_width(cols, 0), row_height(rows, 0);
  for (size_t k = 0; k < drawn.size(); ++k) {
    col_width[k % cols] = std::max(col_width[k % cols], drawn[k].box_width);
    row_height[k / cols] = std::max(row_height[k / cols], drawn[k].box_height);
  }
  for (size_t k = 0; k < drawn.size(); ++k) {
    Cell& cell = drawn[k];
    if (!cell.svg.empty()) continue;
    int64_t& w = col_width[k % cols];
    int64_t& h = row_height[k / cols];
    if (w == 0) w = kPlaceholderWidth;
    if (h == 0) h = kPlaceholderHeight;
    cell.svg = placeholder_cell(page_background_css(cells[cell.page].page, behind), w, h);
    cell.width = cell.box_width = w;
    cell.height = cell.box_height = h;
  }

  const int64_t pad = layout.pad;
  const int64_t title_height = title.empty() ? 0 : layout.title_line + layout.title_margin;

  int64_t width = 2 * pad, height = 2 * pad + title_height;
  for (int64_t w : col_width) width += w;
  for (int64_t h : row_height) height += h;
  if (cols > 1) width += int64_t{gap} * (cols - 1);
  if (rows > 1) height += int64_t{gap} * static_cast<int64_t>(rows - 1);

  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  out += std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
         std::to_string(width) + " " + std::to_string(height) + "\"><rect width=\"100%\" height=\"100%\" fill=\"";
  out += page_background_css(page);
  out += "\"/>";
  // A picture shows each cell on its frame's card; an export file keeps the
  // cells' drawings side by side, each a drawing of the document's own.
  const bool shadow = way.picture && layout.shadow_opacity > 0;
  if (shadow) {
    out += "<defs><filter id=\"zq-card-shade\" x=\"-20%\" y=\"-20%\" width=\"140%\" height=\"140%\"><feDropShadow dx=\"0\" dy=\"";
    text::append_plain_decimal(out, layout.shadow_dy);
    out += "\" stdDeviation=\"";
    text::append_plain_decimal(out, layout.shadow_blur);
    out += "\" flood-color=\"#000\" flood-opacity=\"";
    text::append_plain_decimal(out, layout.shadow_opacity);
    out += "\"/></filter></defs>";
  }
  if (!title.empty()) {
    out += "<text x=\"" + std::to_string(width / 2) + "\" y=\"" + std::to_string(pad + layout.title_baseline) +
           "\" text-anchor=\"middle\"";
    push_font(out, kSheetTitle);
    out += " fill=\"";
    out += layout.title_colour + "\">" + title + "</text>";
  }
  int64_t y = pad + title_height;
  for (size_t r = 0; r < rows; ++r) {
    int64_t x = pad;
    for (size_t c = 0; c < cols && r * cols + c < drawn.size(); ++c) {
      const size_t k = r * cols + c;
      const Cell& cell = drawn[k];
      // The card: as wide as its column, as tall as its frame.
      const int64_t box_w = col_width[c], box_h = cell.box_height;
      const std::string bx = std::to_string(x), by = std::to_string(y), bw = std::to_string(box_w),
                        bh = std::to_string(box_h), rx = std::to_string(layout.card_radius);
      const std::string card = "<rect x=\"" + bx + "\" y=\"" + by + "\" width=\"" + bw + "\" height=\"" + bh +
                               "\" rx=\"" + rx + "\"";
      const std::string clip = "zq-card" + std::to_string(k);
      if (shadow || (way.picture && !layout.card_fill.empty())) {
        out += card + " fill=\"" + behind + "\"";
        if (shadow) out += " filter=\"url(#zq-card-shade)\"";
        out += "/>";
      }
      const bool rounded = way.picture && layout.card_radius > 0;
      if (rounded) out += "<clipPath id=\"" + clip + "\">" + card + "/></clipPath><g clip-path=\"url(#" + clip + ")\">";
      const int64_t cx = layout.centred && box_w > cell.width ? x + (box_w - cell.width) / 2 : x;
      out += "<svg x=\"" + std::to_string(cx) + "\" y=\"" + by + "\"";
      out.append(std::string_view(cell.svg).substr(4));  // after "<svg"
      if (rounded) out += "</g>";
      x += col_width[c] + gap;
    }
    y += row_height[r] + gap;
  }
  out += "</svg>";
  return {xml_allowed_text(out), {}};
}

// The text between `open` and the next `close` after it (empty without one).
std::string_view text_between(std::string_view page, std::string_view open, std::string_view close) {
  const size_t t = page.find(open);
  if (t == std::string_view::npos) return {};
  const size_t begin = t + open.size();
  const size_t end = page.find(close, begin);
  return end == std::string_view::npos ? std::string_view() : page.substr(begin, end - begin);
}

constexpr std::string_view kGridTitleOpen = "<h1 class=\"zq-gtitle\">";
constexpr std::string_view kGridCard =
    ".zq-gc{border-radius:10px;overflow:hidden;background:#fff;box-shadow:0 4px 20px rgba(0,0,0,.5)}";
// The heading of slideshows the previous release wrote (its line unset).
constexpr std::string_view kEarlierSlideshowHeadingOpen =
    "<div style=\"color:#1e293b;font-family:system-ui;font-size:22px;font-weight:700;text-align:center;"
    "margin-bottom:16px\">";

SvgExport export_grid(std::string_view page, int depth, ExportWay way) {
  const std::vector<CellFrame> cells = cell_frames(page);
  if (cells.empty()) return refused(kEmptyGridRefusal);
  const std::string_view head = head_of(page);
  CellLayout layout;
  layout.cols = std::max<uint32_t>(1, read_number_after(head, "grid-template-columns:repeat(", 1));
  layout.gap = std::min<uint32_t>(read_number_after(head, "gap:", 16), 400);
  layout.pad = std::min<uint32_t>(read_number_after(head, "body{padding:", layout.gap), 400);
  // A cell's card: ".zq-gc{border-radius:10px;overflow:hidden;background:#fff;box-shadow:0 4px 20px rgba(0,0,0,.5)}".
  if (head.find(kGridCard) != std::string_view::npos) {
    layout.card_radius = 10;
    layout.card_fill = "#fff";
    layout.shadow_dy = 4;
    layout.shadow_blur = 10;
    layout.shadow_opacity = 0.5;
  }
  // The grid's title, as its page shows it above the cells.
  layout.title = std::string(text_between(page, kGridTitleOpen, "</h1>"));
  if (!layout.title.empty()) {
    const std::string_view c = css_value_after(head, 0, ".zq-gtitle{color:");
    if (!c.empty()) layout.title_colour = std::string(c);
  }
  return export_cells(page, cells, layout, "grid cell", depth, way);
}

// A slideshow shows one slide at a time; on paper every slide is there, one
// below the other. A notebook's picture shows the first, under the
// slideshow's title.
SvgExport export_slideshow(std::string_view page, int depth, ExportWay way) {
  std::vector<CellFrame> slides = cell_frames(page);
  CellLayout layout;
  // The page's padding and heading, and each slide's frame: rounded, with
  // its shadow, showing the page's background through it, its chart centred.
  layout.pad = 24;
  layout.title_line = 26;
  layout.title_baseline = 20;
  layout.card_radius = 12;
  layout.shadow_dy = 2;
  layout.shadow_blur = 6;
  layout.shadow_opacity = 0.1;
  layout.centred = true;
  if (way.picture) {
    layout.title = std::string(text_between(page, kSlideshowHeadingOpen, "</div>"));
    if (layout.title.empty()) layout.title = std::string(text_between(page, kEarlierSlideshowHeadingOpen, "</div>"));
    layout.title_colour = "#1e293b";
    if (slides.size() > 1) slides.resize(1);
  }
  return export_cells(page, slides, layout, "slide", depth, way);
}

// The picture `draw` makes of a page whose script draws it, or the refusal.
SvgExport drawn_by_script(std::string_view page, ScriptDrawnPicture draw, std::string_view refusal) {
  if (draw) {
    if (std::string svg = draw(page); !svg.empty()) return {xml_allowed_text(svg), {}};
  }
  return refused(refusal);
}

// The chart turned as the page's rotation turns it, each text turned back
// upright about its own middle (the rule the page gives its texts).
std::string rotated(const std::string& svg, int32_t degrees, std::string_view fill) {
  const auto [w, h] = svg_read_size(svg);
  const bool quarter = degrees == 90 || degrees == 270;
  const int64_t W = quarter ? h : w, H = quarter ? w : h;
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(W) + "\" height=\"" +
                    std::to_string(H) + "\" viewBox=\"0 0 " + std::to_string(W) + " " + std::to_string(H) + "\">";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"";
  out.append(fill);
  out += "\"/>";
  append_style_element(out, "text{transform-box:fill-box;transform-origin:center;transform:rotate(" +
                                std::to_string(-int64_t{degrees}) + "deg)}");
  out += "<g transform=\"translate(" + std::to_string(W / 2.0) + " " + std::to_string(H / 2.0) + ") rotate(" +
         std::to_string(degrees) + ") translate(" + std::to_string(-w / 2.0) + " " + std::to_string(-h / 2.0) +
         ")\">";
  out += svg;
  out += "</g></svg>";
  return out;
}

SvgExport export_page(std::string_view page, int depth, ExportWay way) {
  if (depth > kMaxGridDepth) return refused("grids nested this deep are not exported");
  if (is_grid_page(page)) return export_grid(page, depth, way);
  if (is_slideshow_page(page)) return export_slideshow(page, depth, way);
  if (page.find("class=\"c3w\"") != std::string_view::npos) return drawn_by_script(page, way.draw, kThreeDRefusal);
  bool malformed = false, in_script = false;
  const std::string_view svg = root_svg(page, malformed, in_script);
  if (malformed) return refused("Malformed SVG");
  if (svg.empty()) return drawn_by_script(page, way.draw, in_script ? kScriptDrawnRefusal : "No SVG in chart");

  const std::string css = page_picture_css(page);
  const std::string body =
      way.picture ? picture_markup(without_mark_facts(svg), selected_data_attributes(css), svg.size() > kCullAbove)
                  : xml_allowed_text(svg);
  // The background the page's CSS paints behind the chart goes into the
  // document itself: on its own an SVG knows no page style.
  const std::string fill = page_background_css(page, way.behind);
  std::string out;
  out.reserve(body.size() + css.size() + 160);
  constexpr std::string_view kBgRect = "<rect class=\"zq-bg\"";
  const size_t open_end = body.find('>');
  if (open_end == std::string::npos) return refused("Malformed SVG");
  const std::string_view root_tag(body.data(), open_end);
  // The page's style rules, and the drawing held at its size, whatever
  // they say of an SVG's box.
  out.append(body, 0, open_end);
  if (!css.empty() && root_tag.find(" style=") == std::string_view::npos) {
    const auto [w, h] = svg_read_size(root_tag);
    out += " style=\"width:" + std::to_string(w) + "px!important;height:" + std::to_string(h) + "px!important\"";
  }
  out += '>';
  if (!css.empty()) append_style_element(out, css);
  const size_t bg = body.find(kBgRect, open_end);
  if (bg != std::string::npos) {
    out.append(body, open_end + 1, bg + 5 - open_end - 1).append(" fill=\"").append(fill).append("\"");
    out.append(body, bg + 5);
  } else {
    out.append("<rect width=\"100%\" height=\"100%\" fill=\"").append(fill).append("\"/>");
    out.append(body, open_end + 1);
  }
  if (const int32_t degrees = page_rotation(page); degrees == 90 || degrees == 180 || degrees == 270)
    out = rotated(out, degrees, fill);
  SvgExport e{std::move(out), {}};
  e.styled = !css.empty();
  return e;
}

}  // namespace

std::vector<std::string> composed_cell_pages(std::string_view page) { return grid_cell_pages(page); }

SvgSpan root_svg_span(std::string_view page) {
  bool malformed = false, in_script = false;
  const std::string_view svg = root_svg(page, malformed, in_script);
  if (svg.empty()) return {};
  const size_t begin = static_cast<size_t>(svg.data() - page.data());
  return {begin, begin + svg.size()};
}

std::string page_background_css(std::string_view page, std::string_view behind) {
  const std::string_view head = head_of(page);
  // A theme's scoped rule wins over the others (it is marked important).
  if (const size_t theme = head.find(" .zq-bg{fill:"); theme != std::string_view::npos) {
    const std::string_view v = css_value_after(head, theme, ".zq-bg{fill:");
    if (!shows_nothing(v)) return std::string(v);
  }
  if (const std::string_view v = css_value_after(head, 0, ".zq-bg{fill:"); !shows_nothing(v)) return std::string(v);
  // Behind a transparent background a frame the page gives its picture
  // (Chart.set_frame) shows, the last one given.
  if (const size_t at = head.rfind("svg{background:"); at != std::string_view::npos) {
    const std::string_view v = css_value_after(head, at, "svg{background:");
    if (!shows_nothing(v)) return std::string(v);
  }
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
  return std::string(behind);
}

SvgExport standalone_svg(std::string_view page) { return export_page(page, 0, ExportWay{}); }

namespace {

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

namespace {

// A name made from what the picture draws: the same drawing, the same name.
std::string drawing_name(std::string_view svg) {
  const uint64_t h = text::text_digest(svg).a;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "zq-v";
  for (int shift = 36; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 15];
  return out;
}

// The text of a <style> element as its rules (CDATA sections opened and
// closed as append_style_element writes them).
std::string style_rules(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    constexpr std::string_view kOpen = "<![CDATA[", kClose = "]]>";
    const size_t open = text.find(kOpen, at);
    if (open == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, open - at));
    const size_t begin = open + kOpen.size();
    const size_t close = text.find(kClose, begin);
    out.append(text.substr(begin, close == std::string_view::npos ? std::string_view::npos : close - begin));
    if (close == std::string_view::npos) break;
    at = close + kClose.size();
  }
  return out;
}

// The picture as a drawing that keeps to itself in a document of others
// (a notebook front end that places pictures inline): its ids its own,
// named from the drawing, and every rule it carries scoped under its root.
std::string self_contained(std::string_view svg) {
  if (svg.empty()) return {};
  const std::string name = drawing_name(svg);
  std::string out = with_prefixed_ids(svg, name + "-");
  const size_t root = out.find("<svg");
  const size_t root_end = root == std::string::npos ? std::string::npos : out.find('>', root);
  if (root_end == std::string::npos) return out;
  // The root's own id (prefixed now) names the scope; else it gets the name.
  std::string scope;
  const std::string_view root_tag = std::string_view(out).substr(root, root_end - root);
  for (std::string_view key : {std::string_view(" id=\""), std::string_view(" id='")}) {
    const size_t at = root_tag.find(key);
    if (at == std::string_view::npos) continue;
    const size_t begin = at + key.size(), end = root_tag.find(key.back(), begin);
    if (end != std::string_view::npos) scope = "#" + std::string(root_tag.substr(begin, end - begin));
    break;
  }
  if (scope.empty()) {
    out.insert(out[root_end - 1] == '/' ? root_end - 1 : root_end, " id=\"" + name + "\"");
    scope = "#" + name;
  }
  constexpr std::string_view kStyle = "<style", kStyleClose = "</style>";
  if (out.find(kStyle) == std::string::npos) return out;
  std::string scoped;
  scoped.reserve(out.size() + 256);
  size_t from = 0;
  for (size_t at = out.find(kStyle); at != std::string::npos; at = out.find(kStyle, from)) {
    const size_t open_end = out.find('>', at);
    const size_t close = open_end == std::string::npos ? std::string::npos : out.find(kStyleClose, open_end);
    if (close == std::string::npos) break;
    scoped.append(out, from, at - from);
    append_style_element(scoped, scoped_css(style_rules(std::string_view(out).substr(open_end + 1, close - open_end - 1)), scope));
    from = close + kStyleClose.size();
  }
  scoped.append(out, from, std::string::npos);
  return scoped;
}

}  // namespace

StaticPicture static_picture(std::string_view page, ScriptDrawnPicture draw) {
  StaticPicture picture;
  if (is_slideshow_page(page)) {
    picture.slides = grid_cell_pages(page).size();
    if (picture.slides == 0) return picture;
  }
  SvgExport e = export_page(page, 0, ExportWay{draw, true});
  // One drawing held at a time: each step's text freed once the next is made.
  std::string thinned = with_thinned_polylines(e.svg);
  std::string().swap(e.svg);
  picture.svg = self_contained(thinned);
  return picture;
}

}  // namespace zq::html
