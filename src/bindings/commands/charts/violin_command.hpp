// The violin command: options JSON text in, finished page out, never failing.
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string build_violin_impl(std::string_view options_json);
// The same over the options record (the Python path).
std::string violin_page(const All& options);

}  // namespace zq::charts
