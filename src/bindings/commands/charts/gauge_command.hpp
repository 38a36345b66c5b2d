// The gauge command: options JSON text in, finished page out.
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string build_gauge_impl(std::string_view options_json);
// The same over the options record (the Python path).
std::string gauge_page(const All& options);

}  // namespace zq::charts
