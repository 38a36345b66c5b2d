// Colour mixing and linear-gradient <defs> entries for the styles that fill
// their marks with a gradient of the mark's own colour (deluxe, prism).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zq::plot {

// Each 8-bit channel x of `from` moved the fraction t of the way to the
// matching channel y of `to`: x * (1 - t) + y * t, rounded half away from
// zero. Bits above the low 24 are ignored.
uint32_t mix_colours(uint32_t from, uint32_t to, double t);
// mix_colours toward white: x * (1 - t) + 255 * t per channel.
uint32_t mix_toward_white(uint32_t rgb, double t);

// Which way a gradient runs over its mark's bounding box.
enum class GradientDirection : uint8_t {
  Up,     // x1="0" y1="1" x2="0" y2="0": from the foot to the top
  Right,  // x1="0" y1="0" x2="1" y2="0": from the left edge to the right
  Down,   // x1="0" y1="0" x2="0" y2="1": from the top to the foot
};

// One <stop>: offset and opacity as written, the colour as "#rrggbb"; an
// empty opacity leaves the attribute out.
struct GradientStop {
  std::string_view offset;
  uint32_t colour;
  std::string_view opacity;
};

// <linearGradient id="{id_prefix}{index}" x1=.. y1=.. x2=.. y2=..> with one
// <stop offset=".." stop-color="#.." stop-opacity=".."/> per stop, then
// </linearGradient>. The caller writes the surrounding <defs>.
void svg_write_linear_gradient(std::string& out, std::string_view id_prefix, size_t index,
                               GradientDirection direction, std::span<const GradientStop> stops);
// The same with the whole id given (one gradient a chart).
void svg_write_linear_gradient(std::string& out, std::string_view id, GradientDirection direction,
                               std::span<const GradientStop> stops);
// <linearGradient id="{id_prefix}{index}" gradientUnits="userSpaceOnUse"
// x1="{x1}" y1="0" x2="{x2}" y2="0">: a horizontal gradient over a fixed
// span of the picture, shared by every mark that uses it.
void svg_write_span_gradient(std::string& out, std::string_view id_prefix, size_t index, int32_t x1, int32_t x2,
                             std::span<const GradientStop> stops);
// <radialGradient id="{id_prefix}{index}" cx="50%" cy="50%" r="50%"> centred
// on the bounding box of the mark that uses it, with the same <stop> form.
void svg_write_radial_gradient(std::string& out, std::string_view id_prefix, size_t index,
                               std::span<const GradientStop> stops);
// The same with its own placement, written after the id as given (e.g.
// ` cx="32%" cy="28%" r="72%"`).
void svg_write_radial_gradient(std::string& out, std::string_view id_prefix, size_t index,
                               std::string_view placement, std::span<const GradientStop> stops);

}  // namespace zq::plot
