/*
 * Turns method arguments into CSS rules, script statements and rewritten page text, working on
 * strings alone. The rule and script builders return only the inside of an element; with_style and
 * with_script wrap it and hand it to insert_block with the closing tag that marks the place.
 * Script builders write their settings into window globals first and append the fixed script after
 * them, so the settings are in place when that script runs. The label overlay, the legend,
 * csp_safe and downsample_page take a whole page and return a new one, leaving the input
 * untouched.
 */
#include "lib/chart_blocks.hpp"

#include "plot/default/lttb.hpp"
#include "core/text/number_text.hpp"
#include "lib/chart_page.hpp"
#include "html/escape.hpp"
#include "html/mark_facts.hpp"
#include "plot/chart_methods/label_chips.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "lib/page_scripts.hpp"
#include "lib/script_text.hpp"

#include <cmath>

namespace zq::lib {

namespace {

constexpr std::string_view kHead = "</head>";
constexpr std::string_view kBody = "</body>";

// The block ends with the marker itself, the same closing tag that the callers pass to
// insert_block as the place to insert at.
std::string wrap(std::string_view open, std::string_view inner, std::string_view close, std::string_view marker) {
  std::string block;
  block.reserve(open.size() + inner.size() + close.size() + marker.size());
  block.append(open).append(inner).append(close).append(marker);
  return block;
}

// Object.assign merges the entries into settings left by earlier blocks: a key given again takes
// the new value, the others stay. A trailing comma in the entries is valid in a JavaScript object
// literal.
std::string merge_statement(std::string_view entries) {
  std::string s = "window.__zq_text__=Object.assign(window.__zq_text__||{},{";
  s.append(entries);
  s += "});";
  return s;
}

}  // namespace

std::string with_style(std::string_view page, std::string_view css) {
  return insert_block(page, kHead, wrap("<style>", css, "</style>", kHead));
}

std::string with_script(std::string_view page, std::string_view js) {
  return insert_block(page, kBody, wrap("<script>", js, "</script>", kBody));
}

std::string font_css(std::string_view name) {
  std::string s = "svg text,body{font-family:'";
  s.append(name);
  s += "',system-ui,sans-serif!important}";
  return s;
}

std::string title_size_css(int32_t px) { return ".zq-ttl{font-size:" + std::to_string(px) + "px!important}"; }

std::string font_size_css(uint32_t px) { return "svg text{font-size:" + std::to_string(px) + "px!important}"; }

// The top left origin keeps that corner in place, so a factor above 1 grows the picture to the
// right and downwards.
std::string scale_css(double factor) {
  return "svg{transform:scale(" + text::plain_decimal(factor) + ");transform-origin:top left}";
}

// With fill-box the origin is the centre of each label's own box, so every label turns on the spot
// instead of swinging around a point of the whole picture.
std::string rotate_labels_css(int32_t angle) {
  return ".zq-xt{transform-box:fill-box;transform-origin:center;transform:rotate(" + std::to_string(angle) + "deg)}";
}

// NaN fails both comparisons, which is why it passes through the clamp.
std::string opacity_css(double value) {
  if (value < 0) value = 0;
  if (value > 1) value = 1;
  return "svg rect[data-idx],svg circle[data-idx],svg path.zq-area{opacity:" + text::plain_decimal(value) + "!important}";
}

// With border-box the padding is taken from inside a set width, so the container does not grow
// wider by it.
std::string padding_css(int32_t px) {
  return "[id^='zqp'],.c3w{padding:" + std::to_string(px) + "px!important;box-sizing:border-box}";
}

// Hiding the overflow clips the contents to the rounded corners, which would otherwise be painted
// over.
std::string border_radius_css(int32_t px) {
  return "[id^='zqp'],.c3w{border-radius:" + std::to_string(px) + "px!important;overflow:hidden}";
}

// An absent angle adds no rule, so that axis keeps its look; with both absent the result is empty.
std::string axis_label_angle_css(std::optional<int32_t> x_angle, std::optional<int32_t> y_angle) {
  std::string s;
  if (x_angle)
    s += ".zq-xt{transform-box:fill-box;transform-origin:center;transform:rotate(" + std::to_string(*x_angle) + "deg)}";
  if (y_angle)
    s += ".zq-yt{transform-box:fill-box;transform-origin:center;transform:rotate(" + std::to_string(*y_angle) + "deg)}";
  return s;
}

// An absent or empty colour and "none" all become "transparent". The same colour goes on the SVG,
// the 3D canvas and its container, so that none of them covers another with a different
// background.
std::string frame_css(std::optional<std::string_view> color) {
  std::string_view c = "transparent";
  if (color && !color->empty() && *color != "none" && *color != "transparent") c = *color;
  std::string s = "svg{background:";
  s.append(c).append("!important}.c3w canvas{background:").append(c).append("!important}.c3w{background:");
  s.append(c).append("!important}");
  return s;
}

// The fill mode "both" holds the marks in the faded start state before the animation begins and in
// the end state after it.
std::string animate_css(int32_t duration) {
  return "@keyframes zq-in{from{opacity:0;transform:translateY(8px)}to{opacity:1;transform:none}}"
         "svg rect[data-idx],svg circle[data-idx],svg path.zq-area{animation:zq-in " +
         std::to_string(duration) + "ms ease-out both}";
}

std::string margin_css(int32_t px) {
  std::string n = std::to_string(px);
  return "body{padding:" + n + "px!important;box-sizing:border-box}[id^='zqp'],.c3w{margin:" + n + "px!important}";
}

// The margin also sets the gap between bars, as px / 80 held within 0 to 0.7: 20 gives 0.25, while
// 100 gives 1.25 and is cut to 0.7. The pixel value itself is passed on unclamped.
std::string margin_script(int32_t px) {
  double gap = static_cast<double>(px) / 80.0;
  if (gap < 0) gap = 0;
  if (gap > 0.7) gap = 0.7;
  std::string s = "window.__zq_margin_px__=" + std::to_string(px) + ";window.__zq_bar_gap__=" + fixed4_text(gap) + ";";
  s.append(scripts::kMargin).append(";").append(scripts::kBarGap).append(";");
  return s;
}

// The match is exact, so "ASC" reads as "desc". The returned view points at a literal, not at the
// argument, and stays valid after the caller's text is gone.
std::string_view sort_word(std::string_view order) {
  constexpr std::string_view kWords[] = {"asc", "desc", "none", "alpha", "alpha_desc"};
  for (std::string_view w : kWords)
    if (order == w) return w;
  return "desc";
}

std::string sort_script(std::string_view order) {
  std::string s = "window.__zq_sort__=";
  html::append_js_string_literal(s, sort_word(order));
  s += ";";
  s.append(scripts::kSort);
  return s;
}

// Writes the same global as margin_script, so of two such blocks in a page the one that runs later
// decides the gap. The limit here is 0.95, not 0.7.
std::string bar_gap_script(double ratio) {
  if (ratio < 0) ratio = 0;
  if (ratio > 0.95) ratio = 0.95;
  std::string s = "window.__zq_bar_gap__=" + fixed4_text(ratio) + ";";
  s.append(scripts::kBarGap);
  return s;
}

// A share such as "50%" is tested first and stays a quoted string; "8" becomes a bare number. Text
// that is neither is quoted too.
std::string radius_value(std::string_view radius_text) {
  double v = 0;
  if (!radius_text.empty() && radius_text.back() == '%') return html::js_string_literal(radius_text);
  if (read_decimal(radius_text, v)) return text::plain_decimal(v);
  return html::js_string_literal(radius_text);
}

// Takes the same branches as radius_value but without quoting; the two must change together, or
// the text would no longer match what the script was given.
std::string radius_text(std::string_view text) {
  double v = 0;
  if (!text.empty() && text.back() == '%') return std::string(text);
  if (read_decimal(text, v)) return text::plain_decimal(v);
  return std::string(text);
}

std::string corner_radius_script(std::string_view radius_text) {
  std::string s = "window.__zq_bar_r__=" + radius_value(radius_text) + ";";
  s.append(scripts::kCornerRadius);
  return s;
}

// Assigns a fresh settings object, so entries set by earlier value-label blocks are dropped; the
// other value-label builders merge into it instead.
std::string text_auto_script(const TextAutoArgs& a) {
  std::string s = "window.__zq_text__={";
  if (a.format) {
    s += "format:";
    html::append_js_string_literal(s, *a.format);
    s += ",";
  }
  if (a.position) {
    s += "position:";
    html::append_js_string_literal(s, *a.position);
    s += ",";
  }
  if (a.angle) s += "angle:" + std::to_string(*a.angle) + ",";
  if (a.font_size) s += "font_size:" + std::to_string(*a.font_size) + ",";
  if (a.color) {
    s += "color:";
    html::append_js_string_literal(s, *a.color);
    s += ",";
  }
  s += "};";
  s.append(scripts::kValueLabels);
  return s;
}

std::string text_position_script(std::string_view position) {
  std::string s = merge_statement("position:" + html::js_string_literal(position));
  s.append(scripts::kValueLabels);
  return s;
}

std::string text_angle_script(int32_t degrees) {
  std::string s = merge_statement("angle:" + std::to_string(degrees));
  s.append(scripts::kValueLabels);
  return s;
}

// With no argument given the merged object is empty: the settings stay as they were and the label
// script is still added.
std::string text_font_script(std::optional<std::string_view> family, std::optional<int32_t> size,
                             std::optional<std::string_view> color) {
  std::string e;
  if (family) e += "font_family:" + html::js_string_literal(*family) + ",";
  if (size) e += "font_size:" + std::to_string(*size) + ",";
  if (color) e += "color:" + html::js_string_literal(*color) + ",";
  std::string s = merge_statement(e);
  s.append(scripts::kValueLabels);
  return s;
}

std::string uniform_text_script(int32_t min_size, std::string_view mode) {
  std::string s =
      merge_statement("uniform_min:" + std::to_string(min_size) + ",uniform_mode:" + html::js_string_literal(mode));
  s.append(scripts::kValueLabels);
  return s;
}

// The tests run from the cheapest reason to accept to the full scan for labels. A page that
// already has the overlay, or has no closing body tag, gets an empty answer because no block would
// be added there.
std::string label_overlay_refusal(std::string_view page, bool custom_labels) {
  if (page.find("window.__SL__") != std::string_view::npos || page.find("</body>") == std::string_view::npos)
    return {};
  const bool svg = page.find("<svg") != std::string_view::npos;
  if (!svg && page.find("c3w") == std::string_view::npos && page.find("chart-container") == std::string_view::npos)
    return "show_labels: the page holds no chart picture to lay label chips over";
  if (custom_labels || page.find("data-legend=") != std::string_view::npos ||
      page.find("var CL=[") != std::string_view::npos)
    return {};
  // Categories: two distinct labelled marks at least (the marks' own labels,
  // or those the page's facts give them).
  if (const auto stated = html::mark_fact_texts(page, "data-lbl")) {
    // Holds the first non-empty label; the first one that differs settles the question. The labels
    // "A", "", "A" are not enough, and a following "B" is.
    std::string_view one;
    for (const std::string& l : *stated) {
      if (l.empty()) continue;
      if (one.empty()) one = l;
      else if (l != one) return {};
    }
  }
  // The same test on the marks' own attributes. It starts afresh, so one label from the facts and
  // a different one from the markup do not add up to two.
  constexpr std::string_view key = "data-lbl=\"";
  std::string_view first;
  for (size_t at = page.find(key); at != std::string_view::npos; at = page.find(key, at)) {
    // Moving past the key also makes the next search start further on, so the loop advances even
    // when an empty label is skipped.
    at += key.size();
    const size_t end = page.find('"', at);
    if (end == std::string_view::npos) break;
    const std::string_view l = page.substr(at, end - at);
    if (l.empty()) continue;
    if (first.empty()) first = l;
    else if (l != first) return {};
  }
  return "show_labels: the page has no legend entries and fewer than two labelled marks to make chips of; "
         "give the chips' texts as labels=[...]";
}

std::string add_label_overlay(std::string_view page, std::string_view position,
                              const std::vector<std::string>* labels, const std::vector<std::string>* colors) {
  // The script built below contains this same text, so a page that already carries it comes back
  // unchanged and is not given a second overlay.
  if (page.find("window.__SL__") != std::string_view::npos) return std::string(page);
  // A picture draws its chips beside itself; the script only wires them.
  if (std::optional<std::string> drawn = plot::draw_label_chips(page, position, labels, colors))
    return with_script(*drawn, scripts::kLabelChips);
  // A position that matches none of the four words leaves the chips at the bottom.
  std::string_view pos = "bottom";
  for (std::string_view w : {"top", "left", "right", "bottom"})
    if (position == w) pos = w;
  // The forced chip list, or null when no labels were given. Labels A and B with the single colour
  // #f00 give [{l:'A',c:'#f00',s:0},{l:'B',c:'',s:1}]: a missing colour is left empty, and surplus
  // colours are ignored.
  std::string frc;
  if (labels == nullptr || labels->empty()) {
    frc = "null";
  } else {
    frc = "[";
    for (size_t i = 0; i < labels->size(); ++i) {
      if (i > 0) frc += ",";
      frc += "{l:'";
      append_js_single_quoted_body(frc, (*labels)[i]);
      frc += "',c:'";
      if (colors != nullptr && i < colors->size()) append_js_single_quoted_body(frc, (*colors)[i]);
      frc += "',s:" + std::to_string(i) + "}";
    }
    frc += "]";
  }
  // The guard makes a second copy of the script stop at once. POS and FRC are declared between the
  // two fixed pieces, inside the function, so they do not become globals.
  std::string js = "(function(){if(window.__SL__)return;window.__SL__=1;";
  js.append(scripts::kLabelOverlayHead);
  js.append("var POS='").append(pos).append("';var FRC=").append(frc).append(";");
  js.append(scripts::kLabelOverlayStart);
  js.append("})();");
  return with_script(page, js);
}

// An unknown position falls back to "right". For "none" a style rule hides the legend groups and
// no script is added.
std::string add_legend_script(std::string_view page, std::string_view position) {
  std::string_view pos = "right";
  for (std::string_view w : {"top", "left", "right", "bottom", "none"})
    if (position == w) pos = w;
  if (pos == "none") return with_style(page, "g[data-legend]{display:none!important}");
  std::string js = "window.__zq_legend_pos__=" + html::js_string_literal(pos) + ";";
  js.append(scripts::kLegend);
  return with_script(page, js);
}

// Moves the body of each plain script element into one data block, which browsers do not run by
// its type, and adds a single script with the nonce that evaluates that text. Scripts whose
// opening tag has attributes do not match and stay where they are.
std::string csp_safe(std::string_view page, std::string_view nonce) {
  constexpr std::string_view kOpen = "<script>", kClose = "</script>";
  std::string stripped, collected;
  stripped.reserve(page.size());
  size_t pos = 0;
  while (true) {
    size_t open = page.find(kOpen, pos);
    if (open == std::string_view::npos) break;
    size_t body = open + kOpen.size();
    size_t close = page.find(kClose, body);
    // A script that is never closed ends the search; it is kept as written with the rest of the
    // page.
    if (close == std::string_view::npos) break;
    stripped.append(page.substr(pos, open - pos));
    collected.append(page.substr(body, close - body));
    // The separator keeps a body without a final semicolon from running into the next one. It is
    // added even for an empty body, so an empty `collected` means that no plain script was found.
    collected += ";\n";
    pos = close + kClose.size();
  }
  stripped.append(page.substr(pos));
  if (collected.empty()) return std::string(page);
  // The id carries the length of the collected text: bodies a() and b() make 10 characters with
  // their separators, hence zq-csp-10.
  std::string id = "zq-csp-" + std::to_string(collected.size());
  std::string block = "<script type=\"application/json\" id=\"" + id + "\">";
  block += collected;
  block += "</script><script nonce=\"";
  block.append(nonce);
  block += "\">eval(document.getElementById('" + id + "').textContent)</script></body>";
  return insert_block(stripped, kBody, block);
}

int32_t rotation_angle(int32_t deg) {
  int32_t r = deg % 360;
  // The remainder keeps the sign of `deg` in C++, so -90 has to be lifted to 270 here.
  if (r < 0) r += 360;
  // From here each range goes to its nearest quarter turn: 45 to 134 gives 90, 135 to 224 gives
  // 180, 225 to 315 gives 270, and the rest gives 0.
  if (r < 45 || r > 315) return 0;
  if (r <= 134) return 90;
  if (r <= 224) return 180;
  return 270;
}

namespace {

// Every item must read as a finite number, else the list does not count.
bool read_point_list(std::string_view text, std::vector<double>& out) {
  // The caller reuses the vector from pair to pair, so old values must go first. After a false
  // result it holds only the items before the bad one and must not be used.
  out.clear();
  size_t pos = 0;
  while (true) {
    size_t comma = text.find(',', pos);
    std::string_view item = text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    double v = 0;
    if (!read_decimal(item, v) || !std::isfinite(v)) return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    pos = comma + 1;
  }
}

void append_numbers(std::string& out, const std::vector<double>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    out += text::plain_decimal(values[i]);
  }
}

}  // namespace

// Copies the page from left to right, and `pos` marks the end of what has been written. Each x
// list is paired with the next y list after it, and the text between them is kept as it stands.
std::string downsample_page(std::string_view page, uint64_t n) {
  constexpr std::string_view kX = "data-x=\"", kY = "data-y=\"";
  std::string out;
  out.reserve(page.size());
  size_t pos = 0;
  std::vector<double> xs, ys;
  while (true) {
    size_t xo = page.find(kX, pos);
    if (xo == std::string_view::npos) break;
    out.append(page.substr(pos, xo - pos));
    size_t xv = xo + kX.size();
    size_t xq = page.find('"', xv);
    if (xq == std::string_view::npos) {
      // The text before `xo` is already written, so setting `pos` here lets the final append copy
      // the incomplete pair and all that follows exactly once.
      pos = xo;
      break;
    }
    size_t yo = page.find(kY, xq + 1);
    if (yo == std::string_view::npos) {
      pos = xo;
      break;
    }
    size_t yv = yo + kY.size();
    size_t yq = page.find('"', yv);
    if (yq == std::string_view::npos) {
      pos = xo;
      break;
    }
    std::string_view x_text = page.substr(xv, xq - xv), y_text = page.substr(yv, yq - yv);
    std::string_view middle = page.substr(xq + 1, yo - xq - 1);
    bool thinned = false;
    // The lists are read before the sizes are compared, since `xs` and `ys` hold this pair's
    // values only after that. With n = 100 a pair of 1000 points is thinned, and one of 80 stays.
    if (read_point_list(x_text, xs) && read_point_list(y_text, ys) && n > 2 && n < xs.size() &&
        xs.size() == ys.size()) {
      // One set of indices picks from both lists, so each x keeps its own y. The cast loses
      // nothing, as n is already known to be below the point count.
      std::vector<size_t> keep = charts::lttb_indices(xs, ys, static_cast<size_t>(n));
      std::vector<double> kx, ky;
      kx.reserve(keep.size());
      ky.reserve(keep.size());
      for (size_t k : keep) {
        kx.push_back(xs[k]);
        ky.push_back(ys[k]);
      }
      out.append(kX);
      append_numbers(out, kx);
      out += '"';
      out.append(middle);
      out.append(kY);
      append_numbers(out, ky);
      out += '"';
      thinned = true;
    }
    // An unthinned pair is copied from its original text, through the closing quote of the y list,
    // so its numbers are not reformatted.
    if (!thinned) out.append(page.substr(xo, yq + 1 - xo));
    pos = yq + 1;
  }
  out.append(page.substr(pos));
  return out;
}

}  // namespace zq::lib
