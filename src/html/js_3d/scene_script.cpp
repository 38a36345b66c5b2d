// The scene script of every 3D page (src/html/scripts/scene_3d.js, embedded
// by the build), after the value forms its cards and ticks print numbers in.
#include "html/js_3d/scene_script.hpp"

#include "html/number_script.hpp"

namespace zq::html {

const std::string_view kJs3dSceneScript = "\n" ZQ_NUMBER_SCRIPT_VALUES "\n"
#include "html/scripts/scene_3d.js.inc"
    ;

}  // namespace zq::html
