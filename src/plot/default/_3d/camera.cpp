/*
 * Turns world points into screen points in two steps: the projector gives normalised picture
 * coordinates, then the rectangle stretches them to the screen. The constructor works out the view
 * basis once, and a camera without a usable direction stays invalid, so it projects nothing. The
 * two height functions are separate from the camera and place values on the cube's vertical axis.
 */
#include "plot/default/_3d/camera.hpp"

#include <algorithm>
#include <cmath>

namespace zq::plot {
namespace {

Vec3f sub(Vec3f a, Vec3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(Vec3f a, Vec3f b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3f cross(Vec3f a, Vec3f b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3f scaled(Vec3f a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float length(Vec3f a) { return std::sqrt(dot(a, a)); }

Vec3f eye_of(const Camera3d& c) { return {c.eye[0], c.eye[1], c.eye[2]}; }

// The unit view direction, none when eye and target are closer than 1e-4.
std::optional<Vec3f> view_direction(const Camera3d& c) {
  Vec3f d = sub({c.target[0], c.target[1], c.target[2]}, eye_of(c));
  float len = length(d);
  // Written as a negated test so that a NaN length is refused too.
  if (!(len >= 0.0001f)) return std::nullopt;
  return scaled(d, 1.0f / len);
}

}  // namespace

CameraProjector::CameraProjector(const Camera3d& c)
    : eye_(eye_of(c)), near_(c.near_plane), far_(c.far_plane) {
  auto f = view_direction(c);
  if (!f) return;
  valid_ = true;
  f_ = *f;
  // The order of the cross products sets the picture's handedness: looking along +y with z up, s_
  // is -x and u_ is +z. The floor on the length avoids a division by zero when up runs along the
  // view direction.
  s_ = cross({c.up[0], c.up[1], c.up[2]}, f_);
  s_ = scaled(s_, 1.0f / std::max(length(s_), 0.0001f));
  u_ = cross(f_, s_);
  float t = std::tan(c.fov_y / 2.0f);
  x_scale_ = c.aspect * t;
  y_scale_ = t;
}

std::optional<PicturePoint> CameraProjector::picture(Vec3f point) const {
  if (!valid_) return std::nullopt;
  Vec3f r = sub(point, eye_);
  float depth = dot(r, f_);
  // NaN passes these comparisons, so the finite tests below are what reject it. With a 90 degree
  // fov_y and aspect 2, a point at depth 2 lying 1 along both s_ and u_ gives x 0.25 and y 0.5.
  if (depth < near_ || depth > far_) return std::nullopt;
  float x = dot(r, s_) / depth / x_scale_;
  if (!std::isfinite(x)) return std::nullopt;
  float y = dot(r, u_) / depth / y_scale_;
  if (!std::isfinite(y)) return std::nullopt;
  if (std::fabs(x) > 2.0f || std::fabs(y) > 2.0f) return std::nullopt;
  return PicturePoint{x, y};
}

// An invalid camera gives every point depth 0.
float CameraProjector::depth(Vec3f point) const { return valid_ ? dot(sub(point, eye_), f_) : 0.0f; }

std::optional<PicturePoint> camera_project_point(const Camera3d& c, Vec3f point) {
  return CameraProjector(c).picture(point);
}

viewer::Point plot3d_picture_to_screen(const PlotRect& r, PicturePoint p) {
  float cx = (r.min_x + r.max_x) / 2, cy = (r.min_y + r.max_y) / 2;
  float hw = (r.max_x - r.min_x) / 2, hh = (r.max_y - r.min_y) / 2;
  // Subtracts y because screen y grows downward: in a 200 by 100 rectangle at the origin, (0.5,
  // 0.5) lands at (150, 25).
  return {cx + p.x * hw, cy - p.y * hh};
}

std::optional<viewer::Point> plot3d_project_to_screen(const Camera3d& camera, const PlotRect& rect, Vec3f point) {
  auto p = camera_project_point(camera, point);
  if (!p) return std::nullopt;
  return plot3d_picture_to_screen(rect, *p);
}

float plot3d_axis_height(double value, double least, double max_value) {
  // With least at most 0 the divisor is at least 1. For least -10 and maximum 10, the value -5
  // gives t 0.25 and height -0.125.
  double t = (value - least) / (plot3d_floored_max(max_value) - least);
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  return plot3d_position(static_cast<float>(t));
}

float plot3d_value_height(double value, double max_value) {
  // A maximum of 0.2 counts as 1, so the value 0.2 reaches t 0.2 and height -0.15, not the top.
  double t = value / plot3d_floored_max(max_value);
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  return plot3d_position(static_cast<float>(t));
}

}  // namespace zq::plot
