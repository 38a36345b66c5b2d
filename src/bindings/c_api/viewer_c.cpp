// Exports of the native chart window.
#include "bindings/c_api/c_boundary.hpp"
#include "bindings/c_api/quon.h"
#include "plot/window_groups/chart_groups.hpp"
#include "viewer/show.hpp"

#include <type_traits>

static_assert(sizeof(bool) == 1, "bool crosses the C interface as one byte");
// A 4-byte index, 4 bytes of padding and two 8-byte pointers make 24. Hosts lay these rows out
// themselves, so a different size would make the reader step wrongly through their array.
static_assert(sizeof(ChartHoverEntry) == 24 && std::is_standard_layout_v<ChartHoverEntry>,
              "ChartHoverEntry is 24 bytes on 64-bit hosts");

using namespace zq;

extern "C" {

bool quon_show_chart_data(const char* const* labels, const double* values, uint32_t count, const char* title,
                          const char* group, const ChartHoverEntry* hover) {
  // The default tooltip: an opaque white background and opaque black text, each given as r, g, b,
  // a.
  return quon_show_chart_data_full(labels, values, count, title, group, hover, 255, 255, 255, 255, 0, 0, 0, 255);
}

bool quon_show_chart_data_full(const char* const* labels, const double* values, uint32_t count, const char* title,
                               const char* group, const ChartHoverEntry* hover, uint8_t bg_r, uint8_t bg_g,
                               uint8_t bg_b, uint8_t bg_a, uint8_t text_r, uint8_t text_g, uint8_t text_b,
                               uint8_t text_a) {
  return c_api::guarded(false, [&] {
    // The built-in groups are registered before the request is built with the host's group name.
    plot::chart_groups_register_builtins();
    if (labels == nullptr || values == nullptr || title == nullptr) return false;
    auto req = viewer::show_request_from_records(labels, values, count, title, group, hover);
    // The request builder takes no colours, so they are set afterwards, and before the request is
    // moved into the viewer.
    req.data.tooltip_bg = {bg_r, bg_g, bg_b, bg_a};
    req.data.tooltip_text = {text_r, text_g, text_b, text_a};
    return viewer::viewer_show(std::move(req));
  });
}

// Differs from the record form in taking the hover rows as JSON text. It has no colour parameters,
// so the tooltip colours stay as the request builder leaves them.
bool quon_show_chart_data_json(const char* const* labels, const double* values, uint32_t count, const char* title,
                               const char* group, const char* hover_json) {
  return c_api::guarded(false, [&] {
    plot::chart_groups_register_builtins();
    if (labels == nullptr || values == nullptr || title == nullptr) return false;
    return viewer::viewer_show(viewer::show_request_from_json_rows(labels, values, count, title, group, hover_json));
  });
}

bool quon_show_chart_value(const char* chart_json) {
  return c_api::guarded(false, [&] {
    plot::chart_groups_register_builtins();
    if (chart_json == nullptr) return false;
    auto req = viewer::show_request_from_chart_json(chart_json);
    // Text that gives no request ends here, before the viewer is called.
    if (!req) return false;
    return viewer::viewer_show(std::move(*req));
  });
}

}  // extern "C"
