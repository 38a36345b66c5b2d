// The violin command: options JSON text in, finished page out, never failing.
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string build_violin_impl(std::string_view options_json);

}  // namespace zq::charts
