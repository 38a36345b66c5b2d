// The 3D chart page: a fixed style block, a wrapper with a canvas and a
// tooltip, the chart's data as script variables and the shared scene script.
// The only writer of this page format; it never fails (no points give "").
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zq::html {

// Ids of the 3D pages, "c3d" + value; separate from the SVG pages' counter.
extern std::atomic<uint32_t> JS3D_PAGE_COUNTER;

// Colour indices as the page writes them: nearest integer (halves away
// from zero), saturated to 32 bits, NaN as 0.
int32_t js3d_colour_index(double v);

// A coordinate as the page's script reads it: two decimals where they hold
// it (|v| from 0.01 below 1e15, and 0), else v itself; NaN reads as 0 and an
// infinity as the two-decimal form's largest count. Written as text at p
// (kJs3dCoordinateRoom bytes), or as the value that text reads back as.
inline constexpr size_t kJs3dCoordinateRoom = 64;
char* put_js3d_coordinate(char* p, double v);
double js3d_page_coordinate(double v);

// The background text a page uses for `background` (the table below).
std::string_view js3d_background_text(std::optional<std::string_view> background);

// N = the shortest of x, y, z; each is cut to N, `color_indices` is written
// only when it covers every point, labels always in full. An absent
// background is "#0e1117"; empty, "none" and "transparent" are "transparent".
std::string js3d_build_page(uint8_t mode, std::string_view title, std::span<const double> x,
                            std::span<const double> y, std::span<const double> z,
                            const std::array<std::string_view, 3>& axis_names, std::span<const double> color_indices,
                            std::span<const std::string> labels, int32_t width, int32_t height,
                            std::optional<std::string_view> background, std::string_view extra_script);

}  // namespace zq::html
