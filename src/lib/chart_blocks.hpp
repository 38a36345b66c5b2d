// The blocks that Chart's restyling methods insert, and the page rewrites
// (csp_safe, a11y, downsample, rotation angle). Pure text work: the Python
// methods only convert arguments and call these.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::lib {

// The rule of Chart.responsive(): the chart's SVG takes the width of its
// container and keeps its proportions.
inline constexpr std::string_view kResponsiveCss = "svg{width:100%!important;height:auto!important}";

// The page with "<style>css</style>" before the first "</head>".
std::string with_style(std::string_view page, std::string_view css);
// The page with "<script>js</script>" before the first "</body>".
std::string with_script(std::string_view page, std::string_view js);

// Style rules (the inside of the <style> element) of the methods with values.
std::string font_css(std::string_view name);
std::string title_size_css(int32_t px);
std::string font_size_css(uint32_t px);
std::string scale_css(double factor);
std::string rotate_labels_css(int32_t angle);
std::string opacity_css(double value);  // clamps to 0..1, NaN stays
std::string padding_css(int32_t px);
std::string border_radius_css(int32_t px);
std::string axis_label_angle_css(std::optional<int32_t> x_angle, std::optional<int32_t> y_angle);
std::string frame_css(std::optional<std::string_view> color);
std::string animate_css(int32_t duration);
std::string margin_css(int32_t px);

// Script bodies (the inside of the <script> element).
std::string margin_script(int32_t px);
std::string sort_script(std::string_view order);
// The order word sort_by() takes: one of "asc", "desc", "none", "alpha",
// "alpha_desc", any other text read as "desc".
std::string_view sort_word(std::string_view order);
std::string bar_gap_script(double ratio);
// `radius_text` is the radius already turned into text.
std::string corner_radius_script(std::string_view radius_text);
// How a radius text is written as a script value: a number, or a string.
std::string radius_value(std::string_view radius_text);
// The radius the page script's state then holds, as text: the number's
// text, or the text itself (a share such as "50%").
std::string radius_text(std::string_view radius_text);

// Value-label settings statements followed by the value-label script.
struct TextAutoArgs {
  std::optional<std::string_view> format;  // absent: the "format" entry is left out
  std::optional<std::string_view> position;
  std::optional<int32_t> angle;
  std::optional<int32_t> font_size;
  std::optional<std::string_view> color;
};
std::string text_auto_script(const TextAutoArgs& args);
std::string text_position_script(std::string_view position);
std::string text_angle_script(int32_t degrees);
std::string text_font_script(std::optional<std::string_view> family, std::optional<int32_t> size,
                             std::optional<std::string_view> color);
std::string uniform_text_script(int32_t min_size, std::string_view mode);

// Label overlay and in-picture legend.
// Why the label overlay would draw no chip on this page (no picture, or
// neither legend entries nor two labelled marks, and no labels of its own);
// empty when it draws or the page takes no overlay block.
std::string label_overlay_refusal(std::string_view page, bool custom_labels);
std::string add_label_overlay(std::string_view page, std::string_view position,
                              const std::vector<std::string>* labels, const std::vector<std::string>* colors);
std::string add_legend_script(std::string_view page, std::string_view position);

// Page rewrites.
std::string csp_safe(std::string_view page, std::string_view nonce);
// The page's picture named (its first SVG, else its first canvas), escaped
// for the frames it sits in; a composed page also takes the title as its
// document title.
std::string a11y(std::string_view page, std::string_view title, std::string_view desc);
// The quarter-turn angle of `deg` (0, 90, 180 or 270).
int32_t rotation_angle(int32_t deg);

// Thins every data-x/data-y pair of point lists to `n` points by LTTB. A
// pair stays as written unless n > 2, n is below the point count, both
// lists have the same length and every item reads as a finite number.
std::string downsample_page(std::string_view page, uint64_t n);

}  // namespace zq::lib
