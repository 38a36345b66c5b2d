// Least-squares lines and parabolas for the scatter charts. Fits run on the
// abscissa shifted and scaled onto [0, 1] (t = (u - shift) / scale), so large
// offsets such as epoch seconds keep their precision in the normal
// equations, and the singularity tests are relative to the system's size.
#pragma once
#include <optional>
#include <span>

namespace zq::plot {

struct UnitScale {
  double shift = 0.0;
  double scale = 1.0;
  double operator()(double u) const { return (u - shift) / scale; }
};

// Maps the finite values of `us` onto [0, 1]; all equal (or none finite)
// gives scale 1, so every t is 0 and the fits below decline.
UnitScale unit_scale_of(std::span<const double> us);

// v = slope * t + intercept.
struct LineFit {
  double slope = 0.0;
  double intercept = 0.0;
  double at(double t) const { return slope * t + intercept; }
};
// v = c2 * t^2 + c1 * t + c0.
struct QuadraticFit {
  double c0 = 0.0;
  double c1 = 0.0;
  double c2 = 0.0;
  double at(double t) const { return c2 * t * t + (c1 * t + c0); }
};

// Over the pairs (ts[i], vs[i]) of the two equal-length lists; nothing for a
// singular system. A NaN pair gives NaN coefficients, not a refusal.
std::optional<LineFit> least_squares_line(std::span<const double> ts, std::span<const double> vs);
std::optional<QuadraticFit> least_squares_quadratic(std::span<const double> ts, std::span<const double> vs);

// The same curve with x itself as the variable (x = t * scale + shift).
LineFit in_data_units(const LineFit& f, const UnitScale& s);
QuadraticFit in_data_units(const QuadraticFit& f, const UnitScale& s);

}  // namespace zq::plot
