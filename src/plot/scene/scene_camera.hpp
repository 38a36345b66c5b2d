// The projection of every 3D page (the scene script's camSet and pj), in
// doubles as the script computes it: an eye on a sphere of radius `zoom`
// around the scene cube [-0.5, 0.5]^3 at angles yaw and pitch, a field of
// view of 0.8, the picture scaled by 0.34 of the canvas' shorter side about
// its centre. The page opens at yaw 0.785 and pitch 0.6, at the nearest
// distance from 2 outward at which the whole cube projects inside the
// canvas, clear of the title, the hint line and the legend box.
#pragma once
#include <cstdint>
#include <optional>

namespace zq::plot::scene {

// A point on the canvas (CSS px, y downward) and its depth along the view.
struct ScreenPoint {
  double x = 0.0, y = 0.0, d = 0.0;
};

class Camera {
 public:
  Camera(int32_t width, int32_t height, double yaw, double pitch, double zoom);

  // A point of the cube on the canvas; none behind the eye.
  std::optional<ScreenPoint> project(double x, double y, double z) const;

  double yaw() const { return yaw_; }
  double pitch() const { return pitch_; }
  double zoom() const { return zoom_; }
  // The canvas centre and the picture's scale.
  double mx() const { return mx_; }
  double my() const { return my_; }
  double scale() const { return sc_; }

 private:
  double width_, height_, yaw_, pitch_, zoom_;
  double mx_, my_, sc_, t_;
  double e_[3], f_[3], r_[3], u_[3];
};

inline constexpr double kOpeningYaw = 0.785, kOpeningPitch = 0.6;

// The distance the page opens at (the script's fitZ): `titled` leaves room
// for the title, a legend of `legend_rows` rows (0: none) is kept clear of
// where it can be.
double opening_zoom(int32_t width, int32_t height, bool titled, size_t legend_rows);

// The camera of the page's first frame.
Camera opening_camera(int32_t width, int32_t height, bool titled, size_t legend_rows);

}  // namespace zq::plot::scene
