// The static picture of a 3D page (the 3D charts, the globe, the 3D DBSCAN
// chart): its scene at the camera the page opens with, drawn as a
// standalone SVG from the data the page declares for its scene script: the
// background, the title, the floor, the cube with its axes, ticks and axis
// names, the marks of the page's mode farthest first, and the legend. The
// hint line about dragging is left out: a picture does not turn.
#pragma once
#include <string>
#include <string_view>

#include "plot/scene/scene_data.hpp"

namespace zq::plot::scene {

// The picture; empty when the page is not a 3D page or its data cannot be
// read.
std::string scene_page_picture(std::string_view page);

// The picture of scene data already read.
std::string scene_picture(const SceneData& data);

}  // namespace zq::plot::scene
