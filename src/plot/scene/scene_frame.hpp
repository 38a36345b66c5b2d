// The frame of a 3D scene as its page declares it for the scene script:
// the axes (scene_axes.hpp) and the text colours (scene_inks.hpp), as
//   var AXT=[[lo,hi,[tick values],['tick texts']],null,...],
//       INK=['title' ('' for the gradient),'x tick','y tick','z tick',
//            'x name','y name','z name','legend','hint','auto'];
// (an axis without ticks is null).
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "plot/scene/scene_axes.hpp"
#include "plot/scene/scene_inks.hpp"

namespace zq::plot::scene {

// The declaration for a page of `mode` with these coordinates on the
// background `background` (the text the page uses, js3d_background_text).
std::string scene_frame_script(int mode, std::span<const double> x, std::span<const double> y,
                               std::span<const double> z, std::string_view background);

}  // namespace zq::plot::scene
