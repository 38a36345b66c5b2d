// The parallel-coordinates command: options JSON text in, finished page out,
// never failing (fewer than two axes or no drawn row give the empty page).
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"
#include "html/page_text.hpp"

namespace zq::charts {

std::string build_parallel_impl(std::string_view options_json);
// The same over the options record, the page kept in its pieces.
html::PageText parallel_page(const All& options);

}  // namespace zq::charts
