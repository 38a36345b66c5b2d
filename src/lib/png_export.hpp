// The PNG exports of a chart's picture, rasterised by cairosvg.
#pragma once
#include <string_view>

namespace zq::lib {

// Rasterises `svg` at `scale` and saves the PNG at `path` whole (a failure
// leaves an earlier file as it was). ImportError when cairosvg is missing;
// an error of cairosvg reaches the caller unchanged.
void export_png_file(std::string_view svg, std::string_view path, double scale);

}  // namespace zq::lib
