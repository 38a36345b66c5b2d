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
  if (!(len >= 0.0001f)) return std::nullopt;
  return scaled(d, 1.0f / len);
}

}  // namespace

std::optional<PicturePoint> camera_project_point(const Camera3d& c, Vec3f point) {
  auto f = view_direction(c);
  if (!f) return std::nullopt;
  Vec3f r = sub(point, eye_of(c));
  float depth = dot(r, *f);
  if (depth < c.near_plane || depth > c.far_plane) return std::nullopt;
  Vec3f s = cross({c.up[0], c.up[1], c.up[2]}, *f);
  s = scaled(s, 1.0f / std::max(length(s), 0.0001f));
  Vec3f u = cross(*f, s);
  float t = std::tan(c.fov_y / 2.0f);
  float x = dot(r, s) / depth / (c.aspect * t);
  if (!std::isfinite(x)) return std::nullopt;
  float y = dot(r, u) / depth / t;
  if (!std::isfinite(y)) return std::nullopt;
  if (std::fabs(x) > 2.0f || std::fabs(y) > 2.0f) return std::nullopt;
  return PicturePoint{x, y};
}

float camera_depth(const Camera3d& c, Vec3f point) {
  auto f = view_direction(c);
  return f ? dot(sub(point, eye_of(c)), *f) : 0.0f;
}

viewer::Point plot3d_picture_to_screen(const PlotRect& r, PicturePoint p) {
  float cx = (r.min_x + r.max_x) / 2, cy = (r.min_y + r.max_y) / 2;
  float hw = (r.max_x - r.min_x) / 2, hh = (r.max_y - r.min_y) / 2;
  return {cx + p.x * hw, cy - p.y * hh};
}

std::optional<viewer::Point> plot3d_project_to_screen(const Camera3d& camera, const PlotRect& rect, Vec3f point) {
  auto p = camera_project_point(camera, point);
  if (!p) return std::nullopt;
  return plot3d_picture_to_screen(rect, *p);
}

float plot3d_value_height(double value, double max_value) {
  double t = value / plot3d_floored_max(max_value);
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  return plot3d_position(static_cast<float>(t));
}

}  // namespace zq::plot
