// Means, spreads and interpolation of finite samples that hold values near
// the largest double (+-1.8e308): the plain arithmetic first, so ordinary
// data keep every bit, and a scaled form where a sum or a difference would
// overflow to infinity.
#pragma once
#include <span>

namespace zq::plot {

// a + t (b - a); (1 - t) a + t b where b - a overflows (a and b of opposite
// signs near the float limit), which stays between them.
double interpolate(double a, double b, double t);

// The sum divided by the count (0 for no values). Where the sum of finite
// values overflows, they are summed as shares of a power of two near
// their largest magnitude, which is exact to scale by; an infinity or NaN
// among them gives what the plain sum gives.
double finite_mean(std::span<const double> values);

// sqrt(sum (v - mean)^2 / divisor), divisor > 0; in the same scaled form
// where a difference or the sum of squares of finite values overflows.
double finite_deviation(std::span<const double> values, double mean, double divisor);

}  // namespace zq::plot
