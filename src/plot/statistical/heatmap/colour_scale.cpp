/*
 * Turns a position from 0 to 1 on the colour scale into a 24-bit RGB colour, and decides whether
 * dark or light text goes on such a fill. The constructor settles once which source applies: a
 * named scale, a built-in ramp for the smooth or diverging style, or the three colours of the
 * options. For each position, colour() first snaps to a step if steps are set, then takes a
 * palette entry or goes on to scale_colour(). The free lookup functions share the same ramps but
 * know nothing of steps or palettes.
 */
#include "plot/statistical/heatmap/colour_scale.hpp"

#include <array>
#include <cmath>

#include "core/text/ascii_text.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

namespace {

// Evenly spaced stops from hex colours, built at compile time.
template <size_t N>
constexpr std::array<RampStop, N> even_stops(const std::array<uint32_t, N>& colours) {
  std::array<RampStop, N> s{};
  // Five colours land on 0, 0.25, 0.5, 0.75 and 1. At least two are needed, as N - 1 is the
  // divisor.
  for (size_t i = 0; i < N; ++i) s[i] = {static_cast<double>(i) / static_cast<double>(N - 1), colours[i]};
  return s;
}

constexpr auto kViridis = even_stops<5>({0x440154, 0x3B528B, 0x21908C, 0x5DC863, 0xFDE725});
constexpr auto kPlasma = even_stops<6>({0x0D0887, 0x6A00A8, 0xB12A90, 0xE16462, 0xFCA636, 0xF0F921});
constexpr auto kInferno = even_stops<6>({0x000004, 0x420A68, 0x932667, 0xDD513A, 0xFCA50A, 0xFCFFA4});
constexpr auto kMagma = even_stops<6>({0x000004, 0x3B0F70, 0x8C2981, 0xDE4968, 0xFE9F6D, 0xFCFDBF});
constexpr auto kCividis = even_stops<6>({0x00224E, 0x35446B, 0x666970, 0x958F78, 0xCAB969, 0xFEE838});
constexpr auto kTurbo = even_stops<14>({0x30123B, 0x4145AB, 0x4675ED, 0x39A2FC, 0x1BCFD4, 0x24EC9F, 0x61FC6C,
                                        0xA4FC3D, 0xD1E834, 0xF3C63A, 0xFE9B2D, 0xF36315, 0xC92903, 0x7A0403});
constexpr auto kRdBu = even_stops<11>({0x053061, 0x2166AC, 0x4393C3, 0x92C5DE, 0xD1E5F0, 0xF7F7F7, 0xFDDBC7,
                                       0xF4A582, 0xD6604D, 0xB2182B, 0x67001F});
constexpr auto kBlues = even_stops<9>(
    {0xF7FBFF, 0xDEEBF7, 0xC6DBEF, 0x9ECAE1, 0x6BAED6, 0x4292C6, 0x2171B5, 0x08519C, 0x08306B});
constexpr auto kReds = even_stops<9>(
    {0xFFF5F0, 0xFEE0D2, 0xFCBBA1, 0xFC9272, 0xFB6A4A, 0xEF3B2C, 0xCB181D, 0xA50F15, 0x67000D});
constexpr auto kGreens = even_stops<9>(
    {0xF7FCF5, 0xE5F5E0, 0xC7E9C0, 0xA1D99B, 0x74C476, 0x41AB5D, 0x238B45, 0x006D2C, 0x00441B});

// The stops are borrowed from the constant arrays above, so a reversed scale needs only a flag and
// no second table.
struct NamedScale {
  std::string_view name;
  std::span<const RampStop> stops;
  bool reversed;
};

// The first entry doubles as the fallback for unknown names, so keep viridis at the front.
constexpr NamedScale kScales[] = {
    {"viridis", kViridis, false}, {"plasma", kPlasma, false}, {"inferno", kInferno, false},
    {"magma", kMagma, false},     {"cividis", kCividis, false}, {"turbo", kTurbo, false},
    {"rdbu", kRdBu, false},       {"rdbu_r", kRdBu, true},      {"blues", kBlues, false},
    {"reds", kReds, false},       {"greens", kGreens, false},
};

const NamedScale& find_scale(std::string_view name) {
  for (const NamedScale& s : kScales)
    if (text::ascii_iequals(name, s.name)) return s;
  return kScales[0];
}

uint32_t sample(std::span<const RampStop> stops, bool reversed, double t) {
  // Clamping comes before the flip, so positions beyond either end take that end's colour on
  // reversed scales too.
  t = clamp_unit(t);
  if (reversed) t = 1.0 - t;
  return ramp_colour(stops, t, stops.front().colour);
}

// Channel by channel from a to b, truncated (not rounded).
uint32_t three_colour_mix(uint32_t a, uint32_t b, double k) {
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const int32_t ca = static_cast<int32_t>((a >> shift) & 0xFF);
    const int32_t cb = static_cast<int32_t>((b >> shift) & 0xFF);
    // Halfway from 0 to 255 is 127.5, which is stored as 127.
    const double c = static_cast<double>(cb - ca) * k + static_cast<double>(ca);
    // k is in [0, 1] for every clamped position, so c stays within the two channels.
    const uint32_t v = c > 0.0 ? static_cast<uint32_t>(c < 255.0 ? c : 255.0) : 0u;
    out |= v << shift;
  }
  return out;
}

}  // namespace

HeatmapColours::HeatmapColours(const HeatmapOptions& o)
    : low_(o.color_low), mid_(o.color_mid), high_(o.color_high) {
  if (o.bins > 0) {
    // At least two steps, because colour() divides by steps_ - 1.
    steps_ = o.bins <= 2 ? 2 : o.bins;
    palette_ = o.palette;
  }
  // A colour scale name outranks the smooth and diverging flags, even when it is unknown and
  // resolves to viridis. With none of the three set, stops_ stays empty, which scale_colour()
  // reads as the three-colour scale.
  if (!o.colorscale.empty()) {
    const NamedScale& s = find_scale(o.colorscale);
    stops_ = s.stops;
    reversed_ = s.reversed;
  } else if (o.smooth) {
    stops_ = kViridis;
  } else if (o.diverging) {
    stops_ = kRdBu;
    // Reversed, this ramp puts dark red at position 0 and dark blue at 1.
    reversed_ = true;
  }
}

uint32_t HeatmapColours::scale_colour(double t) const {
  if (!stops_.empty()) return sample(stops_, reversed_, t);
  // Each half is stretched to the full range, so 0.25 is midway between low and mid, and 0.5 is
  // exactly mid.
  if (t <= 0.5) return three_colour_mix(low_, mid_, 2.0 * t);
  return three_colour_mix(mid_, high_, 2.0 * (t - 0.5));
}

uint32_t HeatmapColours::colour(double t) const {
  if (steps_ > 0) {
    // With 5 steps, 0.3 falls in step 1 and is drawn as position 0.25, while 1.0 would be step 5
    // and is held at 4. The first and last steps thus show the scale's end colours.
    const double f = std::floor(t * static_cast<double>(steps_));
    // Negative (and NaN) steps count as step 0; steps past the last are the last.
    const uint64_t q = f > 0.0 ? (f < static_cast<double>(steps_) ? static_cast<uint64_t>(f) : steps_ - 1) : 0;
    // A palette shorter than the step count starts over: with 3 colours, step 4 takes entry 1.
    if (!palette_.empty()) return palette_[q % palette_.size()];
    t = static_cast<double>(q) / static_cast<double>(steps_ - 1);
  }
  return scale_colour(t);
}

// Sets up the whole scale for a single colour; loops over many cells should keep one
// HeatmapColours instead.
uint32_t heatmap_value_to_color(double t, const HeatmapOptions& options) { return HeatmapColours(options).colour(t); }

uint32_t heatmap_colorscale_lookup(std::string_view name, double t) {
  const NamedScale& s = find_scale(name);
  return sample(s.stops, s.reversed, t);
}

uint32_t heatmap_colorscale_sample(double t) { return sample(kViridis, false, t); }

bool heatmap_text_is_dark(uint32_t fill) {
  constexpr uint32_t kDark = 0x1f2937, kLight = 0xf9fafb;
  const double r = (fill >> 16) & 0xFF, g = (fill >> 8) & 0xFF, b = fill & 0xFF;
  // Weighted brightness picks the preferred text: 0xFDE725 scores about 215 and prefers dark,
  // 0x440154 about 31 and prefers light. The other colour is passed as the alternative, so the
  // answer is read from the colour returned, not from this flag.
  const bool bright = 0.299 * r + 0.587 * g + 0.114 * b > 140.0;
  return text_colour_kept_on(fill & 0xFFFFFF, bright ? kDark : kLight, bright ? kLight : kDark) == kDark;
}

}  // namespace zq::plot
