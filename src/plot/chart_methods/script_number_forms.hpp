// The number texts a browser's script writes (Number's toString, toFixed,
// toExponential and toPrecision), for the marks that Chart methods ask the
// writer to draw with the formats users give them (".1f", ".2%", ".3s"):
// the same text their page scripts wrote.
#pragma once
#include <optional>
#include <string>

namespace zq::plot {

// String(v): the shortest digits that read back as v, in the script's
// layout (exponent from 1e21 and below 1e-6, "Infinity", "NaN").
std::string script_number_text(double v);
// v.toFixed(d), v.toExponential(d), v.toPrecision(p); none where the
// script throws (d above 100, p outside 1..100).
std::optional<std::string> script_to_fixed(double v, int d);
std::optional<std::string> script_to_exponential(double v, int d);
std::optional<std::string> script_to_precision(double v, int p);

}  // namespace zq::plot
