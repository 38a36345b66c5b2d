// The chart page finishers: the page post-processing every chart command
// ends with (background, hidden axes, rotation, annotations, legend
// position), the style a command draws its page in (its family's record
// and the statistical theme its options name, set before the renderer
// runs), and the colour list a command starts from.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/commands/charts/options/options.hpp"
#include "html/page_text.hpp"
#include "plot/statistical/common/page_style.hpp"

namespace zq::charts {

// The style a family's page is drawn in under these options: the family's
// record and the statistical theme the `theme` word names (none for no
// theme). A command sets it with a plot::PageStyleScope around its renderer.
plot::PageStyle chosen_page_style(const All& options, const plot::StyleRecord& family = plot::kFrameStyle);

// Full finisher: the rotation also follows the `orientation` word.
std::string finish_chart_page(std::string page, const All& options);
// The same for a page kept in pieces: when the options ask for no edit it
// goes on as it is, otherwise it is joined and finished as one text.
html::PageText finish_chart_page(html::PageText page, const All& options);
// Same steps; the rotation comes from `orientation_option` alone.
std::string finish_chart_page_fixed_orientation(std::string page, const All& options);
// Background and annotations only.
std::string finish_chart_page_light(std::string page, const All& options);

// The orientation word names a horizontal chart ("h", "hbar", "hbox",
// "barh", "horiz", "rotated", "horizontal", ASCII letters in any case).
bool chart_options_is_horizontal(const All& options);

// The legend step: the layout block when `legend_position` is present.
std::string insert_legend_position_script(std::string page, const All& options);

// The colours a command takes when its options give no palette: always none,
// so the renderer's own default palette shows.
std::vector<uint32_t> global_palette_snapshot();

// The chosen background: `background` alone when present (empty = none),
// else a non-empty `bg_color`, else none.
std::optional<std::string_view> chosen_background(const All& options);
// The colour the finished page shows behind the chart, for text drawn on it:
// a statistical theme's, else the chosen background, else the global one,
// else white. A background that is no plain colour (a gradient) counts as white.
uint32_t page_background_colour(const All& options);
// The colour a page background setting paints (its colour words included),
// white for none or for one that is no plain colour.
uint32_t background_colour_of(const std::optional<std::string>& background);
// The theme whose own lit drawing a family may pick (parse_theme_name's id):
// only where the call chose no style, so that a theme never replaces the
// style asked for (a horizontal or grouped bar stays so under "dark").
uint8_t theme_style_id(const All& options);
// Rotation in degrees from `orientation_option` (2, 3, 4 -> 90, 180, 270),
// else, when `follow_orientation_word`, 90 for a horizontal word.
int32_t chosen_rotation(const All& options, bool follow_orientation_word);

}  // namespace zq::charts
