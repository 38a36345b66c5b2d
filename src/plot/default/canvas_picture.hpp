// The static picture of a canvas point page (the large scatter, the k-means
// and DBSCAN charts): what its script draws at first, as a standalone SVG
// written with the kit's writers from the data the page declares for its
// script (canvas_page.hpp writes them): axes, ticks, titles, every point in
// its group's colour, the regression curve, the centres, the note and the
// legend. The points are merged per pixel: each group is one path of the
// pixel runs its 2 x 2 squares cover, so a million points stay a picture of
// the plot's size.
#pragma once
#include <string>
#include <string_view>

namespace zq::plot {

// Whether the page is a canvas point page.
bool is_canvas_point_page(std::string_view page);

// The picture; empty when the page is not a canvas point page or its data
// cannot be read.
std::string canvas_page_picture(std::string_view page);

}  // namespace zq::plot
