// The fixed part of the page script that follows `var data=<hover JSON>`.
#pragma once
#include <string_view>

namespace zq::html {

extern const std::string_view kPageScriptRest;

}  // namespace zq::html
