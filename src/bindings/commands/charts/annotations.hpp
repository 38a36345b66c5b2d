// Annotations drawn over a finished chart: reference lines, spans, arrows
// and free texts, in one group at the end of the chart's SVG.
#pragma once
#include <string>
#include <vector>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

// The annotation markup, without the surrounding group; empty when no
// annotation draws anything.
std::string annotation_markup(const std::vector<Annotation>& annotations);

// The page with <g class="zq-annotations" pointer-events="none">...</g>
// before its last "</svg>"; unchanged without annotations or "</svg>".
std::string render_chart_annotations(std::string page, const All& options);

}  // namespace zq::charts
