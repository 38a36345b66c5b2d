// The ridgeline chart command: options JSON text in, finished page out.
#pragma once
#include <string>
#include <string_view>

namespace zq::charts {

std::string build_ridgeline_chart_impl(std::string_view options_json);

}  // namespace zq::charts
