// Exports of the chart controller.
#include "bindings/c_api/c_boundary.hpp"
#include "bindings/c_api/quon.h"
#include "plot/controller/controller.hpp"

using namespace zq;
using c_api::guarded;
using c_api::guarded_void;

extern "C" {

uint8_t quon_get_current_chart_kind(void) { return plot::controller_current_kind(); }
void quon_set_current_chart_kind(uint8_t kind) { plot::controller_set_current_kind(kind); }
uint8_t quon_get_chart_orientation(void) { return plot::controller_orientation(); }
void quon_set_chart_orientation(uint8_t orientation) { plot::controller_set_orientation(orientation); }
int32_t quon_get_chart_sort(void) { return plot::controller_sort(); }
void quon_set_chart_sort(int32_t mode) { plot::controller_set_sort(mode); }
void quon_enable_variant_selector(bool enabled) { plot::controller_set_variant_selector(enabled); }
bool quon_is_variant_selector_enabled(void) { return plot::controller_variant_selector(); }

bool quon_add_chart_variant(uint8_t kind, const char* name) {
  if (name == nullptr) return false;
  return guarded(false, [&] {
    plot::controller_add_variant(kind, c_api::text_in(name));
    return true;
  });
}

bool quon_show_with_variants(bool enabled, uint8_t kind) {
  plot::controller_set_variant_selector(enabled);
  plot::controller_set_current_kind(kind);
  return true;
}

bool quon_show_chart(void) { return true; }

bool quon_register_plot_3d_type(uint8_t, const char*, uint32_t) { return false; }

}  // extern "C"
