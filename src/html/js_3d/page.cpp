/*
 * Builds the 3D chart's HTML document in one string: head and style, wrapper with canvas and
 * tooltip, then one script function holding the data, the caller's extra script and the scene
 * script. The data variables are written first because both scripts run after them in that same
 * function. Coordinates go through one text form, which js3d_page_coordinate reads back, so C++
 * code can work with the number the page will hold. The only state kept between calls is the
 * atomic page counter.
 */
#include "html/js_3d/page.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "html/js_3d/scene_script.hpp"
#include "html/escape.hpp"
#include "html/page_names.hpp"
#include "core/text/digit_writers.hpp"
#include "core/text/number_text.hpp"

namespace zq::html {

// Starts at 0, so the first page is "c3d0"; atomic, so pages built at the same time on several
// threads get different ids.
std::atomic<uint32_t> JS3D_PAGE_COUNTER{0};

namespace {

// Written to the page as '#rrggbb' strings by a loop with a fixed count of 10, so a change of size
// must be made there too.
constexpr uint32_t kPalette[10] = {0x6366f1, 0xf43f5e, 0x10b981, 0xf59e0b, 0x8b5cf6,
                                   0x06b6d4, 0xec4899, 0x84cc16, 0xef4444, 0x14b8a6};

// Starts in the middle of the body rule: the builder has just written "background:" and the
// colour, and the leading ";" ends that declaration. The last literal closes the head and opens
// the body.
constexpr std::string_view kStyleRules =
    ";display:flex;justify-content:center;padding:16px 0}"
    ".c3w{position:relative;display:inline-block;user-select:none;cursor:grab;border-radius:12px;overflow:hidden;"
    "box-shadow:0 8px 32px rgba(0,0,0,.5),0 0 0 1px rgba(255,255,255,.06)}"
    ".c3w:active{cursor:grabbing}"
    ".c3t{position:absolute;z-index:99;pointer-events:none;opacity:0;transition:opacity .15s,transform .15s;"
    "transform:translateY(4px) scale(.97);background:rgba(11,14,24,.92);color:#f1f5f9;backdrop-filter:blur(8px);"
    "font:12px -apple-system,BlinkMacSystemFont,'Segoe UI',Roboto,sans-serif;border-radius:10px;padding:10px 14px;"
    "min-width:140px;box-shadow:0 8px 24px rgba(0,0,0,.5),0 0 0 1px rgba(255,255,255,.08)}"
    ".c3t.v{opacity:1;transform:translateY(0) scale(1)}.c3t.p{pointer-events:auto;cursor:default}"
    ".c3t b{font-size:13px;display:block;margin-bottom:6px;color:#e2e8f0}"
    ".c3t span{color:#64748b;margin-right:6px;font-size:11px}"
    ".c3t .tv{color:#f8fafc;font-weight:600}"
    "</style></head><body>";

// In the style rule only "<" could end the element; "\3c " is its CSS escape.
void append_css_background(std::string& out, std::string_view bg) {
  // The space after "\3c" ends the escape; without it a following hex digit would be read as part
  // of it, as in "<a".
  for (char ch : bg) {
    if (ch == '<') out.append("\\3c ");
    else out.push_back(ch);
  }
}

void append_coordinates(std::string& out, std::span<const double> v) {
  // The extra bytes hold the comma in front of a number. No terminator is written; the returned
  // pointer gives the length.
  char buf[kJs3dCoordinateRoom + 2];
  for (size_t i = 0; i < v.size(); ++i) {
    char* p = buf;
    if (i) *p++ = ',';
    p = put_js3d_coordinate(p, v[i]);
    out.append(buf, static_cast<size_t>(p - buf));
  }
}

void append_quoted(std::string& out, std::string_view text) {
  out.push_back('\'');
  js_escape_single_quoted(out, text);
  out.push_back('\'');
}

}  // namespace

// Two decimals where they hold the value (|v| < 1e15), else its shortest
// round-trip form: 1e18, 2e18 and 3e18 stay three heights, and 1e-6 is no 0.
char* put_js3d_coordinate(char* p, double v) {
  // Examples: -3.14159 becomes "-3.14", while 0.004 would turn into "0.00" and so takes the
  // round-trip form. NaN and the infinities go to put_fixed2, because JSON numbers have no form
  // for them.
  const double m = std::fabs(v);
  const bool two_decimals = !std::isfinite(v) || v == 0.0 || (m >= 0.01 && m < 1e15);
  return two_decimals ? text::put_fixed2(p, v) : text::write_json_number(p, v);
}

// Formats and parses back instead of rounding by arithmetic, so the result matches the page's
// text: 3.14159 gives 3.14.
double js3d_page_coordinate(double v) {
  char buf[kJs3dCoordinateRoom];
  const char* end = put_js3d_coordinate(buf, v);
  double read = 0;
  std::from_chars(buf, end, read);
  return read;
}

// Returns a view of a literal or of the caller's own text, which must outlive its use. The words
// match exactly, so "None" passes through unchanged.
std::string_view js3d_background_text(std::optional<std::string_view> bg) {
  if (!bg) return "#0e1117";
  if (bg->empty() || *bg == "none" || *bg == "transparent") return "transparent";
  return *bg;
}

// NaN is handled first because it fails both range tests, and casting it, or a value out of range,
// is undefined. For example 2.5 gives 3 and 3e9 gives 2147483647.
int32_t js3d_colour_index(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::round(v);
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

std::string js3d_build_page(uint8_t mode, std::string_view title, std::span<const double> x,
                            std::span<const double> y, std::span<const double> z,
                            const std::array<std::string_view, 3>& axis_names, std::span<const double> color_indices,
                            std::span<const std::string> labels, int32_t width, int32_t height,
                            std::optional<std::string_view> background, std::string_view extra_script) {
  // With 5, 4 and 6 values n is 4, which makes each first(n) below valid. Returning before the
  // counter moves means an empty chart uses up no id.
  const size_t n = std::min({x.size(), y.size(), z.size()});
  if (n == 0) return {};
  const uint32_t id = JS3D_PAGE_COUNTER.fetch_add(1);
  std::string page_id = "c3d" + std::to_string(id);
  const std::string_view bg = js3d_background_text(background);

  std::string out;
  size_t label_bytes = 0;
  // Three more bytes per label cover its two quotes and a comma. The reservation is an estimate
  // that spares reallocations; escapes may still make the string grow.
  for (const std::string& l : labels) label_bytes += l.size() + 3;
  // The title goes in three times (head, canvas, script), each escaped.
  out.reserve(40 * n + 24000 + kJs3dSceneScript.size() + label_bytes + extra_script.size() + 18 * title.size());
  out.append("<!DOCTYPE html><html><head><meta charset=\"utf-8\">");
  // The scene's title is drawn as pixels: the document and the canvas carry
  // it as text, for the tab, the page's history and assistive technology.
  append_document_title(out, title);
  out.append("<style>body{margin:0;background:");
  append_css_background(out, bg);
  out.append(kStyleRules);
  std::string size = "width:" + std::to_string(width) + "px;height:" + std::to_string(height) + "px";
  out.append("<div id=\"").append(page_id).append("\" class=\"c3w\" style=\"").append(size).append("\">");
  out.append("<canvas id=\"").append(page_id).append("c\"");
  if (!title.empty()) {
    out.append(" role=\"img\" aria-label=\"");
    append_xml_escaped(out, title);
    out.push_back('"');
  }
  out.append(" style=\"").append(size).append("\"></canvas>");
  out.append("<div id=\"").append(page_id).append("t\" class=\"c3t\"></div></div>");

  // std::to_string promotes the uint8_t mode to int, so digits are written and not a character.
  out.append("<script>(function(){var W=").append(std::to_string(width));
  out.append(",H=").append(std::to_string(height));
  out.append(",cid='").append(page_id).append("',M=").append(std::to_string(mode)).append(",BG=");
  append_quoted(out, bg);
  out.append(";var X=[");
  append_coordinates(out, x.first(n));
  out.append("],Y=[");
  append_coordinates(out, y.first(n));
  out.append("],Z=[");
  append_coordinates(out, z.first(n));
  out.append("],C=[");
  // Colours are written for the first n points or not at all: a shorter list leaves C an empty
  // array instead of a partly filled one.
  if (color_indices.size() >= n) {
    for (size_t i = 0; i < n; ++i) {
      if (i) out.push_back(',');
      text::push_int(out, js3d_colour_index(color_indices[i]));
    }
  }
  out.append("];var PAL=[");
  for (size_t i = 0; i < 10; ++i) {
    if (i) out.push_back(',');
    out.append("'#");
    text::append_hex6(out, kPalette[i]);
    out.push_back('\'');
  }
  out.append("];var CL=[");
  for (size_t i = 0; i < labels.size(); ++i) {
    if (i) out.push_back(',');
    append_quoted(out, labels[i]);
  }
  out.append("];var xl=");
  append_quoted(out, axis_names[0]);
  out.append(",yl=");
  append_quoted(out, axis_names[1]);
  out.append(",zl=");
  append_quoted(out, axis_names[2]);
  out.append(",ttl=");
  append_quoted(out, title);
  out.push_back(';');
  // Placed after the data variables and ahead of the scene script, so it can read or change the
  // data before the scene starts.
  out.append(extra_script);
  out.append(kJs3dSceneScript);
  out.append("})();</script></body></html>");
  return out;
}

}  // namespace zq::html
