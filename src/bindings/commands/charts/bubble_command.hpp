// The bubble chart command: options JSON text in, finished page out.
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string bubble_page(const All& options);
std::string build_bubble_impl(std::string_view options_json);

}  // namespace zq::charts
