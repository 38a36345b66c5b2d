// The word-cloud command: options JSON text in, finished page out, never
// failing (a style that draws words gives the empty page without any).
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string build_wordcloud_impl(std::string_view options_json);
// The same over the options record.
std::string wordcloud_page(const All& options);

}  // namespace zq::charts
