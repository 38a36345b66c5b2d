// The scene script of the 3D page (begins with a line break).
#pragma once
#include <string_view>

namespace zq::html {

extern const std::string_view kJs3dSceneScript;

}  // namespace zq::html
