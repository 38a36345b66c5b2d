// The label chips of Chart.show_labels(), drawn into a chart page by the
// writer: a band of rounded chips beside the picture (above or below it,
// growing it by their rows, or in columns to its left or right), so that no
// chip lies on a mark or on another chip. A chip names a series (the page's
// legend entries), else a category (its distinct labelled marks, where it
// has two at least), or one of the texts given, with a dot of its colour.
// Each chip carries the key it hides and shows (data-chip-se, and
// data-chip-by="label" for a category), which the chips' page script wires
// to the page state; a hidden "Show all" chip closes the band.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::plot {

// The page with its chips drawn at `position` ("top", "left", "right",
// anything else "bottom"), from `labels` (and their `colors`) when given;
// none without an SVG picture of its own (a composed page's are its
// frames') or without a chip to draw.
std::optional<std::string> draw_label_chips(std::string_view page, std::string_view position,
                                            const std::vector<std::string>* labels,
                                            const std::vector<std::string>* colors);

}  // namespace zq::plot
