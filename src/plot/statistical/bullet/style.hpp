// The bullet family's texts: none is a frame role's font.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// Row names beside the bands (in the legend role's ink).
inline constexpr FontRole kBulletRowNameFont = {kSansFace, 11};
// A value on a band (in the value role's fixed ink: it stands on the band,
// not on the page).
inline constexpr FontRole kBulletBandValueFont = {kSansFace, 9};
// A thermometer's name under its tube (where the bulb is not behind it).
inline constexpr TextRole kThermoName = {{kSansFace, 11}, fixed_ink(0x374151)};
// A progress bar's share.
inline constexpr TextRole kProgressShare = {{kSansFace, 12, 700}, fixed_ink(0x0f172a)};

}  // namespace zq::plot
