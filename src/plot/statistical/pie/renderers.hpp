// The nine pie styles: each returns the SVG text, or the empty text when it
// has nothing to draw. The dispatcher wraps the SVG into the page.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/statistical/pie/options.hpp"

namespace zq::plot {

std::string pie_render_basic(const PieOptions& o);
std::string pie_render_donut(const PieOptions& o);
std::string pie_render_exploded(const PieOptions& o);
std::string pie_render_exploded_body(const PieOptions& o, std::span<const double> pulls);
std::string pie_render_half(const PieOptions& o);
std::string pie_render_kpi(const PieOptions& o);
std::string pie_render_kpi_body(const PieOptions& o, std::span<const double> pulls, std::string_view center_text,
                                std::string_view center_subtext);
std::string pie_render_pattern(const PieOptions& o);
std::string pie_render_subplots(const PieOptions& o);
std::string pie_render_proportional(const PieOptions& o);
std::string pie_render_nested(const PieOptions& o);

// The kpi centre number: the total by its size as "4.0K", "2.5M", "3.0B",
// "150" or "42.0", correctly rounded (ties to even).
std::string pie_kpi_total_text(double total);
// The slots of each subplot cell (the labels, else the longest series):
// cell k's slice i carries card k x slots + i.
size_t pie_subplot_slots(const PieOptions& o);
// "S{i+1}" for i in [first, end).
std::vector<std::string> pie_subplot_default_labels(size_t first, size_t end);

// The SVG of the record's style; empty when there is nothing to draw.
std::string pie_render_svg(const PieOptions& o);
// The page around that SVG (also an empty one): the interactive page with the
// hover cards, in drawing order for the single pies that sort their slices.
std::string pie_page_around(const PieOptions& o, std::string_view svg);
// Both in one.
std::string pie_render_variant(const PieOptions& o);

}  // namespace zq::plot
