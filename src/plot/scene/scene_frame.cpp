/*
 * Writes the axes and text colours of a scene as one line of script declarations. Both are
 * computed first from the coordinates and background, then appended in a fixed order, because the
 * arrays carry no keys and a reader can tell entries apart only by position.
 */
#include "plot/scene/scene_frame.hpp"

#include "core/text/number_text.hpp"
#include "html/escape.hpp"

namespace zq::plot::scene {

namespace {

void append_quoted(std::string& out, std::string_view text) {
  out.push_back('\'');
  html::js_escape_single_quoted(out, text);
  out.push_back('\'');
}

void append_axis(std::string& out, const SceneAxis& a) {
  // A hidden axis still takes its slot, so the axes after it keep their index.
  if (!a.shown) {
    out.append("null");
    return;
  }
  out.push_back('[');
  text::append_shortest_number(out, a.lo);
  out.push_back(',');
  text::append_shortest_number(out, a.hi);
  out.append(",[");
  for (size_t k = 0; k < a.ticks.size(); ++k) {
    if (k) out.push_back(',');
    text::append_shortest_number(out, a.ticks[k].value);
  }
  out.append("],[");
  // The texts run parallel to the values above: text k belongs to value k.
  for (size_t k = 0; k < a.ticks.size(); ++k) {
    if (k) out.push_back(',');
    append_quoted(out, a.ticks[k].text);
  }
  out.append("]]");
}

}  // namespace

std::string scene_frame_script(int mode, std::span<const double> x, std::span<const double> y,
                               std::span<const double> z, std::string_view background) {
  const SceneAxes axes = scene_axes(mode, x, y, z);
  const SceneInks inks = scene_inks(background);
  std::string out = "var AXT=[";
  for (size_t k = 0; k < 3; ++k) {
    if (k) out.push_back(',');
    append_axis(out, axes[k]);
  }
  out.append("],INK=[");
  // The empty string keeps the title's slot, so the tick inks still start at index 1.
  append_quoted(out, inks.title_gradient ? std::string() : inks.title.css());
  // The inner append adds the comma and returns out, so it is written before the quoted colour.
  for (const SceneInk& ink : inks.ticks) append_quoted(out.append(","), ink.css());
  for (const SceneInk& ink : inks.names) append_quoted(out.append(","), ink.css());
  for (const SceneInk* ink : {&inks.legend, &inks.hint, &inks.spin}) append_quoted(out.append(","), ink->css());
  out.append("];");
  return out;
}

}  // namespace zq::plot::scene
