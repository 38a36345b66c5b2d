// Sorting whole series (multi-line and area charts) and keeping the hover
// cards with the series they belong to.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"
#include "plot/statistical/common/series.hpp"

namespace zq::plot {

// The series order of a sort word over the series sums (and names for the
// alphabetical words). Identity for "", "none" and a single series.
std::vector<size_t> series_sort_order(std::span<const SeriesRecord> series, std::string_view word);

// The hover JSON when series of n points each were drawn in `order`: the
// card at s*n + j is the given card order[s]*n + j; cards past them follow.
std::string series_hover_json(std::span<const html::HoverItem> items, std::span<const size_t> order, size_t n);

}  // namespace zq::plot
