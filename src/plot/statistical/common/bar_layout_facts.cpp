#include "plot/statistical/common/bar_layout_facts.hpp"

#include "core/text/number_text.hpp"

namespace zq::plot {

void svg_add_bar_layout(std::string& out, size_t root, const BarLayoutFacts& facts) {
  if (out.compare(root, 4, "<svg") != 0) return;
  const size_t end = out.find('>', root);
  if (end == std::string::npos) return;
  std::string a = " data-zq-bars=\"";
  a += facts.horizontal ? 'h' : 'v';
  a += facts.mode == BarLayoutMode::Plain ? " plain " : facts.mode == BarLayoutMode::Group ? " group " : " stack ";
  text::append_shortest_number(a, facts.low);
  a += ' ';
  text::append_shortest_number(a, facts.high);
  if (facts.own_legend) a += " legend";
  a += '"';
  out.insert(end, a);
}

std::string bar_slot_style(size_t slot, std::string_view style) {
  std::string out = "data-slot=\"" + std::to_string(slot) + "\" ";
  out.append(style);
  return out;
}

}  // namespace zq::plot
