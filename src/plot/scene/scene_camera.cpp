/*
 * Projects points of the scene cube to canvas pixels and picks how far away the eye starts. The
 * constructor fixes the eye and three view axes once, and project then only takes dot products
 * with them. The opening zoom is found by trial: a camera is built at each candidate distance and
 * the cube's eight corners are projected through it.
 */
#include "plot/scene/scene_camera.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zq::plot::scene {

namespace {

constexpr double kFieldOfView = 0.8;

constexpr double kCube[8][3] = {{-.5, -.5, -.5}, {.5, -.5, -.5}, {.5, .5, -.5}, {-.5, .5, -.5},
                                {-.5, -.5, .5},  {.5, -.5, .5},  {.5, .5, .5},  {-.5, .5, .5}};

double dot(const double (&a)[3], double x, double y, double z) { return a[0] * x + a[1] * y + a[2] * z; }

}  // namespace

Camera::Camera(int32_t width, int32_t height, double yaw, double pitch, double zoom)
    : width_(width), height_(height), yaw_(yaw), pitch_(pitch), zoom_(zoom) {
  mx_ = width_ / 2;
  my_ = height_ / 2;
  sc_ = 0.34 * std::min(width_, height_);
  t_ = std::tan(kFieldOfView / 2);
  const double cp = std::cos(pitch);
  e_[0] = zoom * std::cos(yaw) * cp;
  e_[1] = zoom * std::sin(yaw) * cp;
  e_[2] = zoom * std::sin(pitch);
  double l = std::sqrt(e_[0] * e_[0] + e_[1] * e_[1] + e_[2] * e_[2]);
  if (l == 0) l = 1;
  // The view direction points from the eye to the cube's centre; the zero guards here and below
  // keep the divisions finite when the eye sits at the centre or straight above it.
  for (int k = 0; k < 3; ++k) f_[k] = -e_[k] / l;
  double rl = std::sqrt(f_[0] * f_[0] + f_[1] * f_[1]);
  if (rl == 0) rl = 1e-6;
  r_[0] = -f_[1] / rl;
  r_[1] = f_[0] / rl;
  r_[2] = 0;
  // The up axis is the cross product of f_ and r_, in that order: its z part then comes out as rl,
  // so larger z is drawn higher.
  u_[0] = f_[1] * r_[2] - f_[2] * r_[1];
  u_[1] = f_[2] * r_[0] - f_[0] * r_[2];
  u_[2] = f_[0] * r_[1] - f_[1] * r_[0];
}

std::optional<ScreenPoint> Camera::project(double px, double py, double pz) const {
  const double vx = px - e_[0], vy = py - e_[1], vz = pz - e_[2];
  const double d = dot(f_, vx, vy, vz);
  // Written as a negation so that a NaN depth is refused too.
  if (!(d >= 0.001)) return std::nullopt;
  const double x = dot(r_, vx, vy, vz) / (d * t_ * width_ / height_);
  const double y = dot(u_, vx, vy, vz) / (d * t_);
  return ScreenPoint{mx_ + x * sc_, my_ - y * sc_, d};
}

double opening_zoom(int32_t width, int32_t height, bool titled, size_t legend_rows) {
  const double top = titled ? 32 : 6;
  const double legend_bottom = legend_rows ? 22.0 * static_cast<double>(legend_rows) + 46 : 0;
  double inside = 0;
  for (double z = 2; z < 5; z *= 1.05) {
    const Camera c(width, height, kOpeningYaw, kOpeningPitch, z);
    double x0 = 1e18, x1 = -1e18, y0 = 1e18, y1 = -1e18;
    bool ok = true;
    for (const auto& corner : kCube) {
      const std::optional<ScreenPoint> p = c.project(corner[0], corner[1], corner[2]);
      if (!p) {
        ok = false;
        break;
      }
      x0 = std::min(x0, p->x);
      x1 = std::max(x1, p->x);
      y0 = std::min(y0, p->y);
      y1 = std::max(y1, p->y);
    }
    if (ok && x0 >= 6 && x1 <= width - 6 && y0 >= top && y1 <= height - 18) {
      // The legend box counts as cleared when the cube ends left of the rightmost 160 px or starts
      // below its bottom, 112 px for three rows.
      if (!legend_bottom || x1 < width - 160 || y0 > legend_bottom) return z;
      // Keeps the nearest distance that fits but meets the legend, used if no candidate clears it.
      if (!inside) inside = z;
    }
  }
  return inside ? inside : 5;
}

Camera opening_camera(int32_t width, int32_t height, bool titled, size_t legend_rows) {
  return Camera(width, height, kOpeningYaw, kOpeningPitch, opening_zoom(width, height, titled, legend_rows));
}

}  // namespace zq::plot::scene
