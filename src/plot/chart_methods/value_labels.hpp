// Value labels of Chart.text_auto() and its kin, and of the global value
// label settings, drawn into a chart page by the writer: one text beside
// every mark that carries a number in data-v, placed by the mark's box (in
// the middle of a bar tall enough, above it otherwise, after a bar laid
// across; above any other mark), the number in the value form unless a
// format (".2f", ".1%", ".3e", ".2g", ".1s") says otherwise, each label
// appended to its mark's parent and marked data-zq-text on its mark so that
// no script labels it twice. Without a colour of their own the labels take
// the ink that reads on what lies behind them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq::plot {

// As the page scripts' settings object holds them: absent (or empty, or 0)
// is the default.
struct ValueLabelSettings {
  std::optional<std::string> format;  // present and empty: the value form
  std::string position;               // "auto", "inside", "outside"; empty: "auto"
  std::optional<double> angle;        // degrees; absent: 0
  int32_t font_size = 0;              // 0: 11
  std::string color;                  // empty: the ink that reads
  std::string font_family;            // empty: "system-ui,Arial,sans-serif"
  int32_t uniform_min = 0;            // above 0 with mode "hide": a label wider than its mark hides
  std::string uniform_mode;
};

// The label text of one value under a format.
std::string value_label_text(double v, const std::optional<std::string>& format);

// The page with its marks labelled; unchanged without an SVG.
std::string draw_value_labels(std::string_view page, const ValueLabelSettings& settings);

}  // namespace zq::plot
