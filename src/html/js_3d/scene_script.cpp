// The scene script of every 3D page (src/html/scripts/scene_3d.js, embedded
// by the build), after the value forms its cards and ticks print numbers in.
#include "html/js_3d/scene_script.hpp"


namespace zq::html {

const std::string_view kJs3dSceneScript = "\n"
#include "html/scripts/number_values.js.inc"
    "\n"
#include "html/scripts/scene_3d.js.inc"
    ;

}  // namespace zq::html
