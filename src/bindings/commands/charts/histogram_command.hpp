// The histogram commands: options JSON text in, finished page out, never
// failing (an unreadable text draws with every default).
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"
#include "plot/statistical/histogram/options.hpp"

namespace zq::charts {

std::string build_histogram_impl(std::string_view options_json);
std::string build_histogram_overlay_impl(std::string_view options_json);
// The same over the options record.
std::string histogram_page(const All& options);
std::string histogram_overlay_page(const All& options);

// The page of a filled record, finished: the horizontal drawing already
// lies on its side and is not turned by the orientation word again; every
// other drawing goes through the full finisher.
std::string histogram_finish(const plot::HistogramOptions& record, const All& options);

// A `bins` option as a request: absent or negative asks for the automatic count.
uint64_t histogram_bins_option(const All& options);

}  // namespace zq::charts
