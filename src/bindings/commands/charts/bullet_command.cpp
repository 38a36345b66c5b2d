/*
 * Turns bullet chart options, given as JSON or already read, into a page: they are gathered into
 * one record, rendered by variant, then finished with the same options.
 */
#include "bindings/commands/charts/bullet_command.hpp"

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/bullet/descriptor.hpp"
#include "plot/statistical/bullet/options.hpp"

namespace zq::charts {

std::string bullet_page(const All& o) {
  // Must stay a named local: it lives until the return, so rendering and finishing both run inside
  // it.
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  plot::BulletOptions b;
  b.title = o.title;
  b.hover_items = cards;
  // The views borrow from `o`, which must outlive the render.
  b.labels = view(o.data.labels);
  b.values = view(o.data.values);
  b.targets = view(s.targets);
  b.max_vals = view(s.max_vals);
  b.ranges = view(s.ranges);
  b.comparisons = view(s.comparisons);
  // Only an absent size takes the default; a given 0 is passed on.
  b.width = s.width.value_or(plot::kBuildBullet.size.width);
  b.height = s.height.value_or(plot::kBuildBullet.size.height);
  b.variant = plot::bullet_parse_variant(text_or(s.variant, "basic"));
  return finish_chart_page(plot::bullet_render_variant(b), o);
}

std::string build_bullet_impl(std::string_view options_json) { return bullet_page(read_command_options(options_json)); }

}  // namespace zq::charts
