/*
 * Applies the chart options shared by all chart kinds to a finished page, and resolves the
 * colours, theme and orientation they imply. The full finishers run background and axes, rotation,
 * annotations and legend position in that order, each step taking the page over from the one
 * before. The small resolvers above them settle which of several competing options wins.
 */
#include "bindings/commands/charts/finisher.hpp"

#include "bindings/commands/charts/annotations.hpp"
#include "bindings/commands/charts/legend_position.hpp"
#include "html/page.hpp"
#include "html/page_edits.hpp"
#include "lib/global_config.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/theme/statistical_theme.hpp"

namespace zq::charts {

// A background that is given but empty still wins over bg_color: the result is no choice at all,
// not the second option.
std::optional<std::string_view> chosen_background(const All& options) {
  const auto& s = options.style;
  if (s.background) {
    if (s.background->empty()) return std::nullopt;
    return std::string_view(*s.background);
  }
  if (s.bg_color && !s.bg_color->empty()) return std::string_view(*s.bg_color);
  return std::nullopt;
}

// The first source that yields a setting decides: the theme's background, then the options' own,
// then the global setting. A theme without a background falls through to the next.
uint32_t page_background_colour(const All& options) {
  std::optional<std::string> setting;
  if (options.style.theme) {
    const std::string_view theme = plot::statistical_theme_background(plot::parse_theme_name(*options.style.theme));
    if (!theme.empty()) setting = std::string(theme);
  }
  if (!setting)
    if (const auto chosen = chosen_background(options)) setting = std::string(*chosen);
  if (!setting) setting = lib::global_background_setting();
  return background_colour_of(setting);
}

// A missing setting and a word that does not parse as a colour both end at the default page
// background.
uint32_t background_colour_of(const std::optional<std::string>& background) {
  if (!background) return plot::kDefaultPageBackground;
  return plot::css_colour(html::background_colour_word(*background)).value_or(plot::kDefaultPageBackground);
}

plot::PageStyle chosen_page_style(const All& options, const plot::StyleRecord& family) {
  plot::PageStyle style;
  // The style keeps the address of the family record, so that record must outlive the returned
  // style.
  style.record = &family;
  if (options.style.theme) style.theme = plot::theme_record(plot::parse_theme_name(*options.style.theme));
  return style;
}

uint8_t theme_style_id(const All& options) {
  const auto& s = options.style;
  // An explicit variant switches the theme's id off, giving the same 0 as no theme.
  if (!s.theme || s.variant) return 0;
  return static_cast<uint8_t>(plot::parse_theme_name(*s.theme));
}

// The whole word must match, with ASCII case ignored: "HBar" counts as horizontal, "hbar " with a
// trailing space does not.
bool chart_options_is_horizontal(const All& options) {
  if (!options.style.orientation) return false;
  std::string word = *options.style.orientation;
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (std::string_view w : {"h", "hbar", "hbox", "barh", "horiz", "rotated", "horizontal"})
    if (word == w) return true;
  return false;
}

int32_t chosen_rotation(const All& options, bool follow_orientation_word) {
  // A numeric option settles the rotation even when it means none: 1 together with the word
  // "horizontal" gives 0, since the word is only consulted when no number is set.
  if (options.style.orientation_option) {
    switch (*options.style.orientation_option) {
      case 2: return 90;
      case 3: return 180;
      case 4: return 270;
      default: return 0;
    }
  }
  return follow_orientation_word && chart_options_is_horizontal(options) ? 90 : 0;
}

std::string insert_legend_position_script(std::string page, const All& options) {
  return insert_legend_position_block(std::move(page), options.style.legend_position);
}

std::vector<uint32_t> global_palette_snapshot() { return {}; }

namespace {

std::string finish(std::string page, const All& options, bool follow_orientation_word) {
  const auto& s = options.style;
  const bool show_x = !s.no_x_axis.value_or(false);
  const bool show_y = !s.no_y_axis.value_or(false);
  page = html::page_apply_background_and_axes(std::move(page), chosen_background(options), show_x, show_y);
  page = html::page_apply_rotation(std::move(page), chosen_rotation(options, follow_orientation_word));
  page = render_chart_annotations(std::move(page), options);
  return insert_legend_position_script(std::move(page), options);
}

// Whether finish() can change a page under these options: every step above
// leaves the page as it is unless its option is given (and counts as
// changing it then, to be safe).
bool finish_edits(const All& options, bool follow_orientation_word) {
  // These conditions must mirror the steps of finish(): a step added there but not here would be
  // skipped for pages held in pieces.
  const auto& s = options.style;
  if (chosen_background(options)) return true;
  if (s.no_x_axis.value_or(false) || s.no_y_axis.value_or(false)) return true;
  if (chosen_rotation(options, follow_orientation_word) != 0) return true;
  if (s.annotations && !s.annotations->empty()) return true;
  return s.legend_position.has_value();
}

}  // namespace

std::string finish_chart_page(std::string page, const All& options) { return finish(std::move(page), options, true); }

html::PageText finish_chart_page(html::PageText page, const All& options) {
  // Joining the pieces builds the whole page as one string, so a page in several pieces that no
  // option touches is passed on as it is.
  if (page.in_one_piece() || finish_edits(options, true)) return finish(std::move(page).join(), options, true);
  return page;
}

// For pages where the orientation word must not turn the page; a numeric orientation option still
// rotates it.
std::string finish_chart_page_fixed_orientation(std::string page, const All& options) {
  return finish(std::move(page), options, false);
}

// Only background and annotations are applied here; axis, rotation and legend options have no
// effect on this path.
std::string finish_chart_page_light(std::string page, const All& options) {
  if (auto bg = chosen_background(options)) page = html::chart_page_set_background(std::move(page), bg);
  return render_chart_annotations(std::move(page), options);
}

}  // namespace zq::charts
