// The exported page's style sheet and script: written inside the page and,
// byte for byte the same, as the side files "s.css" and "s.js".
#pragma once
#include <string_view>

namespace zq::html {

extern const std::string_view kExportPageStyle;
extern const std::string_view kExportPageScript;

}  // namespace zq::html
