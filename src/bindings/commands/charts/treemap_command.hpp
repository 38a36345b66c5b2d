// The treemap command: options JSON text in, finished page out, never
// failing (no item with a value above 0 gives the empty page).
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string build_treemap_impl(std::string_view options_json);
// The same over the options record.
std::string treemap_page(const All& options);

}  // namespace zq::charts
