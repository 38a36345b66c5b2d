// The configuration functions of `zavaroza`.
#include "bindings/python/call.hpp"
#include "bindings/python/ref.hpp"
#include "core/text/number_text.hpp"
#include "lib/chart.hpp"
#include "html/escape.hpp"
#include "lib/chart_blocks.hpp"
#include "lib/chart_page.hpp"
#include "lib/global_config.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zq::lib {

using py::Call;
using py::Ref;

namespace {

// Returns an owned copy of the value once the check passes, otherwise raises a ValueError that
// names the argument. The refused characters could close the declaration, the rule or the style
// element that the value is written into.
std::string css_value(Call&, std::string_view name, std::string_view value) {
  if (!html::css_value_is_safe(value))
    py::raise_value_error("argument '" + std::string(name) + "': a CSS value may not contain '<', '>', '{', '}' or ';'");
  return std::string(value);
}

// An absent argument gives nullopt, which `config` takes as "keep the current setting". Only a
// given text goes through the CSS check.
std::optional<std::string> opt_css_text(Call& call, std::string_view name) {
  std::optional<std::string_view> v = call.opt_text(name);
  if (!v) return std::nullopt;
  return css_value(call, name, *v);
}

std::optional<std::string> opt_string(Call& call, std::string_view name) {
  std::optional<std::string_view> v = call.opt_text(name);
  if (!v) return std::nullopt;
  return std::string(*v);
}

// Presence is tested first, so the integer conversion runs only on an argument that was given.
std::optional<int32_t> opt_i32(Call& call, std::string_view name) {
  if (!call.present(name)) return std::nullopt;
  return call.convert(name, py::to_i32);
}

std::vector<uint32_t> to_palette(PyObject* o) { return py::convert_items<uint32_t>(o, py::to_u32); }

// NumPy's bool is not a subclass of Python's bool, so PyBool_Check alone would miss it.
bool is_flag(PyObject* o) { return PyBool_Check(o) || py::is_numpy_bool(o); }

// Every converted keyword of one `config` call, before anything is stored.
struct ConfigUpdate {
  // In each field nullopt means the keyword was not given, which is different from a given zero,
  // false or empty list.
  std::optional<std::string> font;
  std::optional<int32_t> font_size, title_size, border_radius;
  std::optional<double> opacity;
  std::optional<bool> responsive, animation;
  std::optional<int32_t> animation_duration;
  std::optional<bool> crosshair, zoom;
  std::optional<int32_t> margin;
  std::optional<bool> export_button;
  std::optional<std::vector<uint32_t>> palette;
  std::optional<std::string> background;
  std::optional<bool> gridlines;
  std::optional<std::string> text_position;
  std::optional<int32_t> text_angle, text_font_size;
  std::optional<std::string> text_font_color;
  std::optional<int32_t> uniform_text_min_size;
  std::optional<std::string> uniform_text_mode;
};

// Only converts and collects; the global configuration is not touched here. A conversion that
// raises therefore ends the call while every setting still has its old value.
ConfigUpdate read_config(Call& call) {
  ConfigUpdate u;
  u.font = opt_css_text(call, "font");
  u.font_size = opt_i32(call, "font_size");
  u.title_size = opt_i32(call, "title_size");
  u.border_radius = opt_i32(call, "border_radius");
  u.opacity = call.opt_f64("opacity");
  u.responsive = call.opt_flag("responsive");
  u.animation = call.opt_flag("animation");
  u.animation_duration = opt_i32(call, "animation_duration");
  u.crosshair = call.opt_flag("crosshair");
  u.zoom = call.opt_flag("zoom");
  (void)call.opt_text("tooltip");
  (void)call.opt_text("locale");
  (void)call.opt_text("thousands_sep");
  u.margin = opt_i32(call, "margin");
  u.export_button = call.opt_flag("export_button");
  // The presence test keeps an omitted palette (nullopt, old colours stay) apart from an empty
  // sequence, which arrives as an empty vector and is stored.
  if (call.present("palette")) u.palette = call.convert("palette", to_palette);
  u.background = opt_css_text(call, "background");
  u.gridlines = call.opt_flag("gridlines");
  u.text_position = opt_string(call, "text_position");
  u.text_angle = opt_i32(call, "text_angle");
  u.text_font_size = opt_i32(call, "text_font_size");
  u.text_font_color = opt_string(call, "text_font_color");
  u.uniform_text_min_size = opt_i32(call, "uniform_text_min_size");
  u.uniform_text_mode = opt_string(call, "uniform_text_mode");
  return u;
}


// For settings that hold a plain value. Settings changed through `set` can also be cleared, so
// `config` handles those separately.
template <class T>
void store(T& field, const std::optional<T>& v) {
  if (v) field = *v;
}

// Merges the given keywords into the shared configuration: `config(font_size=14)` changes that one
// setting and leaves the others as earlier calls set them. `text_auto` and `bar_corner_radius` are
// read further down as raw objects, because what they do depends on the type or form of the value.
PyObject* config(Call& call) {
  ConfigUpdate u = read_config(call);
  GlobalChartConfig& c = global_chart_config();
  if (u.font) c.font.set(u.font);
  store(c.font_size, u.font_size);
  store(c.title_size, u.title_size);
  store(c.border_radius, u.border_radius);
  // Full opacity is kept as "no setting": 0.4 is stored as 0.4, while 1.0 or more clears an
  // earlier value. The outer test is needed so that an omitted keyword does not clear it too.
  if (u.opacity) c.opacity.set(*u.opacity < 1.0 ? u.opacity : std::nullopt);
  store(c.responsive, u.responsive);
  store(c.animation, u.animation);
  store(c.animation_duration, u.animation_duration);
  store(c.crosshair, u.crosshair);
  store(c.zoom, u.zoom);
  store(c.margin, u.margin);
  store(c.export_button, u.export_button);
  if (u.palette) c.palette.set(u.palette);
  if (u.background) c.background.set(u.background);
  store(c.gridlines, u.gridlines);
  // Takes a flag or a str; an object of another type leaves the setting as it was.
  if (PyObject* t = call.object("text_auto")) {
    if (is_flag(t)) {
      // PyObject_IsTrue returns -1 when it fails, which a bare condition would count as true, so
      // the status is checked first.
      if (py::check_status(PyObject_IsTrue(t)))
        c.text_auto.set(std::string());
      else
        c.text_auto.set(std::nullopt);
    } else if (PyUnicode_Check(t)) {
      c.text_auto.set(std::string(py::to_text(t)));
    }
  }
  if (u.text_position) c.text_position.set(u.text_position);
  store(c.text_angle, u.text_angle);
  store(c.text_font_size, u.text_font_size);
  if (u.text_font_color) c.text_font_color.set(u.text_font_color);
  store(c.uniform_text_min_size, u.uniform_text_min_size);
  if (u.uniform_text_mode) c.uniform_text_mode.set(u.uniform_text_mode);
  // A result without text leaves the current radius in place.
  if (PyObject* r = call.object("bar_corner_radius")) {
    if (auto text = radius_setting(r)) c.bar_corner_radius.set(std::move(text));
  }
  return py::none();
}

PyObject* reset_config(Call&) {
  global_chart_config().reset();
  return py::none();
}

PyObject* theme(Call& call) {
  std::string_view name = call.text("name");
  // The lookup comes before any change, so an unknown name raises and the configuration stays as
  // it was.
  const ThemePreset* preset = find_theme(name);
  if (preset == nullptr) py::raise_value_error(unknown_theme_message(name));
  apply_theme(global_chart_config(), *preset);
  return py::none();
}

PyObject* themes(Call&) {
  auto presets = theme_presets();
  // The list starts with null slots and is held by a Ref, so an exception while it is being filled
  // still frees it. PyList_SET_ITEM takes over the reference it is given, so the new strings need
  // no release here.
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(presets.size()))));
  for (size_t i = 0; i < presets.size(); ++i)
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_text(presets[i].name));
  // Hands the reference to the caller; otherwise the Ref would drop the list on return.
  return list.release();
}

PyObject* reset_theme_body(Call&) {
  reset_theme(global_chart_config());
  return py::none();
}

PyObject* set_global_background(Call& call) {
  // Checked before the store, so a refused colour leaves the previous background in place.
  std::string color = css_value(call, "color", call.text("color"));
  global_chart_config().background.set(std::move(color));
  return py::none();
}

PyObject* reset_global_background(Call&) {
  // Clears only the background; the other settings stay, unlike in `reset_config`.
  global_chart_config().background.set(std::nullopt);
  return py::none();
}

PyObject* set_auto_display(Call& call) {
  global_chart_config().auto_display = call.flag("enabled");
  return py::none();
}

}  // namespace

// Takes the page by value and moves it on, so a caller that passes a temporary avoids copying the
// whole text.
std::string apply_global_config(std::string page) { return apply_global_settings(std::move(page), global_chart_config()); }

// Bodies of the registration table's configuration rows.
PyObject* config_body(Call& call) { return config(call); }
// The functions above have internal linkage, so code in other source files reaches them through
// these forwarding bodies.
PyObject* reset_config_body(Call& call) { return reset_config(call); }
PyObject* theme_body(Call& call) { return theme(call); }
PyObject* themes_body(Call& call) { return themes(call); }
PyObject* reset_theme_fn_body(Call& call) { return reset_theme_body(call); }
PyObject* set_global_background_body(Call& call) { return set_global_background(call); }
PyObject* reset_global_background_body(Call& call) { return reset_global_background(call); }
PyObject* set_auto_display_body(Call& call) { return set_auto_display(call); }

}  // namespace zq::lib
