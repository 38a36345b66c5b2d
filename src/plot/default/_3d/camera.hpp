// The camera of the native 3D views: projecting world points to the picture
// and the screen, and the scalings that place elements in the scene cube
// (edge 0.5, centred at the origin, world z the value axis). All in 32-bit
// floats, as the views draw them.
#pragma once
#include <optional>

#include "plot/controller/chart_fn_types.hpp"
#include "viewer/painter.hpp"

namespace zq::plot {

struct Vec3f {
  float x = 0, y = 0, z = 0;
};

// Normalised picture coordinates, x to the right and y upward, each within
// [-2, 2].
struct PicturePoint {
  float x = 0, y = 0;
};

// One camera's projection with its view basis worked out once, for the many
// points of a frame; the free functions below use it too, so both give the
// same bits.
class CameraProjector {
 public:
  explicit CameraProjector(const Camera3d& camera);
  std::optional<PicturePoint> picture(Vec3f point) const;
  float depth(Vec3f point) const;

 private:
  Vec3f eye_, f_, s_, u_;
  float near_, far_, x_scale_, y_scale_;
  bool valid_ = false;
};

// Nothing when the point lies outside [near, far] along the view direction,
// when eye and target (almost) coincide, or when it lands beyond two
// half-pictures from the centre.
std::optional<PicturePoint> camera_project_point(const Camera3d& camera, Vec3f point);

// Picture coordinates to the rectangle's screen points (y downward); the
// picture is stretched to the rectangle.
viewer::Point plot3d_picture_to_screen(const PlotRect& rect, PicturePoint p);

// Projection and screen mapping in one step.
std::optional<viewer::Point> plot3d_project_to_screen(const Camera3d& camera, const PlotRect& rect, Vec3f point);

// A fraction in [0, 1] to a cube coordinate in [-0.25, 0.25].
inline float plot3d_position(float t) { return (t - 0.5f) * 2.0f * 0.25f; }

// A value to its height in the cube: clamp(v / m, 0, 1) with m the larger of
// `max_value` and 1, then placed like a position. NaN stays NaN (and so
// never projects).
float plot3d_value_height(double value, double max_value);

// The maximum the frame labels and heights use: at least 1 (NaN counts 1).
inline double plot3d_floored_max(double max_value) { return max_value > 1.0 ? max_value : 1.0; }

// A value to its height on a value axis from `least` (0, or below it where
// bars hang from the plane of zero) to the floored maximum: clamp((v -
// least) / (m - least), 0, 1), placed like a position. With `least` 0 it
// is plot3d_value_height.
float plot3d_axis_height(double value, double least, double max_value);

}  // namespace zq::plot
