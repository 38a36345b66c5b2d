/*
 * Builds the data attributes that describe a finished plot's layout and splices them into markup
 * already written. The three root functions share one scheme: check that an SVG tag starts at the
 * given offset, find its end and insert before it. The offset stays valid afterwards, so they can
 * be called in turn on the same root, but offsets past the tag's end shift.
 */
#include "plot/statistical/common/bar_layout_facts.hpp"

#include "core/text/number_text.hpp"

namespace zq::plot {

void svg_add_bar_layout(std::string& out, size_t root, const BarLayoutFacts& facts) {
  // The offset must not exceed the string's size, or compare throws.
  if (out.compare(root, 4, "<svg") != 0) return;
  // The first '>' is taken as the tag's end, so the root's attribute values must not contain a raw
  // one.
  const size_t end = out.find('>', root);
  if (end == std::string::npos) return;
  std::string a = " data-zq-bars=\"";
  a += facts.horizontal ? 'h' : 'v';
  // Indexed by BarLayoutMode, so the order must follow the enum. The blanks separate the words: a
  // vertical group from 1.5 to 12.5 reads "v group 1.5 12.5".
  constexpr std::string_view kModes[] = {" plain ", " group ", " stack ", " share ", " steps ", " icons ",
                                         " stacks "};
  a += kModes[static_cast<size_t>(facts.mode)];
  text::append_shortest_number(a, facts.low);
  a += ' ';
  text::append_shortest_number(a, facts.high);
  if (facts.own_legend) a += " legend";
  a += '"';
  out.insert(end, a);
}

void svg_add_value_axis(std::string& out, size_t root, const ValueAxisFacts& facts) {
  if (out.compare(root, 4, "<svg") != 0) return;
  const size_t end = out.find('>', root);
  if (end == std::string::npos) return;
  std::string a = " data-zq-values=\"";
  text::append_shortest_number(a, facts.low);
  a += ' ';
  text::append_shortest_number(a, facts.high);
  if (facts.stacked) a += " stack";
  if (facts.legend) a += " legend";
  a += '"';
  out.insert(end, a);
}

void svg_add_plot_area(std::string& out, size_t root, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (out.compare(root, 4, "<svg") != 0) return;
  const size_t end = out.find('>', root);
  if (end == std::string::npos) return;
  std::string a = " data-zq=\"";
  for (int32_t v : {left, top, width, height}) {
    // Only before the first number is the last character a quote, so commas fall between numbers
    // only.
    if (a.back() != '"') a += ',';
    a += std::to_string(v);
  }
  a += '"';
  out.insert(end, a);
}

void push_follower_of(std::string& out, size_t mark) {
  out += " data-of=\"";
  out += std::to_string(mark);
  out += '"';
}

std::string bar_slot_style(size_t slot, std::string_view style) {
  std::string out = "data-slot=\"" + std::to_string(slot) + "\" ";
  out.append(style);
  return out;
}

}  // namespace zq::plot
